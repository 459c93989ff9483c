// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of observations at the end of a report, read row by row into the
// arrays the graphs draw from.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/GraphState.h"
#include "text/TextFile.h"

namespace brekka {

// A read error that knows its line, where the read position has moved on.
class ErrorAtLine : public TextReadError {
public:
    ErrorAtLine(int line, const std::string& what) : TextReadError(what), line_(line) {}
    int Line() const { return line_; }

private:
    int line_;
};

// The size of a text that cannot be known before it is read (a pipe).
inline constexpr size_t kUnknownTextSize = static_cast<size_t>(-1);

// The number of data the report states (printed with three significant digits)
// as the range of row counts it stands for.
struct StatedCount {
    double stated = 0;
    double lowest = 0, highest = 0;

    explicit StatedCount(double n);
    std::string Text() const;
};

// The stated number of data `n`, refused when it is no count.
StatedCount CheckedCount(double n);

// Fills the columns of the table row by row: read once, straight into the arrays
// the graphs use, which are never reallocated.
class ObservationTable {
public:
    ObservationTable(GraphData& d, const StatedCount& count, size_t textSize);
    // One line of the table; blank lines are passed over.
    void Add(std::string_view line, int lineNumber);
    // A table cut short would draw part of the data as if it were all.
    void Finish(int lineNumber);

private:
    GraphData& d_;
    StatedCount count_;
    bool twoVariables_;
    bool zFirst_;
};

} // namespace brekka
