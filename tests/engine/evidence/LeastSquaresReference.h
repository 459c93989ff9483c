// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain least-squares fit on an explicit design matrix (modified Gram-Schmidt),
// as an independent reference for the evidence's sums-based fits.
#include <cmath>
#include <vector>

namespace brekka::evidence::reference {

// Residual sum of squares of y on the columns; a column that the earlier ones
// already explain is skipped.
inline double ResidualSum(std::vector<std::vector<double>> columns, std::vector<double> y) {
    std::vector<std::vector<double>> basis;
    for (auto& c : columns) {
        const double original = std::sqrt([&] {
            double s = 0;
            for (double v : c) {
                s += v * v;
            }
            return s;
        }());
        for (const auto& q : basis) {
            double dot = 0;
            for (std::size_t i = 0; i < c.size(); ++i) {
                dot += q[i] * c[i];
            }
            for (std::size_t i = 0; i < c.size(); ++i) {
                c[i] -= dot * q[i];
            }
        }
        double norm = 0;
        for (double v : c) {
            norm += v * v;
        }
        norm = std::sqrt(norm);
        if (norm <= 1e-9 * original || norm == 0) {
            continue;
        }
        for (double& v : c) {
            v /= norm;
        }
        basis.push_back(c);
    }
    for (const auto& q : basis) {
        double dot = 0;
        for (std::size_t i = 0; i < y.size(); ++i) {
            dot += q[i] * y[i];
        }
        for (std::size_t i = 0; i < y.size(); ++i) {
            y[i] -= dot * q[i];
        }
    }
    double s = 0;
    for (double v : y) {
        s += v * v;
    }
    return s;
}

// The design of function type 0..6 with breakpoint bp (x < bp left of it).
inline std::vector<std::vector<double>> Design(int type, const std::vector<double>& x, double bp) {
    const std::size_t n = x.size();
    std::vector<double> one(n, 1.0), right(n), hingeRight(n), hingeLeft(n), xLeft(n), xRight(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool r = x[i] >= bp;
        right[i] = r ? 1 : 0;
        hingeRight[i] = r ? x[i] - bp : 0;
        hingeLeft[i] = r ? 0 : x[i] - bp;
        xLeft[i] = r ? 0 : x[i];
        xRight[i] = r ? x[i] : 0;
    }
    switch (type) {
    case 0:
        return {one};
    case 1:
        return {one, x};
    case 2:
        return {one, x, hingeRight};
    case 3:
        return {one, hingeRight};
    case 4:
        return {one, hingeLeft};
    case 5:
        return {one, right};
    default:
        return {one, right, xLeft, xRight};
    }
}

} // namespace brekka::evidence::reference
