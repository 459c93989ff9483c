// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/BreakpointGrid.h"

#include <algorithm>
#include <cmath>

namespace brekka::evidence {

int MinimumSideCount(int nrOfData) {
    // The same bound as the search's: n_k >= 0.1 * N, raised to 5.
    const double f = 0.1 * nrOfData;
    return std::max(5, static_cast<int>(std::ceil(f)));
}

BreakpointGrid MakeGrid(const SortedSeries& series, int minSide, int pointsPerGap, int maxSplits) {
    BreakpointGrid grid;
    std::vector<int> admissible;
    for (int j = 1; j < static_cast<int>(series.values.size()); ++j) {
        const int left = series.below[j];
        if (left >= minSide && series.n - left >= minSide) {
            admissible.push_back(j);
        }
    }
    if (admissible.empty()) {
        return grid;
    }
    const int count = static_cast<int>(admissible.size());
    if (maxSplits > 0 && count > maxSplits) {
        for (int i = 0; i < maxSplits; ++i) {
            const long long k = static_cast<long long>(i) * (count - 1) / (maxSplits - 1);
            grid.splits.push_back(admissible[static_cast<std::size_t>(k)]);
        }
    } else {
        grid.splits = admissible;
    }
    const int gap = std::max(1, pointsPerGap);
    grid.points.push_back({series.values[grid.splits.front() - 1], grid.splits.front()});
    int previous = grid.splits.front() - 1;
    for (const int j : grid.splits) {
        const double from = series.values[previous];
        const double to = series.values[j];
        // Between thinned splits the points follow the skipped values' splits.
        for (int k = 1; k <= gap; ++k) {
            const double bp = k == gap ? to : from + (to - from) * k / gap;
            grid.points.push_back({bp, 0});
        }
        previous = j;
    }
    for (auto& p : grid.points) {
        p.split = SplitOf(series, grid, p.bp);
    }
    return grid;
}

BreakpointGrid MakeFineGrid(const SortedSeries& series, int minSide) {
    const BreakpointGrid plain = MakeGrid(series, minSide, 1);
    const int splits = static_cast<int>(plain.splits.size());
    if (splits == 0) {
        return plain;
    }
    const int perGap = std::clamp((4000 + splits - 1) / splits, 1, 32);
    return MakeGrid(series, minSide, perGap);
}

BreakpointGrid MakeTestGrid(const SortedSeries& series, int minSide) {
    constexpr int kMaxSplits = 400;
    const BreakpointGrid plain = MakeGrid(series, minSide, 1);
    const int splits = static_cast<int>(plain.splits.size());
    if (splits == 0 || splits > kMaxSplits) {
        return MakeGrid(series, minSide, 1, kMaxSplits);
    }
    return MakeGrid(series, minSide, splits <= 100 ? 4 : 1);
}

int SplitOf(const SortedSeries& series, const BreakpointGrid& grid, double bp) {
    // bp in (values[j - 1], values[j]] leaves exactly the data below values[j] left.
    const auto it = std::lower_bound(series.values.begin(), series.values.end(), bp);
    int j = static_cast<int>(it - series.values.begin());
    // A continuous function is the same whichever side takes the data at bp
    // itself, so the ends of the range keep the nearest admissible split.
    return std::clamp(j, grid.splits.front(), grid.splits.back());
}

} // namespace brekka::evidence
