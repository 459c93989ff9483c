// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InputHistory.h"

#include <algorithm>

#include "ui/DataGridWidget.h"

namespace brekka {

// Walks rows 1 to rows and columns 1 to the larger column count of the two, so no cell below rows
// is compared; the first cell that differs returns false.
bool SameTexts(const GridTexts& a, const GridTexts& b, int rows) {
    const int columns = std::max(a.Columns, b.Columns);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (a.Get(r, c) != b.Get(r, c)) {
                return false;
            }
        }
    }
    return true;
}

bool InputSnapshot::operator==(const InputSnapshot& other) const {
    // Cells are compared only up to Rows, so two snapshots that differ only below that row count
    // as equal, while their column counts must still match.
    return Rows == other.Rows && NrOfVar == other.NrOfVar && Title1 == other.Title1 &&
           Title2 == other.Title2 && DataLoaded == other.DataLoaded &&
           Texts.Columns == other.Texts.Columns && SameTexts(Texts, other.Texts, Rows);
}

SnapshotCommand::SnapshotCommand(const QString& text, InputSnapshot before, InputSnapshot after,
                                 RestoreFn restore)
    : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)),
      restore_(std::move(restore)) {}

void SnapshotCommand::undo() {
    restore_(before_);
    // Cleared so that the redo after this undo really restores after_ instead of being skipped
    // like the first one.
    done_ = false;
}

void SnapshotCommand::redo() {
    // Only the redo the undo stack runs on push finds done_ true and leaves the page as it is.
    if (!done_) {
        restore_(after_);
    }
    done_ = true;
}

CellTextCommand::CellTextCommand(DataGridWidget* grid, int row, int column, QString before,
                                 QString after)
    : QUndoCommand("Typing"), grid_(grid), row_(row), column_(column), before_(std::move(before)),
      after_(std::move(after)) {}

void CellTextCommand::redo() {
    if (!done_) {
        Put(after_);
    }
    done_ = true;
}

void CellTextCommand::Put(const QString& text) {
    // Put also serves undo, so clearing done_ here lets the redo after an undo write after_; redo
    // sets it back afterwards.
    done_ = false;
    // With no item at that position the text is dropped and the current cell is not moved.
    if (QTableWidgetItem* cell = grid_->item(row_, column_)) {
        cell->setText(text);
        grid_->setCurrentCell(row_, column_);
    }
}

} // namespace brekka
