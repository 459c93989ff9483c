// SPDX-License-Identifier: GPL-3.0-or-later
// The labels the graph reader counts past stand in the reports as the layout
// says: at the start of their line, with a number right after them. The
// reports are the fixtures brekka-calc wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ReportLayout.h"

namespace {

using namespace brekka;
namespace layout = brekka::report_layout;

std::vector<std::string> FixtureLines(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name,
                     std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// How many lines begin with `label` and go on with a number (after blanks), as
// the reader's character count expects.
int NumbersAfter(const std::vector<std::string>& lines, std::string_view label) {
    int found = 0;
    for (const std::string& line : lines) {
        if (line.starts_with(label)) {
            const std::string rest = line.substr(label.size());
            char* end = nullptr;
            std::strtod(rest.c_str(), &end);
            EXPECT_NE(end, rest.c_str()) << "no number after \"" << label << "\" in: " << line;
            ++found;
        }
    }
    return found;
}

TEST(ReportLayout, OneVariableLabelsStandBeforeTheirNumbers) {
    // Type 4: a method line and a breakpoint; type 1: one line's equation.
    const std::vector<std::string> broken = FixtureLines("one-type4.out");
    EXPECT_EQ(NumbersAfter(broken, layout::kConfidenceLabel), 1);
    EXPECT_EQ(NumbersAfter(broken, layout::kFunctionTypeLabel), 1);
    EXPECT_EQ(NumbersAfter(broken, layout::kCalcMethodLabel), 1);
    EXPECT_EQ(NumbersAfter(broken, layout::kOptimalBreakpointLabel[0]), 1);
    EXPECT_EQ(NumbersAfter(broken, layout::kTwoLineSlopeLabel), 1);
    const std::vector<std::string> straight = FixtureLines("one-type1.out");
    EXPECT_EQ(NumbersAfter(straight, layout::kOneLineSlopeLabel), 1);
}

TEST(ReportLayout, TwoVariableLabelsStandBeforeTheirNumbers) {
    for (const char* name : {"two-yx-3-2.out", "two-yz-3-1.out"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = FixtureLines(name);
        const int sequence = std::string_view(name).starts_with("two-yx") ? 0 : 1;
        EXPECT_EQ(NumbersAfter(lines, layout::kConfidenceLabel), 1);
        EXPECT_EQ(NumbersAfter(lines, layout::kStageTypeLabel[sequence][0]), 1);
        EXPECT_EQ(NumbersAfter(lines, layout::kStageTypeLabel[sequence][1]), 1);
        // The first stage is of type 3 in both: its method is printed.
        EXPECT_EQ(NumbersAfter(lines, layout::kStageMethodLabel[sequence][0]), 1);
        EXPECT_EQ(NumbersAfter(lines, layout::kStageBreakpointLabel[0]), 1);
        EXPECT_EQ(NumbersAfter(lines, layout::kStageBreakpointLabel[1]), 1);
        EXPECT_EQ(NumbersAfter(lines, layout::kOverallCELabel), 1);
    }
}

TEST(ReportLayout, LineHeadsBeginTheLabelsTheyFind) {
    EXPECT_TRUE(layout::kFunctionTypeLabel.starts_with(layout::kOneVariableTypeHead));
    EXPECT_TRUE(layout::kStageTypeLabel[0][0].starts_with(layout::kYXTypeHead));
    EXPECT_TRUE(layout::kStageTypeLabel[1][0].starts_with(layout::kYZTypeHead));
    EXPECT_TRUE(layout::kOverallCELabel.starts_with(layout::kTheHead));
}

} // namespace
