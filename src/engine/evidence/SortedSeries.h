// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A search's series sorted by X, shifted and scaled so that sums of squares keep
// their precision, with the distinct X values and the cumulative sums from which the
// side sums of any breakpoint follow by one subtraction.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/evidence/Moments.h"

namespace brekka::evidence {

struct SortedSeries {
    int n = 0;
    // Sorted by x, then y; x' = (x - xShift) / xScale, y' = (y - yShift) / yScale.
    std::vector<double> x, y;
    double xShift = 0, xScale = 1, yShift = 0, yScale = 1;
    // Distinct x in increasing order, and below[j]: the number of data with x < values[j].
    std::vector<double> values;
    std::vector<int> below;
    // 64 bits that depend on every value and not on the order of the rows.
    std::uint64_t fingerprint = 0;

    double ToDataX(double scaledX) const { return scaledX * xScale + xShift; }
    double ToDataSsr(double scaledSsr) const { return scaledSsr * yScale * yScale; }
};

SortedSeries SortSeries(std::span<const double> y, std::span<const double> x);

// Cumulative sums over the sorted data: element i holds the sums of data 0..i-1.
// The sums of x alone are fixed; FillY renews those with y for other y values in
// the same order.
class CumulativeMoments {
public:
    explicit CumulativeMoments(const SortedSeries& series);
    void FillY(std::span<const double> sortedY);
    Moments Before(int count) const; // sums of the first `count` sorted data
    const Moments& Total() const { return sums_.back(); }

private:
    std::vector<double> x_;
    std::vector<Moments> sums_;
};

} // namespace brekka::evidence
