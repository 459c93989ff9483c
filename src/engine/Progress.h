// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the progress box: each step of saving, calculating and filing a
// run, with the text the box shows for it. The window chooses its pauses by the
// step, so a changed text cannot change when it waits.
#include <functional>
#include <string>

namespace brekka {

enum class ProgressStep {
    SavingData,        // " Saving data ....."
    Started,           // " Progress 25% ...."
    ManyData,          // " Many data ......"
    TakesTime,         // " This takes time ..."
    Calculating,       // " Calculating ...."
    AnovaTable,        // " Anova table ...."
    Finished,          // " Progress 75% ..."
    BreakNotConfirmed, // " Break not confirmed"
    Evidence,          // " Evidence ......"
    EvidencePart,      // " Evidence 25% ..." and the other quarters
    FilingResults,     // " Filing results .."
};

struct Progress {
    ProgressStep step = ProgressStep::Started;
    // The percentage of an EvidencePart; the other steps have none.
    int percent = 0;

    std::string Text() const;
};

using ProgressFn = std::function<void(const Progress&)>;

} // namespace brekka
