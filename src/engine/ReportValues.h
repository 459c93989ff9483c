// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values of a report (.out) and of its analysis-of-variance table (.var) as
// numbers, for the JSON beside them: the reported types, the parameter blocks by
// their column headings, the equations' coefficients and the table's rows. Only
// the report holds some of them (the parameters of types 3 to 6, the equations of
// two variables), at the precision it prints.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace brekka {

struct NamedValue {
    std::string name;
    double value = 0;
};

struct ReportStage {
    // "Y-X" or "Y-Z" (one variable, or the first stage of two); "YXr-Z" or
    // "YZr-X" for the second stage.
    std::string relation;
    int type = 0; // as the report names it, 0..8
    // The parameter block of a breakpoint type, by the report's column headings in
    // the report's order (the St.Err.* entries are the standard errors).
    std::vector<NamedValue> parameters;
    const double* Find(const std::string& name) const;
    // The St.Err.BP of the block, when it prints one.
    std::optional<double> StErrBP() const;
    std::optional<double> ExplainedFraction() const;
};

struct ReportValues {
    std::vector<ReportStage> stages;
    // As, Ag, Cs, Cg (A and C without breakpoint); two variables: As, Bs, Ag, Bg,
    // Css, Csg, Cgs, Cgg.
    std::vector<NamedValue> equations;
    std::optional<double> overallCE; // two variables
};

// Throws TextReadError when the lines are not a report.
ReportValues ReadReportValues(const std::vector<std::string>& lines);

struct VarianceRow {
    // "explained", "remaining", "extra" or "total".
    std::string kind;
    // The row's label as printed, on one line ("explained by lin. regr.").
    std::string source;
    double sumOfSquares = 0;
    int degreesOfFreedom = 0;
    std::optional<double> variance;
    std::optional<double> f;
    std::optional<std::array<int, 2>> fDegrees;
    std::optional<double> significancePercent;
};

// The rows of an analysis-of-variance table; empty when the lines hold no table
// (the sums of squares the engine left when the analysis was not made).
std::vector<VarianceRow> ReadVarianceTable(const std::vector<std::string>& lines);

} // namespace brekka
