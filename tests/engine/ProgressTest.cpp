// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Progress.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace brekka;

// Every step is built with the same percentage, 50. If two steps printed the same text they would
// collapse into one entry of the set, and the size check after the loop would fail.
TEST(Progress, EveryStepHasItsOwnLineAndTheEvidenceItsQuarter) {
    const ProgressStep steps[] = {
        ProgressStep::SavingData,   ProgressStep::Started,           ProgressStep::ManyData,
        ProgressStep::TakesTime,    ProgressStep::Calculating,       ProgressStep::AnovaTable,
        ProgressStep::Finished,     ProgressStep::BreakNotConfirmed, ProgressStep::Evidence,
        ProgressStep::EvidencePart, ProgressStep::FilingResults};
    std::set<std::string> lines;
    for (ProgressStep step : steps) {
        const std::string line = Progress{step, 50}.Text();
        // The box indents every line by one blank.
        ASSERT_GE(line.size(), 2u);
        EXPECT_EQ(line[0], ' ');
        EXPECT_NE(line[1], ' ');
        lines.insert(line);
    }
    // There are eleven steps, so there must be eleven distinct lines.
    EXPECT_EQ(lines.size(), std::size(steps));
    EXPECT_EQ((Progress{ProgressStep::EvidencePart, 25}.Text()), " Evidence 25% ...");
    EXPECT_EQ((Progress{ProgressStep::EvidencePart, 75}.Text()), " Evidence 75% ...");
    // Only the evidence quarters carry their percentage.
    EXPECT_EQ((Progress{ProgressStep::Started, 75}.Text()), " Progress 25% ....");
    EXPECT_EQ((Progress{ProgressStep::Finished, 25}.Text()), " Progress 75% ...");
}

} // namespace
