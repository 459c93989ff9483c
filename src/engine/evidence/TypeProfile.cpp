// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/TypeProfile.h"

#include <cmath>

namespace brekka::evidence {

double TypeProfile::AtSplit(int type, int split) const {
    // The left sums cover the data with x < values[split]; the right sums are the rest, taken from
    // the totals.
    const Moments left = sums_.Before(series_.below[split]);
    return TypeResidualSum(type, left, sums_.Total() - left, series_.values[split]);
}

double TypeProfile::AtPoint(int type, const GridPoint& point) const {
    const Moments left = sums_.Before(series_.below[point.split]);
    // Same sums as AtSplit, but the hinge is placed at the point's own breakpoint, which may lie
    // anywhere in the split's gap.
    return TypeResidualSum(type, left, sums_.Total() - left, point.bp);
}

double TypeProfile::AtBreakpoint(int type, double bp) const {
    // The split that SplitOf finds for `bp` in this grid decides which data lie on each side.
    return AtPoint(type, {bp, SplitOf(series_, grid_, bp)});
}

namespace {

// Golden-section search for the least value on [a, b].
template <typename F> std::pair<double, double> GoldenMinimum(F f, double a, double b) {
    // r is the golden ratio's reciprocal. Each step keeps one interior point, so every step costs
    // one evaluation. The loop ends after 60 steps or when the bracket is narrower than 1e-12
    // relative to a. A profile with several dips in [a, b] may give a local low.
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < 60 && b - a > 1e-12 * (1 + std::fabs(a)); ++i) {
        if (fc <= fd) {
            b = d, d = c, fd = fc;
            c = b - r * (b - a);
            fc = f(c);
        } else {
            a = c, c = d, fc = fd;
            d = a + r * (b - a);
            fd = f(d);
        }
    }
    return fc <= fd ? std::pair{c, fc} : std::pair{d, fd};
}

// Of residual sums equal to rounding, the first breakpoint (the lowest) is kept.
bool Below(double ssr, double best) {
    // A later breakpoint must beat the best by more than 1e-12 of it. Because the scans run in
    // ascending order, near-ties keep the first.
    return ssr < best - 1e-12 * best;
}

} // namespace

BestFit BestOverGrid(const TypeProfile& profile, int type, bool refine) {
    BestFit best;
    const BreakpointGrid& grid = profile.Grid();
    // Types 0 and 1 have the same sum at every split. With an empty grid, split 0 is used, and bp
    // stays 0.
    if (type < 2) {
        best.found = true;
        best.ssr = profile.AtSplit(type, grid.Empty() ? 0 : grid.splits.front());
        return best;
    }
    // Breakpoint types need a grid; with none, `found` stays false.
    if (grid.Empty()) {
        return best;
    }
    // A jump type is only evaluated at splits, and its breakpoint is reported as values[j], the
    // right end of the split's gap.
    if (!IsContinuousType(type)) {
        for (const int j : grid.splits) {
            const double ssr = profile.AtSplit(type, j);
            if (!best.found || Below(ssr, best.ssr)) {
                best = {true, ssr, profile.Series().values[j]};
            }
        }
        return best;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < grid.points.size(); ++i) {
        const double ssr = profile.AtPoint(type, grid.points[i]);
        if (!best.found || Below(ssr, best.ssr)) {
            best = {true, ssr, grid.points[i].bp};
            at = i;
        }
    }
    // The bracket runs from the best point's left neighbour to its right one. At the grid ends it
    // is one-sided, for example at = 0 gives [points[0], points[1]]. The refined point replaces
    // the grid point only when it is strictly lower.
    if (refine && grid.points.size() > 1) {
        const double a = grid.points[at == 0 ? 0 : at - 1].bp;
        const double b = grid.points[std::min(at + 1, grid.points.size() - 1)].bp;
        const auto [bp, ssr] =
            GoldenMinimum([&](double c) { return profile.AtBreakpoint(type, c); }, a, b);
        if (ssr < best.ssr) {
            best.ssr = ssr;
            best.bp = bp;
        }
    }
    return best;
}

} // namespace brekka::evidence
