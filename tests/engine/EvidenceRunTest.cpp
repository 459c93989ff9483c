// SPDX-License-Identifier: GPL-3.0-or-later
// A calculation with its evidence: the JSON beside the report against the
// engine's state and an independent fit, the data each search's evidence is
// given, and the second run of confirmed breaks, with the break test's result
// forced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "EngineTestSupport.h"
#include "engine/Calculation.h"
#include "engine/JsonReport.h"

namespace brekka {
namespace {

using testing::FitRange;
using testing::ReadWhole;
using testing::TempDir;

// Runs the calculation on the example input files with a scripted break test and checks what comes
// out: the JSON written beside the report, the data each search is handed, and the
// confirmed-breaks rerun. ForcedTest builds an EvidenceRequest whose computeStage callback records
// every call and returns fixed evidence carrying the chosen p-value, so each outcome is decided by
// the test rather than by a real test. ExampleRun copies an example into a temporary directory,
// reads it and joins the data, settings and calculation. The results are compared with the
// engine's CalculationState, the printed report and an independent straight-line fit from
// FitRange.
class RecordingSink : public MessageSink {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Answers yes to every question, so a run never waits on a dialog.
    bool AskYesNo(const std::string&) override { return true; }
    std::vector<std::string> messages;
};

// A break test that gives `p` for every search and remembers what it was given.
struct ForcedTest {
    double p = 0.5;
    struct Call {
        std::vector<double> y, x;
        int type = 0;
    };
    std::vector<Call> calls;
    // The callback captures this, so the ForcedTest must outlive the run that calls it; calls and
    // p are read and written through that pointer.
    EvidenceRequest Request(bool confirmedBreaks) {
        EvidenceRequest request;
        request.compute = true;
        request.confirmedBreaks = confirmedBreaks;
        request.computeStage = [this](std::span<const double> y, std::span<const double> x,
                                      int type, const evidence::EvidenceOptions& options) {
            // The spans are copied into vectors because the tests inspect the data after the call
            // has returned.
            calls.push_back({{y.begin(), y.end()}, {x.begin(), x.end()}, type});
            evidence::StageEvidence stage;
            stage.nrOfData = static_cast<int>(y.size());
            // Type codes above 6 are reported as 6, and types 2 and up count as a reported break.
            stage.reportedType = std::min(type, 6);
            stage.reportedBreak = type >= 2;
            stage.breakTest.computed = true;
            stage.breakTest.pValue = p;
            stage.breakTest.statistic = NAN; // must come out as null
            stage.breakTest.method = "forced";
            stage.interval.computed = true;
            stage.interval.type = 4;
            stage.interval.level = options.level;
            stage.interval.lower = 79.1;
            stage.interval.upper = 84.0;
            stage.types.types.resize(7);
            for (int k = 0; k < 7; ++k) {
                // For k = 2 this gives an SSR of 8, 3 parameters, an AICc of -3 and an infinite
                // BIC, which the JSON test expects as null; type 6 is the one row marked unfitted,
                // so its SSR must come out null too.
                stage.types.types[k] = {k, k != 6, 10.0 - k, k + 1, 0, -k * 1.5, INFINITY};
            }
            stage.types.preferredByAicc = 5;
            return stage;
        };
        return request;
    }
};

// The members are initialised in declaration order, so the sink exists before the data that
// reports to it, and the data and settings exist before the calculation built on them.
struct ExampleRun {
    TempDir dir;
    RecordingSink sink;
    TDMBrekka data{sink};
    RunSettings settings;
    Calculation calculation{data, settings};
    explicit ExampleRun(const std::string& example) {
        const std::string input = dir.File(example);
        // The example is copied so that the run's output files (.out, .json, .var) are written
        // beside the copy in the temporary directory.
        std::filesystem::copy_file(std::string(BREKKA_EXAMPLES_DIR) + "/" + example, input);
        data.FileName = input;
        EXPECT_TRUE(data.ReadInputFile());
        // 0 asks for one variable and 3 for both, the numbers the engines compare.
        data.VarOption = data.NrOfVar == 1 ? 0 : 3;
    }
    // Only the first NrOfData entries of each column are data, so the copies stop there.
    std::vector<double> Y() const {
        return {data.YData.begin(), data.YData.begin() + data.NrOfData};
    }
    std::vector<double> X() const {
        return {data.XData.begin(), data.XData.begin() + data.NrOfData};
    }
    std::vector<double> Z() const {
        return {data.ZData.begin(), data.ZData.begin() + data.NrOfData};
    }
    std::string Report() const { return ReadWhole(ChangeFileExt(calculation.InputName(), ".out")); }
};

// The denominator is floored at 1e-12 so that an expected value of zero does not divide by zero.
double Relative(double value, double expected) {
    return std::fabs(value - expected) / std::max(1e-12, std::fabs(expected));
}

TEST(EvidenceRunTest, JsonHoldsTheRunTheTableAndTheEvidence) {
    ExampleRun run("yield-watertable.inp");
    ForcedTest test;
    test.p = 0.003;
    ASSERT_EQ(run.calculation.RunWithEvidence(true, test.Request(false)),
              CalculationStatus::Completed);
    std::string message;
    ASSERT_TRUE(WriteReportJson(run.calculation, message)) << message;
    const std::string text = ReadWhole(run.dir.File("yield-watertable.json"));
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(text);

    EXPECT_EQ(json["nr_of_data"], 40);
    EXPECT_EQ(json["confidence"], 90);
    ASSERT_EQ(json["stages"].size(), 1u);
    const nlohmann::json& stage = json["stages"][0];
    EXPECT_EQ(stage["relation"], "Y-X");
    const CalculationState& s = run.calculation.State();
    EXPECT_EQ(stage["type"], s.chosenType);
    EXPECT_EQ(stage["method"], s.chosenMethod);
    EXPECT_DOUBLE_EQ(stage["breakpoint"].get<double>(), s.BestBP);
    // The report prints the breakpoint to four digits, St.Err.BP and CE to three.
    const std::string report = run.Report();
    const size_t at = report.find("Optimal breakpoint of X (BPx) :");
    ASSERT_NE(at, std::string::npos);
    // 31 is the length of the label, so the next 12 characters hold the printed breakpoint; four
    // printed digits allow a relative error of up to about 5e-4.
    EXPECT_LT(Relative(std::stod(report.substr(at + 31, 12)), s.BestBP), 6e-4);
    EXPECT_LT(Relative(stage["st_err_bp"].get<double>(), s.StErrBP), 6e-3);
    EXPECT_LT(
        std::fabs(stage["parameters"]["Expl.Coeff."].get<double>() - stage["ce"].get<double>()),
        6e-4);
    // The equations as the engine's function lines hold them after the report.
    const nlohmann::json& eq = json["equations"];
    EXPECT_LT(Relative(eq["As"].get<double>(), s.line[0].slope), 6e-3);
    // The intercept of the right line is its centre's Y less slope times the centre's X.
    EXPECT_LT(Relative(eq["Cg"].get<double>(), s.line[1].Yc - s.line[1].slope * s.line[1].Xc),
              6e-3);

    // The table's first rows: a straight line fitted here, independently. The table
    // starts from sums of squares the engine records to three digits (32.5 and
    // 8.73 here), hence the margins.
    const testing::ReferenceFit line = FitRange(run.Y(), run.X());
    const nlohmann::json& table = json["variance_table"];
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(table[0]["kind"], "explained");
    EXPECT_NEAR(table[0]["sum_of_squares"].get<double>(), line.ssy - line.ssd, 0.06);
    // A straight line through 40 data leaves 40 - 2 = 38 degrees of freedom, with 1 for the
    // explained part.
    EXPECT_EQ(table[0]["f_degrees_of_freedom"], nlohmann::json::array({1, 38}));
    EXPECT_EQ(table[1]["kind"], "remaining");
    EXPECT_NEAR(table[1]["sum_of_squares"].get<double>(), line.ssd, 0.006);
    EXPECT_EQ(table[1]["degrees_of_freedom"], 38);

    // The evidence at the keys the users read.
    const nlohmann::json& evidence = stage["evidence"];
    EXPECT_DOUBLE_EQ(evidence["break_test"]["p_value"].get<double>(), 0.003);
    EXPECT_TRUE(evidence["break_test"]["statistic"].is_null());
    EXPECT_DOUBLE_EQ(evidence["interval"]["lower"].get<double>(), 79.1);
    EXPECT_DOUBLE_EQ(evidence["interval"]["upper"].get<double>(), 84.0);
    // The level comes from the run's confidence of 90 through options.level in the callback.
    EXPECT_DOUBLE_EQ(evidence["interval"]["level"].get<double>(), 0.90);
    ASSERT_EQ(evidence["types"].size(), 7u);
    EXPECT_EQ(evidence["types"][2]["type"], 2);
    EXPECT_DOUBLE_EQ(evidence["types"][2]["ssr"].get<double>(), 8.0);
    EXPECT_EQ(evidence["types"][2]["parameters"], 3);
    EXPECT_DOUBLE_EQ(evidence["types"][2]["aicc"].get<double>(), -3.0);
    EXPECT_TRUE(evidence["types"][2]["bic"].is_null());
    EXPECT_TRUE(evidence["types"][6]["ssr"].is_null()); // no admissible fit
    // A p-value of 0.003 lies below 1 - 0.90, so the reported break is confirmed and there is
    // nothing to disagree about.
    EXPECT_TRUE(evidence["disagreement"].is_null());
}

// No computeStage is set here, so the keys are checked without forcing any result.
TEST(EvidenceRunTest, JsonKeysArePresentWhateverTheEvidenceComputes) {
    ExampleRun run("yield-watertable-salinity.inp");
    EvidenceRequest request;
    request.compute = true;
    ASSERT_EQ(run.calculation.RunWithEvidence(true, request), CalculationStatus::Completed);
    std::string message;
    ASSERT_TRUE(WriteReportJson(run.calculation, message)) << message;
    const nlohmann::json json =
        nlohmann::json::parse(ReadWhole(run.dir.File("yield-watertable-salinity.json")));
    EXPECT_EQ(json["variables"], 2);
    ASSERT_EQ(json["stages"].size(), 2u);
    for (const nlohmann::json& stage : json["stages"]) {
        for (const char* key : {"relation", "type", "method", "breakpoint", "st_err_bp", "ce",
                                "parameters", "evidence"}) {
            EXPECT_TRUE(stage.contains(key)) << key;
        }
        const nlohmann::json& evidence = stage["evidence"];
        EXPECT_TRUE(evidence["break_test"].contains("p_value"));
        for (const char* key : {"lower", "upper", "level"}) {
            EXPECT_TRUE(evidence["interval"].contains(key)) << key;
        }
        ASSERT_EQ(evidence["types"].size(), 7u);
        for (const char* key : {"type", "ssr", "parameters", "aicc", "bic"}) {
            EXPECT_TRUE(evidence["types"][3].contains(key)) << key;
        }
    }
    // A first stage without breakpoint has none, and no St.Err.BP.
    const nlohmann::json& first = json["stages"][0];
    EXPECT_EQ(first["type"], run.calculation.Summary().types[0]);
    // The breakpoint keys are only checked to be null when the first stage has no break.
    if (first["type"].get<int>() < 2) {
        EXPECT_TRUE(first["breakpoint"].is_null());
        EXPECT_TRUE(first["st_err_bp"].is_null());
    }
    // A Sequence of 2 means the Z stage comes first.
    EXPECT_EQ(json["sequence"], run.calculation.TwoVariables().Sequence == 2 ? "Y-Z-X" : "Y-X-Z");
}

TEST(EvidenceRunTest, EachSearchIsGivenItsOwnData) {
    ExampleRun two("yield-watertable-salinity.inp");
    ForcedTest test;
    test.p = 0.02;
    ASSERT_EQ(two.calculation.RunWithEvidence(true, test.Request(false)),
              CalculationStatus::Completed);
    ASSERT_EQ(test.calls.size(), 2u);
    const TwoVariableState& state = two.calculation.TwoVariables();
    // With the first stage a straight line (type 1), its residuals are what the second search
    // receives.
    ASSERT_EQ(state.Sequence, 1); // the example's water table explains more than its salinity
    ASSERT_EQ(state.first.type, 1);
    EXPECT_EQ(test.calls[0].y, two.Y());
    EXPECT_EQ(test.calls[0].x, two.X());
    EXPECT_EQ(test.calls[0].type, state.first.type);
    // The second search runs on the residuals of the first stage's straight line.
    const testing::ReferenceFit line = FitRange(two.Y(), two.X());
    const std::vector<double> x = two.X();
    ASSERT_EQ(test.calls[1].y.size(), x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_NEAR(test.calls[1].y[i], two.Y()[i] - (line.intercept + line.slope * x[i]), 1e-9);
    }
    EXPECT_EQ(test.calls[1].x, two.Z());
    EXPECT_EQ(test.calls[1].type, state.second.type);
    // The relation is named for Y's residuals after X against Z, and its evidence belongs to the
    // variable Z.
    EXPECT_EQ(two.calculation.Evidence()[1].relation, "YXr-Z");
    EXPECT_EQ(two.calculation.Evidence()[1].evidence.variable, 'Z');
}

TEST(EvidenceRunTest, ConfirmedBreaksSearchAgainOnlyWhenTheTestDoesNotConfirm) {
    {
        ExampleRun run("yield-watertable.inp");
        ForcedTest test;
        // 0.05 does not exceed 1 - 0.90, so the type 4 break is confirmed and no second search
        // runs.
        test.p = 0.05;
        ASSERT_EQ(run.calculation.RunWithEvidence(true, test.Request(true)),
                  CalculationStatus::Completed);
        EXPECT_EQ(run.calculation.Summary().types[0], 4);
        EXPECT_TRUE(run.calculation.RerunMessages().empty());
        // A single call shows that no rerun took place.
        EXPECT_EQ(test.calls.size(), 1u);
    }
    ExampleRun run("yield-watertable.inp");
    ForcedTest test;
    // 0.5 exceeds 0.10, so the break is not confirmed and the calculation searches again with the
    // break types excluded.
    test.p = 0.5;
    ASSERT_EQ(run.calculation.RunWithEvidence(true, test.Request(true)),
              CalculationStatus::Completed);
    EXPECT_LE(run.calculation.Summary().types[0], 1);
    EXPECT_FALSE(run.calculation.Summary().withBreakpoint[0]);
    ASSERT_EQ(run.calculation.RerunMessages().size(), 1u);
    EXPECT_EQ(run.calculation.RerunMessages()[0].rfind(
                  "The breakpoint is not confirmed by a test that accounts for the search over all "
                  "breakpoints (p = 0.50).",
                  0),
              0u);
    // The evidence is that of the reported line, the report says what was excluded,
    // the table is made once, of the final result, and the settings are as before.
    ASSERT_EQ(run.calculation.Evidence().size(), 1u);
    EXPECT_FALSE(run.calculation.Evidence()[0].evidence.reportedBreak);
    // The rerun excluded every X-type with a breakpoint, 2 to 6, and the report names them.
    EXPECT_NE(run.Report().find(" X-type excluded: 2  3  4  5  6 "), std::string::npos);
    const std::string table = ReadWhole(ChangeFileExt(run.calculation.InputName(), ".var"));
    EXPECT_EQ(table.rfind(" Variance Analysis", 0), 0u);
    EXPECT_NE(table.find("Regression Type: " + std::to_string(run.calculation.Summary().types[0])),
              std::string::npos);
    // The exclusions used for the rerun must not be left behind in the caller's settings.
    EXPECT_FALSE(run.settings.XChoices.AnyExcluded());
    EXPECT_FALSE(run.settings.ZChoices.AnyExcluded());
    EXPECT_EQ(run.calculation.Evidence().size(), 1u);
    // After the run the data's file name points at the report.
    EXPECT_EQ(run.data.FileName, ChangeFileExt(run.calculation.InputName(), ".out"));
}

// The example's first stage is a straight line, so the unconfirmed break lies in the Z stage; that
// is why its message comes first with the YXr-Z prefix and why the Z choices are checked
// afterwards.
TEST(EvidenceRunTest, ConfirmedBreaksInTwoVariablesExcludeTheVariableOfTheBreak) {
    ExampleRun run("yield-watertable-salinity.inp");
    ForcedTest test;
    test.p = 0.5;
    ASSERT_EQ(run.calculation.RunWithEvidence(true, test.Request(true)),
              CalculationStatus::Completed);
    const RunSummary summary = run.calculation.Summary();
    EXPECT_FALSE(summary.withBreakpoint[0]);
    EXPECT_FALSE(summary.withBreakpoint[1]);
    ASSERT_FALSE(run.calculation.RerunMessages().empty());
    EXPECT_EQ(run.calculation.RerunMessages()[0].rfind("YXr-Z: The breakpoint is not confirmed", 0),
              0u);
    // The Z exclusion used for the rerun must be undone once the run is complete.
    EXPECT_FALSE(run.settings.ZChoices.AnyExcluded());
}

} // namespace
} // namespace brekka
