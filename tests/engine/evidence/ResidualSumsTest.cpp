// SPDX-License-Identifier: GPL-3.0-or-later
// The residual sums of the function types from side sums, against explicit
// least-squares fits and hand-computed values.
#include <gtest/gtest.h>

#include <vector>

#include "engine/evidence/BreakpointGrid.h"
#include "engine/evidence/LeastSquaresReference.h"
#include "engine/evidence/Moments.h"
#include "engine/evidence/SortedSeries.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {
namespace {

Moments SumsOf(const std::vector<double>& x, const std::vector<double>& y, bool right, double bp) {
    Moments m;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if ((x[i] >= bp) == right) {
            m += {1, x[i], x[i] * x[i], y[i], x[i] * y[i], y[i] * y[i]};
        }
    }
    return m;
}

TEST(EvidenceResidualSums, HandComputedLevelsAndExactBrokenLines) {
    // Two levels: 1,2,3 about 2 and 7,8,9 about 8 leave 2 + 2.
    const std::vector<double> x{1, 2, 3, 4, 5, 6};
    const std::vector<double> steps{1, 2, 3, 7, 8, 9};
    EXPECT_NEAR(TypeResidualSum(5, SumsOf(x, steps, false, 4), SumsOf(x, steps, true, 4), 4), 4.0,
                1e-12);
    // |x - 3.5| is a hinge at 3.5 (type 2) and, between data, still exact.
    std::vector<double> v;
    for (double xi : x) {
        v.push_back(std::fabs(xi - 3.5));
    }
    EXPECT_NEAR(TypeResidualSum(2, SumsOf(x, v, false, 3.5), SumsOf(x, v, true, 3.5), 3.5), 0,
                1e-12);
    // Flat at 2, then rising by 3 per unit from x = 2.5: exact for type 3 at 2.5,
    // not for type 4.
    std::vector<double> flatRise;
    for (double xi : x) {
        flatRise.push_back(xi < 2.5 ? 2 : 2 + 3 * (xi - 2.5));
    }
    const Moments l = SumsOf(x, flatRise, false, 2.5), r = SumsOf(x, flatRise, true, 2.5);
    EXPECT_NEAR(TypeResidualSum(3, l, r, 2.5), 0, 1e-12);
    EXPECT_GT(TypeResidualSum(4, l, r, 2.5), 1.0);
}

TEST(EvidenceResidualSums, EveryTypeMatchesAnExplicitFitAtAnyBreakpoint) {
    const std::vector<double> x{0.3, 1.1, 1.9, 2.0, 2.0, 3.7, 4.1, 5.5, 6.2, 7.0, 7.9, 9.4};
    const std::vector<double> y{2.1, 1.7, 2.6, 2.2, 1.9, 3.8, 4.0, 6.3, 6.1, 8.2, 7.7, 10.9};
    for (const double bp : {2.0, 2.5, 3.7, 6.0, 7.95}) {
        const Moments l = SumsOf(x, y, false, bp), r = SumsOf(x, y, true, bp);
        for (int type = 0; type <= 6; ++type) {
            const double expected = reference::ResidualSum(reference::Design(type, x, bp), y);
            EXPECT_NEAR(TypeResidualSum(type, l, r, bp), expected, 1e-9 * (1 + expected))
                << "type " << type << " at " << bp;
        }
    }
}

TEST(EvidenceResidualSums, ADegenerateHingeFallsBackToTheLine) {
    // Every datum right of the breakpoint sits at the breakpoint: the hinge
    // regressor is zero and the fit is the straight line's.
    const std::vector<double> x{1, 2, 3, 4, 4, 4};
    const std::vector<double> y{1, 3, 2, 5, 4, 6};
    const Moments l = SumsOf(x, y, false, 4), r = SumsOf(x, y, true, 4);
    EXPECT_NEAR(TypeResidualSum(2, l, r, 4), TypeResidualSum(1, l, r, 4), 1e-12);
}

TEST(EvidenceGrid, SidesHoldTheSearchsMinimumAndTiesStayTogether) {
    EXPECT_EQ(MinimumSideCount(20), 5);
    EXPECT_EQ(MinimumSideCount(51), 6);
    EXPECT_EQ(MinimumSideCount(80), 8);
    // 12 data, 5 on each side at least; the tied 6s may not be parted.
    const std::vector<double> x{1, 2, 3, 4, 6, 6, 6, 8, 9, 10, 11, 12};
    const std::vector<double> y(12, 0.0);
    const SortedSeries s = SortSeries(y, x);
    const BreakpointGrid g = MakeGrid(s, 5, 2);
    std::vector<double> splitValues;
    for (int j : g.splits) {
        splitValues.push_back(s.ToDataX(s.values[j]));
    }
    // left of 8: 7 data, right 5; left of 6: 4 (too few).
    ASSERT_EQ(splitValues.size(), 1u);
    EXPECT_NEAR(splitValues[0], 8, 1e-12);
    // Points of the continuous types: from 6 to 8 in two steps.
    ASSERT_EQ(g.points.size(), 3u);
    EXPECT_NEAR(s.ToDataX(g.points[0].bp), 6, 1e-12);
    EXPECT_NEAR(s.ToDataX(g.points[1].bp), 7, 1e-12);
    EXPECT_NEAR(s.ToDataX(g.points[2].bp), 8, 1e-12);
}

TEST(EvidenceGrid, ProfileFindsTheLeastHingeBetweenData) {
    // A V with its vertex at 4.3, between the data 4 and 5.
    std::vector<double> x, y;
    for (int i = 0; i < 12; ++i) {
        x.push_back(i);
        y.push_back(std::fabs(i - 4.3) * 2 + (i % 2 == 0 ? 0.01 : -0.01));
    }
    const SortedSeries s = SortSeries(y, x);
    const CumulativeMoments sums(s);
    const BreakpointGrid g = MakeGrid(s, 3, 1);
    const TypeProfile profile(s, sums, g);
    const BestFit best = BestOverGrid(profile, 2);
    ASSERT_TRUE(best.found);
    EXPECT_NEAR(s.ToDataX(best.bp), 4.3, 0.05);
    // The refined least is below every grid point's value.
    for (const auto& p : g.points) {
        EXPECT_LE(best.ssr, profile.AtPoint(2, p) + 1e-15);
    }
}

} // namespace
} // namespace brekka::evidence
