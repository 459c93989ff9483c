// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged reports of every kind, cut or with characters changed, either read with
// a message or drawn with finite coordinates; never a crash or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "data/GraphReader.h"
#include "graphs/geometry/GraphPlan.h"
#include "support/FileContents.h"

namespace {

using namespace brekka;

// A text that throws ReadError counts as refused, and its message must not be empty. Otherwise it
// counts as read and is planned for each of the kinds 0 to 5. A refused plan must explain itself;
// an accepted plan may hold only finite point coordinates.
void ReadAndPlan(const std::string& text, int& read, int& refused) {
    GraphData data;
    GraphState state;
    try {
        ReadOutputTextForGraph(text, "damaged.out", data, state);
    } catch (const ReadError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
        ++refused;
        return;
    }
    ++read;
    for (int kind = 0; kind <= 5; ++kind) {
        GraphPlanResult result =
            PlanGraph(state, data, GraphChoice{static_cast<KindOfGraph>(kind), true, true, true});
        if (!result.plan) {
            EXPECT_FALSE(result.message.empty());
            continue;
        }
        for (const PlanItem& item : result.plan->Items) {
            for (const GraphPoint& p : item.points) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        }
    }
}

TEST(DamagedReports, CutOrChangedReportsAreReadOrRefused) {
    const auto dir = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                     "data" / "fixtures";
    // The fixed seed 99 makes the same damaged reports on every run.
    std::mt19937 random(99);
    int read = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string text = brekka::testing::ReadWhole(entry.path());
        // Prefixes are cut at lengths 0, 97, 194 and so on, always shorter than the whole text, so
        // the empty report is tried too.
        for (size_t cut = 0; cut < text.size(); cut += 97) {
            ReadAndPlan(text.substr(0, cut), read, refused);
        }
        const char replacements[] = {'-', '9', 'E', ' ', '\n', 'x', '.', '\0'};
        for (int round = 0; round < 60; ++round) {
            std::string changed = text;
            // Three random positions get one of the eight characters, newline and NUL among them;
            // a position may be hit twice.
            for (int k = 0; k < 3; ++k) {
                changed[random() % changed.size()] = replacements[random() % 8];
            }
            ReadAndPlan(changed, read, refused);
        }
    }
    // Both counts must be positive, so the damage must have produced readable reports and refused
    // ones alike.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
