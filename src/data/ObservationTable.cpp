// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ObservationTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/ReportLayout.h"
#include "data/TextPieces.h"

namespace brekka {

namespace {
constexpr size_t kRowsOfUnknownText = size_t{1} << 20;
} // namespace

StatedCount::StatedCount(double n) : stated(n) {
    // Below 1000 the printed figure is exact; above, the last digit printed
    // stands for a half unit either way.
    const double unit = n < 1000 ? 0.0 : std::pow(10.0, std::floor(std::log10(n)) - 2.0);
    lowest = std::ceil(n - unit / 2);
    highest = std::floor(n + unit / 2);
}

std::string StatedCount::Text() const {
    return std::to_string(static_cast<long long>(std::llround(stated)));
}

StatedCount CheckedCount(double n) {
    if (!(n >= 0 && n <= 2e9) || n != std::floor(n)) {
        throw TextReadError("the number of data " + std::to_string(n) + " is not a count");
    }
    return StatedCount(n);
}

ObservationTable::ObservationTable(GraphData& d, const StatedCount& count, size_t textSize)
    : d_(d), count_(count), twoVariables_(d.IsTwoVariable()),
      zFirst_(d.SummaryKey == report_layout::kYZTypeHead) {
    // A row has 9 characters of serial number, then its numbers with a blank
    // between them: no text can hold more rows than its size allows.
    const size_t shortestRow = twoVariables_ ? 18 : 14;
    size_t rows = static_cast<size_t>(count_.highest);
    // Of a text of unknown size (a pipe) only a first part is reserved; the
    // arrays grow beyond it.
    rows = std::min(rows,
                    textSize == kUnknownTextSize ? kRowsOfUnknownText : textSize / shortestRow + 1);
    for (std::vector<double>* column :
         {&d.GraphX, &d.GraphY, &d.GraphZ, &d.GraphRes, &d.GraphYCalc}) {
        column->reserve(rows);
    }
}

void ObservationTable::Add(std::string_view line, int lineNumber) {
    auto blank = [&line](size_t i) { return line[i] == ' ' || line[i] == '\t'; };
    size_t pos = 0;
    while (pos < line.size() && blank(pos)) {
        ++pos;
    }
    if (pos == line.size()) {
        return;
    }
    if (static_cast<double>(d_.GraphY.size()) >= count_.highest) {
        throw ErrorAtLine(lineNumber, "the table of observations holds more rows than the " +
                                          count_.Text() + " data the report states");
    }
    pos = std::min<size_t>(9, line.size());
    double v[5];
    const int count = twoVariables_ ? 5 : 3;
    for (int k = 0; k < count; ++k) {
        while (pos < line.size() && blank(pos)) {
            ++pos;
        }
        size_t end = pos;
        while (end < line.size() && !blank(end)) {
            ++end;
        }
        const std::string_view token = line.substr(pos, end - pos);
        if (!ParseReal(token, v[k])) {
            throw ErrorAtLine(
                lineNumber, "in row " + std::to_string(d_.GraphY.size() + 1) +
                                " of the observation table, " +
                                (token.empty() ? std::string("a number is missing")
                                               : "\"" + std::string(token) + "\" is not a number"));
        }
        pos = end;
    }
    d_.GraphY.push_back(v[0]);
    if (!twoVariables_) {
        d_.GraphX.push_back(v[1]);
        d_.GraphYCalc.push_back(v[2]);
        d_.GraphZ.push_back(0.0);
        d_.GraphRes.push_back(0.0);
        return;
    }
    (zFirst_ ? d_.GraphZ : d_.GraphX).push_back(v[1]);
    d_.GraphRes.push_back(v[2]);
    (zFirst_ ? d_.GraphX : d_.GraphZ).push_back(v[3]);
    d_.GraphYCalc.push_back(v[4]);
}

// A table cut short would draw part of the data as if it were all.
void ObservationTable::Finish(int lineNumber) {
    const size_t rows = d_.GraphY.size();
    if (static_cast<double>(rows) < count_.lowest) {
        throw ErrorAtLine(lineNumber, "the table of observations ends after " +
                                          std::to_string(rows) + " rows, but the report " +
                                          "states " + count_.Text() + " data");
    }
    d_.NrOfData = static_cast<int>(rows);
}

} // namespace brekka
