// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc over several input files: the worst status, a summary line per
// file in the order given, and parallel runs that write what sequential ones do.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CalcCommand.h"

using brekka::testing::CommandResult;
using brekka::testing::ReadWhole;
using brekka::testing::RunCalc;
using brekka::testing::TempDir;

namespace {

// copy_file with default options throws if the target already exists, so each name may be used
// once per directory.
void CopyExample(const TempDir& dir, const std::string& name, const std::string& as) {
    std::filesystem::copy_file(std::filesystem::path(BREKKA_EXAMPLES_DIR) / name, dir.File(as));
}

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text) {
    // getline drops only the '\n', so a "\r" from a CRLF text stays on the line; a last line
    // without an end is still kept, and an empty text gives no lines.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Eight field plots: the two examples under several names, and a column file.
std::vector<std::string> FillPlots(const TempDir& dir) {
    // Names alternate between the one-variable and the two-variable example: plot0.inp,
    // plot0z.inp, plot1.inp and so on up to plot2z.inp. columns.csv comes last, so the summary
    // line for the column file is the last one.
    std::vector<std::string> names;
    for (int k = 0; k < 3; ++k) {
        names.push_back("plot" + std::to_string(k) + ".inp");
        CopyExample(dir, "yield-watertable.inp", names.back());
        names.push_back("plot" + std::to_string(k) + "z.inp");
        CopyExample(dir, "yield-watertable-salinity.inp", names.back());
    }
    std::ofstream csv(dir.File("columns.csv"), std::ios::binary);
    csv << "yield;depth\n";
    // Y rises by 0.2 per row up to row 17 and then stays at 4.6, with 0.00, 0.01 or 0.02 added by
    // i % 3; X goes up by 3. For example, i = 17 gives 4.42;61 and i = 18 gives 4.6;64, a rise
    // followed by a plateau, in 30 rows.
    for (int i = 0; i < 30; ++i) {
        csv << (i < 18 ? 1.0 + 0.2 * i : 4.6) + 0.01 * (i % 3) << ';' << 10 + 3 * i << '\n';
    }
    names.push_back("columns.csv");
    return names;
}

// Each name is followed by a space, so {"a.inp", "b.inp"} gives "a.inp b.inp ".
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name + " ";
    }
    return text;
}

} // namespace

TEST(CalcBatch, EveryFileGetsItsFilesAndASummaryLineInOrder) {
    TempDir dir;
    const std::vector<std::string> names = FillPlots(dir);
    const CommandResult result = RunCalc(dir, Joined(names));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    // One summary line per file, and line k belongs to names[k]. That is why lines[0] and lines[1]
    // can be matched exactly and lines.back() must be the column file.
    ASSERT_EQ(lines.size(), names.size()) << result.out;
    EXPECT_EQ(lines[0], "plot0.inp: 40 data, type 4, breakpoint 81.520, CE 0.934");
    EXPECT_EQ(lines[1], "plot0z.inp: 48 data, types 1 (Y-X) and 3 (YXr-Z), breakpoints none "
                        "and 7.870, CE 0.829");
    // rfind(prefix, 0) == 0 tests that the line starts with the prefix; the type chosen for the
    // column data is left open.
    EXPECT_EQ(lines.back().rfind("columns.csv: 30 data, type ", 0), 0u) << lines.back();
    for (const std::string& name : names) {
        // The base is cut at the first dot, so "plot0z.inp" gives "plot0z", and the .out and .var
        // beside it carry that base.
        const std::string base = name.substr(0, name.find('.'));
        EXPECT_TRUE(std::filesystem::exists(dir.File(base + ".out"))) << name;
        EXPECT_TRUE(std::filesystem::exists(dir.File(base + ".var"))) << name;
    }
    // A column file's report names it, not an input file that does not exist.
    EXPECT_NE(ReadWhole(dir.File("columns.out"))
                  .find(" Name of input file used :  " + dir.File("columns.csv").string() + "\r\n"),
              std::string::npos);
    // With several files each message says which file it is about.
    for (const std::string& message : Lines(result.err)) {
        // Every stderr line must contain ".inp: ", so any message about columns.csv would fail
        // this check.
        EXPECT_NE(message.find(".inp: "), std::string::npos) << message;
    }
}

TEST(CalcBatch, ParallelJobsAndThreadsWriteTheFilesOfASequentialRun) {
    TempDir sequential;
    TempDir parallel;
    const std::vector<std::string> names = FillPlots(sequential);
    FillPlots(parallel);
    // Both folders hold the same files under the same names. The only difference is jobs and
    // threads, so stdout and stderr must match byte for byte, in the same order.
    const CommandResult one = RunCalc(sequential, "--threads 1 " + Joined(names));
    const CommandResult many = RunCalc(parallel, "--jobs 3 --threads 2 " + Joined(names));
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(many.status, 0);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.find('.'));
        for (const char* kind : {".out", ".var"}) {
            // The reports name their own folder; compare the rest.
            std::string a = ReadWhole(sequential.File(base + kind));
            std::string b = ReadWhole(parallel.File(base + kind));
            const std::string from = sequential.Path().string();
            const std::string to = parallel.Path().string();
            // Every occurrence of the sequential folder's path in a is replaced by the parallel
            // folder's path before the whole texts are compared.
            for (size_t at = a.find(from); at != std::string::npos; at = a.find(from, at)) {
                a.replace(at, from.size(), to);
            }
            EXPECT_EQ(a, b) << base << kind;
        }
    }
}

TEST(CalcBatch, TheWorstStatusWinsAndTheOtherFilesAreStillCalculated) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp", "good.inp");
    // The second column is 5 on every row, so the data have nothing to fit.
    std::ofstream(dir.File("flat.csv"), std::ios::binary) << "1,5\n2,5\n3,5\n4,5\n";
    std::ofstream(dir.File("damaged.inp"), std::ios::binary) << "only a title\r\n";

    // The statuses per file are 0, 3 and 2, and the run exits with the largest, 3. good.inp's own
    // line is not checked here, only that its report was written.
    const CommandResult refused = RunCalc(dir, "good.inp flat.csv damaged.inp");
    EXPECT_EQ(refused.status, 3);
    const std::vector<std::string> lines = Lines(refused.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "flat.csv: no result (status 3)");
    EXPECT_EQ(lines[2], "damaged.inp: no result (status 2)");
    EXPECT_NE(refused.err.find("flat.csv: The database is not fit"), std::string::npos)
        << refused.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("good.out")));

    // The same rule holds with parallel jobs: a missing file gives 2 while good.inp still
    // succeeds; the last call shows that good.inp alone gives 0.
    EXPECT_EQ(RunCalc(dir, "--jobs 2 good.inp missing.inp").status, 2);
    EXPECT_EQ(RunCalc(dir, "good.inp").status, 0);
}

TEST(CalcBatch, TwoInputsThatWouldWriteOneReportAreRefusedBeforeAnyRun) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp", "plot.inp");
    std::ofstream(dir.File("plot.csv"), std::ios::binary) << "1,1\n2,2\n3,3\n4,5\n";
    // Both names share the base "plot", so both would write plot.out. The run is refused with
    // status 2, and no plot.out exists, which shows that the check comes before any calculation.
    const CommandResult result = RunCalc(dir, "plot.inp plot.csv");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("would both write"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("plot.out")));
}

// The example with X in units a million times larger: its breakpoint 81.52 becomes
// 8.152E-5, which three decimals would print as 0.000.
TEST(CalcBatch, ABreakpointInSmallUnitsKeepsItsDigits) {
    TempDir dir;
    std::ifstream in(std::filesystem::path(BREKKA_EXAMPLES_DIR) / "yield-watertable.inp");
    std::ofstream out(dir.File("micro.inp"), std::ios::binary);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        // The CR of each CRLF line is removed before parsing, and every line is written back with
        // "\r\n".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::istringstream fields(line);
        int serial = 0;
        std::string y;
        double x = 0;
        if (++lineNumber > 11 && fields >> serial >> y >> x) {
            char text[64];
            // Serial and Y keep their text and X is multiplied by 1e-6, so 81.52 becomes 8.152E-05
            // and is printed with nine decimals in a 16-wide field.
            std::snprintf(text, sizeof text, "%5d %10s %16.9E", serial, y.c_str(), x * 1e-6);
            line = text;
        }
        out << line << "\r\n";
    }
    out.close();
    const CommandResult result = RunCalc(dir, "micro.inp");
    ASSERT_EQ(result.status, 0) << result.err;
    // The expected summary shows the breakpoint in exponent form with three exponent digits.
    EXPECT_EQ(result.out, "micro.inp: 40 data, type 4, breakpoint 8.152E-005, CE 0.934\n");
}
