// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Progress.h"

namespace brekka {

// Maps each step to the box's text. Only EvidencePart uses percent: for example, 50 gives "
// Evidence 50% ...".
std::string Progress::Text() const {
    switch (step) {
    case ProgressStep::SavingData:
        return " Saving data .....";
    case ProgressStep::Started:
        return " Progress 25% ....";
    case ProgressStep::ManyData:
        return " Many data ......";
    case ProgressStep::TakesTime:
        return " This takes time ...";
    case ProgressStep::Calculating:
        return " Calculating ....";
    case ProgressStep::AnovaTable:
        return " Anova table ....";
    case ProgressStep::Finished:
        return " Progress 75% ...";
    case ProgressStep::BreakNotConfirmed:
        return " Break not confirmed";
    case ProgressStep::Evidence:
        return " Evidence ......";
    case ProgressStep::EvidencePart:
        return " Evidence " + std::to_string(percent) + "% ...";
    case ProgressStep::FilingResults:
        return " Filing results ..";
    }
    // A value outside the listed steps gives an empty text.
    return {};
}

} // namespace brekka
