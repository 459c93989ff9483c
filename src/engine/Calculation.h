// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One whole calculation on the data set: the engine for one or two independent
// variables, then the analysis of variance. Shared by the window and brekka-calc.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/DataModule.h"
#include "data/RunSettings.h"
#include "engine/CalculationState.h"
#include "engine/EvidenceText.h"
#include "engine/OneVariableRegression.h"
#include "engine/Progress.h"
#include "engine/TwoVariableRegression.h"

namespace brekka {

enum class CalculationStatus {
    Completed,       // report and table written
    Refused,         // the engine refused the data (its message was shown)
    ResultFileError, // a result file could not be written
    TableFailed      // the report is written, the table could not be put in place (message shown)
};

// What a completed run found, for one line of a batch summary.
struct RunSummary {
    int variables = 1;
    int nrOfData = 0;
    // Two variables: 1 when the first relation is on X, 2 when it is on Z.
    int sequence = 1;
    // The reported function type of the (first and second) relation, and its
    // breakpoint when it has one.
    std::array<int, 2> types{};
    std::array<bool, 2> withBreakpoint{};
    std::array<double, 2> breakpoints{};
    // The calculation method of a type 2, 3 or 4 (1 or 2), 0 otherwise.
    std::array<int, 2> methods{};
    // The coefficient of explanation of the function (two variables: the overall one).
    double ce = 0;
};

// What a run does besides the report and the table.
struct EvidenceRequest {
    // The evidence about the breakpoint of every relation, after the run.
    bool compute = false;
    // A break that the test does not confirm at the run's confidence is searched
    // again with types 2 to 6 excluded, so the report shows a line or nothing.
    bool confirmedBreaks = false;
    int threads = 0; // 0: as many as the machine has
    // The evidence of one search; tests put a test result of their own here.
    std::function<evidence::StageEvidence(std::span<const double>, std::span<const double>, int,
                                          const evidence::EvidenceOptions&)>
        computeStage = evidence::ComputeStageEvidence;
};

// The variables ('X', 'Z') whose relation shows a break that the break test does
// not confirm at `level`: the ones a search must run again without breakpoint.
std::vector<char> VariablesWithUnconfirmedBreaks(const std::vector<RelationEvidence>& relations,
                                                 double level);

class Calculation {
public:
    Calculation(TDMBrekka& data, RunSettings& settings);

    // Runs the engine chosen by VarOption (3 both variables, otherwise one) and,
    // when asked, the analysis of variance. FileName must name the input file;
    // afterwards it names the report (.out) when the run completed.
    CalculationStatus Run(bool withVarianceAnalysis, const ProgressFn& progress = nullptr);

    const CalculationState& State() const { return state_; }
    // Of the last completed run.
    RunSummary Summary() const;
    const TwoVariableState& TwoVariables() const { return two_.State(); }

    // Run, then what `request` asks: the evidence of every relation and, with
    // confirmedBreaks, a second run without the breaks the test does not confirm.
    // The type choices of the settings are as before afterwards.
    CalculationStatus RunWithEvidence(bool withVarianceAnalysis, const EvidenceRequest& request,
                                      const ProgressFn& progress = nullptr);
    // Of the last RunWithEvidence; empty when no evidence was asked for.
    const std::vector<RelationEvidence>& Evidence() const { return evidence_; }
    // For each relation whose break was not confirmed and that was searched again:
    // what the test said and that the search ran again.
    const std::vector<std::string>& RerunMessages() const { return rerunMessages_; }
    // The confidence of the last run as a fraction (0.90, 0.95, 0.98).
    double Level() const;
    // The input file of the last RunWithEvidence.
    const std::string& InputName() const { return inputName_; }

private:
    TDMBrekka& data_;
    RunSettings& settings_;
    CalculationState state_;
    OneVariableEngine one_;
    TwoVariableEngine two_;

    std::vector<RelationEvidence> evidence_;
    std::vector<std::string> rerunMessages_;
    std::string inputName_;

    std::vector<RelationEvidence> ComputeEvidence(const EvidenceRequest& request,
                                                  const ProgressFn& progress) const;
    // False when the table could not be made (no variation in Y is not a failure).
    // Within a run the sums are read from the engine's file waiting in `results`,
    // and the table waits there too; without `results`, the .var file of a finished
    // run holds the sums and is replaced by the table.
    bool RunVarianceAnalysisFor(const std::string& varName, FileReplacements* results);
};

} // namespace brekka
