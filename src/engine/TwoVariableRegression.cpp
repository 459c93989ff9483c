// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/TwoVariableRegression.h"

#include <algorithm>
#include <utility>

#include "text/NumberFormat.h"

namespace brekka {

// The factor scales the search thresholds in SearchBestFunction, so smaller data sets need a
// larger gain before a more complex type wins. For example, 25 data give 1.08 and 150 give 1.0; a
// count of zero or below falls in the first step.
double TwoVariableWeightFactor(int nrOfData) {
    if (nrOfData <= 20) {
        return 1.1;
    }
    if (nrOfData <= 29) {
        return 1.08;
    }
    if (nrOfData <= 49) {
        return 1.05;
    }
    if (nrOfData <= 99) {
        return 1.01;
    }
    return 1.0;
}

TwoVariableEngine::TwoVariableEngine(TDMBrekka& data, RunSettings& settings,
                                     CalculationState& state)
    : data_(data), settings_(settings), state_(state) {}

const CandidateTables* TwoVariableEngine::Tables() const {
    // Without tabulated search, FitBreakpoint receives no tables.
    return settings_.TabulatedSearch ? &tables_ : nullptr;
}

void TwoVariableEngine::ExchangeXZ() {
    // Swaps element by element over XData's length, so ZData must be at least as long. Calling it
    // twice restores both columns and both ranges.
    std::swap_ranges(data_.XData.begin(), data_.XData.end(), data_.ZData.begin());
    std::swap(state_.Xmin, two_.Zmin);
    std::swap(state_.Xmax, two_.Zmax);
}

void TwoVariableEngine::ExchangeCandidates() {
    // All 101 entries are swapped, index 100 included.
    std::swap_ranges(two_.CandidatesX.begin(), two_.CandidatesX.end(), two_.CandidatesZ.begin());
}

void TwoVariableEngine::ExchangeYAndResiduals() {
    // FirstResiduals must be at least as long as YData; ReportFirstStage sizes it to NrOfData.
    std::swap_ranges(data_.YData.begin(), data_.YData.end(), two_.FirstResiduals.begin());
}

void TwoVariableEngine::SearchStage(std::array<double, 101>& candidates, int requestType,
                                    int method, double& threshold, bool needsAboveXmin,
                                    int acceptedType, VariableSearchResult& result) {
    // Only the first 100 candidates are tried. FitBreakpoint may change type, which the type-2 and
    // type-6 tests check. Every acceptance raises threshold to its CE, so the last accepted
    // candidate is the best. Method 0 leaves an earlier chosenMethod in place.
    for (int k = 0; k < 100; ++k) {
        int type = requestType;
        double ce = 0;
        state_.FitBreakpoint(Y(), X(), candidates[k], ce, type, method, Tables());
        const bool accepted = needsAboveXmin ? (ce > threshold && candidates[k] > state_.Xmin)
                                             : (type == acceptedType && ce > threshold);
        if (accepted) {
            result.BestBP = candidates[k];
            threshold = ce;
            result.BestCE = ce;
            result.chosenType = acceptedType;
            if (method != 0) {
                result.chosenMethod = method;
            }
        }
    }
}

void TwoVariableEngine::SearchBestFunction(std::array<double, 101>& candidates,
                                           const TypeChoices& choices,
                                           VariableSearchResult& result) {
    const double W = state_.WeightFactor;
    result = VariableSearchResult{};
    // Index 0 is set here because SearchBothVariables fills only indices 1..99.
    candidates[0] = state_.Xmin;
    if (settings_.TabulatedSearch) {
        // The tables are built before any fit so that each FitBreakpoint call can reach them
        // through Tables().
        tables_.Build(Y(), X(), std::span<const double>(candidates.data(), 100), state_.Xmin,
                      settings_.SearchThreads, settings_.WideVectors);
    }
    double ce = 0;
    result.chosenType = 1;
    state_.FitBreakpoint(Y(), X(), candidates[0], ce, result.chosenType, 0, Tables());
    // A CE a hair below 0 by rounding would give negative thresholds that let
    // candidates that failed their tests (CE 0) win.
    result.CE1 = ce < 0 ? 0 : ce;
    // The sequence choice compares the lines' CEs as computed.
    result.BestCE = ce;
    result.BestBP = candidates[0];

    // Each type must beat the previous threshold by a margin. With W 1.05, CE1 0.5 and no winners,
    // M3 = M4 = 0.525, M5 ≈ 0.606, M2 ≈ 0.700 and M6 ≈ 0.882. An excluded type passes its
    // threshold on unchanged.
    if (choices.excluded[3]) {
        result.M3 = result.CE1;
    } else {
        result.M3 = W * result.CE1;
        for (int method = 1; method <= 2; ++method) {
            SearchStage(candidates, 3, method, result.M3, true, 3, result);
        }
    }
    result.M4 = result.M3;
    if (!choices.excluded[4]) {
        for (int method = 1; method <= 2; ++method) {
            SearchStage(candidates, 4, method, result.M4, true, 4, result);
        }
    }
    if (choices.excluded[5]) {
        result.M5 = result.M4;
    } else {
        result.M5 = 1.1 * W * result.M4;
        SearchStage(candidates, 5, 0, result.M5, true, 5, result);
    }
    if (choices.excluded[2]) {
        result.M2 = result.M5;
    } else {
        result.M2 = 1.1 * W * result.M5;
        for (int method = 1; method <= 2; ++method) {
            SearchStage(candidates, kRequestType2, method, result.M2, false, 2, result);
        }
    }
    // When type 6 is excluded, M6 keeps its reset value 0.
    if (!choices.excluded[6]) {
        // A type-6 winner is taken like every other stage's, so the result always
        // describes one function.
        result.M6 = 1.2 * W * result.M2;
        SearchStage(candidates, kRequestType6, 0, result.M6, false, 6, result);
    }
}

RunStatus TwoVariableEngine::RunTwoVariableRegression() {
    // Both states are reset so that nothing from a previous run leaks into the thresholds or into
    // the report.
    state_ = CalculationState{};
    two_ = TwoVariableState{};
    state_.CriticalValue = settings_.CriticalValue;
    state_.WeightFactor = TwoVariableWeightFactor(data_.NrOfData);

    if (RefuseUnmanageableValues(data_, true, data_.Messages())) {
        settings_.NoVariationFlag = true;
        return RunStatus::Refused;
    }
    if (!FindRanges()) {
        settings_.NoVariationFlag = true;
        return RunStatus::Refused;
    }
    settings_.NoVariationFlag = false;
    SearchBothVariables();

    // The name is kept here because OpenResultFiles and CloseResultFiles overwrite data_.FileName.
    inputName_ = data_.FileName; // the report names it, a column file included
    const ResultFiles files{ChangeFileExt(data_.FileName, ".out"),
                            ChangeFileExt(data_.FileName, ".var")};
    // Both files replace the earlier ones together, once both are complete.
    FileReplacements ownReplacements;
    // With a caller's replacements the run never commits; only its own object is committed, in
    // CloseResultFiles.
    FileReplacements* const results = replacements_ ? replacements_ : &ownReplacements;
    if (const RunStatus opened = OpenResultFiles(files, results); opened != RunStatus::Completed) {
        return opened;
    }
    ReportFirstStage();
    ReportSecondStage();
    WriteTwoVariableSummary();
    return CloseResultFiles(files, results, results == &ownReplacements);
}

bool TwoVariableEngine::FindRanges() {
    const int N = data_.NrOfData;
    // The extremes start at the first values: any fixed start would lie inside or
    // beyond the range of data far from 0.
    state_.Xmin = state_.Xmax = N > 0 ? data_.XData[0] : 0;
    two_.Zmin = two_.Zmax = N > 0 ? data_.ZData[0] : 0;
    for (int i = 1; i < N; ++i) {
        const double x = data_.XData[i];
        const double z = data_.ZData[i];
        if (x < state_.Xmin) {
            state_.Xmin = x;
        }
        if (x > state_.Xmax) {
            state_.Xmax = x;
        }
        if (z < two_.Zmin) {
            two_.Zmin = z;
        }
        if (z > two_.Zmax) {
            two_.Zmax = z;
        }
    }
    // Either variable without variation refuses the whole run before any search.
    if (HasNoVariation(state_.Xmin, state_.Xmax) || HasNoVariation(two_.Zmin, two_.Zmax)) {
        data_.Messages().ShowMessage("The database is not fit for regression analysis. There is no "
                                     "variation in X or Z-values. Please correct the input file.");
        return false;
    }
    return true;
}

void TwoVariableEngine::SearchBothVariables() {
    // Candidates 1..99 lie at equal steps strictly inside the range; X from 0 to 50 gives 0.5, 1.0
    // up to 49.5.
    const double step = (state_.Xmax - state_.Xmin) / 100;
    two_.StepZ = (two_.Zmax - two_.Zmin) / 100;
    for (int j = 1; j < 100; ++j) {
        two_.CandidatesX[j] = j * step + state_.Xmin;
        two_.CandidatesZ[j] = j * two_.StepZ + two_.Zmin;
    }
    SearchBestFunction(two_.CandidatesX, settings_.XChoices, two_.resultX);
    // While Z sits in the X place, state_.Xmin and Xmax hold Z's range, which the search uses as
    // its minimum and for its candidate tests. The second exchange restores both.
    ExchangeXZ();
    SearchBestFunction(two_.CandidatesZ, settings_.ZChoices, two_.resultZ);
    ExchangeXZ();
}

RunStatus TwoVariableEngine::OpenResultFiles(const ResultFiles& files, FileReplacements* results) {
    auto cannotOpen = [&](const std::string& name, const TextFileWriter& writer) {
        data_.Messages().ShowMessage(
            "The file \"" + name +
            "\"could not be opened. It may be in use by another program,  or "
            "the programmer should incorporate more time. " +
            writer.ErrorText());
        return RunStatus::FileError;
    };
    data_.FileName = files.out;
    // If the .out file cannot open, no .var is attempted. If the .var fails, the opened .out is
    // discarded, so neither file is half produced.
    if (!out_.Open(files.out, results)) {
        data_.FileName = files.var;
        return cannotOpen(files.out, out_);
    }
    if (!var_.Open(files.var, results)) {
        out_.Discard();
        data_.FileName = files.var;
        return cannotOpen(files.var, var_);
    }
    return RunStatus::Completed;
}

// The variable that explains more comes first: Y on it, in the sequence's order.
void TwoVariableEngine::ReportFirstStage() {
    const int N = data_.NrOfData;
    two_.Sequence = 0;
    // This first header is written while Sequence is still 0.
    WriteTwoVariableHeader();

    // The comparison is strict, so a tie puts Z first as sequence 2.
    const bool xFirst = two_.resultX.BestCE > two_.resultZ.BestCE;
    const VariableSearchResult& firstResult = xFirst ? two_.resultX : two_.resultZ;
    two_.Sequence = xFirst ? 1 : 2;
    two_.first = StageResult{firstResult.chosenType, firstResult.chosenMethod, firstResult.BestBP};
    two_.FirstMin = xFirst ? state_.Xmin : two_.Zmin;

    two_.HeaderKind = 0;
    WriteTwoVariableHeader();
    state_.SeparationFlag = true;
    two_.SecondSeparationFlag = true;
    two_.KeepResidualsFlag = true;
    // The residuals start zeroed and sized to the data, because the second stage swaps them with Y
    // element by element.
    two_.FirstResiduals.assign(N, 0.0);
    if (two_.Sequence == 2) {
        // For sequence 2, Z is moved into the X place so the details are computed on it, and it is
        // swapped back before the auxiliary regression.
        ExchangeXZ();
    }

    two_.DetailStage = 1;
    WriteTwoVariableDetails(1, two_.FirstMin);
    var_.WriteLine(IntField(2, 5));
    var_.WriteLine(IntField(N, 5));
    var_.WriteLine(FormatPattern("%12.3e", two_.lastSSYall));
    var_.WriteLine(FormatPattern("%12.3e", two_.lastSSDline));
    var_.WriteLine(IntField(two_.Sequence, 5));
    // A first stage without a breakpoint (type below 2) records " -99999" instead of a breakpoint.
    var_.WriteLine(two_.first.type >= 2 ? RealField(two_.first.bp, 10, 3) : " -99999");

    if (two_.first.type >= 2) {
        two_.HeaderKind = 1;
        two_.reportMethod = two_.first.method;
        WriteTwoVariableHeader();
        WriteTwoVariableDetails(two_.first.type, two_.first.bp);
    }
    if (two_.Sequence == 2) {
        ExchangeXZ();
    }
    two_.ResidualStageFlag = true;
    RunAuxiliaryRegression();
    two_.ResidualStageFlag = false;
}

// The residuals of the first stage regressed on the other variable.
void TwoVariableEngine::ReportSecondStage() {
    // The first stage's residuals take the Y place. For sequence 1, Z and its candidates move into
    // the X places; for sequence 2, X is already the other variable. In both cases the search uses
    // CandidatesX.
    ExchangeYAndResiduals();
    if (two_.Sequence == 1) {
        ExchangeXZ();
        ExchangeCandidates();
    }

    const TypeChoices& secondChoices = two_.Sequence == 1 ? settings_.ZChoices : settings_.XChoices;
    // resultX is overwritten by this second-stage search.
    SearchBestFunction(two_.CandidatesX, secondChoices, two_.resultX);
    two_.second =
        StageResult{two_.resultX.chosenType, two_.resultX.chosenMethod, two_.resultX.BestBP};

    two_.HeaderKind = 2;
    WriteTwoVariableHeader();
    two_.DetailStage = 3;
    WriteTwoVariableDetails(1, state_.Xmin);
    var_.WriteLine(FormatPattern("%12.3e", two_.lastSSYall));
    var_.WriteLine(FormatPattern("%12.3e", two_.lastSSDline));
    if (two_.second.type >= 2) {
        two_.HeaderKind = 3;
        two_.reportMethod = two_.second.method;
        WriteTwoVariableHeader();
        WriteTwoVariableDetails(two_.second.type, two_.second.bp);
        var_.WriteLine(RealField(two_.second.bp, 10, 3));
        var_.WriteLine(FormatPattern("%12.3e", two_.lastSSDfunction));
    } else {
        var_.WriteLine(" -99999");
    }

    // Both exchanges are their own inverses; repeating them restores Y, the columns and the
    // candidates.
    ExchangeYAndResiduals();
    if (two_.Sequence == 1) {
        ExchangeXZ();
        ExchangeCandidates();
    }
}

RunStatus TwoVariableEngine::CloseResultFiles(const ResultFiles& files, FileReplacements* results,
                                              bool ownReplacements) {
    MessageSink& messages = data_.Messages();
    data_.FileName = files.var;
    // Both writers are closed before the check, so a failed .out still lets the .var close. The
    // message names the .out when it failed, and the .var otherwise.
    const bool outOk = out_.Close();
    const bool varOk = var_.Close();
    if (!outOk || !varOk) {
        messages.ShowMessage(
            "The results could not be written completely to \"" + (outOk ? files.var : files.out) +
            "\". The disk may be full or the file in use. " + (outOk ? var_ : out_).ErrorText() +
            ". The earlier results were left as they were.");
        // On failure the replacements are discarded even when they belong to the caller.
        results->Discard();
        return RunStatus::FileError;
    }
    if (ownReplacements && !results->Commit()) {
        messages.ShowMessage(RenameFailedMessage(results->ErrorText()));
        return RunStatus::FileError;
    }
    return RunStatus::Completed;
}

void TwoVariableEngine::RunAuxiliaryRegression() {
    // The straight line between the independent variables: X on Z for sequence 1,
    // Z on X for sequence 2. Every datum lies right of the variable's minimum.
    two_.KeptY = data_.YData;
    double minimum;
    if (two_.Sequence == 1) {
        // For sequence 1, X takes the Y place and Z the X place. For sequence 2, Z takes the Y
        // place and the Z column is overwritten with X. KeptY and KeptX hold the overwritten
        // columns.
        two_.KeptX = data_.XData;
        data_.YData = data_.XData;
        data_.XData = data_.ZData;
        minimum = two_.Zmin;
    } else {
        two_.KeptX = data_.ZData;
        data_.YData = data_.ZData;
        data_.ZData = data_.XData;
        minimum = state_.Xmin;
    }
    WriteTwoVariableHeader();
    // It is cleared only after the first stage's detail passes have run with it set.
    two_.KeepResidualsFlag = false;
    two_.DetailStage = 2;
    WriteTwoVariableDetails(1, minimum);
    // The columns are copied back in place, which relies on the kept vectors having the same
    // lengths as the data columns.
    std::copy(two_.KeptY.begin(), two_.KeptY.end(), data_.YData.begin());
    if (two_.Sequence == 1) {
        std::copy(two_.KeptX.begin(), two_.KeptX.end(), data_.XData.begin());
    } else {
        std::copy(two_.KeptX.begin(), two_.KeptX.end(), data_.ZData.begin());
    }
}

} // namespace brekka
