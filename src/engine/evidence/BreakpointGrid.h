// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The breakpoints over which the evidence looks: those the search admits (at least
// the search's minimum number of data on each side), as splits of the sorted data
// for the jump types and as points for the continuous types, which may break
// between two data.
#include <vector>

#include "engine/evidence/SortedSeries.h"

namespace brekka::evidence {

// The search's least side size: a tenth of the data, at least 5.
int MinimumSideCount(int nrOfData);

struct GridPoint {
    double bp = 0; // scaled x
    int split = 0; // index into SortedSeries::values: the left side is x < values[split]
};

struct BreakpointGrid {
    // Admissible splits: a jump breakpoint anywhere in (values[j - 1], values[j]]
    // splits the data alike; values[j] stands for them.
    std::vector<int> splits;
    // Breakpoints of the continuous types, increasing, from values[first split - 1]
    // to values[last split].
    std::vector<GridPoint> points;
    bool Empty() const { return splits.empty(); }
};

// `pointsPerGap` breakpoints in each gap between neighbouring distinct values;
// with `maxSplits` > 0, at most that many splits, spread evenly over the
// admissible ones.
BreakpointGrid MakeGrid(const SortedSeries& series, int minSide, int pointsPerGap,
                        int maxSplits = 0);

// The grid over which intervals and best fits are sought: every admissible value
// and enough points between them for a few thousand breakpoints in all.
BreakpointGrid MakeFineGrid(const SortedSeries& series, int minSide);

// The coarser grid of the break test, evaluated once per replicate.
BreakpointGrid MakeTestGrid(const SortedSeries& series, int minSide);

// The split of a continuous-type breakpoint `bp` inside the grid's range.
int SplitOf(const SortedSeries& series, const BreakpointGrid& grid, double bp);

} // namespace brekka::evidence
