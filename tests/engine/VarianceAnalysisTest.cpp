// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/VarianceAnalysis.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

using namespace brekka;
namespace fs = std::filesystem;

namespace {

// Cumulative F distribution in per cent, closed forms for df1 = 2 and 4 (any df2) and
// for df2 = 2 (any df1), written as series in 1 - x where the code sums powers of x.
double Cdf2(double df2, double f) {
    // Reference for df1 = 2: with x = df2/(df2 + 2F) the value is 100(1 - x^(df2/2)); df2 = 8 and
    // F = 16/3 give x = 3/7 and about 96.63.
    return 100 * (1 - std::pow(df2 / (df2 + 2 * f), df2 / 2));
}
double Cdf4(double df2, double f) {
    // Reference for df1 = 4: x = df2/(df2 + 4F), and the bracket adds the second term of the
    // finite sum; df2 = 8 and F = 16/3 give x = 3/11.
    double x = df2 / (df2 + 4 * f);
    return 100 * (1 - std::pow(x, df2 / 2) * (1 + df2 / 2 * (1 - x)));
}
double CdfDf2Is2(double df1, double f) {
    // Reference for df2 = 2 and any df1: 100 (df1 F/(df1 F + 2))^(df1/2); df1 = 3 and F = 2 give
    // 0.75^1.5, about 64.95.
    return 100 * std::pow(df1 * f / (df1 * f + 2), df1 / 2);
}

} // namespace

// FSeriesA must agree to 1e-9 per cent with the closed forms wherever they apply, and to 0.01 with
// tabulated 95 % points, including odd df1 where no closed form is used here.
TEST(FSeries, SeriesAIsExactForEvenDf2) {
    for (int df2 : {2, 4, 8, 10, 30}) {
        for (double f : {0.25, 1.0, 4.1, 20.0}) {
            // The streamed df2 and F show which pair failed, since the loop checks twenty pairs
            // per row.
            EXPECT_NEAR(FSeriesA(2, df2, f), Cdf2(df2, f), 1e-9) << df2 << " " << f;
            EXPECT_NEAR(FSeriesA(4, df2, f), Cdf4(df2, f), 1e-9) << df2 << " " << f;
        }
    }
    // df2 = 2 is the one even df2 where odd df1 also has a closed form.
    EXPECT_NEAR(FSeriesA(3, 2, 2.0), CdfDf2Is2(3, 2.0), 1e-9);
    EXPECT_NEAR(FSeriesA(5, 2, 7.0), CdfDf2Is2(5, 7.0), 1e-9);
    // 95 % points of published F tables, odd df1 included.
    EXPECT_NEAR(FSeriesA(1, 10, 4.965), 95.0, 0.01);
    // Each F here is a 95 % point, so the series must return 95 within 0.01 percentage points.
    EXPECT_NEAR(FSeriesA(3, 10, 3.708), 95.0, 0.01);
    EXPECT_NEAR(FSeriesA(1, 6, 5.987), 95.0, 0.01);
    EXPECT_NEAR(FSeriesA(3, 6, 4.757), 95.0, 0.01);
    EXPECT_NEAR(FSeriesA(4, 4, 6.388), 95.0, 0.01);
}

TEST(FSeries, SeriesAKeepsItsFixedSumForOneDfAndRunsOverLargeDf2) {
    // df2 = 1: S = 0.6375, x = 1/(1 + 2F).
    EXPECT_NEAR(FSeriesA(2, 1, 0.5), 100 * 0.5 * 0.6375, 1e-12);
    // df2 of 100000 and 200000 make the power x^(df2/2) tiny or near 1; the series must still
    // match the closed forms to 1e-7, and with F = 1e-6 the result is close to 0.
    EXPECT_NEAR(FSeriesA(2, 100000, 1.0), Cdf2(100000, 1.0), 1e-7);
    EXPECT_NEAR(FSeriesA(4, 200000, 0.5), Cdf4(200000, 0.5), 1e-7);
    EXPECT_NEAR(FSeriesA(4, 100000, 1e-6), Cdf4(100000, 1e-6), 1e-7);
}

// FSeriesB is checked against the same df1 = 2 and 4 forms, here with odd df2 as well as even
// ones.
TEST(FSeries, SeriesBIsExactForEvenDf1) {
    for (int df2 : {3, 7, 10, 25}) {
        EXPECT_NEAR(FSeriesB(2, df2, 1.7), Cdf2(df2, 1.7), 1e-9) << df2;
        EXPECT_NEAR(FSeriesB(4, df2, 1.7), Cdf4(df2, 1.7), 1e-9) << df2;
    }
    // The 95 % point for df1 = 4, df2 = 10 checks FSeriesB against a table value rather than a
    // formula.
    EXPECT_NEAR(FSeriesB(4, 10, 3.478), 95.0, 0.01);
    // df1 = 1: S = 0.6375; F = 1 with df2 = 3 gives x = 3/4.
    EXPECT_NEAR(FSeriesB(1, 3, 1.0), 100 * (1 - std::pow(0.75, 1.5) * 0.6375), 1e-12);
    // x = 1: its power counts as 0.
    EXPECT_DOUBLE_EQ(FSeriesB(2, 10, 0.0), 100.0);
}

// FSignificance uses FSeriesA directly for even df1, combines neighbouring even df1 for odd df1,
// and clamps only its final value into 0.1 to 99.9.
TEST(FSeries, SignificanceCombinesSeriesForOddDf1AndBoundsOnlyTheResult) {
    // df2 = 4, F = 59: A(2) = 100(1 - 30.5^-2), A(4) = 100 (59/60)^2 (1 + 2/60), and
    // A(4) lies above 99.9 while A(2) does not.
    double a2 = 100 * (1 - 1 / (30.5 * 30.5));
    // a2 is about 99.8925 and a4 about 99.918, so only a4 lies above the upper bound.
    double a4 = 100 * (59.0 / 60) * (59.0 / 60) * (1 + 2.0 / 60);
    ASSERT_GT(a4, 99.9);
    // For df1 = 1 the value extrapolates below A(2): 99.8925 - 0.0255/2 is about 99.880, which is
    // not clamped although a4 alone would have been.
    EXPECT_NEAR(FSignificance(1, 4, 59), a2 - (a4 - a2) * 0.5, 1e-9);
    // For df1 = 3 the mean of a2 and a4, about 99.905, is over the bound and is clamped.
    EXPECT_DOUBLE_EQ(FSignificance(3, 4, 59), 99.9); // (a2 + a4) / 2 is above 99.9
    // df1 = 5 is the mean of the df1 = 4 and df1 = 6 series.
    EXPECT_NEAR(FSignificance(5, 10, 1.2), (Cdf4(10, 1.2) + FSeriesA(6, 10, 1.2)) / 2, 1e-9);
    EXPECT_NEAR(FSignificance(2, 8, 1.5), Cdf2(8, 1.5), 1e-9);
    // F = 0 gives 0 per cent before the clamp, which raises it to the lower bound 0.1.
    EXPECT_DOUBLE_EQ(FSignificance(2, 8, 0.0), 0.1);
    // A huge F drives the series to 100, which the clamp lowers to 99.9.
    EXPECT_DOUBLE_EQ(FSignificance(1, 8, 1e6), 99.9);
}

TEST(FSeries, DegenerateDegreesOfFreedomGiveFiniteValues) {
    // df2 + df1 F = 0: x counts as 1 or more.
    EXPECT_DOUBLE_EQ(FSeriesA(2, -2, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(FSeriesB(2, -2, 1.0), 100.0);
    // Negative x becomes 0.00001: (1 - x)(1 + x + x^2) = 1 - x^3.
    EXPECT_NEAR(FSeriesA(2, -2, 3.0), 100 * (1 - 1e-15), 1e-9);
    // The sweep covers zero and negative df2, negative F and ±1e308; the clamped significance must
    // stay inside 0.1 to 99.9 and both raw series must stay finite.
    for (int df1 = 1; df1 <= 5; ++df1) {
        for (int df2 = -12; df2 <= 12; ++df2) {
            for (double f : {0.0, 1e-6, 0.5, 3.0, -1.0, 1e308, -1e308}) {
                double p = FSignificance(df1, df2, f);
                EXPECT_TRUE(p >= 0.1 && p <= 99.9) << df1 << "," << df2 << " " << f;
                EXPECT_TRUE(std::isfinite(FSeriesA(df1, df2, f)));
                EXPECT_TRUE(std::isfinite(FSeriesB(df1, df2, f)));
            }
        }
    }
}

namespace {

// Warnings are matched by this prefix through rfind(prefix, 0), which is 0 only when the message
// starts with it.
const char* const kWarningStart = "Please check the Anova table";

// Builds the eleven lines the table writes before its first block; the numbers come in already
// padded as they are printed, so the fixture's slices start at index 11.
std::vector<std::string> Head(const std::string& title, const std::string& file,
                              const std::string& sst, const std::string& n, const std::string& df) {
    return {title,
            " File Name : " + file,
            "",
            " Sum[(Y-Av.Y)sq.] =" + sst + "  (total sum of squares of deviations)",
            "",
            " Total nr. of data  =" + n,
            " Degrees of freedom =" + df,
            "",
            " Sum of squares      Degrees of                          Probability/",
            " of deviations        freedom     Variance     F-Test    Significance",
            " --------------------------------------------------------------------"};
}

// The four closing lines after the last block; the fixture's slices drop exactly these from the
// end.
const std::vector<std::string> kTail = {
    "", " --------------------------------------------------------------------", "#",
    " See also https://www.itl.nist.gov/div898/handbook/"};

// Each test gets a fresh temporary folder whose run.var the engine reads its records from and, on
// success, rewrites as the table; the file is replaced by each run, so tests write records again
// before every Run.
class VarianceAnalysisFile : public ::testing::Test {
protected:
    // Only the file name is set here; types, flags and options are set per test and keep their
    // defaults otherwise.
    void SetUp() override { input.varFileName = (dir_ / "run.var").string(); }
    void TearDown() override {
        // Brekka's temporary files are hidden; none may stay behind.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            // Entries that start with a dot count as the engine's own temporary files and fail the
            // test if any is left behind.
            EXPECT_NE(entry.path().filename().string()[0], '.')
                << "temporary file left behind: " << entry.path();
        }
    }

    // Binary mode with explicit CRLF keeps the bytes identical on every platform, so a refused run
    // can be checked byte for byte against them.
    void WriteVar(const std::vector<std::string>& records) {
        std::ofstream out(input.varFileName, std::ios::binary);
        for (const std::string& record : records) {
            out << record << "\r\n";
        }
    }
    // The whole file as bytes, CRLF included, so comparisons see line endings too.
    std::string ReadVar() const { return brekka::testing::ReadWhole(input.varFileName); }
    // Rebuilds an expected file with the same CRLF endings, to compare against ReadVar exactly.
    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        return text;
    }
    // Runs the engine and splits the resulting file into lines; getline stops at the LF, and the
    // substr drops the CR left at each line's end, so "\r\n" alone becomes "".
    std::vector<std::string> Run() {
        result = RunVarianceAnalysis(input, messages);
        std::vector<std::string> lines;
        std::istringstream text(ReadVar());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line.substr(0, line.size() - 1));
        }
        return lines;
    }
    // The lines between the column headings and the closing lines.
    std::vector<std::string> RunBlocks() {
        std::vector<std::string> lines = Run();
        EXPECT_TRUE(result.tableWritten);
        if (lines.size() < 15) {
            return {};
        }
        return std::vector<std::string>(lines.begin() + 11, lines.end() - 4);
    }
    // A refused run must write no table, report exactly one message naming both the file and the
    // given cause, and leave the file's bytes as they were.
    void ExpectRefused(const std::string& named) {
        std::string before = ReadVar();
        Run();
        EXPECT_FALSE(result.tableWritten);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].find(input.varFileName), std::string::npos);
        EXPECT_NE(messages.messages[0].find(named), std::string::npos) << messages.messages[0];
        EXPECT_EQ(ReadVar(), before);
    }

    // folder_ is declared before dir_ so it is built first; dir_ is a reference into it and is
    // only valid while folder_ lives.
    brekka::testing::TempDir folder_;
    const fs::path& dir_ = folder_.Path();
    VarianceAnalysisInput input;
    VarianceAnalysisResult result;
    // Messages accumulate across runs within one test, which is why tests clear them before the
    // next run they count.
    RecordingMessageSink messages;
};

} // namespace

// Records: variable count 1, N = 10, total sum 100, remaining sum 60, then -99999 for no
// breakpoint; the explained 40 takes 1 degree of freedom and the remainder N - 2 = 8.
TEST_F(VarianceAnalysisFile, StraightLineTableByHand) {
    // F = 40 / (60/8) = 16/3. A(2,8): x = 3/7, 1 - x^4 = 0.966264. A(4,8): x = 3/11,
    // 1 - x^4 (1 + 4(1 - x)) = 0.978373. P = 96.6264 - (97.8373 - 96.6264)/2 = 96.02.
    WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001   rest ignored", " -99999"});
    // The reported type only shows in the title here; with -99999 no breakpoint block is written.
    input.reportedType = 1;
    std::vector<std::string> expected =
        Head(" Variance Analysis, ANOVA table, Regression Type: 1", input.varFileName,
             "     100.000", "      10", "       9");
    for (const char* line :
         {" explained by", "  lin. regr.                                   F(1,8)=",
          "      40.000              1         40.000       5.333         96.0 %", "", " remaining",
          " unexplained", "      60.000              8          7.500"}) {
        expected.push_back(line);
    }
    expected.insert(expected.end(), kTail.begin(), kTail.end());
    Run();
    EXPECT_EQ(ReadVar(), Join(expected));
    EXPECT_TRUE(result.tableWritten);
    // nrOfVar echoes the variable count from the first record.
    EXPECT_EQ(result.nrOfVar, 1);
    EXPECT_TRUE(messages.messages.empty());

    WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001", " -99999"});
    // With separation off, type 1 keeps no blocks at all: the expected file is just the heading
    // lines and the closing lines.
    input.separationFlag = false;
    expected.erase(expected.begin() + 11, expected.end() - 4);
    Run();
    EXPECT_EQ(ReadVar(), Join(expected));
}

TEST_F(VarianceAnalysisFile, NothingLeftUnexplainedIsCertainExplanation) {
    // An exact line: residual sum 0, so the mean square is 0 and F infinite
    // (printed as the stand-in 1 000 000); the significance is the highest, 99.9 %.
    WriteVar({" 1", "   40", "   2.610E+001", "   0.000E+000", " -99999"});
    input.reportedType = 1;
    // The remaining mean square is 0, so F cannot be a quotient; the row shows 1000000.000 and the
    // clamped top significance.
    std::vector<std::string> lines = RunBlocks();
    const std::vector<std::string> expectedLine = {
        " explained by",
        "  lin. regr.                                   F(1,38)=",
        "      26.100              1         26.100 1000000.000         99.9 %",
        "",
        " remaining",
        " unexplained",
        "       0.000             38          0.000"};
    EXPECT_EQ(lines, expectedLine);

    // A horizontal segment that leaves nothing: both breakpoint blocks certain.
    // The straight line leaves 40 of 50; the broken line explains it all.
    WriteVar({" 1", "   20", "   5.000E+001", "   4.000E+001", "      12.500", "   0.000E+000"});
    input.reportedType = 3;
    lines = RunBlocks();
    // Three blocks of seven lines with blank separators come to 20 lines: straight line, extra by
    // breakpoint, and total by breakpoint.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[10], "      40.000              2         20.000 1000000.000         99.9 %");
    EXPECT_EQ(lines[14], "       0.000             18          0.000");
    EXPECT_EQ(lines[18], "      50.000              2         25.000 1000000.000         99.9 %");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(VarianceAnalysisFile, HorizontalSegmentPrintsItsOwnExtraDegreesOfFreedom) {
    // Records: N = 20, total 50, straight-line remainder 40, breakpoint 12.5, breakpoint remainder
    // 36; a type 3 table has two extra degrees of freedom.
    WriteVar({" 1", "   20", "   5.000E+001", "   4.000E+001", "      12.500", "      36.000"});
    input.reportedType = 3;
    std::vector<std::string> lines = Run();
    // The rows show the arithmetic: the breakpoint remainder prints 18 degrees of freedom but a
    // mean square of 36/16 = 2.250, the extra F is 2.000/2.250 = 0.889, and the total block is
    // labelled F(2,16) with F = 7.000/2.250 = 3.111.
    std::vector<std::string> expected =
        Head(" Variance Analysis, ANOVA table, Regression Type: 3", input.varFileName,
             "      50.000", "      20", "      19");
    for (const char* line :
         {" explained by",
          "  lin. regr.                                   F(1,18)=",
          "      10.000              1         10.000       4.500         96.6 %",
          "",
          " remaining",
          " unexplained",
          "      40.000             18          2.222",
          "",
          " extra expl. by",
          "  break-point                                  F(2,18)=",
          "       4.000              2          2.000       0.889         79.9 %",
          "",
          " remaining",
          " unexplained",
          "      36.000             18          2.250",
          "",
          " total expl. by",
          "  break-point                                  F(2,16)=",
          "      14.000              2          7.000       3.111         92.8 %",
          ""}) {
        expected.push_back(line);
    }
    expected.insert(expected.end(), kTail.begin(), kTail.end());
    EXPECT_EQ(lines, expected);
    // The extra block's 79.9 % raises exactly one warning, though two breakpoint blocks are
    // written.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(kWarningStart, 0), 0u);
}

// Records: N = 15, total 80, straight-line remainder 50, breakpoint remainder 30.
TEST_F(VarianceAnalysisFile, FullBreakpointTypesDivideByThree) {
    const std::vector<std::string> records = {
        " 1", "   15", "   8.000E+001", "   5.000E+001", "       3.250", "      30.000"};
    WriteVar(records);
    input.reportedType = 6;
    std::vector<std::string> blocks = RunBlocks();
    // Traced: the remainder 30 prints 12 degrees of freedom with mean square 30/10 = 3.000; the
    // extra F is 20/3/3.000 = 2.222 and the total F 50/3/3.000 = 5.556.
    ASSERT_EQ(blocks.size(), 20u);
    EXPECT_EQ(blocks[1], "  lin. regr.                                   F(1,13)=");
    EXPECT_EQ(blocks[2], "      30.000              1         30.000       7.800         98.8 %");
    EXPECT_EQ(blocks[6], "      50.000             13          3.846");
    EXPECT_EQ(blocks[9], "  break-point                                  F(3,12)=");
    EXPECT_EQ(blocks[10], "      20.000              3          6.667       2.222         99.2 %");
    EXPECT_EQ(blocks[14], "      30.000             12          3.000");
    std::vector<std::string> total = {
        "", " total expl. by", "  break-point                                  F(3,10)=",
        "      50.000              3         16.667       5.556         98.2 %", ""};
    EXPECT_EQ(std::vector<std::string>(blocks.end() - 5, blocks.end()), total);

    WriteVar(records);
    input.reportedType = 2;
    input.separationFlag = false;
    // Type 2 without separation keeps only the total block, identical to type 6's last five lines.
    EXPECT_EQ(RunBlocks(), total);
}

TEST_F(VarianceAnalysisFile, TwoLevelsKeepOneExtraDegreeOfFreedom) {
    // N = 12 with type 5: the extra block keeps 1 degree of freedom and the remainder 9, so its
    // mean square is 30/9 = 3.333 and F = 20/3.333 = 6.000; the total block's 2 degrees give
    // 25/3.333 = 7.500.
    WriteVar({" 1", "   12", "   8.000E+001", "   5.000E+001", "       3.250", "      30.000"});
    input.reportedType = 5;
    std::vector<std::string> blocks = RunBlocks();
    ASSERT_EQ(blocks.size(), 20u);
    EXPECT_EQ(blocks[9], "  break-point                                  F(1, 9)=");
    EXPECT_EQ(blocks[10], "      20.000              1         20.000       6.000         96.0 %");
    EXPECT_EQ(blocks[14], "      30.000              9          3.333");
    EXPECT_EQ(blocks[17], "  break-point                                  F(2, 9)=");
    EXPECT_EQ(blocks[18], "      50.000              2         25.000       7.500         98.0 %");
}

TEST_F(VarianceAnalysisFile, TwoVariablesWithBreakpointsWriteEveryBlock) {
    input.varOption = 3;
    input.type1 = 3;
    input.type2 = 5;
    // Records: two variables, N = 30, total 200, first remainder 120, sequence 1 (X first), X
    // breakpoint 4.5, then 90, 70, Z breakpoint 2.5 and 55.
    WriteVar({"    2", "   30", "   2.000E+002", "   1.200E+002", "    1", "     4.500",
              "   9.000E+001", "   7.000E+001", "     2.500", "   5.500E+001"});
    std::vector<std::string> lines = Run();
    // 57 lines: 11 heading lines, 42 block lines, 4 closing lines.
    ASSERT_EQ(lines.size(), 57u);
    EXPECT_EQ(lines[0],
              " Variance Analysis, ANOVA table, Regression Types: 1st Type: 3, 2nd Type: 5");
    EXPECT_EQ(result.nrOfVar, 2);
    std::vector<std::string> expected = {
        " explained by",
        " lin. regr. X                                  F(1,28)=",
        "      80.000              1         80.000      18.667         99.9 %",
        "",
        " remaining",
        " unexplained",
        "     120.000             28          4.286",
        "",
        " extra expl. by",
        " X-breakpoint                                  F(3,25)=",
        "      30.000              3         10.000       2.778         92.9 %",
        "",
        " remaining",
        " unexplained",
        "      90.000             25          3.600",
        "",
        " total expl. by",
        " X-breakpoint                                  F(4,25)=",
        "     110.000              4         27.500      10.185         99.9 %",
        "",
        "",
        " explained by",
        " lin. reg. of",
        " residuals on Z                                F(1,24)=",
        "      20.000              1         20.000       6.857         98.5 %",
        "",
        " remaining",
        " unexplained",
        "      70.000             24          2.917",
        "",
        " extra expl. by",
        " Z-breakpoint                                  F(2,22)=",
        "      15.000              2          7.500       6.000         99.2 %",
        "",
        " remaining",
        " unexplained",
        "      55.000             22          2.500",
        "",
        " total expl. by",
        " Z-breakpoint                                  F(3,22)=",
        "      35.000              3         11.667       7.000         99.8 %",
        ""};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 11, lines.end() - 4), expected);

    // Without the second separation the second stage keeps its total block only.
    input.secondSeparationFlag = false;
    // The second stage keeps only its last five lines; its straight-line and extra blocks are
    // dropped as well, while the first stage stays whole.
    std::vector<std::string> firstStage(expected.begin(), expected.begin() + 20);
    firstStage.insert(firstStage.end(), expected.end() - 5, expected.end());
    WriteVar({"    2", "   30", "   2.000E+002", "   1.200E+002", "    1", "     4.500",
              "   9.000E+001", "   7.000E+001", "     2.500", "   5.500E+001"});
    EXPECT_EQ(RunBlocks(), firstStage);
    // Restored so the checks below see both stages' separations again.
    input.secondSeparationFlag = true;

    // Sequence 2, full types: the second stage's extra block prints df1 3, its total
    // block counts df2 from all data.
    input.type1 = 6;
    input.type2 = 2;
    WriteVar({"    2", "   40", "   3.000E+002", "   1.500E+002", "    2", "     4.500",
              "   1.000E+002", "   8.000E+001", "     2.500", "   6.000E+001"});
    std::vector<std::string> blocks = RunBlocks();
    ASSERT_EQ(blocks.size(), 42u);
    EXPECT_EQ(blocks[9], " Z-break-point                                  F(4,34)=");
    EXPECT_EQ(blocks[10], "      50.000              4         12.500       4.250         99.3 %");
    EXPECT_EQ(blocks[17], " Z-break-point                                  F(5,34)=");
    EXPECT_EQ(blocks[18], "     200.000              5         40.000      22.667         99.9 %");
    EXPECT_EQ(blocks[23], " residuals on X                                F(1,33)=");
    EXPECT_EQ(blocks[24], "      20.000              1         20.000       8.250         99.2 %");
    EXPECT_EQ(blocks[31], " X-breakpoint                                  F(3,29)=");
    EXPECT_EQ(blocks[32], "      20.000              3          6.667       3.222         97.4 %");
    EXPECT_EQ(blocks[36], "      60.000             29          2.069");
    EXPECT_EQ(blocks[39], " X-breakpoint                                  F(5,34)=");
    EXPECT_EQ(blocks[40], "      40.000              5          8.000       4.833         99.7 %");
}

TEST_F(VarianceAnalysisFile, TwoVariablesWithoutBreakpointsAlwaysWriteBothLines) {
    input.varOption = 3;
    input.separationFlag = false;
    input.secondSeparationFlag = false;
    // Two stages, each marked -99999; with no breakpoints both straight-line blocks are written
    // although both separation flags are off.
    WriteVar({"    2", "   25", "   2.000E+002", "   1.200E+002", "    2", " -99999",
              "   1.180E+002", "   1.000E+002", " -99999"});
    // The second stage's block follows the first directly, with no blank line; its line explains
    // 120 - 100 = 20 on 1, against 100/22 = 4.545.
    std::vector<std::string> expected = {
        " explained by",
        " lin. regr. Z                                  F(1,23)=",
        "      80.000              1         80.000      15.333         99.9 %",
        "",
        " remaining",
        " unexplained",
        "     120.000             23          5.217",
        " explained by",
        " lin. reg. of",
        " residuals on X                                F(1,22)=",
        "      20.000              1         20.000       4.400         95.2 %",
        "",
        " remaining",
        " unexplained",
        "     100.000             22          4.545"};
    EXPECT_EQ(RunBlocks(), expected);
}

TEST_F(VarianceAnalysisFile, FLabelWidthFollowsTheNumberOfData) {
    input.reportedType = 1;
    // The shown cases: N = 10 prints df2 8 unpadded, N = 11 pads 9 to two places, and N = 150
    // prints the three-digit 148.
    for (auto [n, label] : std::vector<std::pair<int, std::string>>{
             {10, "F(1,8)="}, {11, "F(1, 9)="}, {50, "F(1,48)="}, {150, "F(1,148)="}}) {
        WriteVar({" 1", std::to_string(n), "100", "60", "-99999"});
        std::vector<std::string> lines = Run();
        ASSERT_GT(lines.size(), 12u);
        // Index 12 is the straight-line label, the second line after the eleven heading lines.
        EXPECT_EQ(lines[12], "  lin. regr. " + std::string(33, ' ') + " " + label);
    }
}

TEST_F(VarianceAnalysisFile, WarningOnlyForWrittenBreakpointBlocksAndOnlyOnce) {
    // Extra block 79.9 %, total block 92.8 %, straight line 96.6 %.
    const std::vector<std::string> records = {" 1", "20", "50", "40", "12.5", "36"};
    input.reportedType = 3;
    input.criticalValue = 2.1; // both breakpoint blocks below 94
    WriteVar(records);
    Run();
    // Both breakpoint blocks fall short, yet only one warning is reported.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].rfind(kWarningStart, 0), 0u);

    messages.messages.clear();
    // With separation off only the 92.8 % total block is written, and at this critical value it
    // raises no warning.
    input.criticalValue = 1.75; // the low extra block is not written
    input.separationFlag = false;
    WriteVar(records);
    Run();
    EXPECT_TRUE(messages.messages.empty());

    // Total block alone at 95 %: P = 100 (1 - x^8) with x = 16/(16 + 2F); SSD_B = 35 gives
    // x = 0.7 and 94.2 %, SSD_B = 35.5 gives x = 0.71 and 93.5 %, below 95 - 1.
    input.criticalValue = 2.1;
    WriteVar({" 1", "20", "50", "40", "12.5", "35"});
    Run();
    // 94.2 % stays clear of the threshold, while 93.5 % below falls under it and warns.
    EXPECT_TRUE(messages.messages.empty());
    WriteVar({" 1", "20", "50", "40", "12.5", "35.5"});
    Run();
    EXPECT_EQ(messages.messages.size(), 1u);
    messages.messages.clear();

    // The straight-line block alone is 96.0 %; the check shows that block type raises no warning
    // even at the higher critical value.
    input.criticalValue = 2.5; // a straight-line block never warns
    input.reportedType = 1;
    WriteVar({" 1", "10", "100", "60", "-99999"});
    Run();
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(VarianceAnalysisFile, NoVariationLeavesTheRecords) {
    // Total and remaining sums are both 0, so the run is refused with one fixed message and the
    // records are left in place.
    WriteVar({" 1", "   10", "   0.000E+000", "   0.000E+000", " -99999"});
    std::string before = ReadVar();
    Run();
    EXPECT_FALSE(result.tableWritten);
    // The variable count is still read and reported before the refusal.
    EXPECT_EQ(result.nrOfVar, 1);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"There is no variation. Variance analysis is not done."});
    EXPECT_EQ(ReadVar(), before);
}

TEST_F(VarianceAnalysisFile, MissingOrDamagedFilesStayAsTheyWere) {
    // With no .var file at all the run reports one message naming the path and creates no file.
    RecordingMessageSink sink;
    EXPECT_FALSE(RunVarianceAnalysis(input, sink).tableWritten);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].find(input.varFileName), std::string::npos);
    EXPECT_FALSE(fs::exists(input.varFileName));

    input.reportedType = 2;
    // A field that is not a number is refused, with the offending text quoted in the message.
    WriteVar({" 1", "   10", "   1.000E+002", "   abc", " -99999"});
    ExpectRefused("\"abc\" is not a number");
    messages.messages.clear();
    // A breakpoint record with no remaining sum after it ends the records early.
    WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001", "      2.500"});
    ExpectRefused("a number is missing");
    messages.messages.clear();
    // Two variables in the first record while varOption was not set to 3 in this test.
    WriteVar({" 2", "   10", "   1.000E+002", "   6.000E+001", " -99999"});
    ExpectRefused("independent variables");
    messages.messages.clear();
    input.reportedType = 1; // a breakpoint without a breakpoint type
    // A breakpoint given while the reported type is 1.
    WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001", "   2.5", "   3.0"});
    ExpectRefused("regression type is 1");
    messages.messages.clear();
    input.varOption = 3;
    // A sequence record of 7, neither of the values 1 or 2 used elsewhere in these tests.
    WriteVar({" 2", "   10", "   1.000E+002", "   6.000E+001", "    7", " -99999"});
    ExpectRefused("sequence");
}

TEST_F(VarianceAnalysisFile, FilesOfTheUserBesideTheVarFileAreNeverTouched) {
    // Names a table could once be built under: they are the user's files.
    const std::vector<std::string> names = {"run.Anova.tmp", "Anova.tmp", "run.tmp", "run.var.tmp"};
    for (const std::string& name : names) {
        // The temporary stream is flushed and closed at the end of the statement, before the
        // engine runs.
        std::ofstream(dir_ / name, std::ios::binary) << "mine: " << name;
    }
    WriteVar({" 1", "10", "100", "60", "-99999"});
    Run();
    EXPECT_TRUE(result.tableWritten);
    EXPECT_NE(ReadVar().find("Variance Analysis"), std::string::npos);
    for (const std::string& name : names) {
        const std::string content = brekka::testing::ReadWhole(dir_ / name);
        EXPECT_EQ(content, "mine: " + name);
    }
}

TEST_F(VarianceAnalysisFile, VarPathThatIsNotAPlainFileIsRefusedAndKept) {
    // The sums are read from the engine's finished file; the .var path itself is
    // a directory, which the table must not replace.
    const fs::path sums = dir_ / "sums";
    // The finished sums use the same record layout as a .var file: one variable, N = 10, total
    // 100, remainder 60, no breakpoint.
    std::ofstream(sums, std::ios::binary) << " 1\r\n10\r\n100\r\n60\r\n -99999\r\n";
    fs::create_directory(dir_ / "run.var");
    input.sumsFileName = sums.string();
    Run();
    EXPECT_FALSE(result.tableWritten);
    // A path that cannot be written sets failed as well as leaving tableWritten false, and the
    // message quotes the path followed by ": a directory".
    EXPECT_TRUE(result.failed);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].find("\"" + input.varFileName + "\": a directory"),
              std::string::npos)
        << messages.messages[0];
    EXPECT_TRUE(fs::is_directory(dir_ / "run.var"));
    // Both are removed before the fixture's folder is cleaned up.
    fs::remove(dir_ / "run.var");
    fs::remove(sums);
}

TEST_F(VarianceAnalysisFile, TinyAndExtremeDataNeverPrintNonFiniteNumbers) {
    // Writes the records, runs, and checks that a table was written and that no line holds an INF
    // or NAN text.
    auto expectFiniteTable = [this](const std::vector<std::string>& records) {
        WriteVar(records);
        std::string table;
        for (const std::string& line : Run()) {
            table += line + "\n";
        }
        EXPECT_TRUE(result.tableWritten);
        EXPECT_EQ(table.find("INF"), std::string::npos) << table;
        EXPECT_EQ(table.find("NAN"), std::string::npos) << table;
    };
    // Types 2, 3, 5 and 6 all take breakpoints; N from 1 to 10 goes below the degrees of freedom
    // those types need, and the remainders include 0, negatives and ±1e300-scale values.
    for (int type : {2, 3, 5, 6}) {
        // The chained assignment sets the one-variable type and both two-variable types to the
        // same value.
        input.reportedType = input.type1 = input.type2 = type;
        for (int n = 1; n <= 10; ++n) {
            std::string count = std::to_string(n);
            for (const char* ssd : {"0", "-1", "1E-300", "1E+300", "-1E+308"}) {
                input.varOption = 0;
                // One variable with a huge total, the chosen remainder, breakpoint 2.5 and a tiny
                // breakpoint remainder.
                expectFiniteTable({"1", count, "1E+308", ssd, "2.5", "1E-300"});
                input.varOption = 3;
                // Two variables in sequence 1, reusing the same remainder for both stages.
                expectFiniteTable(
                    {"2", count, "1E+308", ssd, "1", "2.5", "1E-300", ssd, "3.5", "0"});
            }
        }
    }
}

// A breakpoint is always written with its three decimals; only the record that
// reads -99999 without them marks a result without breakpoint.
TEST_F(VarianceAnalysisFile, BreakpointAtMinusNinetyNineThousandNineHundredNinetyNineIsKept) {
    input.reportedType = 2;
    // By hand: extra SSX = 60 - 20 = 40 over MSB = 20 / (10 - 5) = 4, so F/3 = 10/3
    // on 3 and 7; total 80 / 4 / 3 = 6.667 on 3 and 5.
    WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001", "  -99999.000", "   2.000E+001"});
    std::vector<std::string> blocks = RunBlocks();
    ASSERT_EQ(blocks.size(), 20u);
    EXPECT_EQ(blocks[8], " extra expl. by");
    EXPECT_EQ(blocks[9], "  break-point                                  F(3,7)=");
    // Columns are fixed width: the sum is in the first 12 characters and F in the 12 starting at
    // 42.
    EXPECT_EQ(blocks[10].substr(0, 12), "      40.000");
    EXPECT_EQ(blocks[10].substr(42, 12), "       3.333");
    EXPECT_EQ(blocks[16], " total expl. by");
    EXPECT_EQ(blocks[17], "  break-point                                  F(3,5)=");
    EXPECT_EQ(blocks[18].substr(42, 12), "       6.667");

    // The marker itself, with or without its leading blank, still has no blocks.
    for (const char* marker : {" -99999", "-99999"}) {
        // With only the bare marker the table holds the straight-line block alone, seven lines.
        WriteVar({" 1", "   10", "   1.000E+002", "   6.000E+001", marker});
        input.reportedType = 1;
        EXPECT_EQ(RunBlocks().size(), 7u) << marker;
    }
}

TEST_F(VarianceAnalysisFile, TwoVariableBreakpointAtMinusNinetyNineThousandIsKept) {
    // N = 40, a first stage of type 4 at -99999: it leaves r1 = 40 - 4 = 36 degrees of
    // freedom, so the second-stage line is tested on 1 and 34 (37 without breakpoint).
    input.varOption = 3;
    input.type1 = 4;
    input.type2 = 1;
    // Sequence 1, a type 4 first stage with breakpoint -99999.000, and a type 1 second stage
    // ending in the bare marker.
    WriteVar({"    2", "   40", "   2.000E+002", "   1.200E+002", "    1", "  -99999.000",
              "   8.000E+001", "   7.000E+001", " -99999"});
    std::vector<std::string> blocks = RunBlocks();
    auto has = [&](const std::string& line) {
        return std::find(blocks.begin(), blocks.end(), line) != blocks.end();
    };
    // Both X breakpoint labels use 35 for df2, while the second stage's line is tested on 34.
    EXPECT_TRUE(has(" X-breakpoint                                  F(3,35)="));
    EXPECT_TRUE(has(" X-breakpoint                                  F(4,35)="));
    EXPECT_TRUE(has(" residuals on Z                                F(1,34)="));
}
