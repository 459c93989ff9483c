// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CsvReader.h"

#include <cmath>

#include "text/Blanks.h"
#include "text/TextFile.h"

namespace brekka {
namespace {

struct Record {
    int Line = 0; // where the record starts
    std::vector<std::string> Fields;
};

const char* const kColumnNames[] = {"Y", "X", "Z"};

// A refusal on its way out of the reader, which gives it the file's name: the
// line it is about (0 for the whole text) and the sentence that ends the message.
struct Refusal {
    int Line = 0;
    std::string Sentence;
    bool BeyondRange = false;
};

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool IsBlank(char c, char separator) {
    return c == ' ' || (c == '\t' && separator != '\t');
}

// A tab separates fields in a file with tabs, and is a blank in any other.
std::string_view BlanksBeside(char separator) {
    return separator == '\t' ? " " : " \t";
}

// The first record with anything but blanks and separators decides; a quote opens
// a quoted field only at the start of a field, as in SplitRecords.
char DetectSeparator(std::string_view text) {
    bool tab = false;
    bool semicolon = false;
    bool comma = false;
    bool content = false;
    bool quoted = false;
    bool fieldStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                }
            }
            continue;
        }
        if (c == '\t' || c == ';' || c == ',') {
            tab = tab || c == '\t';
            semicolon = semicolon || c == ';';
            comma = comma || c == ',';
            fieldStart = true;
        } else if (IsLineEnd(c)) {
            if (content) {
                break;
            }
            tab = semicolon = comma = false;
            fieldStart = true;
        } else if (c == '"' && fieldStart) {
            quoted = true;
            content = true;
        } else if (c != ' ') {
            content = true;
            fieldStart = false;
        }
    }
    return tab ? '\t' : semicolon ? ';' : ',';
}

bool AllEmpty(const Record& record) {
    for (const std::string& field : record.Fields) {
        if (!field.empty()) {
            return false;
        }
    }
    return true;
}

// Skips one line end (CR LF, LF or CR) at `i`, if there is one.
bool SkipLineEnd(std::string_view text, size_t& i) {
    if (i < text.size() && text[i] == '\r') {
        ++i;
        if (i < text.size() && text[i] == '\n') {
            ++i;
        }
        return true;
    }
    if (i < text.size() && text[i] == '\n') {
        ++i;
        return true;
    }
    return false;
}

// A quoted field from its opening quote at `i`: "" is a quote, line ends count in
// `line`. Throws Refusal when it is not closed or text follows its closing quote.
std::string ReadQuotedField(std::string_view text, char separator, size_t& i, int& line) {
    const size_t n = text.size();
    const int openLine = line;
    std::string field;
    ++i;
    for (;;) {
        if (i >= n) {
            throw Refusal{openLine, "line " + std::to_string(openLine) +
                                        " opens a quoted field that is never closed."};
        }
        if (text[i] == '"') {
            if (i + 1 < n && text[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        const size_t start = i;
        if (SkipLineEnd(text, i)) {
            field.append(text.substr(start, i - start));
            ++line;
            continue;
        }
        field += text[i++];
    }
    while (i < n && IsBlank(text[i], separator)) {
        ++i;
    }
    if (i < n && text[i] != separator && !IsLineEnd(text[i])) {
        throw Refusal{line, "line " + std::to_string(line) +
                                " has text after the closing quote of a field."};
    }
    // Blanks inside the quotes are dropped as well, tabs included.
    return std::string(TrimBlanks(field));
}

// A field without quotes, up to the next separator or line end.
std::string ReadPlainField(std::string_view text, char separator, size_t& i) {
    const size_t start = i;
    while (i < text.size() && text[i] != separator && !IsLineEnd(text[i])) {
        ++i;
    }
    return std::string(TrimBlanks(text.substr(start, i - start), BlanksBeside(separator)));
}

// The fields of the record that starts at `i`, which is left after its line end.
Record ReadRecord(std::string_view text, char separator, size_t& i, int& line) {
    Record record;
    record.Line = line;
    for (;;) {
        while (i < text.size() && IsBlank(text[i], separator)) {
            ++i;
        }
        if (i < text.size() && text[i] == '"') {
            record.Fields.push_back(ReadQuotedField(text, separator, i, line));
        } else {
            record.Fields.push_back(ReadPlainField(text, separator, i));
        }
        if (i < text.size() && text[i] == separator) {
            ++i;
            continue;
        }
        break;
    }
    SkipLineEnd(text, i);
    ++line;
    return record;
}

// The records that are not empty; throws Refusal when a quoted field is not
// closed or text follows its closing quote.
std::vector<Record> SplitRecords(std::string_view text, char separator) {
    std::vector<Record> records;
    size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        Record record = ReadRecord(text, separator, i, line);
        if (!AllEmpty(record)) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

bool HasChar(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

// The form ParseReal accepts, whatever the magnitude; its exponent's sign in `sign`.
bool HasNumberForm(const std::string& text, char& sign) {
    return HasRealForm(text, &sign);
}

// A field as a message quotes it: control characters as blanks, a long text cut
// (never inside a UTF-8 character).
std::string Quoted(const std::string& text) {
    constexpr size_t kShown = 24;
    std::string shown;
    for (char c : text) {
        shown += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    if (shown.size() > kShown) {
        size_t cut = kShown;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        shown = shown.substr(0, cut) + "...";
    }
    return "\"" + shown + "\"";
}

// Whether a field of the first record reads as a number, so that the record is
// data rather than a header; its magnitude is judged with the data.
bool IsNumber(const std::string& text, char separator) {
    char ignored = '+';
    if (HasNumberForm(text, ignored)) {
        return true;
    }
    if (separator == ',' || HasChar(text, '.')) {
        return false;
    }
    std::string number = text;
    for (char& c : number) {
        if (c == ',') {
            c = '.';
        }
    }
    return HasNumberForm(number, ignored);
}

const std::string kBeyondRange = " is beyond 1E150 in magnitude.";

struct FileRules {
    char Separator = ',';
    char Decimal = '.';
    int CommaLine = 0; // the first data line with a decimal comma
};

// What is wrong with one data field, as the end of a sentence; empty when its
// number is in `value`.
std::string FieldProblem(const std::string& text, const FileRules& rules, double& value) {
    if (text.empty()) {
        return " is empty.";
    }
    const std::string shown = ": " + Quoted(text);
    if (rules.Decimal == ',' && HasChar(text, '.')) {
        return shown +
               " has a decimal point, but the numbers of this file have decimal commas "
               "(line " +
               std::to_string(rules.CommaLine) + ").";
    }
    if (rules.Decimal == '.' && HasChar(text, ',')) {
        return shown + " is not a number (in a comma-separated file the decimal separator is "
                       "the point).";
    }
    std::string number = text;
    for (char& c : number) {
        if (c == ',') {
            c = '.';
        }
    }
    char exponentSign = '+';
    if (!ParseReal(number, value)) {
        if (!HasNumberForm(number, exponentSign)) {
            return shown + " is not a number.";
        }
        return exponentSign == '-' ? shown + " is too close to zero to be held as a number."
                                   : shown + kBeyondRange;
    }
    if (!(std::fabs(value) <= kLargestColumnValue)) {
        return shown + kBeyondRange;
    }
    return std::string();
}

std::string ColumnsText(size_t count) {
    return std::to_string(count) + (count == 1 ? " column" : " columns");
}

CsvTable ReadColumns(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        throw Refusal{0, "it is UTF-16 text; please save it as CSV (UTF-8 or plain) or as text "
                         "with tabs."};
    }
    FileRules rules;
    rules.Separator = DetectSeparator(text);
    const std::vector<Record> records = SplitRecords(text, rules.Separator);
    if (records.empty()) {
        throw Refusal{0, "it holds no data."};
    }

    const Record& first = records.front();
    const size_t columns = first.Fields.size();
    if (columns != 2 && columns != 3) {
        throw Refusal{first.Line, "line " + std::to_string(first.Line) + " has " +
                                      ColumnsText(columns) +
                                      "; there can be 2 (Y and X) or 3 (Y, X and Z)."};
    }
    bool header = false;
    for (const std::string& field : first.Fields) {
        header = header || !IsNumber(field, rules.Separator);
    }
    const size_t firstData = header ? 1 : 0;
    if (rules.Separator != ',') {
        for (size_t r = firstData; r < records.size() && rules.CommaLine == 0; ++r) {
            for (const std::string& field : records[r].Fields) {
                if (HasChar(field, ',')) {
                    rules.Decimal = ',';
                    rules.CommaLine = records[r].Line;
                    break;
                }
            }
        }
    }

    CsvTable table;
    std::vector<double>* targets[] = {&table.Y, &table.X, &table.Z};
    for (size_t r = firstData; r < records.size(); ++r) {
        const Record& record = records[r];
        const std::string line = "line " + std::to_string(record.Line);
        if (record.Fields.size() != columns) {
            throw Refusal{record.Line, line + " has " + ColumnsText(record.Fields.size()) +
                                           ", line " + std::to_string(first.Line) + " has " +
                                           std::to_string(columns) + "."};
        }
        for (size_t c = 0; c < columns; ++c) {
            double value = 0;
            const std::string problem = FieldProblem(record.Fields[c], rules, value);
            if (!problem.empty()) {
                throw Refusal{record.Line,
                              line + ", column " + std::to_string(c + 1) + " (" + kColumnNames[c] +
                                  ")" + problem,
                              problem.ends_with(kBeyondRange)};
            }
            targets[c]->push_back(value);
        }
    }
    const size_t rows = table.Y.size();
    if (rows < static_cast<size_t>(kFewestColumnRows)) {
        const std::string held = rows == 0   ? "no data rows"
                                 : rows == 1 ? "only 1 data row"
                                             : "only " + std::to_string(rows) + " data rows";
        throw Refusal{0, "it holds " + held + "; at least " + std::to_string(kFewestColumnRows) +
                             " are needed."};
    }
    table.Separator = rules.Separator;
    table.DecimalSeparator = rules.Decimal;
    table.Columns = static_cast<int>(columns);
    if (header) {
        table.Header = first.Fields;
    }
    return table;
}

} // namespace

CsvTable ReadCsvText(std::string_view text, const std::string& fileName) {
    try {
        return ReadColumns(text);
    } catch (const Refusal& refusal) {
        const std::string message =
            "The file \"" + fileName + "\" could not be read: " + refusal.Sentence;
        if (refusal.BeyondRange) {
            throw ValueBeyondRangeError(message, refusal.Line);
        }
        throw ReadError(message, refusal.Line);
    }
}

} // namespace brekka
