// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/GraphReader.h"

#include "data/ObservationTable.h"
#include "data/ReportLayout.h"
#include "data/TextPieces.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace brekka {

namespace {

namespace layout = report_layout;
using layout::Width;

// The reader's single read position in the report, with the moves the report
// layouts are read by: line heads of four characters, fixed character counts and
// free-format numbers. Every move stops at the end of the text, so no scan can run
// on for ever.
class ReportScanner {
public:
    // The reader starts as a copy of start_, which is never moved afterwards, so Restart can
    // return to the report's first line at any time.
    explicit ReportScanner(std::string text) {
        start_.OpenText(std::move(text));
        reader_ = start_;
    }

    void Restart() { reader_ = start_; }
    int LineNumber() const { return reader_.LineNumber(); }
    const std::string& Head() const { return head_; }
    void SetHead(std::string head) { head_ = std::move(head); }

    // Reads and drops `count` characters; a CR LF line end counts as two.
    void SkipChars(int count) {
        char c = 0;
        // The loop ends early when ReadChar reports the end, so skipping past the end of the text
        // just stops there instead of failing.
        for (int i = 0; i < count && reader_.ReadChar(c); ++i) {
        }
    }
    // Up to four characters of the current line, then on to the next line.
    void ReadHead() {
        // Throwing at the end rather than keeping the old head stops a caller from matching a key
        // against a line that was never read.
        if (reader_.AtEnd()) {
            throw TextReadError("the report ends too early");
        }
        std::string line = reader_.ReadLine();
        // A line shorter than four characters gives a shorter head, for example "" for an empty
        // line.
        head_ = line.substr(0, 4);
    }
    // The first four characters of the current line, staying in it.
    std::string PeekHead() const {
        // The read works on a copy, so the position stays in the current line.
        TextReader copy = reader_;
        return copy.ReadLine().substr(0, 4);
    }
    // The current head is compared before anything is read, so a head that already equals the key
    // ends the scan at once. Callers set a placeholder head first when they need the scan to move
    // on. A scan that reaches the end throws an error naming `what`.
    void ScanTo(std::string_view key, const char* what) {
        while (head_ != key) {
            if (reader_.AtEnd()) {
                throw TextReadError(std::string("the report has no ") + what);
            }
            ReadHead();
        }
    }
    void NextLine() { reader_.SkipLine(); }
    void SkipLines(int count) { reader_.SkipLines(count); }
    std::string ReadLine() { return reader_.ReadLine(); }
    bool AtEnd() const { return reader_.AtEnd(); }
    double Real() { return reader_.ReadReal(); }
    int Integer() {
        const long long value = reader_.ReadInteger();
        // The range check comes before the cast, so the conversion to int cannot overflow. For
        // example, 2000000 throws instead of being narrowed.
        if (value < -1000000 || value > 1000000) {
            throw TextReadError("the whole number " + std::to_string(value) + " is out of range");
        }
        return static_cast<int>(value);
    }
    // Reads characters up to and including `letter`.
    void ReadThrough(char letter) {
        // ReadSlopes uses this to get past the text up to the 'A' or 'B' that comes before the
        // second slope on a line.
        char c = 0;
        while (reader_.ReadChar(c)) {
            if (c == letter) {
                return;
            }
        }
        throw TextReadError("the report ends too early");
    }
    // For the reads whose failure has a fallback: the position to go back to.
    TextReader Mark() const { return reader_; }
    // Restores a position taken by Mark, so a failed optional read can be retried from the same
    // place or replaced by a default.
    void Reset(const TextReader& mark) { reader_ = mark; }

private:
    TextReader start_;
    TextReader reader_;
    std::string head_;
};

// Each run of spaces becomes one space: "Yield   test  1" gives "Yield test 1". A single leading
// space is kept, and other whitespace is left alone.
std::string CollapseBlanks(std::string text) {
    std::string result;
    for (char c : text) {
        if (c == ' ' && !result.empty() && result.back() == ' ') {
            continue;
        }
        result += c;
    }
    return result;
}

// The type must be 0 to 8. Callers branch on it: 0 and 1 have no breakpoint, 2 to 4 have their own
// parameter blocks, and 5 to 8 share the remaining branches.
int ReadType(ReportScanner& scan) {
    const int type = scan.Integer();
    if (type < 0 || type > 8) {
        throw TextReadError("the function type " + std::to_string(type) + " is not one of 0 to 8");
    }
    return type;
}

int ReadMethod(ReportScanner& scan) {
    const int method = scan.Integer();
    if (method < 1 || method > 2) {
        throw TextReadError("the calculation method " + std::to_string(method) + " is not 1 or 2");
    }
    return method;
}

// Three reals of one line, the kth (from 1) kept.
double KthOfThree(ReportScanner& scan, int k) {
    // All three reals are read, so the position ends after the third one whatever k is.
    double values[3];
    for (double& value : values) {
        value = scan.Real();
    }
    return values[k - 1];
}

struct SegmentValues {
    double N1, AvY1, AvX1, StDevRC1, StDevY1, StDevYr1;
    double N2, AvY2, AvX2, StDevRC2, StDevY2, StDevYr2;
};

// The "Data with X < BPx" and "Data with X > BPx" tables, from the line after the
// first of them.
SegmentValues ReadSegmentTables(ReportScanner& scan) {
    // Zero-initialised so that every field has a value even before it is read.
    SegmentValues v{};
    scan.ScanTo(layout::kSideTableHead, "table of the data on either side of the breakpoint");
    // The row starts with a label column of fixed width; the count, the mean Y and the mean X
    // follow it as free-format numbers.
    scan.SkipChars(layout::kSideRowCountColumn);
    v.N1 = scan.Real();
    v.AvY1 = scan.Real();
    v.AvX1 = scan.Real();
    scan.NextLine();
    v.StDevRC1 = KthOfThree(scan, 3);
    scan.NextLine();
    v.StDevY1 = scan.Real();
    v.StDevYr1 = scan.Real();
    scan.NextLine();
    // After the first table's last row, one more line is skipped to reach the second table's row,
    // which has the same layout.
    scan.SkipLines(1);
    scan.SkipChars(layout::kSideRowCountColumn);
    v.N2 = scan.Real();
    v.AvY2 = scan.Real();
    v.AvX2 = scan.Real();
    scan.NextLine();
    v.StDevRC2 = KthOfThree(scan, 3);
    scan.NextLine();
    v.StDevY2 = scan.Real();
    v.StDevYr2 = scan.Real();
    scan.NextLine();
    return v;
}

// The count-weighted mean of the two segments' X means. For example, N1 = 4 with AvX1 = 2 and N2 =
// 6 with AvX2 = 7 give (8 + 42) / 10 = 5. A total count of zero gives 0 instead of a division by
// zero.
double CountWeightedMean(const SegmentValues& v) {
    const double n = v.N1 + v.N2;
    return n != 0 ? (v.N1 * v.AvX1 + v.N2 * v.AvX2) / n : 0.0;
}

// Method stays 0 unless a type-2 block reads it.
struct BreakpointValues {
    double Ybp = 0, StErrBP = 0, ExplCoeff = 0;
    int Method = 0;
};

// Parameter block of types 3 and 4, the same in both report kinds; a two-variable
// report may put its last row one line further down.
void ReadTurnedBlock(ReportScanner& scan, BreakpointValues& b, bool twoVariables) {
    // The reals that are read but not kept only move the position past the columns in front of the
    // wanted value.
    scan.SkipLines(3);
    scan.Real();
    b.Ybp = scan.Real();
    scan.NextLine();
    scan.NextLine();
    scan.Real();
    b.StErrBP = scan.Real();
    scan.NextLine();
    scan.SkipLines(3);
    // The explained-variance coefficient is the only read with a fallback. In a one-variable
    // report a failure is passed on. In a two-variable report the reader goes back to the mark and
    // reads the same three columns from the next line.
    const TextReader mark = scan.Mark();
    try {
        b.ExplCoeff = KthOfThree(scan, 3);
    } catch (const TextReadError&) {
        if (!twoVariables) {
            throw;
        }
        scan.Reset(mark);
        scan.NextLine();
        b.ExplCoeff = KthOfThree(scan, 3);
    }
    scan.NextLine();
}

BreakpointValues ReadTwoVariableBlock(ReportScanner& scan, int type) {
    BreakpointValues b;
    if (type == 2) {
        scan.SkipLines(3);
        b.StErrBP = scan.Real();
        b.StErrBP = scan.Real();
        // The calculation method sits on this line only in a type-2 block. Callers copy it into
        // CalcMethod or CalcMethod2 only for type 2, because types 3 and 4 take their method from
        // the summary.
        b.Method = ReadMethod(scan);
        scan.NextLine();
        scan.NextLine();
        b.Ybp = scan.Real();
        b.StErrBP = scan.Real();
        b.ExplCoeff = scan.Real();
        scan.NextLine();
    } else if (type == 3 || type == 4) {
        ReadTurnedBlock(scan, b, true);
    }
    return b;
}

void ReadOneVariableBlock(ReportScanner& scan, int type, GraphState& s) {
    BreakpointValues b;
    if (type == 2) {
        scan.SkipLines(5);
        b.Ybp = scan.Real();
        b.StErrBP = scan.Real();
        b.ExplCoeff = scan.Real();
        scan.NextLine();
    } else if (type == 3 || type == 4) {
        ReadTurnedBlock(scan, b, false);
    } else {
        scan.SkipLines(5);
        scan.SkipChars(35);
        b.ExplCoeff = scan.Real();
        scan.NextLine();
    }
    s.Ybp = b.Ybp;
    s.StErrBP = b.StErrBP;
    s.ExplCoeff = b.ExplCoeff;
}

void ReadSummary(ReportScanner& scan, GraphData& d, GraphState& s) {
    // This replaces the head left by the third-line check, so the scan reads on from the current
    // line instead of stopping on a stale head.
    scan.SetHead("   ");
    scan.ScanTo(layout::kSummaryHead, "summary");
    // The summary's next line is peeked without moving. Its head decides between a one-variable
    // report and a two-variable one (IsTwoVariable compares it with " Fun"), and every later step
    // branches on it.
    d.SummaryKey = scan.PeekHead();
    if (d.SummaryKey == layout::kOneVariableTypeHead) {
        scan.SkipChars(Width(layout::kFunctionTypeLabel));
        s.FuncType = ReadType(scan);
        scan.NextLine();
        // In a type-2 summary the method line may be missing. When it does not read as 1 or 2, the
        // reader returns to the mark and CalcMethod is 0. The breakpoint is then taken a fixed
        // number of lines further down.
        if (s.FuncType == 2) {
            scan.SkipChars(Width(layout::kCalcMethodLabel));
            const TextReader mark = scan.Mark();
            try {
                s.CalcMethod = ReadMethod(scan);
                scan.NextLine();
                scan.SkipLines(1);
            } catch (const TextReadError&) {
                scan.Reset(mark);
                s.CalcMethod = 0;
            }
            scan.SkipLines(1);
            scan.SkipChars(Width(layout::kOptimalBreakpointLabel[0]));
            s.BP = scan.Real();
            scan.NextLine();
        }
        if (s.FuncType == 3 || s.FuncType == 4) {
            scan.SkipChars(Width(layout::kCalcMethodLabel));
            s.CalcMethod = ReadMethod(scan);
            scan.NextLine();
        }
        // Types 3 and 4 (after their method line) and types 5 to 8 have the breakpoint two lines
        // below. Types 0 and 1 read none, so BP stays 0.
        if (s.FuncType > 2) {
            scan.SkipLines(2);
            scan.SkipChars(Width(layout::kOptimalBreakpointLabel[0]));
            s.BP = scan.Real();
            scan.NextLine();
        }
        return;
    }
    // Only the three known summary heads are accepted; any other head means the text is not a
    // report of a known layout.
    if (d.SummaryKey != layout::kYXTypeHead && d.SummaryKey != layout::kYZTypeHead) {
        throw TextReadError("the summary names no function type");
    }
    // The same label width is skipped on every type and method line of a two-variable summary.
    const int stageLabel = Width(layout::kStageTypeLabel[0][0]);
    scan.SkipChars(stageLabel);
    s.FuncType = ReadType(scan);
    scan.NextLine();
    scan.SkipChars(stageLabel);
    s.FuncType2 = ReadType(scan);
    scan.NextLine();
    if (s.FuncType == 3 || s.FuncType == 4) {
        scan.SkipChars(stageLabel);
        s.CalcMethod = ReadMethod(scan);
        scan.NextLine();
    }
    // The method lines appear in this order: the first relation's line, and then the second
    // relation's line only when its type is 3 or 4.
    if (s.FuncType2 == 3 || s.FuncType2 == 4) {
        scan.SkipChars(stageLabel);
        s.CalcMethod2 = ReadMethod(scan);
        scan.NextLine();
    }
    scan.ScanTo(layout::kHelpHead, "list of the optimal breakpoints");
    scan.SkipLines(1);
    // The character after the label is the sign of a negative breakpoint.
    const int breakpointLabel = Width(layout::kStageBreakpointLabel[0]);
    scan.SkipChars(breakpointLabel);
    s.BP = scan.Real();
    scan.NextLine();
    scan.SkipChars(breakpointLabel);
    s.BP2 = scan.Real();
    scan.NextLine();
}

void ReadHeader(ReportScanner& scan, GraphData& d, GraphState& s) {
    // The summary lies further down and was found by scanning, but the titles are at fixed line
    // counts from the top. For that reason reading starts again from the first line.
    scan.Restart();
    if (d.SummaryKey == layout::kOneVariableTypeHead) {
        scan.SetHead("");
        scan.ScanTo(layout::kNameHead, "name of the output file");
        const std::string next = scan.PeekHead();
        scan.Restart();
        // A repeated name line moves the titles two lines lower: they come after 10 lines instead
        // of 8. A two-variable report has them after 14.
        scan.SkipLines(next == layout::kNameHead ? 10 : 8);
    } else {
        scan.SkipLines(14);
    }
    d.Title1 = CollapseBlanks(scan.ReadLine());
    d.Title2 = CollapseBlanks(scan.ReadLine());
    scan.SkipChars(Width(layout::kConfidenceLabel));
    // The confidence percentage is optional. When it cannot be read the reader goes back and uses
    // 90.
    const TextReader mark = scan.Mark();
    try {
        s.ConfPercent = scan.Integer();
        scan.NextLine();
    } catch (const TextReadError&) {
        scan.Reset(mark);
        s.ConfPercent = 90;
        scan.NextLine();
    }
    // The belt factor follows the percentage: up to 90 gives 1.75, 91 to 95 gives 2.1, and above
    // 95 gives 2.5. For example, 95 gives 2.1 and 99 gives 2.5.
    s.ConfFactor = s.ConfPercent < 91 ? 1.75 : (s.ConfPercent <= 95 ? 2.1 : 2.5);
}

void ReadWholeDataTable(ReportScanner& scan, GraphData& d, GraphState& s) {
    scan.SetHead("");
    scan.ScanTo(layout::kRegressionHead, "regression without breakpoint");
    scan.SkipLines(6);
    // The row's head, " BPx" or " BPz", tells which variable the first relation uses. It is kept
    // for ReadSecondRelation and skipped by its own length, and the remaining label width differs
    // by report kind.
    d.VarTag = scan.PeekHead();
    scan.SkipChars(static_cast<int>(d.VarTag.size()));
    scan.SkipChars(d.SummaryKey == layout::kOneVariableTypeHead ? 20 : 16);
    s.N = scan.Real();
    s.AvY = scan.Real();
    s.AvX = scan.Real();
    scan.NextLine();
    s.StDevRC = KthOfThree(scan, 3);
    scan.NextLine();
    scan.Real();
    s.StDevYr = scan.Real();
    s.StDevX = scan.Real();
    scan.NextLine();
    s.Kept[0] = {s.AvX, s.StDevRC, s.StDevYr};
    // The sum of squares is rebuilt from the standard deviation and the count. For example, StDevX
    // 2 and N 10 give 40.
    s.SumSqX = s.StDevX * s.StDevX * s.N;
    if (d.SummaryKey == layout::kOneVariableTypeHead) {
        // A two-variable report gets AvXAll from the segment counts in ReadReport instead.
        s.AvXAll = s.AvX;
    }
}

// The regression between the two independent variables.
void ReadRegressionBetweenVariables(ReportScanner& scan, GraphState& s) {
    // With a breakpoint type, the first relation's parameter table comes first and is scanned
    // past.
    if (s.FuncType > 1) {
        scan.ScanTo(layout::kParametersHead, "parameters of the first relation");
    }
    // One more line is read so that the head left by the whole-data table is replaced. Without it
    // the scan for the regression head would stop at once on the table already read.
    scan.ReadHead();
    scan.ScanTo(layout::kRegressionHead, "regression between the independent variables");
    scan.SkipLines(6);
    scan.SkipChars(layout::kSideRowCountColumn);
    s.N2 = scan.Real();
    s.AvY2 = scan.Real();
    s.AvX2 = scan.Real();
    scan.NextLine();
    s.StDevRC2 = KthOfThree(scan, 3);
    scan.NextLine();
    scan.Real();
    s.StDevYr2 = scan.Real();
    const double stDevX = scan.Real();
    scan.NextLine();
    s.SumSqXZ = stDevX * stDevX * s.N2;
    // Back to the top, so the later scans search the report from its first line.
    scan.Restart();
}

void ReadSecondRelation(ReportScanner& scan, GraphData& d, GraphState& s) {
    scan.SetHead("    ");
    // The table wanted is headed by the variable tag that the first relation does not use: a first
    // " BPx" leads to " BPz" and the reverse.
    scan.ScanTo(d.VarTag == " BPx" ? " BPz" : " BPx",
                "table of the regression between the independent variables");
    scan.SkipChars(24);
    s.CorrCoeffSqXZ = scan.Real();
    scan.NextLine();
    scan.SkipLines(8);
    scan.SkipChars(38);
    SecondRelationValues& r = s.Second;
    r.AvY = scan.Real();
    r.AvX = scan.Real();
    scan.NextLine();
    r.StDevRC = KthOfThree(scan, 3);
    scan.NextLine();
    scan.Real();
    r.StDevYr = scan.Real();
    r.StDevX = scan.Real();
    scan.NextLine();
    // The count is not read here; the whole-data count of the first relation is used.
    r.N = s.N;
    s.Kept[1] = {r.AvX, r.StDevRC, r.StDevYr};
    // Segment tables and a breakpoint block exist for the second relation only when its type has a
    // breakpoint (above 1).
    if (s.FuncType2 > 1) {
        scan.SetHead("");
        const SegmentValues v = ReadSegmentTables(scan);
        r.N1 = v.N1, r.AvY1 = v.AvY1, r.AvX1 = v.AvX1;
        r.StDevRC1 = v.StDevRC1, r.StDevY1 = v.StDevY1, r.StDevYr1 = v.StDevYr1;
        r.N2 = v.N2, r.AvY2 = v.AvY2, r.AvX2 = v.AvX2;
        r.StDevRC2 = v.StDevRC2, r.StDevY2 = v.StDevY2, r.StDevYr2 = v.StDevYr2;
        r.AvXAll = CountWeightedMean(v);
        const BreakpointValues b = ReadTwoVariableBlock(scan, s.FuncType2);
        s.Ybp2 = b.Ybp;
        s.StErrBP2 = b.StErrBP;
        s.ExplCoeff2 = b.ExplCoeff;
        if (s.FuncType2 == 2) {
            s.CalcMethod2 = b.Method;
        }
    }
}

void ReadSlopes(ReportScanner& scan, GraphData& d, GraphState& s) {
    // One variable: a straight line gives one slope, and a broken one gives a second slope after
    // the letter 'A'. Two variables: each of two lines holds an X slope and, after the letter 'B',
    // a Z slope. The overall coefficient comes three lines below them.
    if (!d.IsTwoVariable()) {
        if (s.FuncType < 2) {
            scan.ScanTo(layout::kTheHead, "regression equation");
            scan.SkipLines(1);
            scan.SkipChars(Width(layout::kOneLineSlopeLabel));
            s.RC1 = scan.Real();
        } else {
            scan.ScanTo(layout::kEquationHead, "regression equations");
            scan.SkipLines(2);
            scan.SkipChars(Width(layout::kTwoLineSlopeLabel));
            s.RC1 = scan.Real();
            scan.ReadThrough('A');
            scan.SkipChars(4);
            s.RC2 = scan.Real();
            scan.NextLine();
        }
        return;
    }
    scan.ScanTo(layout::kEquationHead, "regression equations");
    scan.SkipLines(4);
    scan.SkipChars(11);
    s.RC1 = scan.Real();
    scan.ReadThrough('B');
    scan.SkipChars(4);
    s.RCz1 = scan.Real();
    scan.NextLine();
    scan.SkipChars(11);
    s.RC2 = scan.Real();
    scan.ReadThrough('B');
    scan.SkipChars(4);
    s.RCz2 = scan.Real();
    scan.NextLine();
    scan.SkipLines(3);
    scan.SkipChars(Width(layout::kOverallCELabel));
    s.ExplCoeffAll = scan.Real();
    scan.NextLine();
}

void ReadReport(ReportScanner& scan, GraphData& d, GraphState& s) {
    // The summary is read first because its key and types steer every later step. The other
    // readers follow in the report's order and leave the scanner at the rule of the observation
    // table.
    scan.SkipLines(2);
    scan.ReadHead();
    if (scan.Head() != layout::kTheHead) {
        throw ErrorAtLine(3, "a report's third line begins with \" The\"");
    }
    ReadSummary(scan, d, s);
    ReadHeader(scan, d, s);
    ReadWholeDataTable(scan, d, s);
    const bool two = d.IsTwoVariable();
    if (two) {
        ReadRegressionBetweenVariables(scan, s);
    }
    if (s.FuncType > 1) {
        scan.SetHead("");
        const SegmentValues v = ReadSegmentTables(scan);
        s.N1 = v.N1, s.AvY1 = v.AvY1, s.AvX1 = v.AvX1;
        s.StDevRC1 = v.StDevRC1, s.StDevY1 = v.StDevY1, s.StDevYr1 = v.StDevYr1;
        s.N2 = v.N2, s.AvY2 = v.AvY2, s.AvX2 = v.AvX2;
        s.StDevRC2 = v.StDevRC2, s.StDevY2 = v.StDevY2, s.StDevYr2 = v.StDevYr2;
        if (two) {
            s.AvXAll = CountWeightedMean(v);
            const BreakpointValues b = ReadTwoVariableBlock(scan, s.FuncType);
            s.Ybp = b.Ybp;
            s.StErrBP = b.StErrBP;
            s.ExplCoeff = b.ExplCoeff;
            if (s.FuncType == 2) {
                s.CalcMethod = b.Method;
            }
        } else {
            ReadOneVariableBlock(scan, s.FuncType, s);
            // A one-variable report has a single relation, so its coefficient is also the overall
            // one.
            s.ExplCoeffAll = s.ExplCoeff;
        }
    }
    if (two) {
        ReadSecondRelation(scan, d, s);
    }
    scan.SetHead("");
    ReadSlopes(scan, d, s);
    scan.SetHead("");
    scan.ScanTo(layout::kTableRuleHead, "table of observed and calculated values");
}

// Every report of a million rows has a head far smaller than this: a text that
// has not reached its table by then is no report.
constexpr size_t kLargestHead = size_t{16} << 20;
// The head is first read from a 64 KiB piece, and each retry doubles it.
constexpr size_t kFirstHead = size_t{1} << 16;
// The longest table row that the line stream accepts.
constexpr size_t kLongestRow = size_t{1} << 16;

std::string NotAReport(const std::string& fileName, int line, const std::string& what) {
    return "The file \"" + fileName + "\" is not a Brekka report, or it is damaged: line " +
           std::to_string(line) + " could not be read (" + what + ").";
}

// The head of the report (everything before its table of observations) is read
// from a growing piece of the text; the table then streams past line by line.
void ReadReportPieces(TextPieces& pieces, size_t textSize, const std::string& fileName,
                      GraphData& data, GraphState& state) {
    // Everything is read into fresh locals; `data` and `state` are replaced only after the last
    // row, so any throw leaves them as they were.
    TextHead head(pieces);
    GraphData d;
    GraphState s;
    int line = 1;
    try {
        head.Grow(kFirstHead);
        for (;;) {
            d = GraphData{};
            // The caller's variable option is carried over because the report does not hold it.
            d.VarOption = data.VarOption;
            s = GraphState{};
            ReportScanner scan(head.Lines());
            try {
                ReadReport(scan, d, s);
            } catch (const ErrorAtLine&) {
                throw;
            } catch (const TextReadError& error) {
                // The scan ran past the piece held: read more and start again.
                if (scan.AtEnd() && !head.Complete() && head.Size() < kLargestHead) {
                    head.Grow(2 * head.Size());
                    continue;
                }
                throw ErrorAtLine(scan.LineNumber(), error.what());
            }
            // The table takes its row count from the N read in the whole-data table.
            ObservationTable table(d, CheckedCount(s.N), textSize);
            // The rows still inside the held piece are added first. The rest of the text then
            // streams past one row at a time, with the line count going on from where the scanner
            // stopped.
            while (!scan.AtEnd()) {
                line = scan.LineNumber();
                table.Add(scan.ReadLine(), line);
            }
            line = scan.LineNumber();
            LineStream rest(head.TakeRest(), pieces, kLongestRow);
            std::string_view row;
            while (rest.Next(row)) {
                table.Add(row, line);
                ++line;
            }
            // The table is finished with the line after the last one read.
            table.Finish(line);
            break;
        }
    } catch (const ErrorAtLine& error) {
        throw ReadError(NotAReport(fileName, error.Line(), error.what()), error.Line());
    } catch (const TextReadError& error) {
        // A read error raised outside the scan is reported at the last line handled, which is
        // tracked in `line`.
        throw ReadError(NotAReport(fileName, line, error.what()), line);
    } catch (const std::bad_alloc&) {
        throw ReadError("The file \"" + fileName + "\" holds more data than this " +
                        "computer has memory for: the graph cannot be drawn.");
    }
    // This is reached only after the whole report, table included, has been read.
    data = std::move(d);
    state = s;
}

} // namespace

void ReadOutputTextForGraph(const std::string& text, const std::string& fileName, GraphData& data,
                            GraphState& state) {
    StringPieces pieces(text);
    // The text's size is known here, so the table gets the exact size.
    ReadReportPieces(pieces, text.size(), fileName, data, state);
}

void ReadOutputForGraph(const std::string& fileName, GraphData& data, GraphState& state) {
    FilePieces pieces(fileName);
    std::error_code error;
    // The std::error_code overload reports a failure through `error` instead of throwing. A
    // directory is refused like a file that cannot be opened.
    if (!pieces.IsOpen() || std::filesystem::is_directory(fileName, error)) {
        throw ReadError("The file \"" + fileName +
                        "\"could not be opened. It may be damaged or in use by another "
                        "program.");
    }
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    // When the file's size cannot be found, the table is given kUnknownTextSize instead of a size.
    ReadReportPieces(pieces, error ? kUnknownTextSize : static_cast<size_t>(size), fileName, data,
                     state);
}

} // namespace brekka
