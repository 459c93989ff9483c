// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/IntervalCalibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "engine/CandidateTables.h"
#include "engine/evidence/IntervalInversion.h"
#include "engine/evidence/Random.h"

namespace brekka::evidence {

namespace {

// The regressors of a type at one datum (unused ones 0).
std::array<double, 4> Regressors(int type, double x, double bp) {
    const bool right = x >= bp;
    switch (type) {
    case 2:
        return {1, x, right ? x - bp : 0, 0};
    case 3:
        return {1, right ? x - bp : 0, 0, 0};
    case 4:
        return {1, right ? 0 : x - bp, 0, 0};
    case 5:
        return {1, right ? 1.0 : 0.0, 0, 0};
    case 6:
        return {1, right ? 1.0 : 0.0, right ? 0 : x, right ? x : 0};
    case 1:
        return {1, x, 0, 0};
    default:
        return {1, 0, 0, 0};
    }
}

// Normal deviates from a fixed generator (Box-Muller on 53-bit uniforms).
class NormalDeviates {
public:
    explicit NormalDeviates(std::uint64_t seed) : generator_(seed) {}
    double Next() {
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        const double u = (static_cast<double>(generator_() >> 11) + 0.5) / 9007199254740992.0;
        const double v = static_cast<double>(generator_() >> 11) / 9007199254740992.0;
        const double r = std::sqrt(-2 * std::log(u));
        spare_ = r * std::sin(2 * M_PI * v);
        hasSpare_ = true;
        return r * std::cos(2 * M_PI * v);
    }

private:
    std::mt19937_64 generator_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

} // namespace

std::vector<double> FittedValues(const SortedSeries& series, int type, double bp) {
    constexpr int K = 4;
    std::array<std::array<double, K>, K> g{};
    std::array<double, K> r{};
    for (int i = 0; i < series.n; ++i) {
        const auto a = Regressors(type, series.x[i], bp);
        for (int j = 0; j < K; ++j) {
            r[j] += a[j] * series.y[i];
            for (int k = 0; k < K; ++k) {
                g[j][k] += a[j] * a[k];
            }
        }
    }
    // Gauss-Jordan on the normal equations; a regressor the others explain (or an
    // unused one) keeps coefficient 0.
    std::array<double, K> diagonal{};
    for (int j = 0; j < K; ++j) {
        diagonal[j] = g[j][j];
    }
    std::array<bool, K> used{};
    for (int k = 0; k < K; ++k) {
        if (!(diagonal[k] > 0) || !(g[k][k] > 1e-11 * diagonal[k])) {
            continue;
        }
        used[k] = true;
        for (int i = 0; i < K; ++i) {
            if (i == k) {
                continue;
            }
            const double f = g[i][k] / g[k][k];
            for (int j = 0; j < K; ++j) {
                g[i][j] -= f * g[k][j];
            }
            r[i] -= f * r[k];
        }
    }
    std::array<double, K> beta{};
    for (int k = 0; k < K; ++k) {
        beta[k] = used[k] ? r[k] / g[k][k] : 0;
    }
    std::vector<double> fitted(static_cast<std::size_t>(series.n));
    for (int i = 0; i < series.n; ++i) {
        const auto a = Regressors(type, series.x[i], bp);
        double v = 0;
        for (int k = 0; k < K; ++k) {
            v += beta[k] * a[k];
        }
        fitted[static_cast<std::size_t>(i)] = v;
    }
    return fitted;
}

double CalibratedSsrFactor(const SortedSeries& series, const BreakpointGrid& grid, int type,
                           const BestFit& best, double level, int replicates, int threads) {
    const int dof = series.n - TypeParameterCount(type);
    if (!best.found || dof <= 0 || !(best.ssr > 0) || grid.Empty() || replicates < 1) {
        return 1;
    }
    const double spread = std::sqrt(best.ssr / dof);
    const std::vector<double> fitted = FittedValues(series, type, best.bp);
    // The split that the jump types' best breakpoint stands for.
    const int split = SplitOf(series, grid, best.bp);
    const std::uint64_t seed =
        MixSeed(series.fingerprint ^ (0x1000u + static_cast<unsigned>(type)));
    std::vector<double> excess(static_cast<std::size_t>(replicates));
    // Draw b from its own seed, so that the limit does not depend on the threads.
    auto draw = [&](int from, int to) {
        CumulativeMoments sums(series);
        const TypeProfile profile(series, sums, grid);
        std::vector<double> y(fitted.size());
        for (int b = from; b < to; ++b) {
            NormalDeviates normal(MixSeed(seed + static_cast<std::uint64_t>(b)));
            for (std::size_t i = 0; i < y.size(); ++i) {
                y[i] = fitted[i] + spread * normal.Next();
            }
            sums.FillY(y);
            const double least = BestOverGrid(profile, type).ssr;
            const double atTruth = IsContinuousType(type) ? profile.AtBreakpoint(type, best.bp)
                                                          : profile.AtSplit(type, split);
            excess[static_cast<std::size_t>(b)] =
                least > 0 ? std::max(0.0, atTruth / least - 1) : 0;
        }
    };
    const int workers = std::clamp(SearchThreadCount(threads), 1, replicates);
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) {
        pool.emplace_back(draw, replicates * w / workers, replicates * (w + 1) / workers);
    }
    draw(0, replicates / workers);
    for (auto& t : pool) {
        t.join();
    }
    std::sort(excess.begin(), excess.end());
    const auto at = static_cast<std::size_t>(
        std::clamp(std::ceil(level * replicates) - 1, 0.0, replicates - 1.0));
    return 1 + excess[at];
}

BreakpointInterval CalibratedInterval(const TypeProfile& profile, int type, double level,
                                      int minSide, int threads) {
    const SortedSeries& series = profile.Series();
    const BestFit best = BestOverGrid(profile, type);
    const BreakpointGrid drawGrid =
        IsContinuousType(type) ? MakeTestGrid(series, minSide) : profile.Grid();
    double factor = CalibratedSsrFactor(series, drawGrid, type, best, level, 399, threads);
    if (IsContinuousType(type)) {
        // Draws from the fitted function make its kink a little sharper than the
        // truth's (the least over the breakpoints favours a strong one); the limit
        // of the regular model bounds the interval from below.
        factor = std::max(factor, IntervalSsrFactor(type, series.n, level));
    }
    return InvertProfile(profile, type, level, factor);
}

} // namespace brekka::evidence
