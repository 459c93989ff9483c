// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/geometry/GraphNaming.h"

#include <array>
#include <filesystem>

namespace brekka {

namespace {

struct KindName {
    KindOfGraph kind;
    const char* name;
    bool oneVariable; // also drawn for a one-variable report
};

// The first entry of a name is the kind a two-variable report draws under it.
constexpr std::array<KindName, 6> kKindNames{{
    {KindOfGraph::YX, "regression", false},
    {KindOfGraph::OneVariable, "regression", true},
    {KindOfGraph::ResidualsZ, "residual", false},
    {KindOfGraph::CalcObs, "calc-obs", true},
    {KindOfGraph::YZData, "y-z", false},
    {KindOfGraph::XZData, "x-z", false},
}};

// The column's name for a label the preparation made ("X-Data", "Z-data * 10"),
// by the variable it begins with.
std::string NameForLabel(const std::string& label, const ColumnNames& names) {
    // The label must begin with a variable letter and a hyphen: "X-Data" gives names.X, while
    // "Data" or "W-x" gives an empty name.
    if (label.size() < 2 || label[1] != '-') {
        return {};
    }
    switch (label[0]) {
    case 'X':
        return names.X;
    case 'Y':
        return names.Y;
    case 'Z':
        return names.Z;
    default:
        return {};
    }
}

bool IsNumberedColumn(const std::string& name) {
    const std::string start = "column ";
    // Only "column " followed by at least one digit and nothing else matches: "column 3" does,
    // "column " and "column 3a" do not.
    if (name.compare(0, start.size(), start) != 0 || name.size() == start.size()) {
        return false;
    }
    for (size_t i = start.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

std::string GraphKindName(KindOfGraph graphKind) {
    // The first row wins, so YX and OneVariable both give "regression"; a kind without a row also
    // gives it.
    for (const KindName& entry : kKindNames) {
        if (entry.kind == graphKind) {
            return entry.name;
        }
    }
    return "regression";
}

bool IsGraphKindName(const std::string& name) {
    for (const KindName& entry : kKindNames) {
        if (name == entry.name) {
            return true;
        }
    }
    return false;
}

std::optional<KindOfGraph> GraphKindFromName(const std::string& name, bool twoVariables) {
    for (const KindName& entry : kKindNames) {
        // For one variable, rows not marked oneVariable are skipped, so "regression" yields
        // OneVariable and "residual" yields nothing.
        if (name == entry.name && (twoVariables || entry.oneVariable)) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::string ProposedGraphFileName(const std::string& reportName, KindOfGraph graphKind,
                                  GraphFileFormat format) {
    // The folder is kept and only the last extension is replaced: "out/run.txt" with YX and PNG
    // gives "out/run-regression.png".
    std::filesystem::path path(reportName);
    const std::string stem = path.stem().string();
    path.replace_filename(stem + "-" + GraphKindName(graphKind) + "." + FormatInfo(format).name);
    return path.string();
}

std::string GraphSaveFilter(GraphFileFormat first) {
    std::string filter;
    const auto add = [&filter](const GraphFormatInfo& info) {
        if (!filter.empty()) {
            filter += '|';
        }
        filter += info.description;
        filter += " (*.";
        filter += info.name;
        filter += ")|*.";
        filter += info.name;
    };
    // Each format becomes "description (*.ext)|*.ext", joined by '|', with the chosen one first
    // and the others in table order: "SVG drawing (*.svg)|*.svg|Image files (*.bmp)|*.bmp|…".
    add(FormatInfo(first));
    for (const GraphFormatInfo& info : GraphFormats()) {
        if (info.format != first) {
            add(info);
        }
    }
    return filter;
}

ColumnNames ColumnNamesFromTitle(const std::string& title2) {
    ColumnNames names;
    const char* const order[] = {"Y: ", "X: ", "Z: "};
    std::string* const fields[] = {&names.Y, &names.X, &names.Z};
    // The report writes its titles after a blank.
    size_t at = title2.find_first_not_of(' ');
    if (at == std::string::npos) {
        return names;
    }
    // Tags must come as Y, X, Z: " Y: height; X: age" gives Y "height", X "age" and an empty Z. A
    // missing Y or X tag empties all three, a missing Z keeps the first two, and a "column N" name
    // stays empty.
    for (int c = 0; c < 3 && at < title2.size(); ++c) {
        if (title2.compare(at, 3, order[c]) != 0) {
            return c < 2 ? ColumnNames{} : names;
        }
        at += 3;
        size_t end = title2.find("; ", at);
        if (end == std::string::npos) {
            end = title2.size();
        }
        std::string name = title2.substr(at, end - at);
        // Another variable's tag inside a name: not the column reader's title.
        if (name.find(": ") != std::string::npos) {
            return ColumnNames{};
        }
        // When the name is all blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (!IsNumberedColumn(name)) {
            *fields[c] = name;
        }
        // Skips the "; " separator; at the end of the title the loop stops.
        at = end == title2.size() ? end : end + 2;
    }
    return names;
}

AxisTitles SuggestedAxisTitles(const GraphPlan& plan) {
    // Each axis gets the column name its label starts with, or an empty title.
    const ColumnNames names = ColumnNamesFromTitle(plan.data.Title2);
    return {NameForLabel(plan.state.XLabel, names), NameForLabel(plan.state.YLabel, names)};
}

} // namespace brekka
