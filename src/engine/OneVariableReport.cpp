// SPDX-License-Identifier: GPL-3.0-or-later
// The one-variable report. Its line order and the character positions of its
// numbers are read back by the graph reader, and users compare reports across
// versions: every text below stands exactly as users know it.
#include <cmath>

#include "data/ReportLayout.h"
#include "engine/OneVariableRegression.h"
#include "engine/ParameterBlock.h"
#include "engine/ReportFormat.h"
#include "text/NumberFormat.h"

namespace brekka {

namespace layout = report_layout;

namespace {
// " k " for every type 2..6 set in `flags`.
std::string TypeMarks(const std::array<bool, 7>& flags) {
    // Collects the marks in the order 2 to 6, so a flag array with only [2] and [5] set gives " 2
    // 5 ". Entries 0 and 1 are never read, so types 0 and 1 cannot be listed as excluded or
    // preferred.
    std::string marks;
    for (int k = 2; k <= 6; ++k) {
        if (flags[k]) {
            marks += ' ';
            marks += static_cast<char>('0' + k);
            marks += ' ';
        }
    }
    return marks;
}
} // namespace

// Kind 1 writes the opening: a title naming X or Z, the introduction, the excluded and preferred
// type lists, and a blank line. Kind 2 writes the heading of the table without a breakpoint. Any
// other kind writes the heading of the table with the optimal breakpoint.
void OneVariableEngine::WriteReportHeader(int kind) {
    // VarOption 2 puts Z in the place of X. VarOption 1 selects the "first of two independent
    // variables" wording, and any other value selects the single-variable wording.
    const int option = data_.VarOption;
    const bool z = ZInXPlace();
    auto line = [&](const std::string& text) { out_.WriteLine(text); };
    if (kind == 1) {
        if (z) {
            line(" Results of program Brekka for the segmented linear regression of Y upon Z.");
            line(" Z is the second of two independent variables.");
        } else {
            line(" Results of program Brekka for the segmented linear regression of Y upon X.");
            line(option == 1 ? " X is the first of two independent variables."
                             : " Y is the dependent variable.");
        }
        // The introduction names the report file: the data file's name with its extension turned
        // into ".out".
        WriteReportIntroduction(out_, {ChangeFileExt(data_.FileName, ".out"), inputName_,
                                       data_.Title1, data_.Title2, state_.CriticalValue});
        const TypeChoices& choices = Choices();
        if (choices.AnyExcluded()) {
            line((z ? " Z-type excluded:" : " X-type excluded:") + TypeMarks(choices.excluded));
        }
        if (choices.AnyPreferred()) {
            line((z ? " Z-type preferred:" : " X-type preferred:") + TypeMarks(choices.preferred));
        }
        line("");
        return;
    }

    // The X wording of kind 2 and of the later heading shares this line. The Z wording always says
    // "second of two" instead.
    const char* optionLine = option == 1 ? " The first (X) of two independent variables is used."
                                         : " X is the independent variable.";
    if (kind == 2) {
        if (z) {
            line(" Regression of Y upon Z without breakpoint (BPz=Zmin).");
            line(" The second (Z) of two independent variables is used.");
            line(" The table below gives the following series of values respectively:");
            line("    Breakpoint(BPz)    number of data        Av.Y          Av.Z");
            line("    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC      Y(Z=0)");
            line("      St.Dev.Y           St.Dev.Yr         St.Dev.Z");
        } else {
            line(" Regression of Y upon X without breakpoint (BPx=Xmin).");
            line(optionLine);
            line(" The table below gives the following series of values respectively:");
            line("    Breakpoint(BPx)    number of data        Av.Y          Av.X");
            line("    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC      Y(X=0)");
            line("      St.Dev.Y           St.Dev.Yr         St.Dev.X");
        }
        return;
    }

    // The negated comparison also returns when BestBP or Xmin is NaN. A breakpoint at or below
    // Xmin means no break was found, so no breakpoint heading is written.
    if (!(state_.BestBP > state_.Xmin)) {
        return;
    }
    line("");
    if (z) {
        line(" Results of regression of Y upon Z with optimal breakpoint (BPz)");
        line(" The second (Z) of two independent variables is used.");
        line(" The table below gives the following series of values respectively:");
        line("    Breakpoint(BPz)    number of data        Av.Y          Av.Z");
        line("    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(Z=0)");
        line("      St.Dev.Y           St.Dev.Yr         St.Dev.Z");
        line(" for the data with X-values smaller and greater than BPz followed");
    } else {
        line(" Results of regression of Y upon X with optimal breakpoint (BPx)");
        line(optionLine);
        line(" The table below gives the following series of values respectively:");
        line("    Breakpoint(BPx)    number of data        Av.Y          Av.X");
        line("    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(X=0)");
        line("      St.Dev.Y           St.Dev.Yr         St.Dev.X");
        line(" for the data with X-values smaller and greater  than BPx followed");
    }
    line(" by the function parameters.");
}

// Evaluates both sides at bp and settles the separation flag and chosen type. It then builds the
// reported function and sets Type6Kind for type 6. Next it sums residuals into the coefficient of
// explanation, writes the .var lines and the side tables, and writes the parameter block last.
void OneVariableEngine::WriteReportDetails(double bp, int t) {
    const int N = data_.NrOfData;
    const double T = state_.CriticalValue;
    const bool z = ZInXPlace();
    CalculationState& s = state_;

    // The evaluation is repeated without a restart; a side with fewer than 3
    // data keeps the statistics it held.
    s.EvaluateSidesForReport(Y(), X(), bp);
    const CalculationState::Margins margins = s.RegressionMargins();

    // A type 1 fit whose lower margin on the second side falls below zero loses its separation. If
    // type 1 was the chosen type, it becomes type 0 with a zero slope. Type 0 leaves
    // SeparationFlag as it was.
    if (t == 1 && margins.lower[1] < 0) {
        s.SeparationFlag = false;
        if (s.chosenType == 1) {
            s.chosenType = 0;
            s.line[1].slope = 0;
        }
    }
    if (t >= 2) {
        s.SeparationFlag = true;
    }

    const double stDevDiffYav = s.StDevDifferenceOfAverages();
    s.ConstructReportedFunction(t, s.chosenMethod, bp);

    // Once insignificant slopes are zeroed, one zero slope makes kind 2. Two slopes of the same
    // sign are tested for being parallel.
    if (t == 6) {
        s.RemoveInsignificantSlopes(margins);
        double& s1 = s.line[0].slope;
        double& s2 = s.line[1].slope;
        Type6Kind = (s1 == 0 || s2 == 0) ? 2 : 1;
        if ((s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0)) {
            // Standard errors of the side regressions' slopes.
            double se[2];
            for (int k = 0; k < 2; ++k) {
                const SideStatistics& st = s.stats[k];
                const double n = s.sums[k].n;
                // For example, n=10, SSD=8 and SSX=4 give sqrt(8/(8·4)) = 0.5. Fewer than 3 data,
                // a zero SSX or a negative SSD give 1000 instead.
                se[k] = (n > 2 && st.SSX != 0 && st.SSD >= 0)
                            ? std::sqrt(st.SSD / ((n - 2) * st.SSX))
                            : 1000.0;
            }
            // For example, s1=2, s2=2.5, se 0.04 and 0.05, T=2: the limit is 2·sqrt(0.09) = 0.6,
            // which exceeds the difference 0.5. Since se[0] < se[1], s1 becomes 2.5. The slope of
            // the side with the larger error is copied to the other (side 0's on a tie), and kind
            // 3 is set.
            if (std::fabs(s1 - s2) < T * std::sqrt(se[0] + se[1])) {
                if (se[0] >= se[1]) {
                    s2 = s1;
                } else {
                    s1 = s2;
                }
                Type6Kind = 3;
            }
        }
    }

    s.SumResiduals(Y(), X(), bp);
    const double ssdFunction = s.SSDside[0] + s.SSDside[1];
    const double ce = s.ExplainedFraction(ssdFunction);
    // Each call overwrites this value, so after the run it holds the value of the last details
    // written.
    ReportedCE = ce; // the last details are those of the reported function

    // With one line, the second side's statistics cover all data. The total is N times the
    // variance, e.g. N=20 and StDevX=1.5 give 45.
    if (t == 1) {
        const double sdx = s.stats[1].StDevX;
        s.AverageXAll = s.stats[1].AvX;
        s.NTimesVarXAll = N * (sdx * sdx);
    }

    // The .var record differs by case. With a break it gets the breakpoint and the function's
    // residual sum of squares. Without one it gets " 1", N, SSY and SSD, plus " -99999" for types
    // 0 and 1.
    const bool withBreakpoint = bp > s.Xmin;
    if (withBreakpoint) {
        var_.WriteLine(RealField(bp, 12, 3));
        var_.WriteLine(RealField(ssdFunction, 12, 3));
    }

    const std::string bpLabel = z ? " BPz=" : " BPx=";
    // Type 3 prints the first side's table even when bp is not above Xmin. A one-sided report
    // replaces the second side's caption with a blank line.
    const bool twoSided = withBreakpoint || t == 3;
    const RowText side1 = FormatParameterRow(s, 0);
    if (twoSided) {
        out_.WriteLine("");
        out_.WriteLine(z ? " Data with Z < BPz :" : " Data with X < BPx :");
        for (const std::string& row : SideTableRows(bpLabel, bp, side1)) {
            out_.WriteLine(row);
        }
    }
    const RowText side2 = FormatParameterRow(s, 1);
    out_.WriteLine(twoSided ? (z ? " Data with Z > BPz :" : " Data with X > BPx :") : "");
    for (const std::string& row : SideTableRows(bpLabel, bp, side2)) {
        out_.WriteLine(row);
    }

    if (!withBreakpoint) {
        var_.WriteLine(" 1");
        var_.WriteLine(IntField(N, 5));
        var_.WriteLine(E("%12.3e", s.stats[1].SSY));
        var_.WriteLine(E("%12.3e", s.stats[1].SSD));
        if (s.chosenType < 2) {
            var_.WriteLine(" -99999");
        }
    }

    // WriteBreakpointParameters recomputes the breakpoint statistics in state_ before the block is
    // printed. For type 6 that includes StErrBP, which WriteSummary later keeps.
    const ParameterBlockInput block{t, s.chosenMethod, bp, ce, stDevDiffYav, N, z};
    WriteBreakpointParameters(out_, s, Y(), X(), block, ReportWording::OneVariable);
    if (twoSided) {
        out_.WriteLine("");
    }
}

// First warns when the breakpoint's confidence interval reaches past the data range. It then
// writes the summary: the function type as reported, the equations, and the table of observed and
// calculated Y.
void OneVariableEngine::WriteSummary() {
    CalculationState& s = state_;
    const double T = s.CriticalValue;
    const bool z = ZInXPlace();
    auto V = [z](const char* x, const char* zText) { return std::string(z ? zText : x); };
    auto line = [&](const std::string& text) { out_.WriteLine(text); };
    const int type = s.chosenType;

    if (type != 5 && type != 6) {
        // For example, BestBP=5, StErrBP=1 and T=2.2 give 2.8 to 7.2. With Xmin=3 the warning is
        // shown. It goes to the message sink only, not into the report.
        const double lower = s.BestBP - T * s.StErrBP;
        const double upper = s.BestBP + T * s.StErrBP;
        if (lower < s.Xmin || upper > s.Xmax) {
            data_.Messages().ShowMessage("The confidence interval of the breakpoint is very "
                                         "wide. The breakpoint may be insignificant.");
        }
    }

    line("");
    line(V(" SUMMARY OF THE Y-X REGRESSION.", " SUMMARY OF THE Y-Z REGRESSION."));
    const std::string methodLine =
        std::string(layout::kCalcMethodLabel) + IntField(s.chosenMethod, 2);
    auto typeLine = [&](const char* text) { line(std::string(layout::kFunctionTypeLabel) + text); };
    switch (type) {
    case 0:
        typeLine(" 0  - a horizontal regression line, no breakpoint found.");
        break;
    case 1:
        typeLine(" 1  - a single regression line, no breakpoint found.");
        break;
    case 2:
        typeLine(" 2  - two connected segments with lines of different slope.");
        line(methodLine);
        break;
    case 3:
        typeLine(" 3  - first a horizontal segment, then sloping.");
        line(methodLine);
        break;
    case 4:
        typeLine(" 4  - first a sloping segment, then horizontal.");
        line(methodLine);
        break;
    case 5:
        typeLine(" 5  - two segments with horiz. lines at diff. levels.");
        break;
    // Type 6, or any other value, is numbered by Type6Kind. Kind 2 prints 6, kind 3 prints 7, and
    // kind 1 or any other value prints 8.
    default:
        if (Type6Kind == 2) {
            typeLine(" 6  - two disconnected, segments, one horizontal.");
        } else if (Type6Kind == 3) {
            typeLine(" 7  - two disconnected, parallel segments.");
        } else {
            typeLine(" 8  - two disconnected, sloping segments.");
        }
        break;
    }
    line(" See help functions on Intro tabsheet");

    // The equations come from the function lines of the last details, shaped
    // once more for the chosen type.
    if (type == 0) {
        s.line[1].slope = 0;
    } else if (type >= 2 && type <= 5) {
        s.ConstructReportedFunction(type, s.chosenMethod, s.BestBP);
    } else if (type == 6) {
        const double reportedStErrBP = s.StErrBP;
        s.BreakpointStatistics(6, s.chosenMethod, s.BestBP);
        s.StErrBP = reportedStErrBP;
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(s.line[k].slope) - T * s.SE[k] < 0) {
                s.line[k].slope = 0;
            }
        }
    }
    const double As = s.line[0].slope;
    const double Ag = s.line[1].slope;
    // Each intercept passes through its line's centre point. For example, Yc=10, Xc=4 and slope 2
    // give C=2.
    const double Cs = s.line[0].Yc - As * s.line[0].Xc;
    const double Cg = s.line[1].Yc - Ag * s.line[1].Xc;

    line("");
    // Types 0 and 1 print only the line of index 1, where the details left the fit over all data.
    if (type < 2) {
        line(V(" The regression equation is:  Y = A.X + C",
               " The regression equation is:  Y = A.Z + C"));
        line("");
        line(std::string(layout::kOneLineSlopeLabel) + E("%10.3e", Ag) +
             "     C = " + E("%10.3e", Cg));
    } else {
        line(std::string(layout::kOptimalBreakpointLabel[z ? 1 : 0]) + E("%11.4e", s.BestBP));
        line("");
        line(" There are two regression equations:");
        line("");
        line(V(" when X is smaller than BPx:  Y = AsX + Cs",
               " when Z is smaller than BPz:  Y = AsZ + Cs"));
        line(V(" when X is greater than BPx:  Y = AgX + Cg",
               " when Z is greater than BPz:  Y = AgZ + Cg"));
        line("");
        line(std::string(layout::kTwoLineSlopeLabel) + E("%10.3e", As) +
             "       Ag = " + E("%10.3e", Ag));
        line("     Cs = " + E("%10.3e", Cs) + "       Cg = " + E("%10.3e", Cg));
    }

    line("");
    line(V(" Serial        Yobs          X         Ycalc",
           " Serial        Yobs          Z         Ycalc"));
    line(" ----------------------------------------------");
    const int N = data_.NrOfData;
    std::string row;
    for (int i = 0; i < N; ++i) {
        const double x = data_.XData[i];
        // A point exactly at BestBP is calculated with the greater side's line.
        const double ycalc = x < s.BestBP ? As * x + Cs : Ag * x + Cg;
        row.clear();
        // Serial in 4 places and six blanks, then Y, X and Ycalc in 12 places each. These widths
        // fix the character positions of every row.
        AppendIntField(row, i + 1, 4);
        row += "      ";
        AppendPattern(row, "%12.3e", data_.YData[i]);
        AppendPattern(row, "%12.4e", x);
        AppendPattern(row, "%12.3e", ycalc);
        line(row);
    }
}

} // namespace brekka
