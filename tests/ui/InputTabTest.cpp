// SPDX-License-Identifier: GPL-3.0-or-later
// The input page driven through its widgets: typing, pasting, the number of data,
// the variable and confidence boxes, "Clear data" and "Open input".
#include <QtTest>
#include <fstream>

#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::TempDir;
using brekka::testing::Window;

// Each slot builds its own Window from the fixture, so no grid, settings or queued dialog replies
// carry over from one slot to the next.
class InputTabTest : public QObject {
    Q_OBJECT
private slots:
    // A new window holds 15 rows and three columns: column 0 shows the row number, so row 15 reads
    // "15", and the two data columns start at "0". The Y header begins with four spaces.
    void startsWithFifteenRowsOfZeros() {
        Window w;
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.Grid()->columnCount(), 3);
        QCOMPARE(w.Cell(15, 2), QString("0"));
        QCOMPARE(w.Cell(15, 0), QString("15"));
        QCOMPARE(w.Grid()->horizontalHeaderItem(1)->text(), QString("    Y"));
        QCOMPARE(w.form->StatusText(),
                 QString("Enter data or use \"Open\" to edit existing data. Then use "
                         "\"Save-Calculate\"."));
    }

    void typingSurvivesATabSwitchAndMoreRows() {
        Window w;
        w.Type(3, 1, "7.5");
        // The page control is moved and then set back to the input page before the typed cell is
        // read again, so a page change must not lose what was typed.
        w.form->PageControl1->setCurrentIndex(0);
        w.form->PageControl1->setCurrentWidget(w.form->InputTabSheet);
        QCOMPARE(w.Cell(3, 1), QString("7.5"));
        // Typing an empty string over the "0" leaves the cell truly empty, which the check after
        // the row change relies on.
        w.Type(4, 2, "");
        w.form->InputTabSheet->NrOfDataEdit->setText("20");
        // Raising the number from 15 to 20 on a grid that has been edited keeps every earlier cell
        // and leaves rows 16 to 20 empty, with a hint to fill them.
        w.form->NrOfDataEditExit();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string(" Add data in the last cells at the end of the column"));
        QCOMPARE(w.Rows(), 20);
        QCOMPARE(w.Cell(3, 1), QString("7.5"));
        QCOMPARE(w.Cell(4, 2), QString()); // an emptied cell stays empty
        QCOMPARE(w.Cell(20, 1), QString());
    }

    void numberOfDataRules() {
        Window w;
        // The recorded dialogs are cleared first, so the lambda returns the last message of this
        // one exit, or an empty string when the exit showed none.
        auto exitWith = [&](const QString& text) {
            w.dialogs.Clear();
            w.form->InputTabSheet->NrOfDataEdit->setText(text);
            w.form->NrOfDataEditExit();
            return w.dialogs.messages.empty() ? std::string() : w.dialogs.messages.back();
        };
        QCOMPARE(exitWith("9"), std::string(" The minimum number of data is 10"));
        QCOMPARE(exitWith("abc"), std::string("The number of data is not a valid integer"));
        // An empty box is ignored without any message.
        QCOMPARE(exitWith(""), std::string());
        // The one question, whether to remove the last rows, is answered No, so lowering to 12
        // keeps all 15 rows and only explains how data are removed.
        w.dialogs.answers = {false}; // not to remove the last rows
        QCOMPARE(exitWith("12"), std::string(" To remove data make the relevant data cells empty"));
        QCOMPARE(w.Rows(), 15);
        // A fresh grid shows zeros in every new row.
        exitWith("20");
        QCOMPARE(w.Cell(20, 1), QString("0"));
        // A cell that is not a number: a clear message and nothing changes.
        w.Type(2, 1, "x1");
        QCOMPARE(exitWith("25"), brekka::NotANumberMessage(2, 1));
        QCOMPARE(w.Rows(), 20);
        QCOMPARE(w.NrOfDataText(), QString("20"));
        QCOMPARE(w.Cell(2, 1), QString("x1"));
    }

    // Two pasted lines prompt one question; answered No, the number of data becomes 2. A tab
    // separates Y from X, so "3\t4" gives XData[1] = 4. The 2 is then below the minimum of 10, so
    // that message follows. DataLoaded ends true and Pasting false.
    void pasteTwoLinesAskingToKeepTheNumber() {
        Window w;
        w.dialogs.answers = {false};
        w.Paste(1, 1, "1\t2\r\n3\t4\r\n");
        QCOMPARE(w.dialogs.questions.size(), size_t(1));
        QCOMPARE(w.data.NrOfData, 2);
        QCOMPARE(w.Rows(), 2);
        QCOMPARE(w.data.XData[1], 4.0);
        QCOMPARE(w.dialogs.messages.back(), std::string(" The minimum number of data is 10"));
        QVERIFY(w.form->DataLoaded);
        QVERIFY(!w.form->Pasting);
    }

    void pasteKeepsTheOriginalNumberOnYes() {
        Window w;
        // With no reply queued the number stays at 15: only rows 1 and 2 change and row 15 still
        // reads "0". Bare line feeds and a last line with no line end split like CR LF.
        w.Paste(1, 1, "1\t2\n3\t4"); // line feeds only, last line without one
        QCOMPARE(w.data.NrOfData, 15);
        QCOMPARE(w.Cell(2, 2), QString("4"));
        QCOMPARE(w.Cell(15, 1), QString("0"));
    }

    void pasteOfManyRowsAndNumbersAsSpreadsheetsWriteThem() {
        Window w;
        QString text;
        for (int i = 1; i <= 30; ++i) {
            // On a point system "1,101" is read as 1101, as spreadsheets write thousands. The last
            // line checks exponent forms: 1e5 gives Y = 100000 and 2.5E-3 gives X = 0.0025. The 31
            // lines raise the number of data and its box to 31.
            text += QString("%1\t1,%2\n").arg(i).arg(100 + i);
        }
        text += "1e5\t2.5E-3\n";
        w.Paste(1, 1, text);
        QCOMPARE(w.data.NrOfData, 31);
        QCOMPARE(w.data.XData[0], 1101.0);
        QCOMPARE(w.data.YData[30], 100000.0);
        QCOMPARE(w.data.XData[30], 0.0025);
        QCOMPARE(w.NrOfDataText(), QString("31"));
    }

    void pasteRefusals() {
        Window w;
        // On a point system "1,5" is refused: the message appears, cell (1,1) keeps "0" and the
        // data set keeps 15 values.
        w.Paste(1, 1, "1,5\t2\n3\t4\n");
        QCOMPARE(w.dialogs.messages.back(),
                 std::string("There are no data to be pasted or some of the data are invalid."));
        QCOMPARE(w.Cell(1, 1), QString("0"));
        QCOMPARE(w.data.NrOfData, 15);
        // Cells without a number are written, the data set stays as it was.
        w.Paste(1, 1, "a\tb\nc\td\n");
        // One message for each refused paste, so two in all.
        QCOMPARE(w.dialogs.messages.size(), size_t(2));
        QCOMPARE(w.data.YData[0], 0.0);
    }

    void pasteOnACommaSystem() {
        // A window built with ',' as the decimal separator reads both "1,5" and "1.5" as 1.5, and
        // the setting stays ','.
        Window w(',');
        w.Paste(1, 1, "1,5\t2\n1.5\t3\n");
        QCOMPARE(w.data.YData[0], 1.5);
        QCOMPARE(w.data.YData[1], 1.5);             // a point is read too
        QCOMPARE(w.settings.DecimalSeparator, ','); // and the grid keeps the comma
    }

    void pasteThroughTheCellEditorAndTheEditMenu() {
        Window w;
        // Pasting from the menu needs the window active and the grid focused, so both are waited
        // for or set before the action is triggered.
        QApplication::clipboard()->setText("5\t6\r\n7\t8\r\n");
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        w.Grid()->setCurrentCell(0, 1);
        w.Grid()->setFocus();
        w.form->EditPaste1->trigger();
        QCOMPARE(w.Cell(2, 2), QString("8"));
        // Editing grid row 2 puts the cursor in data row 3. Ctrl+V in the cell editor pastes the
        // whole two-by-two block from there, 5 into Cell(3,1) and 8 into Cell(4,2), not just text
        // into the one cell.
        w.Grid()->editItem(w.Grid()->item(2, 1));
        auto* editor = qobject_cast<brekka::CellEditor*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Cell(3, 1), QString("5"));
        QCOMPARE(w.Cell(4, 2), QString("8"));
    }

    void variableAndConfidenceBoxes() {
        Window w;
        // Index 1 of the variable box gives a fourth column, Z, 75 wide, with zeros down to row
        // 15, and hides the input picture. Going back to index 0 drops the column but keeps the
        // typed 3.5.
        w.form->InputTabSheet->NrOfVarComboBox->setCurrentIndex(1);
        w.form->NrOfVarComboBoxChange();
        QCOMPARE(w.Grid()->columnCount(), 4);
        QCOMPARE(w.Grid()->horizontalHeaderItem(3)->text(), QString("    Z"));
        QCOMPARE(w.Cell(15, 3), QString("0"));
        QCOMPARE(w.Grid()->columnWidth(3), 75);
        QVERIFY(!w.form->InputTabSheet->InputImage->isVisible());
        w.Type(1, 1, "3.5"); // typed values survive a change of the number of variables
        w.form->InputTabSheet->NrOfVarComboBox->setCurrentIndex(0);
        w.form->NrOfVarComboBoxChange();
        QCOMPARE(w.Grid()->columnCount(), 3);
        QCOMPARE(w.Cell(1, 1), QString("3.5"));
        // Critical values chosen by confidence box indices 0, 1 and 2.
        const double expected[] = {1.75, 2.1, 2.5};
        for (int i = 0; i < 3; ++i) {
            w.form->InputTabSheet->ConfComboBox->setCurrentIndex(i);
            w.form->ConfComboBoxChange();
            QCOMPARE(w.settings.CriticalValue, expected[i]);
        }
    }

    void helpToggles() {
        Window w;
        brekka::InputTab* input = w.form->InputTabSheet;
        // Each button toggles. Paste hides the grid and disables Save, and a second click restores
        // both. Symbols help disables Paste, and its second click brings back the label "Symbols
        // help " with its trailing space.
        w.form->PasteButtonClick();
        QCOMPARE(input->PasteButton->text(), QString("Close paste"));
        QVERIFY(!input->StringGrid1->isVisible() && !input->SaveButton->isEnabled());
        w.form->PasteButtonClick();
        QVERIFY(input->StringGrid1->isVisible() && input->SaveButton->isEnabled());
        w.form->HelpOpenButtonClick();
        QCOMPARE(input->HelpOpenButton->text(), QString("Close symbols"));
        QVERIFY(!input->PasteButton->isEnabled());
        w.form->HelpOpenButtonClick();
        QCOMPARE(input->HelpOpenButton->text(), QString("Symbols help "));
    }

    void clearData() {
        Window w;
        // The two-variable example fills four columns. The first clear is answered No and keeps
        // them. The second, with no reply queued, gives back the fresh state: 15 rows of zeros,
        // three columns, an empty title and DataLoaded false.
        w.form->OpenInputFile(ExamplePath("yield-watertable-salinity.inp"));
        w.dialogs.answers = {false};
        w.form->ClearButtonClick();
        QCOMPARE(w.Grid()->columnCount(), 4);
        w.form->ClearButtonClick();
        QCOMPARE(w.dialogs.questions.back(),
                 std::string("The data will be cleared, are you sure?"));
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.Grid()->columnCount(), 3);
        QCOMPARE(w.Cell(1, 1), QString("0"));
        QVERIFY(w.form->InputTabSheet->Title1Edit->text().isEmpty());
        QVERIFY(!w.form->DataLoaded);
    }

    void openInputGoodDamagedMissing() {
        Window w;
        w.dialogs.files = {ExamplePath("yield-watertable.inp")};
        // After a good open, the open dialog's folder is set to the examples folder.
        w.form->InputOpenActionExecute();
        QCOMPARE(w.Rows(), 40);
        QCOMPARE(w.Cell(1, 1), QString("4.36"));
        QCOMPARE(w.Cell(2, 2), QString("115"));
        QVERIFY(w.form->InputTabSheet->FileNameEdit->isVisible());
        QCOMPARE(w.form->InputTabSheet->Title1Edit->text().left(11), QString("Wheat yield"));
        QCOMPARE(w.form->InputOpenDialog.Folder, std::string(BREKKA_EXAMPLES_DIR));

        TempDir dir;
        const std::string damaged = dir.File("damaged.inp").string();
        // The one data line ends in "ab", which is no number, so the file is reported corrupt and
        // the 40 rows already loaded, with their file name, stay in place.
        std::ofstream(damaged) << "t1\r\nt2\r\n File name:  x\r\n Number of independent "
                                  "variables:  1\r\n Number of data sets:  2\r\n\r\n\r\n\r\n\r\n"
                                  "\r\n\r\n    1   1.00   ab\r\n";
        w.dialogs.Clear();
        w.dialogs.files = {damaged};
        w.form->InputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.size(), size_t(1));
        QVERIFY(w.dialogs.messages[0].find("are corrupt") != std::string::npos);
        QCOMPARE(w.Rows(), 40);
        QCOMPARE(w.data.NrOfData, 40);
        QCOMPARE(w.data.FileName, ExamplePath("yield-watertable.inp"));

        // Replies are taken in order: first a path that does not exist, then a cancelled choice;
        // neither changes the 40 rows.
        w.dialogs.files = {dir.File("none.inp").string(), std::nullopt};
        w.form->InputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string("File does not exist, please select another one,"));
        w.form->InputOpenActionExecute();
        QCOMPARE(w.dialogs.messages.back(), std::string("No input file was selected"));
        QCOMPARE(w.Rows(), 40);
    }

    void windowPlacementAndFinish() {
        Window w;
        // A 1024-wide screen places the form at x 100 with width 860, and an 800-wide screen at x
        // 5 with width 795.
        w.form->PlaceForScreen(1024);
        QCOMPARE(w.form->x(), 100);
        QCOMPARE(w.form->width(), 860);
        Window narrow;
        narrow.form->PlaceForScreen(800);
        QCOMPARE(narrow.form->x(), 5);
        QCOMPARE(narrow.form->width(), 795);
        // Closing does not hide the main form: it stays visible and opens the finish form with its
        // own title and status text.
        w.form->close();
        QVERIFY(w.form->isVisible());
        QVERIFY(w.form->FinishForm->isVisible());
        QCOMPARE(w.form->FinishForm->StatusText(), QString("  Click on Finish to end the program"));
        QCOMPARE(w.form->FinishForm->windowTitle(), QString("Brekka finish"));
    }
};

QTEST_MAIN(InputTabTest)
#include "InputTabTest.moc"
