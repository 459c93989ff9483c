// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few distribution functions the evidence needs, in plain double arithmetic so
// that every library version gives the same numbers.

namespace brekka::evidence {

// The regularised incomplete beta function I_x(a, b), for a, b > 0 and 0 <= x <= 1.
double RegularisedIncompleteBeta(double a, double b, double x);

// P(T <= t) for Student's t with `df` degrees of freedom.
double StudentTDistribution(double t, double df);

// The `probability` quantile of Student's t with `df` degrees of freedom (0 < p < 1).
double StudentTQuantile(double probability, double df);

// The `level` quantile of F(1, df): the square of the two-sided t quantile.
double FOneQuantile(double level, double df);

// The `level` quantile of the limiting likelihood-ratio statistic of a threshold
// (a jump) whose size is small against the noise: P(xi <= c) = (1 - exp(-c / 2))^2,
// so c = -2 ln(1 - sqrt(level)).
double ThresholdRatioQuantile(double level);

} // namespace brekka::evidence
