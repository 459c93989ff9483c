// SPDX-License-Identifier: GPL-3.0-or-later
// "Save-Calculate" from the grid to the files and the output page, compared with
// what brekka-calc writes for the same input file; the output page's own actions.
#include <QMessageBox>
#include <QRegularExpression>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/InputFileName.h"
#include "support/FileContents.h"
#include "text/TextFile.h"
#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;
using brekka::testing::Window;
namespace fs = std::filesystem;

namespace {

// Splits a whole file with SplitLines, so CR LF files compare line by line with the memo.
std::vector<std::string> Lines(const fs::path& path) {
    return brekka::SplitLines(ReadWhole(path));
}

// Runs brekka-calc on the input file, which rewrites its .out and .var.
void RunCommandLine(const fs::path& input) {
    // Both paths are quoted and stderr is discarded through the shell; a nonzero exit status fails
    // the calling slot.
    const std::string command =
        std::string("\"") + BREKKA_CALC_PATH + "\" \"" + input.string() + "\" 2>/dev/null";
    QCOMPARE(std::system(command.c_str()), 0);
}

std::string MemoText(Window& w) {
    return w.form->OutputTabSheet->OutputMemo->toPlainText().toStdString();
}

// Lines are joined with "\n" between them and none at the end, to match the memo's plain text:
// {"a", "b"} gives "a\nb".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i ? "\n" : "") + lines[i];
    }
    return text;
}

// Writes an input file of n rows of one variable with a bend at X = 60.
void WriteRows(const fs::path& path, int n, bool varyX = true) {
    // Writes the header: two titles, file name, one variable and n data sets, then three blanks,
    // three "h" lines and a "-". After that come rows of serial, Y and X.
    std::ofstream out(path, std::ios::binary);
    out << "t1\r\nt2\r\n File name:  x\r\n Number of independent variables:  1\r\n Number of "
           "data sets:  "
        << n << "\r\n\r\n\r\nh\r\nh\r\nh\r\n-\r\n";
    for (int i = 1; i <= n; ++i) {
        // With varyX, X is i*37 mod 100: i = 2 gives 74. Otherwise every X is 5, which the
        // no-variation check needs.
        const double x = varyX ? (i * 37 % 100) : 5.0;
        // Y rises 0.05 per unit of X up to 60 and is flat above it, plus (i mod 7)/100. For i = 2
        // and X = 74 that is 2 + 3 + 0.02 = 5.02.
        const double y = 2 + 0.05 * (x < 60 ? x : 60) + (i % 7) * 0.01;
        out << i << " " << y << " " << x << "\r\n";
    }
}

} // namespace

class SaveCalculateTest : public QObject {
    Q_OBJECT

    // Opens the example, saves it under a new name in the folder and calculates;
    // then checks the files against the command line's.
    void CompareWithCommandLine(const std::string& example, size_t warnings) {
        Window w;
        TempDir dir;
        int pauses = 0;
        // A 500 ms pause counts 1 and any other length 100, so a total of 5 means exactly five
        // pauses, each of 500 ms.
        w.form->SetPause([&](int ms) { pauses += ms == 500 ? 1 : 100; });
        w.form->OpenInputFile(ExamplePath(example));
        const fs::path input = dir.File("run.inp");
        w.dialogs.files = {input.string()};
        w.form->InputSaveActionExecute();

        const fs::path out = dir.File("run.out");
        const fs::path var = dir.File("run.var");
        // The evidence may add its own view of the break; the report's are counted.
        std::erase_if(w.dialogs.messages, [](const std::string& message) {
            return message.find("a test that accounts for the search over all breakpoints") !=
                   std::string::npos;
        });
        QCOMPARE(w.dialogs.messages.size(), warnings + 1);
        if (warnings > 0) {
            QVERIFY(w.dialogs.messages[0].find("Please check the Anova table") == 0);
        }
        QCOMPARE(w.dialogs.messages.back(), "The input is saved in " + input.string() +
                                                "   Calculations were done and the output is "
                                                "saved in  " +
                                                out.string());
        QCOMPARE(w.form->PageControl1->currentWidget(), w.form->OutputTabSheet);
        QVERIFY(w.form->ResultShown);
        QVERIFY(!w.form->InputTabSheet->WaitMemo->isVisible());
        // The evidence reports its quarters when it takes long enough to have them.
        QString progress = w.form->InputTabSheet->WaitMemo->toPlainText();
        // The "Evidence n%" lines appear only when the evidence runs long enough, so they are
        // removed before the progress text is compared.
        progress.remove(QRegularExpression("\n Evidence \\d+% \\.\\.\\."));
        QCOMPARE(progress, QString(" Saving data .....\n Progress 25% ....\n Calculating ....\n "
                                   "Anova table ....\n Progress 75% ...\n Evidence ......\n "
                                   "Filing results .."));
        QCOMPARE(pauses, 5);
        QCOMPARE(MemoText(w), Joined(Lines(out)));
        // The output dialog's folder becomes the one the input was saved in.
        QCOMPARE(w.form->OutputOpenDialog.Folder, dir.Path().string());
        // The file box names the input just written, not the one opened before.
        QCOMPARE(w.form->InputTabSheet->FileNameEdit->text().toStdString(), input.string());

        // The written input holds the example's data as the example file does.
        std::vector<std::string> written = Lines(input);
        std::vector<std::string> original = Lines(ExamplePath(example));
        QCOMPARE(written.size(), original.size());
        written[2] = original[2] = ""; // the file's own name
        QVERIFY(written == original);

        const std::string report = ReadWhole(out);
        const std::string table = ReadWhole(var);
        QVERIFY(report.size() > 1000 && table.size() > 100);
        // brekka-calc rewrites run.out and run.var from the saved input; both must then equal,
        // byte for byte, what the window wrote.
        RunCommandLine(input);
        QVERIFY(ReadWhole(out) == report);
        QVERIFY(ReadWhole(var) == table);
    }

private slots:
    void oneVariableRunMatchesCommandLine() { CompareWithCommandLine("yield-watertable.inp", 0); }
    void twoVariableRunMatchesCommandLine() {
        CompareWithCommandLine("yield-watertable-salinity.inp", 1);
    }

    // Rows 4 and 9 lose their X, so 13 complete rows are saved. The grid closes the gaps:
    // Cell(4,2) now holds 15, from row 5 (5*3), and row 13 holds 45, from row 15. Serial numbers
    // run to 13. The file has 11 header lines and 13 data lines, and the empty titles are filled
    // there but not in the title box.
    void incompleteRowsAreLeftOutAndTitlesFilled() {
        Window w;
        TempDir dir;
        for (int r = 1; r <= 15; ++r) {
            w.Type(r, 1, QString::number(r % 4 + 1));
            w.Type(r, 2, QString::number(r * 3));
        }
        w.Type(4, 2, "");
        w.Type(9, 2, "");
        w.dialogs.files = {dir.File("gaps.inp").string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.data.NrOfData, 13);
        QCOMPARE(w.Rows(), 13);
        QCOMPARE(w.NrOfDataText(), QString("13"));
        QCOMPARE(w.Cell(4, 2), QString("15")); // grid row 5 moved up
        QCOMPARE(w.Cell(13, 2), QString("45"));
        QCOMPARE(w.data.SerialNr.back(), 13);
        const std::vector<std::string> lines = Lines(dir.File("gaps.inp"));
        QCOMPARE(lines[0], std::string(" No first title given"));
        QCOMPARE(lines[1], std::string(" No second title given"));
        QCOMPARE(lines.size(), size_t(11 + 13));
        QVERIFY(w.form->InputTabSheet->Title1Edit->text().isEmpty());
    }

    void aCellThatIsNoNumberChangesNothing() {
        Window w;
        TempDir dir;
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        w.Type(1, 1, "9");
        // "1,5" on a point system stops the save. The data set keeps 4.36 in YData[0], not the
        // typed 9, and neither bad.inp nor bad.out is written.
        w.Type(2, 1, "1,5");
        w.dialogs.files = {dir.File("bad.inp").string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string("Not all data values in the grid are real, do not use letters or "
                             "blanks: the value \"1,5\" in column Y of row 2 is not a number."));
        QCOMPARE(w.data.YData[0], 4.36);
        QCOMPARE(w.data.NrOfData, 40);
        QVERIFY(!fs::exists(dir.File("bad.inp")));
        QVERIFY(!fs::exists(dir.File("bad.out")));
    }

    void twoCompleteRowsAreRefusedAndNothingWritten() {
        // Rows 1 and 3 complete, every other row without X: two rows are too few.
        Window w;
        TempDir dir;
        // On a fresh window Rows() is 15, so only rows 1 and 3 get an X and the other 13 are
        // incomplete.
        for (int r = 1; r <= w.Rows(); ++r) {
            w.Type(r, 1, QString::number(r + 1));
            w.Type(r, 2, r == 1 || r == 3 ? QString::number(r * 10) : QString());
        }
        w.dialogs.files = {dir.File("few.inp").string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.messages.back(), std::string("At least 3 data rows are needed."));
        QVERIFY(!fs::exists(dir.File("few.inp")));
        QVERIFY(!fs::exists(dir.File("few.out")));
        QVERIFY(!fs::exists(dir.File("few.var")));
        QVERIFY(!w.form->ResultShown);
        QCOMPARE(w.form->PageControl1->currentWidget(), w.form->InputTabSheet);
    }

    void declinedAndRefusedNames() {
        Window w;
        TempDir dir;
        // A cancelled save dialog saves nothing and says so.
        w.dialogs.files = {std::nullopt};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.messages.back(), std::string("The input data were not saved"));

        const fs::path existing = dir.File("old.inp");
        std::ofstream(existing) << "keep";
        w.dialogs.files = {existing.string()};
        // Declining to overwrite keeps the file's "keep" bytes, while data.FileName already names
        // that file.
        w.dialogs.answers = {false};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.questions.back(), std::string("The file already exists, overwrite?"));
        QCOMPARE(w.dialogs.messages.back(), std::string("The input data were not saved"));
        QCOMPARE(ReadWhole(existing), std::string("keep"));
        QCOMPARE(w.data.FileName, existing.string());

        // A name ending in .out, or in .VAR in capitals, is refused with only
        // ResultFileAsInputMessage: no overwrite question, the file keeps its bytes and
        // data.FileName still names old.inp.
        for (const char* name : {"report.out", "table.VAR"}) {
            const fs::path result = dir.File(name);
            std::ofstream(result) << "precious";
            w.dialogs.Clear();
            w.dialogs.files = {result.string()};
            w.form->InputSaveActionExecute();
            QCOMPARE(w.dialogs.messages,
                     std::vector<std::string>{brekka::ResultFileAsInputMessage(result.string())});
            QVERIFY(w.dialogs.questions.empty());
            QCOMPARE(ReadWhole(result), std::string("precious"));
            QCOMPARE(w.data.FileName, existing.string());
        }
    }

    void refusedDataKeepTheInputPage() {
        Window w;
        TempDir dir;
        // 12 rows, all with X = 5, give one "no variation in X" message. NoVariationFlag ends
        // false, the input page stays and flat2.out is not written.
        WriteRows(dir.File("flat.inp"), 12, false);
        w.form->OpenInputFile(dir.File("flat.inp").string());
        w.dialogs.files = {dir.File("flat2.inp").string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QVERIFY(w.dialogs.messages[0].find("no variation in X") != std::string::npos);
        QVERIFY(!w.settings.NoVariationFlag);
        QCOMPARE(w.form->PageControl1->currentWidget(), w.form->InputTabSheet);
        QVERIFY(!w.form->InputTabSheet->WaitMemo->isVisible());
        QVERIFY(!fs::exists(dir.File("flat2.out")));
    }

    void manyDataAbove2000() {
        // The two "Many data" lines appear in the wait memo only above 2000 rows, so 2000 must
        // lack them and 2001 must have them.
        for (int n : {2000, 2001}) {
            Window w;
            TempDir dir;
            WriteRows(dir.File("many.inp"), n);
            w.form->OpenInputFile(dir.File("many.inp").string());
            w.dialogs.files = {dir.File("many.inp").string()};
            w.form->InputSaveActionExecute();
            QCOMPARE(w.form->PageControl1->currentWidget(), w.form->OutputTabSheet);
            const QString lines = w.form->InputTabSheet->WaitMemo->toPlainText();
            QCOMPARE(lines.contains(" Many data ......\n This takes time ..."), n > 2000);
        }
    }

    // During a run only a message box of the run takes input, also where the
    // toolkit hands it to the box's window before its widgets.
    void duringARunOnlyItsMessageBoxTakesInput() {
        Window w;
        QMessageBox box(QMessageBox::Information, "t", "m", QMessageBox::Ok, w.form.get());
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QCOMPARE(QApplication::activeModalWidget(), &box);
        QObject* filter = w.form.get();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // While Running, the form's eventFilter lets presses through, returning false, for the
        // box's window and its Ok button. It swallows them, returning true, for the form's own
        // window and its Save button. Once Running is false, the form's window gets them again.
        w.form->Running = true;
        QVERIFY(box.windowHandle() != nullptr);
        QVERIFY(!filter->eventFilter(box.windowHandle(), &press));
        QVERIFY(!filter->eventFilter(box.button(QMessageBox::Ok), &press));
        QVERIFY(filter->eventFilter(w.form->windowHandle(), &press));
        QVERIFY(filter->eventFilter(w.form->InputTabSheet->SaveButton, &press));
        w.form->Running = false;
        QVERIFY(!filter->eventFilter(w.form->windowHandle(), &press));
        box.hide();
    }

    void anovaToggle() {
        Window w;
        TempDir dir;
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        w.dialogs.files = {dir.File("a.inp").string()};
        w.form->InputSaveActionExecute();
        brekka::OutputTab* output = w.form->OutputTabSheet;
        // Anova swaps the memo to the .var table and hides Symbols and Graphics; a second click
        // brings back the .out report and both buttons.
        w.form->AnovaButtonClick();
        QCOMPARE(output->AnovaButton->text(), QString("Close Anova"));
        QCOMPARE(MemoText(w), Joined(Lines(dir.File("a.var"))));
        QVERIFY(!output->SymbolsButton->isVisible() && !output->GraphicsButton->isVisible());
        w.form->AnovaButtonClick();
        QCOMPARE(output->AnovaButton->text(), QString("Anova table"));
        QCOMPARE(MemoText(w), Joined(Lines(dir.File("a.out"))));
        QVERIFY(output->SymbolsButton->isVisible() && output->GraphicsButton->isVisible());
        w.form->SymbolsButtonClick();
        QVERIFY(w.form->SymbolsForm->isVisible());
        // Leaving the output page hides the symbols form.
        w.form->PageControl1->setCurrentWidget(w.form->InputTabSheet);
        QVERIFY(!w.form->SymbolsForm->isVisible());
    }

    void openOutputGoodMissingShort() {
        Window w;
        TempDir dir;
        fs::copy_file(ExamplePath("yield-watertable.inp"), dir.File("r.inp"));
        RunCommandLine(dir.File("r.inp"));
        // With r.var removed, Anova shows a message naming that path, yet its button still reads
        // "Close Anova" while the memo keeps the report.
        fs::remove(dir.File("r.var"));
        w.form->PageControl1->setCurrentWidget(w.form->OutputTabSheet);
        w.dialogs.files = {dir.File("r.out").string()};
        w.form->OutputOpenActionExecute();
        QCOMPARE(MemoText(w), Joined(Lines(dir.File("r.out"))));
        QCOMPARE(w.form->StatusText(),
                 QString("The output file can be imported into spreadsheets"));
        QVERIFY(w.form->ResultShown);
        w.form->AnovaButtonClick(); // the table is missing
        QCOMPARE(w.dialogs.messages.back(), "The anova file \"" + dir.File("r.var").string() +
                                                "\"could not be found. Please go to the input "
                                                "tabsheet and run the program again to create "
                                                "it.");
        QCOMPARE(w.form->OutputTabSheet->AnovaButton->text(), QString("Close Anova"));
        QCOMPARE(MemoText(w), Joined(Lines(dir.File("r.out"))));

        w.dialogs.files = {dir.File("none.out").string(), std::nullopt};
        w.form->OutputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string("File does not exist, please select another one,"));
        w.form->OutputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.back(), std::string("No output file selected"));

        const fs::path shortReport = dir.File("short.out");
        // A one-line report is refused as invalid. Both short files stay on disk, the memo keeps
        // r.out and the Anova button is set back to "Anova table".
        std::ofstream(shortReport) << "only line\r\n";
        std::ofstream(dir.File("short.var")) << "table\r\n";
        w.dialogs.files = {shortReport.string()};
        w.form->OutputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string(" The output file is invalid due to inadequate input data"));
        QVERIFY(fs::exists(shortReport) && fs::exists(dir.File("short.var")));
        QCOMPARE(MemoText(w), Joined(Lines(dir.File("r.out"))));
        QCOMPARE(w.form->OutputTabSheet->AnovaButton->text(), QString("Anova table"));
    }
};

QTEST_MAIN(SaveCalculateTest)
#include "SaveCalculateTest.moc"
