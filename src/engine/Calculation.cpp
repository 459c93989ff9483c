// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Calculation.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "data/InputFileName.h"
#include "engine/VarianceAnalysis.h"
#include "text/SafeFile.h"

namespace brekka {

// Drives a whole calculation. Run refuses unsafe result names, lets the one- or two-variable
// engine write its report into a shared FileReplacements, optionally adds the variance table
// there, then commits both files together. FileName is switched to the .out name only when the
// report is in place, and is restored to the input name on failure. RunWithEvidence wraps Run: it
// computes break evidence for every relation through the request's computeStage and, with
// confirmedBreaks, reruns the search with types 2 to 6 excluded for unconfirmed variables. It puts
// the settings' type choices back afterwards. Both engines work on the shared state_ and
// settings_, so Summary, ComputeEvidence and RunVarianceAnalysisFor read what the last run left
// there.
Calculation::Calculation(TDMBrekka& data, RunSettings& settings)
    : data_(data), settings_(settings), one_(data, settings, state_), two_(data, settings, state_) {
}

CalculationStatus Calculation::Run(bool withVarianceAnalysis, const ProgressFn& progress) {
    auto report = [&](ProgressStep step) {
        if (progress) {
            progress({step});
        }
    };
    report(ProgressStep::Started);
    // More than 2000 data send two extra notices before the search starts.
    if (data_.NrOfData > 2000) {
        report(ProgressStep::ManyData);
        report(ProgressStep::TakesTime);
    }
    // Overwritten for the whole run and not restored by this method; the user's separator comes
    // back only through a KeepDecimalSeparator.
    settings_.DecimalSeparator = '.';
    // A copy, so every failure path below can set FileName back to the input name.
    const std::string inputName = data_.FileName;
    // The results are named by replacing the extension: they would overwrite such
    // an input file.
    if (IsResultFileName(inputName)) {
        data_.Messages().ShowMessage(ResultFileAsInputMessage(inputName));
        return CalculationStatus::Refused;
    }

    const std::string outName = ChangeFileExt(inputName, ".out");
    const std::string varName = ChangeFileExt(inputName, ".var");
    // Refused before the search: writing through a link would change the file it
    // points to, and a pipe would never take the report.
    for (const std::string& name : {outName, varName}) {
        // An empty kind lets the name through; any other text names what the path is and stops the
        // run before anything is written.
        const std::string kind = NotPlainFileKind(name);
        if (!kind.empty()) {
            data_.Messages().ShowMessage("The result file \"" + name + "\" is " + kind +
                                         ", not a plain file. Brekka writes its results only "
                                         "to plain files; nothing was written.");
            return CalculationStatus::ResultFileError;
        }
    }

    // The report and the table replace the earlier results together, once both are
    // complete; on any failure before that the earlier files keep their bytes.
    FileReplacements results;
    // The engines write through this object only while the pointer is set; it is cleared again
    // right after the search, before `results` goes out of scope.
    one_.ReplaceResultsThrough(&results);
    two_.ReplaceResultsThrough(&results);
    // VarOption 3 runs both variables; every other value goes to the one-variable engine.
    const RunStatus status =
        data_.VarOption == 3 ? two_.RunTwoVariableRegression() : one_.RunOneVariableRegression();
    one_.ReplaceResultsThrough(nullptr);
    two_.ReplaceResultsThrough(nullptr);
    // Any status other than Refused is reported as a file error; results is never committed, so
    // the earlier files keep their bytes.
    if (status != RunStatus::Completed) {
        data_.FileName = inputName;
        return status == RunStatus::Refused ? CalculationStatus::Refused
                                            : CalculationStatus::ResultFileError;
    }

    report(ProgressStep::Calculating);
    if (withVarianceAnalysis) {
        report(ProgressStep::AnovaTable);
        // The table goes into the same replacements as the report, so a failing table leaves both
        // earlier files untouched.
        if (!RunVarianceAnalysisFor(varName, &results)) {
            data_.FileName = inputName;
            return CalculationStatus::ResultFileError;
        }
    }
    if (!results.Commit()) {
        data_.Messages().ShowMessage(RenameFailedMessage(results.ErrorText()));
        // A failure on any target other than .var fails the whole run; a failure on .var is
        // treated as the report being in place, so FileName moves to .out and TableFailed is
        // returned.
        if (results.FailedTarget() != varName) {
            data_.FileName = inputName;
            return CalculationStatus::ResultFileError;
        }
        data_.FileName = outName;
        return CalculationStatus::TableFailed;
    }
    report(ProgressStep::Finished);
    data_.FileName = outName;
    return CalculationStatus::Completed;
}

RunSummary Calculation::Summary() const {
    RunSummary summary;
    summary.nrOfData = data_.NrOfData;
    // Two variables fill both slots from the stage results; otherwise only slot 0 is set, from
    // state_ and the one-variable engine.
    if (data_.VarOption == 3) {
        const TwoVariableState& two = two_.State();
        summary.variables = 2;
        summary.sequence = two.Sequence;
        const std::array<const StageResult*, 2> stages{&two.first, &two.second};
        for (int k = 0; k < 2; ++k) {
            summary.types[k] = stages[k]->type;
            // Types 2 and above carry a breakpoint; a method is reported only for types 2 to 4 and
            // is 0 for every other type.
            summary.withBreakpoint[k] = stages[k]->type >= 2;
            summary.breakpoints[k] = stages[k]->bp;
            summary.methods[k] =
                stages[k]->type >= 2 && stages[k]->type <= 4 ? stages[k]->method : 0;
        }
        summary.ce = two.OverallCE;
    } else {
        summary.types[0] = one_.ReportedType();
        summary.withBreakpoint[0] = state_.chosenType >= 2;
        summary.breakpoints[0] = state_.BestBP;
        summary.methods[0] =
            state_.chosenType >= 2 && state_.chosenType <= 4 ? state_.chosenMethod : 0;
        summary.ce = one_.ReportedCE;
    }
    return summary;
}

std::vector<char> VariablesWithUnconfirmedBreaks(const std::vector<RelationEvidence>& relations,
                                                 double level) {
    // Keeps the order of first appearance and lists a variable once, however many of its relations
    // are unconfirmed.
    std::vector<char> variables;
    for (const RelationEvidence& relation : relations) {
        const char variable = relation.evidence.variable;
        if (BreakNotConfirmed(relation.evidence, level) &&
            std::find(variables.begin(), variables.end(), variable) == variables.end()) {
            variables.push_back(variable);
        }
    }
    return variables;
}

double Calculation::Level() const {
    // Example: CriticalValue 2.1 gives 95 and so 0.95; any value below 1.8 gives 0.90, and 2.2 or
    // more gives 0.98.
    return ConfidenceForCriticalValue(settings_.CriticalValue) / 100.0;
}

CalculationStatus Calculation::RunWithEvidence(bool withVarianceAnalysis,
                                               const EvidenceRequest& request,
                                               const ProgressFn& progress) {
    // Cleared first, so nothing from an earlier call survives a refused or failed run.
    evidence_.clear();
    rerunMessages_.clear();
    // Taken before Run moves FileName to the .out name, so reruns and the later table can find the
    // input again.
    inputName_ = data_.FileName;
    if (!request.compute && !request.confirmedBreaks) {
        return Run(withVarianceAnalysis, progress);
    }
    // The table waits until the reported result is final: a second run would
    // otherwise repeat the first one's warnings about a result it replaces.
    const bool tableLater = withVarianceAnalysis && request.confirmedBreaks;
    CalculationStatus status = Run(withVarianceAnalysis && !tableLater, progress);
    // TableFailed counts as completed, because the report is in place and evidence can still be
    // computed from it.
    auto completed = [&] {
        return status == CalculationStatus::Completed || status == CalculationStatus::TableFailed;
    };
    if (!completed()) {
        return status;
    }
    evidence_ = ComputeEvidence(request, progress);
    if (request.confirmedBreaks) {
        // Kept so the exclusions set for the reruns never outlive this call, whatever way the loop
        // ends.
        const TypeChoices keptX = settings_.XChoices;
        const TypeChoices keptZ = settings_.ZChoices;
        std::vector<char> confined;
        // A second search may move a break to the other variable: at most one more
        // run per variable.
        for (int round = 0; round < 2; ++round) {
            std::vector<char> fresh;
            for (const char variable : VariablesWithUnconfirmedBreaks(evidence_, Level())) {
                // A variable confined in an earlier round is not rerun even if still unconfirmed,
                // so each of X and Z causes at most one rerun.
                if (std::find(confined.begin(), confined.end(), variable) == confined.end()) {
                    fresh.push_back(variable);
                }
            }
            if (fresh.empty()) {
                break;
            }
            // Messages are written only for relations of the variables rerun in this round.
            for (const RelationEvidence& relation : evidence_) {
                const char variable = relation.evidence.variable;
                if (BreakNotConfirmed(relation.evidence, Level()) &&
                    std::find(fresh.begin(), fresh.end(), variable) != fresh.end()) {
                    rerunMessages_.push_back(
                        DisagreementMessage(relation, Level(), data_.VarOption == 3) +
                        " As asked, the search ran again without the types 2 to 6 of " +
                        std::string(1, variable) + ".");
                }
            }
            for (const char variable : fresh) {
                // The one-variable engine takes its choices from X whatever the column.
                TypeChoices& choices = variable == 'Z' && data_.VarOption == 3 ? settings_.ZChoices
                                                                               : settings_.XChoices;
                for (int type = 2; type <= 6; ++type) {
                    // Every type that has a breakpoint is excluded, so the rerun can report only a
                    // line or no relation for this variable.
                    choices.excluded[type] = true;
                }
                confined.push_back(variable);
            }
            if (progress) {
                progress({ProgressStep::BreakNotConfirmed});
            }
            // Run needs FileName to name the input, but the previous completed Run left the .out
            // name there.
            data_.FileName = inputName_;
            // Reruns never make the table; it is made at most once, after the loop.
            status = Run(false, progress);
            if (!completed()) {
                break;
            }
            evidence_ = ComputeEvidence(request, progress);
        }
        settings_.XChoices = keptX;
        settings_.ZChoices = keptZ;
        if (completed() && tableLater) {
            if (progress) {
                progress({ProgressStep::AnovaTable});
            }
            // No replacements object: the run's files are already committed, so the .var file
            // itself holds the sums and is replaced by the table.
            if (!RunVarianceAnalysisFor(ChangeFileExt(inputName_, ".var"), nullptr)) {
                // The report is already in place, so a failing table turns the status into
                // TableFailed rather than a file error.
                status = CalculationStatus::TableFailed;
            }
        }
    }
    return status;
}

std::vector<RelationEvidence> Calculation::ComputeEvidence(const EvidenceRequest& request,
                                                           const ProgressFn& progress) const {
    struct Search {
        std::string relation;
        char variable;
        std::span<const double> y, x;
        int type;
    };
    // A negative NrOfData counts as 0; each span covers the first n values, or fewer when a vector
    // is shorter.
    const size_t n = static_cast<size_t>(std::max(0, data_.NrOfData));
    auto first = [n](const std::vector<double>& values) {
        return std::span<const double>(values.data(), std::min(n, values.size()));
    };
    std::vector<Search> searches;
    if (data_.VarOption == 3) {
        const TwoVariableState& two = two_.State();
        // Sequence 2 means the first relation is on Z. Example: Sequence 1 searches Y on X, then
        // the first stage's residuals on Z.
        const bool xFirst = two.Sequence != 2;
        const std::vector<double>& u = xFirst ? data_.XData : data_.ZData;
        const std::vector<double>& v = xFirst ? data_.ZData : data_.XData;
        searches.push_back({xFirst ? "Y-X" : "Y-Z", xFirst ? 'X' : 'Z', first(data_.YData),
                            first(u), two.first.type});
        searches.push_back({xFirst ? "YXr-Z" : "YZr-X", xFirst ? 'Z' : 'X',
                            first(two.FirstResiduals), first(v), two.second.type});
    } else {
        const bool z = data_.VarOption == 2;
        searches.push_back({z ? "Y-Z" : "Y-X", z ? 'Z' : 'X', first(data_.YData),
                            first(z ? data_.ZData : data_.XData), one_.ReportedType()});
    }

    // Progress goes out in quarters, and only from the thread that runs the
    // calculation: a window may not be touched from the search's workers.
    const std::thread::id caller = std::this_thread::get_id();
    int quartersShown = 0;
    std::vector<RelationEvidence> relations;
    for (size_t k = 0; k < searches.size(); ++k) {
        const Search& search = searches[k];
        evidence::EvidenceOptions options;
        options.level = Level();
        options.threads = request.threads;
        if (progress) {
            // k is captured by value; quartersShown is shared by reference across searches, so the
            // reported percentage never goes back.
            options.progress = [&, k](double fraction) {
                if (std::this_thread::get_id() != caller || !std::isfinite(fraction)) {
                    return;
                }
                // Example: with two searches, k 1 and fraction 0.6 give 0.8, that is 3 quarters
                // and 75 per cent; 100 is never sent from here.
                const double whole = (static_cast<double>(k) + std::clamp(fraction, 0.0, 1.0)) /
                                     static_cast<double>(searches.size());
                const int quarters = static_cast<int>(whole * 4);
                if (quarters > quartersShown && quarters < 4) {
                    quartersShown = quarters;
                    progress({ProgressStep::EvidencePart, quarters * 25});
                }
            };
        }
        // The Evidence step goes out once, before the first search.
        if (progress && k == 0) {
            progress({ProgressStep::Evidence});
        }
        RelationEvidence relation;
        relation.relation = search.relation;
        relation.evidence = request.computeStage(search.y, search.x, search.type, options);
        // Set after the call, so a test's own computeStage result is labelled with the variable
        // too.
        relation.evidence.variable = search.variable;
        relations.push_back(std::move(relation));
    }
    return relations;
}

bool Calculation::RunVarianceAnalysisFor(const std::string& varName, FileReplacements* results) {
    VarianceAnalysisInput input;
    input.varFileName = varName;
    // Within a run the sums wait beside the report, which is replaced with the
    // table; afterwards they are the .var file itself.
    if (results) {
        // The sums are read from the temporary waiting beside the .var target, where the engine's
        // file sits until Commit.
        input.sumsFileName = results->TemporaryFor(varName);
        input.replacements = results;
    }
    input.varOption = data_.VarOption;
    input.reportedType = state_.chosenType;
    input.separationFlag = state_.SeparationFlag;
    // Stage types and the second separation flag are passed only for two variables; otherwise the
    // reported chosenType stands alone.
    if (data_.VarOption == 3) {
        const TwoVariableState& two = two_.State();
        input.type1 = two.first.type;
        input.type2 = two.second.type;
        input.secondSeparationFlag = two.SecondSeparationFlag;
    }
    input.criticalValue = settings_.CriticalValue;
    return !RunVarianceAnalysis(input, data_.Messages()).failed;
}

} // namespace brekka
