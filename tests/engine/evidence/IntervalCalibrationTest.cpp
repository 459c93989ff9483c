// SPDX-License-Identifier: GPL-3.0-or-later
// The bootstrap limit of the breakpoint interval: its fitted function against an
// explicit fit, and its limit against the known one of a regular model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/evidence/Distributions.h"
#include "engine/evidence/IntervalCalibration.h"
#include "engine/evidence/LeastSquaresReference.h"

namespace brekka::evidence {
namespace {

TEST(EvidenceCalibration, FittedValuesLeaveTheExplicitFitsResidualSum) {
    std::vector<double> x, y;
    for (int i = 0; i < 24; ++i) {
        x.push_back(0.5 * i);
        y.push_back(std::fabs(0.5 * i - 4.2) + 0.4 * std::sin(2.3 * i * i));
    }
    const SortedSeries s = SortSeries(y, x);
    for (int type = 1; type <= 6; ++type) {
        const double bp = 4.2;
        const std::vector<double> fitted = FittedValues(s, type, (bp - s.xShift) / s.xScale);
        double ssr = 0;
        for (int i = 0; i < s.n; ++i) {
            const double r = (s.y[i] - fitted[i]) * s.yScale;
            ssr += r * r;
        }
        const double expected = reference::ResidualSum(reference::Design(type, x, bp), y);
        EXPECT_NEAR(ssr, expected, 1e-9 * (1 + expected)) << "type " << type;
    }
}

TEST(EvidenceCalibration, ASharpKinkGetsTheRegularLimit) {
    // A V of 400 data with slopes -1 and 1 and noise 0.5: the hinge is a smooth
    // model in its breakpoint, where SSR(bp) / SSR_min - 1 tends to F(1, n - 4) / (n - 4).
    std::vector<double> x, y;
    for (int i = 0; i < 400; ++i) {
        x.push_back(i * 0.025);
        y.push_back(std::fabs(i * 0.025 - 5) + 0.5 * std::sin(1.9 * i * i + 0.3 * i));
    }
    const SortedSeries s = SortSeries(y, x);
    const CumulativeMoments sums(s);
    const int minSide = MinimumSideCount(s.n);
    const BreakpointGrid fine = MakeFineGrid(s, minSide);
    const TypeProfile profile(s, sums, fine);
    const BestFit best = BestOverGrid(profile, 2);
    const double excess = CalibratedSsrFactor(s, MakeTestGrid(s, minSide), 2, best, 0.90) - 1;
    const double regular = FOneQuantile(0.90, 396) / 396; // 2.7150 / 396
    EXPECT_GT(excess, 0.7 * regular);
    EXPECT_LT(excess, 1.4 * regular);
    // The same data give the same limit, on one thread or three.
    EXPECT_EQ(excess + 1, CalibratedSsrFactor(s, MakeTestGrid(s, minSide), 2, best, 0.90, 399, 1));
    EXPECT_EQ(excess + 1, CalibratedSsrFactor(s, MakeTestGrid(s, minSide), 2, best, 0.90, 399, 3));
}

} // namespace
} // namespace brekka::evidence
