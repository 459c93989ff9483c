// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sums of a group of data, from which every least-squares fit of the function types
// follows in a few operations, and the residual sums of the function types.

namespace brekka::evidence {

struct Moments {
    double n = 0, x = 0, xx = 0, y = 0, xy = 0, yy = 0;

    Moments& operator+=(const Moments& o) {
        n += o.n, x += o.x, xx += o.xx, y += o.y, xy += o.xy, yy += o.yy;
        return *this;
    }
    friend Moments operator-(Moments a, const Moments& b) {
        a.n -= b.n, a.x -= b.x, a.xx -= b.xx, a.y -= b.y, a.xy -= b.xy, a.yy -= b.yy;
        return a;
    }
    friend Moments operator+(Moments a, const Moments& b) { return a += b; }
};

// Residual sum of squares about the group's mean; 0 for an empty group.
double MeanResidualSum(const Moments& m);
// Residual sum of squares about the group's least-squares line; about its mean when
// its X do not vary.
double LineResidualSum(const Moments& m);

// Residual sum of squares of the least-squares fit of function type `type` (0..6)
// with its breakpoint at `bp`, given the sums of the data left of it (x < bp) and
// right of it (x >= bp). Types 0 and 1 ignore the breakpoint; types 2, 3 and 4 are
// continuous at it (a hinge, flat then sloping, sloping then flat), 5 two levels,
// 6 two separate lines. A regressor without variation is left out of the fit.
double TypeResidualSum(int type, const Moments& left, const Moments& right, double bp);

// Coefficients of type `type` with the breakpoint counted as one.
int TypeParameterCount(int type);

// Whether the type's function is continuous at its breakpoint (types 2, 3 and 4).
inline bool IsContinuousType(int type) {
    return type >= 2 && type <= 4;
}

} // namespace brekka::evidence
