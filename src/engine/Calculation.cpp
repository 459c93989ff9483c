// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Calculation.h"

#include "data/InputFileName.h"
#include "engine/VarianceAnalysis.h"
#include "text/SafeFile.h"

namespace brekka {

Calculation::Calculation(TDMBrekka& data, RunSettings& settings)
    : data_(data), settings_(settings), one_(data, settings, state_), two_(data, settings, state_) {
}

CalculationStatus Calculation::Run(bool withVarianceAnalysis, const ProgressFn& progress) {
    auto report = [&](const char* text) {
        if (progress) {
            progress(text);
        }
    };
    report(" Progress 25% ....");
    if (data_.NrOfData > 2000) {
        report(" Many data ......");
        report(" This takes time ...");
    }
    settings_.DecimalSeparator = '.';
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
    one_.ReplaceResultsThrough(&results);
    two_.ReplaceResultsThrough(&results);
    const RunStatus status =
        data_.VarOption == 3 ? two_.RunTwoVariableRegression() : one_.RunOneVariableRegression();
    one_.ReplaceResultsThrough(nullptr);
    two_.ReplaceResultsThrough(nullptr);
    if (status != RunStatus::Completed) {
        data_.FileName = inputName;
        return status == RunStatus::Refused ? CalculationStatus::Refused
                                            : CalculationStatus::ResultFileError;
    }

    report(" Calculating ....");
    if (withVarianceAnalysis) {
        report(" Anova table ....");
        if (!RunVarianceAnalysisFor(varName, results)) {
            data_.FileName = inputName;
            return CalculationStatus::ResultFileError;
        }
    }
    if (!results.Commit()) {
        data_.Messages().ShowMessage(RenameFailedMessage(results.ErrorText()));
        if (results.FailedTarget() != varName) {
            data_.FileName = inputName;
            return CalculationStatus::ResultFileError;
        }
        data_.FileName = outName;
        return CalculationStatus::TableFailed;
    }
    report(" Progress 75% ...");
    data_.FileName = outName;
    return CalculationStatus::Completed;
}

RunSummary Calculation::Summary() const {
    RunSummary summary;
    summary.nrOfData = data_.NrOfData;
    if (data_.VarOption == 3) {
        const TwoVariableState& two = two_.State();
        summary.variables = 2;
        summary.sequence = two.Sequence;
        const std::array<const StageResult*, 2> stages{&two.first, &two.second};
        for (int k = 0; k < 2; ++k) {
            summary.types[k] = stages[k]->type;
            summary.withBreakpoint[k] = stages[k]->type >= 2;
            summary.breakpoints[k] = stages[k]->bp;
        }
        summary.ce = two.OverallCE;
    } else {
        summary.types[0] = one_.ReportedType();
        summary.withBreakpoint[0] = state_.chosenType >= 2;
        summary.breakpoints[0] = state_.BestBP;
        summary.ce = one_.ReportedCE;
    }
    return summary;
}

bool Calculation::RunVarianceAnalysisFor(const std::string& varName, FileReplacements& results) {
    VarianceAnalysisInput input;
    input.varFileName = varName;
    input.sumsFileName = results.TemporaryFor(varName);
    input.replacements = &results;
    input.varOption = data_.VarOption;
    input.reportedType = state_.chosenType;
    input.separationFlag = state_.SeparationFlag;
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
