// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the evidence of one series for checking by hand: reads lines "x y" from
// standard input and writes the break test, the interval of a type and the type
// comparison.
//
//   brekka_evidence_columns TYPE LEVEL < data.txt
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/evidence/Evidence.h"
#include "engine/evidence/IntervalInversion.h"

int main(int argc, char** argv) {
    const int type = argc > 1 ? std::atoi(argv[1]) : 2;
    const double level = argc > 2 ? std::atof(argv[2]) : 0.95;
    std::vector<double> x, y;
    double a = 0, b = 0;
    while (std::scanf("%lf %lf", &a, &b) == 2) {
        x.push_back(a);
        y.push_back(b);
    }
    brekka::evidence::EvidenceOptions options;
    options.level = level;
    const auto e = brekka::evidence::ComputeStageEvidence(y, x, type, options);
    std::printf("n %d\n", e.nrOfData);
    std::printf("break test p %.4f (statistic %.4f, decisive type %d, %s)\n", e.breakTest.pValue,
                e.breakTest.statistic, e.breakTest.decisiveType, e.breakTest.method.c_str());
    for (int t = 2; t <= 6; ++t) {
        std::printf("  type %d alone: sup F %.4f, p %.4f\n", t, e.breakTest.supF[t],
                    e.breakTest.typePValue[t]);
    }
    std::printf("interval type %d at %.2f: %.5f to %.5f (estimate %.5f)%s%s\n", e.interval.type,
                e.interval.level, e.interval.lower, e.interval.upper, e.interval.estimate,
                e.interval.lowerAtRangeEnd ? " lower at range end" : "",
                e.interval.upperAtRangeEnd ? " upper at range end" : "");
    {
        // The same interval with the closed-form limit, for comparison with an
        // inversion by hand.
        using namespace brekka::evidence;
        const SortedSeries s = SortSeries(y, x);
        const CumulativeMoments sums(s);
        const BreakpointGrid fine = MakeFineGrid(s, MinimumSideCount(s.n));
        const TypeProfile profile(s, sums, fine);
        const auto closed = InvertProfile(profile, e.interval.type, level,
                                          IntervalSsrFactor(e.interval.type, s.n, level));
        std::printf("closed-form limit: %.5f to %.5f\n", closed.lower, closed.upper);
    }
    for (const auto& f : e.types.types) {
        std::printf("  type %d: fitted %d ssr %.6f parameters %d bp %.5f aicc %.4f bic %.4f\n",
                    f.type, f.fitted, f.ssr, f.parameters, f.breakpoint, f.aicc, f.bic);
    }
    std::printf("preferred: AICc %d, BIC %d\n", e.types.preferredByAicc, e.types.preferredByBic);
    return 0;
}
