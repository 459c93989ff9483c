// SPDX-License-Identifier: GPL-3.0-or-later
// The data grid driven as a user drives it: keys, clicks and clipboard text, the
// undo history, rows inserted and removed, and runs under a comma locale.
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "support/FileContents.h"
#include "ui/QtDialogs.h"
#include "ui/WindowFixture.h"

using brekka::testing::ExamplePath;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;
using brekka::testing::Window;

namespace {

QWidget* Focused() {
    return QApplication::focusWidget();
}

// Keys go to whatever has the focus, so once a cell editor is open they reach the editor instead
// of the grid.
void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
}

// Each character goes where the focus is: the first one opens the cell editor.
void TypeKeys(const QString& text) {
    for (const QChar c : text) {
        // toLatin1 is enough for digits, signs and separators; characters outside Latin-1 would
        // become 0.
        QTest::keyClick(Focused(), c.toLatin1());
    }
}

// The number as the grid shows it under the default locale.
QString Shown(const char* number) {
    // Under a comma locale "3.93" becomes "3,93".
    return QString(number).replace('.', QChar(brekka::LocaleDecimalSeparator()));
}

// Two rows for the _data slots: a point locale and a comma locale.
void LocaleData() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany);
}

// x is the grid column, with 1 for the first value column because column 0 holds the serial
// numbers; y is the row counted from 1, as Cell and Click count it.
QPoint Current(Window& w) {
    return {w.Grid()->currentColumn(), w.Grid()->currentRow() + 1};
}

// Key clicks reach the grid only once the window is active. A failing QVERIFY returns from this
// helper only.
void Activate(Window& w) {
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.Grid()->setFocus();
}

void Click(Window& w, int row, int column) {
    // The row is counted from 1 and turned into the grid's 0-based row.
    QTableWidgetItem* item = w.Grid()->item(row - 1, column);
    QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {},
                      w.Grid()->visualItemRect(item).center());
}

} // namespace

class DataGridTest : public QObject {
    Q_OBJECT
private slots:
    // The default locale is reset before and after each test so that a locale set by one data row
    // does not carry into the next test.
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void arrowsMoveBetweenCellsAndTypingReplaces_data() { LocaleData(); }
    void arrowsMoveBetweenCellsAndTypingReplaces() {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        Window w(brekka::LocaleDecimalSeparator());
        Activate(w);
        w.Type(3, 1, "4");
        w.Type(3, 2, "20");
        w.Type(5, 1, Shown("3.93"));
        // A single click only selects the cell; the check below shows the focus stays on the grid.
        Click(w, 3, 2);
        QCOMPARE(Current(w), QPoint(2, 3));
        QCOMPARE(Focused(), static_cast<QWidget*>(w.Grid())); // selected, not in edit
        Key(Qt::Key_Left);
        TypeKeys("5");
        Key(Qt::Key_Return);
        QCOMPARE(w.Cell(3, 1), QString("5")); // not 520 in the X cell
        QCOMPARE(w.Cell(3, 2), QString("20"));
        // Return commits the typing and moves one row down in the same column.
        QCOMPARE(Current(w), QPoint(1, 4));
        Key(Qt::Key_Up);
        Key(Qt::Key_Right);
        TypeKeys("7");
        Key(Qt::Key_Return);
        QCOMPARE(w.Cell(3, 2), QString("7")); // not 407
        Key(Qt::Key_Up);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Left);
        Key(Qt::Key_Left); // stops at the first value column
        QCOMPARE(Current(w), QPoint(1, 5));
        TypeKeys(Shown("9.5"));
        // Typed over, the arrows leave the cell with what was typed.
        Key(Qt::Key_Right);
        QCOMPARE(w.Cell(5, 1), Shown("9.5")); // not 93.93
        QCOMPARE(Current(w), QPoint(2, 5));
        // What was typed is read with the locale's separator.
        w.form->InputTabSheet->NrOfDataEdit->setText("16");
        w.form->NrOfDataEditExit();
        QCOMPARE(w.data.YData[4], 9.5);
        QCOMPARE(w.data.YData[2], 5.0);
    }

    void editInPlaceWithF2AndDoubleClick_data() { LocaleData(); }
    void editInPlaceWithF2AndDoubleClick() {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        Window w(brekka::LocaleDecimalSeparator());
        Activate(w);
        w.Type(2, 1, Shown("3.93"));
        w.Grid()->setCurrentCell(1, 1);
        // F2 opens the editor on the existing text with the cursor at the end, so Left puts the 9
        // before the last digit: 3.93 becomes 3.993.
        Key(Qt::Key_F2);
        QVERIFY(qobject_cast<brekka::CellEditor*>(Focused()));
        Key(Qt::Key_Left); // the text cursor, from the end
        TypeKeys("9");
        // The keypad Enter commits and moves down like Return.
        Key(Qt::Key_Enter);
        QCOMPARE(w.Cell(2, 1), Shown("3.993"));
        QCOMPARE(Current(w), QPoint(1, 3));
        // Escape drops the edit.
        Key(Qt::Key_Up);
        Key(Qt::Key_F2);
        TypeKeys("1");
        Key(Qt::Key_Escape);
        QCOMPARE(w.Cell(2, 1), Shown("3.993"));
        QCOMPARE(Focused(), static_cast<QWidget*>(w.Grid()));
        // A double-click opens the editor in place too.
        const QRect cell = w.Grid()->visualItemRect(w.Grid()->item(1, 1));
        // A click selects the cell before the double-click, as a user's first press does.
        QTest::mouseClick(w.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
        auto* editor = qobject_cast<brekka::CellEditor*>(Focused());
        QVERIFY(editor);
        // An editor opened in place keeps the text, unlike one opened by typing.
        QVERIFY(!editor->OpenedByTyping());
        // Home puts the minus sign in front of the value.
        Key(Qt::Key_Home);
        TypeKeys("-");
        Key(Qt::Key_Return);
        QCOMPARE(w.Cell(2, 1), Shown("-3.993"));
    }

    void enterAndTabMoveAndWrap() {
        Window w;
        Activate(w);
        w.Grid()->setCurrentCell(0, 1);
        Key(Qt::Key_Return);
        Key(Qt::Key_Return);
        QCOMPARE(Current(w), QPoint(1, 3));
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(Current(w), QPoint(1, 2));
        Key(Qt::Key_Tab);
        QCOMPARE(Current(w), QPoint(2, 2));
        // Tab on the last value column wraps to the first value column of the next row.
        Key(Qt::Key_Tab); // past the row's end: the first value cell below
        QCOMPARE(Current(w), QPoint(1, 3));
        Key(Qt::Key_Backtab, Qt::ShiftModifier); // back to the row above's last cell
        QCOMPARE(Current(w), QPoint(2, 2));
        // In an edit, Tab and Shift+Enter commit and move the same way.
        TypeKeys("8");
        Key(Qt::Key_Tab);
        QCOMPARE(w.Cell(2, 2), QString("8"));
        QCOMPARE(Current(w), QPoint(1, 3));
        TypeKeys("6");
        Key(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(w.Cell(3, 1), QString("6"));
        QCOMPARE(Current(w), QPoint(1, 2));
        // The last row keeps the current cell on Enter.
        w.Grid()->setCurrentCell(14, 2);
        Key(Qt::Key_Return);
        QCOMPARE(Current(w), QPoint(2, 15));
    }

    void pasteOnACellInItsEditorAndFromTheMenu() {
        Window w;
        Activate(w);
        // Three "no" answers are queued for the questions the pastes may ask.
        w.dialogs.answers = {false, false, false};
        QApplication::clipboard()->setText("1\t2\r\n3\t4\r\n");
        w.Grid()->setCurrentCell(0, 1);
        Key(Qt::Key_V, Qt::ControlModifier);
        // Two pasted rows and "no" to keeping the original number leave two rows.
        QCOMPARE(w.Rows(), 2);
        QCOMPARE(w.Cell(2, 2), QString("4"));
        // Into an editor opened with F2: the two rows go below, from row 2 on.
        w.Grid()->setCurrentCell(1, 1);
        Key(Qt::Key_F2);
        QVERIFY(qobject_cast<brekka::CellEditor*>(Focused()));
        QApplication::clipboard()->setText("5\t6\n7\t8\n");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Rows(), 3);
        QCOMPARE(w.Cell(3, 2), QString("8"));
        // The grid's own context menu.
        QApplication::clipboard()->setText("9\t10\n");
        w.Grid()->setCurrentCell(0, 1);
        // The menu is owned by the test and deleted with the unique_ptr.
        std::unique_ptr<QMenu> menu(w.Grid()->CreateContextMenu());
        QAction* paste = nullptr;
        // Keeps the last action whose text is "&Paste", or null if there is none.
        for (QAction* action : menu->actions()) {
            paste = action->text() == "&Paste" ? action : paste;
        }
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        QCOMPARE(w.Rows(), 1);
        QCOMPARE(w.Cell(1, 2), QString("10"));
    }

    void cutIsCtrlXAndTheProgramEndsWithCtrlQ() {
        Window w;
        Activate(w);
        w.Type(1, 1, "2.5");
        w.Type(1, 2, "30");
        w.Grid()->setCurrentCell(0, 1);
        // Row 1, both value columns: the clipboard gets them tab-separated with one line end.
        w.Grid()->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 2), true);
        QApplication::clipboard()->clear();
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("2.5\t30\n"));
        QCOMPARE(w.Cell(1, 1), QString());
        QCOMPARE(w.Cell(1, 2), QString());
        // The finish form is hidden before Ctrl+Q and shown after it.
        QVERIFY(!w.form->FinishForm->isVisible());
        QCOMPARE(w.form->FileExit1->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(w.form->EditCut1->shortcut(), QKeySequence("Ctrl+X"));
        Key(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(w.form->FinishForm->isVisible());
    }

    void undoAndRedoOfEveryKindOfChange() {
        Window w;
        Activate(w);
        w.Grid()->setCurrentCell(0, 1);
        TypeKeys("7");
        Key(Qt::Key_Return);
        QCOMPARE(w.Cell(1, 1), QString("7"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        // A new cell holds "0", which the undo brings back.
        QCOMPARE(w.Cell(1, 1), QString("0"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.Cell(1, 1), QString("7"));
        Key(Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z redoes like Ctrl+Y.
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.Cell(1, 1), QString("7"));

        // A paste of fewer rows, with the number of data it changed.
        w.dialogs.answers = {false};
        w.Grid()->setCurrentCell(0, 1);
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.Rows(), 2);
        Key(Qt::Key_Z, Qt::ControlModifier);
        // Undo brings back the row count, the number-of-data field and the serial numbers as one
        // step.
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.NrOfDataText(), QString("15"));
        QCOMPARE(w.Cell(1, 1), QString("7"));
        QCOMPARE(w.Cell(15, 0), QString("15"));
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.Rows(), 2);
        QCOMPARE(w.NrOfDataText(), QString("2"));
        QCOMPARE(w.Cell(2, 1), QString("3"));
        // The paste is undone again so the next steps start from 15 rows.
        Key(Qt::Key_Z, Qt::ControlModifier);

        // Delete and cut.
        w.Grid()->setCurrentCell(3, 2);
        Key(Qt::Key_Delete);
        QCOMPARE(w.Cell(4, 2), QString());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.Cell(4, 2), QString("0"));
        w.Grid()->setCurrentCell(4, 1);
        Key(Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(w.Cell(5, 1), QString());
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.Cell(5, 1), QString("0"));

        // "Clear data", titles and the number of variables with it.
        w.form->InputTabSheet->Title1Edit->setText("Field 4");
        // Index 1 adds a variable, so the grid has four columns; Clear goes back to three, and one
        // undo restores the columns, the title and the values.
        w.form->InputTabSheet->NrOfVarComboBox->setCurrentIndex(1);
        w.form->NrOfVarComboBoxChange();
        w.form->ClearButtonClick();
        QCOMPARE(w.Grid()->columnCount(), 3);
        w.form->EditUndo1->trigger();
        QCOMPARE(w.Grid()->columnCount(), 4);
        QCOMPARE(w.form->InputTabSheet->Title1Edit->text(), QString("Field 4"));
        QCOMPARE(w.Cell(1, 1), QString("7"));
        w.form->EditRedo1->trigger();
        QCOMPARE(w.Grid()->columnCount(), 3);
        QVERIFY(w.form->InputTabSheet->Title1Edit->text().isEmpty());
    }

    void undoKeepsEachStepOnItsOwnRows() {
        Window w;
        Activate(w);
        TempDir dir;
        // The w.Type fills do not become undo steps: after the three undos below the history is
        // empty.
        for (int r = 1; r <= 15; ++r) {
            w.Type(r, 1, QString::number(r));
            w.Type(r, 2, QString::number(100 + r));
        }
        w.Grid()->setCurrentCell(9, 1);
        TypeKeys("55");
        Key(Qt::Key_Return);
        w.Grid()->setCurrentCell(3, 2);
        Key(Qt::Key_Delete); // row 4 is left out at the run
        w.dialogs.files = {dir.File("gap.inp").string()};
        // Saving first drops row 4, whose X cell is empty, so the grid has 14 rows.
        w.form->InputSaveActionExecute();
        QCOMPARE(w.Rows(), 14);
        QCOMPARE(w.Cell(9, 1), QString("55")); // row 10 moved up
        w.form->PageControl1->setCurrentWidget(w.form->InputTabSheet);
        // Undo restores the rows first, then the deletion, then the typing, with each value back
        // on its own row.
        w.form->EditUndo1->trigger(); // the rows come back
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.Cell(4, 2), QString());
        QCOMPARE(w.Cell(10, 1), QString("55"));
        w.form->EditUndo1->trigger(); // the deletion
        QCOMPARE(w.Cell(4, 2), QString("104"));
        w.form->EditUndo1->trigger(); // the typing, on the row it was typed on
        QCOMPARE(w.Cell(10, 1), QString("10"));
        QCOMPARE(w.Cell(9, 1), QString("9"));
        QVERIFY(!w.form->EditUndo1->isEnabled());

        // The number of variables is a step of its own.
        w.form->InputTabSheet->NrOfVarComboBox->setCurrentIndex(1);
        // setCurrentIndex does not run the change handler here, so the test calls it.
        w.form->NrOfVarComboBoxChange();
        QCOMPARE(w.Grid()->columnCount(), 4);
        w.form->EditUndo1->trigger();
        QCOMPARE(w.Grid()->columnCount(), 3);
        QCOMPARE(w.form->InputTabSheet->NrOfVarComboBox->currentIndex(), 0);
        QCOMPARE(w.Cell(15, 2), QString("115"));

        // A file opened starts a history of its own.
        QVERIFY(w.form->EditRedo1->isEnabled());
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        QVERIFY(!w.form->EditUndo1->isEnabled());
        QVERIFY(!w.form->EditRedo1->isEnabled());
    }

    void insertAndDeleteRowsRenumber() {
        Window w;
        Activate(w);
        for (int r = 1; r <= 15; ++r) {
            w.Type(r, 1, QString::number(r * 10));
        }
        w.Grid()->setCurrentCell(2, 1);
        w.Grid()->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 1), true);
        // A selection of rows 3 and 4 inserts as many empty rows above row 3, and the serial
        // numbers run to 17.
        Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier); // two rows above row 3
        QCOMPARE(w.Rows(), 17);
        QCOMPARE(w.NrOfDataText(), QString("17"));
        QCOMPARE(w.Cell(2, 1), QString("20"));
        QCOMPARE(w.Cell(3, 1), QString());
        QCOMPARE(w.Cell(4, 1), QString());
        QCOMPARE(w.Cell(5, 1), QString("30"));
        QCOMPARE(w.Cell(17, 1), QString("150"));
        QCOMPARE(w.Cell(17, 0), QString("17"));
        // Delete rows 5 and 6 (values 30 and 40) from the context menu.
        w.Grid()->clearSelection();
        w.Grid()->setCurrentCell(4, 1);
        // Rows 5 and 6, over both value columns.
        w.Grid()->setRangeSelected(QTableWidgetSelectionRange(4, 1, 5, 2), true);
        std::unique_ptr<QMenu> menu(w.Grid()->CreateContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text() == "Delete &rows") {
                action->trigger();
            }
        }
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.Cell(5, 1), QString("50"));
        QCOMPARE(w.Cell(15, 0), QString("15"));
        // Ctrl+Minus deletes only the current row, and data.NrOfData follows.
        Key(Qt::Key_Minus, Qt::ControlModifier); // the current row, 5
        QCOMPARE(w.Rows(), 14);
        QCOMPARE(w.Cell(5, 1), QString("60"));
        QCOMPARE(w.data.NrOfData, 14);
        // One undo brings back only the last deletion.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.Cell(5, 1), QString("50"));
        QCOMPARE(w.Rows(), 15);
    }

    void lowerTheNumberOfDataAsksToRemoveRows() {
        Window w;
        // Each call clears the recorded dialogs, queues one answer and applies the new number.
        auto lowerTo = [&](const QString& text, bool answer) {
            w.dialogs.Clear();
            w.dialogs.answers = {answer};
            w.form->InputTabSheet->NrOfDataEdit->setText(text);
            w.form->NrOfDataEditExit();
        };
        w.Type(14, 1, "");
        w.Type(14, 2, "");
        // Row 14 is empty, so of rows 13 to 15 only two hold values, as the question says.
        lowerTo("12", false);
        QCOMPARE(w.dialogs.questions.at(0),
                 std::string("Lowering the number of data from 15 to 12 removes the last 3 rows "
                             "(rows 13 to 15); 2 of them hold values. Do you want to remove "
                             "them?"));
        // After "no" the user is told how to remove data and nothing changes.
        QCOMPARE(w.dialogs.messages.at(0),
                 std::string(" To remove data make the relevant data cells empty"));
        QCOMPARE(w.Rows(), 15);
        QCOMPARE(w.NrOfDataText(), QString("15"));
        w.Type(15, 1, "");
        w.Type(15, 2, "");
        // With row 15 empty the question is worded for a single row, and after "yes"
        // PreviousNrOfData follows the new count.
        lowerTo("14", true);
        QCOMPARE(w.dialogs.questions.at(0),
                 std::string("Lowering the number of data from 15 to 14 removes the last row "
                             "(row 15); 0 of them hold values. Do you want to remove them?"));
        QCOMPARE(w.Rows(), 14);
        QCOMPARE(w.NrOfDataText(), QString("14"));
        QCOMPARE(w.form->PreviousNrOfData, 14);
        w.form->EditUndo1->trigger();
        QCOMPARE(w.Rows(), 15);
    }

    void headerLineFillsTheSecondTitle() {
        Window w;
        w.dialogs.answers = {false};
        // The first line is not numeric and becomes the second title, Y from column 1 and X from
        // column 2. Only two rows follow, so a warning about the minimum may come up.
        w.Paste(1, 1, "yield (t/ha)\tdepth (cm)\r\n4.36\t115\r\n3.9\t120\r\n");
        QVERIFY(w.dialogs.messages.empty() ||
                w.dialogs.messages.back() == " The minimum number of data is 10");
        QCOMPARE(w.Rows(), 2);
        QCOMPARE(w.Cell(1, 1), QString("4.36"));
        // XData counts from 0, so index 1 is the second pasted row.
        QCOMPARE(w.data.XData[1], 120.0);
        QCOMPARE(w.form->InputTabSheet->Title2Edit->text(),
                 QString("Y: yield (t/ha); X: depth (cm)"));
        // A title the user wrote is kept.
        w.form->InputTabSheet->Title2Edit->setText("own words");
        w.dialogs.answers = {false};
        w.Paste(1, 1, "a\tb\n1\t2\n");
        QCOMPARE(w.form->InputTabSheet->Title2Edit->text(), QString("own words"));
        QCOMPARE(w.Cell(1, 2), QString("2"));
    }

    void shortPasteAnsweredWithEnterKeepsOnlyThePastedRows() {
        // Real message boxes are used here, so the paste waits in a modal box until a timer
        // answers it.
        brekka::QtDialogs dialogs;
        brekka::TDMBrekka data(dialogs);
        brekka::RunSettings settings;
        brekka::TBrekkaForm form(data, settings, dialogs);
        dialogs.SetParent(&form);
        form.show();
        form.PageControl1->setCurrentWidget(form.InputTabSheet);
        QStringList asked;
        // The boxes open one after the other: the question, then the minimum.
        std::function<void()> answer = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (asked.size() < 2) {
                QTimer::singleShot(20, answer);
            }
        };
        QTimer::singleShot(20, answer);
        auto* grid = form.InputTabSheet->StringGrid1;
        grid->setCurrentCell(0, 1);
        grid->PasteText("1\t2\r\n3\t4\r\n");
        // Return takes each box's default answer, which keeps only the two pasted rows.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(data.NrOfData, 2);
        QVERIFY(asked.size() >= 1);
        QCOMPARE(asked[0], QString("The number of data is less than the original number. Do you "
                                   "want to maintain the original number?\nYes keeps rows 3 to "
                                   "15 of the earlier data below the pasted rows."));
    }

    void twoRunsInARowUnderEitherSeparator() {
        // A comma locale first, then a point locale, each with its own window.
        for (const QLocale& locale :
             {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English)}) {
            QLocale::setDefault(locale);
            const char separator = brekka::LocaleDecimalSeparator();
            QCOMPARE(separator, locale.language() == QLocale::German ? ',' : '.');
            Window w(separator);
            TempDir dir;
            w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
            const QString shown = separator == ',' ? "4,36" : "4.36";
            QCOMPARE(w.Cell(1, 1), shown);
            // Three saves in a row must keep the grid's display in the locale's form and write the
            // input file with a point only.
            for (int run = 1; run <= 3; ++run) {
                w.dialogs.Clear();
                w.dialogs.files = {dir.File("run" + std::to_string(run) + ".inp").string()};
                w.form->PageControl1->setCurrentWidget(w.form->InputTabSheet);
                w.form->InputSaveActionExecute();
                QCOMPARE(w.dialogs.messages.size(), size_t(1));
                QVERIFY(w.dialogs.messages[0].rfind("The input is saved in ", 0) == 0);
                QCOMPARE(w.settings.DecimalSeparator, separator);
                QCOMPARE(w.Cell(1, 1), shown);
                const std::string input = ReadWhole(dir.File("run" + std::to_string(run) + ".inp"));
                QVERIFY(input.find("4.36") != std::string::npos);
                QVERIFY(input.find("4,36") == std::string::npos);
            }
            // Each save also writes a .out file; the first and third runs give the same size.
            QCOMPARE(ReadWhole(dir.File("run1.out")).size(),
                     ReadWhole(dir.File("run3.out")).size());
        }
    }

    void badCellNamedInTheGridsWords() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Window w(brekka::LocaleDecimalSeparator());
        TempDir dir;
        w.form->OpenInputFile(ExamplePath("yield-watertable.inp"));
        // Row 7, column 2 is named as column X in the message.
        w.Type(7, 2, "12a");
        w.dialogs.files = {dir.File("bad.inp").string()};
        w.form->InputSaveActionExecute();
        QCOMPARE(w.dialogs.messages.back(),
                 std::string("Not all data values in the grid are real, do not use letters or "
                             "blanks: the value \"12a\" in column X of row 7 is not a number."));
        // A grid with a bad value writes no input file.
        QVERIFY(!std::filesystem::exists(dir.File("bad.inp")));
    }

    void serialColumnHoldsItsWidestNumber() {
        Window w;
        // The serial column starts at 45 pixels.
        QCOMPARE(w.Grid()->columnWidth(0), 45);
        w.form->InputTabSheet->NrOfDataEdit->setText("10000");
        w.form->NrOfDataEditExit();
        QCOMPARE(w.Cell(10000, 0), QString("10000"));
        const int needed = w.Grid()->fontMetrics().horizontalAdvance("10000");
        // The text and the cell's margins on both sides.
        QVERIFY(w.Grid()->columnWidth(0) >= needed + 8);
        // The grid is as wide as the serial column, two value columns of 75 and 30 more.
        QCOMPARE(w.Grid()->width(), w.Grid()->columnWidth(0) + 2 * 75 + 30);
    }

    void fixedSettingsAreHidden() {
        Window w;
        brekka::InputTab* input = w.form->InputTabSheet;
        // The weight, preference and exclusion choices are hidden from the user.
        QVERIFY(input->WeightComboBox->isHidden());
        QVERIFY(input->PrefComboBox->isHidden());
        QVERIFY(input->ExclComboBox->isHidden());
    }
};

// QTEST_MAIN makes the application and runs each private slot, with init and cleanup around each;
// the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(DataGridTest)
#include "DataGridTest.moc"
