// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GridText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/TextFile.h"

namespace brekka {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Splits at CR LF, LF or CR; a last line without a line end counts as a line.
std::vector<std::string> PastedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsLineEnd(c)) {
            lines.push_back(current);
            current.clear();
            open = false;
            // A CR directly followed by LF is one line end, so "1\r\n2" gives the two lines "1"
            // and "2" and no empty line between them; an empty text gives no lines at all.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            current += c;
            open = true;
        }
    }
    if (open) {
        lines.push_back(current);
    }
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    // Starting with one empty field means an empty line yields one empty field, and "a\t" yields
    // the two fields "a" and "".
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// A comma at `pos` is a thousands separator when exactly three digits follow it
// and the group ends there (end, point, or another comma).
bool IsThousandsComma(const std::string& text, size_t pos) {
    size_t digits = 0;
    size_t i = pos + 1;
    while (i < text.size() && IsDigit(text[i])) {
        ++digits;
        ++i;
    }
    const bool groupEnds =
        i == text.size() || text[i] == '.' || text[i] == ',' || text[i] == 'e' || text[i] == 'E';
    // The digit count comes first, but pos > 0 is tested before text[pos - 1], so a comma at the
    // start is refused without reading before the string. For "1,234.5" at pos 1 the three digits
    // end at the point, so the comma groups thousands; for "1,5" only one digit follows and it
    // does not.
    return digits == 3 && groupEnds && pos > 0 && IsDigit(text[pos - 1]);
}

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    // find_last_not_of cannot fail here, because a non-blank character was found at first.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* ColumnName(int column) {
    switch (column) {
    case 1:
        return "Y";
    case 2:
        return "X";
    default:
        // Every column other than 1 and 2 is named Z, including 0 and negative numbers.
        return "Z";
    }
}

} // namespace

std::string& GridTexts::At(int row, int column) {
    // row and column must be at least 1, as index row - 1 and column - 1 are used unchecked; new
    // rows and cells start as empty strings.
    if (static_cast<int>(Rows.size()) < row) {
        Rows.resize(static_cast<size_t>(row));
    }
    auto& cells = Rows[static_cast<size_t>(row - 1)];
    if (static_cast<int>(cells.size()) < column) {
        cells.resize(static_cast<size_t>(column));
    }
    return cells[static_cast<size_t>(column - 1)];
}

std::string GridTexts::Get(int row, int column) const {
    // Reading outside the stored rows never grows them and gives an empty text, so a cell never
    // written reads as empty.
    if (row < 1 || row > static_cast<int>(Rows.size())) {
        return std::string();
    }
    const auto& cells = Rows[static_cast<size_t>(row - 1)];
    if (column < 1 || column > static_cast<int>(cells.size())) {
        return std::string();
    }
    return cells[static_cast<size_t>(column - 1)];
}

bool CleanPastedValue(const std::string& field, char separator, std::string& cell) {
    std::string text;
    for (char c : field) {
        // Of the UTF-8 no-break space only its second byte is removed here; its first byte reaches
        // no branch of the loop below and is dropped there, like letters and '+'.
        if (c != ' ' && c != '\xA0') {
            text += c;
        }
    }
    const bool hasComma = text.find(',') != std::string::npos;
    cell.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c) || c == '-') {
            cell += c;
        } else if (c == separator) {
            cell += c;
        } else if (c == ',') {
            // The point is the separator here: a comma can only group thousands.
            if (!IsThousandsComma(text, i)) {
                return false;
            }
        } else if (c == '.') {
            // The comma is the separator here: a point beside a comma groups
            // thousands; alone it is a decimal point the conversion accepts.
            if (!hasComma) {
                cell += c;
            }
        } else if ((c == 'e' || c == 'E') && !cell.empty() &&
                   (IsDigit(cell.back()) || cell.back() == separator || cell.back() == '.')) {
            size_t next = i + 1;
            if (next < text.size() && (text[next] == '+' || text[next] == '-')) {
                ++next;
            }
            if (next < text.size() && IsDigit(text[next])) {
                cell += 'E';
                // text[i + 1] exists, since next < text.size(). A '+' is dropped and a '-' kept,
                // so "2.5e+3" becomes "2.5E3" and "1e-2" becomes "1E-2".
                if (text[i + 1] == '-') {
                    cell += '-';
                }
                // The loop's ++i then lands on the first exponent digit, past the sign.
                i = next - 1;
            }
        }
    }
    // Also true when nothing is kept, as for an empty field or one of letters only.
    return true;
}

bool IsHeaderLine(const std::string& line) {
    bool anyName = false;
    for (const std::string& field : Fields(line)) {
        bool digit = false;
        bool other = false;
        for (char c : field) {
            if (IsDigit(c)) {
                digit = true;
            } else if (std::string(" \xC2\xA0+-.,eE").find(c) == std::string::npos) {
                // Blanks (also the UTF-8 no-break space), signs, separators and
                // exponents belong to numbers; anything else to a name.
                other = true;
            }
        }
        // One field made only of digits and number characters makes the whole line data. So
        // "x\t1,5" is no header, while "CO2" passes because 'C' and 'O' are other characters.
        if (digit && !other) {
            return false;
        }
        // A field of blanks or signs alone counts neither way, so a line of empty fields is no
        // header.
        anyName = anyName || digit || other;
    }
    return anyName;
}

PasteResult PasteText(GridTexts& grid, int startColumn, int startRow, const std::string& text,
                      char separator) {
    PasteResult result;
    std::vector<std::string> lines = PastedLines(text);
    std::vector<std::string> header;
    // Only the first line is tested for a header.
    if (!lines.empty() && IsHeaderLine(lines.front())) {
        for (const std::string& name : Fields(lines.front())) {
            header.push_back(TrimBlanks(name));
        }
        lines.erase(lines.begin());
        if (lines.empty()) {
            // Accepted stays false and the grid is left untouched.
            return result; // names without data
        }
    }
    // Every field is cleaned before any cell is written, so the failure return below leaves the
    // grid as it was.
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : lines) {
        cells.emplace_back();
        for (const std::string& field : Fields(line)) {
            std::string cell;
            if (!CleanPastedValue(field, separator, cell)) {
                return result;
            }
            cells.back().push_back(cell);
        }
    }
    // A text of one line end still empties the start cell, as the walk begins there.
    if (cells.empty()) {
        cells.emplace_back(1);
    }
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const int column = startColumn + static_cast<int>(c);
            // Columns past grid.Columns are dropped, but rows are not limited: At grows Rows for
            // every pasted line.
            if (column <= grid.Columns) {
                grid.At(startRow + static_cast<int>(r), column) = cells[r][c];
            }
        }
    }
    result.Accepted = true;
    // lines no longer holds the header here. A paste of three lines at start row 3 gives 2 + 3 =
    // 5.
    result.NrOfData = startRow - 1 + static_cast<int>(lines.size());
    result.Header = std::move(header);
    return result;
}

namespace {

// Converts the value cells of one row into `v` (Y, X, Z); an empty cell keeps 0
// when `skipEmpty`. On failure the row and column are kept in `values`.
bool ConvertRow(const GridTexts& grid, int row, int nrOfVar, const TDMBrekka& data,
                const RunSettings& settings, bool skipEmpty, double (&v)[3], GridValues& values) {
    // nrOfVar 1 reads Y and X into v[0] and v[1]; nrOfVar 2 also reads Z into v[2].
    for (int column = 1; column <= nrOfVar + 1; ++column) {
        const std::string text = grid.Get(row, column);
        // A cell of blanks only is passed over, so v keeps the 0 the caller set.
        if (skipEmpty && text.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        // A point typed where the comma is the separator is read, yet the grid
        // keeps the user's separator: the conversion works on a copy.
        RunSettings reading = settings;
        if (!data.StringToFloat(text, v[column - 1], reading)) {
            // The first cell that fails is kept, and conversion stops there.
            values.BadRow = row;
            values.BadColumn = column;
            return false;
        }
    }
    return true;
}

} // namespace

bool ConvertAllRows(const GridTexts& grid, int rows, int nrOfVar, const TDMBrekka& data,
                    const RunSettings& settings, bool skipEmpty, GridValues& values) {
    // Filled apart from values, so a failure leaves the earlier Y, X and Z of values in place and
    // only sets BadRow and BadColumn.
    GridValues converted;
    for (int row = 1; row <= rows; ++row) {
        double v[3] = {0, 0, 0};
        if (!ConvertRow(grid, row, nrOfVar, data, settings, skipEmpty, v, values)) {
            return false;
        }
        converted.Y.push_back(v[0]);
        converted.X.push_back(v[1]);
        converted.Z.push_back(v[2]);
    }
    // Moving the new set in also resets NrLeftOut, BadRow and BadColumn to 0.
    values = std::move(converted);
    return true;
}

bool ConvertCompleteRows(const GridTexts& grid, int rows, int nrOfVar, const TDMBrekka& data,
                         const RunSettings& settings, GridValues& values) {
    GridValues converted;
    for (int row = 1; row <= rows; ++row) {
        bool complete = true;
        for (int column = 1; column <= nrOfVar + 1; ++column) {
            // Only empty() is tested, so a cell of blanks counts as filled and goes on to
            // conversion.
            complete = complete && !grid.Get(row, column).empty();
        }
        if (!complete) {
            ++converted.NrLeftOut;
            continue;
        }
        double v[3] = {0, 0, 0};
        if (!ConvertRow(grid, row, nrOfVar, data, settings, false, v, values)) {
            return false;
        }
        converted.Y.push_back(v[0]);
        converted.X.push_back(v[1]);
        converted.Z.push_back(v[2]);
    }
    values = std::move(converted);
    return true;
}

std::string GridNumberText(double value, char separator) {
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back as the same double.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    int digits = 0;
    bool started = false;
    for (char c : text) {
        if (c == 'e') {
            break;
        }
        // Significant digits start at the first digit 1 to 9 and stop before the exponent:
        // "0.00123" counts 3, while "1.0000000000000002" counts 17.
        started = started || (c >= '1' && c <= '9');
        digits += started && IsDigit(c) ? 1 : 0;
    }
    if (digits > 15) {
        // Rounded to 15 digits, the values next to the largest double pass it and
        // could not be converted back; the nearest digits towards zero can.
        double near = value;
        double parsed = 0;
        // The loop ends at the first 15-digit text ParseReal accepts; for a value whose text is
        // accepted straight away it runs once.
        do {
            std::snprintf(buffer, sizeof buffer, "%.15g", near);
            near = std::nextafter(near, 0.0);
        } while (!ParseReal(buffer, parsed));
        text = buffer;
    }
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        } else if (c == 'e') {
            // "1e+300" thus becomes "1E+300", and "2.5" with separator ',' becomes "2,5".
            c = 'E';
        }
    }
    return text;
}

std::string NotANumberMessage(int row, int column) {
    return std::string("The value in column ") + ColumnName(column) + " of row " +
           std::to_string(row) +
           " is not a number. Please correct it; the number of data was not changed.";
}

std::string GridNotRealMessage(int row, int column, const std::string& text) {
    return std::string("Not all data values in the grid are real, do not use letters or blanks: "
                       "the value \"") +
           text + "\" in column " + ColumnName(column) + " of row " + std::to_string(row) +
           " is not a number.";
}

std::string HeaderTitles(const std::vector<std::string>& names, int startColumn, int columns) {
    constexpr size_t kNameLimit = 40;
    std::string titles;
    for (size_t k = 0; k < names.size(); ++k) {
        const int column = startColumn + static_cast<int>(k);
        // Names are matched to grid columns in order, and the first one past the last value column
        // ends the list.
        if (column > columns) {
            break;
        }
        std::string name;
        for (char c : names[k]) {
            // Bytes from 0x80 up are not blank, since the byte is read unsigned. Tabs and other
            // control bytes become a blank, and runs of blanks collapse to one, with leading ones
            // dropped.
            const bool blank = c == ' ' || static_cast<unsigned char>(c) < 0x20;
            if (!blank || (!name.empty() && name.back() != ' ')) {
                name += blank ? ' ' : c;
            }
        }
        name = TrimBlanks(name);
        if (name.size() > kNameLimit) {
            size_t cut = kNameLimit;
            // Never inside a character of several bytes.
            while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            name = TrimBlanks(name.substr(0, cut));
        }
        if (name.empty()) {
            // k + 1 is the position among the pasted names, not the grid column. With startColumn
            // 2 and an empty first name this gives "X: column 1".
            name = "column " + std::to_string(k + 1);
        }
        titles += (titles.empty() ? "" : "; ") + std::string(ColumnName(column)) + ": " + name;
    }
    return titles;
}

} // namespace brekka
