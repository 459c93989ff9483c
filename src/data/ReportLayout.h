// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts of a report that the graph reader finds again: the labels it
// counts characters past and the line heads it looks for. The reports print
// these labels and the reader skips their lengths, so a label changed here
// changes both at once.
#include <string_view>

namespace brekka::report_layout {

// The first four characters of the lines the reader looks for.
inline constexpr std::string_view kSummaryHead = " SUM";
inline constexpr std::string_view kOneVariableTypeHead = " Fun";
inline constexpr std::string_view kYXTypeHead = " Y-X";
inline constexpr std::string_view kYZTypeHead = " Y-Z";
inline constexpr std::string_view kHelpHead = " (Se";
inline constexpr std::string_view kNameHead = " Nam";
inline constexpr std::string_view kRegressionHead = " Reg";
inline constexpr std::string_view kSideTableHead = " Dat";
inline constexpr std::string_view kParametersHead = " Par";
inline constexpr std::string_view kEquationHead = " whe";
inline constexpr std::string_view kTheHead = " The";
inline constexpr std::string_view kTableRuleHead = " ---";

// Labels a number follows. Each stands with a blank or the number's sign after it.
inline constexpr std::string_view kConfidenceLabel = " Minimum confidence % :";
inline constexpr std::string_view kFunctionTypeLabel = " Function type :";
inline constexpr std::string_view kCalcMethodLabel = " Calc. method  :";
inline constexpr std::string_view kOptimalBreakpointLabel[2] = {" Optimal breakpoint of X (BPx) :",
                                                                " Optimal breakpoint of Z (BPz) :"};
inline constexpr std::string_view kStageTypeLabel[2][2] = {
    {" Y-X  Function type :", " YXr-Z Function type:"},
    {" Y-Z  Function type :", " YZr-X Function type:"}};
inline constexpr std::string_view kStageMethodLabel[2][2] = {
    {" Y-X   Calc. method :", " YXr-Z Calc. method :"},
    {" Y-Z   Calc. method :", " YZr-X Calc. method :"}};
inline constexpr std::string_view kStageBreakpointLabel[2] = {
    " The optimal breakpoint of X (BPx) is :", " The optimal breakpoint of Z (BPz) is :"};
inline constexpr std::string_view kOverallCELabel = " The overall coefficient of explanation is:";
// The slope labels of the equations: "A = " of one line, "As = " of two.
inline constexpr std::string_view kOneLineSlopeLabel = "      A = ";
inline constexpr std::string_view kTwoLineSlopeLabel = "     As = ";

// The first row of a side table: " BPx=" and the breakpoint, then the count
// of data. The reader skips this many characters to the count, so the label
// and the breakpoint must end before it.
inline constexpr int kSideRowCountColumn = 20;

constexpr int Width(std::string_view label) {
    return static_cast<int>(label.size());
}

static_assert(Width(kOptimalBreakpointLabel[0]) == Width(kOptimalBreakpointLabel[1]));
static_assert(Width(kStageTypeLabel[0][0]) == Width(kStageTypeLabel[0][1]));
static_assert(Width(kStageMethodLabel[0][0]) == Width(kStageTypeLabel[0][0]));
static_assert(Width(kStageBreakpointLabel[0]) == Width(kStageBreakpointLabel[1]));
static_assert(Width(kCalcMethodLabel) == Width(kFunctionTypeLabel));

} // namespace brekka::report_layout
