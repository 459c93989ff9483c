// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names a graph brings along when it is saved: the file name proposed for it, and
// axis titles from the column names of the data.
#include <optional>
#include <string>

#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphPlan.h"

namespace brekka {

// The --kind name of a graph kind: regression, residual, calc-obs, y-z or x-z.
// Both regression graphs (of one and of two variables) are "regression".
std::string GraphKindName(KindOfGraph graphKind);

// Whether `name` is one of the --kind names.
bool IsGraphKindName(const std::string& name);

// The graph kind a --kind name stands for in a report of one or of two
// independent variables; nothing for a kind only a two-variable report has.
std::optional<KindOfGraph> GraphKindFromName(const std::string& name, bool twoVariables);

// "FOLDER/REPORT-KIND.EXT" for the report "FOLDER/REPORT.out".
std::string ProposedGraphFileName(const std::string& reportName, KindOfGraph graphKind,
                                  GraphFileFormat format);

// The save dialog's filter of every format, `first` first:
// "PNG picture (*.png)|*.png|Image files (*.bmp)|*.bmp|...".
std::string GraphSaveFilter(GraphFileFormat first);

// The names of the columns the data came from, as the column reader writes them
// into the second title ("Y: yield; X: depth; Z: salinity"); empty for a column
// without a name in the header ("column 2") and for any other title.
struct ColumnNames {
    std::string Y;
    std::string X;
    std::string Z;
};
ColumnNames ColumnNamesFromTitle(const std::string& title2);

// The titles the save dialog offers for the axes of this graph: the name of the
// column each axis shows; empty for an axis of residuals or of calculated and
// observed values, which are no column.
AxisTitles SuggestedAxisTitles(const GraphPlan& plan);

} // namespace brekka
