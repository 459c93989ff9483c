// SPDX-License-Identifier: GPL-3.0-or-later
// The evidence of one search (break test, interval, type comparison) on noisy
// broken-line data of growing size, on two threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/evidence/Evidence.h"

namespace {

void StageEvidence(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::mt19937_64 generator(42);
    std::vector<double> x, y;
    for (int i = 0; i < n; ++i) {
        const double xi = 10.0 * static_cast<double>(generator() >> 11) / 9007199254740992.0;
        const double noise = static_cast<double>(generator() >> 11) / 9007199254740992.0 - 0.5;
        x.push_back(xi);
        y.push_back((xi < 4 ? 1.0 : 1.0 + 0.4 * (xi - 4)) + noise);
    }
    brekka::evidence::EvidenceOptions options;
    options.threads = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(brekka::evidence::ComputeStageEvidence(y, x, 3, options));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(StageEvidence)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
