// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ReportFormat.h"

#include <cmath>

#include "data/ReportLayout.h"
#include "data/RunSettings.h"
#include "text/NumberFormat.h"

namespace brekka {

// Passes the pattern and value straight to FormatPattern, so a field written with E is identical
// to one written with FormatPattern directly.
std::string E(const char* pattern, double value) {
    return FormatPattern(pattern, value);
}

void WriteReportIntroduction(TextFileWriter& out, const ReportIntroduction& intro) {
    out.WriteLine(" There can be different types of functions ranging from type 0 to type 6");
    out.WriteLine(" and (for types 2, 3 and 4) two methods of calculation.");
    out.WriteLine(" The types and methods are determined with the procedure of best fit.");
    out.WriteLine(" For explanations, use the symbols function in the output scroll menu.");
    out.WriteLine("");
    out.WriteLine(" Name of this output file:  " + intro.outputName);
    out.WriteLine(" Name of input file used :  " + intro.inputName);
    out.WriteLine("");
    out.WriteLine(" " + intro.title1);
    out.WriteLine(" " + intro.title2);
    // The confidence is printed with std::to_string, which gives six decimals, after the shared
    // label from report_layout and a single blank.
    out.WriteLine(std::string(report_layout::kConfidenceLabel) + " " +
                  std::to_string(ConfidenceForCriticalValue(intro.criticalValue)));
}

// The count comes from state.sums and the nine statistics from state.stats, both indexed by the
// same side. Each width sets where every later field starts once the fields are joined, so
// changing one width moves all following columns of the row.
RowText FormatParameterRow(const CalculationState& state, int side) {
    const SideStatistics& s = state.stats[side];
    return RowText{
        FormatPattern("%22.3e", state.sums[side].n),
        FormatPattern("%17.3e", s.AvY),
        FormatPattern("%14.4e", s.AvX),
        FormatPattern("%13.3e", s.RC),
        FormatPattern("%21.3e", s.CCsq),
        FormatPattern("%17.3e", s.StDevRC),
        FormatPattern("%14.3e", s.Y0),
        FormatPattern("%13.3e", s.StDevY),
        FormatPattern("%21.3e", s.StDevYr),
        FormatPattern("%17.3e", s.StDevX),
    };
}

std::array<std::string, 3> SideTableRows(const std::string& bpLabel, double bp,
                                         const RowText& row) {
    // A breakpoint of a trillion or more does not fit before the count in fixed
    // notation; its short scientific form does, so the count stays readable.
    std::string bpText = RealField(bp, 7, 2);
    // The fixed form is kept while label plus breakpoint text stay within kSideRowCountColumn
    // characters. Past that, the width-11 scientific form is used instead, so the count that
    // follows still starts at its column.
    if (bpLabel.size() + bpText.size() > report_layout::kSideRowCountColumn) {
        bpText = ScientificField(bp, 11);
    }
    // The fields are joined without separators; their own widths provide the spacing between
    // columns.
    return {bpLabel + bpText + row[0] + row[1] + row[2], row[3] + row[4] + row[5] + row[6],
            row[7] + row[8] + row[9]};
}

// For SSD 8 and n 3 this gives sqrt(8/2) = 2. When SSD is not positive or n is at most 1, SSD
// itself is returned unchanged, so a perfect fit reports 0.
double FunctionStDevYr(const CalculationState& state, int side) {
    const double ssd = state.SSDside[side];
    const double n = state.sums[side].n;
    return (ssd > 0 && n > 1) ? std::sqrt(ssd / (n - 1)) : ssd;
}

LevelShiftValues ComputeLevelShift(const CalculationState& state, int type, int nrOfData,
                                   double bp) {
    const double N = nrOfData;
    const double n1 = state.sums[0].n;
    const double n2 = state.sums[1].n;
    // p1 and p2 are each side's share of all data. Both are 0 when there are no data, so an empty
    // set gives zero shares instead of dividing by zero.
    const double p1 = N > 0 ? n1 / N : 0;
    const double p2 = N > 0 ? n2 / N : 0;
    const double yc1 = state.line[0].Yc;
    const double yc2 = state.line[1].Yc;
    LevelShiftValues v;
    // Type 4 takes the increase as (yc2 − yc1)·p1. With N 10, n1 4, yc1 5 and yc2 2 this is −1.2,
    // which is not positive, so the block stays unturned with pr 0.4. A positive increase switches
    // to the share p2 and an extrapolated level.
    if (type == 4) {
        v.inc = (yc2 - yc1) * p1;
        v.pr = p1;
        if (v.inc > 0) {
            const double s1 = state.line[0].slope;
            const double yext = s1 > 0 ? (bp - state.Xmin) * s1 + yc2 : 0;
            v.pr = p2;
            v.inc = (yext - yc2) * v.pr + (1 - v.pr) * (yext - yc1);
            v.turned = true;
        }
    } else {
        v.inc = (yc1 - yc2) * p2;
        v.pr = p2;
        if (v.inc < 0) {
            const double s2 = state.line[1].slope;
            const double yext = s2 > 0 ? (state.Xmax - bp) * s2 + yc1 : 0;
            v.pr = p1;
            v.inc = (yext - yc1) * v.pr + (1 - v.pr) * (yext - yc2);
            v.turned = true;
        }
    }
    // With n1 4, n2 6 and N 10, q = 24/1000 = 0.024, so stErrShare = sqrt(0.024) ≈ 0.155.
    const double q = N > 0 ? n1 * n2 / (N * N * N) : 0;
    // The variance of a side's mean level, StDevY²/n; it is 0 for an empty side.
    auto shareVariance = [&](int side) {
        const double n = state.sums[side].n;
        const double sd = state.stats[side].StDevY;
        return n > 0 ? (sd * sd) / n : 0.0;
    };
    // A turned type 4 uses side 1 for both terms, and a turned type 3 uses side 0 for both. Every
    // other case adds side 0 and side 1.
    const double vA = (type == 4 && v.turned) ? shareVariance(1) : shareVariance(0);
    const double vB = (type == 3 && v.turned) ? shareVariance(0) : shareVariance(1);
    // Checked case by case, w always equals the v.pr chosen above.
    const double w = type == 4 ? (v.turned ? p2 : p1) : (v.turned ? p1 : p2);
    const double dc = yc2 - yc1;
    v.errInc = std::sqrt((dc * dc) * q + (w * w) * (vA + vB));
    v.stErrShare = std::sqrt(q);
    return v;
}

DisconnectedValues ComputeDisconnected(const CalculationState& state, int nrOfData, double bp) {
    const double n1 = state.sums[0].n;
    const double n2 = state.sums[1].n;
    const FunctionLine& l1 = state.line[0];
    const FunctionLine& l2 = state.line[1];
    // The centre of both lines, weighted by their counts; it is 0 when both sides are empty.
    const double xw = (n1 + n2) > 0 ? (n1 * l1.Xc + n2 * l2.Xc) / (n1 + n2) : 0;
    const double N = nrOfData;
    const double den = N * (N - 2);
    // For N 12 with side SSDs 3 and 7, s2 = 10/120 ≈ 0.083. When N is 2 or less the denominator is
    // not positive, and kUndefinedVariance is used instead.
    const double s2 = den > 0 ? (state.SSDside[0] + state.SSDside[1]) / den : kUndefinedVariance;
    const double d = bp - xw;
    DisconnectedValues v;
    v.y1bp = l1.At(bp);
    v.y2bp = l2.At(bp);
    // Each error grows with the distance d between the breakpoint and the weighted centre, scaled
    // by that line's SE, on top of the pooled s2.
    v.stErrY1bp = std::sqrt((state.SE[0] * state.SE[0]) * (d * d) + s2);
    v.stErrY2bp = std::sqrt((state.SE[1] * state.SE[1]) * (d * d) + s2);
    return v;
}

} // namespace brekka
