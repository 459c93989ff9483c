// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Evidence.h"

namespace brekka::evidence {

// Placeholder until the break test, the interval and the type comparison exist:
// nothing is computed.
StageEvidence ComputeStageEvidence(std::span<const double> y, std::span<const double> /*x*/,
                                   int reportedType, const EvidenceOptions& options) {
    StageEvidence stage;
    stage.nrOfData = static_cast<int>(y.size());
    stage.reportedType = reportedType > 6 ? 6 : reportedType;
    stage.reportedBreak = stage.reportedType >= 2;
    stage.interval.level = options.level;
    return stage;
}

} // namespace brekka::evidence
