// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo on the input page. A typed cell is remembered as its two texts; a
// change of many cells, or of the number of data, as the page before and after.
#include <QString>
#include <QUndoCommand>
#include <functional>

#include "data/GridText.h"

namespace brekka {

class DataGridWidget;

// What the input page shows, as far as an undo brings it back.
struct InputSnapshot {
    GridTexts Texts;
    int Rows = 0;
    int NrOfVar = 1;
    QString Title1;
    QString Title2;
    bool DataLoaded = false;

    bool operator==(const InputSnapshot& other) const;
};

// The page is already in the "after" state when the command is pushed: the
// first redo does nothing.
class SnapshotCommand : public QUndoCommand {
public:
    using RestoreFn = std::function<void(const InputSnapshot&)>;
    SnapshotCommand(const QString& text, InputSnapshot before, InputSnapshot after,
                    RestoreFn restore);
    void undo() override;
    void redo() override;

private:
    InputSnapshot before_;
    InputSnapshot after_;
    RestoreFn restore_;
    bool done_ = true;
};

// One cell's text, typed or pasted; grid row and column from 0.
class CellTextCommand : public QUndoCommand {
public:
    CellTextCommand(DataGridWidget* grid, int row, int column, QString before, QString after);
    void undo() override { Put(before_); }
    void redo() override;

private:
    DataGridWidget* grid_;
    int row_;
    int column_;
    QString before_;
    QString after_;
    bool done_ = true;
    void Put(const QString& text);
};

// Texts equal cell by cell, an entry that is missing counting as empty.
bool SameTexts(const GridTexts& a, const GridTexts& b, int rows);

} // namespace brekka
