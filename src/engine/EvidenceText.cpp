// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EvidenceText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brekka {

namespace {

// Prints `value` with exactly `decimals` digits after the point; snprintf cuts the text at the
// 64-character buffer rather than overrunning it.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Right-aligns by putting blanks in front. Text already at least `width` long comes back
// unchanged, so a wide value pushes the later columns of a row to the right instead of being cut.
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Six significant digits in %g form, so very large or very small values switch to exponent
// notation. Values that are not finite print as "-", the same mark PValueText uses.
std::string General(double value) {
    if (!std::isfinite(value)) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Rounds the fraction to a whole percent, e.g. 0.9 gives "90 %".
std::string Percent(double level) {
    return std::to_string(static_cast<int>(std::lround(level * 100))) + " %";
}

constexpr size_t kTextWidth = 80;

// The text after `lead`, broken at blanks into lines of at most `width`
// characters where its words allow, the further lines indented as far as `lead`.
std::vector<std::string> Wrapped(const std::string& lead, const std::string& text, size_t width) {
    // The first line starts as the lead alone. Later lines start as blanks of the same length, so
    // the test against lead.size() spots an empty line of either kind.
    std::vector<std::string> lines{lead};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // The first word on an empty line is always placed, even when it alone is longer than
        // `width`. A long word is never broken; it just overruns the line.
        const bool fresh = lines.back().size() == lead.size();
        if (!fresh && lines.back().size() + 1 + word.size() > width) {
            lines.push_back(std::string(lead.size(), ' '));
        }
        // A blank goes before the word except at the start of a line.
        lines.back() += (lines.back().size() == lead.size() ? "" : " ") + word;
        // Skips the blank. After the last word `end` equals the size, so `start` passes the end
        // and the loop stops.
        start = end + 1;
    }
    return lines;
}

// The tests compare with a margin so that a p-value equal to the level in decimal
// is not turned by its binary rounding.
constexpr double kMargin = 1e-12;

} // namespace

// Below 0.0095 three decimals are printed (0.0042 gives "0.004"). From there on two decimals are
// enough, because three would only add a trailing zero: 0.0097 gives "0.01".
std::string PValueText(double p) {
    if (!std::isfinite(p)) {
        return "-";
    }
    if (p < 0.001) {
        return "< 0.001";
    }
    return Fixed(p, p < 0.0095 ? 3 : 2);
}

// Picks enough decimals for three significant digits of the larger bound and two of the width,
// capped at 0 to 10. For 79.1 to 84.0 the size 84 gives 2 - 1 = 1 and the width 4.9 gives 1 - 0 =
// 1, so the output is "79.1 to 84.0". A zero size or a non-positive width is skipped, which keeps
// log10 away from zero and negative values.
std::string IntervalText(double lower, double upper) {
    const double size = std::max(std::fabs(lower), std::fabs(upper));
    const double width = upper - lower;
    int decimals = 0;
    if (size > 0) {
        decimals = std::max(decimals, 2 - static_cast<int>(std::floor(std::log10(size))));
    }
    if (width > 0) {
        decimals = std::max(decimals, 1 - static_cast<int>(std::floor(std::log10(width))));
    }
    decimals = std::clamp(decimals, 0, 10);
    return Fixed(lower, decimals) + " to " + Fixed(upper, decimals);
}

// At level 0.9 the reported break counts as unconfirmed when p exceeds 0.1. Thanks to the margin,
// a p-value of exactly 0.1 in decimal does not count.
bool BreakNotConfirmed(const evidence::StageEvidence& stage, double level) {
    return stage.reportedBreak && stage.breakTest.computed &&
           stage.breakTest.pValue > 1 - level + kMargin;
}

// The 1 % limit holds whatever the run's level is.
bool BreakLikelyUnreported(const evidence::StageEvidence& stage) {
    return !stage.reportedBreak && stage.breakTest.computed &&
           stage.breakTest.pValue <= 0.01 + kMargin;
}

std::string DisagreementMessage(const RelationEvidence& relation, double level, bool named) {
    const evidence::StageEvidence& stage = relation.evidence;
    const std::string p = PValueText(stage.breakTest.pValue);
    // "< 0.001" reads as "p < 0.001" rather than "p = < 0.001".
    const std::string equals = p[0] == '<' ? " " : " = ";
    std::string message;
    // The two cases cannot both hold, since one needs a reported break and the other needs none.
    if (BreakNotConfirmed(stage, level)) {
        message = "The breakpoint is not confirmed by a test that accounts for the search over "
                  "all breakpoints (p" +
                  equals + p + "). A straight line may explain the data as well.";
    } else if (BreakLikelyUnreported(stage)) {
        message = "A break is likely although none is reported: a test that accounts for the "
                  "search over all breakpoints rejects a straight line (p" +
                  equals + p + ").";
        // The AICc sentence is added only when a type comparison was made.
        if (!stage.types.types.empty()) {
            message += " AICc prefers type " + std::to_string(stage.types.preferredByAicc) + ".";
        }
    }
    if (message.empty() || !named) {
        return message;
    }
    return relation.relation + ": " + message;
}

// Relations that agree with the report add nothing, so the result may be empty. Names are put in
// front only when there is more than one relation.
std::vector<std::string> DisagreementMessages(const std::vector<RelationEvidence>& relations,
                                              double level) {
    std::vector<std::string> messages;
    for (const RelationEvidence& relation : relations) {
        if (std::string message = DisagreementMessage(relation, level, relations.size() > 1);
            !message.empty()) {
            messages.push_back(message);
        }
    }
    return messages;
}

std::string EvidenceSummary(const std::vector<RelationEvidence>& relations, double level) {
    const bool named = relations.size() > 1;
    // Joins one part per relation with " and ". With several relations, each part is followed by
    // its relation name in parentheses, e.g. "0.003 (Y-X) and 0.41 (Y-Z)".
    auto joined = [&](auto&& part) {
        std::string text;
        for (size_t k = 0; k < relations.size(); ++k) {
            text += (k == 0 ? "" : " and ") + part(relations[k].evidence);
            if (named) {
                text += " (" + relations[k].relation + ")";
            }
        }
        return text;
    };
    std::string text = ", p(break) " + joined([](const evidence::StageEvidence& e) {
                           return e.breakTest.computed ? PValueText(e.breakTest.pValue)
                                                       : std::string("not computed");
                       });
    // The word becomes plural when several intervals follow.
    text += ", BP " + Percent(level) + (named ? " intervals " : " interval ") +
            joined([](const evidence::StageEvidence& e) {
                return e.interval.computed ? IntervalText(e.interval.lower, e.interval.upper)
                                           : std::string("none");
            });
    return text;
}

std::vector<std::string> EvidenceTextLines(const std::vector<RelationEvidence>& relations,
                                           double level) {
    std::vector<std::string> lines;
    auto add = [&](const std::string& line) { lines.push_back(line); };
    // Each relation gets a block with a heading, the break test, the interval, the type comparison
    // and any disagreement. Every block ends with an empty line.
    for (const RelationEvidence& relation : relations) {
        const evidence::StageEvidence& e = relation.evidence;
        add(" Evidence about a breakpoint of " + relation.relation + " (" +
            std::to_string(e.nrOfData) + " data)");
        add(" The report shows type " + std::to_string(e.reportedType) +
            (e.reportedBreak ? ", with a breakpoint." : ", without breakpoint."));
        add("");
        add(" Break test: a straight line against a broken line of type 2 to 6");
        add(" with its breakpoint anywhere in the searched range.");
        if (e.breakTest.computed) {
            add("   p-value        : " + PValueText(e.breakTest.pValue));
            add("   statistic      : " + General(e.breakTest.statistic));
            for (const std::string& line :
                 Wrapped("   method         : ", e.breakTest.method, kTextWidth)) {
                add(line);
            }
            // A decisive type is shown only for a broken type, that is 2 or higher.
            if (e.breakTest.decisiveType >= 2) {
                add("   decisive type  : " + std::to_string(e.breakTest.decisiveType));
            }
            // Uses the same margin as BreakNotConfirmed, so this sentence never contradicts the
            // disagreement message. At 90 % it rejects when p is 0.1 or less.
            const bool rejects = e.breakTest.pValue <= 1 - level + kMargin;
            add(std::string("   At ") + Percent(level) +
                (rejects ? " confidence the test rejects a straight line."
                         : " confidence the test does not reject a straight line."));
        } else {
            add("   The break test was not computed.");
        }
        add("");
        if (e.interval.computed) {
            // Prints the interval's own level, which can differ from the run's level.
            add(" Breakpoint interval at " + Percent(e.interval.level) + " (type " +
                std::to_string(e.interval.type) + "):");
            add("   " + IntervalText(e.interval.lower, e.interval.upper) + ", best fit at " +
                General(e.interval.estimate));
            if (e.interval.lowerAtRangeEnd || e.interval.upperAtRangeEnd) {
                add("   The interval ends at the end of the searched range: it may reach further.");
            }
        } else {
            add(" Breakpoint interval: not computed.");
        }
        add("");
        if (e.types.types.empty()) {
            add(" Type comparison: not computed.");
        } else {
            add(" Type comparison (the breakpoint counted as a parameter):");
            add("   type  parameters             SSR            AICc             BIC");
            for (const evidence::TypeFit& fit : e.types.types) {
                // The widths 7, 12 and 16 right-align the values under the header columns.
                std::string row = Padded(std::to_string(fit.type), 7);
                if (!fit.fitted) {
                    add(row + "   no admissible fit");
                    continue;
                }
                row += Padded(std::to_string(fit.parameters), 12);
                for (double value : {fit.ssr, fit.aicc, fit.bic}) {
                    row += Padded(General(value), 16);
                }
                add(row);
            }
            add("   AICc prefers type " + std::to_string(e.types.preferredByAicc) +
                ", BIC prefers type " + std::to_string(e.types.preferredByBic) + ".");
        }
        // The relation name is left out because the block's heading already names it. The message
        // is wrapped with one blank of indentation.
        if (std::string message = DisagreementMessage(relation, level, false); !message.empty()) {
            add("");
            for (const std::string& line : Wrapped(" ", message, kTextWidth)) {
                add(line);
            }
        }
        add("");
    }
    return lines;
}

} // namespace brekka
