// SPDX-License-Identifier: GPL-3.0-or-later
// The evidence in words: the numbers of the messages, when the evidence and the
// report disagree, the summary part of brekka-calc and the window's text, and the
// choice of the variables a confirmed-breaks run searches again.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Calculation.h"
#include "engine/EvidenceText.h"

namespace brekka {
namespace {

// Checks the functions that turn stage evidence into words on evidence built by hand: Stage makes
// a stage of 40 data with a reported type, a p-value and a flag for whether the break test ran,
// and Relation tags it with a relation name and a variable. The tests cover the rounding of
// p-values and intervals, the threshold at which a break counts as unconfirmed or likely
// unreported, the disagreement messages, the summary part, the window's wrapped lines and which
// variables a confirmed-breaks run searches again.
evidence::StageEvidence Stage(int reportedType, double p, bool computed = true) {
    evidence::StageEvidence stage;
    stage.reportedType = reportedType;
    stage.reportedBreak = reportedType >= 2;
    stage.nrOfData = 40;
    stage.breakTest.computed = computed;
    stage.breakTest.pValue = p;
    return stage;
}

// The stage is taken by value, so setting its variable changes only the copy that goes into the
// relation.
RelationEvidence Relation(const std::string& name, char variable, evidence::StageEvidence stage) {
    stage.variable = variable;
    return {name, stage};
}

TEST(EvidenceTextTest, PValuesAndIntervalsAreRoundedForReading) {
    // In these cases a p-value is shown with two decimals from 0.01 up, with three below that, and
    // as "< 0.001" below 0.001.
    EXPECT_EQ(PValueText(0.41), "0.41");
    EXPECT_EQ(PValueText(0.05), "0.05");
    EXPECT_EQ(PValueText(0.003), "0.003");
    EXPECT_EQ(PValueText(0.0004), "< 0.001");
    EXPECT_EQ(PValueText(1.0), "1.00");
    // Three significant digits of the larger bound, and at least two of the width.
    EXPECT_EQ(IntervalText(79.1, 84.0), "79.1 to 84.0");
    // Three significant digits of 1990.8 would give 1991, but the width of 0.5 needs two digits,
    // 0.50, so both bounds get two decimals.
    EXPECT_EQ(IntervalText(1990.3, 1990.8), "1990.30 to 1990.80");
    EXPECT_EQ(IntervalText(5.234, 9.871), "5.23 to 9.87");
    // Three significant digits of 1500 need no decimals, and neither does the width of 1620.
    EXPECT_EQ(IntervalText(-120, 1500), "-120 to 1500");
}

TEST(EvidenceTextTest, ABreakIsUnconfirmedOnlyAboveOneMinusTheConfidence) {
    // At 90 % a p-value of exactly 0.10 still confirms the break.
    EXPECT_FALSE(BreakNotConfirmed(Stage(4, 0.10), 0.90));
    // A break counts as unconfirmed only when p exceeds 1 - confidence: 0.1001 > 0.10 here, and
    // 0.06 > 0.05 at 95 %.
    EXPECT_TRUE(BreakNotConfirmed(Stage(4, 0.1001), 0.90));
    EXPECT_TRUE(BreakNotConfirmed(Stage(2, 0.06), 0.95));
    EXPECT_FALSE(BreakNotConfirmed(Stage(2, 0.02), 0.98));
    // No break reported, or no test made: nothing to confirm.
    EXPECT_FALSE(BreakNotConfirmed(Stage(1, 0.9), 0.90));
    EXPECT_FALSE(BreakNotConfirmed(Stage(6, 0.9, false), 0.90));

    // A break is likely unreported when no break is reported (type below 2), the test ran and p is
    // at most 0.01; 0.011, a reported type 3 and an uncomputed test all fail.
    EXPECT_TRUE(BreakLikelyUnreported(Stage(1, 0.01)));
    EXPECT_TRUE(BreakLikelyUnreported(Stage(0, 0.0001)));
    EXPECT_FALSE(BreakLikelyUnreported(Stage(1, 0.011)));
    EXPECT_FALSE(BreakLikelyUnreported(Stage(3, 0.001)));
    EXPECT_FALSE(BreakLikelyUnreported(Stage(1, 0.001, false)));
}

TEST(EvidenceTextTest, DisagreementMessagesAreWordedForTheUser) {
    const RelationEvidence unconfirmed = Relation("Y-X", 'X', Stage(4, 0.41));
    EXPECT_EQ(DisagreementMessage(unconfirmed, 0.90, false),
              "The breakpoint is not confirmed by a test that accounts for the search over all "
              "breakpoints (p = 0.41). A straight line may explain the data as well.");
    // With the name flag set, the message starts with the relation's name.
    EXPECT_EQ(DisagreementMessage(unconfirmed, 0.90, true).rfind("Y-X: The breakpoint is", 0), 0u);

    evidence::StageEvidence likely = Stage(1, 0.003);
    likely.types.types.resize(7);
    // The resized types give the type comparison that the AICc sentence is taken from.
    likely.types.preferredByAicc = 5;
    const std::string message = DisagreementMessage(Relation("Y-X", 'X', likely), 0.90, false);
    EXPECT_NE(message.find("A break is likely"), std::string::npos);
    EXPECT_NE(message.find("(p = 0.003)"), std::string::npos);
    EXPECT_NE(message.find("AICc prefers type 5."), std::string::npos);

    // A confirmed break, and a straight line with a high p-value, both give an empty message.
    EXPECT_EQ(DisagreementMessage(Relation("Y-X", 'X', Stage(4, 0.02)), 0.90, false), "");
    EXPECT_EQ(DisagreementMessage(Relation("Y-X", 'X', Stage(1, 0.5)), 0.90, false), "");

    // The Y-X stage has no break and p = 0.2 is not low enough for a likely one, so only YXr-Z
    // gives a message, prefixed by its name because there are several relations.
    const std::vector<std::string> both = DisagreementMessages(
        {Relation("Y-X", 'X', Stage(1, 0.2)), Relation("YXr-Z", 'Z', Stage(3, 0.3))}, 0.90);
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].rfind("YXr-Z: The breakpoint is not confirmed", 0), 0u);
}

TEST(EvidenceTextTest, SummaryPartNamesPValueAndInterval) {
    evidence::StageEvidence stage = Stage(4, 0.003);
    stage.interval.computed = true;
    stage.interval.lower = 79.1;
    stage.interval.upper = 84.0;
    EXPECT_EQ(EvidenceSummary({Relation("Y-X", 'X', stage)}, 0.90),
              ", p(break) 0.003, BP 90 % interval 79.1 to 84.0");
    EXPECT_EQ(EvidenceSummary({Relation("Y-X", 'X', Stage(4, 1.0, false))}, 0.95),
              ", p(break) not computed, BP 95 % interval none");
    // With several relations, each value is followed by its relation's name, and a missing
    // interval reads "none".
    EXPECT_EQ(
        EvidenceSummary({Relation("Y-X", 'X', Stage(1, 0.5)), Relation("YXr-Z", 'Z', stage)}, 0.90),
        ", p(break) 0.50 (Y-X) and 0.003 (YXr-Z), BP 90 % intervals none (Y-X) and 79.1 "
        "to 84.0 (YXr-Z)");
}

TEST(EvidenceTextTest, ReadableTextShowsEveryPartOrSaysItIsMissing) {
    evidence::StageEvidence stage = Stage(4, 0.41);
    stage.breakTest.method = "residual permutation of the whole search over the types 2 to 6 "
                             "and every breakpoint, repeated 999 times";
    // The 999 replicates are set alongside the method text that names them.
    stage.breakTest.replicates = 999;
    stage.interval.computed = true;
    stage.interval.type = 4;
    stage.interval.lower = 79.1;
    stage.interval.upper = 84.0;
    // This flag gives the line saying that the interval ends at the end of the searched range.
    stage.interval.upperAtRangeEnd = true;
    stage.types.types.resize(7);
    for (int k = 0; k < 7; ++k) {
        stage.types.types[k].type = k;
        // Type 6 is left unfitted and shows as having no admissible fit.
        stage.types.types[k].fitted = k != 6;
        stage.types.types[k].parameters = k + 1;
    }
    stage.types.preferredByAicc = 4;
    stage.types.preferredByBic = 1;
    const std::vector<std::string> lines = EvidenceTextLines({Relation("Y-X", 'X', stage)}, 0.90);
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("Y-X (40 data)"));
    EXPECT_TRUE(has("p-value        : 0.41"));
    // A long method is broken at blanks, the further lines under its start: the
    // first line takes 20 + 60 characters, "6" would make it 82.
    EXPECT_TRUE(has("   method         : residual permutation of the whole search over the "
                    "types 2 to"));
    EXPECT_TRUE(has("                    6 and every breakpoint, repeated 999 times"));
    // No line of the window's text may exceed 80 characters, wrapped method and message included.
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.size() <= 80; }));
    EXPECT_TRUE(has("The interval ends at the end of the searched range"));
    EXPECT_TRUE(has("At 90 % confidence the test does not reject a straight line."));
    EXPECT_TRUE(has("Breakpoint interval at 90 % (type 4):"));
    EXPECT_TRUE(has("79.1 to 84.0"));
    EXPECT_TRUE(has("      6   no admissible fit"));
    EXPECT_TRUE(has("AICc prefers type 4, BIC prefers type 1."));
    // 1 + 79 characters: "all" still fits the first line.
    EXPECT_TRUE(has(" The breakpoint is not confirmed by a test that accounts for the search over "
                    "all"));
    EXPECT_TRUE(has(" breakpoints (p = 0.41). A straight line may explain the data as well."));

    // The test did not run and neither the interval nor the type comparison is filled in, so each
    // part must say it was not computed.
    const std::vector<std::string> empty =
        EvidenceTextLines({Relation("Y-X", 'X', Stage(1, 1, false))}, 0.90);
    for (const char* text :
         {"   The break test was not computed.", " Breakpoint interval: not computed.",
          " Type comparison: not computed."}) {
        EXPECT_NE(std::find(empty.begin(), empty.end(), std::string(text)), empty.end()) << text;
    }
}

TEST(EvidenceTextTest, OnlyUnconfirmedBreaksAreSearchedAgainEachVariableOnce) {
    const std::vector<char> none = VariablesWithUnconfirmedBreaks(
        {Relation("Y-X", 'X', Stage(4, 0.05)), Relation("YXr-Z", 'Z', Stage(1, 0.9))}, 0.90);
    EXPECT_TRUE(none.empty());
    const std::vector<char> z = VariablesWithUnconfirmedBreaks(
        {Relation("Y-X", 'X', Stage(4, 0.05)), Relation("YXr-Z", 'Z', Stage(5, 0.2))}, 0.90);
    EXPECT_EQ(z, std::vector<char>{'Z'});
    // At 95 % the same p-value of 0.05 is enough, 0.06 is not.
    const std::vector<char> both = VariablesWithUnconfirmedBreaks(
        {Relation("Y-Z", 'Z', Stage(6, 0.06)), Relation("YZr-X", 'X', Stage(2, 0.5))}, 0.95);
    // The variables come in the order of their relations, Z before X.
    EXPECT_EQ(both, (std::vector<char>{'Z', 'X'}));
}

} // namespace
} // namespace brekka
