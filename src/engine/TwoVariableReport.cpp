// SPDX-License-Identifier: GPL-3.0-or-later
// The two-variable report. The graph reader reads it back by line position and
// users' scripts depend on its layout, so every text stands exactly as users
// know it, slips included.
#include <cmath>
#include <initializer_list>

#include "data/ReportLayout.h"
#include "engine/ParameterBlock.h"
#include "engine/ReportFormat.h"
#include "engine/TwoVariableRegression.h"
#include "text/NumberFormat.h"

namespace brekka {

namespace layout = report_layout;

namespace {

// The shared sentence that every detail header written by WriteTwoVariableHeader uses to introduce
// its series names.
const char* const kTableBelow =
    " The table below gives the following series of values respectively:";

// " k " for the first type 2..6 set in `flags`, or the text for none.
std::string FirstTypeMark(const std::array<bool, 7>& flags, const char* none) {
    // Only types 2 to 6 are looked at, so the mark is always one digit. For example, with flags[4]
    // and flags[5] both set, the result is " 4 ", because the lowest set type wins.
    for (int k = 2; k <= 6; ++k) {
        if (flags[k]) {
            std::string mark(3, ' ');
            mark[1] = static_cast<char>('0' + k);
            return mark;
        }
    }
    // Reached when none of types 2 to 6 is set; the given text becomes the whole mark.
    return none;
}

} // namespace

bool TwoVariableEngine::StageVariableIsZ() const {
    // The first stage regresses on Z in sequence 2, the second stage and the
    // line between the variables on Z in sequence 1.
    if (two_.DetailStage == 1) {
        return two_.Sequence == 2;
    }
    // DetailStage 2 and 3 both land here. Any Sequence other than 1 or 2 gives false in both
    // branches.
    return two_.Sequence == 1;
}

// Writes the fixed opening text and the shared introduction, then the preference and exclusion
// lines for X and Z.
void TwoVariableEngine::WriteFileHeader() {
    auto line = [&](const std::string& text) { out_.WriteLine(text); };
    line(" Results of program BREKKA2 for the segmented linear regression of");
    line(" Y upon X and Z with X-breakpoint BP1 and Z-breakpoint BPz.");
    line(" The regression sequences are either:");
    line(" - Y upon X followed by the residuals YXr upon Z, or");
    line(" - Y upon Z followed by the residuals YXr upon X,");
    line(" whichever gives the best statistical explanation.");
    WriteReportIntroduction(
        out_, {data_.FileName, inputName_, data_.Title1, data_.Title2, state_.CriticalValue});
    const TypeChoices& x = settings_.XChoices;
    const TypeChoices& z = settings_.ZChoices;
    // The X and Z lines are written as a pair whenever either variable has a choice, so a variable
    // with none still gets its " Best of all" or " None" line.
    if (x.AnyPreferred() || z.AnyPreferred()) {
        line(" X-type preferred:" + FirstTypeMark(x.preferred, " Best of all"));
        line(" Z-type preferred:" + FirstTypeMark(z.preferred, " Best of all"));
    }
    if (x.AnyExcluded() || z.AnyExcluded()) {
        line(" X-type excluded:" + FirstTypeMark(x.excluded, " None"));
        line(" Z-type excluded:" + FirstTypeMark(z.excluded, " None"));
    }
    line("");
}

void TwoVariableEngine::WriteTwoVariableHeader() {
    // Sequence 0 means no regression sequence is under way, so the file header is written instead
    // of a stage header.
    if (two_.Sequence == 0) {
        WriteFileHeader();
        return;
    }
    auto lines = [&](std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            out_.WriteLine(text);
        }
    };
    // Any nonzero Sequence other than 1 takes the sequence-2 texts.
    const bool seq1 = two_.Sequence == 1;
    // HeaderKind 2 and 3 are handled first and return, so ResidualStageFlag only matters for the
    // other kinds.
    switch (two_.HeaderKind) {
    case 2:
        if (seq1) {
            // Unlike the HeaderKind 0 texts further down, the residual headers open with an empty
            // line.
            lines({"", " Regression of Y residuals (Yr) on Z without breakpoint (BPz=Zmin).",
                   " The second (Z) of two independent variables is used secondly.", kTableBelow,
                   "    Breakpoint(BPz)    number of data        Av.Yr         Av.Z",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Yr(Z=0)",
                   "      St.Dev.Yr          St.Dev.Yrr         St.Dev.Z", ""});
        } else {
            lines({"", " Regression of Y residuals (Yr) upon X without breakpoint (BPx=Xmin).",
                   " The first (X) of two independent variables is used secondly.", kTableBelow,
                   "    Breakpoint(BPx)    number of data        Av.Yr         Av.X",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Yr(X=0)",
                   "      St.Dev.Yr          St.Dev.Yrr         St.Dev.X", ""});
        }
        return;
    case 3:
        if (seq1) {
            lines({"", " Regression of Y residuals (Yr) on Z with optimal breakpoint (BPz).",
                   " The second (Z) of two independent variables is used secondly.", kTableBelow,
                   "    Breakpoint(BPz)    number of data        Av.Yr         Av.Z",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Yr(Z=0)",
                   "      St.Dev.Yr          St.Dev.Yrr         St.Dev.Z",
                   " for the data with Z-values smaller and greater than BPz followed",
                   " by the function parameters.", ""});
        } else {
            lines({"", " Regression of Y residuals (Yr) on X with optimal breakpoint (BPx)",
                   " The first (X) of two independent variables is used secondly.", kTableBelow,
                   "    Breakpoint(BPx)    number of data        Av.Yr         Av.X",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Yr(X=0)",
                   "      St.Dev.Yr          St.Dev.Yrr         St.Dev.X",
                   " for the data with Z-values smaller and greater than BPz followed",
                   " by the function parameters.", ""});
        }
        return;
    default:
        break;
    }
    // The flag marks the regression between the two independent variables. Its header names the
    // variable regressed on as the one without a breakpoint.
    if (two_.ResidualStageFlag) {
        if (seq1) {
            lines({"", " Regression of X upon Z without breakpoint (BPz=Zmin).",
                   " This analyzes the relation between the independent variables.", kTableBelow,
                   "    Breakpoint(BPz)    number of data        Av.X          Av.Z",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       X(Z=0)",
                   "      St.Dev.X           St.Dev.Zr         St.Dev.Z", ""});
        } else {
            lines({"", " Regression of Z upon X without breakpoint (BPx=Xmin).",
                   " This analyzes the relation between the independent variables.", kTableBelow,
                   "    Breakpoint(BPx)    number of data        Av.Z          Av.X",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Z(X=0)",
                   "      St.Dev.Z           St.Dev.Xr         St.Dev.X", ""});
        }
        return;
    }
    // Kind 0 is the first stage without a breakpoint. Any kind other than 0, 2 or 3 falls through
    // to the breakpoint headers below.
    if (two_.HeaderKind == 0) {
        if (seq1) {
            lines({" Regression of Y upon X without breakpoint (BPx=Xmin).",
                   " The first (X) of two independent variables is used firstly.", kTableBelow,
                   "    Breakpoint(BPx)    number of data        Av.Y          Av.X",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(X=0)",
                   "      St.Dev.Y           St.Dev.Yr         St.Dev.X", ""});
        } else {
            lines({" Regression of Y upon Z without breakpoint (BPz=Zmin).",
                   " The second (Z) of two independent variables is used firstly.", kTableBelow,
                   "    Breakpoint(BPz)    number of data        Av.Y          Av.Z",
                   "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(Z=0)",
                   "      St.Dev.Y           St.Dev.Yr         St.Dev.Z", ""});
        }
    } else if (seq1) {
        lines({"", " Regression of Y on X with optimal breakpoint (BPx).",
               " The first (X) of two independent variables is used firstly.", kTableBelow,
               "    Breakpoint(BPx)    number of data        Av.Y          Av.X",
               "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(Z=0)",
               "      St.Dev.Y           St.Dev.Yr         St.Dev.Z",
               " for the data with X-values smaller and greater than BPx followed",
               " by the function parameters.", ""});
    } else {
        lines({"", " The second (Z) of two independent variables is used firstly.", kTableBelow,
               "    Breakpoint(BPz)    number of data        Av.Y          Av.Z",
               "    Regr.Coeff.(RC)    Corr.Coeff.Sq.      St.Dev.RC       Y(Z=0)",
               "      St.Dev.Y           St.Dev.Yr         St.Dev.X",
               " for the data with Z-values smaller and greater than BPz followed",
               " by the function parameters.", ""});
    }
}

// t is the regression type and bp the breakpoint.
void TwoVariableEngine::WriteTwoVariableDetails(int t, double bp) {
    const int N = data_.NrOfData;
    CalculationState& s = state_;

    s.EvaluateSidesForReport(Y(), X(), bp);
    const CalculationState::Margins margins = s.RegressionMargins();

    // A single line whose lower margin at index 1 is below zero is demoted to the horizontal type
    // 0. This is recorded in the stage result only for DetailStage 1 or 3. The local t and the
    // line's slope follow, so everything below reports type 0.
    if (t == 1 && margins.lower[1] < 0) {
        bool turned = false;
        if (two_.DetailStage == 1 && two_.first.type == 1) {
            two_.first.type = 0;
            turned = true;
        } else if (two_.DetailStage == 3 && two_.second.type == 1) {
            two_.second.type = 0;
            turned = true;
        }
        if (turned) {
            t = 0;
            s.line[1].slope = 0;
        }
    }

    // Computed before ConstructReportedFunction runs. The value only reaches the breakpoint
    // parameter block.
    const double stDevDiffYav = s.StDevDifferenceOfAverages();
    s.ConstructReportedFunction(t, two_.reportMethod, bp);
    // Only type 6, two free slopes, has its slopes tested against the margins.
    if (t == 6) {
        s.RemoveInsignificantSlopes(margins);
    }

    const std::span<const double> y = Y();
    const std::span<const double> x = X();
    // Points with x equal to bp count on side 1; for example, with bp = 5, x = 5 gives k = 1. When
    // bp is the data minimum, no x lies below it, so every point falls on side 1.
    for (int i = 0; i < N; ++i) {
        const int k = x[i] < bp ? 0 : 1;
        const double r = y[i] - s.line[k].At(x[i]);
        // These residuals are kept for WriteTwoVariableSummary, which regresses them on the second
        // variable.
        if (two_.KeepResidualsFlag) {
            two_.FirstResiduals[i] = r;
        }
        s.SSDside[k] += r * r;
    }
    // For types 0 and 1 the side-1 statistics serve as whole-data figures. For example, N = 10 and
    // StDevX = 2 give NTimesVarXAll = 40.
    if (t < 2) {
        s.SSYtot = s.stats[1].SSY;
        const double sdx = s.stats[1].StDevX;
        s.AverageXAll = s.stats[1].AvX;
        s.NTimesVarXAll = N * (sdx * sdx);
        two_.lastSSYall = s.stats[1].SSY;
        two_.lastSSDline = s.stats[1].SSD;
    }
    const double ssdFunction = s.SSDside[0] + s.SSDside[1];
    two_.lastSSDfunction = ssdFunction;
    const double ce = s.ExplainedFraction(ssdFunction);

    const bool z = StageVariableIsZ();
    const std::string bpLabel = z ? " BPz=" : " BPx=";
    // The lower-side table is written only for breakpoint types, and not for DetailStage 2. The
    // upper side is always written, but it gets its "Data with ... >" title only when t >= 2.
    if (t >= 2 && two_.DetailStage != 2) {
        out_.WriteLine(z ? " Data with Z < BPz :" : " Data with X < BPx :");
        for (const std::string& row : SideTableRows(bpLabel, bp, FormatParameterRow(s, 0))) {
            out_.WriteLine(row);
        }
    }
    if (t >= 2) {
        out_.WriteLine(z ? " Data with Z > BPz :" : " Data with X > BPx :");
    }
    for (const std::string& row : SideTableRows(bpLabel, bp, FormatParameterRow(s, 1))) {
        out_.WriteLine(row);
    }

    // These are the first-stage breakpoint header (kind 1 outside the residual stage) and the
    // residual breakpoint header (kind 3). Only these get the parameter block, and only for
    // breakpoint types.
    const bool breakpointStage =
        (two_.HeaderKind == 1 && !two_.ResidualStageFlag) || two_.HeaderKind == 3;
    if (breakpointStage && t >= 2) {
        const ParameterBlockInput block{t, two_.reportMethod, bp, ce, stDevDiffYav, N, z};
        WriteBreakpointParameters(out_, s, Y(), X(), block, ReportWording::TwoVariables);
    }
}

namespace {

// Type line of a stage in the summary: the prefix names the stage and sequence.
std::string StageTypeLine(const std::string& prefix, int type, bool slipOfFirstLine) {
    // Any type outside 0 to 5, negatives included, gets the type 6 text.
    switch (type) {
    case 0:
        return prefix + "0  - a horizontal regression line, no breakpoint found.";
    case 1:
        return prefix + "1  - a single regression line, no breakpoint found.";
    case 2:
        // Only WriteTwoVariableSummary's first-stage line in sequence 1 passes true. Its text must
        // stay as written because the layout is read back by position.
        return prefix + (slipOfFirstLine
                             ? "2  - two connected segements with lines of different slope."
                             : "2  - two connected segments with lines of different slope.");
    case 3:
        return prefix + "3  - first a horizontal segment, then sloping.";
    case 4:
        return prefix + "4  - first a sloping segment, then horizontal.";
    case 5:
        return prefix + "5  - two segments with horiz. lines at diff. levels.";
    default:
        return prefix + "6  - two disconnected, sloping segments.";
    }
}

// 0 stands in for a slope whose defining points coincide.
double SlopeThrough(double rise, double run) {
    // For example, rise 3 with run 0 gives 0 rather than a division by zero.
    return run != 0 ? rise / run : 0.0;
}

} // namespace

// Refits one stage on y against x with the stage's breakpoint, type and method. It then bends the
// two side lines into that type's shape. The value of a line at bp is (bp - Xc) * slope + Yc. It
// leaves minimum and maximum in s.Xmin and s.Xmax, which the caller must restore.
std::array<FunctionLine, 2> TwoVariableEngine::StageFunction(std::span<const double> y,
                                                             std::span<const double> x,
                                                             double minimum, double maximum,
                                                             const StageResult& stage) {
    CalculationState& s = state_;
    s.Xmin = minimum;
    s.Xmax = maximum;
    double bp = stage.bp;
    double ce = 0;
    int type = stage.type;
    s.FitBreakpoint(y, x, bp, ce, type, stage.method);
    // Resets bp to the stage's recorded breakpoint, so the lines below are shaped at that value
    // whatever the fit leaves in bp.
    bp = stage.bp;
    FunctionLine l1 = s.line[0];
    FunctionLine l2 = s.line[1];
    // The shape follows stage.type, not the local type handed to the fit.
    switch (stage.type) {
    case 0:
    case 1:
        if (stage.type == 0) {
            l2.slope = 0;
        }
        // For types 0 and 1 the lower line is zeroed, so it adds nothing to the summary constants
        // built from it.
        l1.slope = 0;
        l1.Yc = 0;
        break;
    // Method 1 keeps the lower line and turns the upper one through the lower line's value at bp;
    // other methods do the reverse. For example, l1 (Xc 2, Yc 4, slope 1) and bp 5 give ybp 7.
    // With l2 at Xc 8, Yc 10, the slope is then (10 - 7) / (8 - 5) = 1.
    case 2:
        if (stage.method == 1) {
            const double ybp = (bp - l1.Xc) * l1.slope + l1.Yc;
            l2.slope = SlopeThrough(ybp - l2.Yc, bp - l2.Xc);
        } else {
            const double ybp = (bp - l2.Xc) * l2.slope + l2.Yc;
            l1.slope = SlopeThrough(ybp - l1.Yc, bp - l1.Xc);
        }
        break;
    // With method 2 the upper line is turned through the horizontal level at bp. Otherwise the
    // level is lifted to the upper line's value at bp.
    case 3:
        l1.slope = 0;
        if (stage.method == 2) {
            l2.slope = SlopeThrough(l2.Yc - l1.Yc, l2.Xc - bp);
        } else {
            l1.Yc = (bp - l2.Xc) * l2.slope + l2.Yc;
        }
        break;
    // This mirrors type 3, with the sloping segment first and the horizontal one after it.
    case 4:
        l2.slope = 0;
        if (stage.method == 2) {
            l1.slope = SlopeThrough(l2.Yc - l1.Yc, bp - l1.Xc);
        } else {
            l2.Yc = (bp - l1.Xc) * l1.slope + l1.Yc;
        }
        break;
    case 5:
        l1.slope = 0;
        l2.slope = 0;
        break;
    // Type 6, and any unlisted type, drops each slope that is not significant. For example, with
    // CriticalValue 2.1 and SE 0.5, a slope of 0.9 is below 1.05 and becomes 0.
    default:
        s.BreakpointStatistics(6, stage.method, bp);
        if (std::fabs(l1.slope) < s.CriticalValue * s.SE[0]) {
            l1.slope = 0;
        }
        if (std::fabs(l2.slope) < s.CriticalValue * s.SE[1]) {
            l2.slope = 0;
        }
        break;
    }
    return {l1, l2};
}

// Reads two_.FirstResiduals, which WriteTwoVariableDetails fills only while KeepResidualsFlag is
// set.
void TwoVariableEngine::WriteTwoVariableSummary() {
    auto line = [&](const std::string& text) { out_.WriteLine(text); };
    const bool seq1 = two_.Sequence == 1;
    const StageResult& first = two_.first;
    const StageResult& second = two_.second;

    line("");
    line(seq1 ? " SUMMARY OF THE Y-X-Z REGRESSION." : " SUMMARY OF THE Y-Z-X REGRESSION.");
    // Selects the row of the two-by-two label tables: row 0 for sequence 1, row 1 otherwise.
    const int sequence = seq1 ? 0 : 1;
    const auto stageLabel = [&](const std::string_view(&labels)[2][2], int stage) {
        return std::string(labels[sequence][stage]);
    };
    line(StageTypeLine(stageLabel(layout::kStageTypeLabel, 0) + " ", first.type, seq1));
    line(StageTypeLine(stageLabel(layout::kStageTypeLabel, 1) + " ", second.type, false));
    // The method line appears only for types 3 and 4.
    if (first.type == 3 || first.type == 4) {
        line(stageLabel(layout::kStageMethodLabel, 0) + IntField(first.method, 2));
    }
    if (second.type == 3 || second.type == 4) {
        line(stageLabel(layout::kStageMethodLabel, 1) + IntField(second.method, 2));
    }
    line(" (See help functions on Intro tabsheet)");
    line("");
    // The first stage's variable is X in sequence 1, Z in sequence 2.
    line(std::string(layout::kStageBreakpointLabel[sequence]) + E("%11.4e", first.bp));
    // The second stage's variable takes the other label row.
    line(std::string(layout::kStageBreakpointLabel[1 - sequence]) + E("%11.4e", second.bp));
    line("");
    line(" There are four regression equations:");
    line("");
    if (seq1) {
        line(" when  X<BPx  and  Z<BPz :    Y = As.X + Bs.Z + Css");
        line(" when  X<BPx  and  Z>BPz :    Y = As.X + Bg.Z + Csg");
        line(" when  X>BPx  and  Z<BPz :    Y = Ag.X + Bs.Z + Cgs");
        line(" when  X>BPx  and  Z>BPz :    Y = Ag.X + Bg.Z + Cgg");
    } else {
        line(" when  Z<BPz  and  X<BPx :    Y = As.Z + Bs.X + Css");
        line(" when  Z<BPz  and  X>BPx :    Y = As.Z + Bg.X + Csg");
        line(" when  Z>BPz  and  X<BPx :    Y = Ag.Z + Bs.X + Cgs");
        line(" when  Z>BPz  and  X>BPx :    Y = Ag.z + Bg.X + Cgg");
    }

    // Combined equations: the first-stage function of U plus the second-stage
    // function of V.
    const double xmin = state_.Xmin;
    const double xmax = state_.Xmax;
    // U is the first-stage variable and V the second. The X range lives in state_, the Z range in
    // two_.
    const std::vector<double>& U = seq1 ? data_.XData : data_.ZData;
    const std::vector<double>& V = seq1 ? data_.ZData : data_.XData;
    const double uMin = seq1 ? xmin : two_.Zmin;
    const double uMax = seq1 ? xmax : two_.Zmax;
    const double vMin = seq1 ? two_.Zmin : xmin;
    const double vMax = seq1 ? two_.Zmax : xmax;
    // The first stage fits Y on U; the second fits the first-stage residuals on V.
    const auto a = StageFunction(data_.YData, U, uMin, uMax, first);
    const auto b = StageFunction(two_.FirstResiduals, V, vMin, vMax, second);
    // StageFunction overwrote the range in state_, so the X range is put back.
    state_.Xmin = xmin;
    state_.Xmax = xmax;

    const double As = a[0].slope;
    const double Ag = a[1].slope;
    const double Bs = b[0].slope;
    const double Bg = b[1].slope;
    // Each constant folds both lines into one plane, written as Yc + slope * (value - Xc). For
    // example, a[0] (Yc 3, Xc 1, As 2) and b[0] (Yc 0.5, Xc 4, Bs 0.25) give Css = 3 + 0.5 - 2 - 1
    // = 0.5.
    const double Css = a[0].Yc + b[0].Yc - As * a[0].Xc - Bs * b[0].Xc;
    const double Csg = a[0].Yc + b[1].Yc - As * a[0].Xc - Bg * b[1].Xc;
    const double Cgs = a[1].Yc + b[0].Yc - Ag * a[1].Xc - Bs * b[0].Xc;
    const double Cgg = a[1].Yc + b[1].Yc - Ag * a[1].Xc - Bg * b[1].Xc;

    const int N = data_.NrOfData;
    two_.KeptY.assign(N, 0.0);
    double sumY = 0;
    for (int i = 0; i < N; ++i) {
        sumY += data_.YData[i];
    }
    // With no data the average is 0 and both loops are skipped.
    const double yav = N > 0 ? sumY / N : 0;
    double ssResidual = 0;
    double ssTotal = 0;
    for (int i = 0; i < N; ++i) {
        // A value equal to its breakpoint uses the greater side's slope and constant.
        const bool uSmall = U[i] < first.bp;
        const bool vSmall = V[i] < second.bp;
        double ycalc;
        if (uSmall) {
            ycalc = vSmall ? As * U[i] + Bs * V[i] + Css : As * U[i] + Bg * V[i] + Csg;
        } else {
            ycalc = vSmall ? Ag * U[i] + Bs * V[i] + Cgs : Ag * U[i] + Bg * V[i] + Cgg;
        }
        two_.KeptY[i] = ycalc;
        const double r = data_.YData[i] - ycalc;
        const double d = data_.YData[i] - yav;
        ssResidual += r * r;
        ssTotal += d * d;
    }
    // The overall explained fraction is 1 - SSresidual / SStotal; for example, 2 over 8 gives
    // 0.75. It is 0 when all Y values are equal.
    two_.OverallCE = ssTotal != 0 ? 1 - ssResidual / ssTotal : 0;

    line("");
    line("      As =" + E("%11.3e", As) + "        Bs =" + E("%11.3e", Bs));
    line("      Ag =" + E("%11.3e", Ag) + "        Bg =" + E("%11.3e", Bg));
    line("     Css =" + E("%11.3e", Css) + "       Csg =" + E("%11.3e", Csg));
    line("     Cgs =" + E("%11.3e", Cgs) + "       Cgg =" + E("%11.3e", Cgg));
    line("");
    line(std::string(layout::kOverallCELabel) + E("%10.3e", two_.OverallCE));
    line("");
    line(seq1 ? " Serial        Yobs         X          YXr          Z          Ycalc"
              : " Serial        Yobs         Z          YZr          X         Ycalc");
    line(" " + std::string(67, '-'));
    std::string row;
    // The row buffer is reused for each point. It holds a 1-based serial in 4 columns, five
    // blanks, then Yobs, the first variable, the first-stage residual, the second variable and
    // Ycalc in 12 columns each.
    for (int i = 0; i < N; ++i) {
        row.clear();
        AppendIntField(row, i + 1, 4);
        row += "     ";
        for (double value : {data_.YData[i], U[i], two_.FirstResiduals[i], V[i], two_.KeptY[i]}) {
            AppendPattern(row, "%12.3e", value);
        }
        line(row);
    }
}

} // namespace brekka
