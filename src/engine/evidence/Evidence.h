// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Evidence about a breakpoint beside the report: a break test that accounts for
// the search over breakpoints and types, a confidence interval for the breakpoint
// by inverting the likelihood-ratio (F) test, and a comparison of the function
// types by information criteria. It reads the series of a search and never changes
// what the engines write.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace brekka::evidence {

// "A straight line" against "a broken function of types 2 to 6 with its
// breakpoint anywhere in the searched range".
struct BreakTest {
    bool computed = false;
    double pValue = 1.0;
    // The observed statistic (for instance the largest F over types and breakpoints).
    double statistic = 0;
    // Replicates of a resampling method; 0 for an asymptotic one.
    int replicates = 0;
    // One line naming the method, for the evidence text and the JSON.
    std::string method;
    // The type (2..6) whose own test gave the least p-value, and for each type k
    // (element k, 2..6; elements 0 and 1 unused) its largest F over the breakpoints
    // and the p-value of that F alone.
    int decisiveType = 0;
    std::array<double, 7> supF{};
    std::array<double, 7> typePValue{1, 1, 1, 1, 1, 1, 1};
};

// Confidence interval of the breakpoint of one type (2..6).
struct BreakpointInterval {
    bool computed = false;
    int type = 0;
    double level = 0.90; // 0.90, 0.95 or 0.98
    double lower = 0, upper = 0;
    // The breakpoint of least residual sum of squares over the fine set.
    double estimate = 0;
    // Whether a bound is the end of the searched range rather than a crossing of the
    // test's limit: the interval may then reach further.
    bool lowerAtRangeEnd = false, upperAtRangeEnd = false;
};

// The best fit of one function type over the searched range.
struct TypeFit {
    int type = 0;        // 0..6
    bool fitted = false; // false when the type has no admissible fit on these data
    double ssr = 0;
    int parameters = 0; // the breakpoint counted as a parameter
    double breakpoint = 0;
    double aicc = 0, bic = 0;
};

struct TypeComparison {
    std::vector<TypeFit> types; // element k is type k, 0..6
    int preferredByAicc = 0, preferredByBic = 0;
};

// The evidence of one search: the one variable, or one stage of two.
struct StageEvidence {
    char variable = 'X'; // the variable in the X place of the search: 'X' or 'Z'
    int nrOfData = 0;
    int reportedType = 0; // 0..6; a reported 7 or 8 is 6 here
    bool reportedBreak = false;
    BreakTest breakTest;
    BreakpointInterval interval; // of the reported type, or the best broken one
    TypeComparison types;
};

struct EvidenceOptions {
    double level = 0.90; // the run's confidence
    int threads = 0;     // 0: as many as the machine has
    // Called now and then with the fraction done (0..1); may be empty.
    std::function<void(double)> progress;
};

// The evidence of one search of y on x whose report gives `reportedType` (0..8).
StageEvidence ComputeStageEvidence(std::span<const double> y, std::span<const double> x,
                                   int reportedType, const EvidenceOptions& options);

// The confidence of a critical value T of the engines: 1.75 -> 0.90, 2.1 -> 0.95,
// 2.5 -> 0.98 (the nearest of the three).
double LevelOfCriticalValue(double criticalValue);

// The interval of type `type` (2..6) alone, without the break test.
BreakpointInterval ComputeBreakpointInterval(std::span<const double> y, std::span<const double> x,
                                             int type, double level);

// St.Err.BP of a reported two-line function with a jump (types 6 to 8): half the
// width of its breakpoint interval at the confidence of T, divided by T, so that
// BP -/+ T * St.Err.BP spans as wide as the interval. 0 when there is no interval.
double DisconnectedStErrBP(std::span<const double> y, std::span<const double> x,
                           double criticalValue);

} // namespace brekka::evidence
