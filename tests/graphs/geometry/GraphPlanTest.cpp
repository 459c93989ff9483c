// SPDX-License-Identifier: GPL-3.0-or-later
// The graph chain's plan: pens by the number of data, captions by the choices,
// and the graphs that cannot be drawn.
#include <gtest/gtest.h>

#include <regex>

#include "graphs/geometry/GraphPlan.h"

namespace {

using namespace brekka;

// `rows` data on the line y = x, read as a one-variable report of `type`.
void Report(int rows, int type, GraphState& s, GraphData& d) {
    // The key and tag are set first so that the rows below are taken as one relation of X and Y
    // rather than a two-variable summary.
    d.SummaryKey = " Fun";
    d.VarTag = " BPx";
    // Values run 1 to 50 and then repeat, so the range stays the same for any row count; X, Y and
    // the calculated Y are equal, and every residual is 0.
    for (int i = 0; i < rows; ++i) {
        d.GraphX.push_back(1 + i % 50);
        d.GraphY.push_back(1 + i % 50);
        d.GraphZ.push_back(0);
        d.GraphRes.push_back(0);
        d.GraphYCalc.push_back(1 + i % 50);
    }
    d.NrOfData = rows;
    s.FuncType = type;
    // Only type 2 is given method 1; every other type keeps method 0.
    s.CalcMethod = type == 2 ? 1 : 0;
    s.AvX = s.AvY = 25.5;
    s.RC1 = 1;
    s.StDevRC = 0.01;
    s.StDevYr = 0.5;
    // Each segment gets half the rows, so an odd count gives halves such as 75.5 for 151 rows.
    s.N1 = s.N2 = rows / 2.0;
    // Both segment averages lie on y = x, as does the breakpoint 25.5 with Ybp 25.5, so the broken
    // line keeps to the data.
    s.AvX1 = s.AvY1 = 13, s.AvX2 = s.AvY2 = 38;
    s.RC2 = 1;
    s.BP = 25.5;
    s.Ybp = 25.5;
    s.AvXAll = 25.5;
    s.StDevX = 14;
    s.StErrBP = 1;
    s.ExplCoeff = 0.9;
}

// Text items are kept in plan order, so comparing with a vector checks the caption order too.
std::vector<std::string> Captions(const GraphPlan& plan) {
    std::vector<std::string> texts;
    for (const PlanItem& item : plan.Items) {
        if (item.kind == PlanItem::Kind::Text) {
            texts.push_back(item.text);
        }
    }
    return texts;
}

// Dashed polylines are skipped, so this returns the width of the first solid line, or 0 when the
// plan has none.
int SolidWidth(const GraphPlan& plan) {
    for (const PlanItem& item : plan.Items) {
        if (item.kind == PlanItem::Kind::Polyline && !item.pen.dashed) {
            return item.pen.width;
        }
    }
    return 0;
}

TEST(PlanGraph, PenWidthsFollowTheNumberOfData) {
    // Each pair of cases sits on either side of a step in the width for its type: 1000 and 1001
    // rows for type 1, 150 and 151 for type 2.
    for (const auto& [rows, type, width] : {std::tuple{1000, 1, 1},
                                            {1001, 1, 2},
                                            {2001, 1, 3},
                                            {150, 2, 1},
                                            {151, 2, 2},
                                            {1001, 2, 3}}) {
        GraphState s;
        GraphData d;
        Report(rows, type, s, d);
        GraphPlanResult result = PlanGraph(s, d, GraphChoice{});
        ASSERT_TRUE(result.plan) << result.message;
        EXPECT_EQ(SolidWidth(*result.plan), width) << rows << " data, type " << type;
    }
}

TEST(PlanGraph, CaptionsFollowBeltBlockAndConfidence) {
    GraphState s;
    GraphData d;
    Report(40, 2, s, d);
    // A factor of 2.1 gives the 95% caption; 2.5 below gives 98%.
    s.ConfFactor = 2.1;
    GraphPlanResult all = PlanGraph(s, d, GraphChoice{});
    ASSERT_TRUE(all.plan);
    EXPECT_EQ(Captions(*all.plan),
              (std::vector<std::string>{"95% confidence belt is shown", "Relation of Type 2",
                                        "95% confidence block", "of break-point is shown"}));
    // The expected top is 22 with four captions and 21 below with two.
    EXPECT_EQ(all.plan->PlotTop, 22);
    GraphPlanResult bare =
        PlanGraph(s, d, GraphChoice{KindOfGraph::OneVariable, false, false, true});
    EXPECT_EQ(Captions(*bare.plan), std::vector<std::string>{"Relation of Type 2"});
    // Only the function is drawn: one polyline.
    int lines = 0;
    for (const PlanItem& item : bare.plan->Items) {
        lines += item.kind == PlanItem::Kind::Polyline;
    }
    EXPECT_EQ(lines, 1);

    GraphState zero;
    GraphData flat;
    // Type 0 gets method 0 from Report, and its caption says that no relation was found.
    Report(40, 0, zero, flat);
    zero.ConfFactor = 2.5;
    GraphPlanResult none = PlanGraph(zero, flat, GraphChoice{});
    EXPECT_EQ(Captions(*none.plan), (std::vector<std::string>{"98% confidence belt is shown",
                                                              "Type 0, no relation detected"}));
    EXPECT_EQ(none.plan->PlotTop, 21);
    // The installed program has no README beside it: the line names the version.
    EXPECT_TRUE(
        std::regex_match(none.plan->CaptionLine, std::regex(R"(Brekka [0-9]+\.[0-9]+\.[0-9]+)")))
        << none.plan->CaptionLine;
}

TEST(PlanGraph, AbsenceOfDataAndOfItsSpread) {
    GraphState s;
    GraphData d;
    // With no rows there is no plan, and the failure counts as an absence of data.
    Report(0, 1, s, d);
    GraphPlanResult empty = PlanGraph(s, d, GraphChoice{});
    EXPECT_FALSE(empty.plan);
    EXPECT_TRUE(empty.absence);
    EXPECT_EQ(empty.message, "Graph could not be made due to absence of data");

    GraphState t;
    GraphData same;
    Report(10, 2, t, same);
    // Every X equal to 4 leaves no spread on the horizontal axis.
    same.GraphX.assign(10, 4.0);
    GraphPlanResult flat = PlanGraph(t, same, GraphChoice{});
    EXPECT_FALSE(flat.plan);
    EXPECT_TRUE(flat.absence);
    EXPECT_EQ(flat.message, "Graph could not be made due to absence of data variation");

    GraphState u;
    GraphData huge;
    Report(10, 1, u, huge);
    // One Y of 1e300 also stops the plan, but it is not counted as an absence and it still comes
    // with a message.
    huge.GraphY[3] = 1e300;
    GraphPlanResult far = PlanGraph(u, huge, GraphChoice{});
    EXPECT_FALSE(far.plan);
    EXPECT_FALSE(far.absence);
    EXPECT_FALSE(far.message.empty());
}

TEST(PlanGraph, ABeltBeyondAnyPictureIsLeftOffAndTheRestDrawn) {
    // A standard deviation edited to near the largest double: the belt of the line
    // lies far outside the picture, the data and the line do not.
    GraphState s;
    GraphData d;
    Report(20, 1, s, d);
    s.StDevYr = 1.7e308;
    s.StDevRC = 1.7e308;
    GraphChoice choice;
    choice.BeltOn = true;
    const GraphPlanResult result = PlanGraph(s, d, choice);
    ASSERT_TRUE(result.plan) << result.message;
    // The belt choice is turned off in the plan's copy of the choice, and no belt caption is
    // written.
    EXPECT_FALSE(result.plan->choice.BeltOn);
    EXPECT_FALSE(BeltDrawable(result.plan->state));
    for (const std::string& caption : Captions(*result.plan)) {
        EXPECT_EQ(caption.find("confidence belt"), std::string::npos) << caption;
    }
}

} // namespace
