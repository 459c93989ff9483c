// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc's evidence options as users run them: the summary line, the JSON
// beside the report, and the files left as they were without the options.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "support/CalcCommand.h"

namespace {

using brekka::testing::CommandResult;
using brekka::testing::ReadWhole;
using brekka::testing::RunCalc;
using brekka::testing::TempDir;

// The copy keeps the example's name and throws if it already exists.
void CopyExample(const TempDir& dir, const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(BREKKA_EXAMPLES_DIR) / name, dir.File(name));
}

TEST(CalcEvidence, WithoutTheOptionsNothingChanges) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    const CommandResult plain = RunCalc(dir, "yield-watertable.inp");
    ASSERT_EQ(plain.status, 0);
    // Without evidence options the summary ends at CE, and no JSON is written.
    EXPECT_EQ(plain.out, "yield-watertable.inp: 40 data, type 4, breakpoint 81.520, CE 0.934\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("yield-watertable.json")));
    const std::string report = ReadWhole(dir.File("yield-watertable.out"));

    // The evidence options add to the summary and beside the report, and the
    // report stays the same (unless a break is searched again).
    const CommandResult evidence = RunCalc(dir, "--evidence --json yield-watertable.inp");
    ASSERT_EQ(evidence.status, 0) << evidence.err;
    // Only the first line of stdout is checked.
    const std::string summary = evidence.out.substr(0, evidence.out.find('\n'));
    EXPECT_EQ(summary.rfind("yield-watertable.inp: 40 data, type 4, breakpoint 81.520, CE 0.934, "
                            "p(break) ",
                            0),
              0u)
        << summary;
    // p(break) is "not computed", "< 0.001", or a number starting with 0 or 1 followed by
    // decimals. The interval is "none" or two numbers joined by "to". The $ anchors the interval
    // at the end of the line. The 90 % level applies because no --confidence is given.
    EXPECT_TRUE(std::regex_search(
        summary,
        std::regex(
            R"(, p\(break\) (not computed|< 0\.001|[01]\.\d+), BP 90 % interval (none|-?[0-9.]+ to -?[0-9.]+)$)")))
        << summary;
    // The report must stay byte-identical to the plain run's report.
    EXPECT_EQ(ReadWhole(dir.File("yield-watertable.out")), report);
    const nlohmann::json json = nlohmann::json::parse(ReadWhole(dir.File("yield-watertable.json")));
    EXPECT_EQ(json["stages"][0]["type"], 4);
    EXPECT_EQ(json["stages"][0]["method"], 2);
    // The first stage in the JSON matches the summary's type and breakpoint.
    EXPECT_DOUBLE_EQ(json["stages"][0]["breakpoint"].get<double>(), 81.52);
}

TEST(CalcEvidence, TwoVariablesGiveTwoRelationsInSummaryAndJson) {
    TempDir dir;
    CopyExample(dir, "yield-watertable-salinity.inp");
    const CommandResult result =
        RunCalc(dir, "--evidence --json --confidence 95 yield-watertable-salinity.inp");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("(Y-X) and "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(", BP 95 % intervals "), std::string::npos) << result.out;
    const nlohmann::json json =
        nlohmann::json::parse(ReadWhole(dir.File("yield-watertable-salinity.json")));
    // The confidence is stored as the whole percentage, while the interval level below is the
    // fraction, 0.95.
    EXPECT_EQ(json["confidence"], 95);
    ASSERT_EQ(json["stages"].size(), 2u);
    // The second stage is the relation of Y after X with Z, named as in the summary.
    EXPECT_EQ(json["stages"][1]["relation"], "YXr-Z");
    EXPECT_DOUBLE_EQ(json["stages"][1]["evidence"]["interval"]["level"].get<double>(), 0.95);
}

TEST(CalcEvidence, AJsonThatCannotBeWrittenIsReported) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    // A directory under the JSON's name makes writing the JSON fail, which gives exit status 1 and
    // a message naming the file.
    std::filesystem::create_directory(dir.File("yield-watertable.json"));
    const CommandResult result = RunCalc(dir, "--json yield-watertable.inp");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("yield-watertable.json\" could not be written"), std::string::npos)
        << result.err;
    // The report is there all the same.
    EXPECT_TRUE(std::filesystem::exists(dir.File("yield-watertable.out")));
}

TEST(CalcEvidence, AnInputNamedJsonIsNotReplacedByItsResults) {
    TempDir dir;
    // The input file has the name that --json would write to, so writing the JSON is refused with
    // status 1, the input stays byte for byte as it was, and the report plots.out is still
    // written.
    std::filesystem::copy_file(std::filesystem::path(BREKKA_EXAMPLES_DIR) / "yield-watertable.inp",
                               dir.File("plots.json"));
    const std::string input = ReadWhole(dir.File("plots.json"));
    const CommandResult result = RunCalc(dir, "--json plots.json");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("it is the input file"), std::string::npos) << result.err;
    EXPECT_EQ(ReadWhole(dir.File("plots.json")), input);
    EXPECT_TRUE(std::filesystem::exists(dir.File("plots.out")));
}

TEST(CalcEvidence, HelpNamesTheOptions) {
    TempDir dir;
    const CommandResult help = RunCalc(dir, "--help");
    // Each evidence option must be named in the help text.
    for (const char* option : {"--json", "--evidence", "--confirmed-breaks"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
}

} // namespace
