// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParameterBlock.h"

#include <string>

#include "engine/ReportFormat.h"
#include "engine/evidence/Evidence.h"
#include "text/NumberFormat.h"

namespace brekka {

namespace {

// Where the two reports word the block apart. Each field names the one
// difference it carries; everything else is printed alike.
struct Wording {
    // Type 2: the rest of the slope heading after "Slope < BPx", for X and for Z.
    const char* slopeHeadingTail[2];
    // Type 2: whether "Y at BPx" names the Z breakpoint in a Z report.
    bool ybpHeadingFollowsVariable;
    // Types 3 and 4: the share and increase headings, "%" standing for < or >.
    const char* shareHeading;
    // Type 4 of Z: the Ybp heading one blank closer when the block is not turned.
    bool narrowZYbpHeading;
    // Types 3 and 4: St.Dev.Yr of both sides, or of the first side only.
    bool stDevYrOfBothSides;
    // Types 3 and 4: the blanks between the last slope and its error.
    const char* lastSlopeGap;
    // Type 5 of X: the first heading names St.Err.BP (no value follows it).
    bool type5NamesStErrBP;
    // Type 6: St.Err.BP printed beside Y1bp.
    bool type6StErrBP;
    // Type 6: the heading of the second row.
    const char* type6SecondHeading;
};

constexpr Wording kOneVariable{
    {"        St.Err.Slope        method", "        St.Err.Slope        method"},
    false,
    "              N%/Nt      increase Yi",
    true,
    true,
    "         ",
    true,
    true,
    "       Y2bp              St.Err.Y2bp      Expl.Coeff.",
};

constexpr Wording kTwoVariables{
    {"        St.Err.slope        Method", "        St.Err.Slope        Method"},
    true,
    "             N%/Nt       Increase Yi",
    false,
    false,
    "        ",
    false,
    false,
    "       Y2bp              St.Err.Y2bp       Expl.Coeff.",
};

// `text` with every "BPx" turned into "BPz" for a Z breakpoint.
std::string ForVariable(std::string text, bool z) {
    if (z) {
        for (size_t at = text.find("BPx"); at != std::string::npos; at = text.find("BPx", at)) {
            text[at + 2] = 'z';
        }
    }
    return text;
}

// `text` with its "%" turned into `relation`.
std::string WithRelation(std::string text, char relation) {
    text[text.find('%')] = relation;
    return text;
}

class BlockWriter {
public:
    BlockWriter(TextFileWriter& out, const CalculationState& s, const ParameterBlockInput& in,
                const Wording& w)
        : out_(out), s_(s), in_(in), w_(w) {}

    void Write() {
        switch (in_.type) {
        case 2:
            Connected();
            break;
        case 3:
        case 4:
            LevelShift();
            break;
        case 5:
            Levels();
            break;
        case 6:
            Disconnected();
            break;
        default:
            break;
        }
    }

private:
    void Line(const std::string& text) { out_.WriteLine(text); }
    std::string V(const char* text) const { return ForVariable(text, in_.z); }

    void Connected() {
        const int side = in_.method == 1 ? 1 : 0;
        Line("");
        Line(" Parameters for function type 2 and method");
        Line(V(side == 1 ? "     Slope > BPx" : "     Slope < BPx") +
             w_.slopeHeadingTail[in_.z ? 1 : 0]);
        Line(E("%13.3e", s_.line[side].slope) + E("%21.3e", s_.SE[side]) +
             IntField(in_.method, 13));
        const char* ybpHeading = "     Y at BPx            St.Err.BPx       Expl.Coeff.";
        Line(w_.ybpHeadingFollowsVariable ? V(ybpHeading) : std::string(ybpHeading));
        Line(E("%13.3e", s_.Ybp) + E("%21.3e", s_.StErrBP) + E("%17.3e", in_.ce));
        Line("    St.Err.Ybp");
        Line(E("%13.3e", s_.StDevYbp));
    }

    // Types 3 and 4: the sloping side is the greater one for type 3, the
    // smaller one for type 4.
    void LevelShift() {
        const LevelShiftValues v = ComputeLevelShift(s_, in_.type, in_.nrOfData, in_.bp);
        const bool three = in_.type == 3;
        const int sloping = three ? 1 : 0;
        const int level = 1 - sloping;
        const char slopeSide = three ? '>' : '<';
        // The share named is of the sloping side, or of the other when turned.
        const char shareSide = (three == v.turned) ? '<' : '>';
        Line("");
        Line(std::string(" Parameters for function type ") + (three ? "3" : "4") + " and method" +
             IntField(in_.method, 3));
        std::string ybpHeading = WithRelation("   Slope % BPx              Ybp", slopeSide);
        if (!three && in_.z && !v.turned && w_.narrowZYbpHeading) {
            ybpHeading = "   Slope < BPx             Ybp";
        }
        Line(V(ybpHeading.c_str()) + WithRelation(w_.shareHeading, shareSide));
        Line(E("%13.3e", s_.line[sloping].slope) + E("%21.3e", s_.line[level].Yc) +
             E("%17.3e", v.pr) + E("%14.3e", v.inc));
        Line(V(WithRelation("  St.Err.Slope%BPx       St.Err.BPx", slopeSide).c_str()) +
             WithRelation("      St.Err.N%/Nt    St.Err.Yi", shareSide));
        Line(E("%13.3e", s_.SEsloping) + E("%21.3e", s_.StErrBP) + E("%17.3e", v.stErrShare) +
             E("%14.3e", v.errInc));
        StDevYrRows();
        const char other = three ? '<' : '>';
        Line(V(WithRelation(WithRelation(std::string("   Slope % BPx") + w_.lastSlopeGap +
                                             "St.Err.Slope%BPx",
                                         other),
                            other)
                   .c_str()) +
             "   Expl.Coeff.");
        Line(E("%13.3e", s_.line[level].slope) + E("%21.3e", s_.SE[level]) + E("%17.3e", in_.ce));
    }

    // Type 3 leads with the smaller side for method 1, type 4 for method 2.
    void StDevYrRows() {
        const bool leftFirst = in_.type == 3 ? in_.method == 1 : in_.method == 2;
        const int first = leftFirst ? 0 : 1;
        const char firstSide = leftFirst ? '<' : '>';
        const double firstValue = FunctionStDevYr(s_, first);
        if (w_.stDevYrOfBothSides) {
            const char otherSide = leftFirst ? '>' : '<';
            Line(V(WithRelation(WithRelation("   St.Dev.Yr % BPx     St.Dev.Yr % BPx    St.Dev.Ybp",
                                             firstSide),
                                otherSide)
                       .c_str()));
            Line(E("%13.3e", firstValue) + E("%21.3e", FunctionStDevYr(s_, 1 - first)) +
                 E("%17.3e", s_.StDevYbp));
        } else {
            Line(V(WithRelation("   St.Dev.Yr % BPx       St.Dev.Ybp", firstSide).c_str()));
            Line(E("%13.3e", firstValue) + E("%21.3e", s_.StDevYbp));
        }
    }

    void Levels() {
        Line("");
        Line(" Parameters for function type 5 :");
        Line(V("    Slope < BPx       St.Err.Slope<BPx   StDevDiffYav.") +
             (w_.type5NamesStErrBP && !in_.z ? "      St.Err.BP" : ""));
        Line(E("%13.3e", s_.line[0].slope) + E("%21.3e", s_.SE[0]) + E("%17.3e", in_.stDevDiffYav));
        Line(V("    Slope > BPx       St.Err.Slope>BPx    Expl.Coeff."));
        Line(E("%13.3e", s_.line[1].slope) + E("%21.3e", s_.SE[1]) + E("%17.3e", in_.ce));
    }

    void Disconnected() {
        const DisconnectedValues v = ComputeDisconnected(s_, in_.nrOfData, in_.bp);
        Line("");
        Line(" Parameters for function type 6 :");
        if (w_.type6StErrBP) {
            Line("       Y1bp              St.Err.Y1bp      St.Err.BP");
            Line(E("%13.3e", v.y1bp) + E("%21.3e", v.stErrY1bp) + E("%17.3e", s_.StErrBP));
        } else {
            Line("       Y1bp              St.Err.Y1bp");
            Line(E("%13.3e", v.y1bp) + E("%21.3e", v.stErrY1bp));
        }
        Line(w_.type6SecondHeading);
        Line(E("%13.3e", v.y2bp) + E("%21.3e", v.stErrY2bp) + E("%17.3e", in_.ce));
    }

    TextFileWriter& out_;
    const CalculationState& s_;
    const ParameterBlockInput& in_;
    const Wording& w_;
};

} // namespace

void WriteParameterBlock(TextFileWriter& out, const CalculationState& state,
                         const ParameterBlockInput& input, ReportWording wording) {
    BlockWriter(out, state, input,
                wording == ReportWording::OneVariable ? kOneVariable : kTwoVariables)
        .Write();
}

void WriteBreakpointParameters(TextFileWriter& out, CalculationState& state,
                               std::span<const double> y, std::span<const double> x,
                               const ParameterBlockInput& input, ReportWording wording) {
    state.BreakpointStatistics(input.type, input.method, input.bp);
    if (input.type == 6) {
        // A jump's breakpoint is uncertain by the breadth of its interval, not by
        // where the two lines would cross (often outside the data).
        state.StErrBP = evidence::DisconnectedStErrBP(y, x, state.CriticalValue);
    }
    WriteParameterBlock(out, state, input, wording);
}

} // namespace brekka
