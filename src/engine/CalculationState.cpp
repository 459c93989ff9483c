// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CalculationState.h"

#include <cmath>

#include "engine/CandidateTables.h"

namespace brekka {

// Holds the statistics of one breakpoint evaluation. The data are split at bp into a left side (x
// < bp) and a right side; per-side running sums give averages, sums of squares, slopes and
// correlations. From these, two lines are set, shaped into the requested function type, and their
// residuals summed into the explained fraction ce. FitBreakpoint runs this sequence for one
// candidate, taking the sums from CandidateTables when they have them and from the data otherwise.
// It then derives the breakpoint's standard errors and accepts or rejects the type by tests
// against CriticalValue. The margins in FitBreakpoint use SE left by the previous evaluation, so
// the result depends on the order of calls on one object.
double RootOrUndefined(double radicand) {
    // An overflowed variance (huge Y over X values that differ only by rounding)
    // is as undefined as a negative one; neither may reach a file.
    return (radicand >= 0 && std::isfinite(radicand)) ? std::sqrt(radicand) : kUndefinedVariance;
}

// Relative test: example min 1e6 and max 1e6 + 1e-7 give a range below 1e-12 × 1e6 and count as no
// variation. A NaN range fails `range > 0` and counts as none too.
bool HasNoVariation(double min, double max) {
    const double range = max - min;
    const double magnitude = std::fmax(std::fabs(min), std::fabs(max));
    return !(range > 0) || range < 1e-12 * magnitude;
}

namespace {
// A slope variance SSD / ((n - 2) * SSX), undefined when it cannot be formed.
double SlopeVariance(double ssd, double n, double ssx) {
    // n of 2 or less leaves no degrees of freedom; ssx 0 means every x on the side is equal.
    if (n <= 2 || ssx == 0) {
        return kUndefinedVariance;
    }
    const double v = ssd / ((n - 2) * ssx);
    return std::isfinite(v) ? v : kUndefinedVariance;
}
} // namespace

void CalculationState::ClearSums() {
    SSDside = {0, 0};
    sums = {};
}

void CalculationState::AddSums(std::span<const double> y, std::span<const double> x, double bp) {
    for (size_t i = 0; i < y.size(); ++i) {
        // An x equal to bp goes to the right side, as in SumResiduals and
        // ValuesAtBreakpointSeparated.
        SideSums& s = sums[x[i] < bp ? 0 : 1];
        const double yi = y[i];
        const double xi = x[i];
        s.n += 1.0;
        s.sumY += yi;
        s.sumX += xi;
        s.sumYY += yi * yi;
        s.sumXX += xi * xi;
        s.sumXY += xi * yi;
    }
}

void CalculationState::ComputeSideStatistics() {
    for (int k = 0; k < 2; ++k) {
        const SideSums& s = sums[k];
        // A side of fewer than 3 points is skipped and keeps whatever stats it already held.
        if (s.n < 3) {
            continue;
        }
        SideStatistics& t = stats[k];
        const double n = s.n;
        t.AvY = s.sumY / n;
        t.AvX = s.sumX / n;
        // sumYY minus n·Av² can fall below zero by cancellation when the values are nearly equal;
        // a sum of squares cannot, so it is clamped.
        t.SSY = s.sumYY - n * (t.AvY * t.AvY);
        if (t.SSY < 0) {
            t.SSY = 0;
        }
        t.SSX = s.sumXX - n * (t.AvX * t.AvX);
        if (t.SSX < 0) {
            t.SSX = 0;
        }
        t.SXY = s.sumXY - (n * t.AvY) * t.AvX;
        // A side whose x are all equal gets slope 0 instead of a division by zero.
        t.RC = t.SSX > 0 ? t.SXY / t.SSX : 0;
        if (t.SSY > 0 && t.SSX > 0) {
            // The product overflows for values near 1E150 and underflows for
            // values near 1E-150; the roots taken apart then still give the
            // correlation.
            const double product = t.SSY * t.SSX;
            const double root = (std::isfinite(product) && product > 0)
                                    ? std::sqrt(product)
                                    : std::sqrt(t.SSY) * std::sqrt(t.SSX);
            t.CC = root > 0 ? t.SXY / root : 0;
        } else {
            t.CC = 0;
        }
        t.CCsq = t.CC * t.CC;
        t.Y0 = t.AvY - t.RC * t.AvX;
        t.StDevY = RootOrUndefined(t.SSY / (n - 1));
        // Data exactly on a line give a CC a hair above 1 by rounding; a sum of
        // squared deviations is never negative, and its undefined fallback would
        // make the exact line's slope insignificant.
        t.SSD = (1 - t.CCsq) * t.SSY;
        if (t.SSD < 0) {
            t.SSD = 0;
        }
        t.StDevYr = RootOrUndefined(t.SSD / (n - 1));
        t.StDevX = RootOrUndefined(t.SSX / (n - 1));
        // Example: SSD 8, n 6 and SSX 2 give sqrt(8 / (4 × 2)) = 1.
        t.StDevRC = (t.SSD >= 0 && t.SSX > 0) ? RootOrUndefined(t.SSD / ((n - 2) * t.SSX))
                                              : kUndefinedVariance;
    }
}

void CalculationState::SetLinesToSideRegressions() {
    for (int k = 0; k < 2; ++k) {
        // Each line goes through its side's centre (AvX, AvY) with that side's own slope;
        // ConstructFunction then changes a slope or a level.
        line[k] = FunctionLine{stats[k].AvX, stats[k].AvY, stats[k].RC};
    }
}

void CalculationState::ConstructFunction(int& type, int method, double bp) {
    const SideStatistics& s1 = stats[0];
    const SideStatistics& s2 = stats[1];
    switch (type) {
    // The type-2 request joins the lines at bp. Method 1 keeps side 1's regression and turns side
    // 2's line about its centre to meet it; method 2 does the reverse. Example: centre (0, 0) with
    // RC 1 and bp 2 give Ybp 2; a right centre of (4, 6) then gets slope (2 - 6) / (2 - 4) = 2.
    case kRequestType2:
        if (method == 1) {
            Ybp = (bp - s1.AvX) * s1.RC + s1.AvY;
            if (bp != s2.AvX) {
                line[1].slope = (Ybp - s2.AvY) / (bp - s2.AvX);
            } else {
                // With bp at the other side's centre, no slope joins the two points, so the
                // request falls back to type 1 through the reference.
                type = 1;
            }
        } else {
            Ybp = (bp - s2.AvX) * s2.RC + s2.AvY;
            if (bp != s1.AvX) {
                line[0].slope = (Ybp - s1.AvY) / (bp - s1.AvX);
            } else {
                type = 1;
            }
        }
        break;
    // Type 3 makes the left side level. Method 1 sets that level to the right line's value at bp;
    // method 2 turns the right line through (bp, left average).
    case 3:
        line[0].slope = 0;
        if (method == 1) {
            line[0].Yc = (bp - s2.AvX) * s2.RC + s2.AvY;
        } else {
            line[1].slope = (s2.AvX != bp) ? (s2.AvY - s1.AvY) / (s2.AvX - bp) : 0;
        }
        break;
    // Type 4 mirrors type 3: the right side is level, and either its level or the left slope is
    // fitted to meet at bp.
    case 4:
        line[1].slope = 0;
        if (method == 1) {
            line[1].Yc = (bp - s1.AvX) * s1.RC + s1.AvY;
        } else {
            line[0].slope = (bp != s1.AvX) ? (s2.AvY - s1.AvY) / (bp - s1.AvX) : 0;
        }
        break;
    case 5:
        line[0].slope = 0;
        line[1].slope = 0;
        break;
    default:
        break;
    }
}

void CalculationState::ConstructReportedFunction(int type, int method, double bp) {
    if (type >= 2 && type <= 5) {
        // Type 2 is rebuilt through its request value; the local copy means a fallback to type 1
        // does not reach the caller.
        int request = type == 2 ? kRequestType2 : type;
        ConstructFunction(request, method, bp);
    }
}

void CalculationState::SumResiduals(std::span<const double> y, std::span<const double> x,
                                    double bp) {
    for (size_t i = 0; i < y.size(); ++i) {
        const int k = x[i] < bp ? 0 : 1;
        const double r = y[i] - line[k].At(x[i]);
        SSDside[k] += r * r;
    }
}

double CalculationState::ExplainedFraction(double ssd) const {
    // With no variation in Y the fraction is 0 instead of a division by zero.
    return SSYtot == 0 ? 0.0 : 1 - ssd / SSYtot;
}

void CalculationState::ShapeSideRegressions(int type) {
    ComputeSideStatistics();
    SetLinesToSideRegressions();
    if (type == 0) {
        line[1].slope = 0;
    }
}

bool CalculationState::TabulatedResiduals(const CandidateTables& tables, double bp) {
    double side1 = 0;
    double side2 = 0;
    // If either side cannot be taken from the tables, SSDside stays as ClearSums left it, so the
    // caller's SumResiduals starts from zero.
    if (!tables.ResidualSum(bp, 0, line[0], side1) || !tables.ResidualSum(bp, 1, line[1], side2)) {
        return false;
    }
    SSDside = {side1, side2};
    return true;
}

void CalculationState::FitBreakpoint(std::span<const double> y, std::span<const double> x,
                                     double& bp, double& ce, int& type, int method,
                                     const CandidateTables* tables) {
    bool restarted = false;
    for (;;) {
        ClearSums();
        stats = {};
        const std::array<SideSums, 2>* tabulated = tables ? tables->SumsAt(bp) : nullptr;
        if (tabulated) {
            sums = *tabulated;
        } else {
            AddSums(y, x, bp);
        }
        // A breakpoint that leaves a side with fewer than 3 points is replaced once by Xmin with
        // type 1, so every point lands on the right side; `restarted` stops a second retry.
        if (bp > Xmin && (sums[0].n < 3 || sums[1].n < 3) && !restarted) {
            bp = Xmin;
            type = 1;
            restarted = true;
            continue;
        }
        break;
    }
    ShapeSideRegressions(type);
    // Types 0 and 1 take the totals from the right side, which holds every point when bp is Xmin.
    if (type < 2) {
        SSYtot = stats[1].SSY;
        SSXtot = stats[1].SSX;
    }
    ConstructFunction(type, method, bp);

    // The margins use the standard errors of the previous evaluation: this one's
    // statistics do not exist yet.
    const double T = CriticalValue;
    marginLower1 = std::fabs(line[0].slope) - T * SE[0];
    marginLower2 = std::fabs(line[1].slope) - T * SE[1];
    const double upper1 = std::fabs(line[0].slope) + T * SE[0];
    const double upper2 = std::fabs(line[1].slope) + T * SE[1];
    // Type 6 drops a slope whose interval spans zero before the residuals are summed.
    if (type == kRequestType6) {
        if (marginLower1 < 0 && upper1 > 0) {
            line[0].slope = 0;
        }
        if (marginLower2 < 0 && upper2 > 0) {
            line[1].slope = 0;
        }
    }

    if (!tables || !TabulatedResiduals(*tables, bp)) {
        SumResiduals(y, x, bp);
    }
    ce = ExplainedFraction(SSDside[0] + SSDside[1]);
    // Type 6 and above need a spread of x on both sides; for every type, no spread on either side
    // zeroes ce.
    if (type >= 6 && (stats[0].SSX == 0 || stats[1].SSX == 0)) {
        ce = 0;
    }
    if (stats[0].SSX == 0 && stats[1].SSX == 0) {
        ce = 0;
    }
    // Types 0 and 1 get no breakpoint statistics and no acceptance test.
    if (type < 2) {
        return;
    }
    BreakpointStatistics(type, method, bp);
    // The tests come after BreakpointStatistics because DifferenceOfSlopes and the type-2 slope
    // tests read the SE it has just set.
    ApplyAcceptanceTests(type, ce, bp);
}

double CalculationState::MinSideCount() const {
    // Example: 30 points need 5 per side, since 3 is below the floor of 5; 80 points need 8.
    const double f = 0.1 * (sums[0].n + sums[1].n);
    return f < 5 ? 5 : f;
}

bool CalculationState::SidesLargeEnough() const {
    const double f = MinSideCount();
    return sums[0].n >= f && sums[1].n >= f;
}

double CalculationState::StDevDifferenceOfAverages() const {
    const double n1 = sums[0].n;
    const double n2 = sums[1].n;
    if (n1 > 0 && n2 > 0) {
        const double sd1 = stats[0].StDevY;
        const double sd2 = stats[1].StDevY;
        // Standard error of the difference of the two side averages, from each side's standard
        // deviation and count.
        return std::sqrt((sd1 * sd1) / n1 + (sd2 * sd2) / n2);
    }
    return 0;
}

double CalculationState::DifferenceOfAverages() const {
    // Positive only when the averages differ by more than CriticalValue times that error.
    return std::fabs(stats[0].AvY - stats[1].AvY) - CriticalValue * StDevDifferenceOfAverages();
}

void CalculationState::EvaluateSidesForReport(std::span<const double> y, std::span<const double> x,
                                              double bp) {
    // Unlike FitBreakpoint, this always sums over the data and applies no type shape.
    ClearSums();
    AddSums(y, x, bp);
    ComputeSideStatistics();
    SetLinesToSideRegressions();
}

CalculationState::Margins CalculationState::RegressionMargins() const {
    Margins m;
    for (int k = 0; k < 2; ++k) {
        // Uses each side regression's own StDevRC rather than the SE of the last evaluation.
        m.lower[k] = std::fabs(line[k].slope) - CriticalValue * stats[k].StDevRC;
        m.upper[k] = std::fabs(line[k].slope) + CriticalValue * stats[k].StDevRC;
    }
    return m;
}

void CalculationState::RemoveInsignificantSlopes(const Margins& margins) {
    for (int k = 0; k < 2; ++k) {
        if (margins.lower[k] < 0 && margins.upper[k] > 0) {
            line[k].slope = 0;
        }
    }
}

double CalculationState::DifferenceOfSlopes() const {
    // The error of the slope difference, with the two sides' slope errors combined as independent.
    const double seDiff = std::sqrt(SE[0] * SE[0] + SE[1] * SE[1]);
    return std::fabs(line[0].slope - line[1].slope) - CriticalValue * seDiff;
}

bool CalculationState::ValuesAtBreakpointSeparated(double bp) const {
    const double T = CriticalValue;
    const double y1 = line[0].At(bp);
    const double y2 = line[1].At(bp);
    // Each line's value at bp gets an error from its slope error times the distance from its
    // centre, plus a residual term. The sides count as separated when the two intervals of T times
    // those errors do not overlap.
    const double den1 = (sums[0].n - 2) * stats[1].SSX;
    const double den2 = (sums[1].n - 2) * stats[0].SSX;
    const double d1 = den1 > 0 ? SSDside[0] / den1 : kUndefinedVariance;
    const double d2 = den2 > 0 ? SSDside[1] / den2 : kUndefinedVariance;
    const double o1 = bp - line[0].Xc;
    const double o2 = bp - line[1].Xc;
    const double e1 = std::sqrt((o1 * o1) * (SE[0] * SE[0]) + d1);
    const double e2 = std::sqrt((o2 * o2) * (SE[1] * SE[1]) + d2);
    return (y1 - T * e1 > y2 + T * e2) || (y1 + T * e1 < y2 - T * e2);
}

bool CalculationState::SideIsFlat(int side) const {
    // The constructed slope of a horizontal side is 0 by construction and tells
    // nothing; the side's own regression does.
    const SideStatistics& t = stats[side];
    // Flat when the interval of CriticalValue standard errors around the side's own slope reaches
    // zero.
    return std::fabs(t.RC) - CriticalValue * t.StDevRC <= 0;
}

void CalculationState::ApplyAcceptanceTests(int& type, double& ce, double bp) {
    const double T = CriticalValue;
    const double s1 = line[0].slope;
    const double s2 = line[1].slope;
    switch (type) {
    case 3:
        // Type 3 holds only with the left margin below zero, the right above, both sides large
        // enough and the left regression flat; otherwise ce is zeroed to reject it.
        if (!(marginLower1 < 0 && marginLower2 > 0 && SidesLargeEnough() && SideIsFlat(0))) {
            ce = 0;
        }
        break;
    case 4:
        if (!(marginLower1 > 0 && marginLower2 < 0 && SidesLargeEnough() && SideIsFlat(1))) {
            ce = 0;
        }
        break;
    case 5:
        if (!(marginLower1 < 0 && marginLower2 < 0 && DifferenceOfAverages() > 0 &&
              SidesLargeEnough() && SideIsFlat(0) && SideIsFlat(1))) {
            ce = 0;
        }
        break;
    // Acceptance turns the request into type 2; otherwise type keeps the request value. Example:
    // slopes 1 and 1.3 pass the 1.2 ratio test, while 1 and 1.1 do not.
    case kRequestType2: {
        const bool slopesSignificant =
            std::fabs(s1) - T * SE[0] > 0 && std::fabs(s2) - T * SE[1] > 0;
        const bool opposite = (s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0);
        const bool sameSign = (s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0);
        const bool different = 1.2 * s2 < s1 || 1.2 * s1 < s2;
        if (slopesSignificant && DifferenceOfSlopes() > 0 && SidesLargeEnough() &&
            (opposite || (sameSign && different))) {
            type = 2;
        }
        break;
    }
    case kRequestType6:
        // Type 6 is accepted when the values at bp are separated and both sides are large enough.
        if (ValuesAtBreakpointSeparated(bp) && SidesLargeEnough()) {
            type = 6;
        }
        break;
    default:
        break;
    }
}

void CalculationState::BreakpointStatistics(int type, int method, double bp) {
    SlopeErrorsAndYbp(bp);
    // Types other than 2, 3, 4 and 6 leave StErrBP at 0.
    StErrBP = 0;
    if (type == 2) {
        // The constructed lines meet at the breakpoint itself.
        StErrBP = CrossingError(line[0].slope, line[1].slope, bp);
    } else if (type == 3 || type == 4) {
        LevelShiftStErrBP(type, method, bp);
    } else if (type == 6) {
        DisconnectedCrossingStErrBP(bp);
    }
}

void CalculationState::SlopeErrorsAndYbp(double bp) {
    const double n1 = sums[0].n;
    const double n2 = sums[1].n;
    Vs[0] = SlopeVariance(SSDside[0], n1, stats[0].SSX);
    Vs[1] = SlopeVariance(SSDside[1], n2, stats[1].SSX);
    SE[0] = std::sqrt(Vs[0]);
    SE[1] = std::sqrt(Vs[1]);
    SSDfun = SSDside[0] + SSDside[1];

    const double nAll = n1 + n2;
    // The denominator is positive only for more than 4 points; otherwise q0 is undefined.
    const double q0Den = nAll * (nAll - 4);
    const double q0 = q0Den > 0 ? SSDfun / q0Den : kUndefinedVariance;
    Xav = nAll > 0 ? (n1 * stats[0].AvX + n2 * stats[1].AvX) / nAll : 0;
    const double qxDen = (nAll - 4) * SSXtot;
    // Without SSXtot the term for the distance from the overall x average drops out.
    const double qx = qxDen != 0 ? SSDfun / qxDen : 0;
    const double dXav = Xav - bp;
    StDevYbp = RootOrUndefined((dXav * dXav) * qx + q0);
}

// Standard error of the crossing point xStar of two lines with slopes s1 and s2,
// each taken around its side's centre, where its level and its slope are
// independent: moving a level by dY moves the crossing by dY / (s1 - s2), and
// turning a slope by ds moves it by (xStar - AvX) * ds / (s1 - s2). The result
// is in units of X and does not depend on the units of Y or on where X starts.
double CalculationState::CrossingError(double s1, double s2, double xStar) const {
    const double ds = std::fabs(s1 - s2);
    if (ds == 0) {
        return 0.0; // parallel lines have no intersection to be uncertain about
    }
    const double n1 = sums[0].n;
    const double n2 = sums[1].n;
    // The variance of each side's level at its centre: the residual variance over n.
    const double v1 = n1 > 2 ? SSDside[0] / ((n1 - 2) * n1) : kUndefinedVariance;
    const double v2 = n2 > 2 ? SSDside[1] / ((n2 - 2) * n2) : kUndefinedVariance;
    const double u1 = xStar - stats[0].AvX;
    const double u2 = xStar - stats[1].AvX;
    const double radicand = v1 + v2 + (u1 * u1) * Vs[0] + (u2 * u2) * Vs[1];
    const double error = std::sqrt(radicand) / ds;
    // A non-finite error, from an undefined variance, is reported as 0.
    return std::isfinite(error) ? error : 0.0;
}

// Types 3 and 4: the error of where the sloping line reaches the level of the
// horizontal one, no larger than the distance to where it would reach it.
void CalculationState::LevelShiftStErrBP(int type, int method, double bp) {
    const double n1 = sums[0].n;
    const double n2 = sums[1].n;
    const SideStatistics& st1 = stats[0];
    const SideStatistics& st2 = stats[1];
    const bool three = type == 3;

    double vY1 = n1 > 1 ? st1.SSY / ((n1 - 1) * n1) : kUndefinedVariance;
    double vY2 = n2 > 1 ? st2.SSY / ((n2 - 1) * n2) : kUndefinedVariance;
    // With method 1 the level side's variance is that of the sloping line at the
    // breakpoint.
    if (method == 1) {
        // The level side takes the variance of the sloping side's line value at bp, from the whole
        // function's SSD.
        const int sloping = three ? 1 : 0;
        const double n = sums[sloping].n;
        double e = 0;
        if (n > 2) {
            const double d = stats[sloping].AvX - bp;
            e = std::sqrt(SSDfun / ((n - 1) * n) + (d * d) * (SE[sloping] * SE[sloping]));
        }
        (three ? vY1 : vY2) = e * e;
    }

    const double s = three ? line[1].slope : line[0].slope;
    const double se = three ? SE[1] : SE[0];
    double eBP;
    if (three) {
        // xAt is where the sloping line, with its slope lowered by one standard error, reaches the
        // level side's average; the distance from bp to it caps StErrBP when positive.
        const double den = st2.RC - SE[1];
        const double xAt = den == 0 ? kUndefinedVariance : (st1.AvY - st2.AvY) / den + st2.AvX;
        eBP = bp - xAt;
    } else {
        const double den = st1.RC - SE[0];
        const double xAt = den == 0 ? kUndefinedVariance : (st2.AvY - st1.AvY) / den + st1.AvX;
        eBP = xAt - bp;
    }
    // h1 and h2 are the reciprocals of the slope plus and minus its error; half their gap scales
    // how far the crossing moves with the difference of levels.
    const double h1 = (s + se) == 0 ? kUndefinedVariance : 1 / (s + se);
    const double h2 = (s - se) == 0 ? kUndefinedVariance : 1 / (s - se);
    const double half = std::fabs(h1 - h2) / 2;
    const double q = half * half;
    const double nS = three ? n2 : n1;
    const double vXs = nS > 2 ? stats[three ? 1 : 0].SSX / ((nS - 1) * nS) : kUndefinedVariance;
    const double dAv = st2.AvY - st1.AvY;
    const double dY2 = dAv * dAv;
    const double s2 = s * s;
    // With a zero slope, StErrBP keeps the 0 set by BreakpointStatistics before the cap.
    if (s2 > 0) {
        StErrBP = RootOrUndefined(dY2 * q + vXs + (vY1 + vY2) / s2);
    }
    if (eBP > 0 && eBP < StErrBP) {
        StErrBP = eBP;
    }
    // The sloping side's slope error, set whether or not a StErrBP was formed.
    SEsloping = se;
}

// Type 6: the error of where the two sides' own regression lines cross.
void CalculationState::DisconnectedCrossingStErrBP(double bp) {
    // Equal slopes are nudged by 1 per cent in stats itself so the lines cross. When both are 0
    // the nudge changes nothing, xStar falls back to bp and CrossingError returns 0.
    if (stats[0].RC == stats[1].RC) {
        stats[0].RC = 1.01 * stats[1].RC;
    }
    const double rc1 = stats[0].RC;
    const double rc2 = stats[1].RC;
    // The x at which the two side regressions, each through its centre, have equal values.
    const double xStar =
        rc1 != rc2
            ? (stats[1].AvY - rc2 * stats[1].AvX - stats[0].AvY + rc1 * stats[0].AvX) / (rc1 - rc2)
            : bp;
    StErrBP = CrossingError(rc1, rc2, xStar);
}

} // namespace brekka
