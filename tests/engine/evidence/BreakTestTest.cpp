// SPDX-License-Identifier: GPL-3.0-or-later
// The break test: the combination of the types' p-values by hand, a complete
// enumeration of permutations against explicit fits, and reproducibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/evidence/BreakTest.h"
#include "engine/evidence/Evidence.h"
#include "engine/evidence/LeastSquaresReference.h"
#include "engine/evidence/Random.h"

namespace brekka::evidence {
namespace {

std::array<double, 7> Row(double t2, double t6) {
    return {1, 1, t2, 1, 1, 1, t6};
}

TEST(EvidenceRandom, IntegersBelowABoundAreUniformAndRepeatable) {
    // 60 000 draws below 6: each count within 4.5 standard deviations of 10 000
    // (sd = sqrt(60000 * 1/6 * 5/6) = 91.3), and a bound that is no power of 2
    // near 2^32 still stays below it.
    UniformIntegers a(12345), b(12345);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        const auto v = a.Below(6);
        ASSERT_LT(v, 6u);
        ASSERT_EQ(v, b.Below(6));
        ++counts[v];
    }
    for (const int c : counts) {
        EXPECT_NEAR(c, 10000, 411);
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(a.Below(3000000019u), 3000000019u);
    }
}

TEST(EvidenceBreakTest, SmallestPValueOfAHandPool) {
    // Type 2: 0.2 0.5 0.1 0.9 -> p 2/4 3/4 1/4 1; type 6: 0.3 0.1 0.8 0.9 -> 2/4 1/4 3/4 1;
    // types 3..5 tie everywhere (p 1). Least p per row: 1/2 1/4 1/4 1; the observed
    // row's 1/2 is reached or beaten by three rows of four.
    const std::vector<std::array<double, 7>> pool{Row(0.2, 0.3), Row(0.5, 0.1), Row(0.1, 0.8),
                                                  Row(0.9, 0.9)};
    std::array<double, 7> typeP{};
    EXPECT_DOUBLE_EQ(MinimumPValue(pool, 0, {2, 3, 4, 5, 6}, typeP), 0.75);
    EXPECT_DOUBLE_EQ(typeP[2], 0.5);
    EXPECT_DOUBLE_EQ(typeP[6], 0.5);
    EXPECT_DOUBLE_EQ(typeP[4], 1.0);
    EXPECT_DOUBLE_EQ(MinimumPValue(pool, 3, {2, 3, 4, 5, 6}, typeP), 1.0);
}

// Every permutation of the residuals of six data, each searched with explicit
// fits over the same breakpoints, and the least-p combination counted directly.
TEST(EvidenceBreakTest, CompleteEnumerationMatchesExplicitFits) {
    const std::vector<double> x{1, 2, 3, 4, 5, 6};
    const std::vector<double> y{1.0, 1.3, 0.8, 2.9, 4.2, 4.8};
    const SortedSeries series = SortSeries(y, x);
    const BreakpointGrid grid = MakeGrid(series, 2, 1); // jumps at 3, 4, 5; hinges at 2..5
    BreakTestSettings settings;
    settings.enumerateUpTo = 720;
    const BreakTest test = RunBreakTest(series, grid, settings);
    ASSERT_TRUE(test.computed);
    EXPECT_EQ(test.replicates, 720);

    // The fitted line: slope Sxy / Sxx, through the means.
    const double mx = 3.5, my = std::accumulate(y.begin(), y.end(), 0.0) / 6;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < 6; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    std::vector<double> fitted, residual;
    for (int i = 0; i < 6; ++i) {
        fitted.push_back(my + sxy / sxx * (x[i] - mx));
        residual.push_back(y[i] - fitted.back());
    }
    std::vector<std::array<double, 7>> stats;
    std::vector<int> order{0, 1, 2, 3, 4, 5};
    do {
        std::vector<double> ys;
        for (int i = 0; i < 6; ++i) {
            ys.push_back(fitted[i] + residual[order[i]]);
        }
        const double line = reference::ResidualSum(reference::Design(1, x, 0), ys);
        std::array<double, 7> r{1, 1, 1, 1, 1, 1, 1};
        for (int t = 2; t <= 6; ++t) {
            const bool hinge = t <= 4;
            double least = 1e300;
            for (double bp :
                 hinge ? std::vector<double>{2, 3, 4, 5} : std::vector<double>{3, 4, 5}) {
                least = std::min(least, reference::ResidualSum(reference::Design(t, x, bp), ys));
            }
            r[t] = least / line;
        }
        stats.push_back(r);
    } while (std::next_permutation(order.begin(), order.end()));

    auto typeP = [&](std::size_t i, int t) {
        int count = 0;
        for (const auto& s : stats) {
            count += s[t] <= stats[i][t] * (1 + 1e-9) ? 1 : 0;
        }
        return count / 720.0;
    };
    // The test combines the kink (2) and the two separate lines (6), whose
    // functions hold those of types 3 to 5.
    std::vector<double> least(720, 1.0);
    for (std::size_t i = 0; i < 720; ++i) {
        for (int t : {2, 6}) {
            least[i] = std::min(least[i], typeP(i, t));
        }
    }
    const double expected =
        static_cast<double>(std::count_if(least.begin(), least.end(),
                                          [&](double v) { return v <= least[0] * (1 + 1e-9); })) /
        720.0;
    EXPECT_NEAR(test.pValue, expected, 1e-12);
    for (int t = 2; t <= 6; ++t) {
        EXPECT_NEAR(test.typePValue[t], typeP(0, t), 1e-12) << "type " << t;
    }
    // A value of 1/720 would mean no permutation ties the data: not so for six data.
    EXPECT_GT(test.pValue, 1.0 / 720);
}

std::vector<double> Noise(int n, unsigned seed) {
    // A fixed pseudo-random sequence that needs no library distribution.
    std::vector<double> e;
    unsigned s = seed;
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int k = 0; k < 12; ++k) {
            s = s * 1103515245u + 12345u;
            sum += ((s >> 8) & 0xffff) / 65536.0;
        }
        e.push_back(sum - 6);
    }
    return e;
}

TEST(EvidenceBreakTest, SameDataSameAnswerWhateverTheRowOrderAndThreads) {
    const std::vector<double> e = Noise(40, 7);
    std::vector<double> x, y;
    for (int i = 0; i < 40; ++i) {
        x.push_back(i * 0.25);
        y.push_back(1 + 0.3 * x.back() + e[i]);
    }
    EvidenceOptions options;
    options.threads = 1;
    const StageEvidence one = ComputeStageEvidence(y, x, 1, options);
    options.threads = 2;
    std::vector<double> xr(x.rbegin(), x.rend()), yr(y.rbegin(), y.rend());
    const StageEvidence two = ComputeStageEvidence(yr, xr, 1, options);
    ASSERT_TRUE(one.breakTest.computed);
    EXPECT_EQ(one.breakTest.pValue, two.breakTest.pValue);
    EXPECT_EQ(one.breakTest.replicates, 999);
    EXPECT_EQ(one.interval.lower, two.interval.lower);
}

TEST(EvidenceBreakTest, AClearBreakIsFoundAndAnExactLineIsNot) {
    const std::vector<double> e = Noise(40, 11);
    std::vector<double> x, kinked, exact;
    for (int i = 0; i < 40; ++i) {
        x.push_back(i);
        kinked.push_back((i < 20 ? 0 : 0.5 * (i - 20)) + 0.5 * e[i]);
        exact.push_back(3 - 0.5 * i);
    }
    const StageEvidence k = ComputeStageEvidence(kinked, x, 3, {});
    EXPECT_LE(k.breakTest.pValue, 0.002);
    EXPECT_GT(k.breakTest.statistic, 10);
    EXPECT_EQ(k.interval.type, 3);
    EXPECT_LT(k.interval.lower, 20);
    EXPECT_GT(k.interval.upper, 20);
    EXPECT_EQ(k.types.preferredByBic, 3);
    const StageEvidence line = ComputeStageEvidence(exact, x, 1, {});
    EXPECT_DOUBLE_EQ(line.breakTest.pValue, 1.0);
}

TEST(EvidenceStage, ExactStepsAndHugeValuesLeaveNoUndefinedNumbers) {
    // Two exact levels: types 5 and 6 fit without residual, their F has no finite
    // value; values near the largest doubles must not overflow into NaN.
    for (const double scale : {1.0, 1e300}) {
        std::vector<double> x, y;
        for (int i = 0; i < 30; ++i) {
            x.push_back(i * scale);
            y.push_back((i < 15 ? 1 : 2) * scale);
        }
        const StageEvidence e = ComputeStageEvidence(y, x, 5, {});
        EXPECT_TRUE(std::isfinite(e.breakTest.pValue));
        EXPECT_TRUE(std::isfinite(e.breakTest.statistic));
        for (const double f : e.breakTest.supF) {
            EXPECT_TRUE(std::isfinite(f));
        }
        if (e.interval.computed) {
            EXPECT_TRUE(std::isfinite(e.interval.lower) && std::isfinite(e.interval.upper));
        }
        for (const TypeFit& fit : e.types.types) {
            if (fit.fitted) {
                EXPECT_TRUE(std::isfinite(fit.aicc) && std::isfinite(fit.bic) &&
                            std::isfinite(fit.ssr));
            }
        }
        if (scale == 1.0) {
            EXPECT_LE(e.breakTest.pValue, 0.01);
            EXPECT_NEAR(e.interval.lower, 14, 1e-12);
            EXPECT_NEAR(e.interval.upper, 15, 1e-12);
        }
    }
}

TEST(EvidenceStage, ReportedKindsOfTypeSixAndNoBreak) {
    const std::vector<double> e = Noise(30, 3);
    std::vector<double> x, y;
    for (int i = 0; i < 30; ++i) {
        x.push_back(i);
        y.push_back((i < 15 ? 1 : 4) + 0.3 * e[i]);
    }
    const StageEvidence seven = ComputeStageEvidence(y, x, 7, {});
    EXPECT_EQ(seven.reportedType, 6);
    EXPECT_TRUE(seven.reportedBreak);
    EXPECT_EQ(seven.interval.type, 6);
    // With no break reported, the interval is that of the type AICc prefers: the levels.
    const StageEvidence none = ComputeStageEvidence(y, x, 1, {});
    EXPECT_FALSE(none.reportedBreak);
    EXPECT_EQ(none.interval.type, none.types.preferredByAicc);
    EXPECT_EQ(none.interval.type, 5);
    EXPECT_LE(none.interval.lower, 14);
    EXPECT_GE(none.interval.upper, 15);
    // Too few data for a side of 5 on each: nothing computed, nothing invented.
    const std::vector<double> few{1, 2, 3, 4, 5, 6, 7, 8, 9};
    const StageEvidence small = ComputeStageEvidence(few, few, 2, {});
    EXPECT_FALSE(small.breakTest.computed);
    EXPECT_FALSE(small.interval.computed);
}

} // namespace
} // namespace brekka::evidence
