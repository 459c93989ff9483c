// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "data/DataModule.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

using namespace brekka;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;

namespace {

// Opens in binary mode so no newline translation happens and each test controls CR LF versus LF
// exactly; the stream closes and flushes when `out` leaves scope, before the caller reads or
// parses the file.
void WriteBytes(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Ends every line with CR LF, including the last one; an empty vector gives an empty string.
// Expected writer output is built this way, so the tests require CR LF after every line the writer
// emits.
std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

const std::vector<std::string> kOneVariableHeading = {"",
                                                      "",
                                                      "          Dependent    independent",
                                                      "Serial    variable     variable",
                                                      "number    Y            X",
                                                      "----------------------------------"};

// Lines 1 to 11 of an input file as another writer might have left them.
std::string Header(int nrOfVar, int count) {
    std::vector<std::string> lines = {"Title one", "Title two", " File name:  x.inp",
                                      " Number of independent variables:  " +
                                          std::to_string(nrOfVar),
                                      " Number of data sets:  " + std::to_string(count)};
    lines.insert(lines.end(), kOneVariableHeading.begin(), kOneVariableHeading.end());
    return CrLf(lines);
}

// Resize comes first so SerialNr and NrOfData follow the length of y; the three columns are then
// replaced outright. Z defaults to zeros of y's length, and callers keep x the same length as y.
void SetData(TDMBrekka& dm, int nrOfVar, const std::vector<double>& y, const std::vector<double>& x,
             const std::vector<double>& z = {}) {
    dm.NrOfVar = nrOfVar;
    dm.Resize(static_cast<int>(y.size()));
    dm.YData = y;
    dm.XData = x;
    dm.ZData = z.empty() ? std::vector<double>(y.size(), 0.0) : z;
}

// Members are built in declaration order, so `sink` exists before `dm` is given it; each test gets
// its own temporary directory, and Path turns a bare name into a file inside it.
class DataModuleFile : public ::testing::Test {
protected:
    TempDir dir;
    RecordingMessageSink sink;
    TDMBrekka dm{sink};
    std::string Path(const std::string& name) const { return dir.File(name).string(); }
};

} // namespace

TEST(DataModule, StartsWithFifteenRowsOfZerosInTheWorkingDirectory) {
    RecordingMessageSink sink;
    TDMBrekka dm(sink);
    EXPECT_EQ(dm.FileName, std::filesystem::current_path().string());
    EXPECT_EQ(dm.NrOfData, 15);
    EXPECT_EQ(dm.NrOfVar, 1);
    EXPECT_TRUE(dm.Title1.empty() && dm.Title2.empty());
    ASSERT_EQ(dm.SerialNr.size(), 15u);
    EXPECT_EQ(dm.SerialNr.front(), 1);
    EXPECT_EQ(dm.SerialNr.back(), 15);
    EXPECT_EQ(dm.YData, std::vector<double>(15, 0.0));
    EXPECT_EQ(dm.ZData.size(), 15u);

    // Growing from 15 to 17 rows must keep existing values, fill the new rows with zeros and
    // extend the serials to 17.
    dm.YData[2] = 7.5;
    dm.Resize(17);
    EXPECT_EQ(dm.YData[2], 7.5);
    EXPECT_EQ(dm.XData[16], 0.0);
    EXPECT_EQ(dm.SerialNr[16], 17);
    EXPECT_TRUE(sink.messages.empty());
}

// In the expected rows the serial is right-aligned in 5 characters, then Y takes 11 and X 13
// characters, so "   10" lines up with "    9". The empty titles still produce two empty lines.
TEST_F(DataModuleFile, DefaultDataSetIsWrittenInThePlainLayout) {
    dm.FileName = Path("zeros.inp");
    ASSERT_TRUE(dm.WriteInputFile());
    std::vector<std::string> lines = {"", "", " File name:  " + dm.FileName,
                                      " Number of independent variables:  1",
                                      " Number of data sets:  15"};
    lines.insert(lines.end(), kOneVariableHeading.begin(), kOneVariableHeading.end());
    for (int i = 1; i <= 9; ++i) {
        lines.push_back("    " + std::to_string(i) + "       0.00         0.00");
    }
    for (int i = 10; i <= 15; ++i) {
        lines.push_back("   " + std::to_string(i) + "       0.00         0.00");
    }
    EXPECT_EQ(ReadWhole(dm.FileName), CrLf(lines));
}

// The rows below show the field rule: two blanks and Y at least 9 wide, then one blank and X at
// least 12 wide, widening when needed. For example, 1e20 takes 24 characters in fixed notation
// after its two blanks, and 1/3 takes 17 characters after one blank.
TEST_F(DataModuleFile, OneVariableRowsKeepEveryValue) {
    dm.FileName = Path("one.inp");
    dm.Title1 = "Yield against depth";
    dm.Title2 = "Y t/ha, X m";
    // 12.3456 needs 4 decimals; 0.125 is a binary tie that 2 decimals would lose;
    // 1/3 needs 16 digits, so it gets the 15 that are allowed.
    SetData(dm, 1, {12.3456, 0.125, -1234567.5, 1e20}, {0.5, 1.0 / 3.0, 120, -0.05});
    ASSERT_TRUE(dm.WriteInputFile());
    std::vector<std::string> lines = {
        "Yield against depth", "Y t/ha, X m", " File name:  " + dm.FileName,
        " Number of independent variables:  1", " Number of data sets:  4"};
    lines.insert(lines.end(), kOneVariableHeading.begin(), kOneVariableHeading.end());
    lines.push_back("    1    12.3456         0.50");
    lines.push_back("    2      0.125 0.333333333333333");
    lines.push_back("    3  -1234567.50       120.00");
    lines.push_back("    4  100000000000000000000.00        -0.05");
    EXPECT_EQ(ReadWhole(dm.FileName), CrLf(lines));
    EXPECT_TRUE(sink.messages.empty());
}

// With two variables the heading gains a "First/Second" line and a Z column, and the rule grows to
// 49 dashes. Z follows X's rule: one blank and at least 12 wide. Here 0.005 keeps three decimals
// and -4.25 two.
TEST_F(DataModuleFile, TwoVariableRowsGetTheirHeadingAndZ) {
    dm.FileName = Path("two.inp");
    dm.Title1 = "T1";
    SetData(dm, 2, {2, 1234567.5}, {3.5, -123456789.25}, {-4.25, 0.005});
    ASSERT_TRUE(dm.WriteInputFile());
    EXPECT_EQ(ReadWhole(dm.FileName),
              CrLf({"T1", "", " File name:  " + dm.FileName, " Number of independent variables:  2",
                    " Number of data sets:  2", "", "                       First          Second",
                    "          Dependent    independent    independent",
                    "Serial    variable     variable       variable",
                    "number    Y            X              Z",
                    "-------------------------------------------------",
                    "    1       2.00         3.50        -4.25",
                    "    2  1234567.50 -123456789.25        0.005"}));
}

// The values cover a subnormal, huge and tiny exponents and digits past the 15th; x is y reversed,
// so each row carries different values per column. Vector equality treats -0.0 and 0.0 as equal,
// so the sign of zero is not checked here.
TEST_F(DataModuleFile, RoundTripGivesBackEveryDoubleExactly) {
    const std::vector<double> y = {
        0.1,    1.005, 0.125,    1.0 / 1024,   1e20, -123456789012.5, 1e15 + 0.5, 2.5e-300,
        5e-324, 1e40,  -3.3e100, 1.2345678e37, -0.0, 123456.789};
    std::vector<double> x(y.rbegin(), y.rend());
    const std::vector<double> z = {
        3.14159265358979, -2.5e-5, 1e36,    -1e36,         9.87654321e-10, 0.3,
        1234567890.12345, 42,      -17.125, 6.02214076e23, 1.6e-19,        999999999999.99,
        -0.001,           7};
    dm.FileName = Path("round.inp");
    // Leading and trailing blanks in a title must survive the write and the read.
    dm.Title1 = "  leading blanks stay ";
    dm.Title2 = "second";
    SetData(dm, 2, y, x, z);
    ASSERT_TRUE(dm.WriteInputFile());

    RecordingMessageSink otherSink;
    TDMBrekka other(otherSink);
    other.FileName = dm.FileName;
    ASSERT_TRUE(other.ReadInputFile()) << otherSink.messages.front();
    EXPECT_EQ(other.Title1, dm.Title1);
    EXPECT_EQ(other.Title2, dm.Title2);
    EXPECT_EQ(other.NrOfVar, 2);
    EXPECT_EQ(other.NrOfData, static_cast<int>(y.size()));
    EXPECT_EQ(other.YData, y);
    EXPECT_EQ(other.XData, x);
    EXPECT_EQ(other.ZData, z);
    EXPECT_TRUE(otherSink.messages.empty());
}

// Fifteen digits of the largest doubles round up past the largest finite value.
TEST_F(DataModuleFile, LargestDoublesAreWrittenSoThatTheyReadBack) {
    // The largest double, its negative and the next double below it all exceed the 15-digit value
    // quoted below, so rounding to 15 digits would carry them past the largest finite value.
    const double largest = std::numeric_limits<double>::max();
    const std::vector<double> y = {largest, -largest, std::nextafter(largest, 0.0), 1.0};
    const std::vector<double> x = {1.7976931348623155e308, 2, -1.797693134862315e308, 4};
    dm.FileName = Path("largest.inp");
    SetData(dm, 1, y, x);
    ASSERT_TRUE(dm.WriteInputFile());

    RecordingMessageSink otherSink;
    TDMBrekka other(otherSink);
    other.FileName = dm.FileName;
    ASSERT_TRUE(other.ReadInputFile()) << otherSink.messages.front();
    ASSERT_EQ(other.NrOfData, 4);
    for (size_t i = 0; i < y.size(); ++i) {
        // 1.79769313486231E+308 is the closest 15-digit value below the largest.
        EXPECT_NEAR(other.YData[i] / y[i], 1.0, 1e-14) << i;
        EXPECT_NEAR(other.XData[i] / x[i], 1.0, 1e-14) << i;
        // The magnitude may shrink but never grow, so no value reads back as infinity or fails as
        // out of range.
        EXPECT_LE(std::fabs(other.YData[i]), std::fabs(y[i])) << i;
    }
    // The three largest Y values all read back as the same 15-digit value.
    EXPECT_EQ(other.YData[0], 1.79769313486231e308);
    EXPECT_EQ(other.YData[1], -1.79769313486231e308);
    EXPECT_EQ(other.YData[2], 1.79769313486231e308);
}

TEST_F(DataModuleFile, ReaderSkipsBlankLinesAndTrustsTheRowsNotTheCount) {
    // LF line ends, blank lines, serials out of order, extra numbers after X,
    // and a count of 20 for what are three rows.
    std::string text = Header(1, 20);
    // LF-only line ends, blank and whitespace-only lines, serials 7, 3 and 9, a point with no
    // leading digit (".25"), an exponent ("5e1" gives 50), and the extra "99 junk" after X, which
    // one variable leaves unread.
    text += "\n   7  1.5  2.5\n\n  \t \n   3 -4 5e1 99 junk\n9 .25 -0.5\n\n";
    const std::string path = Path("loose.inp");
    WriteBytes(path, text);
    dm.FileName = path;
    ASSERT_TRUE(dm.ReadInputFile());
    EXPECT_EQ(dm.Title1, "Title one");
    EXPECT_EQ(dm.NrOfData, 3);
    // Serials in the file are ignored; rows are numbered 1 to 3 in file order.
    EXPECT_EQ(dm.SerialNr, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dm.YData, (std::vector<double>{1.5, -4, 0.25}));
    EXPECT_EQ(dm.XData, (std::vector<double>{2.5, 50, -0.5}));
    EXPECT_EQ(dm.ZData.size(), 3u);
    EXPECT_EQ(dm.FileName, path);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DataModuleFile, VariablesAreReadAfterAnyLabelOf33Characters) {
    std::string text =
        CrLf({"a", "b", "c", "Independent variables (count) ..:2 extra", "Data sets (count) ...:x",
              "", "", "", "", "", "", "1 2 3 4", "2 5 6 7", "3 8 9 10"});
    WriteBytes(Path("label.inp"), text);
    dm.FileName = Path("label.inp");
    ASSERT_FALSE(dm.ReadInputFile());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find("line 5"), std::string::npos) << sink.messages[0];

    // Replacing "x" with "12" makes the file readable even though only three rows follow; the same
    // object is reused after the failed read.
    text.replace(text.find(":x"), 2, ":12");
    WriteBytes(Path("label.inp"), text);
    ASSERT_TRUE(dm.ReadInputFile());
    EXPECT_EQ(dm.NrOfVar, 2);
    EXPECT_EQ(dm.ZData, (std::vector<double>{4, 7, 10}));
}

TEST_F(DataModuleFile, ManyRowsAreAccepted) {
    // Values i/8 are exact binary fractions while i/100 mostly are not, so both exact and rounded
    // decimals must survive 2500 rows.
    std::vector<double> y(2500);
    std::vector<double> x(2500);
    for (size_t i = 0; i < y.size(); ++i) {
        y[i] = static_cast<double>(i) / 8;
        x[i] = static_cast<double>(i) / 100;
    }
    dm.FileName = Path("many.inp");
    SetData(dm, 1, y, x);
    ASSERT_TRUE(dm.WriteInputFile());
    // The reset clears the columns, so matching data can only come from the file; the read expects
    // FileName to still name many.inp.
    dm.ResetToDefault();
    ASSERT_TRUE(dm.ReadInputFile());
    EXPECT_EQ(dm.NrOfData, 2500);
    EXPECT_EQ(dm.SerialNr.back(), 2500);
    EXPECT_EQ(dm.YData, y);
    EXPECT_EQ(dm.XData, x);
}

// The target already holds 4 rows, so the checks below show that a refused read keeps them
// untouched.
TEST_F(DataModuleFile, FewerThanThreeRowsAreRefusedAndThreeAreRead) {
    for (int rows : {1, 2}) {
        std::string content = Header(1, rows);
        for (int i = 1; i <= rows; ++i) {
            content += std::to_string(i) + " 1.5 " + std::to_string(i) + "\r\n";
        }
        WriteBytes(Path("few.inp"), content);
        RecordingMessageSink fewSink;
        TDMBrekka target(fewSink);
        target.FileName = Path("few.inp");
        SetData(target, 1, {1, 2, 3, 4}, {4, 5, 6, 7});
        EXPECT_FALSE(target.ReadInputFile()) << rows;
        EXPECT_EQ(fewSink.messages, std::vector<std::string>{"At least 3 data rows are needed."});
        EXPECT_EQ(target.NrOfData, 4);
        EXPECT_EQ(target.XData, (std::vector<double>{4, 5, 6, 7}));
    }
    // The third row's X is 4, not its serial 3, so the X column is told apart from the serial.
    WriteBytes(Path("three.inp"), Header(1, 3) + "1 1 1\r\n2 2 2\r\n3 3 4\r\n");
    dm.FileName = Path("three.inp");
    ASSERT_TRUE(dm.ReadInputFile());
    EXPECT_EQ(dm.NrOfData, 3);
    EXPECT_EQ(dm.XData, (std::vector<double>{1, 2, 4}));
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(DataModuleFile, DamagedFilesLeaveTheDataSetAsItWas) {
    // Every corrupt-row message starts with the program-error phrase, then the path, then the line
    // and the fault; the exact form is checked below.
    const std::string corrupt = "A program error occurred.Real numbers in the inputfile \"";
    struct Case {
        const char* name;
        std::string content;
        std::string expected;   // a piece of the one message
        std::string where = {}; // for a corrupt row: its line and what is wrong
    };
    // Two well-formed rows used as padding after a broken header, so each case fails on its header
    // and not on missing rows.
    const std::string rows = "1 1 1\r\n2 2 2\r\n";
    const std::vector<Case> cases = {
        {"empty", "", "line 1 is missing"},
        {"short", CrLf({"a", "b", "c"}), "line 4 is missing"},
        {"novar", CrLf({"a", "b", "c", " Number of independent variables:  one"}) + rows,
         "line 4 does not give"},
        {"cut4", CrLf({"a", "b", "c", " Number of independent"}) + rows, "line 4 does not give"},
        {"threevar", Header(3, 2) + rows, "line 4 gives 3"},
        {"zerovar", Header(0, 2) + rows, "line 4 gives 0"},
        {"nocount",
         CrLf({"a", "b", "c", " Number of independent variables:  1",
               " Number of data sets:  many"}) +
             rows,
         "line 5 does not give"},
        {"noheading",
         CrLf({"a", "b", "c", " Number of independent variables:  1", " Number of data sets:  2",
               "", "", "x"}),
         "line 9 is missing"},
        {"norows", Header(1, 2) + "\r\n  \r\n", "holds no data rows"},
        {"word", Header(1, 2) + "1 1 1\r\n2 2.0 two\r\n", corrupt,
         "line 13: \"two\" is not a number."},
        {"nan", Header(1, 2) + "1 nan 1\r\n", corrupt, "line 12: \"nan\" is not a number."},
        {"inf", Header(1, 2) + "1 1 -inf\r\n", corrupt, "line 12: \"-inf\" is not a number."},
        {"overflow", Header(1, 2) + "1 1e400 1\r\n", corrupt,
         "line 12: \"1e400\" is beyond the range of numbers."},
        {"serial", Header(1, 2) + "\r\n1.5 1 1\r\n", corrupt,
         "line 13: \"1.5\" is not a whole number."},
        {"fewX", Header(1, 2) + "1 1\r\n2 2 2\r\n", corrupt, "line 12: a value is missing."},
        {"fewZ", Header(2, 2) + "1 1 1 1\r\n2 2 2\r\n3 3 3 3\r\n", corrupt,
         "line 13: a value is missing."},
        {"comma", Header(1, 2) + "1 1,5 2\r\n", corrupt, "line 12: \"1,5\" is not a number."},
        // Saved as UTF-16 by an editor: a byte-order mark and a zero byte after
        // every plain character.
        {"utf16",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0",
                     8) +
             Header(1, 2) + rows,
         "it is UTF-16 text; please save it as plain text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".inp");
        WriteBytes(path, c.content);
        RecordingMessageSink damagedSink;
        TDMBrekka target(damagedSink);
        target.FileName = path;
        // The distinctive title and reversed serials make any partial overwrite by a failed read
        // show up.
        target.Title1 = "kept";
        SetData(target, 1, {1, 2, 3}, {4, 5, 6});
        target.SerialNr = {3, 2, 1};
        EXPECT_FALSE(target.ReadInputFile());
        ASSERT_EQ(damagedSink.messages.size(), 1u);
        const std::string& message = damagedSink.messages[0];
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // Corrupt-row cases get an exact comparison; all other cases only need their phrase and
        // the path somewhere in the message.
        if (c.expected == corrupt) {
            EXPECT_EQ(message, corrupt + path + "\" are corrupt: " + c.where);
        }
        EXPECT_EQ(target.FileName, path);
        EXPECT_EQ(target.Title1, "kept");
        EXPECT_EQ(target.NrOfVar, 1);
        EXPECT_EQ(target.NrOfData, 3);
        EXPECT_EQ(target.SerialNr, (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(target.YData, (std::vector<double>{1, 2, 3}));
        EXPECT_EQ(target.XData, (std::vector<double>{4, 5, 6}));
    }
}

TEST_F(DataModuleFile, FilesThatCannotBeOpenedGetTheOpenMessage) {
    // One path does not exist and the other is a directory; both must fail to open and leave the
    // 15 default rows in place.
    for (const std::string& name : {Path("missing.inp"), dir.Path().string()}) {
        dm.FileName = name;
        sink.messages.clear();
        EXPECT_FALSE(dm.ReadInputFile());
        EXPECT_EQ(dm.NrOfData, 15);
        ASSERT_EQ(sink.messages.size(), 1u);
        // The system's text, then the file and the reason.
        const std::string reason =
            name == dir.Path().string() ? "Is a directory" : "No such file or directory";
        // The message is the fixed text (with no blank before "could", and two blanks after the
        // comma), then the quoted path, a colon and the system's error text.
        EXPECT_EQ(sink.messages[0], "The file \"" + name +
                                        "\"could not be opened. It may be in use by another "
                                        "program,  or the programmer should incorporate more "
                                        "time. \"" +
                                        name + "\": " + reason);
    }
    // Writing fails when the parent directory does not exist or when the path is a directory.
    for (const std::string& name : {Path("no/such/dir.inp"), dir.Path().string()}) {
        dm.FileName = name;
        sink.messages.clear();
        EXPECT_FALSE(dm.WriteInputFile());
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_NE(sink.messages[0].find("\"could not be opened."), std::string::npos);
    }
}

TEST_F(DataModuleFile, WriterRefusesWhatCouldNotBeReadBack) {
    dm.FileName = Path("keep.inp");
    WriteBytes(dm.FileName, "old content");
    // Row numbers in the message are 1-based, so index 4 is reported as "Row 5". The refusal comes
    // before the file is opened for writing, so the old content must survive.
    dm.XData[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(dm.WriteInputFile());
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find("Row 5"), std::string::npos) << sink.messages[0];
    EXPECT_EQ(ReadWhole(dm.FileName), "old content");

    // Runs only where /dev/full exists; the writer must refuse it by name as a device.
    if (std::filesystem::exists("/dev/full")) {
        dm.XData[4] = 0;
        dm.FileName = "/dev/full";
        sink.messages.clear();
        EXPECT_FALSE(dm.WriteInputFile());
        ASSERT_EQ(sink.messages.size(), 1u);
        // A device is no place for an input file, and writing to it never ends well.
        EXPECT_NE(sink.messages[0].find("\"/dev/full\": a device, not a plain file"),
                  std::string::npos)
            << sink.messages[0];
    }
}

TEST(DataModule, StringToFloatSwitchesFromCommaToPointOnlyWhenNeeded) {
    RecordingMessageSink sink;
    TDMBrekka dm(sink);
    RunSettings settings;
    double value = 0;

    // With a comma separator "1,5" and "-2,5E2" parse. Text with a point still parses and switches
    // the setting to '.', after which "1,5" fails. `settings` is changed through the reference.
    settings.DecimalSeparator = ',';
    EXPECT_TRUE(dm.StringToFloat("1,5", value, settings));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(settings.DecimalSeparator, ',');
    EXPECT_TRUE(dm.StringToFloat("-2,5E2", value, settings));
    EXPECT_EQ(value, -250.0);
    EXPECT_TRUE(dm.StringToFloat("1.5", value, settings));
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(settings.DecimalSeparator, '.');
    EXPECT_FALSE(dm.StringToFloat("1,5", value, settings));

    for (char separator : {'.', ','}) {
        // Empty text, letters, two points, infinity, NaN and overflow fail under either separator.
        for (const char* text : {"", "abc", "1.2.3", "inf", "nan", "1e999"}) {
            settings.DecimalSeparator = separator;
            EXPECT_FALSE(dm.StringToFloat(text, value, settings)) << text << separator;
        }
    }
    settings.DecimalSeparator = '.';
    // Blanks around the number are accepted.
    EXPECT_TRUE(dm.StringToFloat(" 7 ", value, settings));
    EXPECT_EQ(value, 7.0);
}

TEST(DataModule, ShowProgramErrorPutsItsPhraseFirstWithoutBlank) {
    RecordingMessageSink sink;
    TDMBrekka dm(sink);
    dm.ShowProgramError("Something broke");
    // The phrase and the caller's text are joined with no blank, the same prefix the corrupt-row
    // messages carry.
    EXPECT_EQ(sink.messages, std::vector<std::string>{"A program error occurred.Something broke"});
}

TEST(DataModule, ChangeFileExtReplacesOnlyTheLastComponentsExtension) {
    // Only the last path component's extension is replaced: a dot in a directory name is ignored,
    // and a name that starts with a dot counts as having no extension. Backslashes are treated as
    // separators, and an empty extension removes the old one.
    EXPECT_EQ(ChangeFileExt("/data/field.inp", ".out"), "/data/field.out");
    EXPECT_EQ(ChangeFileExt("/data/run.2/field", ".var"), "/data/run.2/field.var");
    EXPECT_EQ(ChangeFileExt("field.x.inp", ".out"), "field.x.out");
    EXPECT_EQ(ChangeFileExt("/data/.hidden", ".out"), "/data/.hidden.out");
    EXPECT_EQ(ChangeFileExt("C:\\data\\field.inp", ".var"), "C:\\data\\field.var");
    EXPECT_EQ(ChangeFileExt("field.inp", ""), "field");
}
