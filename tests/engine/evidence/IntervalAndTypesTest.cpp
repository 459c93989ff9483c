// SPDX-License-Identifier: GPL-3.0-or-later
// The breakpoint interval from hand-computed profiles, the critical values from
// closed forms, and the type comparison from hand residual sums.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/evidence/Distributions.h"
#include "engine/evidence/IntervalInversion.h"
#include "engine/evidence/LeastSquaresReference.h"
#include "engine/evidence/TypeComparison.h"

namespace brekka::evidence {
namespace {

struct Fixture {
    SortedSeries series;
    CumulativeMoments sums;
    BreakpointGrid grid;
    TypeProfile profile;
    Fixture(const std::vector<double>& y, const std::vector<double>& x)
        : series(SortSeries(y, x)), sums(series),
          grid(MakeFineGrid(series, MinimumSideCount(series.n))), profile(series, sums, grid) {}
};

TEST(EvidenceDistributions, QuantilesMatchClosedFormsAndTables) {
    // df 1: t = tan(pi (p - 1/2)); df 2: t = (2p - 1) / sqrt(2 p (1 - p)).
    EXPECT_NEAR(StudentTQuantile(0.975, 1), std::tan(M_PI * 0.475), 1e-8);
    EXPECT_NEAR(StudentTQuantile(0.95, 2), 0.9 / std::sqrt(2 * 0.95 * 0.05), 1e-10);
    EXPECT_NEAR(StudentTQuantile(0.025, 2), -0.95 / std::sqrt(2 * 0.975 * 0.025), 1e-10);
    // Printed tables: t(20; 0.95) = 1.7247, t(10; 0.975) = 2.2281, t(120; 0.99) = 2.3578.
    EXPECT_NEAR(StudentTQuantile(0.95, 20), 1.724718, 1e-6);
    EXPECT_NEAR(StudentTQuantile(0.975, 10), 2.228139, 1e-6);
    EXPECT_NEAR(StudentTQuantile(0.99, 120), 2.357825, 1e-6);
    // I_x(1, b) = 1 - (1 - x)^b and I_x(a, 1) = x^a.
    EXPECT_NEAR(RegularisedIncompleteBeta(1, 3.5, 0.3), 1 - std::pow(0.7, 3.5), 1e-13);
    EXPECT_NEAR(RegularisedIncompleteBeta(2.5, 1, 0.8), std::pow(0.8, 2.5), 1e-13);
    // The threshold law (1 - e^(-c/2))^2 at its quantiles; 95 %: 7.3523.
    EXPECT_NEAR(ThresholdRatioQuantile(0.95), 7.352276, 1e-5);
    EXPECT_NEAR(IntervalSsrFactor(2, 24, 0.90), 1 + 1.724718 * 1.724718 / 20, 1e-6);
    EXPECT_NEAR(IntervalSsrFactor(5, 24, 0.95), 1 + 7.352276 / 24, 1e-6);
}

TEST(EvidenceInterval, AJumpsIntervalIsTheHullOfTheAdmittedGaps) {
    // 12 data, sides of 5 at least: the splits leave 5, 6 or 7 data left.
    // Level sums by hand: 5 | 7 data: 0 + 6/7; 6 | 6: 5/6 + 5/6; 7 | 5: 6/7 + 0.
    // Limit 6/7 * (1 + 5.9396 / 12) = 1.2814 admits the first and last, not the middle.
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<double> y{0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1};
    const Fixture f(y, x);
    EXPECT_NEAR(f.profile.AtSplit(5, f.grid.splits[1]) * f.series.yScale * f.series.yScale,
                10.0 / 6, 1e-12);
    const BreakpointInterval i = InvertProfile(f.profile, 5, 0.90, IntervalSsrFactor(5, 12, 0.90));
    ASSERT_TRUE(i.computed);
    EXPECT_EQ(i.type, 5);
    EXPECT_NEAR(i.estimate, 6, 1e-12); // the first of the two least: x >= 6 on the right
    EXPECT_NEAR(i.lower, 5, 1e-12);    // a jump anywhere in (5, 6] splits alike
    EXPECT_NEAR(i.upper, 8, 1e-12);
    EXPECT_TRUE(i.lowerAtRangeEnd);
    EXPECT_TRUE(i.upperAtRangeEnd);
}

TEST(EvidenceInterval, AHingesBoundsAreWhereItsProfileCrossesTheFLimit) {
    // A V of 30 data with uneven noise; the bounds must sit where an explicit fit's
    // residual sum reaches SSR_min * (1 + F(1, 26; 0.95) / 26), F = 2.0555^2.
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(i * 0.5);
        const double noise = 0.8 * std::sin(1.7 * i * i);
        y.push_back((i * 0.5 < 6.2 ? 6.2 - i * 0.5 : 0.7 * (i * 0.5 - 6.2)) + noise);
    }
    const Fixture f(y, x);
    const BreakpointInterval i = InvertProfile(f.profile, 2, 0.95, IntervalSsrFactor(2, 30, 0.95));
    ASSERT_TRUE(i.computed);
    auto ssr = [&](double bp) { return reference::ResidualSum(reference::Design(2, x, bp), y); };
    // The least over a fine scan of explicit fits.
    double least = 1e300, at = 0;
    for (double bp = 2.5; bp <= 12.0; bp += 0.0005) {
        if (ssr(bp) < least) {
            least = ssr(bp), at = bp;
        }
    }
    EXPECT_NEAR(i.estimate, at, 0.002);
    const double limit = least * (1 + 2.055529 * 2.055529 / 26);
    EXPECT_NEAR(ssr(i.lower), limit, 1e-6 * limit);
    EXPECT_NEAR(ssr(i.upper), limit, 1e-6 * limit);
    EXPECT_LT(i.lower, at);
    EXPECT_GT(i.upper, at);
    EXPECT_FALSE(i.lowerAtRangeEnd || i.upperAtRangeEnd);
}

TEST(EvidenceTypes, CriteriaFollowTheirFormulasWithHandResidualSums) {
    // Levels 1,2,1,2,1 and 5,6,5,6,5: SSR0 = 158 - 10 * 3.4^2 = 42.4; SSR5 = 1.2 + 1.2;
    // the line leaves 42.4 - Sxy^2 / Sxx = 12.09697.
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> y{1, 2, 1, 2, 1, 5, 6, 5, 6, 5};
    const Fixture f(y, x);
    const TypeComparison c = CompareTypes(f.profile);
    ASSERT_EQ(c.types.size(), 7u);
    EXPECT_NEAR(c.types[0].ssr, 42.4, 1e-9);
    EXPECT_NEAR(c.types[1].ssr, 12.096970, 1e-6);
    EXPECT_NEAR(c.types[5].ssr, 2.4, 1e-9);
    EXPECT_NEAR(c.types[5].breakpoint, 6, 1e-12);
    EXPECT_EQ(c.types[5].parameters, 3);
    EXPECT_EQ(c.types[6].parameters, 5);
    EXPECT_EQ(c.types[2].parameters, 4);
    // AICc = n ln(SSR/n) + 2K + 2K(K+1)/(n-K-1), BIC = n ln(SSR/n) + K ln n, K = p + 1.
    EXPECT_NEAR(c.types[0].aicc, 20.159918, 1e-5);
    EXPECT_NEAR(c.types[0].bic, 19.050803, 1e-5);
    EXPECT_NEAR(c.types[1].aicc, 11.903699, 1e-5);
    EXPECT_NEAR(c.types[5].aicc, 1.728836, 1e-5);
    EXPECT_NEAR(c.types[5].bic, -5.060823, 1e-5);
    // Type 6 has K = 6: n - K - 1 = 3 leaves AICc defined; both prefer the levels.
    EXPECT_EQ(c.preferredByAicc, 5);
    EXPECT_EQ(c.preferredByBic, 5);
    double aicc = 0, bic = 0;
    EXPECT_FALSE(InformationCriteria(1.0, 8, 10, aicc, bic)); // n - K - 1 = 0
}

} // namespace
} // namespace brekka::evidence
