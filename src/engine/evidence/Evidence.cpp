// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Evidence.h"

#include <algorithm>
#include <cmath>

#include "engine/evidence/BreakTest.h"
#include "engine/evidence/IntervalCalibration.h"
#include "engine/evidence/TypeComparison.h"

namespace brekka::evidence {

namespace {

bool AllFinite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The broken type the interval describes when the report gives none: the one the
// corrected information criterion prefers among types 2 to 6.
int BestBrokenType(const TypeComparison& comparison) {
    // Stays 0 when no type from 2 to 6 fitted; ComputeStageEvidence then skips the interval.
    int best = 0;
    for (int t = 2; t <= 6; ++t) {
        const TypeFit& fit = comparison.types[t];
        if (fit.fitted && (best == 0 || fit.aicc < comparison.types[best].aicc)) {
            best = t;
        }
    }
    return best;
}

} // namespace

double LevelOfCriticalValue(double criticalValue) {
    // The cut points are the midpoints 1.925 and 2.3, so 2.0 gives 0.95 and exactly 2.3 gives
    // 0.98.
    if (criticalValue < (1.75 + 2.1) / 2) {
        return 0.90;
    }
    return criticalValue < (2.1 + 2.5) / 2 ? 0.95 : 0.98;
}

BreakpointInterval ComputeBreakpointInterval(std::span<const double> y, std::span<const double> x,
                                             int type, double level) {
    // Data beyond the shorter span are ignored.
    const std::size_t n = std::min(y.size(), x.size());
    BreakpointInterval interval;
    interval.level = level;
    // Fewer than 3 data, a type outside 2 to 6 or a non-finite value returns the interval
    // uncomputed, with only its level set.
    if (n < 3 || type < 2 || type > 6 || !AllFinite(y.first(n)) || !AllFinite(x.first(n))) {
        return interval;
    }
    const SortedSeries series = SortSeries(y.first(n), x.first(n));
    const CumulativeMoments sums(series);
    const int minSide = MinimumSideCount(series.n);
    const BreakpointGrid fine = MakeFineGrid(series, minSide);
    const TypeProfile profile(series, sums, fine);
    return CalibratedInterval(profile, type, level, minSide);
}

double DisconnectedStErrBP(std::span<const double> y, std::span<const double> x,
                           double criticalValue) {
    const BreakpointInterval interval =
        ComputeBreakpointInterval(y, x, 6, LevelOfCriticalValue(criticalValue));
    // The negated comparison also returns 0 for a NaN critical value.
    if (!interval.computed || !(criticalValue > 0)) {
        return 0;
    }
    // For example an interval from 4 to 6 with T = 2.1 gives 1 / 2.1, about 0.476, and BP plus or
    // minus 2.1 times that spans the interval again.
    return (interval.upper - interval.lower) / 2 / criticalValue;
}

StageEvidence ComputeStageEvidence(std::span<const double> y, std::span<const double> x,
                                   int reportedType, const EvidenceOptions& options) {
    StageEvidence stage;
    const std::size_t n = std::min(y.size(), x.size());
    stage.nrOfData = static_cast<int>(n);
    // Clamping makes a reported 7 or 8 count as 6; any type of 2 or more is a reported break.
    stage.reportedType = std::clamp(reportedType, 0, 6);
    stage.reportedBreak = stage.reportedType >= 2;
    stage.interval.level = options.level;
    if (n < 3 || !AllFinite(y.first(n)) || !AllFinite(x.first(n))) {
        return stage;
    }
    const SortedSeries series = SortSeries(y.first(n), x.first(n));
    const int minSide = MinimumSideCount(series.n);
    const CumulativeMoments sums(series);

    const BreakpointGrid fine = MakeFineGrid(series, minSide);
    const TypeProfile profile(series, sums, fine);
    stage.types = CompareTypes(profile);
    // Without a reported break the interval describes the type AICc prefers; when none fitted it
    // stays uncomputed.
    const int intervalType = stage.reportedBreak ? stage.reportedType : BestBrokenType(stage.types);
    if (intervalType >= 2) {
        stage.interval =
            CalibratedInterval(profile, intervalType, options.level, minSide, options.threads);
    }

    BreakTestSettings settings;
    settings.threads = options.threads;
    settings.progress = options.progress;
    // The break test runs on the coarser test grid and receives the progress callback; the final
    // call reports completion once it returns.
    stage.breakTest = RunBreakTest(series, MakeTestGrid(series, minSide), settings);
    if (options.progress) {
        options.progress(1.0);
    }
    return stage;
}

} // namespace brekka::evidence
