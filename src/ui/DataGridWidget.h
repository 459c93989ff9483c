// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data grid, used as in a spreadsheet: the current cell is selected, not
// open for editing. Typing replaces its content; F2 or a double-click edit it in
// place. Outside an edit the arrows move between cells; Enter and Shift+Enter
// move down and up, Tab and Shift+Tab right and left.
//
// Pasted text with several cells reaches the window as one text, whether it is
// pasted onto a selected cell (Ctrl+V, the Edit menu, the context menu) or into
// the cell editor (Ctrl+V or its context menu).
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <optional>

namespace brekka {

// Changes of the grid that the window carries out, so that they can be undone.
enum class GridCommand { Cut, Delete, InsertRows, DeleteRows };

// Where the current cell goes after a key.
enum class GridMove { Up, Down, Left, Right, Next, Previous };

class DataGridWidget : public QTableWidget {
    Q_OBJECT
public:
    explicit DataGridWidget(QWidget* parent = nullptr);
    // Pastes the text at the current cell (the editor, if one is open, is closed).
    void PasteText(const QString& text);
    void PasteTextAt(const QModelIndex& index, const QString& text);
    void PasteClipboard();
    // The selected value cells as spreadsheet text: a tab between cells, a line
    // end after each row, so that a paste elsewhere (or here) gives them back.
    QString SelectionText() const;
    void CopySelection();
    // Closes an open cell editor, its text dropped.
    void CancelEdit();
    // Empties the selected value cells (the current one when nothing is selected).
    void EmptySelectedCells();
    // The rows the selection spans (the current row when nothing is selected),
    // as first row and count, grid rows from 0.
    std::pair<int, int> SelectedRows() const;
    // Moves the current cell; the row and column stay inside the value cells.
    void Move(GridMove move);
    // The move a key in an open cell editor makes, if any. An editor opened by
    // typing gives the arrows to the grid; one opened with F2 or a double-click
    // keeps Left and Right for its text cursor.
    static std::optional<GridMove> EditorMove(const QKeyEvent* key, bool openedByTyping);
    bool EditingByTyping() const { return editByTyping_; }
    // The context menu of the selected cells.
    QMenu* CreateContextMenu();
    // Typed digits go into a cell; they never make the current cell jump to
    // another row whose text starts with them.
    void keyboardSearch(const QString&) override {}

signals:
    // A text holding a tab or a line end, for the cell at (column, row).
    void MultiCellPaste(int column, int row, const QString& text);
    // A cell took a new text through its editor or a one-cell paste (grid row
    // and column from 0).
    void CellTextEdited(int row, int column, const QString& before, const QString& after);
    void CommandRequested(GridCommand command);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The serial column holds no data: moving with Tab, Home or the arrows goes
    // from value cell to value cell.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool editByTyping_ = false;
};

// The cell editor: a paste of several cells is handed to the grid.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    CellEditor(DataGridWidget* grid, const QModelIndex& index, bool openedByTyping,
               QWidget* parent);
    void PasteClipboard();
    // With several cells selected, their text; otherwise the editor's own copy.
    void CopyClipboard();
    // The editor's standard menu, its paste handing several cells to the grid.
    QMenu* CreateContextMenu();
    bool OpenedByTyping() const { return openedByTyping_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DataGridWidget* grid_;
    QPersistentModelIndex index_;
    bool openedByTyping_;
};

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(DataGridWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    // Enter, Tab and the arrows end the edit and move, as outside an edit.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DataGridWidget* grid_;
};

bool IsMultiCellText(const QString& text);

} // namespace brekka
