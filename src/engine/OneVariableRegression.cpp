// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OneVariableRegression.h"

#include <cmath>
#include <utility>

namespace brekka {

// Small data sets get a larger factor: 15 data give 1.1, 25 give 1.05, 40 give 1.02, 80 give 1.01,
// and 100 or more give 1.0. SearchBestFunction multiplies its thresholds by it, so a more complex
// type needs a larger lead when there are few data.
double OneVariableWeightFactor(int nrOfData) {
    if (nrOfData <= 20) {
        return 1.1;
    }
    if (nrOfData <= 29) {
        return 1.05;
    }
    if (nrOfData <= 49) {
        return 1.02;
    }
    if (nrOfData <= 99) {
        return 1.01;
    }
    return 1.0;
}

bool RefuseUnmanageableValues(const TDMBrekka& data, bool withZ, MessageSink& messages) {
    // Squares of larger values overflow the sums of the kernel.
    auto tooLarge = [&](const std::vector<double>& column) {
        for (int i = 0; i < data.NrOfData && i < static_cast<int>(column.size()); ++i) {
            // Written as a negated <=, the test also catches NaN. Only the first NrOfData entries
            // are checked, and never more than the column holds.
            if (!(std::fabs(column[i]) <= 1e150)) {
                return true;
            }
        }
        return false;
    };
    if (tooLarge(data.YData) || tooLarge(data.XData) || (withZ && tooLarge(data.ZData))) {
        messages.ShowMessage("The database is not fit for regression analysis. Values above 1E150 "
                             "in magnitude cannot be handled. Please correct the input file.");
        return true;
    }
    return false;
}

OneVariableEngine::OneVariableEngine(TDMBrekka& data, RunSettings& settings,
                                     CalculationState& state)
    : data_(data), settings_(settings), state_(state) {}

// Type 6 is reported as 6, 7 or 8 depending on Type6Kind: 2 gives 6, 3 gives 7, and any other
// value gives 8.
int OneVariableEngine::ReportedType() const {
    if (state_.chosenType != 6) {
        return state_.chosenType;
    }
    return Type6Kind == 2 ? 6 : (Type6Kind == 3 ? 7 : 8);
}

// A null result makes FitBreakpoint evaluate over the data instead of the tables.
const CandidateTables* OneVariableEngine::Tables() const {
    return settings_.TabulatedSearch ? &tables_ : nullptr;
}

const TypeChoices& OneVariableEngine::Choices() const {
    return settings_.XChoices;
}

RunStatus OneVariableEngine::RunOneVariableRegression() {
    const int N = data_.NrOfData;
    // Each run starts from a fresh state, so nothing from an earlier run leaks in.
    state_ = CalculationState{};
    state_.CriticalValue = settings_.CriticalValue;
    state_.WeightFactor = OneVariableWeightFactor(N);

    // With the second variable alone, Z takes the X place for the whole run.
    std::vector<double> keptX;
    if (ZInXPlace()) {
        keptX = data_.XData;
        data_.XData = data_.ZData;
    }
    // Every return after the swap must call this, the refusals included, or X stays replaced by Z.
    auto restoreX = [&] {
        if (ZInXPlace()) {
            data_.XData = std::move(keptX);
        }
    };

    if (RefuseUnmanageableValues(data_, false, data_.Messages())) {
        settings_.NoVariationFlag = true;
        restoreX();
        return RunStatus::Refused;
    }

    // The extremes start at the first value: any fixed start would lie inside or
    // beyond the range of data far from 0.
    state_.Xmin = state_.Xmax = N > 0 ? data_.XData[0] : 0;
    for (int i = 1; i < N; ++i) {
        const double x = data_.XData[i];
        if (x < state_.Xmin) {
            state_.Xmin = x;
        }
        if (x > state_.Xmax) {
            state_.Xmax = x;
        }
    }
    if (HasNoVariation(state_.Xmin, state_.Xmax)) {
        data_.Messages().ShowMessage("The database is not fit for regression analysis. There is no "
                                     "variation in X-values. Please correct the input file.");
        settings_.NoVariationFlag = true;
        restoreX();
        return RunStatus::Refused;
    }
    settings_.NoVariationFlag = false;

    // Makes 100 candidates starting at Xmin in steps of a hundredth of the range, so Xmax itself
    // is never a candidate. For example, Xmin 0 and Xmax 50 give 0, 0.5, ..., 49.5.
    const double step = (state_.Xmax - state_.Xmin) / 100;
    candidates_[0] = state_.Xmin;
    for (int j = 1; j < 100; ++j) {
        candidates_[j] = j * step + state_.Xmin;
    }

    SearchBestFunction();
    const bool written = WriteReport();
    restoreX();
    return written ? RunStatus::Completed : RunStatus::FileError;
}

// Each acceptance raises `threshold`, so a later candidate must beat the best so far, and
// strictly. With `needsAboveXmin` the candidate at Xmin is never taken. Otherwise a candidate is
// taken only when FitBreakpoint left `type` as the accepted type. Method 0 keeps the method chosen
// earlier.
void OneVariableEngine::SearchStage(int requestType, int method, double& threshold,
                                    bool needsAboveXmin, int acceptedType) {
    for (int k = 0; k < 100; ++k) {
        int type = requestType;
        double ce = 0;
        state_.FitBreakpoint(Y(), X(), candidates_[k], ce, type, method, Tables());
        const bool accepted = needsAboveXmin ? (ce > threshold && candidates_[k] > state_.Xmin)
                                             : (type == acceptedType && ce > threshold);
        if (accepted) {
            state_.BestBP = candidates_[k];
            threshold = ce;
            state_.chosenType = acceptedType;
            if (method != 0) {
                state_.chosenMethod = method;
            }
        }
    }
}

void OneVariableEngine::SearchBestFunction() {
    const double W = state_.WeightFactor;
    const TypeChoices& choices = Choices();
    OneVariableSearch& s = search_;
    s = OneVariableSearch{};

    // The tables are built before the first fit, since Tables() hands them to every FitBreakpoint
    // call.
    if (settings_.TabulatedSearch) {
        tables_.Build(Y(), X(), candidates_, state_.Xmin, settings_.SearchThreads,
                      settings_.WideVectors);
    }
    state_.chosenType = 1;
    state_.chosenMethod = 0;
    state_.FitBreakpoint(Y(), X(), candidates_[0], s.CE1, state_.chosenType, 0, Tables());
    // Without any linear relation the CE can come out a hair below 0 by rounding;
    // a negative threshold would let candidates that failed their tests (CE 0) win.
    if (s.CE1 < 0) {
        s.CE1 = 0;
    }
    state_.BestBP = state_.Xmin;

    // A preferred type 3 has to beat the straight line's CE unweighted; otherwise it has to beat W
    // times it. For example, CE1 0.5 and W 1.1 give 0.55.
    s.M3 = choices.preferred[3] ? s.CE1 : W * s.CE1;
    if (!choices.excluded[3]) {
        for (int method = 1; method <= 2; ++method) {
            SearchStage(3, method, s.M3, true, 3);
        }
    } else {
        s.M3 = W * s.CE1;
    }

    // Type 4 continues from type 3's best without any extra factor.
    s.M4 = s.M3;
    if (!choices.excluded[4]) {
        for (int method = 1; method <= 2; ++method) {
            SearchStage(4, method, s.M4, true, 4);
        }
    }

    if (!choices.excluded[5]) {
        // Types 5, 2 and 6 must each beat 1.1 times W times the previous stage's best. An excluded
        // type passes the threshold on unchanged.
        s.M5 = 1.1 * W * s.M4;
        SearchStage(5, 0, s.M5, true, 5);
    } else {
        s.M5 = s.M4;
    }

    if (!choices.excluded[2]) {
        s.M2 = 1.1 * W * s.M5;
        for (int method = 1; method <= 2; ++method) {
            SearchStage(kRequestType2, method, s.M2, false, 2);
        }
    } else {
        s.M2 = s.M5;
    }

    if (!choices.excluded[6]) {
        s.M6 = 1.1 * W * s.M2;
        SearchStage(kRequestType6, 0, s.M6, false, 6);
    }
}

bool OneVariableEngine::WriteReport() {
    // The report names the file the data came from, a column file included.
    inputName_ = data_.FileName;
    const std::string outName = ChangeFileExt(data_.FileName, ".out");
    const std::string varName = ChangeFileExt(data_.FileName, ".var");
    // From here on data_.FileName holds the .var name; inputName_ keeps the original.
    data_.FileName = varName;
    auto cannotOpen = [&](const std::string& name, const TextFileWriter& writer) {
        data_.Messages().ShowMessage("The file \"" + name +
                                     "\"could not be opened. It may be in use by another "
                                     "program,  or the programmer should incorporate more time. " +
                                     writer.ErrorText());
        return false;
    };
    // Both files replace the earlier ones together, once both are complete.
    FileReplacements ownReplacements;
    // When replacements_ is set, the caller commits them; otherwise this method commits its own at
    // the end.
    FileReplacements* const results = replacements_ ? replacements_ : &ownReplacements;
    if (!out_.Open(outName, results)) {
        return cannotOpen(outName, out_);
    }
    if (!var_.Open(varName, results)) {
        // The opened report is discarded so that no half-written pair is left behind.
        out_.Discard();
        return cannotOpen(varName, var_);
    }

    WriteReportHeader(1);
    WriteReportHeader(2);
    state_.SeparationFlag = true;
    WriteReportDetails(state_.Xmin, 1);
    // The broken fit's details are written only when a type above 1 was chosen.
    if (state_.chosenType > 1) {
        WriteReportHeader(3);
        WriteReportDetails(state_.BestBP, state_.chosenType);
    }
    WriteSummary();

    // Both files are closed before either result is checked, so neither is left open.
    const bool outOk = out_.Close();
    const bool varOk = var_.Close();
    if (!outOk || !varOk) {
        data_.Messages().ShowMessage(
            "The results could not be written completely to \"" + (outOk ? varName : outName) +
            "\". The disk may be full or the file in use. " + (outOk ? var_ : out_).ErrorText() +
            ". The earlier results were left as they were.");
        // Discarding the replacements leaves the earlier files as they were.
        results->Discard();
        return false;
    }
    // Only this method's own replacements are committed here.
    if (results == &ownReplacements && !ownReplacements.Commit()) {
        data_.Messages().ShowMessage(RenameFailedMessage(ownReplacements.ErrorText()));
        return false;
    }
    return true;
}

} // namespace brekka
