// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/IntervalInversion.h"

#include <cmath>

#include "engine/evidence/Distributions.h"

namespace brekka::evidence {

// For a continuous type the degrees of freedom are n minus the type's coefficient count, and the
// factor is 1 + q/df, where q is what FOneQuantile gives for that level and df. Then SSR(bp) <=
// SSR_min * factor is the same as the header's F statistic staying at or below q. Example: type 2
// counts 4 coefficients, so with n = 24, df = 20 and the factor is 1 + q/20. With no degrees of
// freedom left, the factor is 1, which admits only ties with the least sum.
double IntervalSsrFactor(int type, int n, double level) {
    if (IsContinuousType(type)) {
        const double df = n - TypeParameterCount(type);
        return df > 0 ? 1 + FOneQuantile(level, df) / df : 1;
    }
    // The same rearrangement for a jump: n (SSR - min) / min <= c becomes SSR <= min (1 + c/n); an
    // empty series gets factor 1.
    return n > 0 ? 1 + ThresholdRatioQuantile(level) / n : 1;
}

namespace {

// The breakpoint between `inside` (admitted) and `outside` (not) where the profile
// reaches `limit`.
double Crossing(const TypeProfile& profile, int type, double inside, double outside, double limit) {
    // Each halving keeps `inside` on the admitted side and `outside` on the other, so the bracket
    // always straddles the place where the profile passes `limit`; 60 halvings shrink it by 2^-60.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (inside + outside);
        (profile.AtBreakpoint(type, mid) <= limit ? inside : outside) = mid;
    }
    return 0.5 * (inside + outside);
}

} // namespace

BreakpointInterval InvertProfile(const TypeProfile& profile, int type, double level,
                                 double ssrFactor) {
    BreakpointInterval interval;
    interval.type = type;
    interval.level = level;
    // Types outside 2..6, or a type without a best fit, return the interval with only its type and
    // level set.
    const BestFit best = BestOverGrid(profile, type);
    if (!best.found || type < 2 || type > 6) {
        return interval;
    }
    const SortedSeries& series = profile.Series();
    const BreakpointGrid& grid = profile.Grid();
    // Every breakpoint whose profile is at most this limit belongs to the interval.
    const double limit = best.ssr * ssrFactor;
    double lower = best.bp, upper = best.bp;
    if (IsContinuousType(type)) {
        const auto& points = grid.points;
        const std::size_t count = points.size();
        // The start values mean that no grid point has been admitted yet; first < count afterwards
        // tells that at least one was.
        std::size_t first = count, last = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (profile.AtPoint(type, points[i]) <= limit) {
                first = std::min(first, i);
                last = i;
            }
        }
        if (first < count) {
            // An admitted first grid point puts the lower end at the grid's edge and flags it,
            // because the profile is not followed past the grid. Otherwise the end is bisected
            // between the first admitted point and its rejected neighbour; the upper end is found
            // the same way.
            lower = first == 0
                        ? points[0].bp
                        : Crossing(profile, type, points[first].bp, points[first - 1].bp, limit);
            upper = last + 1 == count
                        ? points[last].bp
                        : Crossing(profile, type, points[last].bp, points[last + 1].bp, limit);
            interval.lowerAtRangeEnd = first == 0;
            interval.upperAtRangeEnd = last + 1 == count;
        }
        // The refined best breakpoint can lie between grid points, outside the hull of admitted
        // grid points, so the hull is widened to hold it.
        lower = std::min(lower, best.bp);
        upper = std::max(upper, best.bp);
    } else {
        // A jump at any breakpoint in (values[j - 1], values[j]] splits alike.
        int first = -1, last = -1;
        for (const int j : grid.splits) {
            if (profile.AtSplit(type, j) <= limit) {
                first = first < 0 ? j : first;
                last = j;
            }
        }
        // The lower end is values[first - 1], the open left end of the gap whose breakpoints give
        // split `first`; the upper end is values[last], the closed right end of the last admitted
        // gap.
        lower = series.values[first - 1];
        upper = series.values[last];
        interval.lowerAtRangeEnd = first == grid.splits.front();
        interval.upperAtRangeEnd = last == grid.splits.back();
    }
    // The ends are converted to data units in every case; `computed` records whether the estimate
    // and both ends are finite.
    interval.computed = std::isfinite(lower) && std::isfinite(upper) && std::isfinite(best.bp);
    interval.estimate = series.ToDataX(best.bp);
    interval.lower = series.ToDataX(lower);
    interval.upper = series.ToDataX(upper);
    return interval;
}

} // namespace brekka::evidence
