// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/TypeComparison.h"

#include <algorithm>
#include <cmath>

namespace brekka::evidence {

bool InformationCriteria(double ssr, int parameters, int n, double& aicc, double& bic) {
    // K counts the error variance beside the coefficients. Example: n = 20 and 3 parameters give K
    // = 4 and a correction denominator of 20 - 4 - 1 = 15.
    const double k = parameters + 1.0;
    const double nn = n;
    // The logarithm needs SSR > 0, and the AICc correction needs a positive denominator.
    if (nn - k - 1 <= 0 || !(ssr > 0)) {
        return false;
    }
    const double fit = nn * std::log(ssr / nn);
    aicc = fit + 2 * k + 2 * k * (k + 1) / (nn - k - 1);
    bic = fit + k * std::log(nn);
    return true;
}

TypeComparison CompareTypes(const TypeProfile& profile, double floorShare) {
    const SortedSeries& series = profile.Series();
    TypeComparison comparison;
    comparison.types.resize(7);
    // Type 0's residual sum about the mean sets the scale of the floor. Constant y makes it 0, and
    // the floor then becomes 1e-300.
    const double total = BestOverGrid(profile, 0).ssr;
    const double floor = total > 0 ? floorShare * total : 1e-300;
    for (int type = 0; type <= 6; ++type) {
        TypeFit& fit = comparison.types[type];
        fit.type = type;
        fit.parameters = TypeParameterCount(type);
        const BestFit best = BestOverGrid(profile, type);
        if (!best.found) {
            continue;
        }
        fit.ssr = series.ToDataSsr(best.ssr);
        fit.breakpoint = type >= 2 ? series.ToDataX(best.bp) : 0;
        // Only the ranking uses the floored sum, so exact fits do not reach log(0), while fit.ssr
        // keeps the unfloored value.
        const double ranked = std::max(series.ToDataSsr(std::max(best.ssr, floor)), 1e-300);
        fit.fitted = InformationCriteria(ranked, fit.parameters, series.n, fit.aicc, fit.bic) &&
                     std::isfinite(fit.ssr) && std::isfinite(fit.aicc) && std::isfinite(fit.bic);
    }
    // Both stay -1 until some type is fitted. The strict comparisons keep the lower type on equal
    // criteria.
    int byAicc = -1, byBic = -1;
    for (const TypeFit& fit : comparison.types) {
        if (!fit.fitted) {
            continue;
        }
        if (byAicc < 0 || fit.aicc < comparison.types[byAicc].aicc) {
            byAicc = fit.type;
        }
        if (byBic < 0 || fit.bic < comparison.types[byBic].bic) {
            byBic = fit.type;
        }
    }
    // With no fitted type, both preferences fall back to type 0.
    comparison.preferredByAicc = std::max(byAicc, 0);
    comparison.preferredByBic = std::max(byBic, 0);
    return comparison;
}

} // namespace brekka::evidence
