// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which independent variables a run uses. The data set keeps it as its number,
// which the engines compare; the names say what each number means.
namespace brekka {

enum class VariableOption : int {
    Only = 0,        // a data set of one independent variable
    FirstOfTwo = 1,  // X alone of a two-variable data set
    SecondOfTwo = 2, // Z alone, regressed in the place of X
    Both = 3,
};

constexpr int Number(VariableOption option) {
    return static_cast<int>(option);
}

// Every calculation uses all the variables the data set has.
constexpr VariableOption OptionForVariables(int nrOfVar) {
    return nrOfVar == 1 ? VariableOption::Only : VariableOption::Both;
}

} // namespace brekka
