// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/VariableOption.h"

#include <gtest/gtest.h>

namespace {

using namespace brekka;

TEST(VariableOption, ACalculationUsesEveryVariableUnderTheNumbersTheEnginesCompare) {
    EXPECT_EQ(OptionForVariables(1), VariableOption::Only);
    EXPECT_EQ(OptionForVariables(2), VariableOption::Both);
    // The engines read the number: 0 one variable, 2 Z in the place of X, 3 both.
    EXPECT_EQ(Number(OptionForVariables(1)), 0);
    EXPECT_EQ(Number(OptionForVariables(2)), 3);
    EXPECT_EQ(Number(VariableOption::FirstOfTwo), 1);
    EXPECT_EQ(Number(VariableOption::SecondOfTwo), 2);
}

} // namespace
