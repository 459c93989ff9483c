// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Moments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brekka::evidence {

namespace {

// Least squares on a Gram matrix of at most three regressors: the sum of squares
// of y minus the explained part. Elimination without row exchanges is safe for a
// positive semi-definite matrix; a pivot that vanishes against its diagonal marks a
// regressor that the others already explain, and it is left out.
template <int K>
double ResidualFromGram(std::array<std::array<double, K>, K> g, std::array<double, K> r,
                        double yy) {
    std::array<double, K> diagonal{};
    for (int i = 0; i < K; ++i) {
        diagonal[i] = g[i][i];
    }
    double explained = 0;
    for (int k = 0; k < K; ++k) {
        const double pivot = g[k][k];
        if (!(pivot > 1e-11 * diagonal[k]) || diagonal[k] <= 0) {
            continue;
        }
        // r_k^2 / pivot is the part of y that the k-th regressor explains once the
        // earlier ones are taken out (Gram-Schmidt on the normal equations).
        explained += r[k] * r[k] / pivot;
        for (int i = k + 1; i < K; ++i) {
            const double f = g[i][k] / pivot;
            for (int j = k + 1; j < K; ++j) {
                g[i][j] -= f * g[k][j];
            }
            r[i] -= f * r[k];
        }
    }
    return std::max(0.0, yy - explained);
}

} // namespace

double MeanResidualSum(const Moments& m) {
    if (m.n <= 0) {
        return 0;
    }
    return std::max(0.0, m.yy - m.y * m.y / m.n);
}

double LineResidualSum(const Moments& m) {
    if (m.n <= 0) {
        return 0;
    }
    const double sxx = m.xx - m.x * m.x / m.n;
    const double sxy = m.xy - m.x * m.y / m.n;
    const double syy = MeanResidualSum(m);
    if (!(sxx > 1e-12 * std::max(m.xx, 1e-300))) {
        return syy;
    }
    return std::max(0.0, syy - sxy * sxy / sxx);
}

double TypeResidualSum(int type, const Moments& left, const Moments& right, double bp) {
    const Moments all = left + right;
    switch (type) {
    case 0:
        return MeanResidualSum(all);
    case 1:
        return LineResidualSum(all);
    case 5:
        return MeanResidualSum(left) + MeanResidualSum(right);
    case 6:
        return LineResidualSum(left) + LineResidualSum(right);
    default:
        break;
    }
    // The hinge regressor h = (x - bp) on the side that slopes, 0 on the other.
    const Moments& s = type == 4 ? left : right;
    const double sh = s.x - bp * s.n;
    const double shh = s.xx - 2 * bp * s.x + bp * bp * s.n;
    const double shy = s.xy - bp * s.y;
    const double sxh = s.xx - bp * s.x;
    if (type == 2) {
        return ResidualFromGram<3>({{{all.n, all.x, sh}, {all.x, all.xx, sxh}, {sh, sxh, shh}}},
                                   {all.y, all.xy, shy}, all.yy);
    }
    return ResidualFromGram<2>({{{all.n, sh}, {sh, shh}}}, {all.y, shy}, all.yy);
}

int TypeParameterCount(int type) {
    static constexpr std::array<int, 7> counts{1, 2, 4, 3, 3, 3, 5};
    return type >= 0 && type <= 6 ? counts[type] : 0;
}

} // namespace brekka::evidence
