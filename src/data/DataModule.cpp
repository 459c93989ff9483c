// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/DataModule.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "data/CsvReader.h"
#include "text/Blanks.h"
#include "text/FileName.h"
#include "text/NumberFormat.h"
#include "text/SafeFile.h"
#include "text/TextFile.h"

namespace brekka {
namespace {

constexpr int kSerialWidth = 5;
constexpr int kYWidth = 10;
constexpr int kXZWidth = 13;
constexpr int kPlainDecimals = 2;
// More digits than this are noise of the binary representation to the user.
constexpr int kMaxSignificantDigits = 15;
constexpr int kHeaderLines = 11;

// The next field of a data row (fields stand between blanks and tabs), taken off
// the front of `rest`; empty when none is left.
std::string_view NextField(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) {
        ++start;
    }
    size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') {
        ++end;
    }
    const std::string_view field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return field;
}

bool ReadsBackAs(const std::string& text, double value) {
    double parsed = 0;
    return ParseReal(text, parsed) && parsed == value;
}

// Digits from the first non-zero one to the end of the mantissa.
int SignificantDigits(const std::string& text) {
    int count = 0;
    bool started = false;
    for (char c : text) {
        if (c == 'E' || c == 'e') {
            break;
        }
        if (c >= '1' && c <= '9') {
            started = true;
        }
        if (started && c >= '0' && c <= '9') {
            ++count;
        }
    }
    return count;
}

// Decimals of the shortest text that reads back as `value`; no fixed text with
// fewer decimals can read back, so the search for more decimals starts here.
int ShortestDecimals(double value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    int digits = SignificantDigits(text.substr(0, e));
    return digits - 1 - exponent;
}

std::string FixedText(double value, int decimals) {
    return std::string(TrimBlanks(RealField(value, 0, decimals)));
}

// Magnitudes from 1E36 on are written in the scientific form of the field.
std::string ScientificText(double value, int digits) {
    return std::string(TrimBlanks(ScientificField(value, digits + 8)));
}

// The value as the field shows it, without padding. Two decimals when they hold
// the value exactly, so files of 2-decimal data look as they always have; other
// values get just enough digits to be read back unchanged, within the limit of
// significant digits (at the limit the value is as close as the digits allow).
std::string ValueText(double value, int width) {
    std::string plain(TrimBlanks(RealField(value, width, kPlainDecimals)));
    if (ReadsBackAs(plain, value)) {
        return plain;
    }
    if (std::fabs(value) >= 1e36) {
        int digits = width < 10 ? 2 : width - 8;
        for (++digits; digits <= kMaxSignificantDigits; ++digits) {
            std::string text = ScientificText(value, digits);
            if (ReadsBackAs(text, value)) {
                return text;
            }
        }
        // Rounded to the limit of digits, the values next to the largest double
        // pass it and could not be read back; the nearest digits towards zero can.
        double near = value;
        std::string text = ScientificText(near, kMaxSignificantDigits);
        double parsed = 0;
        while (!ParseReal(text, parsed)) {
            near = std::nextafter(near, 0.0);
            text = ScientificText(near, kMaxSignificantDigits);
        }
        return text;
    }
    const int start = std::max(kPlainDecimals + 1, ShortestDecimals(value));
    int decimals = start;
    for (;; ++decimals) {
        std::string text = FixedText(value, decimals);
        if (SignificantDigits(text) > kMaxSignificantDigits) {
            break;
        }
        if (ReadsBackAs(text, value)) {
            return text;
        }
    }
    if (decimals > start) {
        return FixedText(value, decimals - 1);
    }
    for (decimals = start - 1; decimals > kPlainDecimals; --decimals) {
        std::string text = FixedText(value, decimals);
        if (SignificantDigits(text) <= kMaxSignificantDigits) {
            return text;
        }
    }
    return plain;
}

// Right-aligned in the field; a text that reaches the start of its field gets a
// blank before it, or it would run into the previous number and the row could not
// be read back.
std::string ValueField(double value, int width) {
    std::string text = ValueText(value, width);
    if (static_cast<int>(text.size()) >= width) {
        return " " + text;
    }
    return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string CouldNotOpenMessage(const std::string& fileName) {
    return "The file \"" + fileName +
           "\"could not be opened. It may be in use by another program,  or the programmer "
           "should incorporate more time.";
}

bool IsDirectory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The file and the system's reason why it cannot be read, after a blank; empty when
// the reason is not known.
std::string ReadFailureText(const std::string& path) {
    if (IsDirectory(path)) {
        return " " + FileErrorText(path, EISDIR);
    }
    // Non-blocking, or a named pipe without a writer would wait here for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return " " + FileErrorText(path, errno);
    }
    ::close(fd);
    return {};
}

// A text saved as UTF-16 starts with its byte-order mark, or without one has a
// zero byte beside every character of plain text.
bool LooksLikeUtf16(std::string_view firstLine) {
    return firstLine.substr(0, 2) == "\xFF\xFE" || firstLine.substr(0, 2) == "\xFE\xFF" ||
           firstLine.find('\0') != std::string_view::npos;
}

// Why a field of a data row is not what the row needs, for the message.
std::string FieldProblem(std::string_view field, bool whole) {
    if (field.empty()) {
        return "a value is missing";
    }
    std::string shown = "\"";
    shown.append(field);
    shown += '"';
    if (whole) {
        return shown + " is not a whole number";
    }
    return HasRealForm(field) ? shown + " is beyond the range of numbers"
                              : shown + " is not a number";
}

// A title is one line of the input file and of the report: control characters
// (a quoted header may hold line ends) become blanks, runs of blanks one, and a
// long column name is cut, never inside a UTF-8 character.
std::string TitleText(const std::string& text, size_t limit = std::string::npos) {
    std::string line;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        const char shown = u < 0x20 || u == 0x7F ? ' ' : c;
        if (shown != ' ' || line.empty() || line.back() != ' ') {
            line += shown;
        }
    }
    line = std::string(TrimBlanks(line));
    if (line.size() > limit) {
        size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        line = std::string(TrimBlanks(line.substr(0, cut)));
    }
    return line;
}

// "Y: yield; X: depth; Z: salinity" from the header, "column 2" for a column
// without name.
std::string ColumnTitles(const CsvTable& table) {
    constexpr size_t kNameLimit = 40;
    const char* const names[] = {"Y", "X", "Z"};
    std::string titles;
    for (int c = 0; c < table.Columns; ++c) {
        const size_t k = static_cast<size_t>(c);
        std::string name = k < table.Header.size() ? TitleText(table.Header[k], kNameLimit) : "";
        if (name.empty()) {
            name = "column " + std::to_string(c + 1);
        }
        titles += (c > 0 ? "; " : "") + std::string(names[c]) + ": " + name;
    }
    return titles;
}

} // namespace

TDMBrekka::TDMBrekka(MessageSink& messages) : messages_(messages) {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) {
        FileName = current.string();
    }
    ResetToDefault();
}

void TDMBrekka::ResetToDefault() {
    Title1.clear();
    Title2.clear();
    NrOfVar = 1;
    VarOption = 0;
    SerialNr.clear();
    YData.clear();
    XData.clear();
    ZData.clear();
    Resize(15);
}

void TDMBrekka::Resize(int nrOfData) {
    if (nrOfData < 0) {
        nrOfData = 0;
    }
    const size_t oldSize = SerialNr.size();
    const size_t size = static_cast<size_t>(nrOfData);
    SerialNr.resize(size);
    for (size_t i = oldSize; i < size; ++i) {
        SerialNr[i] = static_cast<int>(i) + 1;
    }
    YData.resize(size, 0.0);
    XData.resize(size, 0.0);
    ZData.resize(size, 0.0);
    NrOfData = nrOfData;
}

bool TDMBrekka::WriteInputFile() {
    const bool twoVariables = NrOfVar != 1;
    const size_t rows = NrOfData > 0 ? static_cast<size_t>(NrOfData) : 0;
    if (YData.size() < rows || XData.size() < rows || (twoVariables && ZData.size() < rows)) {
        ShowProgramError("The data set holds fewer values than its " + std::to_string(NrOfData) +
                         " rows; the file \"" + FileName + "\" was not written.");
        return false;
    }
    // A value that is not a number could never be read back, so nothing is
    // written (and no existing file replaced) while one is present.
    for (size_t i = 0; i < rows; ++i) {
        if (!std::isfinite(YData[i]) || !std::isfinite(XData[i]) ||
            (twoVariables && !std::isfinite(ZData[i]))) {
            messages_.ShowMessage("Row " + std::to_string(i + 1) +
                                  " of the data set holds a value that is not a finite number. "
                                  "The file \"" +
                                  FileName + "\" was not written.");
            return false;
        }
    }

    TextFileWriter file;
    // The user's own data: on the disk before it replaces the earlier version.
    file.SetSyncToDisk(true);
    if (!file.Open(FileName)) {
        messages_.ShowMessage(CouldNotOpenMessage(FileName) + " " + file.ErrorText());
        return false;
    }
    file.WriteLine(Title1);
    file.WriteLine(Title2);
    file.WriteLine(" File name:  " + FileName);
    file.WriteLine(" Number of independent variables:  " + std::to_string(NrOfVar));
    file.WriteLine(" Number of data sets:  " + std::to_string(NrOfData));
    if (!twoVariables) {
        file.WriteLine();
        file.WriteLine();
        file.WriteLine("          Dependent    independent");
        file.WriteLine("Serial    variable     variable");
        file.WriteLine("number    Y            X");
        file.WriteLine("----------------------------------");
    } else {
        file.WriteLine();
        file.WriteLine("                       First          Second");
        file.WriteLine("          Dependent    independent    independent");
        file.WriteLine("Serial    variable     variable       variable");
        file.WriteLine("number    Y            X              Z");
        file.WriteLine("-------------------------------------------------");
    }
    for (size_t i = 0; i < rows; ++i) {
        std::string row = IntField(static_cast<long long>(i) + 1, kSerialWidth);
        row += ' ';
        row += ValueField(YData[i], kYWidth);
        row += ValueField(XData[i], kXZWidth);
        if (twoVariables) {
            row += ValueField(ZData[i], kXZWidth);
        }
        file.WriteLine(row);
    }
    if (!file.Close()) {
        messages_.ShowMessage("The file \"" + FileName +
                              "\" could not be written completely. The disk may be full or the "
                              "file may be in use by another program. " +
                              file.ErrorText() + ". The file was left as it was.");
        return false;
    }
    return true;
}

namespace {

// An input file's contents, read whole before the data set takes them over.
struct InputFileData {
    std::string Title1;
    std::string Title2;
    int NrOfVar = 1;
    std::vector<double> Y;
    std::vector<double> X;
    std::vector<double> Z;
};

[[noreturn]] void Damaged(const std::string& fileName, int line, const std::string& what) {
    throw ReadError("The input file \"" + fileName + "\" is damaged: line " + std::to_string(line) +
                        " " + what,
                    line);
}

// The number that follows the label of a header line; false when there is none.
bool ReadHeaderNumber(TextReader& reader, int labelLength, long long& number) {
    reader.SkipChars(labelLength);
    if (reader.RestOfLineIsBlank()) {
        return false;
    }
    try {
        number = reader.ReadInteger();
    } catch (const TextReadError&) {
        return false;
    }
    reader.SkipLine();
    return true;
}

// Reads the input file `fileName`; throws ReadError when it cannot.
InputFileData ReadInputData(const std::string& fileName) {
    TextReader reader;
    if (IsDirectory(fileName) || !reader.Open(fileName)) {
        throw ReadError(CouldNotOpenMessage(fileName) + ReadFailureText(fileName));
    }
    auto requireLine = [&reader, &fileName](int line) {
        if (reader.AtEnd()) {
            Damaged(fileName, line, "is missing.");
        }
    };

    InputFileData data;
    requireLine(1);
    data.Title1 = reader.ReadLine();
    if (LooksLikeUtf16(data.Title1)) {
        throw ReadError("The file \"" + fileName +
                        "\" could not be read: it is UTF-16 text; please save it as plain "
                        "text (UTF-8) and open it again.");
    }
    requireLine(2);
    data.Title2 = reader.ReadLine();
    requireLine(3);
    reader.SkipLine();

    requireLine(4);
    long long nrOfVar = 0;
    if (!ReadHeaderNumber(reader, 33, nrOfVar)) {
        Damaged(fileName, 4, "does not give the number of independent variables.");
    }
    if (nrOfVar != 1 && nrOfVar != 2) {
        Damaged(fileName, 4,
                "gives " + std::to_string(nrOfVar) +
                    " independent variables; there can be 1 or 2.");
    }
    data.NrOfVar = static_cast<int>(nrOfVar);
    requireLine(5);
    // The count itself is not used: the rows that follow decide how many there are.
    long long statedCount = 0;
    if (!ReadHeaderNumber(reader, 22, statedCount)) {
        Damaged(fileName, 5, "does not give the number of data sets.");
    }
    for (int line = 6; line <= kHeaderLines; ++line) {
        requireLine(line);
        reader.SkipLine();
    }

    while (!reader.AtEnd()) {
        const int lineNumber = reader.LineNumber();
        std::string_view line = reader.ReadLineView();
        std::string_view serial = NextField(line);
        if (serial.empty()) {
            continue; // a blank line
        }
        long long number = 0;
        double values[3] = {0, 0, 0};
        // The rows are numbered anew; the serial number only has to be one.
        std::string problem = ParseInteger(serial, number) ? "" : FieldProblem(serial, true);
        for (int k = 0; problem.empty() && k < 1 + data.NrOfVar; ++k) {
            const std::string_view field = NextField(line);
            if (!ParseReal(field, values[k])) {
                problem = FieldProblem(field, false);
            }
        }
        if (!problem.empty()) {
            throw ReadError("A program error occurred.Real numbers in the inputfile \"" + fileName +
                                "\" are corrupt: line " + std::to_string(lineNumber) + ": " +
                                problem + ".",
                            lineNumber);
        }
        data.Y.push_back(values[0]);
        data.X.push_back(values[1]);
        data.Z.push_back(values[2]);
    }
    if (data.Y.empty()) {
        throw ReadError("The input file \"" + fileName + "\" holds no data rows.");
    }
    if (data.Y.size() < static_cast<size_t>(kFewestDataRows)) {
        throw ReadError(kTooFewDataRowsMessage);
    }
    return data;
}

CsvTable ReadColumnData(const std::string& fileName) {
    std::string text;
    if (IsDirectory(fileName) || !ReadWholeFile(fileName, text)) {
        throw ReadError(CouldNotOpenMessage(fileName) + ReadFailureText(fileName));
    }
    return ReadCsvText(text, fileName);
}

void TakeInputData(TDMBrekka& dm, InputFileData data) {
    dm.Title1 = std::move(data.Title1);
    dm.Title2 = std::move(data.Title2);
    dm.NrOfVar = data.NrOfVar;
    dm.NrOfData = static_cast<int>(data.Y.size());
    dm.SerialNr.resize(data.Y.size());
    for (size_t i = 0; i < dm.SerialNr.size(); ++i) {
        dm.SerialNr[i] = static_cast<int>(i) + 1;
    }
    dm.YData = std::move(data.Y);
    dm.XData = std::move(data.X);
    dm.ZData = std::move(data.Z);
}

void TakeColumns(TDMBrekka& dm, CsvTable table) {
    const size_t rows = table.Y.size();
    dm.Title1 = TitleText(std::filesystem::path(dm.FileName).filename().string());
    dm.Title2 = ColumnTitles(table);
    dm.NrOfVar = table.Columns - 1;
    dm.NrOfData = static_cast<int>(rows);
    dm.SerialNr.resize(rows);
    for (size_t i = 0; i < rows; ++i) {
        dm.SerialNr[i] = static_cast<int>(i) + 1;
    }
    dm.YData = std::move(table.Y);
    dm.XData = std::move(table.X);
    dm.ZData = table.Columns == 3 ? std::move(table.Z) : std::vector<double>(rows, 0.0);
}

} // namespace

bool TDMBrekka::ReadInputFile() {
    ValueBeyondRange = false;
    try {
        if (IsColumnFileName(FileName)) {
            TakeColumns(*this, ReadColumnData(FileName));
        } else {
            TakeInputData(*this, ReadInputData(FileName));
        }
    } catch (const ValueBeyondRangeError& error) {
        ValueBeyondRange = true;
        messages_.ShowMessage(error.what());
        return false;
    } catch (const ReadError& error) {
        messages_.ShowMessage(error.what());
        return false;
    }
    return true;
}

bool TDMBrekka::StringToFloat(const std::string& text, double& value, RunSettings& settings) const {
    const std::string trimmed(TrimBlanks(text));
    const char separator = settings.DecimalSeparator;
    std::string local = trimmed;
    bool ok = false;
    if (separator == '.') {
        ok = ParseReal(local, value);
    } else if (local.find('.') == std::string::npos) {
        for (char& c : local) {
            if (c == separator) {
                c = '.';
            }
        }
        ok = ParseReal(local, value);
    }
    if (!ok && separator == ',') {
        // A point typed where the comma is expected: from now on the point holds.
        settings.DecimalSeparator = '.';
        ok = ParseReal(trimmed, value);
    }
    return ok;
}

bool TDMBrekka::ReadResultFile(const std::string& name, const std::string& kind,
                               bool removeShortResult) {
    TextReader reader;
    if (IsDirectory(name) || !reader.Open(name)) {
        if (kind == ".out") {
            messages_.ShowMessage("The file \"" + name +
                                  "\"could not be opened. It may be damaged or in use by "
                                  "another program.");
        } else {
            messages_.ShowMessage("The anova file \"" + name +
                                  "\"could not be found. Please go to the input tabsheet and "
                                  "run the program again to create it.");
        }
        return false;
    }
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    if (lines.size() < 2) {
        if (removeShortResult) {
            std::error_code ignored;
            std::filesystem::remove(FileName, ignored);
            FileName = ChangeFileExt(FileName, ".var");
            std::filesystem::remove(FileName, ignored);
        }
        messages_.ShowMessage(" The output file is invalid due to inadequate input data");
        return false;
    }
    OutputLines = std::move(lines);
    NrOfOutputLines = static_cast<int>(OutputLines.size());
    return true;
}

void TDMBrekka::ShowProgramError(const std::string& message) {
    messages_.ShowMessage("A program error occurred." + message);
}

bool IsColumnFileName(const std::string& fileName) {
    const std::string extension = LowerCaseExtension(fileName);
    return extension == ".csv" || extension == ".txt";
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    size_t nameStart = fileName.find_last_of("/\\");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::string name = fileName.substr(nameStart);
    size_t dot = fileName.find_last_of('.');
    // A leading dot names a hidden file rather than starting an extension.
    if (dot == std::string::npos || dot <= nameStart || name == "..") {
        return fileName + extension;
    }
    return fileName.substr(0, dot) + extension;
}

} // namespace brekka
