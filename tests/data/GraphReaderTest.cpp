// SPDX-License-Identifier: GPL-3.0-or-later
// Reports read back for their graphs. Expected values are the numbers the
// reports print (the fixtures were written by brekka-calc).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/GraphReader.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

namespace {

using namespace brekka;

// Builds the path from the directory of this source file, taken from __FILE__, so the fixtures are
// found whatever directory the tests run from; "one-type4.out" becomes that directory's
// fixtures/one-type4.out.
std::string Fixture(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

// Returns the whole fixture as one string, so a test can edit the report text and pass it to
// ReadOutputTextForGraph instead of going through the file.
std::string FixtureText(const std::string& name) {
    return brekka::testing::ReadWhole(Fixture(name));
}

// Holds the two objects the reader fills. A test starts either from a default pair or from a fully
// read one, so it can check that a refused read leaves the earlier values alone.
struct Read {
    GraphData data;
    GraphState state;
};

// Goes through the file entry point. A ReadError thrown here is not caught, so gtest reports it
// and fails the test.
Read ReadFixture(const std::string& name) {
    Read r;
    ReadOutputForGraph(Fixture(name), r.data, r.state);
    return r;
}

// The report prints three significant digits; the reader must give those back.
void ExpectPrinted(double actual, double printed) {
    // The bound is 1e-9 of the printed value, so the reader must return the decimal the report
    // shows; for 78.86 the read value may differ by at most 7.886e-8. The added 1e-300 keeps the
    // bound above zero when the printed value is 0.
    EXPECT_NEAR(actual, printed, std::abs(printed) * 1e-9 + 1e-300) << "read " << actual;
}

// The type-4 report fills the summary, both segment blocks and the table of observations, so
// nearly every GraphState field is checked against one file.
TEST(GraphReader, OneVariableTypeFourWithAllItsTables) {
    Read r = ReadFixture("one-type4.out");
    const GraphState& s = r.state;
    // The text fields keep the one blank the report prints before them, and they are compared
    // exactly.
    EXPECT_EQ(r.data.SummaryKey, " Fun");
    EXPECT_EQ(r.data.VarTag, " BPx");
    EXPECT_EQ(r.data.Title1, " Wheat yield against depth of the water table, made-up field plots");
    EXPECT_EQ(s.FuncType, 4);
    EXPECT_EQ(s.CalcMethod, 2);
    ExpectPrinted(s.BP, 78.86);
    EXPECT_EQ(s.ConfPercent, 90);
    // ConfFactor is not printed in the report. It comes from the 90 on the confidence line, and
    // ConfidenceGivesItsFactor below checks the other percentages.
    EXPECT_DOUBLE_EQ(s.ConfFactor, 1.75);
    ExpectPrinted(s.N, 40);
    ExpectPrinted(s.AvY, 3.82);
    ExpectPrinted(s.AvX, 86.72);
    ExpectPrinted(s.StDevRC, 1.97e-3);
    ExpectPrinted(s.StDevYr, 0.473);
    ExpectPrinted(s.StDevX, 39.0);
    // The expected value is the printed standard deviation squared times the count: 39.0 × 39.0 ×
    // 40 = 60 840.
    ExpectPrinted(s.SumSqX, 39.0 * 39.0 * 40);
    // In this one-variable report the overall mean of X is expected to equal the printed AvX of
    // 86.72.
    ExpectPrinted(s.AvXAll, 86.72);
    ExpectPrinted(s.N1, 18);
    ExpectPrinted(s.AvY1, 3.05);
    ExpectPrinted(s.AvX1, 50.67);
    ExpectPrinted(s.StDevRC1, 3.12e-3);
    ExpectPrinted(s.StDevY1, 0.833);
    ExpectPrinted(s.StDevYr1, 0.207);
    ExpectPrinted(s.N2, 22);
    ExpectPrinted(s.AvY2, 4.45);
    ExpectPrinted(s.AvX2, 116.2);
    ExpectPrinted(s.StDevRC2, 2.19e-3);
    ExpectPrinted(s.StDevY2, 0.256);
    ExpectPrinted(s.StDevYr2, 0.235);
    ExpectPrinted(s.Ybp, 4.45);
    ExpectPrinted(s.StErrBP, 2.58);
    ExpectPrinted(s.ExplCoeff, 0.935);
    ExpectPrinted(s.ExplCoeffAll, 0.935);
    ExpectPrinted(s.RC1, 4.96e-2);
    ExpectPrinted(s.RC2, 0.0);
    // ASSERT rather than EXPECT, so the indexing below never runs past vectors that were not
    // filled.
    ASSERT_EQ(r.data.NrOfData, 40);
    ExpectPrinted(r.data.GraphY[0], 4.36);
    ExpectPrinted(r.data.GraphX[0], 92.0);
    ExpectPrinted(r.data.GraphYCalc[0], 4.45);
    // Index 8 is the ninth row. Its X of 28.0 shows that rows are stored in table order, not only
    // that the first row was read.
    ExpectPrinted(r.data.GraphX[8], 28.0);
}

// Each function type prints its own parameter block, so each fixture checks that the reader takes
// the fields from the block of the type it read.
TEST(GraphReader, OneVariableTypesReadTheirOwnParameterBlocks) {
    Read t2 = ReadFixture("one-type2.out");
    EXPECT_EQ(t2.state.FuncType, 2);
    EXPECT_EQ(t2.state.CalcMethod, 2);
    ExpectPrinted(t2.state.BP, 50.73);
    ExpectPrinted(t2.state.Ybp, 17.0);
    ExpectPrinted(t2.state.StErrBP, 0.213);
    ExpectPrinted(t2.state.ExplCoeff, 0.988);
    ExpectPrinted(t2.state.RC1, 0.294);
    ExpectPrinted(t2.state.RC2, -0.207);
    // Runs of blanks in a title collapse to one (the report puts one before it).
    EXPECT_EQ(t2.data.Title2, " second title line");

    Read t0 = ReadFixture("one-type0.out");
    EXPECT_EQ(t0.state.FuncType, 0);
    ExpectPrinted(t0.state.RC1, 0.0);
    ExpectPrinted(t0.state.AvY, 4.98);
    // Type 0 has no breakpoint, so N1 stays exactly 0 and is compared without a tolerance.
    EXPECT_EQ(t0.state.N1, 0.0);
    EXPECT_EQ(t0.data.NrOfData, 40);

    Read t1 = ReadFixture("one-type1.out");
    ExpectPrinted(t1.state.RC1, 9.95e-2);

    Read t8 = ReadFixture("one-type8.out");
    EXPECT_EQ(t8.state.FuncType, 8);
    ExpectPrinted(t8.state.BP, 48.77);
    ExpectPrinted(t8.state.RC1, 0.101);
    ExpectPrinted(t8.state.RC2, -0.153);

    Read neg = ReadFixture("one-negative.out");
    // A breakpoint printed as a negative number must keep its minus sign.
    ExpectPrinted(neg.state.BP, -40.0);
}

// In a two-variable report the first relation fills the plain fields and Kept[0]. The second fills
// the fields ending in 2, Second and Kept[1].
TEST(GraphReader, TwoVariableReportWithBreakpointsInBothRelations) {
    Read r = ReadFixture("two-yx-3-2.out");
    const GraphState& s = r.state;
    EXPECT_EQ(r.data.SummaryKey, " Y-X");
    EXPECT_EQ(s.FuncType, 3);
    EXPECT_EQ(s.FuncType2, 2);
    EXPECT_EQ(s.CalcMethod, 2);
    EXPECT_EQ(s.CalcMethod2, 1);
    ExpectPrinted(s.BP, 37.04);
    ExpectPrinted(s.BP2, 10.21);
    ExpectPrinted(s.AvX, 49.30);
    ExpectPrinted(s.Kept[0].AvX, 49.30);
    ExpectPrinted(s.Kept[0].StDevRC, 4.17e-3);
    ExpectPrinted(s.Kept[0].StDevYr, 0.894);
    ExpectPrinted(s.N1, 22);
    ExpectPrinted(s.AvX2, 74.39);
    // The overall mean is expected as the count-weighted mean of the two segment means: (22 ×
    // 19.65 + 26 × 74.39) / 48 = 2366.44 / 48 ≈ 49.30, which matches the printed AvX.
    ExpectPrinted(s.AvXAll, (22 * 19.65 + 26 * 74.39) / 48);
    ExpectPrinted(s.Ybp, 3.61);
    ExpectPrinted(s.StErrBP, 3.39);
    ExpectPrinted(s.ExplCoeff, 0.902);
    ExpectPrinted(s.CorrCoeffSqXZ, 2.94e-3);
    ExpectPrinted(s.Kept[1].AvX, 9.705);
    ExpectPrinted(s.Kept[1].StDevRC, 1.61e-2);
    ExpectPrinted(s.Kept[1].StDevYr, 0.681);
    ExpectPrinted(s.Second.StDevX, 6.23);
    ExpectPrinted(s.Second.N1, 27);
    ExpectPrinted(s.Second.AvY2, 0.192);
    // The same weighting for the second relation: (27 × 4.838 + 21 × 15.96) / 48 = 465.786 / 48 ≈
    // 9.704, which agrees with Kept[1].AvX at 9.705.
    ExpectPrinted(s.Second.AvXAll, (27 * 4.838 + 21 * 15.96) / 48);
    ExpectPrinted(s.Ybp2, 1.34);
    ExpectPrinted(s.StErrBP2, 9.05e-2);
    ExpectPrinted(s.ExplCoeff2, 0.930);
    ExpectPrinted(s.RC1, 0.0);
    ExpectPrinted(s.RCz1, 0.278);
    ExpectPrinted(s.RC2, 9.29e-2);
    ExpectPrinted(s.RCz2, -0.200);
    ASSERT_EQ(r.data.NrOfData, 48);
}

// In the Y-Z sequence the columns of the table come in a different order, so each vector is
// checked against the column it must come from.
TEST(GraphReader, SequenceYZXPutsTheColumnsInTheirPlaces) {
    Read r = ReadFixture("two-yz-6-6.out");
    EXPECT_EQ(r.data.SummaryKey, " Y-Z");
    EXPECT_EQ(r.data.VarTag, " BPz");
    EXPECT_EQ(r.state.FuncType, 6);
    EXPECT_EQ(r.state.FuncType2, 6);
    ExpectPrinted(r.state.BP, 10.75);
    ExpectPrinted(r.state.BP2, 43.44);
    ExpectPrinted(r.state.CorrCoeffSqXZ, 2.92e-3);
    ExpectPrinted(r.state.Second.AvX2, 68.38);
    ExpectPrinted(r.state.RC1, 0.172);
    ExpectPrinted(r.state.RCz2, -1.71e-2);
    ASSERT_EQ(r.data.NrOfData, 48);
    // Serial 1: Yobs, Z, YZr, X, Ycalc.
    ExpectPrinted(r.data.GraphY[0], 1.28);
    ExpectPrinted(r.data.GraphZ[0], 16.4);
    ExpectPrinted(r.data.GraphRes[0], -1.33);
    ExpectPrinted(r.data.GraphX[0], 42.4);
    ExpectPrinted(r.data.GraphYCalc[0], 2.29);
}

TEST(GraphReader, NegativeTwoVariableBreakpointKeepsItsSign) {
    std::string text = FixtureText("two-yx-3-2.out");
    // The minus takes the place of the blank after the colon. The line keeps its length, and the
    // number starts at the same character position as in the printed report.
    const std::string line = " The optimal breakpoint of X (BPx) is : 3.704E+001";
    const size_t at = text.find(line);
    // Stops here if the fixture no longer holds that exact line, so replace is never called with
    // npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), " The optimal breakpoint of X (BPx) is :-3.704E+001");
    Read r;
    // The second argument is only the name the reader uses in its messages.
    ReadOutputTextForGraph(text, "edited.out", r.data, r.state);
    ExpectPrinted(r.state.BP, -37.04);
}

// Removing every CR turns the CR LF fixture into LF-only text. The values read from it must equal
// exactly those read from the original file.
TEST(GraphReader, LineFeedLineEndsReadAlike) {
    std::string text = FixtureText("two-yx-1-3.out");
    std::string lf;
    for (char c : text) {
        if (c != '\r') {
            lf += c;
        }
    }
    Read crlf = ReadFixture("two-yx-1-3.out");
    Read r;
    ReadOutputTextForGraph(lf, "lf.out", r.data, r.state);
    EXPECT_EQ(r.state.FuncType2, 3);
    EXPECT_DOUBLE_EQ(r.state.Second.AvY1, crlf.state.Second.AvY1);
    EXPECT_DOUBLE_EQ(r.state.Kept[1].AvX, crlf.state.Kept[1].AvX);
    ExpectPrinted(r.state.Kept[1].AvX, 8.456);
    ExpectPrinted(r.state.ExplCoeffAll, 0.829);
    EXPECT_EQ(r.data.NrOfData, crlf.data.NrOfData);
}

TEST(GraphReader, ConfidenceGivesItsFactor) {
    std::string text = FixtureText("one-type4.out");
    // The label " Minimum confidence % : " is 24 characters long, so at + 24 points at the two
    // digits "90" that each case replaces.
    const size_t at = text.find(" Minimum confidence % : 90");
    ASSERT_NE(at, std::string::npos);
    // "xx" is not a number, so the reader falls back to 90 % and the factor 1.75.
    const std::pair<const char*, double> cases[] = {{"95", 2.1}, {"98", 2.5}, {"xx", 1.75}};
    for (const auto& [percent, factor] : cases) {
        std::string edited = text;
        edited.replace(at + 24, 2, percent);
        Read r;
        ReadOutputTextForGraph(edited, "c.out", r.data, r.state);
        EXPECT_DOUBLE_EQ(r.state.ConfFactor, factor) << percent;
        // The fallback case expects 90. The others expect the digits that were written into the
        // text.
        EXPECT_EQ(r.state.ConfPercent, factor == 1.75 ? 90 : std::atoi(percent));
        EXPECT_EQ(r.data.NrOfData, 40);
    }
}

// A table shorter than the number of data the report states would draw part of
// the data as if it were all; longer, it is not the table of that report.
TEST(GraphReader, TableOfAnotherLengthThanStatedIsRefused) {
    // rows is the position just after the CR LF that ends the last line before row 1.
    // text.substr(0, rows) is therefore the head with no rows at all.
    const std::string text = FixtureText("one-type1.out");
    const size_t rows = text.find("\r\n   1  ") + 2;
    // row21 is the start of row 21. Cutting there keeps rows 1 to 20, and a blank line then ends
    // the table early.
    const size_t row21 = text.find("\r\n  21  ") + 2;
    // The text from the row with serial 40 to the end. Appended again, it gives the table a 41st
    // row.
    const std::string row40 = text.substr(text.find("  40  "));
    const std::pair<std::string, std::string> cases[] = {
        {text.substr(0, rows), "line 36 could not be read (the table of observations ends "
                               "after 0 rows, but the report states 40 data)"},
        {text.substr(0, row21) + "\r\n\r\n", "ends after 20 rows, but the report states 40"},
        {text + row40, "holds more rows than the 40 data the report states"},
    };
    for (const auto& [report, expected] : cases) {
        // Starts from the fully read type-4 report, so the checks after each refusal show that
        // nothing was overwritten even though the text is of type 1.
        Read r = ReadFixture("one-type4.out");
        try {
            ReadOutputTextForGraph(report, "cut.out", r.data, r.state);
            ADD_FAILURE() << expected;
        } catch (const ReadError& error) {
            const std::string message = error.what();
            // rfind with position 0 returns 0 only when the message begins with this text, so this
            // is a starts-with check.
            EXPECT_EQ(message.rfind("The file \"cut.out\" is not a Brekka report, or it is "
                                    "damaged: line ",
                                    0),
                      0u)
                << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
        EXPECT_EQ(r.data.NrOfData, 40);
        EXPECT_EQ(r.state.FuncType, 4);
    }
    // Blank lines at the end are no rows.
    Read r;
    // An extra CR LF and a line of two blanks after the table must not count as rows.
    ReadOutputTextForGraph(text + "\r\n  \r\n", "blank.out", r.data, r.state);
    EXPECT_EQ(r.data.NrOfData, 40);
}

TEST(GraphReader, StatedCountOfThreeDigitsCoversTheRowsItRounds) {
    // 1234 rows are printed as 1.23E+003, which stands for 1225 to 1235 rows.
    std::string text = FixtureText("one-type1.out");
    // table is the start of row 1, found as in the test above.
    const size_t table = text.find("\r\n   1  ") + 2;
    std::string head = text.substr(0, table);
    // The stated count 4.00E+001 is replaced by a count of three significant digits, so the stated
    // number is only known to within rounding.
    const size_t at = head.find("4.00E+001");
    ASSERT_NE(at, std::string::npos);
    head.replace(at, 9, "1.23E+003");
    // Each row is the serial right-aligned in 9 characters, Y 1.0, X equal to the serial, and 2.0.
    // Row 7 becomes eight blanks, "7 1.0 7 2.0" and CR LF.
    auto withRows = [&](int rows) {
        std::string report = head;
        for (int i = 1; i <= rows; ++i) {
            const std::string serial = std::to_string(i);
            report += std::string(9 - serial.size(), ' ') + serial + " 1.0 " + serial + " 2.0\r\n";
        }
        return report;
    };
    // 1225 and 1235 are the edges of what the test takes 1.23E+003 to stand for. The last X equals
    // the row count, which shows the last row was stored.
    for (int rows : {1225, 1230, 1235}) {
        Read r;
        ReadOutputTextForGraph(withRows(rows), "many.out", r.data, r.state);
        EXPECT_EQ(r.data.NrOfData, rows);
        EXPECT_EQ(r.data.GraphX[rows - 1], rows);
    }
    // One row outside either edge gives a table the reader must refuse.
    for (int rows : {1224, 1236}) {
        Read r;
        EXPECT_THROW(ReadOutputTextForGraph(withRows(rows), "many.out", r.data, r.state), ReadError)
            << rows;
    }
}

// Whatever the damage, one error with a message, and the previous values stay.
TEST(GraphReader, DamagedReportsGiveOneErrorAndKeepThePreviousValues) {
    const std::string good = FixtureText("two-yx-3-2.out");
    std::vector<std::pair<std::string, std::string>> damaged;
    // Byte offsets for cutting the report short, from the empty text up to one that ends in the
    // table.
    for (size_t cut : {0ul, 10ul, 300ul, 1500ul, 3000ul, 4200ul, 5000ul}) {
        damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    }
    std::string binary;
    // 4000 bytes of arithmetic values that are not text.
    for (int i = 0; i < 4000; ++i) {
        binary += static_cast<char>((i * 7919) % 256);
    }
    damaged.push_back({"binary", binary});
    std::string word = good;
    // A nine-character word replaces the nine characters of the stated count, so only the number
    // itself is damaged.
    word.replace(word.find("4.80E+001"), 9, "forty-eig");
    damaged.push_back({"word for a number", word});
    std::string row = good;
    // The last "E+00" in the text lies in the table, so one number of a row is damaged.
    row.replace(row.rfind("E+00"), 4, "E+0x");
    damaged.push_back({"damaged row", row});
    // Cut just before the line that begins the table of observations.
    std::string noTable = good.substr(0, good.find(" Serial"));
    damaged.push_back({"no observation table", noTable});
    std::string infinite = FixtureText("one-type4.out");
    // 1.0E+9999 is beyond the range of double. The reader must refuse it and not store infinity.
    // It has the same nine characters as the AvY value it replaces.
    infinite.replace(infinite.find("3.82E+000"), 9, "1.0E+9999");
    damaged.push_back({"overflowing number", infinite});

    for (const auto& [what, text] : damaged) {
        Read r = ReadFixture("one-type4.out");
        try {
            ReadOutputTextForGraph(text, "damaged.out", r.data, r.state);
            ADD_FAILURE() << what << " was read";
        } catch (const ReadError& error) {
            EXPECT_FALSE(std::string(error.what()).empty());
        }
        EXPECT_EQ(r.state.FuncType, 4) << what;
        EXPECT_EQ(r.data.NrOfData, 40) << what;
    }
}

// A report of many rows, and one whose head is longer than the first piece read:
// from the file, every row in its place, the same values as from the text.
TEST(GraphReader, LargeReportsReadFromTheFileWholeAndInOrder) {
    const std::string text = FixtureText("one-type1.out");
    const size_t table = text.find("\r\n   1  ") + 2;
    std::string head = text.substr(0, table);
    // The stated count becomes 2.00E+004, which is 20 000 rows.
    head.replace(head.find("4.00E+001"), 9, "2.00E+004");
    std::string rows;
    // Row i has Y = i % 7 + 0.5, X = i and a last column of -i E-3. Row 10 reads "10 3.5 10
    // -10E-3" after its blanks.
    for (int i = 1; i <= 20000; ++i) {
        const std::string serial = std::to_string(i);
        rows += std::string(9 - serial.size(), ' ') + serial + " " + std::to_string(i % 7) + ".5 " +
                serial + " -" + serial + "E-3\r\n";
    }
    // Titles of 100 000 characters put the rest of the head beyond the first piece.
    std::string longTitles = head;
    // Inserting 100 000 'w' after the title's leading blank puts the rest of the head beyond the
    // first piece read.
    const size_t title = longTitles.find(" One variable t1");
    ASSERT_NE(title, std::string::npos);
    longTitles.insert(title + 1, std::string(100000, 'w'));

    brekka::testing::TempDir dir;
    // Each pass writes one report, with the ordinary head and then with the long head, and reads
    // it back.
    for (const std::string& report : {head + rows, longTitles + rows}) {
        const std::string name = dir.File("large.out").string();
        // Binary mode writes the CR LF line ends unchanged.
        std::ofstream(name, std::ios::binary) << report;
        Read fromFile;
        ReadOutputForGraph(name, fromFile.data, fromFile.state);
        ASSERT_EQ(fromFile.data.NrOfData, 20000);
        ASSERT_EQ(fromFile.data.GraphX.size(), 20000u);
        // Checks the first, the last and pairs of neighbouring rows. Y can be compared exactly
        // because each i % 7 + 0.5 is exactly representable.
        for (int i : {1, 2, 6553, 6554, 19999, 20000}) {
            EXPECT_EQ(fromFile.data.GraphX[i - 1], i);
            EXPECT_EQ(fromFile.data.GraphY[i - 1], i % 7 + 0.5);
            EXPECT_DOUBLE_EQ(fromFile.data.GraphYCalc[i - 1], -i / 1000.0);
        }
        // 2.00E+004 stands for 19 950 to 20 050 rows: room for no more is taken.
        EXPECT_LE(fromFile.data.GraphX.capacity(), 20050u);
        Read fromText;
        ReadOutputTextForGraph(report, "large.out", fromText.data, fromText.state);
        // The whole vectors are compared, so reading from the file and reading from the text must
        // agree row for row.
        EXPECT_EQ(fromText.data.GraphYCalc, fromFile.data.GraphYCalc);
        EXPECT_EQ(fromText.data.Title1, fromFile.data.Title1);
        EXPECT_EQ(fromFile.state.FuncType, 1);
    }
}

TEST(GraphReader, ForeignTextAndMissingFilesHaveTheirMessages) {
    Read r;
    try {
        // The third line does not begin with " The", so reading stops there.
        ReadOutputTextForGraph("a\r\nb\r\nNot a report\r\n", "x.out", r.data, r.state);
        FAIL();
    } catch (const ReadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The file \"x.out\" is not a Brekka report, or it is damaged: line 3 could not "
                  "be read (a report's third line begins with \" The\").");
        // Line() gives the number of the line that could not be read, counted from 1.
        EXPECT_EQ(error.Line(), 3);
    }
    brekka::testing::TempDir dir;
    // A directory with a report's name cannot be opened as a file. It must give the same message
    // as a file that does not exist.
    const std::string folder = dir.File("folder.out").string();
    std::filesystem::create_directory(folder);
    for (const std::string& missing : {dir.File("missing.out").string(), folder}) {
        try {
            ReadOutputForGraph(missing, r.data, r.state);
            FAIL();
        } catch (const ReadError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The file \"" + missing +
                          "\"could not be opened. It may be damaged or in use by another "
                          "program.");
        }
    }
}

} // namespace
