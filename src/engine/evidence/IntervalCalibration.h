// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The limit of the breakpoint interval calibrated by a parametric bootstrap: data
// are drawn from the fitted function with normal errors of the fitted spread, and
// the distribution of SSR(true breakpoint) / SSR_min - 1 over the draws gives the
// factor by which a breakpoint's residual sum may exceed the least one. It holds
// for jumps of any size (the closed-form limit of a jump assumes a small one and
// is wide for large ones) and for small numbers of data.
#include <cstdint>
#include <vector>

#include "engine/evidence/Evidence.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {

// The fitted values over the sorted data of type `type` with its breakpoint at `bp`
// (scaled units).
std::vector<double> FittedValues(const SortedSeries& series, int type, double bp);

// The mean over draws of pure noise (spread 1) on the same X of the largest Wald
// statistic of a break of jump type `type` over the splits of `grid`: what the
// search alone makes of no break at all. With one split it is the Wald
// statistic's own mean, the number of coefficients the break adds (1 or 2).
double MeanLargestNullWald(const SortedSeries& series, const BreakpointGrid& grid, int type,
                           std::uint64_t seed);

// A jump's interval is the hull of the splits whose residual sum is within the
// limit. The hull holds the true split when the least split is on one side of it
// and some split within the limit is at it or beyond it, away from the least one:
// `reaching` is the least residual sum there (the least one when the true split is
// the best), and calibrating on it makes the hull, not the scattered set, cover.
struct HullReach {
    double least = 0, reaching = 0;
};
HullReach JumpHullReach(const TypeProfile& profile, int type, int trueSplit);

// 1 + the `level` quantile of SSR(bp) / SSR_min - 1 over `replicates` draws, with
// `grid` the breakpoints over which each draw's least is sought.
double CalibratedSsrFactor(const SortedSeries& series, const BreakpointGrid& grid, int type,
                           const BestFit& best, double level, int replicates = 399,
                           int threads = 0);

// The interval of `type` over the profile's (fine) grid with the calibrated limit
// (for a continuous type at least that of the F test of the regular model);
// each draw seeks its least over the breakpoints of the break test's grid for a
// continuous type (refined between them) and over every admissible split for a jump.
BreakpointInterval CalibratedInterval(const TypeProfile& profile, int type, double level,
                                      int minSide, int threads = 0);

} // namespace brekka::evidence
