// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The break test: "a straight line" against "a function of types 2 to 6 with its
// breakpoint anywhere in the searched range". Each type's statistic is its least
// residual sum over the breakpoints relative to the line's (a monotone form of its
// largest F); the test statistic is the least of the p-values of types 2 and 6,
// whose functions include those of types 3 to 5, and its
// null distribution comes from repeating the whole search on the fitted line plus
// permuted residuals, which also calibrates the search over types.
#include <array>
#include <functional>
#include <vector>

#include "engine/evidence/BreakpointGrid.h"
#include "engine/evidence/Evidence.h"
#include "engine/evidence/SortedSeries.h"

namespace brekka::evidence {

struct BreakTestSettings {
    int replicates = 999;
    // Every permutation is taken when there are at most this many.
    long long enumerateUpTo = 5040;
    int threads = 0;
    std::function<void(double)> progress;
    // The types searched in every replicate; each gets a p-value of its own.
    std::vector<int> types{2, 3, 4, 5, 6};
    // The types whose p-values the test combines. The functions of types 3 and 4
    // (a kink with one flat side) are kinks of type 2, and those of type 5 (two
    // levels) are jumps of type 6, so types 2 and 6 hold every function of types
    // 2 to 6; combining two tests instead of five costs less power.
    std::vector<int> combinedTypes{2, 6};
};

// Residual sum of each type 2..6 (elements 2..6) at its best breakpoint of `grid`
// divided by the straight line's; 1 when the line fits exactly.
std::array<double, 7> TypeRatios(const SortedSeries& series, const CumulativeMoments& sums,
                                 const BreakpointGrid& grid, const std::vector<int>& types);

// The p-value of the smallest of several p-values, each from the same pool of
// replicates: pool[i][k] is the statistic of type k in replicate i (small values
// speak for a break), the observed data are replicate `observed` of the pool.
// Also fills the p-value of each type alone.
double MinimumPValue(const std::vector<std::array<double, 7>>& pool, std::size_t observed,
                     const std::vector<int>& types, std::array<double, 7>& typePValues);

BreakTest RunBreakTest(const SortedSeries& series, const BreakpointGrid& grid,
                       const BreakTestSettings& settings);

} // namespace brekka::evidence
