// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The residual sum of squares of each function type as a function of its
// breakpoint (its profile), and the breakpoint where it is least.
#include "engine/evidence/BreakpointGrid.h"
#include "engine/evidence/SortedSeries.h"

namespace brekka::evidence {

class TypeProfile {
public:
    TypeProfile(const SortedSeries& series, const CumulativeMoments& sums,
                const BreakpointGrid& grid)
        : series_(series), sums_(sums), grid_(grid) {}

    // Types 0, 1, 5 and 6 at a split (types 0 and 1 do not depend on it).
    double AtSplit(int type, int split) const;
    // Continuous types at a grid point.
    double AtPoint(int type, const GridPoint& point) const;
    // Continuous types at any breakpoint of the grid's range.
    double AtBreakpoint(int type, double bp) const;

    const SortedSeries& Series() const { return series_; }
    const BreakpointGrid& Grid() const { return grid_; }

private:
    const SortedSeries& series_;
    const CumulativeMoments& sums_;
    const BreakpointGrid& grid_;
};

struct BestFit {
    bool found = false;
    double ssr = 0; // scaled
    double bp = 0;  // scaled x
};

// The least residual sum of type 0..6 over the grid; for a continuous type the best
// grid point is refined between its neighbours. `refine` false keeps grid points.
BestFit BestOverGrid(const TypeProfile& profile, int type, bool refine = true);

} // namespace brekka::evidence
