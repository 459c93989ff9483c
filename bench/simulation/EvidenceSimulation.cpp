// SPDX-License-Identifier: GPL-3.0-or-later
// Monte Carlo check of the breakpoint evidence: how often the break test rejects a
// straight line with normal errors (it should at 5 and 10 % of data sets), how
// often it finds kinks and steps beside the tests of one type alone, and how often
// the breakpoint interval holds the true breakpoint.
//
//   brekka_evidence_simulation [seconds per cell [parts [sizes]]]
//
// seconds per cell: default 25; parts: any of f (false positives), p (power) and c
// (coverage), default all; sizes: the numbers of data of the false positives,
// e.g. 1000,2000.
//
// Each cell of the tables runs data sets until its time is up or its count is
// reached, so the whole run stays within a known time on one core.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/evidence/BreakTest.h"
#include "engine/evidence/IntervalCalibration.h"
#include "engine/evidence/SortedSeries.h"

using namespace brekka::evidence;

namespace {

// Draws normal deviates from a seeded 64-bit Mersenne Twister, so each cell's data sets are the
// same in every run.
class Normal {
public:
    explicit Normal(std::uint64_t seed) : generator_(seed) {}
    // The shift keeps the top 53 bits of the draw. Adding one half and dividing by 2 to the 53rd
    // gives a value strictly between 0 and 1, so the logarithm in Next never sees zero.
    double Uniform() {
        return (static_cast<double>(generator_() >> 11) + 0.5) / 9007199254740992.0;
    }
    // Odd calls compute a new pair, return the cosine value and store the sine value. The
    // following call returns that stored value.
    double Next() {
        // Box-Muller: both values of a pair are used.
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        const double r = std::sqrt(-2 * std::log(Uniform()));
        const double a = 2 * M_PI * Uniform();
        spare_ = r * std::sin(a);
        hasSpare_ = true;
        return r * std::cos(a);
    }

private:
    std::mt19937_64 generator_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

struct DataSet {
    std::vector<double> x, y;
};

using Shape = std::function<double(double)>;

// The x values are uniform on [0, 10) and left unsorted; the callers sort them with SortSeries.
// Each y is mean(x) plus sigma times a standard normal deviate.
DataSet Draw(Normal& random, int n, const Shape& mean, double sigma) {
    DataSet d;
    for (int i = 0; i < n; ++i) {
        const double x = 10 * random.Uniform();
        d.x.push_back(x);
        d.y.push_back(mean(x) + sigma * random.Next());
    }
    return d;
}

using Clock = std::chrono::steady_clock;

// Measures steady wall-clock time since start.
bool TimeLeft(Clock::time_point start, double seconds) {
    return std::chrono::duration<double>(Clock::now() - start).count() < seconds;
}

// Counts over the data sets of one cell. The combined p-value is counted at 5 and 10 %, and the
// single-type p-values of types 2 and 6 at 5 %.
struct Rejections {
    int sets = 0;
    int combined5 = 0, combined10 = 0, kink5 = 0, jump5 = 0;
};

// Draws and tests data sets until maxSets is reached or the seconds are used up. Time is checked
// before each set, so the last set may run past the limit. One thread keeps each cell on one core.
Rejections RunTests(Normal& random, int n, const Shape& mean, double sigma, int maxSets,
                    double seconds) {
    Rejections r;
    const auto start = Clock::now();
    BreakTestSettings settings;
    settings.threads = 1;
    // Each character of BREKKA_SIM_TYPES is read as a digit giving one type number. For example,
    // "26" tests types 2 and 6 only.
    if (const char* types = std::getenv("BREKKA_SIM_TYPES")) {
        settings.types.clear();
        for (const char* c = types; *c; ++c) {
            settings.types.push_back(*c - '0');
        }
    }

    while (r.sets < maxSets && TimeLeft(start, seconds)) {
        const DataSet d = Draw(random, n, mean, sigma);
        const SortedSeries s = SortSeries(d.y, d.x);
        const BreakTest t = RunBreakTest(s, MakeTestGrid(s, MinimumSideCount(n)), settings);
        ++r.sets;
        // A true comparison adds 1 to the count.
        r.combined5 += t.pValue <= 0.05;
        r.combined10 += t.pValue <= 0.10;
        // typePValue is indexed by type number. The power table heads type 2 as kink and type 6 as
        // jumps.
        r.kink5 += t.typePValue[2] <= 0.05;
        r.jump5 += t.typePValue[6] <= 0.05;
    }
    return r;
}

// Gives a percentage, or 0 when no set ran, which avoids dividing by zero. For example, 97 of 2000
// sets gives 4.85.
double Share(int count, int sets) {
    return sets > 0 ? 100.0 * count / sets : 0;
}

// Each size gets its own seed, 1000 + n, so the sizes are independent of each other and repeat
// from run to run.
void FalsePositives(double seconds, const std::vector<int>& sizes) {
    std::printf("Straight line y = 1 + 0.5 x + N(0, 1), x uniform on [0, 10]\n");
    std::printf("%6s %6s %10s %10s   (target 3.0-7.0 and 6.0-14.0)\n", "n", "sets", "p<=0.05 %",
                "p<=0.10 %");
    const auto line = [](double x) { return 1 + 0.5 * x; };
    for (const int n : sizes) {
        Normal random(1000 + n);
        const Rejections r = RunTests(random, n, line, 1.0, 2000, seconds);
        std::printf("%6d %6d %10.1f %10.1f\n", n, r.sets, Share(r.combined5, r.sets),
                    Share(r.combined10, r.sets));
        std::fflush(stdout);
    }
}

// Every shape runs at n = 30 and n = 100, each with half the seconds. So one shape takes about the
// time of one cell.
void Power(double seconds) {
    std::printf("\nShare rejected at 5 %%: the break test beside each type's own test alone\n");
    std::printf("%-34s %5s %6s %9s %9s %9s\n", "shape (sigma 1)", "n", "sets", "break %", "kink %",
                "jumps %");
    struct Case {
        const char* name;
        Shape mean;
    };
    const std::vector<Case> cases{
        {"kink, slopes 0.2 and 0.6 at 5",
         [](double x) { return 0.2 * x + (x > 5 ? 0.4 * (x - 5) : 0); }},
        {"V, slopes -0.3 and 0.3 at 5", [](double x) { return 0.3 * std::fabs(x - 5); }},
        {"step of 0.8 at 5, no slope", [](double x) { return x >= 5 ? 0.8 : 0.0; }},
        {"step of 0.8 at 4 on slope 0.3", [](double x) { return 0.3 * x + (x >= 4 ? 0.8 : 0.0); }},
    };
    for (const auto& c : cases) {
        for (const int n : {30, 100}) {
            Normal random(77 + n);
            const Rejections r = RunTests(random, n, c.mean, 1.0, 1000, seconds / 2);
            std::printf("%-34s %5d %6d %9.1f %9.1f %9.1f\n", c.name, n, r.sets,
                        Share(r.combined5, r.sets), Share(r.kink5, r.sets), Share(r.jump5, r.sets));
            std::fflush(stdout);
        }
    }
}

void Coverage(double seconds) {
    std::printf("\nCoverage of the breakpoint interval (true breakpoint at 5)\n");
    std::printf("%-40s %5s %6s %8s %8s %10s\n", "shape", "n", "sets", "90 %", "95 %", "width 95");
    struct Case {
        const char* name;
        int type;
        Shape mean;
        double sigma;
    };
    const std::vector<Case> cases{
        {"V (2): slopes -0.5, 0.5, sigma 1", 2, [](double x) { return 0.5 * std::fabs(x - 5); },
         1.0},
        {"flat then 0.5 (3), sigma 1", 3, [](double x) { return x > 5 ? 0.5 * (x - 5) : 0.0; },
         1.0},
        {"step of 1 (5), sigma 1", 5, [](double x) { return x >= 5 ? 1.0 : 0.0; }, 1.0},
        {"lines 0.2 x, jump 1, then 0.5 (6), sigma 1", 6,
         [](double x) { return 0.2 * x + (x >= 5 ? 1 + 0.3 * (x - 5) : 0.0); }, 1.0},
    };
    // BREKKA_SIM_SHAPES, e.g. "56", keeps the shapes of those types only.
    const char* only = std::getenv("BREKKA_SIM_SHAPES");
    for (const auto& c : cases) {
        // A shape is skipped when the digit of its type is absent from the variable. For example,
        // type 5 is kept only if '5' appears.
        if (only && !std::strchr(only, '0' + c.type)) {
            continue;
        }
        for (const int n : {30, 100, 500}) {
            Normal random(500 + n + 7 * c.type);
            int sets = 0, in90 = 0, in95 = 0;
            double width = 0;
            const auto start = Clock::now();
            // Each data set gets both intervals from the same profile, so the 90 and 95 %
            // intervals are compared on the same data.
            while (sets < 2000 && TimeLeft(start, seconds)) {
                const DataSet d = Draw(random, n, c.mean, c.sigma);
                const SortedSeries s = SortSeries(d.y, d.x);
                const CumulativeMoments sums(s);
                const BreakpointGrid grid = MakeFineGrid(s, MinimumSideCount(n));
                const TypeProfile profile(s, sums, grid);
                const BreakpointInterval i90 =
                    CalibratedInterval(profile, c.type, 0.90, MinimumSideCount(n));
                const BreakpointInterval i95 =
                    CalibratedInterval(profile, c.type, 0.95, MinimumSideCount(n));
                ++sets;
                // A jump's bounds are ends of gaps between data: (lower, upper].
                const bool jump = c.type >= 5;
                auto holds = [&](const BreakpointInterval& i) {
                    return (jump ? i.lower < 5 : i.lower <= 5) && 5 <= i.upper;
                };
                in90 += holds(i90);
                in95 += holds(i95);
                // Widths are summed here and averaged over the sets when printed.
                width += i95.upper - i95.lower;
            }
            std::printf("%-40s %5d %6d %8.1f %8.1f %10.3f\n", c.name, n, sets, Share(in90, sets),
                        Share(in95, sets), sets ? width / sets : 0);
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 seconds. TimeLeft is then false at once, so every cell
    // runs zero sets and prints 0.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 25;
    const auto start = Clock::now();
    const char* parts = argc > 2 ? argv[2] : "fpc";
    std::vector<int> sizes{20, 50, 100, 200, 500, 1000, 2000};
    if (argc > 3) {
        // Only these numbers of data for the straight lines, e.g. "1000,2000".
        sizes.clear();
        // Parsing "1000,2000": strtol reads 1000 and stops at the comma, which is skipped; it then
        // reads 2000 and stops at the end. A piece that is not a number adds 0, leaves end equal
        // to c and stops the parsing.
        for (const char* c = argv[3]; *c;) {
            char* end = nullptr;
            sizes.push_back(static_cast<int>(std::strtol(c, &end, 10)));
            c = *end == ',' ? end + 1 : end;
            if (end == c && *c) {
                break;
            }
        }
    }
    // Letters are found anywhere in the parts string, and the parts always run in the order f, p,
    // c.
    if (std::strchr(parts, 'f')) {
        FalsePositives(seconds, sizes);
    }
    if (std::strchr(parts, 'p')) {
        Power(seconds);
    }
    if (std::strchr(parts, 'c')) {
        Coverage(seconds);
    }
    std::printf("\nTotal %.0f s\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}
