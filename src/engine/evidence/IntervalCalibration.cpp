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

// One side's fitted line (a level for type 5) about the breakpoint: value at bp and
// slope, with their covariance matrix for a spread of 1.
struct SideLine {
    double value = 0, slope = 0;
    double varValue = 0, varSlope = 0, covariance = 0;
};

SideLine FitSide(const Moments& m, bool sloped, double bp) {
    SideLine line;
    const double meanX = m.x / m.n;
    const double meanY = m.y / m.n;
    const double sxx = m.xx - m.x * meanX;
    line.value = meanY;
    line.varValue = 1 / m.n;
    if (sloped && sxx > 1e-12 * std::max(1.0, m.xx)) {
        line.slope = (m.xy - m.x * meanY) / sxx;
        line.value = meanY + line.slope * (bp - meanX);
        line.varValue += (bp - meanX) * (bp - meanX) / sxx;
        line.varSlope = 1 / sxx;
        line.covariance = (bp - meanX) / sxx;
    }
    return line;
}

// The Wald statistic of the break at `bp` between the two sides' fits (spread 1):
// the right line less the left one continued, at bp and (type 6) in slope.
double BreakWald(const SideLine& left, const SideLine& right) {
    const double jump = right.value - left.value;
    const double slopeChange = right.slope - left.slope;
    const double vJump = left.varValue + right.varValue;
    const double vSlope = left.varSlope + right.varSlope;
    const double cov = left.covariance + right.covariance;
    const double det = vJump * vSlope - cov * cov;
    if (vSlope > 0 && det > 1e-12 * vJump * vSlope) {
        return (vSlope * jump * jump - 2 * cov * jump * slopeChange +
                vJump * slopeChange * slopeChange) /
               det;
    }
    return vJump > 0 ? jump * jump / vJump : 0;
}

// Of all splits, the search keeps the one whose break looks largest, so the fitted
// break overstates the true one, the more so the less clear it is, and draws from
// the fitted function would locate the breakpoint too well. The draws take the
// break (the right side less the left line continued: the jump, and for type 6 the
// change of slope) shrunk by the factor 1 - W0/W, with W its Wald statistic and W0
// the mean of the largest one the search finds where there is no break. A clear
// break keeps nearly all of itself; one no clearer than noise is taken away.
void ShrinkFittedBreak(const SortedSeries& series, const BreakpointGrid& grid, int type, double bp,
                       double spread, std::uint64_t seed, std::vector<double>& fitted) {
    Moments leftSums, rightSums;
    for (int i = 0; i < series.n; ++i) {
        const double x = series.x[i];
        const double y = fitted[static_cast<std::size_t>(i)];
        (x >= bp ? rightSums : leftSums) += Moments{1, x, x * x, y, x * y, y * y};
    }
    if (leftSums.n < 1 || rightSums.n < 1 || !(spread > 0)) {
        return;
    }
    const bool sloped = type == 6;
    const SideLine left = FitSide(leftSums, sloped, bp);
    const SideLine right = FitSide(rightSums, sloped, bp);
    const double wald = BreakWald(left, right) / (spread * spread);
    if (!(wald > 0)) {
        return;
    }
    const double nullWald = MeanLargestNullWald(series, grid, type, seed);
    const double kept = wald > nullWald ? 1 - nullWald / wald : 0;
    for (int i = 0; i < series.n; ++i) {
        const double x = series.x[i];
        if (x >= bp) {
            const double leftLine = left.value + left.slope * (x - bp);
            double& f = fitted[static_cast<std::size_t>(i)];
            f = leftLine + kept * (f - leftLine);
        }
    }
}

// Runs `body(b, y, profile)` for the draws b in [0, count), each drawn from
// `fitted` with normal errors of `spread` from its own seed, so that the results do
// not depend on the threads.
template <class Body>
void ForEachDraw(const SortedSeries& series, const BreakpointGrid& grid,
                 const std::vector<double>& fitted, double spread, std::uint64_t seed, int count,
                 int threads, Body body) {
    auto run = [&](int from, int to) {
        CumulativeMoments sums(series);
        const TypeProfile profile(series, sums, grid);
        std::vector<double> y(fitted.size());
        for (int b = from; b < to; ++b) {
            NormalDeviates normal(MixSeed(seed + static_cast<std::uint64_t>(b)));
            for (std::size_t i = 0; i < y.size(); ++i) {
                y[i] = fitted[i] + spread * normal.Next();
            }
            sums.FillY(y);
            body(b, y, profile);
        }
    };
    const int workers = std::clamp(SearchThreadCount(threads), 1, count);
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w) {
        pool.emplace_back(run, count * w / workers, count * (w + 1) / workers);
    }
    run(0, count / workers);
    for (auto& t : pool) {
        t.join();
    }
}

} // namespace

double MeanLargestNullWald(const SortedSeries& series, const BreakpointGrid& grid, int type,
                           std::uint64_t seed) {
    constexpr int kDraws = 99;
    const bool sloped = type == 6;
    CumulativeMoments sums(series);
    std::vector<double> y(static_cast<std::size_t>(series.n));
    double total = 0;
    for (int b = 0; b < kDraws; ++b) {
        NormalDeviates normal(MixSeed(seed + static_cast<std::uint64_t>(b)));
        for (double& v : y) {
            v = normal.Next();
        }
        sums.FillY(y);
        double largest = 0;
        for (const int split : grid.splits) {
            const double bp = series.values[static_cast<std::size_t>(split)];
            const Moments left = sums.Before(series.below[static_cast<std::size_t>(split)]);
            const Moments right = sums.Total() - left;
            largest =
                std::max(largest, BreakWald(FitSide(left, sloped, bp), FitSide(right, sloped, bp)));
        }
        total += largest;
    }
    return total / kDraws;
}

HullReach JumpHullReach(const TypeProfile& profile, int type, int trueSplit) {
    const std::vector<int>& splits = profile.Grid().splits;
    std::vector<double> ssr(splits.size());
    std::size_t best = 0;
    for (std::size_t i = 0; i < splits.size(); ++i) {
        ssr[i] = profile.AtSplit(type, splits[i]);
        best = ssr[i] < ssr[best] ? i : best;
    }
    const auto at = static_cast<std::size_t>(
        std::lower_bound(splits.begin(), splits.end(), trueSplit) - splits.begin());
    const std::size_t truth = std::min(at, splits.size() - 1);
    HullReach reach{ssr[best], ssr[best]};
    if (best < truth) {
        reach.reaching =
            *std::min_element(ssr.begin() + static_cast<std::ptrdiff_t>(truth), ssr.end());
    } else if (best > truth) {
        reach.reaching =
            *std::min_element(ssr.begin(), ssr.begin() + static_cast<std::ptrdiff_t>(truth) + 1);
    }
    return reach;
}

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
    const std::uint64_t seed =
        MixSeed(series.fingerprint ^ (0x1000u + static_cast<unsigned>(type)));
    std::vector<double> fitted = FittedValues(series, type, best.bp);
    if (!IsContinuousType(type)) {
        ShrinkFittedBreak(series, grid, type, best.bp, spread, MixSeed(seed ^ 0x5EEDu), fitted);
    }
    // The split that the jump types' best breakpoint stands for.
    const int split = SplitOf(series, grid, best.bp);
    std::vector<double> excess(static_cast<std::size_t>(replicates));
    ForEachDraw(series, grid, fitted, spread, seed, replicates, threads,
                [&](int b, const std::vector<double>&, const TypeProfile& profile) {
                    double least = 0, atTruth = 0;
                    if (IsContinuousType(type)) {
                        least = BestOverGrid(profile, type).ssr;
                        atTruth = profile.AtBreakpoint(type, best.bp);
                    } else {
                        const HullReach reach = JumpHullReach(profile, type, split);
                        least = reach.least;
                        atTruth = reach.reaching;
                    }
                    excess[static_cast<std::size_t>(b)] =
                        least > 0 ? std::max(0.0, atTruth / least - 1) : 0;
                });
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
