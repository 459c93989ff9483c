// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/JsonReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "text/TextFile.h"

namespace brekka {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no NaN or infinity, so such values are written as null.
Json Number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json Number(const std::optional<double>& value) {
    return value ? Number(*value) : Json(nullptr);
}

// Builds an object keyed by the names. Written through operator[], a repeated name overwrites the
// earlier value and keeps the key at its first position.
Json Named(const std::vector<NamedValue>& values) {
    Json object = Json::object();
    for (const NamedValue& each : values) {
        object[each.name] = Number(each.value);
    }
    return object;
}

Json EvidenceJson(const evidence::StageEvidence& e, double level) {
    Json out;
    // True as soon as any one of the three parts was computed.
    out["computed"] = e.breakTest.computed || e.interval.computed || !e.types.types.empty();
    out["reported_type"] = e.reportedType;
    out["reported_break"] = e.reportedBreak;
    const evidence::BreakTest& test = e.breakTest;
    // Every field is present, but null when the test was not computed, so readers always find the
    // same keys. rejects_line uses the same margin as the text view.
    out["break_test"] = {
        {"p_value", test.computed ? Number(test.pValue) : Json(nullptr)},
        {"statistic", test.computed ? Number(test.statistic) : Json(nullptr)},
        {"replicates", test.computed ? Json(test.replicates) : Json(nullptr)},
        {"method", test.computed ? Json(test.method) : Json(nullptr)},
        {"rejects_line", test.computed ? Json(test.pValue <= 1 - level + 1e-12) : Json(nullptr)},
        {"decisive_type",
         test.computed && test.decisiveType >= 2 ? Json(test.decisiveType) : Json(nullptr)},
    };
    // Each broken type's own largest F and the p-value of that F alone.
    Json perType = Json::array();
    // Indexes supF and typePValue at 2 to 6, so both must hold index 6.
    for (int k = 2; k <= 6; ++k) {
        perType.push_back(
            {{"type", k},
             {"sup_f", test.computed ? Number(test.supF[k]) : Json(nullptr)},
             {"p_value", test.computed ? Number(test.typePValue[k]) : Json(nullptr)}});
    }
    out["break_test"]["types"] = perType;
    const evidence::BreakpointInterval& interval = e.interval;
    // The level is written even when no interval was computed.
    out["interval"] = {
        {"type", interval.computed ? Json(interval.type) : Json(nullptr)},
        {"lower", interval.computed ? Number(interval.lower) : Json(nullptr)},
        {"upper", interval.computed ? Number(interval.upper) : Json(nullptr)},
        {"level", Number(interval.level)},
        {"estimate", interval.computed ? Number(interval.estimate) : Json(nullptr)},
        {"lower_at_range_end", interval.computed ? Json(interval.lowerAtRangeEnd) : Json(nullptr)},
        {"upper_at_range_end", interval.computed ? Json(interval.upperAtRangeEnd) : Json(nullptr)},
    };
    // Every type 0..6 has its entry, empty where nothing was fitted.
    Json types = Json::array();
    // Always writes seven entries. If several fits share a type, the last fitted one wins; a fit
    // marked unfitted is ignored, so its entry stays all null.
    for (int k = 0; k <= 6; ++k) {
        const evidence::TypeFit* fit = nullptr;
        for (const evidence::TypeFit& each : e.types.types) {
            if (each.type == k && each.fitted) {
                fit = &each;
            }
        }
        Json entry;
        entry["type"] = k;
        entry["ssr"] = fit ? Number(fit->ssr) : Json(nullptr);
        entry["parameters"] = fit ? Json(fit->parameters) : Json(nullptr);
        entry["aicc"] = fit ? Number(fit->aicc) : Json(nullptr);
        entry["bic"] = fit ? Number(fit->bic) : Json(nullptr);
        // A breakpoint is written only for broken types, 2 and higher.
        entry["breakpoint"] = fit && k >= 2 ? Number(fit->breakpoint) : Json(nullptr);
        types.push_back(entry);
    }
    out["types"] = types;
    const bool compared = !e.types.types.empty();
    out["preferred_by_aicc"] = compared ? Json(e.types.preferredByAicc) : Json(nullptr);
    out["preferred_by_bic"] = compared ? Json(e.types.preferredByBic) : Json(nullptr);
    // The empty relation name and `named` false keep any prefix off the message.
    RelationEvidence relation{"", e};
    const std::string message = DisagreementMessage(relation, level, false);
    out["disagreement"] = message.empty() ? Json(nullptr) : Json(message);
    return out;
}

Json VarianceJson(const std::vector<VarianceRow>& table) {
    Json rows = Json::array();
    for (const VarianceRow& row : table) {
        Json entry;
        entry["kind"] = row.kind;
        entry["source"] = row.source;
        entry["sum_of_squares"] = Number(row.sumOfSquares);
        entry["degrees_of_freedom"] = row.degreesOfFreedom;
        entry["variance"] = Number(row.variance);
        entry["f"] = Number(row.f);
        entry["f_degrees_of_freedom"] =
            row.fDegrees ? Json::array({(*row.fDegrees)[0], (*row.fDegrees)[1]}) : Json(nullptr);
        entry["significance_percent"] = Number(row.significancePercent);
        rows.push_back(entry);
    }
    return rows;
}

// Returns false only when the file cannot be opened, and then `lines` is left untouched. On
// success its old contents are replaced.
bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
    TextReader reader;
    if (!reader.Open(file)) {
        return false;
    }
    lines.clear();
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    return true;
}

// True when the name already ends in .json, with case ignored: "data.JSON" maps to "data.json",
// which has the same length and matches. The length test comes first because std::equal with three
// iterators reads as far into `fileName` as `json` is long.
bool IsJsonName(const std::string& fileName) {
    const std::string json = JsonFileName(fileName);
    if (json.size() != fileName.size()) {
        return false;
    }
    return std::equal(json.begin(), json.end(), fileName.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::string ReportJsonText(const JsonRunFacts& facts, const ReportValues& report,
                           const std::vector<VarianceRow>& table,
                           const std::vector<RelationEvidence>& evidence) {
    const RunSummary& s = facts.summary;
    // The integer percent becomes a fraction, e.g. 90 gives 0.9, the form the evidence tests take.
    const double level = facts.confidence / 100.0;
    Json root;
    root["input_file"] = facts.inputFile;
    root["report_file"] = facts.reportFile;
    root["variables"] = s.variables;
    root["nr_of_data"] = s.nrOfData;
    root["confidence"] = facts.confidence;
    // Written only for two variables: sequence 2 is "Y-Z-X", any other value "Y-X-Z".
    root["sequence"] = s.variables == 2 ? Json(s.sequence == 2 ? "Y-Z-X" : "Y-X-Z") : Json(nullptr);
    root["ce"] = Number(s.ce);
    Json stages = Json::array();
    // At most two stages are written, and the evidence is matched to a stage by its index.
    for (size_t k = 0; k < report.stages.size() && k < 2; ++k) {
        const ReportStage& stage = report.stages[k];
        Json entry;
        entry["relation"] = stage.relation;
        // The last character of the relation, e.g. "Y-X" gives "X".
        entry["variable"] = stage.relation.empty() ? "" : std::string(1, stage.relation.back());
        entry["type"] = stage.type;
        // A method of 0 or less is written as null.
        entry["method"] = s.methods[k] > 0 ? Json(s.methods[k]) : Json(nullptr);
        entry["breakpoint"] = s.withBreakpoint[k] ? Number(s.breakpoints[k]) : Json(nullptr);
        entry["st_err_bp"] = s.withBreakpoint[k] ? Number(stage.StErrBP()) : Json(nullptr);
        // One variable: the engine's own CE; a stage of two: the report's.
        entry["ce"] = s.variables == 1 ? Number(s.ce) : Number(stage.ExplainedFraction());
        entry["parameters"] = Named(stage.parameters);
        entry["evidence"] =
            k < evidence.size() ? EvidenceJson(evidence[k].evidence, level) : Json(nullptr);
        stages.push_back(entry);
    }
    root["stages"] = stages;
    root["equations"] = Named(report.equations);
    root["variance_table"] = VarianceJson(table);
    return root.dump(2);
}

std::string JsonFileName(const std::string& fileName) {
    return ChangeFileExt(fileName, ".json");
}

bool WriteReportJson(const Calculation& calculation, std::string& message) {
    // The names chain: input "run.inp" gives report "run.out", which gives "run.json".
    const std::string reportFile = ChangeFileExt(calculation.InputName(), ".out");
    const std::string jsonFile = JsonFileName(reportFile);
    // An input file named *.json would be replaced by its own results.
    if (IsJsonName(calculation.InputName())) {
        message = "The file \"" + jsonFile +
                  "\" was not written: it is the input file. Name the input file .inp.";
        return false;
    }
    std::vector<std::string> lines;
    ReportValues report;
    try {
        // An open failure is turned into the same exception that is caught for a report that will
        // not parse, so both take a single path to the message.
        if (!ReadLines(reportFile, lines)) {
            throw TextReadError("The report could not be read back.");
        }
        report = ReadReportValues(lines);
    } catch (const TextReadError& error) {
        message = "The file \"" + jsonFile + "\" was not written: " + error.what();
        return false;
    }
    std::vector<VarianceRow> table;
    // The variance table is optional: without a readable .var file the table stays empty and the
    // JSON holds an empty array. A failed read leaves the report's lines in `lines`, but they are
    // then not parsed.
    if (ReadLines(ChangeFileExt(reportFile, ".var"), lines)) {
        table = ReadVarianceTable(lines);
    }
    JsonRunFacts facts;
    facts.inputFile = calculation.InputName();
    facts.reportFile = reportFile;
    // The level fraction goes back to a whole percent, e.g. 0.9 gives 90.
    facts.confidence = static_cast<int>(std::lround(calculation.Level() * 100));
    facts.summary = calculation.Summary();
    const std::string text = ReportJsonText(facts, report, table, calculation.Evidence());
    TextFileWriter writer;
    bool written = writer.Open(jsonFile);
    if (written) {
        // The writer also reports failure when the file does not close, so data that could not be
        // flushed still gives the message.
        for (const std::string& line : SplitLines(text)) {
            writer.WriteLine(line);
        }
        written = writer.Close();
    }
    if (!written) {
        message = "The file \"" + jsonFile + "\" could not be written.";
    }
    return written;
}

} // namespace brekka
