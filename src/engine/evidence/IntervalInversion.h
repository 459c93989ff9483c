// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The confidence interval of a breakpoint: the breakpoints whose residual sum is
// not significantly above the least one, by the likelihood-ratio (F) test of a
// fixed breakpoint against the best.
#include "engine/evidence/Evidence.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {

// The factor by which a breakpoint's residual sum may exceed the least one and
// stay in the interval of confidence `level` for `type` with `n` data. A
// continuous type is a smooth model in its breakpoint: the statistic
// (SSR(bp) - SSR_min) / (SSR_min / (n - p)) is then F(1, n - p). A jump is not
// smooth; n (SSR(bp) - SSR_min) / SSR_min has the limit law of a threshold
// estimate, P(xi <= c) = (1 - exp(-c / 2))^2.
double IntervalSsrFactor(int type, int n, double level);

// The interval of `type` (2..6) over the profile's grid: the breakpoints whose
// residual sum is at most `ssrFactor` times the least. Boundaries of a continuous
// type are found by bisection between grid points; those of a jump are the ends of
// the gaps between data of the admitted splits. The interval is the hull of the
// admitted breakpoints.
BreakpointInterval InvertProfile(const TypeProfile& profile, int type, double level,
                                 double ssrFactor);

} // namespace brekka::evidence
