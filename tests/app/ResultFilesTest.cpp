// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc against real file-system faults: whatever goes wrong, every file that
// was there before keeps its bytes, and the message names the file and the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/CalcCommand.h"
#include "support/FileFaults.h"

namespace fs = std::filesystem;
using brekka::testing::CommandResult;
using brekka::testing::ReadOnlyFolder;
using brekka::testing::ReadWhole;
using brekka::testing::SmallDisk;
using brekka::testing::TempDir;

namespace {

// The input copied in from the examples folder; its results are a.out and a.var beside it.
const char* const kExample = "yield-watertable.inp";

void CopyExample(const fs::path& to) {
    // copy_file with default options fails if the target already exists, so each name is copied
    // once per folder.
    fs::copy_file(fs::path(BREKKA_EXAMPLES_DIR) / kExample, to);
}

// brekka-calc in `folder`; a run that would wait for ever is stopped after a
// minute and counts as a failure of the test, not as a hang of the suite.
CommandResult Calc(const fs::path& folder, const std::string& arguments) {
    // timeout bounds a run that would hang; stdout and stderr go to files in the folder's parent
    // so that they never show up in a Snapshot of the folder.
    const std::string command =
        "cd '" + folder.string() + "' && timeout 60 '" BREKKA_CALC_PATH "' " + arguments + " > '" +
        folder.string() + "/../stdout.txt' 2> '" + folder.string() + "/../stderr.txt'";
    const int raw = std::system(command.c_str());
    CommandResult result;
    // A run killed by a signal gives -1; timeout itself ends with status 124 when the minute is
    // up.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadWhole(folder / ".." / "stdout.txt");
    result.err = ReadWhole(folder / ".." / "stderr.txt");
    return result;
}

// Every plain file of the folder (links as their own text), with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Not recursive: a subfolder counts only as "directory", so files inside it must be checked
    // apart.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Checked before is_regular_file, which follows links and would read the target's bytes in
        // place of the link.
        if (entry.is_symlink()) {
            files[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = ReadWhole(entry.path());
        } else {
            files[name] = entry.is_directory() ? "directory" : "other";
        }
    }
    return files;
}

class ResultFiles : public ::testing::Test {
protected:
    // Each test gets a work folder holding a.inp and a user's notes file, inside the temporary
    // folder, so Calc's output files stay outside work.
    void SetUp() override {
        work = dir.File("work");
        fs::create_directory(work);
        CopyExample(work / "a.inp");
        std::ofstream(work / "notes.txt", std::ios::binary) << "the user's notes\n";
    }
    TempDir dir;
    fs::path work;
};

} // namespace

TEST_F(ResultFiles, LinksAtTheResultPathsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* result;
        const char* target;
    };
    // A report linked to its own input, a table linked to someone's file, and a
    // link that leads nowhere yet.
    for (const Case c :
         {Case{"a.out", "a.inp"}, Case{"a.var", "notes.txt"}, Case{"a.out", "missing.txt"}}) {
        SCOPED_TRACE(c.result);
        // The target is relative to the link's folder, so each case points into work; missing.txt
        // leaves the link dangling.
        fs::create_symlink(c.target, work / c.result);
        const auto before = Snapshot(work);
        const CommandResult run = Calc(work, "a.inp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(
            run.err.find("/" + std::string(c.result) + "\" is a symbolic link, not a plain file"),
            std::string::npos)
            << run.err;
        // Equal snapshots also show that a.var was not created in front of the refused report.
        EXPECT_EQ(Snapshot(work), before);
        // Removed so each case has only its own link.
        fs::remove(work / c.result);
    }
}

TEST_F(ResultFiles, AReportThatIsAHardLinkToTheInputIsReplacedNotWrittenThrough) {
    const std::string input = ReadWhole(work / "a.inp");
    fs::create_hard_link(work / "a.inp", work / "a.out");
    const CommandResult run = Calc(work, "a.inp");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWhole(work / "a.inp"), input);
    // A link count of 1 and a changed a.out mean the report was replaced by a new file, not
    // written into the input's bytes.
    EXPECT_EQ(fs::hard_link_count(work / "a.inp"), 1u);
    EXPECT_NE(ReadWhole(work / "a.out"), input);
}

TEST_F(ResultFiles, ADirectoryOrAPipeAtAResultPathIsRefusedAndTheReportKept) {
    ASSERT_EQ(Calc(work, "a.inp").status, 0);
    const std::string report = ReadWhole(work / "a.out");
    fs::remove(work / "a.var");
    fs::create_directory(work / "a.var");
    std::ofstream(work / "a.var" / "inside", std::ios::binary) << "kept";
    auto before = Snapshot(work);
    // A different confidence would change the report, so an unchanged a.out shows nothing was
    // written.
    CommandResult run = Calc(work, "--confidence 98 a.inp");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a.var\" is a directory, not a plain file"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(work), before);
    EXPECT_EQ(ReadWhole(work / "a.out"), report);
    EXPECT_EQ(ReadWhole(work / "a.var" / "inside"), "kept");

    fs::remove_all(work / "a.var");
    fs::remove(work / "a.out");
    // A FIFO in place of the report; opening it to write would block, and timeout in Calc bounds
    // that.
    ASSERT_EQ(::mkfifo((work / "a.out").c_str(), 0644), 0);
    before = Snapshot(work);
    run = Calc(work, "a.inp"); // opening the pipe for writing would wait for a reader
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("a.out\" is a named pipe (FIFO), not a plain file"), std::string::npos)
        << run.err;
    EXPECT_EQ(Snapshot(work), before);
}

TEST_F(ResultFiles, AFolderThatTakesNoFilesKeepsTheEarlierResults) {
    ReadOnlyFolder folder(dir.File("locked"));
    CopyExample(folder.Path() / "a.inp");
    ASSERT_EQ(Calc(folder.Path(), "a.inp").status, 0);
    const auto before = Snapshot(folder.Path());
    // Locking may not be possible here; the test is then skipped with the reason.
    if (!folder.Lock()) {
        GTEST_SKIP() << folder.Reason();
    }
    const CommandResult run = Calc(folder.Path(), "--confidence 98 a.inp");
    EXPECT_EQ(run.status, 1);
    // Permission bits do not stop a root user, so as root the expected reason is the read-only
    // file system.
    const std::string reason = ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
    EXPECT_NE(run.err.find("could not be opened"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("a.out\": " + reason), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(folder.Path()), before);
}

TEST_F(ResultFiles, AFullDiskKeepsTheEarlierReportAndTable) {
    SmallDisk disk(dir.File("disk"), 64);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    const fs::path folder = disk.Path() / "plots";
    fs::create_directory(folder);
    CopyExample(folder / "a.inp");
    ASSERT_EQ(Calc(folder, "a.inp").status, 0);
    const auto before = Snapshot(folder);
    // Over one 4096-byte page, so the single page freed below cannot hold a new report.
    ASSERT_GT(before.at("a.out").size(), 4096u);

    // Fill the disk, then free one page: far less than a report takes.
    const fs::path filler = disk.Path() / "filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'f');
        // Write 4096-byte blocks until a write or a flush fails, which fills the disk.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    // Rounds down to whole pages, then frees one: a 60000-byte filler becomes 57344, then 53248.
    fs::resize_file(filler, fs::file_size(filler) / 4096 * 4096 - 4096);

    // The second run differs only in --no-anova, writing through another path; both must fail with
    // nothing changed.
    for (const char* options : {"--confidence 98", "--confidence 98 --no-anova"}) {
        SCOPED_TRACE(options);
        const CommandResult run = Calc(folder, std::string(options) + " a.inp");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(folder), before) << "no file changed, no temporary file left";
    }
}

TEST_F(ResultFiles, AUserFileWithTheOldTemporaryNameIsNeitherOverwrittenNorDeleted) {
    CopyExample(work / "a.Anova.tmp");
    const std::string mine = ReadWhole(work / "a.Anova.tmp");
    // a.Anova.tmp is given as a second input, so it must be read, not taken as a temporary file.
    const CommandResult run = Calc(work, "a.inp a.Anova.tmp");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWhole(work / "a.Anova.tmp"), mine);
    EXPECT_TRUE(fs::exists(work / "a.Anova.out")) << "the second input was read and calculated";
    EXPECT_NE(ReadWhole(work / "a.var").find("Variance Analysis"), std::string::npos);
}

TEST_F(ResultFiles, OneFolderThroughTwoPathsIsOneReport) {
    // A relative link named link in the temporary folder, pointing at work.
    fs::create_symlink("work", dir.File("link"));
    fs::create_directory(dir.File("other"));
    const auto before = Snapshot(work);
    // a.inp and ../link/a.inp both lead to work/a.out; the clash is refused with status 2 before
    // either runs.
    const CommandResult run = Calc(work, "--jobs 2 a.inp ../link/a.inp");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("would both write"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(work), before);

    // The same name in another folder is another report.
    CopyExample(dir.File("other/a.inp"));
    EXPECT_EQ(Calc(work, "--jobs 2 a.inp ../other/a.inp").status, 0);
    EXPECT_TRUE(fs::exists(dir.File("other/a.out")));
    EXPECT_TRUE(fs::exists(work / "a.out"));
}

TEST_F(ResultFiles, TwoRunsOnOneInputAtOnceNeverFailBecauseOfEachOther) {
    ASSERT_EQ(Calc(work, "a.inp").status, 0);
    const auto alone = Snapshot(work);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const std::string calc = "'" BREKKA_CALC_PATH "' a.inp > /dev/null 2>&1; echo $? > ";
        // Two runs in the background, each writing its exit status outside work, then wait for
        // both.
        const std::string command = "cd '" + work.string() + "' && (" + calc + "../first) & (cd '" +
                                    work.string() + "' && " + calc + "../second) & wait";
        // The outer parentheses run the whole line with its wait in one shell, so system returns
        // only after both runs.
        ASSERT_EQ(std::system(("(" + command + ")").c_str()), 0);
        EXPECT_EQ(ReadWhole(dir.File("first")), "0\n");
        EXPECT_EQ(ReadWhole(dir.File("second")), "0\n");
        // Running at once, they must leave the same files as one run alone.
        EXPECT_EQ(Snapshot(work), alone);
    }
}

TEST_F(ResultFiles, AColumnValueBeyondTheLimitCannotBeRegressedLikeAnInputValue) {
    // The third line's Y is over the limit; that is a refused value, status 3, not a file that
    // cannot be read.
    std::ofstream(work / "big.csv", std::ios::binary) << "1,2\n3,4\n1e200,5\n6,7\n";
    CommandResult run = Calc(work, "big.csv");
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("line 3, column 1 (Y): \"1e200\" is beyond 1E150"), std::string::npos)
        << run.err;
    // The same value in an input file.
    std::ofstream(work / "big.inp", std::ios::binary)
        << "t\r\nt\r\n File name:  big.inp\r\n Number of independent variables:  1\r\n"
           " Number of data sets:  4\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
           "1 1 2\r\n2 3 4\r\n3 1e200 5\r\n4 6 7\r\n";
    run = Calc(work, "big.inp");
    EXPECT_EQ(run.status, 3);
}
