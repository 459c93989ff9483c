// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/geometry/GraphPlan.h"

#include <cmath>

#include "graphs/geometry/GraphGeometry.h"
#include "graphs/geometry/PlotPreparation.h"
#include "text/NumberFormat.h"

namespace brekka {

namespace {

// Larger values than this are not data this program can draw: the axis ladder
// would not hold them.
constexpr double kLargestValue = 1e7;

// Rounds a pixel offset to an int held within ±1000000, so the cast never overflows; a NaN fails
// the comparison and comes out as -1000000.
int ClampPixel(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded > -1e6)) {
        return -1000000;
    }
    return rounded > 1e6 ? 1000000 : static_cast<int>(rounded);
}

// Appends plan items to the plan's Items in the order its methods are called, which is the drawing
// order; the colour mode is fixed at construction, so Or and Background answer the same for the
// whole graph.
class PlanBuilder {
public:
    PlanBuilder(GraphPlan& plan, bool colour) : plan_(plan), colour_(colour) {}

    // The colour, or black in a black-and-white graph.
    Ink Or(Ink ink) const { return colour_ ? ink : Ink::Black; }
    // Plot ground: dark blue in colour, white in black and white; it is passed as the brush behind
    // captions and as the fill of the circles.
    Ink Background() const { return colour_ ? Ink::DarkBlue : Ink::White; }

    // One item holds all data circles, taken from the first NrOfData entries of GraphX and GraphY,
    // which must hold that many.
    void Circles(Ink pen, Ink brush, const GraphData& d) {
        PlanItem item;
        item.kind = PlanItem::Kind::Circles;
        item.pen = {pen, 1, false};
        item.brush = brush;
        item.points.reserve(static_cast<size_t>(d.NrOfData)); // no spare room for millions
        for (int i = 0; i < d.NrOfData; ++i) {
            item.points.push_back({d.GraphX[i], d.GraphY[i]});
        }
        plan_.Items.push_back(std::move(item));
    }
    // When clampLast is set, the drawing keeps the last point from going below the horizontal
    // axis.
    void Polyline(PlanPen pen, std::vector<GraphPoint> points, bool clampLast = false) {
        PlanItem item;
        item.kind = PlanItem::Kind::Polyline;
        item.pen = pen;
        item.points = std::move(points);
        item.clampLastToAxis = clampLast;
        plan_.Items.push_back(std::move(item));
    }
    void Text(std::string text, int x, int y, Ink font, Ink background) {
        PlanItem item;
        item.kind = PlanItem::Kind::Text;
        item.text = std::move(text);
        item.x = x;
        item.y = y;
        item.font = font;
        item.brush = background;
        plan_.Items.push_back(std::move(item));
    }

private:
    GraphPlan& plan_;
    bool colour_;
};

// Copies `count` consecutive points from `first`; the caller keeps the count within the array (6
// for a whole belt, 3 for half of one).
std::vector<GraphPoint> Points(const GraphPoint* first, int count) {
    return std::vector<GraphPoint>(first, first + count);
}

// Graph of a relation without breakpoint or of plain data: circles first, then belt, line and
// captions on top. The belt is drawn only where ShowsFunction holds, whatever BeltOn says.
void PlanSimpleGraph(GraphPlan& plan) {
    GraphState& s = plan.state;
    const GraphChoice& c = plan.choice;
    PlanBuilder b(plan, c.ColourMode);
    const Ink plot = b.Background();
    b.Circles(b.Or(Ink::Aqua), plot, plan.data);
    if (ShowsFunction(s.PlotMode) && c.BeltOn) {
        const PlanPen dashed{b.Or(Ink::Yellow), 1, true};
        b.Polyline(dashed, Points(s.UpperBelt.data(), 6));
        b.Polyline(dashed, Points(s.LowerBelt.data(), 6));
        b.Text(ConfidenceText(s) + "% confidence belt is shown", 400, 50, b.Or(Ink::Yellow), plot);
    }
    const int n = plan.data.NrOfData;
    // Line width grows with the number of circles: 1500 points give width 2, 2500 give 3.
    const int width = n > 2000 ? 3 : (n > 1000 ? 2 : 1);
    if (ShowsFunction(s.PlotMode)) {
        // Function line from LineStart to LineBreak, with its end held above the horizontal axis.
        b.Polyline({b.Or(Ink::White), width, false}, {s.LineStart, s.LineBreak}, true);
        b.Text(s.ShownType == 0 ? "Type 0, no relation detected" : "Type 1, no breakpoint found",
               400, 35, b.Or(Ink::Aqua), plot);
    }
    if (s.PlotMode == KindOfPlot::CalcObs) {
        b.Polyline({b.Or(Ink::White), width, false}, {s.LineStart, s.LineBreak});
        b.Text("Yobs versus Ycalc", 440, 35, Ink::Aqua, plot);
        b.Text("The line Yobs=Ycalc is shown", 420, 50, b.Or(Ink::White), plot);
        // Graph kinds ordered before ResidualsZ use ExplCoeff; ResidualsZ and the later kinds use
        // ExplCoeffAll.
        const double coefficient =
            s.GraphKind < KindOfGraph::ResidualsZ ? s.ExplCoeff : s.ExplCoeffAll;
        b.Text("Expl. coeff " + FormatPattern("%8.3f", coefficient), 440, 65, Ink::MoneyGreen,
               plot);
    }
    if (IsXZPlot(s.PlotMode)) {
        // On its dark blue ground in both modes, so it is written in white.
        b.Text("Corr. Coeff. sq.", 440, 30, Ink::White, Ink::DarkBlue);
        b.Text(RealField(s.CorrCoeffSqXZ, 6, 3), 460, 44, Ink::White, Ink::DarkBlue);
    }
}

// Graph of a relation with breakpoint. Types up to 4 are one line bent at LineBreak, with
// six-point belts and the optional confidence block; higher types are drawn as separate segments,
// each with its own three-point belt halves.
void PlanBrokenLineGraph(GraphPlan& plan) {
    GraphState& s = plan.state;
    const GraphChoice& c = plan.choice;
    PlanBuilder b(plan, c.ColourMode);
    const Ink plot = b.Background();
    b.Circles(b.Or(Ink::White), plot, plan.data);
    const int n = plan.data.NrOfData;
    // The width thresholds here are lower than in the simple graph: 200 points already give width
    // 2.
    const int width = n > 1000 ? 3 : (n > 150 ? 2 : 1);
    const std::string percent = ConfidenceText(s);
    const std::string type = std::to_string(s.ShownType);
    if (s.ShownType <= 4) {
        if (c.BeltOn) {
            b.Text(percent + "% confidence belt is shown", 425, 35, b.Or(Ink::Yellow), plot);
            const PlanPen dashed{b.Or(Ink::Yellow), width, true};
            b.Polyline(dashed, Points(s.UpperBelt.data(), 6));
            b.Polyline(dashed, Points(s.LowerBelt.data(), 6));
        }
        b.Polyline({b.Or(Ink::Aqua), width, false}, {s.LineStart, s.LineBreak, s.LineEnd});
        b.Text("Relation of Type " + type, 450, 22, b.Or(Ink::Aqua), plot);
        if (c.BlockOn) {
            const PlanPen pen{b.Or(Ink::Magenta), width, false};
            const GraphPoint lowLeft{s.BlockLeft, s.BlockLow}, lowRight{s.BlockRight, s.BlockLow};
            const GraphPoint highLeft{s.BlockLeft, s.BlockHigh};
            const GraphPoint highRight{s.BlockRight, s.BlockHigh};
            // The block is drawn as separate sides; a vertical side is left out where the block
            // reaches the data range on that side (BlockRight at or past XMax, BlockLeft at or
            // before XMin).
            b.Polyline(pen, {lowLeft, lowRight});
            if (s.BlockRight < s.XMax) {
                b.Polyline(pen, {lowRight, highRight});
            }
            b.Polyline(pen, {highRight, highLeft});
            if (s.BlockLeft > s.XMin) {
                b.Polyline(pen, {highLeft, lowLeft});
            }
            b.Text(percent + "% confidence block", 450, 50, b.Or(Ink::Magenta), plot);
            b.Text("of break-point is shown", 450, 65, b.Or(Ink::Magenta), plot);
        }
        return;
    }
    b.Text("Relation of Type " + type, 465, 35, b.Or(Ink::Aqua), plot);
    const PlanPen pen{b.Or(Ink::Aqua), width, false};
    // Type 5 also joins LineBreak to LineEnd; other types above 4 leave that stretch undrawn.
    b.Polyline(pen, {s.LineStart, s.LineBreak});
    if (s.ShownType == 5) {
        b.Polyline(pen, {s.LineBreak, s.LineEnd});
    }
    b.Polyline(pen, {s.LineEnd, s.LineEnd2});
    if (c.BeltOn) {
        b.Text(percent + "% confidence belts are shown", 400, 50, b.Or(Ink::Yellow), plot);
        const PlanPen dashed{b.Or(Ink::Yellow), 1, true};
        // Each belt array holds two halves here: points 0 to 2 belong to the first line and 3 to 5
        // to the second.
        b.Polyline(dashed, Points(s.UpperBelt.data(), 3));
        b.Polyline(dashed, Points(s.LowerBelt.data(), 3));
        b.Polyline(dashed, Points(s.UpperBelt.data() + 3, 3));
        b.Polyline(dashed, Points(s.LowerBelt.data() + 3, 3));
    }
}

// NaN and infinities fail the finiteness test; finite values of 1e15 or more in magnitude fail as
// well.
bool Drawable(double v) {
    return std::isfinite(v) && std::abs(v) < 1e15;
}

// Checks the axis bounds, block corners and scaled breakpoint as well as every point of every
// item; text items carry no points and pass.
bool AllDrawable(const GraphPlan& plan) {
    const GraphState& s = plan.state;
    for (double v : {s.XMin, s.XMax, s.YMin, s.YMax, s.BlockLeft, s.BlockRight, s.BlockLow,
                     s.BlockHigh, s.BPScaled}) {
        if (!Drawable(v)) {
            return false;
        }
    }
    for (const PlanItem& item : plan.Items) {
        for (const GraphPoint& p : item.points) {
            if (!Drawable(p.x) || !Drawable(p.y)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Pairs belt points by index, so LowerBelt must hold at least as many points as UpperBelt.
// PlanGraph uses it to decide whether dropping the belt could rescue a graph that AllDrawable
// rejects.
bool BeltDrawable(const GraphState& s) {
    for (size_t i = 0; i < s.UpperBelt.size(); ++i) {
        for (const GraphPoint& p : {s.UpperBelt[i], s.LowerBelt[i]}) {
            if (!Drawable(p.x) || !Drawable(p.y)) {
                return false;
            }
        }
    }
    return true;
}

std::string ProgramCaption() {
    return std::string("Brekka ") + BREKKA_VERSION;
}

std::optional<int> NextCaptionLeft(const GraphPlan& plan, int left, int top, int height) {
    // Every caption is one line of the same font as the titles.
    std::optional<int> nearest;
    for (const PlanItem& item : plan.Items) {
        // Rows meet when [top, top + height) and [item.y, item.y + height) overlap: a line at top
        // 30, 15 high, meets a caption at y 35 but not one at y 45.
        const bool beside = item.kind == PlanItem::Kind::Text && item.x > left &&
                            item.y < top + height && item.y + height > top;
        // Keeps the smallest x among captions strictly to the right; a caption starting exactly at
        // `left` is not counted.
        if (beside && (!nearest || item.x < *nearest)) {
            nearest = item.x;
        }
    }
    return nearest;
}

std::string RetitledLabel(const std::string& label, const std::string& title) {
    // Only a label ending exactly in " * 100" or " * 10" passes its factor on: "X-data * 10" with
    // title "depth" gives "depth * 10"; any other label is replaced by the title alone.
    for (const char* suffix : {" * 100", " * 10"}) {
        const std::string end(suffix);
        if (label.size() >= end.size() &&
            label.compare(label.size() - end.size(), end.size(), end) == 0) {
            return title + end;
        }
    }
    return title;
}

std::string ConfidenceText(const GraphState& s) {
    // Below 1.8 reads "90", from 1.8 to below 2.2 "95", from 2.2 up "98".
    return s.ConfFactor < 1.8 ? "90" : (s.ConfFactor < 2.2 ? "95" : "98");
}

int PixelX(const GraphState& s, double x) {
    const double span = s.XHigh - s.XLow;
    const double offset = x - s.XLow;
    // The horizontal axis starts at pixel 70 and grows rightwards; with a zero span the raw offset
    // stands in so nothing divides by zero. XLow 0, XHigh 10, 500 axis pixels and x 4 give 70 +
    // 200 = 270.
    return 70 + ClampPixel(span != 0 ? offset * s.XAxisPixels / span : offset);
}

int PixelY(const GraphState& s, double y) {
    const double span = s.YHigh - s.YLow;
    const double offset = y - s.YLow;
    // The vertical axis has its low end at pixel 400 and grows upwards, so larger values get
    // smaller pixel rows.
    return 400 - ClampPixel(span != 0 ? offset * s.YAxisPixels / span : offset);
}

std::vector<Tick> VerticalTicks(const GraphState& s) {
    std::vector<Tick> ticks;
    // Ticks run from the top: tick 0 carries YHigh at pixel 80, the last YLow at 80 + YAxisPixels.
    // With YLow 0, YHigh 40, 4 intervals and 320 pixels, tick 1 reads 30 at pixel 160. ScaleAxis
    // never leaves the interval count below 4.
    for (int i = 0; i <= s.YIntervals; ++i) {
        const double value = s.YHigh - i * static_cast<double>(s.YHigh - s.YLow) / s.YIntervals;
        ticks.push_back({ClampPixel(static_cast<double>(i) / s.YIntervals * s.YAxisPixels + 80),
                         RealField(value, s.YDecimals + 2, s.YDecimals)});
    }
    return ticks;
}

std::vector<Tick> HorizontalTicks(const GraphState& s) {
    std::vector<Tick> ticks;
    // Ticks run left to right from XLow at pixel 70; each label is XDecimals + 2 wide with
    // XDecimals decimals.
    for (int a = 0; a <= s.XIntervals; ++a) {
        const double value = s.XLow + a * static_cast<double>(s.XHigh - s.XLow) / s.XIntervals;
        ticks.push_back({ClampPixel(static_cast<double>(a) / s.XIntervals * s.XAxisPixels + 70),
                         RealField(value, s.XDecimals + 2, s.XDecimals)});
    }
    return ticks;
}

GraphPlanResult PlanGraph(const GraphState& state, const GraphData& data, const GraphChoice& choice,
                          const AxisTitles& titles) {
    // Copies the data and hands the copy to the moving overload.
    return PlanGraph(state, GraphData(data), choice, titles);
}

GraphPlanResult PlanGraph(const GraphState& state, GraphData&& data, const GraphChoice& choice,
                          const AxisTitles& titles) {
    GraphPlanResult result;
    GraphPlan plan;
    plan.state = state;
    plan.data = std::move(data);
    plan.choice = choice;
    GraphState& s = plan.state;
    GraphData& d = plan.data;
    // The chain's order matters: the relation is selected before the data are prepared, the axes
    // are scaled on the prepared arrays, and the labels use the factors the scaling found.
    s.GraphKind = choice.GraphKind;
    if (d.IsTwoVariable()) {
        SelectRelation(s, choice.GraphKind);
    }
    PrepareGraphData(s, d);
    ScaleAxes(s, d);
    MakeAxisLabels(s, d);
    // A title replaces the generated label but keeps a " * 10" or " * 100" factor.
    if (!titles.X.empty()) {
        s.XLabel = RetitledLabel(s.XLabel, titles.X);
    }
    if (!titles.Y.empty()) {
        s.YLabel = RetitledLabel(s.YLabel, titles.Y);
    }

    // No rows, or no spread on either axis, gives an absence message; on this and every other
    // early return result.plan stays empty.
    if (d.NrOfData == 0 || s.XMax == s.XMin || s.YMax == s.YMin) {
        result.absence = true;
        result.message = s.ShownType > 1
                             ? "Graph could not be made due to absence of data variation"
                             : "Graph could not be made due to absence of data";
        return result;
    }
    for (double v : {s.XMin, s.XMax, s.YMin, s.YMax}) {
        // Written as a negated comparison so NaN bounds are refused too.
        if (!(std::abs(v) < kLargestValue)) {
            result.message = "The values of this report are too large to be drawn.";
            return result;
        }
    }
    // The data are prepared once (they may be millions of rows); a graph that
    // gives up its belt is planned again from the prepared state.
    const GraphState prepared = s;
    // Runs at most twice: a second pass happens only after BeltOn has been turned off.
    for (;;) {
        if (s.ShownType > 1) {
            plan.PlotTop = 22;
            if (s.ShownType <= 4) {
                LineBeltAndBlock(s);
            } else {
                LinesDisjoint(s);
            }
            PlanBrokenLineGraph(plan);
        } else {
            LineAndBeltNoBreak(s, d);
            PlanSimpleGraph(plan);
        }
        if (AllDrawable(plan)) {
            break;
        }
        // Without its belt the graph may still be drawn.
        if (plan.choice.BeltOn && !BeltDrawable(s)) {
            plan.choice.BeltOn = false;
            // Restores the prepared state so line, belt and block are worked out afresh; PlotTop
            // returns to 21 and the broken-line branch sets 22 again.
            s = prepared;
            plan.PlotTop = 21;
            plan.Items.clear();
            continue;
        }
        result.message = "The values of this report are too large to be drawn.";
        return result;
    }
    plan.CaptionLine = ProgramCaption();
    // Ticks are taken from the state of the pass that succeeded.
    plan.XTicks = HorizontalTicks(s);
    plan.YTicks = VerticalTicks(s);
    result.plan = std::move(plan);
    return result;
}

} // namespace brekka
