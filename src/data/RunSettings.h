// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings that steer one calculation, shared by the driver and the engines.
#include <array>

namespace brekka {

// Exclusion and preference of function types 2..6 for one independent variable.
// The program keeps them at their defaults (nothing excluded, nothing preferred);
// the engines honour them all the same.
struct TypeChoices {
    std::array<bool, 7> excluded{}; // index = function type; 2..6 are used
    std::array<bool, 7> preferred{};
    bool AnyExcluded() const {
        for (int k = 2; k <= 6; ++k) {
            if (excluded[k]) {
                return true;
            }
        }
        return false;
    }
    bool AnyPreferred() const {
        for (int k = 2; k <= 6; ++k) {
            if (preferred[k]) {
                return true;
            }
        }
        return false;
    }
};

struct RunSettings {
    // Multiplier of every significance test: 1.75, 2.1 or 2.5 for a minimum
    // confidence of 90, 95 or 98 %.
    double CriticalValue = 1.75;
    // Set by an engine that refuses the data; the driver clears it.
    bool NoVariationFlag = false;
    // The user's decimal separator: the grid shows and reads numbers with it.
    // A calculation sets the point for its files; `KeepDecimalSeparator` puts the
    // user's back once it is over.
    char DecimalSeparator = '.';
    TypeChoices XChoices;
    TypeChoices ZChoices;
    // Threads of one breakpoint search; 0 means as many as the machine has. The
    // results do not depend on it.
    int SearchThreads = 0;
    // A search takes its sums from tables formed for all candidates in two passes
    // over the data; without, every evaluation runs over the data itself. Both
    // give the same files: the plain form is what the tables are checked against.
    bool TabulatedSearch = true;
    // The tables may use 512-bit vector units where the processor has them; the
    // files are the same either way.
    bool WideVectors = true;
};

// Holds the decimal separator the settings had when it was made and puts it back
// when it goes: the files of a run are written with a point, the grid keeps the
// user's separator for the next run.
class KeepDecimalSeparator {
public:
    explicit KeepDecimalSeparator(RunSettings& settings)
        : settings_(settings), kept_(settings.DecimalSeparator) {}
    ~KeepDecimalSeparator() { settings_.DecimalSeparator = kept_; }
    KeepDecimalSeparator(const KeepDecimalSeparator&) = delete;
    KeepDecimalSeparator& operator=(const KeepDecimalSeparator&) = delete;

private:
    RunSettings& settings_;
    char kept_;
};

// The critical value of a minimum confidence in per cent (90, 95 or 98; any
// other value counts as 90).
double CriticalValueForConfidence(int percent);
// The confidence in per cent that a critical value stands for.
int ConfidenceForCriticalValue(double criticalValue);

} // namespace brekka
