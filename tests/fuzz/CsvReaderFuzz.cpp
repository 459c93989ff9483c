// SPDX-License-Identifier: GPL-3.0-or-later
// Spreadsheet columns on any text: the reader gives 2 or 3 full columns of at
// least 3 finite values within the limit, which written out again in the same
// separators read back the same, or it refuses with a sentence about a line of
// the text. Read from a .csv file, the data set is sound and holds those values,
// or the file is refused with one message and the data set is as it was.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "DataSetChecks.h"
#include "FuzzSupport.h"
#include "data/CsvReader.h"
#include "data/DataModule.h"

using namespace brekka;
using namespace brekka::fuzz;

namespace {

// Counts the lines a refusal may name: one, plus one for each line end, where "\r\n" counts once
// and a lone '\r' counts too; for "a\r\nb\rc" the count goes 1, 2 at the '\n', 3 at the second
// '\r', and a trailing end still adds a line, so "a\n" gives 2.
int LineCount(const std::string& text) {
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++lines;
        }
    }
    return lines;
}

// Quotes a header name and doubles each quote inside it, so a"b becomes "a""b" and a name holding
// the separator stays one field.
std::string Field(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// std::to_chars with no format gives the shortest text that reads back to the same double; only
// the '.' is then swapped for the table's decimal separator, and exponent letters stay as they
// are.
std::string Number(double value, char decimal) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == '.') {
            c = decimal;
        }
    }
    return text;
}

// The table as a spreadsheet would save it with the same separators.
std::string Written(const CsvTable& table) {
    // The header line ends in "\r\n" and the rows in "\n", so one written text holds both line
    // ends; no header line is written when the table has none.
    const char separator = table.Separator;
    std::string text;
    for (size_t c = 0; c < table.Header.size(); ++c) {
        text += (c ? std::string(1, separator) : "") + Field(table.Header[c]);
    }
    if (!table.Header.empty()) {
        text += "\r\n";
    }
    for (size_t i = 0; i < table.Y.size(); ++i) {
        text += Number(table.Y[i], table.DecimalSeparator) + separator +
                Number(table.X[i], table.DecimalSeparator);
        if (table.Columns == 3) {
            text += separator + Number(table.Z[i], table.DecimalSeparator);
        }
        text += "\n";
    }
    return text;
}

// The shape every accepted table must have: 2 or 3 columns, at least kFewestColumnRows rows, X as
// long as Y, Z empty unless there are 3 columns, no header or one name per column.
void CheckTable(const CsvTable& table) {
    FUZZ_CHECK(table.Columns == 2 || table.Columns == 3, std::to_string(table.Columns));
    const size_t rows = table.Y.size();
    FUZZ_CHECK(rows >= static_cast<size_t>(kFewestColumnRows), std::to_string(rows));
    FUZZ_CHECK(table.X.size() == rows && table.Z.size() == (table.Columns == 3 ? rows : 0),
               "columns of different lengths");
    FUZZ_CHECK(table.Header.empty() || table.Header.size() == static_cast<size_t>(table.Columns),
               std::to_string(table.Header.size()));
    // Z is walked for two-column tables too, where it is empty and adds no checks.
    for (const std::vector<double>* column : {&table.Y, &table.X, &table.Z}) {
        for (double value : *column) {
            FUZZ_CHECK(std::isfinite(value) && std::fabs(value) <= kLargestColumnValue,
                       std::to_string(value));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    // A refusal of the text must start with this prefix and go on to give some reason.
    const std::string refused = "The file \"data.csv\" could not be read: ";
    std::optional<CsvTable> table;
    std::string error;
    int errorLine = 0;
    try {
        table = ReadCsvText(text, "data.csv");
    } catch (const ReadError& refusal) {
        error = refusal.what();
        errorLine = refusal.Line();
    }
    if (!table) {
        FUZZ_CHECK(error.rfind(refused, 0) == 0 && error.size() > refused.size(),
                   "a refusal without a reason");
        error.erase(0, refused.size());
        // A line of 0 means the refusal names no line; any other line must lie within the text and
        // the reason must open with "line N".
        FUZZ_CHECK(errorLine >= 0 && errorLine <= LineCount(text), std::to_string(errorLine));
        FUZZ_CHECK(errorLine == 0 || error.rfind("line " + std::to_string(errorLine), 0) == 0,
                   error);
    } else {
        CheckTable(*table);
        CsvTable again;
        try {
            // The rewritten text must be accepted and give exactly equal values, not just close
            // ones, because Number writes each value exactly.
            again = ReadCsvText(Written(*table), "again.csv");
        } catch (const ReadError& refusal) {
            FUZZ_CHECK(false, refusal.what());
        }
        FUZZ_CHECK(again.Y == table->Y && again.X == table->X && again.Z == table->Z,
                   "values changed on writing");
        FUZZ_CHECK(again.Header == table->Header, "header changed on writing");
        FUZZ_CHECK(again.Separator == table->Separator, "separator changed");
    }

    const ProcessTempDir& dir = TempDir();
    const std::string path = dir.File("data.csv");
    WriteBytes(path, bytes, size);
    RecordingMessageSink sink;
    TDMBrekka data(sink);
    data.FileName = path;
    // The data set is filled with values no file gives, so a refused read that touched any field
    // shows in SameDataSet.
    FillDistinctly(data);
    RecordingMessageSink beforeSink;
    TDMBrekka before(beforeSink);
    CopyDataSet(data, before);
    // The file and the text must agree: a refused file needs a refused text, and its single
    // message is the text's reason under the file's full path.
    if (!data.ReadInputFile()) {
        FUZZ_CHECK(!table, "the file was refused, the text not");
        FUZZ_CHECK(SameDataSet(data, before), "a failed read changed the data set");
        FUZZ_CHECK(sink.messages.size() == 1, std::to_string(sink.messages.size()));
        FUZZ_CHECK(sink.messages[0] == "The file \"" + path + "\" could not be read: " + error,
                   sink.messages[0]);
        return 0;
    }
    FUZZ_CHECK(table.has_value(), "the file was read, the text refused");
    // The detail reads the first message only when the check fails, and then there is one.
    FUZZ_CHECK(sink.messages.empty(), sink.messages[0]);
    CheckSound(data);
    // NrOfVar is the column count less one; Z is left to CheckSound and the round trip.
    FUZZ_CHECK(data.NrOfVar == table->Columns - 1 && data.YData == table->Y &&
                   data.XData == table->X,
               "the data set differs from the columns");
    FUZZ_CHECK(data.Title1 == "data.csv", data.Title1);
    FUZZ_CHECK(data.Title2.find_first_of("\r\n") == std::string::npos, data.Title2);
    CheckInputFileRoundTrip(data, dir);
    return 0;
}
