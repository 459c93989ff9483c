// SPDX-License-Identifier: GPL-3.0-or-later
// What a saved graph is called and made of: its format by name or option, size
// and resolution options, the proposed file name, axis titles from column names,
// titles given by the user, and where a title line must stop for a caption.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/GraphReader.h"
#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphNaming.h"
#include "graphs/geometry/GraphPlan.h"

namespace {

using namespace brekka;

GraphPlan FixturePlan(const char* fixture, GraphChoice choice = {}, AxisTitles titles = {}) {
    const std::filesystem::path path = std::filesystem::path(BREKKA_EXAMPLES_DIR).parent_path() /
                                       "tests" / "data" / "fixtures" / fixture;
    GraphData data;
    GraphState state;
    ReadOutputForGraph(path.string(), data, state);
    GraphPlanResult result = PlanGraph(state, data, choice, titles);
    EXPECT_TRUE(result.plan.has_value()) << result.message;
    return *result.plan;
}

PlanItem Caption(std::string text, int x, int y) {
    PlanItem item;
    item.kind = PlanItem::Kind::Text;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    return item;
}

TEST(GraphFileFormat, ByExtensionAndByOptionInAnyCase) {
    EXPECT_EQ(FormatFromFileName("a/b/graph.bmp"), GraphFileFormat::Bmp);
    EXPECT_EQ(FormatFromFileName("graph.PNG"), GraphFileFormat::Png);
    EXPECT_EQ(FormatFromFileName("/tmp/x.y/graph.Svg"), GraphFileFormat::Svg);
    EXPECT_EQ(FormatFromFileName("report.out.pdf"), GraphFileFormat::Pdf);
    // A dot in a folder's name is no extension; neither are others.
    EXPECT_EQ(FormatFromFileName("/tmp/x.png/graph"), std::nullopt);
    EXPECT_EQ(FormatFromFileName("graph.jpg"), std::nullopt);
    EXPECT_EQ(FormatFromFileName("graph."), std::nullopt);
    EXPECT_EQ(FormatFromFileName("bmp"), std::nullopt);
    EXPECT_EQ(FormatFromOption("SVG"), GraphFileFormat::Svg);
    EXPECT_EQ(FormatFromOption("pdf"), GraphFileFormat::Pdf);
    EXPECT_EQ(FormatFromOption(".png"), std::nullopt);
    EXPECT_EQ(FormatFromOption(""), std::nullopt);
    EXPECT_EQ(FormatNames(), "bmp, png, svg or pdf");
}

TEST(GraphFileFormat, EveryFormatOnceWithItsOwnName) {
    std::set<std::string> names;
    for (const GraphFormatInfo& info : GraphFormats()) {
        names.insert(info.name);
        EXPECT_EQ(FormatFromOption(info.name), info.format);
        EXPECT_EQ(&FormatInfo(info.format), &info);
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(GraphFormats().front().format, GraphFileFormat::Bmp);
    EXPECT_TRUE(FormatInfo(GraphFileFormat::Png).raster);
    EXPECT_FALSE(FormatInfo(GraphFileFormat::Pdf).raster);
}

TEST(GraphFileFormat, SizeAndResolutionWithinTheirBounds) {
    EXPECT_EQ(ParseGraphSize("1246x930"), std::make_pair(1246, 930));
    EXPECT_EQ(ParseGraphSize("100X10000"), std::make_pair(100, 10000));
    for (const char* bad : {"1246", "x930", "1246x", "99x465", "623x10001", "-623x465", "+623x465",
                            "623x465x2", "623.5x465", "623 x 465", ""}) {
        EXPECT_EQ(ParseGraphSize(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(ParseDpi("300"), 300);
    EXPECT_EQ(ParseDpi("10"), 10);
    EXPECT_EQ(ParseDpi("2400"), 2400);
    for (const char* bad : {"9", "2401", "96.0", "dpi", "", "-96", "99999999999"}) {
        EXPECT_EQ(ParseDpi(bad), std::nullopt) << bad;
    }
}

TEST(GraphNaming, ProposedNameBesideTheReport) {
    EXPECT_EQ(
        ProposedGraphFileName("/data/field.out", KindOfGraph::OneVariable, GraphFileFormat::Png),
        "/data/field-regression.png");
    EXPECT_EQ(ProposedGraphFileName("/data/field.out", KindOfGraph::CalcObs, GraphFileFormat::Svg),
              "/data/field-calc-obs.svg");
    EXPECT_EQ(ProposedGraphFileName("/data/v1.2/field.out", KindOfGraph::ResidualsZ,
                                    GraphFileFormat::Bmp),
              "/data/v1.2/field-residual.bmp");
    EXPECT_EQ(ProposedGraphFileName("field.out", KindOfGraph::XZData, GraphFileFormat::Pdf),
              "field-x-z.pdf");
    EXPECT_EQ(GraphKindName(KindOfGraph::YX), "regression");
    EXPECT_EQ(GraphKindName(KindOfGraph::YZData), "y-z");
}

TEST(GraphNaming, KindNamesReadBackToTheirKinds) {
    // Every kind a two-variable report draws, by its name and back.
    for (KindOfGraph kind : {KindOfGraph::YX, KindOfGraph::ResidualsZ, KindOfGraph::CalcObs,
                             KindOfGraph::YZData, KindOfGraph::XZData}) {
        EXPECT_EQ(GraphKindFromName(GraphKindName(kind), true), kind) << GraphKindName(kind);
    }
    // One variable: the regression graph is its own kind; the others are refused.
    EXPECT_EQ(GraphKindFromName("regression", false), KindOfGraph::OneVariable);
    EXPECT_EQ(GraphKindFromName("calc-obs", false), KindOfGraph::CalcObs);
    for (const char* twoOnly : {"residual", "y-z", "x-z"}) {
        EXPECT_TRUE(IsGraphKindName(twoOnly));
        EXPECT_EQ(GraphKindFromName(twoOnly, false), std::nullopt) << twoOnly;
    }
    for (const char* unknown : {"", "Regression", "x_z", "regressionx"}) {
        EXPECT_FALSE(IsGraphKindName(unknown)) << unknown;
        EXPECT_EQ(GraphKindFromName(unknown, true), std::nullopt) << unknown;
    }
}

TEST(GraphNaming, SaveFilterOffersEveryFormatTheLastUsedFirst) {
    EXPECT_EQ(GraphSaveFilter(GraphFileFormat::Bmp),
              "Image files (*.bmp)|*.bmp|PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg|"
              "PDF document (*.pdf)|*.pdf");
    EXPECT_EQ(GraphSaveFilter(GraphFileFormat::Svg),
              "SVG drawing (*.svg)|*.svg|Image files (*.bmp)|*.bmp|PNG picture (*.png)|*.png|"
              "PDF document (*.pdf)|*.pdf");
}

TEST(GraphNaming, ColumnNamesFromTheSecondTitle) {
    const ColumnNames three = ColumnNamesFromTitle(" Y: yield; X: depth (cm); Z: salinity ");
    EXPECT_EQ(three.Y, "yield");
    EXPECT_EQ(three.X, "depth (cm)");
    EXPECT_EQ(three.Z, "salinity");
    // A column without a name in the header is numbered: no title for it.
    const ColumnNames numbered = ColumnNamesFromTitle("Y: column 1; X: depth");
    EXPECT_EQ(numbered.Y, "");
    EXPECT_EQ(numbered.X, "depth");
    EXPECT_EQ(numbered.Z, "");
    // A title typed by the user names no columns.
    for (const char* other : {"Field trial 2024", "X: depth; Y: yield", "Y: yield, X: depth", ""}) {
        const ColumnNames none = ColumnNamesFromTitle(other);
        EXPECT_EQ(none.Y + none.X + none.Z, "") << other;
    }
}

TEST(GraphNaming, SuggestedTitlesFollowWhatEachAxisShows) {
    // Two variables: Y against X, then the data plot of X (vertical) against Z.
    GraphChoice choice;
    choice.GraphKind = KindOfGraph::YX;
    const AxisTitles yx = SuggestedAxisTitles(FixturePlan("two-yx-1-3.out", choice));
    EXPECT_EQ(yx.X, "depth of the water table (cm)");
    EXPECT_EQ(yx.Y, "grain yield (t/ha)");
    choice.GraphKind = KindOfGraph::XZData;
    const AxisTitles xz = SuggestedAxisTitles(FixturePlan("two-yx-1-3.out", choice));
    EXPECT_EQ(xz.X, "soil salinity ECe (dS/m)");
    EXPECT_EQ(xz.Y, "depth of the water table (cm)");
    // Calculated against observed values: no column on either axis.
    choice.GraphKind = KindOfGraph::CalcObs;
    const AxisTitles calc = SuggestedAxisTitles(FixturePlan("two-yx-1-3.out", choice));
    EXPECT_EQ(calc.X + calc.Y, "");
}

TEST(GraphPlanTitles, GivenTitlesReplaceTheLabelsAndKeepTheFactor) {
    EXPECT_EQ(RetitledLabel("X-Data", "Depth (cm)"), "Depth (cm)");
    EXPECT_EQ(RetitledLabel("Y-data * 10", "Yield"), "Yield * 10");
    EXPECT_EQ(RetitledLabel("YXr residuals * 100", "Residual"), "Residual * 100");
    EXPECT_EQ(RetitledLabel("Ycalc", "Fitted"), "Fitted");

    GraphChoice choice;
    const AxisTitles titles{"Depth (cm)", "Yield (t/ha)"};
    const GraphPlan titled = FixturePlan("one-type4.out", choice, titles);
    EXPECT_EQ(titled.state.XLabel, "Depth (cm)");
    EXPECT_EQ(titled.state.YLabel, "Yield (t/ha)");
    // Without them the labels are the usual ones.
    const GraphPlan plain = FixturePlan("one-type4.out");
    EXPECT_EQ(plain.state.XLabel, "X-Data");
    EXPECT_EQ(plain.state.YLabel, "Y-Data");
    choice.GraphKind = KindOfGraph::CalcObs;
    const GraphPlan calc = FixturePlan("one-type4.out", choice, titles);
    EXPECT_EQ(calc.state.XLabel, "Depth (cm)");
    EXPECT_EQ(calc.state.YLabel, "Yield (t/ha)");
}

TEST(GraphPlanTitles, NextCaptionBesideATextLine) {
    GraphPlan plan;
    plan.Items.push_back(Caption("Relation of Type 2", 450, 22));
    plan.Items.push_back(Caption("90% confidence belt is shown", 425, 35));
    plan.Items.push_back(Caption("of break-point is shown", 450, 65));
    PlanItem line;
    line.kind = PlanItem::Kind::Polyline;
    line.x = 100;
    line.y = 22;
    plan.Items.push_back(line);
    // A line from row 22 to 37 meets the captions at rows 22 and 35; the nearer
    // one to the right is at 425. Lines are no captions.
    EXPECT_EQ(NextCaptionLeft(plan, 45, 22, 16), 425);
    // From row 4 to 19 it meets none; from 4 to 22 (rows 4 .. 22) the first.
    EXPECT_EQ(NextCaptionLeft(plan, 45, 4, 16), std::nullopt);
    EXPECT_EQ(NextCaptionLeft(plan, 45, 4, 19), 450);
    // A caption left of the line's start is not in its way.
    EXPECT_EQ(NextCaptionLeft(plan, 460, 22, 16), std::nullopt);
    // Rows 50 .. 65 meet the caption of rows 35 .. 50 and the one from row 65.
    EXPECT_EQ(NextCaptionLeft(plan, 70, 50, 16), 425);
    EXPECT_EQ(NextCaptionLeft(plan, 70, 51, 14), std::nullopt);
    EXPECT_EQ(NextCaptionLeft(plan, 70, 51, 15), 450);
}

} // namespace
