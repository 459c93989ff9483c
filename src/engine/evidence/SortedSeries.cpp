// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/SortedSeries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace brekka::evidence {

namespace {

// An empty vector gives 0, and so does a mean that is not finite.
double MeanOf(const std::vector<double>& v) {
    // Each value divided first, so that values near the largest doubles do not
    // overflow their sum.
    double m = 0;
    for (const double e : v) {
        m += e / static_cast<double>(v.size());
    }
    return std::isfinite(m) ? m : 0;
}

// Deviations are divided by the largest one before squaring, so no square exceeds 1 and none
// overflows. Example: {1, 3} about 2 gives largest 1, s = 2 and sd = 1 * sqrt(2 / 2) = 1.
double SpreadAbout(const std::vector<double>& v, double centre) {
    double largest = 0;
    for (const double e : v) {
        largest = std::max(largest, std::fabs(e - centre));
    }
    // Empty, constant or non-finite data get spread 1, so the scaling in SortSeries never divides
    // by 0.
    if (!(largest > 0) || !std::isfinite(largest)) {
        return 1;
    }
    double s = 0;
    for (const double e : v) {
        const double d = (e - centre) / largest;
        s += d * d;
    }
    const double sd = largest * std::sqrt(s / static_cast<double>(v.size()));
    return sd > 0 && std::isfinite(sd) ? sd : 1;
}

// The value's 8 bytes go into the hash one at a time, lowest byte first.
std::uint64_t MixBits(std::uint64_t hash, double value) {
    std::uint64_t bits = 0;
    value = value == 0 ? 0.0 : value; // -0 and +0 are the same datum
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        hash ^= (bits >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3ull; // FNV-1a
    }
    return hash;
}

} // namespace

SortedSeries SortSeries(std::span<const double> y, std::span<const double> x) {
    SortedSeries s;
    // Pairs beyond the end of the shorter span are ignored.
    s.n = static_cast<int>(std::min(y.size(), x.size()));
    std::vector<int> order(static_cast<std::size_t>(s.n));
    std::iota(order.begin(), order.end(), 0);
    // Rows with equal x are ordered by y. Rows left tied are then identical, so the sorted order,
    // and with it the fingerprint, does not depend on the order of the input rows.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return x[a] < x[b] || (x[a] == x[b] && y[a] < y[b]); });
    s.x.reserve(order.size());
    s.y.reserve(order.size());
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const int i : order) {
        s.x.push_back(x[i]);
        s.y.push_back(y[i]);
        hash = MixBits(MixBits(hash, x[i]), y[i]);
    }
    s.fingerprint = hash;
    // Since the data are sorted, the index of a value's first occurrence is the number of data
    // below it. Example: x = {1, 1, 2} gives values {1, 2} and below {0, 2}.
    for (int i = 0; i < s.n; ++i) {
        if (i == 0 || s.x[i] != s.x[i - 1]) {
            s.values.push_back(s.x[i]);
            s.below.push_back(i);
        }
    }
    // Shift and scale come from the raw x after the fingerprint and the distinct values have been
    // taken.
    s.xShift = MeanOf(s.x);
    s.xScale = SpreadAbout(s.x, s.xShift);
    s.yShift = MeanOf(s.y);
    s.yScale = SpreadAbout(s.y, s.yShift);
    for (auto& v : s.x) {
        v = (v - s.xShift) / s.xScale;
    }
    // The distinct values are given the same transform as x, so breakpoints taken from them
    // compare directly with the scaled data.
    for (auto& v : s.values) {
        v = (v - s.xShift) / s.xScale;
    }
    for (auto& v : s.y) {
        v = (v - s.yShift) / s.yScale;
    }
    return s;
}

// sums_ has n + 1 entries: sums_[0] stays all zero, and sums_[n] holds the totals that Total
// returns.
CumulativeMoments::CumulativeMoments(const SortedSeries& series)
    : x_(series.x), sums_(static_cast<std::size_t>(series.n) + 1) {
    for (int i = 0; i < series.n; ++i) {
        Moments m = sums_[i];
        const double xi = series.x[i];
        m.n += 1;
        m.x += xi;
        m.xx += xi * xi;
        sums_[i + 1] = m;
    }
    FillY(series.y);
}

// `sortedY` must follow the sorted order of x and hold at least as many values; only y, xy and yy
// are replaced, while n, x and xx stay as the constructor set them.
void CumulativeMoments::FillY(std::span<const double> sortedY) {
    double y = 0, xy = 0, yy = 0;
    for (std::size_t i = 0; i < x_.size(); ++i) {
        const double xi = x_[i];
        const double yi = sortedY[i];
        y += yi;
        xy += xi * yi;
        yy += yi * yi;
        sums_[i + 1].y = y;
        sums_[i + 1].xy = xy;
        sums_[i + 1].yy = yy;
    }
}

// `count` runs from 0 to n. Before(k) holds the sums of the data left of a split, and Total() -
// Before(k) those right of it.
Moments CumulativeMoments::Before(int count) const {
    return sums_[static_cast<std::size_t>(count)];
}

} // namespace brekka::evidence
