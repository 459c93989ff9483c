// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GridText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "support/TempDir.h"

namespace brekka {
namespace {

// Fails the test if the field is refused, but still returns whatever is in cell.
std::string Clean(const std::string& field, char separator) {
    std::string cell;
    EXPECT_TRUE(CleanPastedValue(field, separator, cell)) << field;
    return cell;
}

// True when CleanPastedValue refuses the field. Nothing is asserted here.
bool Refused(const std::string& field, char separator) {
    std::string cell;
    return !CleanPastedValue(field, separator, cell);
}

// Converts through StringToFloat with the given decimal separator. The sink collects any messages
// the conversion writes.
double Number(const std::string& text, char separator) {
    RecordingMessageSink sink;
    TDMBrekka data(sink);
    RunSettings settings;
    settings.DecimalSeparator = separator;
    double value = 0;
    EXPECT_TRUE(data.StringToFloat(text, value, settings)) << text;
    return value;
}

TEST(PastedValue, KeepsNumbersAndDropsWhatCannotBePartOfThem) {
    EXPECT_EQ(Clean(" 12.5 ", '.'), "12.5");
    EXPECT_EQ(Clean("+3", '.'), "3");
    EXPECT_EQ(Clean("-0.25", '.'), "-0.25");
    // On a point system a comma followed by groups of three digits separates thousands, and it is
    // dropped.
    EXPECT_EQ(Clean("1,234.5", '.'), "1234.5");
    EXPECT_EQ(Clean("1,234,567", '.'), "1234567");
}

TEST(PastedValue, ExponentsSurvive) {
    EXPECT_DOUBLE_EQ(Number(Clean("1e5", '.'), '.'), 100000.0);
    EXPECT_DOUBLE_EQ(Number(Clean("2.5E-3", '.'), '.'), 0.0025);
    EXPECT_DOUBLE_EQ(Number(Clean("4E+2", '.'), '.'), 400.0);
    EXPECT_DOUBLE_EQ(Number(Clean("1,5e2", ','), ','), 150.0);
}

// Each of these commas is followed by something other than a group of exactly three digits, or has
// no digit before it.
TEST(PastedValue, CommaOnAPointSystemMustGroupThousands) {
    EXPECT_TRUE(Refused("1,5", '.'));
    EXPECT_TRUE(Refused("1,23", '.'));
    EXPECT_TRUE(Refused("1,2345", '.'));
    EXPECT_TRUE(Refused(",123", '.'));
}

TEST(PastedValue, PointOnACommaSystem) {
    // Alone it is a decimal point, which the conversion then accepts.
    EXPECT_EQ(Clean("1.5", ','), "1.5");
    EXPECT_DOUBLE_EQ(Number("1.5", ','), 1.5);
    EXPECT_EQ(Clean("1,5", ','), "1,5");
    // Beside a comma it groups thousands.
    EXPECT_EQ(Clean("1.234,5", ','), "1234,5");
}

// Fills rows 1 to rows with "0", so a test can see which cells a paste leaves. At takes the row
// first, then the column, both counted from 1.
GridTexts FreshGrid(int columns, int rows) {
    GridTexts grid;
    grid.Columns = columns;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            grid.At(r, c).assign(1, '0');
        }
    }
    return grid;
}

TEST(PasteWalk, EveryLineEndCountsAndALastLineWithoutOneToo) {
    for (const std::string text :
         {"1\t2\r\n3\t4\r\n", "1\t2\n3\t4\n", "1\t2\r3\t4\r", "1\t2\n3\t4", "1\t2\r\n3\t4"}) {
        GridTexts grid = FreshGrid(2, 15);
        const PasteResult result = PasteText(grid, 1, 1, text, '.');
        ASSERT_TRUE(result.Accepted);
        EXPECT_EQ(result.NrOfData, 2) << text;
        EXPECT_EQ(grid.Get(1, 1), "1");
        EXPECT_EQ(grid.Get(1, 2), "2");
        EXPECT_EQ(grid.Get(2, 1), "3");
        EXPECT_EQ(grid.Get(2, 2), "4");
        EXPECT_EQ(grid.Get(3, 1), "0"); // beyond the paste the grid keeps its cells
    }
}

TEST(PasteWalk, StartsAtTheCellAndKeepsRowsAboveAndColumnsBeyond) {
    GridTexts grid = FreshGrid(2, 15);
    // Starts at column 2, row 4. Pasted values beyond grid.Columns are not written, so 8 and 9 are
    // dropped from the first line.
    const PasteResult result = PasteText(grid, 2, 4, "7\t8\t9\n5\t6\t7\n", '.');
    ASSERT_TRUE(result.Accepted);
    // The count goes to the last row written: rows 1 to 3 above the paste plus pasted rows 4 and
    // 5.
    EXPECT_EQ(result.NrOfData, 5); // rows 1-3 stay and 2 lines come in
    EXPECT_EQ(grid.Get(4, 1), "0");
    EXPECT_EQ(grid.Get(4, 2), "7");
    EXPECT_EQ(grid.Get(5, 2), "5");
    EXPECT_EQ(grid.Rows[3].size(), 2u); // the third pasted column is not used
}

TEST(PasteWalk, ARefusedFieldWritesNothing) {
    GridTexts grid = FreshGrid(2, 3);
    // "1,5" is refused on a point system. The whole paste is then refused, and the first line's
    // values are not written either.
    EXPECT_FALSE(PasteText(grid, 1, 1, "1\t2\n1,5\t3\n", '.').Accepted);
    EXPECT_EQ(grid.Get(1, 1), "0");
}

TEST(GridRows, CompleteRowsOnlyAndAllConvertedFirst) {
    RecordingMessageSink sink;
    TDMBrekka data(sink);
    RunSettings settings;
    GridTexts grid = FreshGrid(2, 6);
    for (int r = 1; r <= 6; ++r) {
        grid.At(r, 1) = std::to_string(r);
        grid.At(r, 2) = std::to_string(10 * r);
    }
    grid.At(2, 2) = "";
    grid.At(5, 1) = "";
    GridValues values;
    // Rows 2 and 5 each have an empty cell. They are left out and counted, and Y (column 1) and X
    // (column 2) hold rows 1, 3, 4 and 6.
    ASSERT_TRUE(ConvertCompleteRows(grid, 6, 1, data, settings, values));
    EXPECT_EQ(values.NrLeftOut, 2);
    EXPECT_EQ(values.Y, (std::vector<double>{1, 3, 4, 6}));
    EXPECT_EQ(values.X, (std::vector<double>{10, 30, 40, 60}));

    // "6o" is not empty but is not a number either. The whole conversion fails, and BadRow and
    // BadColumn name the cell.
    grid.At(6, 2) = "6o";
    ASSERT_FALSE(ConvertCompleteRows(grid, 6, 1, data, settings, values));
    EXPECT_EQ(values.BadRow, 6);
    EXPECT_EQ(values.BadColumn, 2);
    EXPECT_NE(NotANumberMessage(6, 2).find("column X of row 6"), std::string::npos);
}

TEST(GridRows, NumbersShownShortestWithTheSeparator) {
    EXPECT_EQ(GridNumberText(4.36, '.'), "4.36");
    EXPECT_EQ(GridNumberText(92, '.'), "92");
    EXPECT_EQ(GridNumberText(-0.5, ','), "-0,5");
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet it is shown as "0.3", the shortest text the
    // test expects.
    EXPECT_EQ(GridNumberText(0.1 + 0.2, '.'), "0.3");
}

// Fifteen digits of the largest doubles round up past the largest finite value.
TEST(GridRows, LargestNumbersShownWithDigitsThatConvertBack) {
    // The largest double and the value just below it both show 15 digits that round down, so the
    // text converts back to a finite number.
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(GridNumberText(largest, '.'), "1.79769313486231E+308");
    EXPECT_EQ(GridNumberText(-largest, ','), "-1,79769313486231E+308");
    EXPECT_EQ(GridNumberText(std::nextafter(largest, 0.0), '.'), "1.79769313486231E+308");

    RecordingMessageSink sink;
    TDMBrekka data(sink);
    RunSettings settings;
    settings.DecimalSeparator = ',';
    double value = 0;
    // Reads the comma text back through StringToFloat. The result must be the finite value
    // -1.79769313486231e308.
    ASSERT_TRUE(data.StringToFloat(GridNumberText(-largest, ','), value, settings));
    EXPECT_EQ(value, -1.79769313486231e308);
}

TEST(ResultFile, ShortReportIsRemovedOnlyWhenACalculationWroteIt) {
    testing::TempDir dir;
    const std::string out = dir.File("short.out").string();
    const std::string var = dir.File("short.var").string();
    for (const std::string& name : {out, var}) {
        std::ofstream(name) << "one line\r\n";
    }
    RecordingMessageSink sink;
    TDMBrekka data(sink);
    data.FileName = out;
    // Without the third argument a one-line report is refused, but the .out file and its .var file
    // stay on disk.
    EXPECT_FALSE(data.ReadResultFile(out, ".out"));
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(std::filesystem::exists(var));
    // With true, the refused report and the .var of the same name are both removed.
    EXPECT_FALSE(data.ReadResultFile(out, ".out", true));
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(var));
    // Two messages, one from each refused read.
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0], " The output file is invalid due to inadequate input data");

    // The .var was removed above, so reading it now gives the message that it could not be found.
    EXPECT_FALSE(data.ReadResultFile(var, ".var"));
    EXPECT_EQ(sink.messages.back(),
              "The anova file \"" + var +
                  "\"could not be found. Please go to the input tabsheet and run the program "
                  "again to create it.");
}

TEST(PastedHeader, ALineOfNamesIsAHeaderALineWithANumberIsNot) {
    EXPECT_TRUE(IsHeaderLine("yield (t/ha)\tdepth (cm)"));
    // A field is a name unless the whole field reads as a number, so digits inside a name do not
    // make a data line.
    EXPECT_TRUE(IsHeaderLine("CO2\tdepth, cm")); // digits inside names
    EXPECT_TRUE(IsHeaderLine("Y\t\tZ"));         // a column without name
    EXPECT_FALSE(IsHeaderLine("yield\t1,5"));    // one number makes it data
    EXPECT_FALSE(IsHeaderLine("-2.5E3\tx"));
    EXPECT_FALSE(IsHeaderLine("1 234,5\t7"));
    EXPECT_FALSE(IsHeaderLine("\t")); // nothing at all
    EXPECT_FALSE(IsHeaderLine(""));
}

TEST(PastedHeader, DoesNotBecomeARowAndIsNotCounted) {
    GridTexts grid;
    grid.Columns = 2;
    const PasteResult result =
        PasteText(grid, 1, 1, "yield (t/ha)\tdepth, cm\r\n4.5\t100\r\n3\t120\r\n", '.');
    // The comma in "depth, cm" would be refused as a number on a point system. As part of a header
    // it is not checked.
    ASSERT_TRUE(result.Accepted); // the comma of the name is not read as a number
    EXPECT_EQ(result.NrOfData, 2);
    EXPECT_EQ(grid.Get(1, 1), "4.5");
    EXPECT_EQ(grid.Get(2, 2), "120");
    ASSERT_EQ(result.Header.size(), 2u);
    EXPECT_EQ(result.Header[1], "depth, cm");
    // Pasted from row 3 on, the rows above stay and count.
    GridTexts lower;
    lower.Columns = 2;
    // Pasted at column 1, row 3: rows 1 and 2 count, and the header does not take a row.
    EXPECT_EQ(PasteText(lower, 1, 3, "a\tb\n1\t2\n", '.').NrOfData, 3);
    EXPECT_EQ(lower.Get(3, 2), "2");
    // Names alone are nothing to paste.
    GridTexts empty;
    empty.Columns = 2;
    // A header with no data lines after it is refused.
    EXPECT_FALSE(PasteText(empty, 1, 1, "yield\tdepth\n", '.').Accepted);
    // Without a header the result names none.
    EXPECT_TRUE(PasteText(empty, 1, 1, "1\t2\n", '.').Header.empty());
}

TEST(PastedHeader, TitlesInTheColumnReadersForm) {
    // The arguments after the names are the first column and the grid's column count. Columns 1, 2
    // and 3 are titled Y, X and Z.
    EXPECT_EQ(HeaderTitles({"yield (t/ha)", "depth (cm)"}, 1, 2), "Y: yield (t/ha); X: depth (cm)");
    // From the X column on; names past the grid's columns are left out.
    EXPECT_EQ(HeaderTitles({"depth", "salinity", "extra"}, 2, 3), "X: depth; Z: salinity");
    EXPECT_EQ(HeaderTitles({"depth", "salinity"}, 2, 2), "X: depth");
    // An empty name becomes "column" with its number, and runs of blanks are trimmed and collapsed
    // to one.
    EXPECT_EQ(HeaderTitles({"", "  two   words "}, 1, 2), "Y: column 1; X: two words");
    // A long name is cut at 40 bytes, not inside a character of two bytes.
    const std::string longName = std::string(39, 'a') + "\xC3\xA9" + "b";
    // 39 bytes and a two-byte character make 41 bytes. Cutting at 40 would split the character, so
    // the name keeps only its 39 single-byte letters.
    EXPECT_EQ(HeaderTitles({longName}, 1, 2), "Y: " + std::string(39, 'a'));
}

TEST(GridMessages, NameTheGridTheCellAndItsText) {
    EXPECT_EQ(GridNotRealMessage(7, 2, "12a"),
              "Not all data values in the grid are real, do not use letters or blanks: the "
              "value \"12a\" in column X of row 7 is not a number.");
    // substr(72) skips the fixed opening of the message, so only the part about the cell is
    // compared.
    EXPECT_EQ(GridNotRealMessage(1, 3, "").substr(72),
              "the value \"\" in column Z of row 1 is not a number.");
}

TEST(GridRows, APointTypedUnderACommaIsReadWithoutChangingTheSeparator) {
    RecordingMessageSink sink;
    TDMBrekka data(sink);
    RunSettings settings;
    settings.DecimalSeparator = ',';
    GridTexts grid;
    grid.Columns = 2;
    grid.At(1, 1) = "1.5";
    grid.At(1, 2) = "2,25";
    grid.At(2, 1) = "3,5";
    grid.At(2, 2) = "4";
    GridValues values;
    // A point is read as the decimal mark under a comma separator, and settings.DecimalSeparator
    // is left unchanged.
    ASSERT_TRUE(ConvertAllRows(grid, 2, 1, data, settings, false, values));
    EXPECT_EQ(values.Y[0], 1.5);
    EXPECT_EQ(values.X[0], 2.25);
    EXPECT_EQ(values.Y[1], 3.5); // the comma still reads after the point
    EXPECT_EQ(settings.DecimalSeparator, ',');
}

} // namespace
} // namespace brekka
