// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FILE.json beside the report: one object with what the run found for each
// relation, the analysis-of-variance table and the evidence about the breakpoint.
#include <string>
#include <vector>

#include "engine/Calculation.h"
#include "engine/ReportValues.h"

namespace brekka {

// What the engine's state says of a completed run.
struct JsonRunFacts {
    std::string inputFile, reportFile;
    int confidence = 90;
    RunSummary summary;
};

// The object as text. Numbers that are not finite are written as null.
std::string ReportJsonText(const JsonRunFacts& facts, const ReportValues& report,
                           const std::vector<VarianceRow>& table,
                           const std::vector<RelationEvidence>& evidence);

// The name of the JSON of a report or input file: its extension replaced by .json.
std::string JsonFileName(const std::string& fileName);

// Reads back the report and the table the last run wrote and writes the JSON
// beside them. False with a message for the user when it cannot.
bool WriteReportJson(const Calculation& calculation, std::string& message);

} // namespace brekka
