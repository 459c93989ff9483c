// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/BreakTest.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>

#include "engine/CandidateTables.h"
#include "engine/evidence/Random.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {

namespace {

// The break types searched and given an F run from 2 to 6. Slots 0 and 1 of the 7-element arrays
// stay unused.
constexpr int kFirstType = 2;
constexpr int kLastType = 6;

// Statistics that differ by rounding only are equal.
constexpr double kTie = 1e-10;

// Returns n! when it is at most cap, otherwise cap + 1. The division test runs before each
// multiply, so the product never overflows. For cap = 5040, n = 7 gives 5040; n = 8 finds 5040 >
// 5040/8 at i = 8 and gives 5041; n ≤ 1 gives 1.
long long FactorialUpTo(int n, long long cap) {
    long long f = 1;
    for (int i = 2; i <= n; ++i) {
        if (f > cap / i) {
            return cap + 1;
        }
        f *= i;
    }
    return f;
}

// Fitted values and residuals of the least-squares line, indexed like the series.
struct NullLine {
    std::vector<double> fitted, residuals;
};

NullLine FitNullLine(const SortedSeries& series) {
    const CumulativeMoments sums(series);
    const Moments& m = sums.Total();
    const double sxx = m.xx - m.x * m.x / m.n;
    const double sxy = m.xy - m.x * m.y / m.n;
    // When every x is equal, sxx is 0, so the slope is taken as 0 and the line is the mean of y.
    const double slope = sxx > 0 ? sxy / sxx : 0;
    const double level = m.y / m.n - slope * m.x / m.n;
    NullLine line;
    for (int i = 0; i < series.n; ++i) {
        line.fitted.push_back(level + slope * series.x[i]);
        line.residuals.push_back(series.y[i] - line.fitted.back());
    }
    return line;
}

// The largest F of each type, from its ratio SSR_type / SSR_line.
std::array<double, 7> SupF(const std::array<double, 7>& ratios, int n) {
    // Types outside 2..6 keep an F of 0.
    std::array<double, 7> f{};
    for (int t = kFirstType; t <= kLastType; ++t) {
        // F = ((SSR_line − SSR_type)/extra) / (SSR_type/df). It is written via the ratio r =
        // SSR_type/SSR_line as (1/r − 1)·df/extra, with the numerator degrees of freedom at least
        // 1. For 4 coefficients, extra = 2 and df = n − 4.
        const int coefficients = TypeParameterCount(t) - 1;
        const double extra = std::max(1, coefficients - 2);
        const double df = n - coefficients;
        // A type that fits exactly has no finite F; the largest double stands for it.
        f[t] = df <= 0         ? 0
               : ratios[t] > 0 ? (1 / ratios[t] - 1) * df / extra
                               : std::numeric_limits<double>::max();
    }
    return f;
}

// One worker's buffers for evaluating replicates.
class ReplicateRunner {
public:
    // The series, grid, line and types are held by reference and must outlive the runner. The
    // runner's own moments get a new y for each replicate.
    ReplicateRunner(const SortedSeries& series, const BreakpointGrid& grid, const NullLine& line,
                    const std::vector<int>& types)
        : series_(series), grid_(grid), line_(line), types_(types), sums_(series),
          y_(series.y.size()), order_(series.y.size()) {}

    // Builds y_i = fitted_i + residual[permutation[i]], so the identity permutation reproduces the
    // observed y up to rounding. The permutation must have n entries.
    std::array<double, 7> Evaluate(const std::vector<int>& permutation) {
        for (std::size_t i = 0; i < y_.size(); ++i) {
            y_[i] = line_.fitted[i] + line_.residuals[static_cast<std::size_t>(permutation[i])];
        }
        // Only the y side of the sums changes, because x is the same in every replicate.
        sums_.FillY(y_);
        return TypeRatios(series_, sums_, grid_, types_);
    }

    // Fisher–Yates shuffle: the same seed always yields the same permutation, whichever thread
    // runs it.
    std::array<double, 7> Random(std::uint64_t seed) {
        UniformIntegers uniform(seed);
        std::iota(order_.begin(), order_.end(), 0);
        for (std::size_t i = order_.size(); i > 1; --i) {
            std::swap(order_[i - 1], order_[uniform.Below(static_cast<std::uint32_t>(i))]);
        }
        return Evaluate(order_);
    }

private:
    const SortedSeries& series_;
    const BreakpointGrid& grid_;
    const NullLine& line_;
    const std::vector<int>& types_;
    CumulativeMoments sums_;
    std::vector<double> y_;
    std::vector<int> order_;
};

} // namespace

std::array<double, 7> TypeRatios(const SortedSeries& series, const CumulativeMoments& sums,
                                 const BreakpointGrid& grid, const std::vector<int>& types) {
    // Types not listed keep a ratio of 1.
    std::array<double, 7> ratios{1, 1, 1, 1, 1, 1, 1};
    const double line = LineResidualSum(sums.Total());
    // A line through every datum (to rounding) leaves nothing for a break to explain.
    if (!(line > 1e-20 * std::max(1.0, MeanResidualSum(sums.Total())))) {
        return ratios;
    }
    const TypeProfile profile(series, sums, grid);
    for (const int t : types) {
        ratios[t] = BestOverGrid(profile, t, false).ssr / line;
    }
    return ratios;
}

// Small statistics speak for a break, so p for replicate i is the share of the pool at or below
// its value. least[i] is replicate i's smallest p over the types, and the result is the share of
// replicates whose least p is no larger than the observed one. When `types` is empty, every least
// stays 1 and the result is 1.
double MinimumPValue(const std::vector<std::array<double, 7>>& pool, std::size_t observed,
                     const std::vector<int>& types, std::array<double, 7>& typePValues) {
    const double size = static_cast<double>(pool.size());
    std::vector<double> least(pool.size(), 1.0);
    std::vector<double> sorted(pool.size());
    for (const int t : types) {
        for (std::size_t i = 0; i < pool.size(); ++i) {
            sorted[i] = pool[i][t];
        }
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < pool.size(); ++i) {
            // The share of the pool at least as extreme as replicate i.
            const double v = pool[i][t];
            const auto count =
                std::upper_bound(sorted.begin(), sorted.end(), v + kTie * std::fabs(v) + 1e-300) -
                sorted.begin();
            const double p = static_cast<double>(count) / size;
            least[i] = std::min(least[i], p);
            if (i == observed) {
                typePValues[t] = p;
            }
        }
    }
    const double mine = least[observed];
    const auto atMost =
        std::count_if(least.begin(), least.end(), [&](double v) { return v <= mine * (1 + kTie); });
    return static_cast<double>(atMost) / size;
}

BreakTest RunBreakTest(const SortedSeries& series, const BreakpointGrid& grid,
                       const BreakTestSettings& settings) {
    BreakTest test;
    // With no breakpoints or no types, the default BreakTest is returned untouched.
    if (grid.Empty() || settings.types.empty()) {
        return test;
    }
    const NullLine line = FitNullLine(series);
    std::vector<std::array<double, 7>> pool;
    // Under the default cap of 5040, all permutations are taken when n ≤ 7.
    const long long permutations = FactorialUpTo(series.n, settings.enumerateUpTo);
    if (permutations <= settings.enumerateUpTo) {
        // Every permutation once, the identity (the observed data) first.
        ReplicateRunner runner(series, grid, line, settings.types);
        std::vector<int> order(static_cast<std::size_t>(series.n));
        std::iota(order.begin(), order.end(), 0);
        // next_permutation starts from the sorted identity and visits each of the n! orderings
        // once, so pool[0] is the observed data, as MinimumPValue is later told.
        do {
            pool.push_back(runner.Evaluate(order));
        } while (std::next_permutation(order.begin(), order.end()));
        test.replicates = static_cast<int>(pool.size());
        test.method = "all " + std::to_string(pool.size()) +
                      " permutations of the residuals about the fitted line, the whole search "
                      "over types 2 to 6 repeated for each, the p-values of types 2 and 6 combined";
    } else {
        const int replicates = std::max(1, settings.replicates);
        // pool[0] holds the observed data and pool[b + 1] holds replicate b, so its size is fixed
        // before any worker writes.
        pool.resize(static_cast<std::size_t>(replicates) + 1);
        ReplicateRunner observed(series, grid, line, settings.types);
        std::vector<int> identity(static_cast<std::size_t>(series.n));
        std::iota(identity.begin(), identity.end(), 0);
        pool[0] = observed.Evaluate(identity);
        // Replicate b draws from its own generator, seeded from the data and b, so
        // the result does not depend on how replicates are shared among threads.
        const std::uint64_t seed = MixSeed(series.fingerprint);
        // Each round starts up to `threads` workers on consecutive blocks of 64 and joins them all
        // before the next round. For 999 replicates and 4 threads, the rounds start at 0, 256, 512
        // and 768, and the last block is 960..998.
        const int threads = std::min(SearchThreadCount(settings.threads), replicates);
        const int chunk = 64;
        for (int start = 0; start < replicates; start += chunk * threads) {
            std::vector<std::thread> workers;
            for (int w = 0; w < threads; ++w) {
                const int from = start + w * chunk;
                const int to = std::min(replicates, from + chunk);
                // Later workers of a round would start even further past the end, so the loop
                // stops here.
                if (from >= to) {
                    break;
                }
                // Workers write disjoint slots of the pre-sized pool, and each builds its own
                // runner, so no buffers are shared.
                workers.emplace_back([&, from, to] {
                    ReplicateRunner runner(series, grid, line, settings.types);
                    for (int b = from; b < to; ++b) {
                        pool[static_cast<std::size_t>(b) + 1] =
                            runner.Random(MixSeed(seed + static_cast<std::uint64_t>(b)));
                    }
                });
            }
            for (auto& worker : workers) {
                worker.join();
            }
            if (settings.progress) {
                // Progress is reported after each round, capped at 1.
                settings.progress(std::min(1.0, (start + chunk * threads) / double(replicates)));
            }
        }
        test.replicates = replicates;
        test.method =
            std::to_string(replicates) +
            " random permutations of the residuals about the fitted line, the whole "
            "search over types 2 to 6 repeated for each, the p-values of types 2 and 6 combined";
    }
    // The per-type p-values come from all searched types, and the combined value returned here is
    // discarded.
    MinimumPValue(pool, 0, settings.types, test.typePValue);
    std::vector<int> combined;
    // The combined types are those of combinedTypes that were searched, in their own order. Every
    // searched type is used if none remain.
    for (const int t : settings.combinedTypes) {
        if (std::find(settings.types.begin(), settings.types.end(), t) != settings.types.end()) {
            combined.push_back(t);
        }
    }
    if (combined.empty()) {
        combined = settings.types;
    }
    std::array<double, 7> combinedPValues{};
    test.pValue = MinimumPValue(pool, 0, combined, combinedPValues);
    // The F values come from the observed ratios in pool[0].
    test.supF = SupF(pool[0], series.n);
    test.decisiveType = combined.front();
    for (const int t : combined) {
        // A strict less-than keeps the first combined type on ties.
        if (test.typePValue[t] < test.typePValue[test.decisiveType]) {
            test.decisiveType = t;
        }
    }
    test.statistic = test.supF[test.decisiveType];
    test.computed = true;
    return test;
}

} // namespace brekka::evidence
