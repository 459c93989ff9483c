// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DataGridWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

namespace brekka {

// A tab separates cells and a line end separates rows, so text holding either, even a lone '\r',
// is treated as more than one cell.
bool IsMultiCellText(const QString& text) {
    return text.contains('\t') || text.contains('\r') || text.contains('\n');
}

namespace {

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Ctrl++ (with or without Shift, on the main keys or the keypad) and Ctrl+-.
std::optional<GridCommand> RowCommand(const QKeyEvent* key) {
    // Shift and the keypad are not checked, so they do not change the result, while Alt, with or
    // without Ctrl, leaves the key to other handlers.
    if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::AltModifier)) {
        return std::nullopt;
    }
    if (key->key() == Qt::Key_Plus) {
        return GridCommand::InsertRows;
    }
    if (key->key() == Qt::Key_Minus) {
        return GridCommand::DeleteRows;
    }
    return std::nullopt;
}

} // namespace

DataGridWidget::DataGridWidget(QWidget* parent) : QTableWidget(parent) {
    // The delegate is given this grid as its parent, and it calls back into the grid for
    // EditingByTyping and Move.
    setItemDelegate(new CellDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // SelectionText relies on this mode and reads only the first selected range as the whole
    // block.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    // Because of AnyKeyPressed, typing on a selected cell opens its editor, and edit() records
    // that the editor was opened this way.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setToolTip("Y = dependent variable, X, Z independent");
}

void DataGridWidget::PasteText(const QString& text) {
    PasteTextAt(currentIndex(), text);
}

void DataGridWidget::PasteTextAt(const QModelIndex& index, const QString& text) {
    // Column 0 is the serial column, so a paste there, or with no current cell, does nothing.
    if (!index.isValid() || index.column() == 0) {
        return;
    }
    // The open editor is closed with RevertModelCache, so its typed text is dropped before the
    // pasted text is written.
    if (state() == QAbstractItemView::EditingState) {
        // The edit in progress is replaced by the paste.
        if (auto* focused = qobject_cast<CellEditor*>(QApplication::focusWidget())) {
            closeEditor(focused, QAbstractItemDelegate::RevertModelCache);
        }
    }
    if (IsMultiCellText(text)) {
        // The row is sent one higher than the grid row, while the column is sent unchanged. For
        // example, grid cell (row 2, column 3) emits column 3 and row 3.
        emit MultiCellPaste(index.column(), index.row() + 1, text);
    } else if (QTableWidgetItem* cell = item(index.row(), index.column())) {
        const QString before = cell->text();
        // Surrounding spaces are trimmed, so " 4.5 " is stored as "4.5". No signal is sent when
        // the trimmed text equals the old text.
        cell->setText(text.trimmed());
        if (cell->text() != before) {
            emit CellTextEdited(index.row(), index.column(), before, cell->text());
        }
    }
}

void DataGridWidget::PasteClipboard() {
    PasteText(QApplication::clipboard()->text());
}

QString DataGridWidget::SelectionText() const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        const QTableWidgetItem* cell = currentItem();
        // With no selection, the current cell's text is used, or nothing when that cell is in the
        // serial column.
        return cell && cell->column() > 0 ? cell->text() : QString();
    }
    // The selection is one contiguous block; the serial column is left out.
    const QTableWidgetSelectionRange& block = ranges.first();
    // For example, a block over columns 0 to 3 copies only columns 1 to 3.
    const int firstColumn = std::max(block.leftColumn(), 1);
    QString text;
    for (int r = block.topRow(); r <= block.bottomRow(); ++r) {
        QStringList cells;
        for (int c = firstColumn; c <= block.rightColumn(); ++c) {
            const QTableWidgetItem* cell = item(r, c);
            // A cell without an item gives an empty field, which keeps the columns lined up for a
            // later paste.
            cells << (cell ? cell->text() : QString());
        }
        // Every row ends with '\n', including the last one. A 2×2 block holding a, b, c and d
        // gives "a\tb\nc\td\n".
        text += cells.join('\t') + '\n';
    }
    return text;
}

void DataGridWidget::CopySelection() {
    const QString text = SelectionText();
    // An empty result leaves the clipboard unchanged. A selection of empty cells still yields tabs
    // and line ends, so it is not empty.
    if (!text.isEmpty()) {
        QApplication::clipboard()->setText(text);
    }
}

void DataGridWidget::CancelEdit() {
    // Only an editor sitting on the current index is closed. When none is open, the call does
    // nothing.
    if (auto* editor = qobject_cast<CellEditor*>(indexWidget(currentIndex()))) {
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

void DataGridWidget::EmptySelectedCells() {
    QList<QTableWidgetItem*> cells = selectedItems();
    if (cells.isEmpty() && currentItem()) {
        cells << currentItem();
    }
    for (QTableWidgetItem* cell : cells) {
        // Serial cells are skipped, and cells that are already empty are not set again.
        if (cell->column() > 0 && !cell->text().isEmpty()) {
            cell->setText(QString());
        }
    }
}

std::pair<int, int> DataGridWidget::SelectedRows() const {
    // When there is no current row, currentRow() is -1, so row 0 is used instead.
    const int current = std::max(currentRow(), 0);
    for (const QTableWidgetSelectionRange& range : selectedRanges()) {
        // The selection range that holds the current row is returned. For example, a selection of
        // rows 2 to 5 with the current row at 3 gives {2, 4}.
        if (range.topRow() <= current && current <= range.bottomRow()) {
            return {range.topRow(), range.rowCount()};
        }
    }
    return {current, 1};
}

void DataGridWidget::Move(GridMove move) {
    const QModelIndex from = currentIndex();
    if (!from.isValid()) {
        return;
    }
    const int lastColumn = columnCount() - 1;
    int row = from.row();
    // A current cell in the serial column is treated as column 1, so every move ends on a value
    // cell.
    int column = std::max(from.column(), 1);
    switch (move) {
    case GridMove::Up:
        row = std::max(row - 1, 0);
        break;
    case GridMove::Down:
        row = std::min(row + 1, rowCount() - 1);
        break;
    case GridMove::Left:
        column = std::max(column - 1, 1);
        break;
    case GridMove::Right:
        column = std::min(column + 1, lastColumn);
        break;
    case GridMove::Next:
    case GridMove::Previous: {
        // Tab and Shift+Tab go through the moveCursor override, which skips column 0 and wraps
        // between rows.
        const QModelIndex to =
            moveCursor(move == GridMove::Next ? MoveNext : MovePrevious, Qt::NoModifier);
        if (to.isValid()) {
            row = to.row();
            column = to.column();
        }
        break;
    }
    }
    setCurrentCell(row, column);
}

std::optional<GridMove> DataGridWidget::EditorMove(const QKeyEvent* key, bool openedByTyping) {
    // Shift and the keypad are masked out here, so Ctrl, Alt or Meta keys get no move and stay
    // with the editor.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::NoModifier) {
        return std::nullopt;
    }
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return shift ? GridMove::Up : GridMove::Down;
    case Qt::Key_Tab:
        return shift ? GridMove::Previous : GridMove::Next;
    case Qt::Key_Backtab:
        return GridMove::Previous;
    case Qt::Key_Up:
        // Shift+Up and Shift+Down return nothing, so the editor keeps them.
        return shift ? std::nullopt : std::optional(GridMove::Up);
    case Qt::Key_Down:
        return shift ? std::nullopt : std::optional(GridMove::Down);
    case Qt::Key_Left:
        // An editor opened with F2 or a double-click keeps Left and Right for moving through its
        // text.
        return openedByTyping && !shift ? std::optional(GridMove::Left) : std::nullopt;
    case Qt::Key_Right:
        return openedByTyping && !shift ? std::optional(GridMove::Right) : std::nullopt;
    default:
        return std::nullopt;
    }
}

bool DataGridWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // This flag must be set before the base edit runs, because that call makes the delegate create
    // the editor, and createEditor reads EditingByTyping().
    editByTyping_ = trigger == AnyKeyPressed;
    // The base call returns false when no editor was opened, for example in the serial column,
    // where createEditor returns null.
    if (!QTableWidget::edit(index, trigger, event)) {
        return false;
    }
    // Editing in place starts with the whole text kept and the cursor at its end.
    if (!editByTyping_) {
        if (auto* editor = qobject_cast<CellEditor*>(indexWidget(index))) {
            editor->deselect();
            editor->end(false);
        }
    }
    return true;
}

void DataGridWidget::keyPressEvent(QKeyEvent* event) {
    // Paste, Copy and Cut are checked first, so their shortcuts win over the other keys below.
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        emit CommandRequested(GridCommand::Cut);
        return;
    }
    // Delete and Backspace send a command with any modifier and never open an editor.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit CommandRequested(GridCommand::Delete);
        return;
    }
    if (const std::optional<GridCommand> rows = RowCommand(event)) {
        emit CommandRequested(*rows);
        return;
    }
    // While an edit is open, Enter is handled by the delegate's event filter. Here, only Shift or
    // the keypad may be held with Enter; any other modifier passes the key to the table.
    if (IsEnter(event->key()) && state() != EditingState) {
        const Qt::KeyboardModifiers others =
            event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (others == Qt::NoModifier) {
            Move(event->modifiers() & Qt::ShiftModifier ? GridMove::Up : GridMove::Down);
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

QMenu* DataGridWidget::CreateContextMenu() {
    auto* menu = new QMenu(this);
    // The handler parameter is generic, so each lambda below can be connected directly. The
    // shortcut appears beside the caption, and keyPressEvent handles the same keys when the menu
    // is closed.
    auto add = [this, menu](const QString& text, const QKeySequence& key, auto handler) {
        QAction* action = menu->addAction(text);
        action->setShortcut(key);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add("Cu&t", QKeySequence::Cut, [this] { emit CommandRequested(GridCommand::Cut); });
    add("&Copy", QKeySequence::Copy, [this] { CopySelection(); });
    QAction* paste = add("&Paste", QKeySequence::Paste, [this] { PasteClipboard(); });
    // Whether Paste is enabled is decided once, when the menu is built, from the clipboard text at
    // that moment.
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    add("&Delete", QKeySequence::Delete, [this] { emit CommandRequested(GridCommand::Delete); });
    menu->addSeparator();
    add("&Insert rows", QKeySequence(Qt::CTRL | Qt::Key_Plus),
        [this] { emit CommandRequested(GridCommand::InsertRows); });
    add("Delete &rows", QKeySequence(Qt::CTRL | Qt::Key_Minus),
        [this] { emit CommandRequested(GridCommand::DeleteRows); });
    return menu;
}

void DataGridWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // exec blocks until the menu closes, so any chosen handler has already run before the menu is
    // deleted.
    menu->exec(event->globalPos());
    delete menu;
}

QModelIndex DataGridWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    // A target is changed only when the base move lands in the serial column and at least one
    // value column exists.
    if (!to.isValid() || to.column() != 0 || columnCount() < 2) {
        return to;
    }
    const int lastColumn = columnCount() - 1;
    switch (action) {
    case MovePrevious: {
        // Shift+Tab from the first value cell goes to the last one of the row above.
        if (!from.isValid() || to.row() != from.row()) {
            // When the base move has already changed rows, the last value cell of that row is
            // used.
            return model()->index(to.row(), lastColumn);
        }
        // For example, Shift+Tab from (3, 1) goes to the last column of row 2, and from (0, 1) it
        // wraps to the last row.
        const int row = from.row() > 0 ? from.row() - 1 : rowCount() - 1;
        return model()->index(row, lastColumn);
    }
    case MoveLeft:
        // Left from column 1 stays where it is. Without a valid starting cell, or from column 0,
        // the move goes to column 1.
        return from.isValid() && from.column() > 0 ? from : model()->index(to.row(), 1);
    default:
        // Tab past the last value cell, Home, Ctrl+Home: the first value cell.
        return model()->index(to.row(), 1);
    }
}

CellEditor::CellEditor(DataGridWidget* grid, const QModelIndex& index, bool openedByTyping,
                       QWidget* parent)
    : QLineEdit(parent), grid_(grid), index_(index), openedByTyping_(openedByTyping) {
    setFrame(false);
}

void CellEditor::PasteClipboard() {
    const QString text = QApplication::clipboard()->text();
    // A multi-cell paste is handed to the grid at this editor's index. The editor has focus, so
    // PasteTextAt closes it first.
    if (IsMultiCellText(text)) {
        grid_->PasteTextAt(index_, text);
    } else {
        paste();
    }
}

void CellEditor::CopyClipboard() {
    // With one cell or none selected, QLineEdit's own copy of the selected text is used.
    if (grid_->selectedItems().size() > 1) {
        grid_->CopySelection();
    } else {
        copy();
    }
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopyClipboard();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QMenu* CellEditor::CreateContextMenu() {
    QMenu* menu = createStandardContextMenu();
    // The standard paste action carries no name here, and its key is left out of
    // its text when the window has a shortcut of the same key: it is known by
    // its caption.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        // The action is found by its object name or by its caption before the tab, so
        // "&Paste\tCtrl+V" matches "&Paste".
        const bool isPaste = action->objectName() == "edit-paste" ||
                             action->text().section('\t', 0, 0) == pasteCaption;
        if (isPaste) {
            // All connections of the action are dropped, including the editor's own paste, so
            // PasteClipboard runs alone.
            action->disconnect();
            action->setEnabled(!QApplication::clipboard()->text().isEmpty());
            connect(action, &QAction::triggered, this, &CellEditor::PasteClipboard);
        }
    }
    return menu;
}

void CellEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    menu->exec(event->globalPos());
    delete menu;
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    if (index.column() == 0) {
        // No editor is made for the serial column.
        return nullptr;
    }
    // The flag was set by DataGridWidget::edit just before this call.
    return new CellEditor(grid_, index, grid_->EditingByTyping(), parent);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // The text is read before and after the write, so a commit that changes nothing emits no
    // signal.
    const QString before = index.data(Qt::EditRole).toString();
    QStyledItemDelegate::setModelData(editor, model, index);
    const QString after = index.data(Qt::EditRole).toString();
    if (after != before) {
        emit grid_->CellTextEdited(index.row(), index.column(), before, after);
    }
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<CellEditor*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<GridMove> move =
                DataGridWidget::EditorMove(key, editor->OpenedByTyping())) {
            // The data is committed before the editor closes, so the typed text is kept. NoHint
            // stops the view from moving on its own, because Move does that.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->Move(*move);
            // Returning true consumes the key, so the editor does not act on it as well.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace brekka
