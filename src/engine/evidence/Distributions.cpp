// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evidence/Distributions.h"

#include <cmath>
#include <limits>

namespace brekka::evidence {

namespace {

// Continued fraction of the incomplete beta function (modified Lentz), good for
// x < (a + 1) / (a + b + 2).
double BetaFraction(double a, double b, double x) {
    constexpr double tiny = 1e-300;
    constexpr double epsilon = 1e-15;
    double c = 1;
    double d = 1 - (a + b) * x / (a + 1);
    d = std::fabs(d) < tiny ? tiny : d;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 500; ++m) {
        const double m2 = 2.0 * m;
        double term = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + term * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1 + term / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1 / d;
        h *= d * c;
        term = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + term * d;
        d = std::fabs(d) < tiny ? tiny : d;
        c = 1 + term / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < epsilon) {
            break;
        }
    }
    return h;
}

} // namespace

double RegularisedIncompleteBeta(double a, double b, double x) {
    if (x <= 0) {
        return 0;
    }
    if (x >= 1) {
        return 1;
    }
    // The front factor x^a (1 - x)^b / B(a, b) is built in logarithms, so large a or b does not
    // overflow the gamma functions before they cancel.
    const double logFront =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    const double front = std::exp(logFront);
    // The fraction converges quickly only below (a + 1) / (a + b + 2); above it the symmetry
    // I_x(a, b) = 1 - I_(1-x)(b, a) swaps the arguments, e.g. a = b = 1 and x = 0.8 against the
    // bound 0.5 takes the second branch.
    if (x < (a + 1) / (a + b + 2)) {
        return front * BetaFraction(a, b, x) / a;
    }
    return 1 - front * BetaFraction(b, a, 1 - x) / b;
}

double StudentTDistribution(double t, double df) {
    const double tail = 0.5 * RegularisedIncompleteBeta(df / 2, 0.5, df / (df + t * t));
    return t >= 0 ? 1 - tail : tail;
}

double StudentTQuantile(double probability, double df) {
    if (probability == 0.5) {
        return 0;
    }
    // The symmetry of t about 0 means only the upper half is searched.
    if (probability < 0.5) {
        return -StudentTQuantile(1 - probability, df);
    }
    // Bracket, then bisect: the distribution function is monotone, and 200 halvings
    // reach the resolution of a double.
    double low = 0;
    double high = 1;
    // Doubling until F(high) reaches the probability leaves low as the last point below it; the
    // 1e300 cap ends the loop for probabilities F never reaches.
    while (StudentTDistribution(high, df) < probability && high < 1e300) {
        low = high;
        high *= 2;
    }
    for (int i = 0; i < 200 && high - low > 1e-15 * high; ++i) {
        const double mid = 0.5 * (low + high);
        (StudentTDistribution(mid, df) < probability ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

double FOneQuantile(double level, double df) {
    // T^2 is F(1, df), and P(T^2 <= c) = level means |T| <= sqrt(c) with that probability, so t is
    // the (1 + level) / 2 quantile: level 0.95 takes the 0.975 one.
    const double t = StudentTQuantile(0.5 + level / 2, df);
    return t * t;
}

double ThresholdRatioQuantile(double level) {
    // For example level 0.90 gives sqrt 0.9487, 1 less that 0.0513, ln -2.97, so c is about 5.94.
    return -2 * std::log(1 - std::sqrt(level));
}

} // namespace brekka::evidence
