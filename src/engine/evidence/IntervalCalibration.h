// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The limit of the breakpoint interval calibrated by a parametric bootstrap: data
// are drawn from the fitted function with normal errors of the fitted spread, and
// the distribution of SSR(true breakpoint) / SSR_min - 1 over the draws gives the
// factor by which a breakpoint's residual sum may exceed the least one. It holds
// for jumps of any size (the closed-form limit of a jump assumes a small one and
// is wide for large ones) and for small numbers of data.
#include <vector>

#include "engine/evidence/Evidence.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {

// The fitted values over the sorted data of type `type` with its breakpoint at `bp`
// (scaled units).
std::vector<double> FittedValues(const SortedSeries& series, int type, double bp);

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
