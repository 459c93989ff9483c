// SPDX-License-Identifier: GPL-3.0-or-later
// "Save-Calculate" where the file system says no: the user's files keep their
// bytes and the message, naming the file and the reason, comes once.
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/FileContents.h"
#include "support/FileFaults.h"
#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::ReadOnlyFolder;
using brekka::testing::ReadWhole;
using brekka::testing::SmallDisk;
using brekka::testing::TempDir;
using brekka::testing::Window;
namespace fs = std::filesystem;

namespace {

// Maps the name of each entry directly in the folder to its whole contents. Subfolders are not
// walked. Two snapshots are equal only when both hold the same names with the same bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = ReadWhole(entry.path());
    }
    return files;
}

bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

} // namespace

class SafeSaveTest : public QObject {
    Q_OBJECT

private slots:
    // old.inp is written and snapshotted before Lock; when the folder cannot be locked the slot is
    // skipped with the fixture's reason. Saving to a new name and over old.inp must each give
    // exactly one message, naming the path and the system's reason, and leave the input page
    // showing with the wait memo hidden.
    void savingIntoAFolderThatTakesNoFilesSaysSoOnce() {
        TempDir dir;
        ReadOnlyFolder folder(dir.File("locked"));
        std::ofstream(folder.Path() / "old.inp", std::ios::binary) << "an earlier input";
        const auto before = Snapshot(folder.Path());
        if (!folder.Lock()) {
            QSKIP(folder.Reason().c_str());
        }
        Window w;
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        w.dialogs.messages.clear();
        for (const char* name : {"new.inp", "old.inp"}) {
            const std::string path = (folder.Path() / name).string();
            w.dialogs.messages.clear();
            w.dialogs.files = {path};
            w.form->InputSaveActionExecute();
            QCOMPARE(w.dialogs.messages.size(), size_t(1));
            const std::string& message = w.dialogs.messages[0];
            QVERIFY2(Has(message, "\"" + path + "\"could not be opened."), message.c_str());
            // Root is not held back by permission bits, so for root the expected reason is the
            // read-only file system instead of a permission error.
            const std::string reason =
                ::geteuid() == 0 ? "Read-only file system" : "Permission denied";
            QVERIFY2(Has(message, "\"" + path + "\": " + reason), message.c_str());
            QCOMPARE(w.form->PageControl1->currentWidget(),
                     static_cast<QWidget*>(w.form->InputTabSheet));
            QVERIFY(!w.form->InputTabSheet->WaitMemo->isVisible());
        }
        QVERIFY(Snapshot(folder.Path()) == before);
    }

    // The first save of the 40-row example fits on the small disk. Then 5000 pasted rows, with X
    // from 1 to 5.9 and Y from 0 to 96, are saved over the same file. The message must report the
    // incomplete write and the full disk, and the earlier field.inp must keep its bytes.
    void savingOverAnInputOnAFullDiskKeepsIt() {
        TempDir dir;
        SmallDisk disk(dir.File("disk"), 64);
        if (!disk.Mounted()) {
            QSKIP(disk.Reason().c_str());
        }
        // An earlier, small version of the data set, then 5000 rows that do not fit.
        const fs::path input = disk.Path() / "field.inp";
        Window w;
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        w.dialogs.files = {input.string()};
        w.form->InputSaveActionExecute();
        QVERIFY(fs::exists(input));
        const auto before = Snapshot(disk.Path());

        QString rows;
        for (int i = 0; i < 5000; ++i) {
            rows += QString("%1\t%2\n").arg(1 + (i % 50) * 0.1).arg(i % 97);
        }
        w.Paste(1, 1, rows);
        w.dialogs.messages.clear();
        w.dialogs.files = {input.string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.data.NrOfData, 5000);
        QVERIFY(!w.dialogs.messages.empty());
        const std::string& message = w.dialogs.messages[0];
        QVERIFY2(Has(message, "could not be written completely"), message.c_str());
        QVERIFY2(Has(message, "No space left on device"), message.c_str());
        QVERIFY(Snapshot(disk.Path()) == before);
    }
};

QTEST_MAIN(SafeSaveTest)
#include "SafeSaveTest.moc"
