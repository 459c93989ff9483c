// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The evidence about a breakpoint in words: the readable text of the window's
// "Evidence" view, the part of brekka-calc's summary line, and the message when
// the evidence and the report disagree.
#include <string>
#include <vector>

#include "engine/evidence/Evidence.h"

namespace brekka {

// The evidence of one relation of a run.
struct RelationEvidence {
    std::string relation; // "Y-X", "Y-Z", "YXr-Z" or "YZr-X"
    evidence::StageEvidence evidence;
};

// A p-value as the messages print it: two decimals from 0.01 up ("0.41"), three
// below ("0.003"), "< 0.001" below that.
std::string PValueText(double p);
// The bounds of an interval with as many decimals as its width and size need.
std::string IntervalText(double lower, double upper);

// The report shows a break that the test does not confirm at `level`.
bool BreakNotConfirmed(const evidence::StageEvidence& stage, double level);
// The report shows no break although the test rejects a straight line at 1 %.
bool BreakLikelyUnreported(const evidence::StageEvidence& stage);

// The message for a disagreement of the evidence with the report, empty when
// they agree or the test was not made. `named` puts the relation before it (two
// variables).
std::string DisagreementMessage(const RelationEvidence& relation, double level, bool named);
std::vector<std::string> DisagreementMessages(const std::vector<RelationEvidence>& relations,
                                              double level);

// ", p(break) 0.003, BP 90 % interval 79.1 to 84.0" for a summary line.
std::string EvidenceSummary(const std::vector<RelationEvidence>& relations, double level);

// The evidence as lines of text for the window.
std::vector<std::string> EvidenceTextLines(const std::vector<RelationEvidence>& relations,
                                           double level);

} // namespace brekka
