// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers of the input page.
#include <QHeaderView>
#include <algorithm>
#include <filesystem>

#include "ui/BrekkaForm.h"

namespace brekka {
namespace {

// Shown after a multi-cell paste that PasteText refuses or whose rows ConvertAllRows cannot
// convert.
const char* const kPasteFailed = "There are no data to be pasted or some of the data are invalid.";

// Builds the cell of the serial column: with only Qt::ItemIsEnabled it can be neither selected nor
// edited, and the grey background sets it apart from the value cells.
QTableWidgetItem* SerialItem(int row) {
    auto* item = new QTableWidgetItem(QString::number(row));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(236, 236, 236));
    return item;
}

} // namespace

// Grid row r becomes text row r + 1 and grid column 0, the serial numbers, is skipped, so
// texts.At(1, 1) holds the Y cell of the first row. A cell without an item reads as an empty
// string.
GridTexts TBrekkaForm::GridToTexts() const {
    const DataGridWidget* grid = InputTabSheet->StringGrid1;
    GridTexts texts;
    texts.Columns = grid->columnCount() - 1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 1; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            texts.At(r + 1, c) = item ? item->text().toStdString() : std::string();
        }
    }
    return texts;
}

void TBrekkaForm::TextsToGrid(const GridTexts& texts, int rows) {
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    // Blocking the grid's signals keeps the filling of cells from being taken for typing or
    // pasting by the user.
    const QSignalBlocker blocker(grid);
    grid->setRowCount(rows);
    // Every row gets a fresh serial item numbered from 1. Only as many value columns are filled as
    // the grid has, so texts with more columns than the grid lose the extra ones.
    for (int r = 1; r <= rows; ++r) {
        grid->setItem(r - 1, 0, SerialItem(r));
        for (int c = 1; c < grid->columnCount(); ++c) {
            grid->setItem(r - 1, c, new QTableWidgetItem(QString::fromStdString(texts.Get(r, c))));
        }
    }
    FitGridWidth();
}

void TBrekkaForm::FitGridWidth() {
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    // Five or more digits would be cut short; 45 holds up to four.
    const int widest = grid->fontMetrics().horizontalAdvance(QString::number(grid->rowCount()));
    // Example: with 15 rows the widest serial text is "15", so the width stays 45; only numbers
    // wider than 29 pixels widen the column.
    const int serial = std::max(45, widest + 16);
    grid->setColumnWidth(0, serial);
    const int values = grid->columnCount() - 1;
    // Each value column is 75 wide. Example: two variables (three value columns), 20 rows, serial
    // 45: 3 * 75 + 45 + 30 = 300. At 12 rows or fewer the margin is 10 instead of 30.
    grid->setFixedWidth(values * 75 + serial + (grid->rowCount() > 12 ? 30 : 10));
}

void TBrekkaForm::SetGridShape() {
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    const QSignalBlocker blocker(grid);
    const int nrOfVar = data_.NrOfVar;
    // Column 0 holds the serial numbers, then Y and X, and Z only when there are two variables.
    grid->setColumnCount(nrOfVar + 2);
    grid->setRowCount(data_.NrOfData);
    QStringList headers{"Serial", "    Y", "    X"};
    if (nrOfVar == 2) {
        headers << "    Z";
    }
    grid->setHorizontalHeaderLabels(headers);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 1; c <= nrOfVar + 1; ++c) {
        grid->setColumnWidth(c, 75);
    }
    FitGridWidth();
    // Existing serial items are kept; only rows added by the setRowCount above get one.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (!grid->item(r, 0)) {
            grid->setItem(r, 0, SerialItem(r + 1));
        }
    }
    // The picture is shown only with one variable and only while neither memo covers the grid.
    InputTabSheet->InputImage->setVisible(nrOfVar == 1 && !InputTabSheet->HelpMemo->isVisible() &&
                                          !InputTabSheet->PasteMemo->isVisible());
}

// Rewrites the whole grid from data_: the number-of-data edit and the variable combo box are
// synchronised first, then the grid is reshaped and filled.
void TBrekkaForm::FillGrid() {
    InputTab* input = InputTabSheet;
    data_.Resize(data_.NrOfData);
    input->NrOfDataEdit->setText(QString::number(data_.NrOfData));
    input->NrOfVarComboBox->setCurrentIndex(data_.NrOfVar - 1);
    SetGridShape();
    GridTexts texts;
    texts.Columns = data_.NrOfVar + 1;
    const char separator = settings_.DecimalSeparator;
    for (int i = 1; i <= data_.NrOfData; ++i) {
        data_.SerialNr[static_cast<size_t>(i - 1)] = i;
        // Rows past RowsWithValues get no text from data_, so rows just added by AddRowsAtEnd stay
        // blank instead of showing a converted number.
        if (DataLoaded && i > RowsWithValues) {
            continue;
        }
        const size_t k = static_cast<size_t>(i - 1);
        // Column c takes values[c - 1]: Y, X, then Z, which is reached only when Columns is 3,
        // that is with two variables.
        const double values[3] = {data_.YData[k], data_.XData[k], data_.ZData[k]};
        for (int c = 1; c <= texts.Columns; ++c) {
            // Without loaded data every cell of every row starts as "0".
            texts.At(i, c) = DataLoaded ? GridNumberText(values[c - 1], separator) : "0";
        }
    }
    TextsToGrid(texts, data_.NrOfData);
    // PreviousNrOfData is the row count NrOfDataEditExit compares a new entry against.
    PreviousNrOfData = data_.NrOfData;
}

void TBrekkaForm::InputTabSheetShow() {
    InputTab* input = InputTabSheet;
    ShowStatus("Enter data or use \"Open\" to edit existing data. Then use \"Save-Calculate\".");
    // Closing the symbols help through its own handler also restores the button text, the enabled
    // buttons and the grid, not just the memo.
    if (input->HelpMemo->isVisible()) {
        HelpOpenButtonClick();
    }
    input->HelpMemo->hide();
    InputSaveAction->setEnabled(true);
    input->SaveButton->show();
    Pasting = false;
    OutputTab* output = OutputTabSheet;
    output->OutputMemo->hide();
    for (QWidget* each : {output->AnovaButton, output->SymbolsButton, output->GraphicsButton}) {
        each->hide();
    }
    GraphicsTab* graphics = GraphicsTabSheet;
    graphics->GraphImage->hide();
    graphics->PictureImage->hide();
    for (QWidget* each : std::initializer_list<QWidget*>{
             graphics->SaveGraphButton, graphics->SaveBlWhButton, graphics->SelectButton,
             graphics->BPButton, graphics->ChoicesPanel}) {
        each->hide();
    }
    HelpForm->hide();
    // With loaded or typed data the grid keeps its texts and is only reshaped. Otherwise the data
    // set and titles are reset and a default grid of 15 rows is filled.
    if (DataLoaded) {
        SetGridShape();
        return;
    }
    input->FileNameLabel->hide();
    input->FileNameEdit->hide();
    data_.ResetToDefault();
    PreviousNrOfData = 15;
    input->Title1Edit->clear();
    input->Title2Edit->clear();
    FillGrid();
}

void TBrekkaForm::StringGrid1SetEditText(int column, int row, const QString& text) {
    // Text for a single cell counts as typing: it only marks the grid as holding the user's data.
    if (!IsMultiCellText(text)) {
        DataLoaded = true;
        return;
    }
    bool pasted = false;
    // The paste, and the row count update it causes, are recorded as one undo step.
    RecordInputChange("Paste", [&] {
        pasted = HandlePasteMultiCell(column, row, text);
        if (pasted) {
            // Pasting is still true at this call, so NrOfDataEditExit only checks the new number
            // and neither adds nor removes rows.
            NrOfDataEditExit();
            DataLoaded = true;
        }
        Pasting = false;
    });
    if (!pasted) {
        Message(kPasteFailed);
        PageControl1->setCurrentWidget(InputTabSheet);
    }
}

bool TBrekkaForm::HandlePasteMultiCell(int column, int row, const QString& text) {
    // The flag tells NrOfDataEditExit and ShowNrOfVar that a paste is under way.
    Pasting = true;
    GridTexts texts = GridToTexts();
    const PasteResult pasted =
        PasteText(texts, column, row, text.toStdString(), settings_.DecimalSeparator);
    if (!pasted.Accepted) {
        return false;
    }
    int nrOfData = pasted.NrOfData;
    // Yes would leave earlier rows below the pasted ones, one data set of both:
    // Enter answers No, and the question says what Yes keeps.
    if (nrOfData < PreviousNrOfData &&
        dialogs_.AskNoYes("The number of data is less than the original number. Do you want "
                          "to maintain the original number?\nYes keeps rows " +
                          std::to_string(nrOfData + 1) + " to " + std::to_string(PreviousNrOfData) +
                          " of the earlier data below the pasted rows.")) {
        nrOfData = PreviousNrOfData;
    }
    // A header line from the paste fills the second title only when the user has not written one.
    if (!pasted.Header.empty() && InputTabSheet->Title2Edit->text().trimmed().isEmpty()) {
        InputTabSheet->Title2Edit->setText(
            QString::fromStdString(HeaderTitles(pasted.Header, column, texts.Columns)));
    }
    TextsToGrid(texts, nrOfData);
    InputTabSheet->NrOfDataEdit->setText(QString::number(nrOfData));
    // Three columns of text (Y, X, Z) mean two variables; otherwise one.
    const int nrOfVar = texts.Columns == 3 ? 2 : 1;
    GridValues values;
    if (!ConvertAllRows(texts, nrOfData, nrOfVar, data_, settings_, false, values)) {
        return false;
    }
    data_.NrOfVar = nrOfVar;
    data_.Resize(nrOfData);
    // Serial numbers run from 1 without gaps after the paste.
    for (int i = 0; i < nrOfData; ++i) {
        data_.SerialNr[static_cast<size_t>(i)] = i + 1;
    }
    data_.YData = values.Y;
    data_.XData = values.X;
    data_.ZData = values.Z;
    InputTabSheet->NrOfVarComboBox->setCurrentIndex(nrOfVar - 1);
    SetGridShape();
    // Both counters become the pasted row count, so later number-of-data entries and FillGrid
    // calls start from the pasted rows.
    PreviousNrOfData = nrOfData;
    RowsWithValues = nrOfData;
    return true;
}

void TBrekkaForm::NrOfDataEditExit() {
    // Static, so a second call arriving while a message box is open returns at once instead of
    // showing the message again.
    static thread_local bool busy = false; // a message box takes the focus away
    if (busy) {
        return;
    }
    busy = true;
    // The guard object clears the flag on every return path below.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{busy};

    QLineEdit* edit = InputTabSheet->NrOfDataEdit;
    const QString text = edit->text().trimmed();
    // An empty entry is ignored and leaves the grid as it is.
    if (text.isEmpty()) {
        return;
    }
    bool isInteger = false;
    const int wanted = text.toInt(&isInteger);
    if (!isInteger) {
        Message("The number of data is not a valid integer");
        return;
    }
    // Entries under 10 are refused with a message; the edit keeps the entry.
    if (wanted < 10) {
        Message(" The minimum number of data is 10");
        return;
    }
    if (Pasting) {
        return;
    }
    // Growing the grid is one undo step. Shrinking asks first, and only the confirmed removal is
    // recorded in RemoveRowsAtEnd.
    if (wanted > PreviousNrOfData) {
        RecordInputChange("More rows", [&] { AddRowsAtEnd(wanted); });
    } else if (wanted < PreviousNrOfData) {
        RemoveRowsAtEnd(wanted);
    }
}

void TBrekkaForm::AddRowsAtEnd(int wanted) {
    QLineEdit* edit = InputTabSheet->NrOfDataEdit;
    const GridTexts texts = GridToTexts();
    GridValues values;
    const int oldNumber = PreviousNrOfData;
    // The existing rows are converted before the grid grows. If a cell is not a number, its row
    // and column are reported and the previous count goes back into the edit.
    if (!ConvertAllRows(texts, oldNumber, data_.NrOfVar, data_, settings_, true, values)) {
        Message(NotANumberMessage(values.BadRow, values.BadColumn));
        edit->setText(QString::number(oldNumber));
        return;
    }
    Message(" Add data in the last cells at the end of the column");
    data_.YData = values.Y;
    data_.XData = values.X;
    data_.ZData = values.Z;
    data_.Resize(wanted);
    // Only the old rows are refilled from data_, so the new rows at the end come up blank for the
    // user to type into.
    RowsWithValues = oldNumber;
    FillGrid();
    if (DataLoaded) {
        // Cells the user emptied mark rows to be left out; they stay empty.
        const QSignalBlocker blocker(InputTabSheet->StringGrid1);
        // FillGrid wrote converted numbers into every old cell, so cells that were empty before
        // are emptied again.
        for (int r = 1; r <= oldNumber; ++r) {
            for (int c = 1; c <= texts.Columns; ++c) {
                if (texts.Get(r, c).empty()) {
                    InputTabSheet->StringGrid1->item(r - 1, c)->setText(QString());
                }
            }
        }
    }
}

void TBrekkaForm::RemoveRowsAtEnd(int wanted) {
    const int before = PreviousNrOfData;
    const GridTexts texts = GridToTexts();
    int withValues = 0;
    // Counts the rows to be removed that hold anything but spaces in any column. Example: 15 rows
    // lowered to 12 checks rows 13 to 15.
    for (int r = wanted + 1; r <= before; ++r) {
        bool holds = false;
        for (int c = 1; c <= texts.Columns; ++c) {
            holds = holds || texts.Get(r, c).find_first_not_of(" ") != std::string::npos;
        }
        withValues += holds ? 1 : 0;
    }
    const int removed = before - wanted;
    const std::string question =
        "Lowering the number of data from " + std::to_string(before) + " to " +
        std::to_string(wanted) + " removes the last " +
        (removed == 1 ? "row (row " + std::to_string(before) + ")"
                      : std::to_string(removed) + " rows (rows " + std::to_string(wanted + 1) +
                            " to " + std::to_string(before) + ")") +
        "; " + std::to_string(withValues) + (withValues == 1 ? " of them holds" : " of them hold") +
        " values. Do you want to remove them?";
    if (dialogs_.AskNoYes(question)) {
        // Grid row index wanted is text row wanted + 1, the first row to go. Example: 15 to 12
        // deletes three rows from index 12.
        RecordInputChange("Fewer rows", [&] { DeleteGridRows(wanted, removed); });
        return;
    }
    Message(" To remove data make the relevant data cells empty");
    // On No the edit shows the old count again, so it matches the grid.
    InputTabSheet->NrOfDataEdit->setText(QString::number(before));
}

void TBrekkaForm::NrOfVarComboBoxChange() {
    RecordInputChange("Number of variables", [this] { ShowNrOfVar(); });
}

void TBrekkaForm::ShowNrOfVar() {
    InputTab* input = InputTabSheet;
    // Index 1 of the combo box means two variables; any other index means one.
    const int nrOfVar = input->NrOfVarComboBox->currentIndex() == 1 ? 2 : 1;
    // The texts in the grid, typed or pasted, are kept; only a new Z column comes
    // from the data set.
    const GridTexts texts = GridToTexts();
    data_.NrOfVar = nrOfVar;
    // The existing Z values are kept; new entries are zero. This leaves room for every row when a
    // Z column appears.
    data_.ZData.resize(static_cast<size_t>(data_.NrOfData) + 1, 0.0);
    // During a paste the pasted texts are already in the grid, so it is only reshaped.
    if (Pasting) {
        SetGridShape();
    } else if (!DataLoaded) {
        FillGrid();
    } else {
        // The data set takes the row count of the grid, which may differ from the last count
        // entered.
        const int rows = input->StringGrid1->rowCount();
        data_.NrOfData = rows;
        SetGridShape();
        GridTexts kept = texts;
        // Going from two variables to one drops the Z column. Going from one to two fills Z from
        // data_.ZData, zero where the data set had none.
        kept.Columns = nrOfVar + 1;
        if (nrOfVar == 2) {
            for (int r = 1; r <= rows; ++r) {
                kept.At(r, 3) = GridNumberText(data_.ZData[static_cast<size_t>(r - 1)],
                                               settings_.DecimalSeparator);
            }
        }
        TextsToGrid(kept, rows);
    }
    PageControl1->setCurrentWidget(InputTabSheet);
}

void TBrekkaForm::ConfComboBoxChange() {
    // The combo text is read as an integer; the critical value follows from that confidence level.
    settings_.CriticalValue =
        CriticalValueForConfidence(InputTabSheet->ConfComboBox->currentText().toInt());
}

void TBrekkaForm::PasteButtonClick() {
    InputTab* input = InputTabSheet;
    // Each click toggles the paste help. While it is open the grid is hidden and the other buttons
    // are disabled, so the symbols help cannot open over it.
    const bool open = !input->PasteMemo->isVisible();
    input->PasteMemo->setVisible(open);
    input->PasteButton->setText(open ? "Close paste" : "Paste help");
    input->StringGrid1->setVisible(!open);
    for (QWidget* each :
         {input->ClearButton, input->HelpOpenButton, input->SaveButton, input->OpenButton}) {
        each->setEnabled(!open);
    }
    input->InputImage->setVisible(!open && data_.NrOfVar == 1);
}

void TBrekkaForm::HelpOpenButtonClick() {
    InputTab* input = InputTabSheet;
    // Mirrors PasteButtonClick for the symbols help, disabling the paste button instead.
    const bool open = !input->HelpMemo->isVisible();
    input->HelpMemo->setVisible(open);
    input->HelpOpenButton->setText(open ? "Close symbols" : "Symbols help ");
    input->StringGrid1->setVisible(!open);
    for (QWidget* each :
         {input->ClearButton, input->PasteButton, input->SaveButton, input->OpenButton}) {
        each->setEnabled(!open);
    }
    input->InputImage->setVisible(!open && data_.NrOfVar == 1);
}

void TBrekkaForm::ClearButtonClick() {
    // Nothing changes unless the user confirms.
    if (!dialogs_.AskYesNo("The data will be cleared, are you sure?")) {
        return;
    }
    // Recording makes the clear undoable: the grid, titles and row count before it can be
    // restored.
    RecordInputChange("Clear data", [this] {
        FormCreate();
        InputTabSheetShow();
    });
    // The grid is reset behind the intro page, which is in front again: its
    // status line and menu state hold, not those of the input page.
    PageChanged(PageControl1->currentIndex());
}

void TBrekkaForm::InputOpenActionExecute() {
    const std::optional<std::string> name = dialogs_.OpenFile(InputOpenDialog);
    if (!name) {
        Message("No input file was selected");
        return;
    }
    OpenInputFile(*name);
}

void TBrekkaForm::OpenInputFile(const std::string& fileName) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(fileName, error)) {
        Message("File does not exist, please select another one,");
        return;
    }
    // A file the reader refuses leaves the window as it was.
    const std::string previousName = data_.FileName;
    data_.FileName = fileName;
    // The name is set first because the reader takes the file from data_.FileName.
    if (!data_.ReadInputFile()) {
        data_.FileName = previousName;
        return;
    }
    data_.VarOption = Number(OptionForVariables(data_.NrOfVar));
    InputTab* input = InputTabSheet;
    SetDialogFolder(Folder(fileName));
    // "Save-Calculate" saves an input file: spreadsheet columns are never
    // replaced by one, so their name is proposed with .inp.
    const std::string leaf = std::filesystem::path(fileName).filename().string();
    InputSaveDialog.FileName = IsColumnFileName(leaf) ? ChangeFileExt(leaf, ".inp") : leaf;
    input->ShowFileName(fileName);
    ResetGraphicsTab();
    input->Title1Edit->setText(QString::fromStdString(data_.Title1));
    input->Title2Edit->setText(QString::fromStdString(data_.Title2));
    // The counters follow the file's row count before FillGrid, and DataLoaded is set so FillGrid
    // writes the file's values instead of zeros.
    PreviousNrOfData = data_.NrOfData;
    RowsWithValues = data_.NrOfData;
    DataLoaded = true;
    FillGrid();
    // The steps to undo were made on other rows than the file's.
    UndoStack->clear();
    GraphKind = KindOfGraph::OneVariable;
    // Opened from another page (Ctrl+I), the data are shown where they can be seen.
    PageControl1->setCurrentWidget(InputTabSheet);
    // With DataLoaded true this only reshapes the grid and hides the output and graphics parts.
    InputTabSheetShow();
}

void TBrekkaForm::StringGrid1Command(GridCommand command) {
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    // first is the 0-based grid row of the selection and count the number of rows it covers.
    const auto [first, count] = grid->SelectedRows();
    switch (command) {
    case GridCommand::Cut:
        // Copying changes nothing in the grid, so only the emptying of the cells is recorded.
        grid->CopySelection();
        RecordInputChange("Cut", [grid] { grid->EmptySelectedCells(); });
        break;
    case GridCommand::Delete:
        RecordInputChange("Delete", [grid] { grid->EmptySelectedCells(); });
        break;
    case GridCommand::InsertRows:
        RecordInputChange("Insert rows", [&] { InsertGridRows(first, count); });
        break;
    case GridCommand::DeleteRows:
        // A selection covering every row is refused, so the grid never becomes empty.
        if (count >= grid->rowCount()) {
            Message(" At least one row of data must remain");
            return;
        }
        RecordInputChange("Delete rows", [&] { DeleteGridRows(first, count); });
        // Fewer than 10 rows are allowed here but warned about after the deletion.
        if (grid->rowCount() < 10) {
            Message(" The minimum number of data is 10");
        }
        break;
    }
}

void TBrekkaForm::InsertGridRows(int first, int count) {
    GridTexts texts = GridToTexts();
    const int rows = InputTabSheet->StringGrid1->rowCount();
    // Makes the text rows match the grid rows before inserting at grid index first.
    texts.Rows.resize(static_cast<size_t>(rows));
    // count empty rows of Columns cells are inserted; the current cell goes to the first of them.
    texts.Rows.insert(texts.Rows.begin() + first, static_cast<size_t>(count),
                      std::vector<std::string>(static_cast<size_t>(texts.Columns)));
    ShowGridRows(texts, rows + count, first);
}

void TBrekkaForm::DeleteGridRows(int first, int count) {
    GridTexts texts = GridToTexts();
    const int rows = InputTabSheet->StringGrid1->rowCount();
    texts.Rows.resize(static_cast<size_t>(rows));
    texts.Rows.erase(texts.Rows.begin() + first, texts.Rows.begin() + first + count);
    // The current row stays on first unless that row is gone. Example: 15 rows, deleting 3 from
    // index 12 leaves 12 rows and moves it to index 11, the last row.
    ShowGridRows(texts, rows - count, std::min(first, rows - count - 1));
}

void TBrekkaForm::ShowGridRows(const GridTexts& texts, int rows, int currentRow) {
    data_.NrOfData = rows;
    data_.Resize(rows);
    SetGridShape();
    TextsToGrid(texts, rows);
    InputTabSheet->NrOfDataEdit->setText(QString::number(rows));
    PreviousNrOfData = rows;
    RowsWithValues = rows;
    // Set so that later reshaping keeps the grid's texts instead of refilling them from defaults.
    DataLoaded = true;
    DataGridWidget* grid = InputTabSheet->StringGrid1;
    grid->clearSelection();
    // Column 0 holds serial numbers, so the current cell is kept in a value column.
    grid->setCurrentCell(std::max(currentRow, 0), std::max(grid->currentColumn(), 1));
}

InputSnapshot TBrekkaForm::TakeInputSnapshot() const {
    const InputTab* input = InputTabSheet;
    InputSnapshot snapshot;
    snapshot.Texts = GridToTexts();
    snapshot.Rows = input->StringGrid1->rowCount();
    // Four grid columns mean serial, Y, X and Z, so two variables.
    snapshot.NrOfVar = input->StringGrid1->columnCount() == 4 ? 2 : 1;
    snapshot.Title1 = input->Title1Edit->text();
    snapshot.Title2 = input->Title2Edit->text();
    snapshot.DataLoaded = DataLoaded;
    return snapshot;
}

void TBrekkaForm::RestoreInputSnapshot(const InputSnapshot& snapshot) {
    InputTab* input = InputTabSheet;
    DataGridWidget* grid = input->StringGrid1;
    // An open cell editor is cancelled first, so its text is not written back over the restored
    // cells.
    grid->CancelEdit();
    const int row = grid->currentRow();
    data_.NrOfVar = snapshot.NrOfVar;
    data_.NrOfData = snapshot.Rows;
    data_.Resize(snapshot.Rows);
    input->NrOfVarComboBox->setCurrentIndex(snapshot.NrOfVar - 1);
    SetGridShape();
    TextsToGrid(snapshot.Texts, snapshot.Rows);
    input->NrOfDataEdit->setText(QString::number(snapshot.Rows));
    input->Title1Edit->setText(snapshot.Title1);
    input->Title2Edit->setText(snapshot.Title2);
    PreviousNrOfData = snapshot.Rows;
    RowsWithValues = snapshot.Rows;
    DataLoaded = snapshot.DataLoaded;
    grid->clearSelection();
    // The current row is kept where possible but clamped into the restored row count.
    grid->setCurrentCell(std::clamp(row, 0, snapshot.Rows - 1), std::max(grid->currentColumn(), 1));
}

void TBrekkaForm::RecordInputChange(const QString& what, const std::function<void()>& change) {
    // A nested call (a paste that changes the row count) runs inside the outer step, so one undo
    // undoes all of it.
    if (recording_) { // a change within a change is part of it
        change();
        return;
    }
    recording_ = true;
    InputSnapshot before = TakeInputSnapshot();
    change();
    InputSnapshot after = TakeInputSnapshot();
    recording_ = false;
    // A change that leaves grid, titles and DataLoaded as they were adds no step to the undo
    // stack.
    if (!(before == after)) {
        UndoStack->push(new SnapshotCommand(
            what, std::move(before), std::move(after),
            [this](const InputSnapshot& snapshot) { RestoreInputSnapshot(snapshot); }));
    }
}

} // namespace brekka
