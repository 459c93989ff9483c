// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ReportValues.h"

#include <cstdio>
#include <sstream>

#include "text/TextFile.h"

namespace brekka {

namespace {

// Splits on any whitespace by stream extraction; an empty or all-blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Strips blanks, tabs and carriage returns at both ends, so "  ab \r" becomes "ab"; a line made
// only of these characters gives an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The numbers of a line that holds nothing else; empty otherwise.
std::vector<double> NumberRow(const std::string& line) {
    std::vector<double> values;
    for (const std::string& word : Words(line)) {
        double value = 0;
        if (!ParseReal(word, value)) {
            return {};
        }
        values.push_back(value);
    }
    return values;
}

// Column headings are set apart by two blanks or more; one blank belongs to the
// heading ("Slope < BPx", "increase Yi").
std::vector<std::string> Headings(const std::string& line) {
    std::vector<std::string> headings;
    std::string current;
    int blanks = 0;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            ++blanks;
            continue;
        }
        if (blanks >= 2 && !current.empty()) {
            headings.push_back(current);
            current.clear();
        } else if (blanks == 1 && !current.empty()) {
            current += ' ';
        }
        blanks = 0;
        current += c;
    }
    if (!current.empty()) {
        headings.push_back(current);
    }
    return headings;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A parameter block: pairs of a heading line and a row of numbers, up to the
// first line that is neither.
std::vector<NamedValue> ReadParameterBlock(const std::vector<std::string>& lines, size_t& i) {
    std::vector<NamedValue> values;
    while (i + 1 < lines.size()) {
        const std::string& heading = lines[i];
        if (Trim(heading).empty() || !NumberRow(heading).empty()) {
            break;
        }
        const std::vector<double> row = NumberRow(lines[i + 1]);
        if (row.empty()) {
            break;
        }
        const std::vector<std::string> names = Headings(heading);
        for (size_t k = 0; k < names.size() && k < row.size(); ++k) {
            values.push_back({names[k], row[k]});
        }
        i += 2;
    }
    return values;
}

// "As =  4.61E-002       Ag =  0.00E+000": one or two coefficients.
void ReadEquationLine(const std::string& line, std::vector<NamedValue>& equations) {
    const std::vector<std::string> words = Words(line);
    if (words.size() != 3 && words.size() != 6) {
        return;
    }
    std::vector<NamedValue> found;
    for (size_t k = 0; k < words.size(); k += 3) {
        double value = 0;
        if (words[k + 1] != "=" || !ParseReal(words[k + 2], value)) {
            return;
        }
        found.push_back({words[k], value});
    }
    equations.insert(equations.end(), found.begin(), found.end());
}

} // namespace

// Returns a pointer into parameters, which stays valid only while the vector is unchanged; for a
// repeated heading, the first one wins.
const double* ReportStage::Find(const std::string& name) const {
    for (const NamedValue& each : parameters) {
        if (each.name == name) {
            return &each.value;
        }
    }
    return nullptr;
}

std::optional<double> ReportStage::StErrBP() const {
    for (const NamedValue& each : parameters) {
        // A prefix match, so a heading that continues past "St.Err.BP" also counts; the first such
        // entry is returned.
        if (StartsWith(each.name, "St.Err.BP")) {
            return each.value;
        }
    }
    return std::nullopt;
}

std::optional<double> ReportStage::ExplainedFraction() const {
    if (const double* ce = Find("Expl.Coeff.")) {
        return *ce;
    }
    return std::nullopt;
}

// Parameter blocks are gathered wherever they appear before the serial table, while stages, the
// overall CE and equations are read only after the summary heading.
ReportValues ReadReportValues(const std::vector<std::string>& lines) {
    ReportValues report;
    std::vector<std::vector<NamedValue>> blocks;
    std::string summaryRelation;
    bool inSummary = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (StartsWith(line, " Parameters for function type")) {
            // The block starts on the line after its title. The --i undoes the loop's ++i, so the
            // line that ended the block is examined again as an ordinary line.
            ++i;
            blocks.push_back(ReadParameterBlock(lines, i));
            --i;
            continue;
        }
        if (StartsWith(line, " SUMMARY OF THE ")) {
            inSummary = true;
            const std::vector<std::string> words = Words(line);
            // The fourth word of the summary heading becomes the default relation; with fewer than
            // four words it is empty.
            summaryRelation = words.size() > 3 ? words[3] : std::string();
            continue;
        }
        if (!inSummary) {
            continue;
        }
        if (StartsWith(line, " Serial ")) {
            // Nothing after this heading is read, including any later parameter block.
            break; // the table of observed and calculated values
        }
        if (const size_t at = line.find("Function type"); at != std::string::npos) {
            ReportStage stage;
            stage.relation = Trim(line.substr(0, at));
            if (stage.relation.empty()) {
                stage.relation = summaryRelation;
            }
            const size_t colon = line.find(':', at);
            const std::vector<std::string> words = colon == std::string::npos
                                                       ? std::vector<std::string>{}
                                                       : Words(line.substr(colon + 1));
            long long type = 0;
            // The type is the first word after the colon. A missing colon, a missing word, a
            // non-integer or a value outside 0..8 all throw.
            if (words.empty() || !ParseInteger(words[0], type) || type < 0 || type > 8) {
                throw TextReadError("The report has a function type that cannot be read: \"" +
                                    line + "\"");
            }
            stage.type = static_cast<int>(type);
            report.stages.push_back(stage);
            continue;
        }
        if (const size_t at = line.find("overall coefficient of explanation is:");
            at != std::string::npos) {
            double value = 0;
            // The phrase ends in its own colon, so this find always succeeds. A value that does
            // not parse leaves overallCE unset.
            const std::vector<std::string> words = Words(line.substr(line.find(':', at) + 1));
            if (!words.empty() && ParseReal(words[0], value)) {
                report.overallCE = value;
            }
            continue;
        }
        ReadEquationLine(line, report.equations);
    }
    if (report.stages.empty()) {
        throw TextReadError("The report names no function type.");
    }
    // The blocks follow the stages in order; a stage without breakpoint has none.
    size_t next = 0;
    // For stages of types 1, 3, 0 and 5 with two blocks, type 3 gets block 0 and type 5 gets block
    // 1. Surplus blocks are ignored, and a breakpoint stage left without a block keeps empty
    // parameters.
    for (ReportStage& stage : report.stages) {
        if (stage.type >= 2 && next < blocks.size()) {
            stage.parameters = blocks[next++];
        }
    }
    return report;
}

std::vector<VarianceRow> ReadVarianceTable(const std::vector<std::string>& lines) {
    std::vector<VarianceRow> rows;
    size_t i = 0;
    // Rows lie between the first two lines that start with " ---". Without such a line, i ends
    // past the end and the result is empty.
    while (i < lines.size() && !StartsWith(lines[i], " ---")) {
        ++i;
    }
    std::vector<std::string> labels;
    for (++i; i < lines.size() && !StartsWith(lines[i], " ---"); ++i) {
        const std::string line = Trim(lines[i]);
        if (line.empty()) {
            // A blank line discards pending labels, so a label never carries across a gap.
            labels.clear();
            continue;
        }
        const std::vector<std::string> words = Words(line);
        double first = 0;
        // A line whose first word is not a number is a label line. Several can build up and are
        // joined onto the next numeric row.
        if (!ParseReal(words[0], first)) {
            labels.push_back(line);
            continue;
        }
        VarianceRow row;
        std::string source;
        for (const std::string& label : labels) {
            for (const std::string& word : Words(label)) {
                // An F(a,b)= word is left out of the source text; its degrees are kept only when
                // both integers scan.
                if (StartsWith(word, "F(")) {
                    int a = 0, b = 0;
                    if (std::sscanf(word.c_str(), "F(%d,%d)=", &a, &b) == 2) {
                        row.fDegrees = std::array<int, 2>{a, b};
                    }
                    continue;
                }
                source += source.empty() ? word : " " + word;
            }
        }
        labels.clear();
        row.source = source;
        // For example, "remaining variation" gives "remaining", and any first word not listed
        // gives "explained".
        const std::string kindWord = Words(source).empty() ? "" : Words(source)[0];
        row.kind = kindWord == "extra"       ? "extra"
                   : kindWord == "total"     ? "total"
                   : kindWord == "remaining" ? "remaining"
                                             : "explained";
        std::vector<double> numbers;
        // Words that are not numbers are skipped, and the rest are taken by position. "12.5 3 4.17
        // 2.9 95" gives sum 12.5, df 3, variance 4.17, F 2.9 and significance 95. With only four
        // numbers, the fourth is dropped.
        for (const std::string& word : words) {
            double value = 0;
            if (ParseReal(word, value)) {
                numbers.push_back(value);
            }
        }
        // numbers is never empty here, because words[0] already parsed as a number.
        row.sumOfSquares = numbers[0];
        if (numbers.size() > 1) {
            // The cast truncates toward zero.
            row.degreesOfFreedom = static_cast<int>(numbers[1]);
        }
        if (numbers.size() > 2) {
            row.variance = numbers[2];
        }
        if (numbers.size() > 4) {
            row.f = numbers[3];
            row.significancePercent = numbers[4];
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace brekka
