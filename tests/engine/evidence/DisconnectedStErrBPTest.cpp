// SPDX-License-Identifier: GPL-3.0-or-later
// St.Err.BP of a reported jump between two lines: half its interval's width over T,
// in the report and in the state the run leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataModule.h"
#include "data/RunSettings.h"
#include "engine/CalculationState.h"
#include "engine/EngineTestSupport.h"
#include "engine/OneVariableRegression.h"
#include "engine/evidence/Evidence.h"

namespace brekka {
namespace {

// X = 1..40; y = x up to 19, then 2 (x - 20) - 10 from 20: a drop of 29 that no
// other split comes near, so the interval at every confidence is the gap between
// the data 19 and 20, of width 1.
struct JumpRun : ::testing::Test {
    brekka::testing::TempDir dir;
    RecordingMessageSink messages;
    TDMBrekka data{messages};
    RunSettings settings;
    CalculationState state;
    std::vector<double> x, y;

    void SetUp() override {
        for (int i = 1; i <= 40; ++i) {
            x.push_back(i);
            y.push_back((i < 20 ? i : 2.0 * (i - 20) - 10) + 0.3 * brekka::testing::Wobble(i));
        }
    }

    std::string ReportedStErrBP(double criticalValue) {
        brekka::testing::FillDataSet(data, y, x);
        data.FileName = dir.File("jump.inp");
        state.CriticalValue = criticalValue;
        settings.CriticalValue = criticalValue;
        OneVariableEngine engine(data, settings, state);
        EXPECT_EQ(engine.RunOneVariableRegression(), RunStatus::Completed);
        EXPECT_EQ(state.chosenType, 6);
        const auto lines = brekka::testing::ReadLines(dir.File("jump.out"));
        const auto header = std::find(lines.begin(), lines.end(),
                                      "       Y1bp              St.Err.Y1bp      St.Err.BP");
        if (header == lines.end() || header + 1 == lines.end()) {
            return "missing";
        }
        return (header + 1)->substr(34);
    }
};

TEST_F(JumpRun, HalfTheGapOverT) {
    // 0.5 / 1.75 = 0.2857; the crossing of the two lines would give a number in the
    // tens (they meet near x = -9 and 49).
    EXPECT_EQ(ReportedStErrBP(1.75), "        2.86E-001");
    EXPECT_NEAR(state.StErrBP, 0.5 / 1.75, 1e-12);
    // 0.5 / 2.5 = 0.2 at 98 %.
    EXPECT_EQ(ReportedStErrBP(2.5), "        2.00E-001");
}

TEST(DisconnectedStErrBP, LevelsOfTheCriticalValuesAndNoIntervalWithoutData) {
    EXPECT_DOUBLE_EQ(evidence::LevelOfCriticalValue(1.75), 0.90);
    EXPECT_DOUBLE_EQ(evidence::LevelOfCriticalValue(2.1), 0.95);
    EXPECT_DOUBLE_EQ(evidence::LevelOfCriticalValue(2.5), 0.98);
    const std::vector<double> few{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(evidence::DisconnectedStErrBP(few, few, 1.75), 0.0);
}

} // namespace
} // namespace brekka
