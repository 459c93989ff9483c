// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a report of a million observation rows back for its graphs, from the
// file: the time per row, and the bytes per row the graph arrays take.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FieldData.h"
#include "data/DataModule.h"
#include "data/GraphReader.h"
#include "data/Messages.h"
#include "data/RunSettings.h"
#include "engine/Calculation.h"

namespace {

// A real report's head with `rows` made-up rows in its table, and the number of
// data stated accordingly (printed as the report prints it).
std::string LargeReport(int rows) {
    const auto dir = std::filesystem::temp_directory_path() / "brekka-bench";
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "large").string();
    const std::string name = base + std::to_string(rows) + ".out";
    if (std::filesystem::exists(name)) {
        return name;
    }
    brekka::RecordingMessageSink messages;
    brekka::TDMBrekka data(messages);
    brekka::RunSettings settings;
    FillFieldData(data, 40, 1, 4242);
    data.FileName = base + ".inp";
    brekka::Calculation calculation(data, settings);
    calculation.Run(false);
    std::ifstream in(base + ".out", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    text.erase(text.find("\r\n   1  ") + 2);
    // The count is the second number of the first line of the whole-data table.
    const size_t line = text.find("\r\n BPx=") + 7;
    const size_t breakpoint = text.find_first_not_of(' ', line);
    const size_t count = text.find_first_not_of(' ', text.find(' ', breakpoint));
    const size_t countEnd = text.find(' ', count);
    char stated[32];
    std::snprintf(stated, sizeof stated, "%.2E", static_cast<double>(rows));
    std::string printed = stated;
    printed.insert(printed.size() - 2, "0"); // three exponent digits
    text.replace(count, countEnd - count, printed);

    std::ofstream out(name, std::ios::binary);
    out << text;
    char row[96];
    for (int i = 1; i <= rows; ++i) {
        const double x = 20 + (i * 7919 % 1300) / 10.0;
        std::snprintf(row, sizeof row, "%4d         %.2E  %.3E   %.2E\r\n", i, 1 + x / 40, x,
                      1 + x / 41);
        out << row;
    }
    return name;
}

void BM_ReadLargeReportFromFile(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string name = LargeReport(rows);
    double bytesPerRow = 0;
    for (auto _ : state) {
        brekka::GraphData data;
        brekka::GraphState graph;
        brekka::ReadOutputForGraph(name, data, graph);
        const size_t held = data.GraphX.capacity() + data.GraphY.capacity() +
                            data.GraphZ.capacity() + data.GraphRes.capacity() +
                            data.GraphYCalc.capacity();
        bytesPerRow = static_cast<double>(held * sizeof(double)) / data.NrOfData;
        benchmark::DoNotOptimize(data.NrOfData);
    }
    state.counters["bytes_per_row"] = bytesPerRow;
    state.counters["rows_per_second"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_ReadLargeReportFromFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
