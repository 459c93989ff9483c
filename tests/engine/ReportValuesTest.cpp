// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the numbers back from a report and from an analysis-of-variance table,
// on report text written out here by hand.
#include <gtest/gtest.h>

#include "engine/ReportValues.h"
#include "text/TextFile.h"

namespace brekka {
namespace {

// This report has one variable and a single parameter block of three heading rows, each followed
// by its value row. After it come a summary with one function type, the As/Ag/Cs/Cg equation
// lines, and the start of the serial table, whose numeric row must not be read as a value.
const std::vector<std::string> kOneVariable = {
    " Results of program Brekka for the segmented linear regression of Y upon X.",
    "",
    " Parameters for function type 4 and method  2",
    "   Slope < BPx              Ybp              N>/Nt      increase Yi",
    "    4.61E-002            4.46E+000        5.25E-001     3.34E+000",
    "  St.Err.Slope<BPx       St.Err.BPx      St.Err.N>/Nt    St.Err.Yi",
    "    2.93E-003            1.39E+000        7.90E-002     1.14E-001",
    "   Slope > BPx         St.Err.Slope>BPx   Expl.Coeff.",
    "    0.00E+000            2.55E-003        9.34E-001",
    "",
    "",
    " SUMMARY OF THE Y-X REGRESSION.",
    " Function type : 4  - first a sloping segment, then horizontal.",
    " Calc. method  : 2",
    " Optimal breakpoint of X (BPx) : 8.152E+001",
    " when X is smaller than BPx:  Y = AsX + Cs",
    "     As =  4.61E-002       Ag =  0.00E+000",
    "     Cs =  7.03E-001       Cg =  4.46E+000",
    "",
    " Serial        Yobs          X         Ycalc",
    " ----------------------------------------------",
    "   1         4.36E+000  9.200E+001   4.46E+000",
};

TEST(ReportValuesTest, ParameterBlockIsReadByItsHeadings) {
    // The summary holds one function-type line, so it yields one stage, whose relation is taken
    // from the SUMMARY OF THE Y-X heading.
    const ReportValues report = ReadReportValues(kOneVariable);
    ASSERT_EQ(report.stages.size(), 1u);
    const ReportStage& stage = report.stages[0];
    EXPECT_EQ(stage.relation, "Y-X");
    EXPECT_EQ(stage.type, 4);
    // The three heading rows name 4 + 4 + 3 = 11 parameters, each paired in column order with the
    // number below it. So parameters[3] is "increase Yi" with 3.34E+000, even though that heading
    // holds a space.
    ASSERT_EQ(stage.parameters.size(), 11u);
    EXPECT_EQ(stage.parameters[3].name, "increase Yi");
    EXPECT_DOUBLE_EQ(stage.parameters[3].value, 3.34);
    // Find gives a pointer that is null when no heading matches, so it is checked before being
    // dereferenced.
    ASSERT_NE(stage.Find("St.Err.Slope<BPx"), nullptr);
    EXPECT_DOUBLE_EQ(*stage.Find("St.Err.Slope<BPx"), 0.00293);
    // StErrBP and ExplainedFraction return optionals. Here they come from the St.Err.BPx value
    // 1.39E+000 and the Expl.Coeff. value 9.34E-001.
    EXPECT_DOUBLE_EQ(stage.StErrBP().value(), 1.39);
    EXPECT_DOUBLE_EQ(stage.ExplainedFraction().value(), 0.934);
    // The equations, not the line of the serial table below them.
    ASSERT_EQ(report.equations.size(), 4u);
    // Equations are read two to a line in printed order: As, Ag, Cs, Cg. Index 1 is Ag, and index
    // 2 is Cs with 7.03E-001.
    EXPECT_EQ(report.equations[1].name, "Ag");
    EXPECT_DOUBLE_EQ(report.equations[2].value, 0.703);
    // This report has no "overall coefficient of explanation" line, so overallCE stays empty.
    EXPECT_FALSE(report.overallCE);
}

// The Y-X line and the YXr-Z line each open a stage. The single parameter block lands on the type
// 5 stage, while the type 1 stage gets no parameters.
TEST(ReportValuesTest, TwoVariableBlocksGoToTheStagesWithABreakpoint) {
    const std::vector<std::string> lines = {
        " Parameters for function type 5 :",
        "    Slope < BPz       St.Err.Slope<BPz   StDevDiffYav.      St.Err.BP",
        "    0.00E+000            6.04E-002        1.10E-001",
        "    Slope > BPz       St.Err.Slope>BPz    Expl.Coeff.",
        "    0.00E+000            3.51E-002        4.88E-001",
        "",
        " SUMMARY OF THE Y-X-Z REGRESSION.",
        " Y-X  Function type : 1  - a single regression line, no breakpoint found.",
        " YXr-Z Function type: 5  - two segments with horiz. lines at diff. levels.",
        " (See help functions on Intro tabsheet)",
        "      As =  0.00E+000        Bs =  0.00E+000",
        "      Ag =  1.97E-002        Bg = -1.44E-001",
        " The overall coefficient of explanation is: 8.29E-001",
        " Serial        Yobs         X          YXr          Z          Ycalc",
    };
    const ReportValues report = ReadReportValues(lines);
    ASSERT_EQ(report.stages.size(), 2u);
    EXPECT_EQ(report.stages[0].relation, "Y-X");
    EXPECT_EQ(report.stages[0].type, 1);
    EXPECT_TRUE(report.stages[0].parameters.empty());
    EXPECT_EQ(report.stages[1].relation, "YXr-Z");
    EXPECT_EQ(report.stages[1].type, 5);
    // The heading of type 5 names a St.Err.BP that its row does not print.
    EXPECT_EQ(report.stages[1].parameters.size(), 6u);
    // The headings name seven parameters, but only six values are printed. The unmatched St.Err.BP
    // is dropped, so StErrBP finds nothing and returns an empty optional.
    EXPECT_FALSE(report.stages[1].StErrBP());
    EXPECT_DOUBLE_EQ(report.stages[1].ExplainedFraction().value(), 0.488);
    ASSERT_EQ(report.equations.size(), 4u);
    // Bg is the fourth equation, and its minus sign is kept: -1.44E-001.
    EXPECT_DOUBLE_EQ(report.equations[3].value, -0.144);
    // The overall coefficient line sets overallCE to 8.29E-001.
    EXPECT_DOUBLE_EQ(report.overallCE.value(), 0.829);
}

// TextReadError is thrown both when no function-type line exists and when the function type is not
// a number.
TEST(ReportValuesTest, TextWithoutFunctionTypeIsNoReport) {
    EXPECT_THROW(ReadReportValues({" Variance Analysis, ANOVA table", ""}), TextReadError);
    EXPECT_THROW(ReadReportValues({" SUMMARY OF THE Y-X REGRESSION.", " Function type : x"}),
                 TextReadError);
}

// Each source label spans one to three text lines before its number row. The label lines are
// joined with single spaces, and the first word of the joined label becomes the kind: explained,
// remaining or total.
TEST(ReportValuesTest, VarianceTableRowsCarryTheirLabelsAndTests) {
    const std::vector<std::string> lines = {
        " Variance Analysis, ANOVA table, Regression Types: 1st Type: 1, 2nd Type: 3",
        " Sum of squares      Degrees of                          Probability/",
        " --------------------------------------------------------------------",
        " explained by",
        " lin. regr. X                                  F(1,46)=",
        "      32.500              1         32.500      91.718         99.9 %",
        "",
        " remaining",
        " unexplained",
        "      16.300             46          0.354",
        " explained by",
        " lin. reg. of",
        " residuals on Z                                F(1,45)=",
        "       7.500              1          7.500      38.352         99.9 %",
        "",
        " total expl. by",
        " Z-breakpoint                                  F(4,42)=",
        "       7.950              4          1.988      13.329         99.9 %",
        "",
        " --------------------------------------------------------------------",
        "#",
    };
    // Only the four number rows make rows. Headings, rules, blank lines and the closing "#" add
    // none.
    const std::vector<VarianceRow> rows = ReadVarianceTable(lines);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].kind, "explained");
    EXPECT_EQ(rows[0].source, "explained by lin. regr. X");
    EXPECT_DOUBLE_EQ(rows[0].sumOfSquares, 32.5);
    EXPECT_EQ(rows[0].degreesOfFreedom, 1);
    // The F(1,46)= on the label line gives fDegrees {1, 46}. The number row then supplies, in
    // order, the sum of squares, degrees of freedom, variance, F and percent.
    EXPECT_EQ(rows[0].fDegrees.value(), (std::array<int, 2>{1, 46}));
    EXPECT_DOUBLE_EQ(rows[0].f.value(), 91.718);
    EXPECT_DOUBLE_EQ(rows[0].significancePercent.value(), 99.9);
    EXPECT_EQ(rows[1].kind, "remaining");
    EXPECT_EQ(rows[1].degreesOfFreedom, 46);
    // The remaining row prints only three numbers. Its variance 0.354 is set, but F and
    // significance stay empty.
    EXPECT_DOUBLE_EQ(rows[1].variance.value(), 0.354);
    EXPECT_FALSE(rows[1].f);
    EXPECT_EQ(rows[2].source, "explained by lin. reg. of residuals on Z");
    EXPECT_EQ(rows[3].kind, "total");
    EXPECT_EQ(rows[3].fDegrees.value(), (std::array<int, 2>{4, 42}));

    // The sums of squares the engine leaves when no table was made.
    EXPECT_TRUE(ReadVarianceTable({" 1", "   40", "  3.250E+001", " -99999"}).empty());
}

} // namespace
} // namespace brekka
