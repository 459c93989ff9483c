// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/geometry/PlotPreparation.h"

#include <cmath>
#include <utility>
#include <vector>

namespace brekka {

namespace {

// Half-way values go to the even neighbour. Far-out values (which the graph
// refuses afterwards) are held where the ladder's multiples of 50 still fit.
int RoundToInt(double value) {
    constexpr double kLimit = 40000000;
    const double rounded = std::nearbyint(value);
    // A NaN fails this comparison and is held at the lower limit.
    if (!(rounded > -kLimit)) {
        return -static_cast<int>(kLimit);
    }
    if (rounded > kLimit) {
        return static_cast<int>(kLimit);
    }
    return static_cast<int>(rounded);
}

// Swaps the first `rows` entries of the two arrays; both must hold at least that many.
void SwapRows(std::vector<double>& a, std::vector<double>& b, int rows) {
    for (int i = 0; i < rows; ++i) {
        std::swap(a[i], b[i]);
    }
}

// A factor of 1000 keeps the plain text, as the graphs always had it; the
// compound factors of very small ranges are named like 10 and 100.
std::string AxisText(const char* plain, const char* scaled, int factor) {
    if (factor == 1 || factor == 1000) {
        return plain;
    }
    // Factor 10 gives "X-data * 10"; a compound factor such as 10000 gives "X-data * 10000".
    return std::string(scaled) + " * " + std::to_string(factor);
}

std::string XText(int factor) {
    return AxisText("X-Data", "X-data", factor);
}
std::string ZText(int factor) {
    return AxisText("Z-Data", "Z-data", factor);
}

// Runs the factor tests in order, each on the values the one before left. When
// two hold in turn (a range below about 0.0001) their factors multiply, so that
// the data, the bounds and the label all follow one factor and such data still
// spread over the axis.
class FactorTests {
public:
    FactorTests(double& min, double& max) : min_(min), max_(max) {}
    // Scales the caller's min and max in place, so the next test sees the scaled values.
    void Test(bool holds, int factor) {
        if (holds) {
            factor_ *= factor;
            min_ *= factor;
            max_ *= factor;
        }
    }
    int Factor() const { return factor_; }

private:
    double& min_;
    double& max_;
    int factor_ = 1;
};

// -5 with 3 is negative dominated; -2 with 3 is not, nor is -3 with 3.
bool NegativeDominated(double min, double max) {
    return min < 0 && std::abs(min) > std::abs(max);
}

} // namespace

// Only the Y-X graph (Kept[0]) and the residual graph (Kept[1]) take their kept whole-data average
// and deviations; every other kind leaves the state as read.
void SelectRelation(GraphState& state, KindOfGraph graphKind) {
    if (graphKind != KindOfGraph::YX && graphKind != KindOfGraph::ResidualsZ) {
        return;
    }
    const KeptWholeData& kept = state.Kept[graphKind == KindOfGraph::YX ? 0 : 1];
    state.AvXAll = kept.AvX;
    state.StDevRC = kept.StDevRC;
    state.StDevYr = kept.StDevYr;
}

// Puts the second relation's counts, averages, deviations, slopes, breakpoint and explained
// coefficient into the fields of the first, so the steps after it work on the second relation
// through the same fields.
void UseSecondRelation(GraphState& s) {
    const SecondRelationValues& r = s.Second;
    s.N1 = r.N1;
    s.N2 = r.N2;
    s.AvY1 = r.AvY1;
    s.AvX1 = r.AvX1;
    s.AvY2 = r.AvY2;
    s.AvX2 = r.AvX2;
    s.StDevRC1 = r.StDevRC1;
    s.StDevRC2 = r.StDevRC2;
    s.StDevY1 = r.StDevY1;
    s.StDevY2 = r.StDevY2;
    s.StDevYr1 = r.StDevYr1;
    s.StDevYr2 = r.StDevYr2;
    s.AvY = r.AvY;
    s.AvX = r.AvX;
    s.StDevRC = r.StDevRC;
    s.StDevYr = r.StDevYr;
    s.StDevX = r.StDevX;
    s.RC1 = s.RCz1;
    s.RC2 = s.RCz2;
    s.BP = s.BP2;
    s.Ybp = s.Ybp2;
    s.StErrBP = s.StErrBP2;
    s.ExplCoeff = s.ExplCoeff2;
}

// Sets PlotMode, ShownType and ShownMethod from the graph kind and rearranges the arrays so GraphX
// holds the horizontal and GraphY the vertical values; whether the summary key is " Y-X" decides
// which swaps are made.
void PrepareGraphData(GraphState& s, GraphData& d) {
    const int rows = d.NrOfData;
    const bool yx = d.SummaryKey == " Y-X";
    s.PlotMode = KindOfPlot::OneVariable;
    switch (s.GraphKind) {
    case KindOfGraph::OneVariable:
    case KindOfGraph::YX:
        s.ShownType = s.FuncType;
        s.ShownMethod = s.CalcMethod;
        if (d.IsTwoVariable()) {
            if (yx) {
                s.PlotMode = s.ShownType >= 2 ? KindOfPlot::YXBroken : KindOfPlot::YXStraight;
            } else {
                s.PlotMode = s.ShownType >= 2 ? KindOfPlot::YZBroken : KindOfPlot::YZStraight;
                // In a report not keyed " Y-X", Z is swapped into GraphX to become the horizontal
                // axis.
                SwapRows(d.GraphX, d.GraphZ, rows);
            }
            // Types below 2 take RC2 as RC1.
            if (s.ShownType < 2) {
                s.RC1 = s.RC2;
            }
        }
        break;
    case KindOfGraph::ResidualsZ:
        s.ShownType = s.FuncType2;
        s.ShownMethod = s.CalcMethod2;
        if (yx) {
            s.PlotMode = s.ShownType >= 2 ? KindOfPlot::ResidualsOfYXBroken
                                          : KindOfPlot::ResidualsOfYXStraight;
            SwapRows(d.GraphX, d.GraphZ, rows);
            // Residuals are swapped into GraphY to become the vertical values.
            SwapRows(d.GraphY, d.GraphRes, rows);
        } else {
            s.PlotMode = s.ShownType >= 2 ? KindOfPlot::ResidualsOfYZBroken
                                          : KindOfPlot::ResidualsOfYZStraight;
            SwapRows(d.GraphY, d.GraphRes, rows);
        }
        if (d.IsTwoVariable()) {
            UseSecondRelation(s);
        }
        if (s.ShownType < 2) {
            s.RC1 = s.RCz2;
        }
        break;
    case KindOfGraph::CalcObs:
        s.PlotMode = KindOfPlot::CalcObs;
        // Whole-array copy: the calculated values become the horizontal axis while the observed Y
        // stays vertical.
        d.GraphX = d.GraphYCalc;
        s.ShownType = 1;
        s.ShownMethod = 0;
        break;
    case KindOfGraph::YZData:
        s.ShownType = 1;
        s.ShownMethod = 0;
        if (yx) {
            s.PlotMode = KindOfPlot::YZDataOfYX;
            SwapRows(d.GraphX, d.GraphZ, rows);
        } else {
            s.PlotMode = KindOfPlot::YZDataOfYZ;
        }
        break;
    case KindOfGraph::XZData:
        s.ShownType = 1;
        s.ShownMethod = 0;
        if (yx) {
            s.PlotMode = KindOfPlot::XZDataOfYX;
            // Rotates three arrays row by row (Y gets X, X gets Z, Z gets the residuals); a
            // pairwise swap could not move all three.
            for (int i = 0; i < rows; ++i) {
                d.GraphY[i] = d.GraphX[i];
                d.GraphX[i] = d.GraphZ[i];
                d.GraphZ[i] = d.GraphRes[i];
            }
        } else {
            s.PlotMode = KindOfPlot::XZDataOfYZ;
            SwapRows(d.GraphY, d.GraphZ, rows);
        }
        break;
    }
}

// Gives 1, 10, 100, 1000 or a product of these. Min 0.002, max 0.05 gives 100 (max becomes 5, so
// the third test fails); max 0.0005 gives 1000, then max 0.5 passes the third test, 10000 in all.
// A negative dominated range with max at or above 0 keeps factor 1.
int HorizontalFactor(double& min, double& max) {
    FactorTests t(min, max);
    if (!NegativeDominated(min, max)) {
        t.Test(max < 0.01, 1000);
        t.Test(0.01 < max && max < 0.1, 100);
        t.Test(0.1 < max && max < 1, 10);
    } else if (max < 0) {
        t.Test(min > -0.01, 1000);
        t.Test(-0.1 < min && min < -0.01, 100);
        t.Test(-1 < min && min < -0.1, 10);
    }
    return t.Factor();
}

int VerticalFactor(double& min, double& max) {
    FactorTests t(min, max);
    if (!NegativeDominated(min, max)) {
        t.Test(min < -0.01 && max < 0.1, 10);
        t.Test(min < -0.001 && max < 0.01, 100);
        t.Test(min > 0 && max < 0.01, 1000);
        t.Test(min > 0 && 0.01 < max && max < 0.1, 100);
        t.Test(min > 0 && 0.1 < max && max < 1, 10);
    } else if (max < 0) {
        t.Test(min > -0.01, 1000);
        t.Test(-0.1 < min && min < -0.01, 100);
        t.Test(-1 < min && min < -0.1, 10);
    }
    return t.Factor();
}

// Bounds, tick step and decimals are chosen from the maximum alone. Min 30, max 180 falls in the
// 100 band: Low 25 * round(0.7) = 25, High 25 * round(7.7) = 200, step 25, 7 intervals, no
// decimals.
AxisScale ScaleAxis(double min, double max, bool vertical) {
    AxisScale a;
    const double m = max;
    int step = 1;
    // Only a horizontal axis gets the margin around its rounded bounds.
    auto plain = [&](int margin, int divisor) {
        const int used = vertical ? 0 : margin;
        a.Low = RoundToInt(min) - used;
        a.High = RoundToInt(max) + used;
        step = divisor;
    };
    auto stepped = [&](double unit, double low, double high, int divisor) {
        a.Low = static_cast<int>(unit) * RoundToInt(low);
        a.High = static_cast<int>(unit) * RoundToInt(high);
        step = divisor;
    };
    if (m >= 50000) {
        plain(5000, 10000);
    } else if (m >= 25000) {
        plain(2500, 5000);
    } else if (m >= 10000) {
        plain(1000, 2500);
    } else if (m >= 5000) {
        plain(0, 1000);
    } else if (m >= 2500) {
        plain(0, 500);
    } else if (m >= 1000) {
        plain(0, 250);
    } else if (m >= 500) {
        plain(0, 100);
    } else if (m >= 250) {
        stepped(50, (min - 25) / 50, (max + 25) / 50, 50);
    } else if (m >= 100) {
        stepped(25, (2 * min - 25) / 50, (2 * max + 25) / 50, 25);
    } else if (m >= 50) {
        stepped(10, (min - 5) / 10, (max + 5) / 10, 10);
    } else if (m >= 25) {
        stepped(5, (min - 2.5) / 5, (max + 2.5) / 5, 5);
        a.Decimals = 1;
    } else if (m >= 10) {
        stepped(4, (min - 2) / 4, (max + 2) / 4, 4);
        a.Decimals = 1;
    } else {
        // Below 10 the bounds are rounded half a unit outwards with step 1: min 1, max 2.5 give
        // Low round(0.5) = 0 (halves go even) and High 3, so 3 intervals, raised to 4 below with a
        // second decimal.
        a.Low = RoundToInt(min - 0.5);
        a.High = RoundToInt(max + 0.5);
        a.Decimals = 1;
    }
    // Taken in long long because bounds held near ±40000000 times a unit of 50 can differ by more
    // than an int holds.
    const long long span = static_cast<long long>(a.High) - a.Low;
    long long intervals = span / step;
    // A vertical axis below 10 with 11 or more intervals has them halved before the cap of 10
    // applies.
    if (vertical && m < 10 && intervals >= 11) {
        intervals /= 2;
    }
    if (intervals > 10) {
        intervals = 10;
        ++a.Decimals;
    } else if (intervals < 4) {
        intervals = 4;
        if (a.High < 100) {
            ++a.Decimals;
        }
    }
    a.Intervals = static_cast<int>(intervals);
    return a;
}

void ScaleAxes(GraphState& s, GraphData& d) {
    // Starting extremes that any data row replaces; with no rows they stay, and PlanGraph refuses
    // the graph for absence of data.
    s.YMax = -1000000;
    s.YMin = 10000000;
    s.XMax = -1000000;
    s.XMin = 10000000;
    for (int i = 0; i < d.NrOfData; ++i) {
        if (d.GraphY[i] > s.YMax) {
            s.YMax = d.GraphY[i];
        }
        if (d.GraphY[i] < s.YMin) {
            s.YMin = d.GraphY[i];
        }
        if (d.GraphX[i] > s.XMax) {
            s.XMax = d.GraphX[i];
        }
        if (d.GraphX[i] < s.XMin) {
            s.XMin = d.GraphX[i];
        }
    }
    // Pads the range: max rises by 10% of the span, then min falls by 5% of the widened span, so 0
    // to 100 becomes -5.5 to 110.
    s.XMax = s.XMax + 0.1 * (s.XMax - s.XMin);
    s.XMin = s.XMin - 0.05 * (s.XMax - s.XMin);
    s.YMax = s.YMax + 0.1 * (s.YMax - s.YMin);
    s.YMin = s.YMin - 0.05 * (s.YMax - s.YMin);

    // The factor is chosen on the padded bounds, which it scales in place, and is then applied to
    // every data value on that axis.
    s.XFactor = HorizontalFactor(s.XMin, s.XMax);
    for (int i = 0; i < d.NrOfData; ++i) {
        d.GraphX[i] *= s.XFactor;
    }
    const AxisScale x = ScaleAxis(s.XMin, s.XMax, false);
    s.XLow = x.Low;
    s.XHigh = x.High;
    s.XIntervals = x.Intervals;
    s.XDecimals = x.Decimals;

    s.YFactor = VerticalFactor(s.YMin, s.YMax);
    for (int i = 0; i < d.NrOfData; ++i) {
        d.GraphY[i] *= s.YFactor;
    }
    const AxisScale y = ScaleAxis(s.YMin, s.YMax, true);
    s.YLow = y.Low;
    s.YHigh = y.High;
    s.YIntervals = y.Intervals;
    s.YDecimals = y.Decimals;
}

// Labels are set in layers, later steps overriding earlier ones; each label carries the factor of
// its own axis.
void MakeAxisLabels(GraphState& s, const GraphData& d) {
    using P = KindOfPlot;
    const P pm = s.PlotMode;
    const bool residualsOfYX = pm == P::ResidualsOfYXBroken || pm == P::ResidualsOfYXStraight;
    const bool residualsOfYZ = pm == P::ResidualsOfYZBroken || pm == P::ResidualsOfYZStraight;
    const bool zHorizontal = pm == P::YZBroken || pm == P::YZStraight || residualsOfYX ||
                             pm == P::YZDataOfYX || pm == P::XZDataOfYX;
    // A " BPz" tag or the second variable of two makes the horizontal label Z; residuals of Y-Z or
    // the first of two set it back to X.
    s.XLabel = d.VarTag == " BPz" ? ZText(s.XFactor) : XText(s.XFactor);
    if (zHorizontal || d.VarOption == VariableOption::SecondOfTwo) {
        s.XLabel = ZText(s.XFactor);
    }
    if (residualsOfYZ || d.VarOption == VariableOption::FirstOfTwo) {
        s.XLabel = XText(s.XFactor);
    }
    s.YLabel = AxisText("Y-Data", "Y-data", s.YFactor);
    if (residualsOfYX) {
        s.YLabel = AxisText("YXr residuals", "YXr residuals", s.YFactor);
    } else if (residualsOfYZ) {
        s.YLabel = AxisText("YZr residuals", "YZr residuals", s.YFactor);
    } else if (pm == P::CalcObs) {
        s.XLabel = AxisText("Ycalc", "Ycalc", s.XFactor);
        s.YLabel = AxisText("Yobs", "Yobs", s.YFactor);
    } else if (pm == P::YZDataOfYZ) {
        s.XLabel = XText(s.XFactor);
    } else if (pm == P::XZDataOfYX) {
        // The vertical values were multiplied by the vertical factor, so the
        // label names that one.
        s.YLabel = XText(s.YFactor);
    } else if (pm == P::XZDataOfYZ) {
        s.XLabel = XText(s.XFactor);
        s.YLabel = ZText(s.YFactor);
    }
}

} // namespace brekka
