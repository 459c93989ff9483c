// SPDX-License-Identifier: GPL-3.0-or-later
// The one way files are written: whole or not at all, never through a link or
// into something that is not a plain file, with the reason when it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/FileContents.h"
#include "support/FileFaults.h"
#include "support/TempDir.h"
#include "text/SafeFile.h"
#include "text/TextFile.h"

namespace fs = std::filesystem;
using brekka::FileReplacements;
using brekka::TextFileWriter;
using brekka::testing::ReadOnlyFolder;
using brekka::testing::ReadWhole;
using brekka::testing::SmallDisk;
using brekka::testing::TempDir;

namespace {

// Writes the bytes as given, in binary mode, so "\r\n" reaches the disk unchanged. The stream is a
// temporary, so it is flushed and closed by the end of the statement and the file is complete
// before the test goes on. A failure to open is not reported.
void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Every name in the folder, hidden ones included.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    // directory_iterator never yields "." or "..", so a folder holding only the target gives
    // exactly one name.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so that whole lists can be compared with a fixed vector whatever order the file
    // system lists them in.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SafeWrite, TheOldFileStaysWholeUntilTheNewOneIsComplete) {
    TempDir dir;
    // The target gets mode 0640 before the writer opens it, so the last check can tell whether the
    // replacement took over these bits.
    const fs::path target = dir.File("data.inp");
    Write(target, "old version\r\n");
    ::chmod(target.c_str(), 0640);

    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(target.string()));
    writer.WriteLine("new version");
    writer.WriteLine(std::string(200000, 'x')); // beyond one buffer, so some is on disk
    // Part of the new content is already on disk, yet the target still reads as before, so the
    // writer cannot be writing into the target itself.
    EXPECT_EQ(ReadWhole(target), "old version\r\n");
    // Two names: the untouched target and the writer's temporary file in the same folder.
    EXPECT_EQ(Names(dir.Path()).size(), 2u) << "the new version is written beside it";
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadWhole(target), "new version\r\n" + std::string(200000, 'x') + "\r\n");
    // After Close the temporary has taken the target's name, so no second name is left.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"data.inp"});
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file's permissions are kept";
}

TEST(SafeWrite, AWriterDroppedOrDiscardedLeavesNoTrace) {
    TempDir dir;
    const fs::path target = dir.File("report.out");
    Write(target, "earlier report");
    {
        // This writer goes out of scope at the closing brace without Close, and the old report
        // must survive its destructor.
        TextFileWriter writer;
        ASSERT_TRUE(writer.Open(target.string()));
        writer.WriteLine("half a report");
    } // a run that ends early never calls Close()
    EXPECT_EQ(ReadWhole(target), "earlier report");
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(target.string()));
    writer.WriteLine("half a report");
    // After Discard the writer reports failure on Close and keeps the old content.
    writer.Discard();
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadWhole(target), "earlier report");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"report.out"});

    // A new file that is never closed is never made.
    TextFileWriter fresh;
    // The target does not exist yet; after Discard neither it nor a temporary may be left in the
    // folder.
    ASSERT_TRUE(fresh.Open(dir.File("new.out").string()));
    fresh.Discard();
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"report.out"});
}

TEST(SafeWrite, PathsThatAreNotPlainFilesAreRefusedAndKept) {
    TempDir dir;
    const fs::path input = dir.File("a.inp");
    Write(input, "the user's data");
    // Four kinds of path that are not plain files: a link to the user's file, a link to nothing,
    // an empty directory and a named pipe.
    fs::create_symlink(input, dir.File("link.out"));
    fs::create_symlink(dir.File("nowhere"), dir.File("dangling.out"));
    fs::create_directory(dir.File("folder.out"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.out").c_str(), 0644), 0);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"link.out", "a symbolic link"},
        {"dangling.out", "a symbolic link"},
        {"folder.out", "a directory"},
        {"pipe.out", "a named pipe (FIFO)"}, // opening it for writing would wait for ever
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name).string();
        TextFileWriter writer;
        EXPECT_FALSE(writer.Open(path));
        EXPECT_FALSE(writer.IsOpen());
        // The reason is the quoted path, a colon and the kind of file found.
        EXPECT_EQ(writer.ErrorText(), "\"" + path + "\": " + kind + ", not a plain file");
        // Writing and closing after a refused Open must not throw; Close reports the failure
        // again.
        writer.WriteLine("lost");
        EXPECT_FALSE(writer.Close());
    }
    // Nothing was followed or changed: the linked file keeps its text, the dangling link's target
    // was never created, the directory stays empty and the pipe is still a pipe.
    EXPECT_EQ(ReadWhole(input), "the user's data");
    EXPECT_TRUE(fs::is_symlink(dir.File("link.out")));
    EXPECT_FALSE(fs::exists(dir.File("nowhere")));
    EXPECT_TRUE(fs::is_empty(dir.File("folder.out")));
    EXPECT_TRUE(fs::is_fifo(dir.File("pipe.out")));
}

TEST(SafeWrite, AFullDiskKeepsTheOldFileAndSaysSo) {
    TempDir dir;
    SmallDisk disk(dir.File("disk"), 64);
    // SmallDisk may fail to mount a small file system, for example without the needed rights; the
    // test is then skipped with its reason.
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    const fs::path target = disk.Path() / "data.inp";
    Write(target, "the user's data, saved before");
    // Both ways of closing must end in the same way, with the data synced to disk before the
    // rename and without.
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        TextFileWriter writer;
        writer.SetSyncToDisk(sync);
        ASSERT_TRUE(writer.Open(target.string()));
        for (int row = 0; row < 5000; ++row) { // about 150 kB on a disk of 64 kB
            writer.WriteLine("    1       12.35         0.50");
        }
        EXPECT_FALSE(writer.Close());
        // The failure comes from writing the temporary, not from putting it in place.
        EXPECT_FALSE(writer.RenameFailed());
        // The reason is the system's text for a full device after the quoted path.
        EXPECT_EQ(writer.ErrorText(), "\"" + target.string() + "\": No space left on device");
        EXPECT_EQ(ReadWhole(target), "the user's data, saved before");
        // The partly written temporary is removed as well.
        EXPECT_EQ(Names(disk.Path()), std::vector<std::string>{"data.inp"});
    }
}

TEST(SafeWrite, AFolderWithoutWritePermissionGivesTheReason) {
    TempDir dir;
    ReadOnlyFolder folder(dir.File("locked"));
    const fs::path target = folder.Path() / "data.inp";
    // The file is written while the folder still accepts changes; Lock takes that away afterwards.
    Write(target, "kept");
    if (!folder.Lock()) {
        GTEST_SKIP() << folder.Reason();
    }
    TextFileWriter writer;
    EXPECT_FALSE(writer.Open(target.string()));
    // Under effective user 0 permission bits do not stop a write, so the expected reason is the
    // read-only file system error instead of permission denied.
    const std::string reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    EXPECT_EQ(writer.ErrorText(), "\"" + target.string() + "\": " + reason);
    // FolderAcceptsNewFiles answers for the locked folder and for its writable parent alike.
    EXPECT_FALSE(brekka::FolderAcceptsNewFiles(folder.Path().string()));
    EXPECT_TRUE(brekka::FolderAcceptsNewFiles(dir.Path().string()));
    EXPECT_EQ(ReadWhole(target), "kept");
}

TEST(SafeWrite, AFileMadeReadOnlyIsNotReplaced) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file, so a read-only file would be replaced";
    }
    TempDir dir;
    const fs::path target = dir.File("kept.inp");
    Write(target, "protected");
    ::chmod(target.c_str(), 0444);
    TextFileWriter writer;
    // The folder is writable here, so only the target's own mode can stop the Open.
    EXPECT_FALSE(writer.Open(target.string()));
    EXPECT_EQ(writer.ErrorText(), "\"" + target.string() + "\": Permission denied");
    EXPECT_EQ(ReadWhole(target), "protected");
    // A refused Open leaves no temporary behind.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"kept.inp"});
}

TEST(SafeWrite, ReplacementsChangeTheirFilesTogetherOrNotAtAll) {
    TempDir dir;
    const fs::path out = dir.File("a.out");
    const fs::path var = dir.File("a.var");
    Write(out, "old report");
    Write(var, "old table");
    // Three writers, two of them on the same target. With a set passed to Open, Close only fills a
    // waiting file and leaves the target as it was. An ASSERT in the lambda returns from the
    // lambda only, not from the test.
    auto writeBoth = [&](FileReplacements& set) {
        TextFileWriter report;
        TextFileWriter sums;
        TextFileWriter table;
        ASSERT_TRUE(report.Open(out.string(), &set));
        ASSERT_TRUE(sums.Open(var.string(), &set));
        report.Write("new report");
        sums.Write("sums");
        ASSERT_TRUE(report.Close());
        ASSERT_TRUE(sums.Close());
        // The table is made from the sums waiting in the set, and takes their place.
        EXPECT_EQ(ReadWhole(set.TemporaryFor(var.string())), "sums");
        // Opening the same target again in the same set makes a new waiting file that replaces the
        // one for the sums, which is why four names remain, not five.
        ASSERT_TRUE(table.Open(var.string(), &set));
        table.Write("new table");
        ASSERT_TRUE(table.Close());
        EXPECT_EQ(ReadWhole(out), "old report");
        EXPECT_EQ(ReadWhole(var), "old table");
        EXPECT_EQ(Names(dir.Path()).size(), 4u) << "two old files, two waiting";
    };
    {
        // The set is destroyed without Commit; its waiting files must go and the old files must
        // stay.
        FileReplacements dropped;
        writeBoth(dropped);
    }
    EXPECT_EQ(ReadWhole(out), "old report");
    EXPECT_EQ(ReadWhole(var), "old table");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.out", "a.var"}));

    FileReplacements kept;
    writeBoth(kept);
    // Commit puts both waiting files in place; afterwards no temporaries remain.
    ASSERT_TRUE(kept.Commit());
    EXPECT_EQ(ReadWhole(out), "new report");
    EXPECT_EQ(ReadWhole(var), "new table");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.out", "a.var"}));
}

TEST(SafeWrite, AFailedRenameNamesBothFilesAndKeepsTheRestAsTheyWere) {
    TempDir dir;
    const fs::path out = dir.File("a.out");
    const fs::path var = dir.File("a.var");
    Write(out, "old report");
    // a.var does not exist yet, and neither writer writes anything, so both new files are empty.
    FileReplacements set;
    TextFileWriter report;
    TextFileWriter table;
    ASSERT_TRUE(report.Open(out.string(), &set));
    ASSERT_TRUE(table.Open(var.string(), &set));
    ASSERT_TRUE(report.Close());
    ASSERT_TRUE(table.Close());
    // Something puts a directory with content in the table's place meanwhile; a
    // rename cannot replace it.
    fs::create_directories(var / "inside");
    // The temporary's name is taken before Commit, since the error text is expected to quote it.
    const std::string waiting = set.TemporaryFor(var.string());
    EXPECT_FALSE(set.Commit());
    EXPECT_EQ(set.FailedTarget(), var.string());
    // The error text begins with the quoted temporary, " to " and the quoted target; the system's
    // reason follows.
    EXPECT_EQ(set.ErrorText().rfind("\"" + waiting + "\" to \"" + var.string() + "\": ", 0), 0u)
        << set.ErrorText();
    EXPECT_EQ(
        brekka::RenameFailedMessage(set.ErrorText()).rfind("A file could not be renamed: ", 0), 0u);
    // The report was renamed before the table's rename failed and keeps its new, empty content.
    EXPECT_EQ(ReadWhole(out), "") << "the report before it was put in place";
    EXPECT_TRUE(fs::is_directory(var / "inside"));
    // The table's waiting file is removed after the failure, so only the two targets are left.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"a.out", "a.var"}));
}

TEST(SafeWrite, TwoWritersOfOneFileNeverShareATemporaryFile) {
    TempDir dir;
    const fs::path target = dir.File("a.out");
    TextFileWriter first;
    TextFileWriter second;
    // Each writer of the same target gets its own temporary file, so neither's text mixes with the
    // other's.
    ASSERT_TRUE(first.Open(target.string()));
    ASSERT_TRUE(second.Open(target.string()));
    first.Write("first");
    second.Write("second");
    ASSERT_TRUE(second.Close());
    // The first writer closes last, and its rename replaces the second writer's file.
    ASSERT_TRUE(first.Close());
    EXPECT_EQ(ReadWhole(target), "first"); // the last complete rename wins
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"a.out"});
}
