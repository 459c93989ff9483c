// SPDX-License-Identifier: GPL-3.0-or-later
// Whole calculations (search, report, .var records and the analysis of variance)
// on synthetic field data of growing size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "FieldData.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/RunSettings.h"
#include "engine/Calculation.h"
#include "engine/CandidateTables.h"

namespace {

// Returns the scratch folder under the system's temporary directory. It is created, with any
// missing parents, on every call; create_directories leaves an existing folder as it is.
std::string BenchDirectory() {
    const auto dir = std::filesystem::temp_directory_path() / "brekka-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The state.range(0) rows of synthetic data are made once, before the timed loop, so each
// iteration times only the calculation. The tabulated flag chooses whether the search uses its
// candidate tables.
void RunWholeCalculation(benchmark::State& state, int variables, bool tabulated = true) {
    brekka::RecordingMessageSink messages;
    brekka::TDMBrekka data(messages);
    brekka::RunSettings settings;
    settings.TabulatedSearch = tabulated;
    FillFieldData(data, static_cast<int>(state.range(0)), variables);
    // Only a name is set: the data come from FillFieldData, and the run writes its outputs beside
    // this name.
    const std::string input = BenchDirectory() + "/bench" + std::to_string(variables) + ".inp";
    for (auto _ : state) {
        // The name is assigned again before each Calculation is built, so every iteration starts
        // from the same name.
        data.FileName = input;
        brekka::Calculation calculation(data, settings);
        // DoNotOptimize keeps the result in use, so the timed call is not optimized away.
        benchmark::DoNotOptimize(calculation.Run(true));
    }
    // Items are data rows, so the reported rate is rows per second. For example, 100000 rows over
    // 50 iterations count 5,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OneVariableRun(benchmark::State& state) {
    RunWholeCalculation(state, 1);
}
void BM_TwoVariableRun(benchmark::State& state) {
    RunWholeCalculation(state, 2);
}
// Every evaluation over the data itself: what the tables save.
void BM_OneVariableRunPlainSearch(benchmark::State& state) {
    RunWholeCalculation(state, 1, false);
}

// The search's passes over the data alone: side sums and residual sums of every
// candidate, on range(1) threads (0: all cores).
void BM_CandidateTables(benchmark::State& state) {
    brekka::RecordingMessageSink messages;
    brekka::TDMBrekka data(messages);
    FillFieldData(data, static_cast<int>(state.range(0)), 1);
    // The 100 candidates start at the smallest x and step by a hundredth of the x range. Since j
    // stops at 99, the largest x is never a candidate. With x near 20 to 160, the step is 1.4,
    // giving 20, 21.4, ..., 158.6.
    const auto [low, high] = std::minmax_element(data.XData.begin(), data.XData.end());
    std::vector<double> candidates(100);
    for (int j = 0; j < 100; ++j) {
        candidates[j] = j * ((*high - *low) / 100) + *low;
    }
    for (auto _ : state) {
        brekka::CandidateTables tables;
        // state.range(1) is the thread count, where 0 means all cores.
        tables.Build(data.YData, data.XData, candidates, *low, static_cast<int>(state.range(1)));
        // The sums at the middle candidate are used so the built tables are not optimized away.
        benchmark::DoNotOptimize(tables.SumsAt(candidates[50]));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_OneVariableRun)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoVariableRun)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneVariableRunPlainSearch)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Each pair is {rows, threads}: one thread at both sizes, then all cores at the large size, to
// compare against one thread.
BENCHMARK(BM_CandidateTables)
    ->Args({2000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);
