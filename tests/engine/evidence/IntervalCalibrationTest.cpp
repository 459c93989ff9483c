// SPDX-License-Identifier: GPL-3.0-or-later
// The bootstrap limit of the breakpoint interval: its fitted function against an
// explicit fit, and its limit against the known one of a regular model.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(EvidenceCalibration, AJumpsHullIsReachedFromTheTrueSplitAwayFromTheBest) {
    // Twelve data with a step after the sixth; the residual sum of two levels at
    // every split by explicit fits. The hull of the splits within a limit holds a
    // true split left of the best one when some split at or left of it is within
    // the limit, and one right of the best when some split at or right of it is.
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) {
        x.push_back(i + 1);
        y.push_back((i >= 6 ? 2.0 : 0.0) + 0.6 * std::sin(1.7 * i * i));
    }
    const SortedSeries s = SortSeries(y, x);
    const CumulativeMoments sums(s);
    const BreakpointGrid grid = MakeGrid(s, 2, 1);
    const TypeProfile profile(s, sums, grid);
    std::vector<double> ssr;
    for (const int split : grid.splits) {
        // The split leaves the data below values[split] on the left.
        const double bp = s.ToDataX(s.values[static_cast<std::size_t>(split)]);
        ssr.push_back(reference::ResidualSum(reference::Design(5, x, bp), y));
    }
    const auto best =
        static_cast<std::size_t>(std::min_element(ssr.begin(), ssr.end()) - ssr.begin());
    for (std::size_t truth = 0; truth < ssr.size(); ++truth) {
        double expected = ssr[best];
        if (truth > best) {
            expected =
                *std::min_element(ssr.begin() + static_cast<std::ptrdiff_t>(truth), ssr.end());
        } else if (truth < best) {
            expected = *std::min_element(ssr.begin(),
                                         ssr.begin() + static_cast<std::ptrdiff_t>(truth) + 1);
        }
        const HullReach reach = JumpHullReach(profile, 5, grid.splits[truth]);
        EXPECT_NEAR(s.ToDataSsr(reach.least), ssr[best], 1e-9) << "true split " << truth;
        EXPECT_NEAR(s.ToDataSsr(reach.reaching), expected, 1e-9) << "true split " << truth;
    }
    // At the best split, or one within the limit beyond the truth, the hull
    // reaches without any excess: the reach is never above the truth's own sum.
    for (std::size_t truth = 0; truth < ssr.size(); ++truth) {
        EXPECT_LE(s.ToDataSsr(JumpHullReach(profile, 5, grid.splits[truth]).reaching),
                  ssr[truth] + 1e-9);
    }
}

TEST(EvidenceCalibration, NoBreakAtOneSplitHasTheWaldMeanOfItsAddedCoefficients) {
    // With a single admissible split the largest Wald statistic of noise is a
    // chi-square with 1 (a step) or 2 (a step and a change of slope) degrees of
    // freedom; over many splits the search makes it larger.
    std::vector<double> x, y;
    for (int i = 0; i < 40; ++i) {
        x.push_back(0.25 * i + 0.01 * (i % 3));
        y.push_back(0);
    }
    const SortedSeries s = SortSeries(y, x);
    BreakpointGrid one = MakeGrid(s, 20, 1);
    ASSERT_EQ(one.splits.size(), 1u);
    const BreakpointGrid many = MakeGrid(s, 5, 1);
    for (const int type : {5, 6}) {
        const double added = type == 5 ? 1 : 2;
        double mean = 0;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            mean += MeanLargestNullWald(s, one, type, 1000 * seed) / 10;
        }
        // 990 draws: the standard error is sqrt(2 q / 990), under 0.07.
        EXPECT_NEAR(mean, added, 0.25) << "type " << type;
        EXPECT_GT(MeanLargestNullWald(s, many, type, 1), 1.5 * added) << "type " << type;
    }
}

} // namespace
} // namespace brekka::evidence
