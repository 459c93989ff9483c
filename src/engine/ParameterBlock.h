// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block of function parameters that follows the side tables of a fit with a
// breakpoint. Both reports print it; they word a few of its headings apart, and
// users' scripts read each as it stands, so the wording is chosen by report.
#include <span>

#include "engine/CalculationState.h"
#include "text/TextFile.h"

namespace brekka {

enum class ReportWording { OneVariable, TwoVariables };

struct ParameterBlockInput {
    int type = 0;
    int method = 0;
    double bp = 0;
    double ce = 0;
    double stDevDiffYav = 0;
    int nrOfData = 0;
    // The breakpoint is one of Z, not of X.
    bool z = false;
};

// Writes a blank line and the block of types 2 to 6 (nothing more for others).
void WriteParameterBlock(TextFileWriter& out, const CalculationState& state,
                         const ParameterBlockInput& input, ReportWording wording);

// Works out the breakpoint's statistics for the fit of `y` on `x` in `state`,
// then writes its block.
void WriteBreakpointParameters(TextFileWriter& out, CalculationState& state,
                               std::span<const double> y, std::span<const double> x,
                               const ParameterBlockInput& input, ReportWording wording);

} // namespace brekka
