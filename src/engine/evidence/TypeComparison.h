// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Types 0 to 6 side by side: each type's best fit and the information criteria
// that weigh its residual sum against its number of parameters.
#include "engine/evidence/Evidence.h"
#include "engine/evidence/TypeProfile.h"

namespace brekka::evidence {

// AICc and BIC of a least-squares fit with normal errors, counting the error
// variance as one parameter beside `parameters`:
//   AICc = n ln(SSR / n) + 2K + 2K(K + 1) / (n - K - 1),  BIC = n ln(SSR / n) + K ln n,
// with K = parameters + 1. False (criteria untouched) when n - K - 1 <= 0 or SSR <= 0.
bool InformationCriteria(double ssr, int parameters, int n, double& aicc, double& bic);

// The best fit of every type over the profile's grid, in the data's units. A
// residual sum below `floorShare` of type 0's counts as that share, so that exact
// fits are ranked by their parameters rather than by rounding.
TypeComparison CompareTypes(const TypeProfile& profile, double floorShare = 1e-12);

} // namespace brekka::evidence
