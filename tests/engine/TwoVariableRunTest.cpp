// SPDX-License-Identifier: GPL-3.0-or-later
// Whole two-variable runs on data sets built in code. Expected values come from
// least-squares lines and broken lines computed here in a plain two-pass way,
// never from the engine's own arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/DataModule.h"
#include "data/GraphReader.h"
#include "data/Messages.h"
#include "data/RunSettings.h"
#include "engine/Calculation.h"
#include "engine/CalculationState.h"
#include "engine/TwoVariableRegression.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

using namespace brekka;
using brekka::testing::ReadWhole;
using brekka::testing::TempDir;

namespace {

// One datum per index: y[i], x[i] and z[i] belong together, and every generator below pushes onto
// all three columns in the same step, so the columns always have equal length.
struct Columns {
    std::vector<double> y, x, z;
};

// Deterministic generator, so every run of the tests sees the same data.
class Lcg {
public:
    // The seed goes through one affine step before the first draw, so seed 0 does not start from
    // state 0.
    explicit Lcg(std::uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
    double Uniform() {
        // One 64-bit linear congruential step. Unsigned arithmetic wraps modulo 2^64 by the
        // language rules, so the overflow here is defined and the same on every platform.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // Shifting out 11 bits keeps the top 53 bits, and dividing by 2^53 maps them into [0, 1).
        // The result is never 1, and every value is exactly representable as a double.
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    // Maps a uniform draw into [low, high). For example, Between(-5, 5) with a draw of 0.25 gives
    // -2.5.
    double Between(double low, double high) { return low + (high - low) * Uniform(); }

private:
    // The only state of the generator. Each call to Uniform or Between advances it once, so the
    // order of draws fixes the data.
    std::uint64_t state_;
};

// --- independent computation of the reported functions -----------------------------

struct SideFit {
    // These fields first hold plain sums, then averages, and FitWhere then fills sxx, sxy and syy
    // as sums of products of deviations from those averages. n is a double so the divisions need
    // no casts.
    double n = 0, avx = 0, avy = 0, sxx = 0, sxy = 0, syy = 0;
    // A side with no spread in x (sxx 0) or no data gets slope 0 instead of a division by zero.
    double Slope() const { return sxx > 0 ? sxy / sxx : 0; }
    // Standard deviation of the slope of the side's own least-squares line.
    double SlopeStDev() const {
        // Without spread the standard deviation is returned as 1000000. In type 6 such a slope,
        // which is 0 anyway, then always counts as insignificant.
        if (sxx <= 0) {
            return 1000000.0;
        }
        // Rounding can make syy - sxy^2/sxx slightly negative when the fit is exact. Clamping at 0
        // keeps the square root real, and an exact line then gets deviation 0.
        const double residual = std::max(0.0, syy - sxy * sxy / sxx);
        // The residual variance uses n - 2 degrees of freedom, and dividing by sxx turns it into
        // the variance of the slope.
        return std::sqrt(residual / ((n - 2) * sxx));
    }
};

// Fits a least-squares line to one side of bp. With left true it takes x < bp, otherwise x >= bp,
// so a datum equal to bp is on the right. Passing bp = -1e300 with left false selects every datum
// and gives the whole straight line.
SideFit FitWhere(const std::vector<double>& y, const std::vector<double>& x, bool left, double bp) {
    SideFit f;
    for (size_t i = 0; i < x.size(); ++i) {
        if ((x[i] < bp) == left) {
            f.n += 1;
            f.avx += x[i];
            f.avy += y[i];
        }
    }
    // A side without data returns all zeros, so that Slope reports 0 and no division by zero
    // happens.
    if (f.n == 0) {
        return f;
    }
    f.avx /= f.n;
    f.avy /= f.n;
    // The second pass needs the finished averages, so it must come after the division above.
    // Deviations about the averages are what the SSD formulas below expect.
    for (size_t i = 0; i < x.size(); ++i) {
        if ((x[i] < bp) == left) {
            const double dx = x[i] - f.avx;
            const double dy = y[i] - f.avy;
            f.sxx += dx * dx;
            f.sxy += dx * dy;
            f.syy += dy * dy;
        }
    }
    return f;
}

// A side of a broken line, written as value = level + slope * (x - through).
struct Segment {
    // through is the x where the segment takes the value level, and slope is its gradient.
    double through = 0, level = 0, slope = 0;
    // For example, through 2, level 5 and slope 3 give At(4) = 5 + 3 * 2 = 11.
    double At(double x) const { return level + slope * (x - through); }
};

// The function a stage reports for its type, method and breakpoint: the side
// regressions shaped as the type prescribes; data equal to the breakpoint
// belong to the right side, a stage without breakpoint has only a right side.
struct StageFunction {
    Segment left, right;
    double bp = 0;
    // With bp 5, At(5) uses the right segment and At(4.9) the left one.
    double At(double x) const { return x < bp ? left.At(x) : right.At(x); }
};

// Both sides start as free least-squares lines through their own averages, and the switch then
// reshapes them by type. Type 1 and any unlisted type keep both free lines. method chooses which
// side keeps its own line when the two must meet at bp. criticalValue is used only by type 6.
StageFunction ExpectedStage(const std::vector<double>& y, const std::vector<double>& x, int type,
                            int method, double bp, double criticalValue) {
    StageFunction f;
    f.bp = bp;
    const SideFit l = FitWhere(y, x, true, bp);
    const SideFit r = FitWhere(y, x, false, bp);
    // Anchoring each segment at its side's averages makes At(avx) equal avy, which the connected
    // types below rely on.
    f.left = {l.avx, l.avy, l.Slope()};
    f.right = {r.avx, r.avy, r.Slope()};
    switch (type) {
    // With bp at or below the smallest datum, every datum lies on the right side, so the stage
    // becomes a horizontal line at the average of y.
    case 0:
        f.right.slope = 0;
        break;
    case 2:
        // Method 1 keeps the left line and turns the right one so it runs from the left line's
        // value at bp to the right averages. For example, left avx 2, avy 4 and slope 1 with bp 5
        // give ybp 7, and right averages (8, 10) then give a right slope of 3/3 = 1.
        if (method == 1) {
            const double ybp = f.left.At(bp);
            f.right.slope = (r.avy - ybp) / (r.avx - bp);
        } else {
            // Otherwise the right line stays and the left slope is chosen so that the left line
            // joins the right one at bp while still passing through the left averages.
            const double ybp = f.right.At(bp);
            f.left.slope = (ybp - l.avy) / (bp - l.avx);
        }
        break;
    case 3:
        // Type 3 is a level left side joined at bp to a sloping right side. Method 1 puts the
        // level at the free right line's value at bp.
        if (method == 1) {
            f.left = {bp, f.right.At(bp), 0};
        } else {
            // The other method keeps the left level at its own average and draws the right side
            // from (bp, l.avy) through the right averages.
            f.left.slope = 0;
            f.right = {bp, l.avy, (r.avy - l.avy) / (r.avx - bp)};
        }
        break;
    case 4:
        // Type 4 mirrors type 3: a sloping left side joined to a level right side, which method 1
        // sets to the left line's value at bp.
        if (method == 1) {
            f.right = {bp, f.left.At(bp), 0};
        } else {
            // The other method keeps the right level at its own average and draws the left side
            // from the left averages up to (bp, r.avy).
            f.right.slope = 0;
            f.left = {bp, r.avy, (r.avy - l.avy) / (bp - l.avx)};
        }
        break;
    case 5:
        // Two levels at the side averages, which meet only if those averages are equal; the step
        // at bp is the difference between the two averages.
        f.left.slope = 0;
        f.right.slope = 0;
        break;
    case 6:
        // Each free side keeps its slope only when the slope is at least criticalValue times its
        // standard deviation; otherwise that side becomes a level at its average.
        if (std::fabs(f.left.slope) < criticalValue * l.SlopeStDev()) {
            f.left.slope = 0;
        }
        if (std::fabs(f.right.slope) < criticalValue * r.SlopeStDev()) {
            f.right.slope = 0;
        }
        break;
    default:
        break;
    }
    return f;
}

// The total sum of squares, used as the denominator of a coefficient of explanation and compared
// with the sums printed in the .var file.
double SumOfSquaresAboutMean(const std::vector<double>& v) {
    double mean = 0;
    for (double e : v) {
        mean += e;
    }
    mean /= static_cast<double>(v.size());
    double ss = 0;
    for (double e : v) {
        ss += (e - mean) * (e - mean);
    }
    return ss;
}

// --- files ------------------------------------------------------------------------

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    // The file is read whole and then split, so a missing final newline still yields its last
    // line.
    std::istringstream in(ReadWhole(path));
    std::string line;
    while (std::getline(in, line)) {
        // Removing a trailing carriage return lets lines written with CRLF endings compare equal
        // to the plain literals in the tests.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Empty lines are kept, so index k in the result is always record k of the file.
        lines.push_back(line);
    }
    return lines;
}

int CountLines(const std::vector<std::string>& lines, const std::string& text) {
    // Counts exact whole-line matches only. Leading spaces are part of the text, so labels must be
    // given with them.
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

int CountPrefixed(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind(prefix, 0) == 0 tests whether the line starts with prefix, without searching further
    // in.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The number after `label` on the first line that starts with it.
double NumberAfter(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines) {
        if (line.rfind(label, 0) == 0) {
            // strtod skips leading blanks after the label and reads the number. A line with no
            // number there gives 0.
            return std::strtod(line.c_str() + label.size(), nullptr);
        }
    }
    // A missing label is a nonfatal failure: the test goes on with 0 and reports the label.
    ADD_FAILURE() << "no line starts with \"" << label << "\"";
    return 0;
}

// --- data sets --------------------------------------------------------------------

// Grid value j of a column spread over 0..10 in 100 steps, made exactly as the
// candidate breakpoints are, so data fall on the breakpoints themselves.
double Grid(int j) {
    // For j from 0 to 100 this spans 0 to 10 in steps of 0.1. Because the same expression (range /
    // 100 * j + start) is used, the doubles match exactly: Grid(50) and Grid(30) are compared with
    // ==.
    return j * ((10.0 - 0.0) / 100) + 0.0;
}

// Two steps: `xJump` at X = 5 and `zJump` at Z = 3, every grid value taken twice
// in different pairings, with a small wobble that no line follows (not even on one
// side of a step: a level side must have no significant slope of its own).
Columns TwoSteps(double xJump, double zJump) {
    Columns c;
    // 202 data: the 101 grid values of X appear twice, at i and at i + 101.
    for (int i = 0; i < 202; ++i) {
        const int jx = i % 101;
        // Since 101 is prime and 37 and 53 are not multiples of it, each half is a full
        // permutation of the 101 grid indices. Every Z grid value therefore also appears exactly
        // twice, paired with different X values in each half.
        const int jz = i < 101 ? (i * 37 + 11) % 101 : (i * 53 + 7) % 101;
        const double x = Grid(jx);
        const double z = Grid(jz);
        c.x.push_back(x);
        c.z.push_back(z);
        // Y jumps by xJump from X = 5 and by zJump from Z = 3. Because each grid value occurs
        // twice, exactly two data lie on X = 5 and two on Z = 3.
        c.y.push_back((x >= 5 ? xJump : 0) + (z >= 3 ? zJump : 0) + 0.3 * std::sin(1.3 * i));
    }
    return c;
}

// Y = 2 + 3 X - 1.5 Z with noise: straight lines in both stages.
Columns Plane(int n, std::uint64_t seed) {
    // The draws come in the fixed order x, z, noise for each datum, so a seed and a count fix the
    // whole data set.
    Lcg random(seed);
    Columns c;
    for (int i = 0; i < n; ++i) {
        const double x = random.Between(0, 10);
        const double z = random.Between(-5, 5);
        c.x.push_back(x);
        c.z.push_back(z);
        // Noise in [-0.5, 0.5) around the plane Y = 2 + 3X - 1.5Z.
        c.y.push_back(2 + 3 * x - 1.5 * z + random.Between(-0.5, 0.5));
    }
    return c;
}

// Y alternates between 1 and -1 around a trend in X too weak to be significant;
// its average is 0.
Columns NoRelation() {
    Columns c;
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        // X runs from 1 to 40, so its mean is 20.5.
        c.x.push_back(i + 1);
        // 7 and 40 share no factor, so Z is a permutation of 0..39 unrelated to the order of X.
        c.z.push_back((7 * i + 3) % n);
        // The alternating part sums to 0 over 40 data. The trend of 0.02 per step is centred on
        // the mean of X, so it sums to 0 too, and the average of Y is 0.
        c.y.push_back((i % 2 == 0 ? 1.0 : -1.0) + 0.02 * (i + 1 - 20.5));
    }
    return c;
}

// A V in X (its straight line is flat) and noise in Z.
Columns VeeInX() {
    // A fixed seed, so every test that uses VeeInX sees the same 60 data.
    Lcg random(7);
    Columns c;
    for (int i = 0; i < 60; ++i) {
        // 47 and 101 share no factor, so the 60 data take 60 distinct grid values spread over
        // 0..10.
        const double x = Grid((i * 47) % 101);
        c.x.push_back(x);
        c.z.push_back(random.Between(0, 20));
        // The V is symmetric about X = 5, which is why the straight line through it is nearly
        // flat.
        c.y.push_back(2 * std::fabs(x - 5) + random.Between(-0.2, 0.2));
    }
    return c;
}

// Takes the columns by value, so the caller's data set is unchanged. The effects that were on X
// now sit on Z, and the expected sequence flips.
Columns Swapped(Columns c) {
    std::swap(c.x, c.z);
    return c;
}

// Members are built in declaration order. data is given messages and engine is given data,
// settings and state, so these must be declared before engine. One fixture serves several runs
// within a test.
class TwoVariableRun : public ::testing::Test {
protected:
    TempDir dir;
    RecordingMessageSink messages;
    TDMBrekka data{messages};
    RunSettings settings;
    CalculationState state;
    TwoVariableEngine engine{data, settings, state};

    // Replaces the whole data set in place. The titles and counts are set first, then Resize sizes
    // the data set to the number of data before the three columns are assigned.
    void Load(const Columns& c, const std::string& name = "field") {
        data.Title1 = "two variables";
        data.Title2 = "built in code";
        data.NrOfVar = 2;
        data.VarOption = 3;
        data.Resize(static_cast<int>(c.y.size()));
        data.YData = c.y;
        data.XData = c.x;
        data.ZData = c.z;
        data.FileName = dir.File(name + ".inp").string();
        // inputName keeps the input path that Run, Path, Out and Var all derive their file names
        // from.
        inputName = data.FileName;
    }

    RunStatus Run() {
        // The file name is restored before every run, so repeated Run calls after one Load write
        // to the same .out and .var paths.
        data.FileName = inputName;
        return engine.RunTwoVariableRegression();
    }

    // The stage results of the latest run.
    const TwoVariableState& Two() const { return engine.State(); }
    // Each call reads the file fresh from disk, so it reflects the latest run.
    std::vector<std::string> Out() const { return ReadLines(std::filesystem::path(Path(".out"))); }
    std::vector<std::string> Var() const { return ReadLines(std::filesystem::path(Path(".var"))); }
    std::string Path(const std::string& extension) const {
        // The output paths differ from the input path only by extension.
        return ChangeFileExt(inputName, extension);
    }

    // The first and the second variable of the reported sequence.
    const std::vector<double>& U() const { return Two().Sequence == 1 ? data.XData : data.ZData; }
    const std::vector<double>& V() const { return Two().Sequence == 1 ? data.ZData : data.XData; }

    std::string inputName;
};

} // namespace

// --- weight factor ----------------------------------------------------------------

TEST(TwoVariableWeight, OwnTableDiffersFromTheOneVariableTable) {
    // Pairs sit on both sides of each band edge (20/21, 29/30, 49/50, 99/100). They are compared
    // exactly because the factor is expected to be exactly these literals.
    const std::vector<std::pair<int, double>> table = {
        {1, 1.1},   {20, 1.1},  {21, 1.08}, {29, 1.08}, {30, 1.05},
        {49, 1.05}, {50, 1.01}, {99, 1.01}, {100, 1.0}, {2000, 1.0}};
    for (const auto& [n, w] : table) {
        EXPECT_EQ(TwoVariableWeightFactor(n), w) << n << " data";
    }
}

// --- refusals and the data set ----------------------------------------------------

TEST_F(TwoVariableRun, NoVariationInEitherVariableRefusesWithoutFiles) {
    // Each of X and Z in turn is made nearly constant while the other keeps its spread.
    for (bool inX : {true, false}) {
        Columns c = Plane(30, 3);
        std::vector<double>& flat = inX ? c.x : c.z;
        for (size_t i = 0; i < flat.size(); ++i) {
            // A range of 4E-15 is lost in the rounding of values near 4.2.
            flat[i] = 4.2 + 4e-15 * static_cast<double>(i % 2);
        }
        Load(c, inX ? "flatx" : "flatz");
        // Old messages and the flag are cleared, so the checks below see only this run.
        messages.messages.clear();
        settings.NoVariationFlag = false;
        EXPECT_EQ(Run(), RunStatus::Refused);
        EXPECT_TRUE(settings.NoVariationFlag);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0],
                  "The database is not fit for regression analysis. There is no variation in X "
                  "or Z-values. Please correct the input file.");
        // A refused run must leave the columns exactly as loaded.
        EXPECT_EQ(data.YData, c.y);
        EXPECT_EQ(data.XData, c.x);
        EXPECT_EQ(data.ZData, c.z);
        // A refusal writes no output files.
        EXPECT_FALSE(std::filesystem::exists(Path(".out")));
        EXPECT_FALSE(std::filesystem::exists(Path(".var")));
    }
}

TEST_F(TwoVariableRun, FirstStageExactlyOnALineIsASignificantLine) {
    // Y = 1 + 0.7 X for X = 1..40 and Z unrelated (7i mod 11): the first stage on
    // X explains all of Y (CE 1 > anything Z explains), its residual deviation is
    // 0, so its slope is significant: type 1, not "no relation".
    Columns c;
    // Y is exactly linear in X, and Z = 7i mod 11 cycles through residues with no link to Y.
    for (int i = 1; i <= 40; ++i) {
        c.x.push_back(i);
        c.y.push_back(1 + 0.7 * i);
        c.z.push_back((7 * i) % 11);
    }
    Load(c, "exact");
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, 1);
    EXPECT_EQ(Two().first.type, 1);
    EXPECT_TRUE(state.SeparationFlag);
    // An exact line explains all of Y, so the overall coefficient is 1 up to rounding.
    EXPECT_NEAR(Two().OverallCE, 1.0, 1e-9);
}

TEST_F(TwoVariableRun, UnitsOfXAndZDoNotChangeTheStages) {
    // The vee in X and the noise in Z, once as made and once with X a million
    // times smaller and Z a million times larger: the same stages, the
    // breakpoints in the new units.
    Columns c = VeeInX();
    Load(c, "units");
    ASSERT_EQ(Run(), RunStatus::Completed);
    const StageResult first = Two().first;
    const StageResult second = Two().second;
    const int sequence = Two().Sequence;
    ASSERT_EQ(sequence, 1);
    // A type of 2 or more means the first stage has a breakpoint, which gives the scaling checks
    // something to compare.
    ASSERT_GE(first.type, 2);
    for (double& x : c.x) {
        x *= 1e-6;
    }
    for (double& z : c.z) {
        z *= 1e6;
    }
    Load(c, "scaled");
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, sequence);
    EXPECT_EQ(Two().first.type, first.type);
    EXPECT_EQ(Two().first.method, first.method);
    // Scaling X by 1e-6 must scale the first breakpoint by the same factor, to within a relative
    // 1e-15.
    EXPECT_NEAR(Two().first.bp, first.bp * 1e-6, std::fabs(first.bp) * 1e-15);
    EXPECT_EQ(Two().second.type, second.type);
    if (second.type >= 2) {
        // The second breakpoint is allowed a relative 1e-3.
        EXPECT_NEAR(Two().second.bp, second.bp * 1e6, std::fabs(second.bp) * 1e-3);
    }
    // Extreme units must not produce any message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TwoVariableRun, ConstantVariableBeyondAMillionIsRefused) {
    for (bool inX : {true, false}) {
        Columns c = Plane(30, 3);
        std::vector<double>& flat = inX ? c.x : c.z;
        // Every value is exactly ±5000000, so the column has no spread at all, far from zero.
        std::fill(flat.begin(), flat.end(), inX ? 5000000.0 : -5000000.0);
        Load(c, inX ? "farx" : "farz");
        messages.messages.clear();
        EXPECT_EQ(Run(), RunStatus::Refused) << inX;
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0],
                  "The database is not fit for regression analysis. There is no variation in X "
                  "or Z-values. Please correct the input file.");
        EXPECT_FALSE(std::filesystem::exists(Path(".out")));
    }
}

TEST_F(TwoVariableRun, VariablesFarFromZeroKeepTheirStages) {
    // The vee in X and the noise in Z, once as made and once with X beyond
    // 2 000 000 and Z below -3 000 000: the same stages, the breakpoint moved with X.
    const Columns near = VeeInX();
    Load(near, "near");
    ASSERT_EQ(Run(), RunStatus::Completed);
    const StageResult first = Two().first;
    const StageResult second = Two().second;
    const int sequence = Two().Sequence;
    ASSERT_EQ(sequence, 1);
    ASSERT_EQ(first.type, 2);

    // Only the location of X and Z changes, not their spread.
    Columns far = near;
    for (size_t i = 0; i < far.x.size(); ++i) {
        far.x[i] += 2000000;
        far.z[i] -= 3000000;
    }
    Load(far, "far");
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, sequence);
    EXPECT_EQ(Two().first.type, first.type);
    // The breakpoint must move by exactly the shift of 2000000, to within 1e-6.
    EXPECT_NEAR(Two().first.bp, first.bp + 2000000, 1e-6);
    EXPECT_EQ(Two().second.type, second.type);
}

TEST_F(TwoVariableRun, VariablesBeyondATrillionStillReadBackForTheGraphs) {
    // The side tables print the breakpoint before the count of data; a breakpoint
    // too wide for its field must not push the count where the reader cannot find it.
    // Y follows Z, so the report leads with Y upon Z from Zmin.
    Columns far = VeeInX();
    for (size_t i = 0; i < far.x.size(); ++i) {
        // Y is rebuilt from the old Z before Z is moved, so Y follows Z with a slope of 3; this
        // order matters.
        far.y[i] = 3 * far.z[i] + 0.01 * far.y[i];
        // Z ends up near -1.23e13 with a spread of up to 2e10.
        far.z[i] = -1.2345678901e13 + 1e9 * far.z[i];
    }
    Load(far, "far");
    ASSERT_EQ(Run(), RunStatus::Completed);
    GraphData graph;
    GraphState graphState;
    // The graph reader must parse the .out file without throwing and still find the data count.
    ASSERT_NO_THROW(ReadOutputForGraph(Path(".out"), graph, graphState));
    EXPECT_EQ(graph.NrOfData, static_cast<int>(far.x.size()));
    // N is held as a double, so it is compared within half a datum.
    EXPECT_NEAR(graphState.N, static_cast<double>(far.x.size()), 0.5);
}

TEST_F(TwoVariableRun, DataSetHoldsItsOwnColumnsAfterEveryRun) {
    const Columns xFirst = TwoSteps(10, 4);
    const Columns zFirst = TwoSteps(4, 10);
    Columns huge = Plane(25, 5);
    // A single value of 3e150 in Z must make the run refuse.
    huge.z[7] = 3e150;
    Columns flat = Plane(25, 6);
    // X constant at 1.5 must also make the run refuse.
    std::fill(flat.x.begin(), flat.x.end(), 1.5);

    struct Case {
        const Columns* columns;
        RunStatus status;
        int sequence;
    };
    // The four cases run in order on one fixture, so each Load replaces what the previous case
    // left behind.
    for (const Case& c :
         {Case{&xFirst, RunStatus::Completed, 1}, Case{&zFirst, RunStatus::Completed, 2},
          Case{&huge, RunStatus::Refused, 0}, Case{&flat, RunStatus::Refused, 0}}) {
        Load(*c.columns);
        ASSERT_EQ(Run(), c.status);
        if (c.status == RunStatus::Completed) {
            EXPECT_EQ(Two().Sequence, c.sequence);
        }
        // Bitwise equality: the columns travel by exchange, never by recomputation.
        EXPECT_EQ(data.YData, c.columns->y);
        EXPECT_EQ(data.XData, c.columns->x);
        EXPECT_EQ(data.ZData, c.columns->z);
    }
}

// --- sequence choice --------------------------------------------------------------

TEST_F(TwoVariableRun, SequenceFollowsTheBetterFirstStageAndTiesGoToZ) {
    // A larger step in X than in Z makes the X stage explain more, so sequence 1 is expected.
    Load(TwoSteps(10, 4));
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, 1);

    Load(TwoSteps(4, 10));
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, 2);

    // Identical columns give identical first stages: the tie reports Y-Z-X.
    Columns same = Plane(45, 11);
    // With Z equal to X the two possible first stages are the same, and the tie must choose
    // sequence 2.
    same.z = same.x;
    Load(same);
    ASSERT_EQ(Run(), RunStatus::Completed);
    EXPECT_EQ(Two().Sequence, 2);
    const std::vector<std::string> out = Out();
    // The report title must name the Y-Z-X order exactly once.
    EXPECT_EQ(CountLines(out, " SUMMARY OF THE Y-Z-X REGRESSION."), 1);
}

// --- residuals and combined equations ---------------------------------------------

TEST_F(TwoVariableRun, StraightStagesLeaveResidualsOfTheLeastSquaresLine) {
    for (bool swap : {false, true}) {
        // Swapping puts the 3X effect on Z, so the stronger first stage is on Z.
        const Columns c = swap ? Swapped(Plane(60, 21)) : Plane(60, 21);
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        ASSERT_EQ(Two().first.type, 1);
        ASSERT_EQ(Two().second.type, 1);
        // X carries the larger effect, so its stage comes first.
        EXPECT_EQ(Two().Sequence, swap ? 2 : 1);

        // For a stage without breakpoint bp is the minimum of U, as a later test checks, so the
        // left side is empty and the right side is the whole least-squares line.
        const StageFunction f1 = ExpectedStage(c.y, U(), 1, 0, Two().first.bp, 1.75);
        std::vector<double> r(c.y.size());
        for (size_t i = 0; i < r.size(); ++i) {
            // The first-stage residual is the observed Y minus the first stage.
            r[i] = c.y[i] - f1.At(U()[i]);
            EXPECT_NEAR(Two().FirstResiduals[i], r[i], 1e-9) << i;
        }
        // The second stage is fitted to the first-stage residuals against the other variable.
        const StageFunction f2 = ExpectedStage(r, V(), 1, 0, Two().second.bp, 1.75);
        for (size_t i = 0; i < r.size(); ++i) {
            // The kept Ycalc is the sum of both stage functions at each datum.
            EXPECT_NEAR(Two().KeptY[i], f1.At(U()[i]) + f2.At(V()[i]), 1e-9) << i;
        }

        // With a second stage without breakpoint the first-stage function is
        // Ag U + Cgs; the printed coefficients carry three digits.
        const std::vector<std::string> out = Out();
        const double ag = NumberAfter(out, "      Ag =");
        const double cgs = NumberAfter(out, "     Cgs =");
        for (size_t i = 0; i < r.size(); ++i) {
            const double u = U()[i];
            // A relative 6e-3 covers the three printed digits. For example, Ag 3, u 10 and Cgs 2
            // allow 6e-3 * 32 = 0.192.
            const double tolerance = 6e-3 * (std::fabs(ag * u) + std::fabs(cgs)) + 1e-9;
            EXPECT_NEAR(Two().FirstResiduals[i], c.y[i] - (ag * u + cgs), tolerance) << i;
        }
    }
}

TEST_F(TwoVariableRun, DataOnTheBreakpointsUseTheGreaterSide) {
    for (bool swap : {false, true}) {
        const Columns c = swap ? Swapped(TwoSteps(10, 4)) : TwoSteps(10, 4);
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        ASSERT_EQ(Two().Sequence, swap ? 2 : 1);
        // Two levels in both stages: the sides differ by a whole step at the breakpoint.
        ASSERT_EQ(Two().first.type, 5);
        ASSERT_EQ(Two().second.type, 5);
        // Exact equality works because Grid builds the candidate values the same way.
        EXPECT_EQ(Two().first.bp, Grid(50));
        EXPECT_EQ(Two().second.bp, Grid(30));

        const StageFunction f1 = ExpectedStage(c.y, U(), 5, 0, Two().first.bp, 1.75);
        std::vector<double> r(c.y.size());
        for (size_t i = 0; i < r.size(); ++i) {
            r[i] = c.y[i] - f1.At(U()[i]);
        }
        const StageFunction f2 = ExpectedStage(r, V(), 5, 0, Two().second.bp, 1.75);
        int onFirst = 0;
        int onSecond = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_NEAR(Two().FirstResiduals[i], r[i], 1e-9) << i;
            EXPECT_NEAR(Two().KeptY[i], f1.At(U()[i]) + f2.At(V()[i]), 1e-9) << i;
            // Data equal to the breakpoint must be on the right side of the first stage.
            if (U()[i] == Two().first.bp) {
                ++onFirst;
                EXPECT_NEAR(Two().KeptY[i], f1.right.At(U()[i]) + f2.At(V()[i]), 1e-9);
            }
            if (V()[i] == Two().second.bp) {
                ++onSecond;
                EXPECT_NEAR(Two().KeptY[i], f1.At(U()[i]) + f2.right.At(V()[i]), 1e-9);
            }
        }
        // TwoSteps places each grid value twice, so exactly two data sit on each breakpoint.
        EXPECT_EQ(onFirst, 2);
        EXPECT_EQ(onSecond, 2);
    }
}

TEST_F(TwoVariableRun, StagesWithoutBreakpointPutTheMinimumOnTheGreaterSide) {
    const Columns c = Plane(40, 31);
    Load(c);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_LT(Two().first.type, 2);
    ASSERT_LT(Two().second.type, 2);
    const auto uMin = std::min_element(U().begin(), U().end());
    const auto vMin = std::min_element(V().begin(), V().end());
    // Without a breakpoint the reported bp must be exactly the smallest value of the variable.
    EXPECT_EQ(Two().first.bp, *uMin);
    EXPECT_EQ(Two().second.bp, *vMin);
    // Both lines in full, with no side below the minimum.
    const SideFit a = FitWhere(c.y, U(), false, *uMin);
    std::vector<double> r(c.y.size());
    for (size_t i = 0; i < r.size(); ++i) {
        r[i] = c.y[i] - (a.avy + a.Slope() * (U()[i] - a.avx));
    }
    const SideFit b = FitWhere(r, V(), false, *vMin);
    for (size_t i = 0; i < r.size(); ++i) {
        const double expected =
            a.avy + a.Slope() * (U()[i] - a.avx) + b.avy + b.Slope() * (V()[i] - b.avx);
        EXPECT_NEAR(Two().KeptY[i], expected, 1e-9) << i;
    }
}

// --- type 0 of either stage -------------------------------------------------------

TEST_F(TwoVariableRun, InsignificantStraightStagesBecomeType0) {
    const Columns c = NoRelation();
    Load(c);
    ASSERT_EQ(Run(), RunStatus::Completed);
    // The Z-first candidate chose type 1, yet the reported stages are type 0.
    ASSERT_EQ(Two().resultZ.chosenType, 1);
    EXPECT_EQ(Two().first.type, 0);
    EXPECT_EQ(Two().second.type, 0);

    // Horizontal lines at the averages: the mean of Y is 0, so are the residuals'.
    for (size_t i = 0; i < c.y.size(); ++i) {
        // Both stages are horizontal at an average of 0, so the residuals equal Y.
        EXPECT_NEAR(Two().FirstResiduals[i], c.y[i], 1e-12);
        EXPECT_NEAR(Two().KeptY[i], 0.0, 1e-12);
    }
    EXPECT_EQ(Two().Sequence, 1);
    const std::vector<std::string> out = Out();
    const bool seq1 = Two().Sequence == 1;
    EXPECT_EQ(CountLines(out, seq1 ? " Y-X  Function type : 0  - a horizontal regression line, "
                                     "no breakpoint found."
                                   : " Y-Z  Function type : 0  - a horizontal regression line, "
                                     "no breakpoint found."),
              1);
    EXPECT_EQ(CountLines(out, seq1 ? " YXr-Z Function type: 0  - a horizontal regression line, "
                                     "no breakpoint found."
                                   : " YZr-X Function type: 0  - a horizontal regression line, "
                                     "no breakpoint found."),
              1);
    const std::vector<std::string> var = Var();
    // Nine records when the second stage has no breakpoint. Records 5 and 8 hold -99999 in place
    // of a breakpoint.
    ASSERT_EQ(var.size(), 9u);
    EXPECT_EQ(var[5], " -99999");
    EXPECT_EQ(var[8], " -99999");
    // The fourth record is the sum of squares about the straight line, not about
    // the horizontal line that is reported.
    const SideFit line = FitWhere(c.y, U(), false, -1e300);
    const double ssdLine = line.syy - line.sxy * line.sxy / line.sxx;
    // The line explains more than 2% of Y, so its SSD differs from syy by enough to tell the two
    // sums apart at the tolerance below.
    ASSERT_GT(line.syy - ssdLine, 0.02 * line.syy);
    // A relative tolerance of 5e-3 allows for the digits printed in the record.
    EXPECT_NEAR(std::strtod(var[3].c_str(), nullptr), ssdLine, 5e-3 * ssdLine);
    // Nothing in a two-variable run clears the separation flags.
    EXPECT_TRUE(state.SeparationFlag);
    EXPECT_TRUE(Two().SecondSeparationFlag);
}

TEST_F(TwoVariableRun, BreakpointStageKeepsItsTypeWhenItsStraightLineIsFlat) {
    const Columns c = VeeInX();
    Load(c);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_EQ(Two().Sequence, 1);
    // The straight line through a V is not significant...
    const SideFit all = FitWhere(c.y, c.x, false, -1e300);
    // The whole straight line is flatter than 1.75 standard deviations of its slope, which makes
    // it insignificant.
    ASSERT_LT(std::fabs(all.Slope()) - 1.75 * all.SlopeStDev(), 0);
    // ...yet the broken line is reported as found.
    EXPECT_EQ(Two().first.type, 2);
    const std::vector<std::string> out = Out();
    EXPECT_EQ(CountLines(out, " Y-X  Function type : 2  - two connected segements with lines of "
                              "different slope."),
              1);

    // The expected function uses the reported method and breakpoint and the run's own critical
    // value.
    const StageFunction f1 =
        ExpectedStage(c.y, c.x, 2, Two().first.method, Two().first.bp, settings.CriticalValue);
    for (size_t i = 0; i < c.y.size(); ++i) {
        EXPECT_NEAR(Two().FirstResiduals[i], c.y[i] - f1.At(c.x[i]), 1e-9) << i;
    }
    EXPECT_TRUE(state.SeparationFlag);
}

// --- search thresholds and settings ---------------------------------------------

namespace {

// A rising line that drops by `drop` at X = 11, on 20 data (W = 1.1).
Columns Sawtooth(double drop, double noise) {
    Columns c;
    for (int i = 0; i < 20; ++i) {
        // X runs from 1 to 20, so W is 1.1 for 20 data.
        const double x = i + 1.0;
        c.x.push_back(x);
        // 7 and 20 share no factor, so Z is a permutation of 0.5..19.5.
        c.z.push_back((7 * i + 3) % 20 + 0.5);
        // Y rises by 0.5 per step of X, drops by drop from X = 11, and carries a wobble of
        // amplitude noise.
        c.y.push_back(0.5 * x - (x >= 11 ? drop : 0) + noise * std::sin(2.3 * i));
    }
    return c;
}

// CE of the straight line and the largest CE that two free side regressions
// reach over the candidates with at least 5 data on each side.
std::pair<double, double> LineAndBestSplit(const Columns& c) {
    const SideFit all = FitWhere(c.y, c.x, false, -1e300);
    // The CE of the straight line is its squared correlation: sxy^2 / (sxx syy).
    const double ce1 = all.sxy * all.sxy / (all.sxx * all.syy);
    double best = 0;
    // 99 inner candidates over the range 1..20 in steps of 0.19, built like Grid.
    for (int j = 1; j < 100; ++j) {
        const double bp = j * ((20.0 - 1.0) / 100) + 1.0;
        const SideFit l = FitWhere(c.y, c.x, true, bp);
        const SideFit r = FitWhere(c.y, c.x, false, bp);
        // Sides with fewer than 5 data are skipped.
        if (l.n < 5 || r.n < 5) {
            continue;
        }
        const double ssd = (l.syy - l.sxy * l.sxy / l.sxx) + (r.syy - r.sxy * r.sxy / r.sxx);
        // The two free lines together leave the sum of both side SSDs unexplained, out of the
        // total syy.
        best = std::max(best, 1 - ssd / all.syy);
    }
    return {ce1, best};
}

} // namespace

TEST_F(TwoVariableRun, TwoDisconnectedLinesMustBeatOnePointTwoTimesTheEarlierStages) {
    // With types 2 to 5 excluded every threshold up to type 6 stays CE1 (no W for
    // the excluded type 3), and type 6 needs CE > 1.2 W CE1 = 1.32 CE1.
    settings.XChoices.excluded = {false, false, true, true, true, true, false};

    const Columns clear = Sawtooth(3.25, 0.8);
    const auto [ce1, best] = LineAndBestSplit(clear);
    // Clear case: the best split lies between 1.34 and 1.44 times CE1, so it is above the 1.32
    // threshold and type 6 is expected.
    ASSERT_GT(best, 1.34 * ce1);
    ASSERT_LT(best, 1.44 * ce1);
    Load(clear);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_EQ(Two().Sequence, 1);
    EXPECT_EQ(Two().first.type, 6);

    const Columns weak = Sawtooth(3.0, 0.6);
    const auto [weakCe1, weakBest] = LineAndBestSplit(weak);
    // Weak case: the best split lies between 1.23 and 1.30 times CE1, which is below 1.32, so the
    // stage falls back to the straight line.
    ASSERT_GT(weakBest, 1.23 * weakCe1);
    ASSERT_LT(weakBest, 1.30 * weakCe1);
    Load(weak);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_EQ(Two().Sequence, 1);
    EXPECT_EQ(Two().first.type, 1);
    // The fallback line reports the minimum of X, 1.0, as its breakpoint.
    EXPECT_EQ(Two().first.bp, 1.0);

    const std::vector<std::string> out = Out();
    // The report must list the excluded X types and show none for Z.
    EXPECT_EQ(CountLines(out, " X-type excluded: 2 "), 1);
    EXPECT_EQ(CountLines(out, " Z-type excluded: None"), 1);
}

TEST_F(TwoVariableRun, SecondStageFollowsTheSettingsOfItsOwnVariable) {
    // Types 2 to 6 are excluded, leaving only the types without breakpoint.
    const std::array<bool, 7> all = {false, false, true, true, true, true, true};
    for (bool swap : {false, true}) {
        // The settings are reset each pass, so the exclusions apply only to the variable of the
        // second stage.
        settings = RunSettings{};
        (swap ? settings.XChoices : settings.ZChoices).excluded = all;
        Load(swap ? Swapped(TwoSteps(10, 4)) : TwoSteps(10, 4));
        ASSERT_EQ(Run(), RunStatus::Completed);
        ASSERT_EQ(Two().Sequence, swap ? 2 : 1);
        EXPECT_EQ(Two().first.type, 5);
        EXPECT_LT(Two().second.type, 2);
        // A second stage without breakpoint gives the nine-record .var file.
        EXPECT_EQ(Var().size(), 9u);
    }
}

// --- .var records -----------------------------------------------------------------

TEST_F(TwoVariableRun, VarRecordsWithoutBreakpoints) {
    const Columns c = Plane(60, 41);
    Load(c);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_LT(Two().first.type, 2);
    ASSERT_LT(Two().second.type, 2);
    const std::vector<std::string> var = Var();
    ASSERT_EQ(var.size(), 9u);
    // Record 0 holds 2, the number of variables, and record 1 the 60 data.
    EXPECT_EQ(var[0], "    2");
    EXPECT_EQ(var[1], "   60");
    // Record 4 holds the sequence.
    EXPECT_EQ(var[4], "    1");
    EXPECT_EQ(var[5], " -99999");
    EXPECT_EQ(var[8], " -99999");
    for (int k : {2, 3, 6, 7}) {
        // The four sums are printed in fields 12 characters wide.
        EXPECT_EQ(var[k].size(), 12u) << k;
    }

    const SideFit a = FitWhere(c.y, c.x, false, -1e300);
    std::vector<double> r(c.y.size());
    for (size_t i = 0; i < r.size(); ++i) {
        r[i] = c.y[i] - (a.avy + a.Slope() * (c.x[i] - a.avx));
    }
    const SideFit b = FitWhere(r, c.z, false, -1e300);
    // In order: the total sum of squares of Y, the SSD of the line on X, the sum of squares of the
    // residuals about their mean, and the SSD of the residual line on Z.
    const double expected[] = {a.syy, a.syy - a.sxy * a.sxy / a.sxx, SumOfSquaresAboutMean(r),
                               b.syy - b.sxy * b.sxy / b.sxx};
    const int lines[] = {2, 3, 6, 7};
    for (int k = 0; k < 4; ++k) {
        const double printed = std::strtod(var[lines[k]].c_str(), nullptr);
        EXPECT_NEAR(printed, expected[k], 5e-3 * std::fabs(expected[k])) << var[lines[k]];
    }
}

TEST_F(TwoVariableRun, VarRecordsWithBreakpointsInBothStages) {
    for (bool swap : {false, true}) {
        const Columns c = swap ? Swapped(TwoSteps(10, 4)) : TwoSteps(10, 4);
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        ASSERT_EQ(Two().first.type, 5);
        ASSERT_EQ(Two().second.type, 5);
        const std::vector<std::string> var = Var();
        // A breakpoint in the second stage adds a tenth record.
        ASSERT_EQ(var.size(), 10u);
        EXPECT_EQ(var[0], "    2");
        EXPECT_EQ(var[1], "  202");
        EXPECT_EQ(var[4], swap ? "    2" : "    1");
        // Records 5 and 8 hold the breakpoints, with three decimals.
        EXPECT_EQ(var[5], "     5.000");
        EXPECT_EQ(var[8], "     3.000");

        const StageFunction f1 = ExpectedStage(c.y, U(), 5, 0, 5.0, 1.75);
        std::vector<double> r(c.y.size());
        for (size_t i = 0; i < r.size(); ++i) {
            r[i] = c.y[i] - f1.At(U()[i]);
        }
        const StageFunction f2 = ExpectedStage(r, V(), 5, 0, 3.0, 1.75);
        double ssd2 = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            ssd2 += (r[i] - f2.At(V()[i])) * (r[i] - f2.At(V()[i]));
        }
        const double rss = SumOfSquaresAboutMean(r);
        EXPECT_NEAR(std::strtod(var[6].c_str(), nullptr), rss, 5e-3 * rss);
        // Record 9 must hold the SSD of the two-level second stage fitted to the residuals.
        EXPECT_NEAR(std::strtod(var[9].c_str(), nullptr), ssd2, 5e-3 * ssd2);
    }
}

TEST_F(TwoVariableRun, VarRecordsWithABreakpointInTheFirstStageOnly) {
    const Columns c = VeeInX();
    Load(c);
    ASSERT_EQ(Run(), RunStatus::Completed);
    ASSERT_EQ(Two().first.type, 2);
    ASSERT_LT(Two().second.type, 2);
    const std::vector<std::string> var = Var();
    ASSERT_EQ(var.size(), 9u);
    EXPECT_NE(var[5], " -99999");
    // The printed breakpoint has three decimals, so it must match the reported breakpoint to
    // within 5e-4.
    EXPECT_NEAR(std::strtod(var[5].c_str(), nullptr), Two().first.bp, 5e-4);
    EXPECT_EQ(var[8], " -99999");
}

// --- report labels ----------------------------------------------------------------

TEST_F(TwoVariableRun, EveryTableNamesTheVariableOfItsStage) {
    for (bool swap : {false, true}) {
        Load(swap ? Swapped(TwoSteps(10, 4)) : TwoSteps(10, 4));
        ASSERT_EQ(Run(), RunStatus::Completed);
        ASSERT_EQ(Two().first.type, 5);
        ASSERT_EQ(Two().second.type, 5);
        const std::vector<std::string> out = Out();
        // First variable: whole-data table and two breakpoint tables; second
        // variable: the line between the variables, whole-data table and two
        // breakpoint tables.
        const std::string first = swap ? " BPz=" : " BPx=";
        const std::string second = swap ? " BPx=" : " BPz=";
        // The counts must match those in the comment above: 3 BP labels for the first variable and
        // 4 for the second.
        EXPECT_EQ(CountPrefixed(out, first), 3);
        EXPECT_EQ(CountPrefixed(out, second), 4);
        for (const char* label :
             {" Data with X < BPx :", " Data with X > BPx :", " Data with Z < BPz :",
              " Data with Z > BPz :", "    Slope < BPx       St.Err.Slope<BPx   StDevDiffYav.",
              "    Slope < BPz       St.Err.Slope<BPz   StDevDiffYav.",
              "    Slope > BPx       St.Err.Slope>BPx    Expl.Coeff.",
              "    Slope > BPz       St.Err.Slope>BPz    Expl.Coeff."}) {
            EXPECT_EQ(CountLines(out, label), 1) << label;
        }
        // The line between the variables runs from the second-stage variable's minimum.
        EXPECT_EQ(CountLines(out, swap ? " Regression of Z upon X without breakpoint (BPx=Xmin)."
                                       : " Regression of X upon Z without breakpoint (BPz=Zmin)."),
                  1);
        EXPECT_EQ(CountLines(out, swap ? " SUMMARY OF THE Y-Z-X REGRESSION."
                                       : " SUMMARY OF THE Y-X-Z REGRESSION."),
                  1);
        EXPECT_EQ(CountLines(out, swap ? " Serial        Yobs         Z          YZr          X  "
                                         "       Ycalc"
                                       : " Serial        Yobs         X          YXr          Z  "
                                         "        Ycalc"),
                  1);
    }
}

// --- overall coefficient of explanation --------------------------------------------

TEST_F(TwoVariableRun, OverallCeMatchesThePrintedObservationTable) {
    for (const Columns& c : {Plane(80, 51), TwoSteps(10, 4), VeeInX()}) {
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        const std::vector<std::string> out = Out();
        // The observation table follows a rule of one space and 67 dashes, and every later line is
        // one row.
        const auto dashes = std::find(out.begin(), out.end(), " " + std::string(67, '-'));
        ASSERT_NE(dashes, out.end());
        // There must be exactly one row per datum.
        ASSERT_EQ(out.end() - dashes - 1, static_cast<long>(c.y.size()));
        std::vector<double> yobs;
        std::vector<double> ycalc;
        for (auto row = dashes + 1; row != out.end(); ++row) {
            std::istringstream in(*row);
            int serial = 0;
            double y = 0;
            double u = 0;
            double r = 0;
            double v = 0;
            double calc = 0;
            in >> serial >> y >> u >> r >> v >> calc;
            ASSERT_FALSE(in.fail()) << *row;
            // Serial numbers must run from 1 to N in order.
            EXPECT_EQ(serial, static_cast<int>(yobs.size()) + 1);
            yobs.push_back(y);
            ycalc.push_back(calc);
        }
        double unexplained = 0;
        for (size_t i = 0; i < yobs.size(); ++i) {
            unexplained += (yobs[i] - ycalc[i]) * (yobs[i] - ycalc[i]);
        }
        const double fromTable = 1 - unexplained / SumOfSquaresAboutMean(yobs);
        const double printed = NumberAfter(out, " The overall coefficient of explanation is:");
        // The printed rows are rounded, so the coefficient recomputed from them is checked only to
        // within 0.01.
        EXPECT_NEAR(printed, fromTable, 0.01);

        // And exactly, from the data and Ycalc held after the run.
        double exactUnexplained = 0;
        for (size_t i = 0; i < c.y.size(); ++i) {
            exactUnexplained += (c.y[i] - Two().KeptY[i]) * (c.y[i] - Two().KeptY[i]);
        }
        // From the unrounded data and KeptY the overall CE must match within 1e-9.
        EXPECT_NEAR(Two().OverallCE, 1 - exactUnexplained / SumOfSquaresAboutMean(c.y), 1e-9);
    }
}

// --- whole calculations -----------------------------------------------------------

TEST_F(TwoVariableRun, VarianceTableLabelsNameTheVariablesOfTheSequence) {
    for (bool swap : {false, true}) {
        Load(swap ? Swapped(TwoSteps(10, 4)) : TwoSteps(10, 4), swap ? "zfirst" : "xfirst");
        Calculation calculation(data, settings);
        // A full Calculation with Run(true) writes the variance analysis into the .var file.
        ASSERT_EQ(calculation.Run(true), CalculationStatus::Completed);
        ASSERT_EQ(calculation.TwoVariables().first.type, 5);
        ASSERT_EQ(calculation.TwoVariables().second.type, 5);
        const std::vector<std::string> table = Var();
        // The residual label is two characters longer, so it gets 31 spaces and ends at the same
        // column as the line label (13 + 33 = 15 + 31).
        const std::string gap(33, ' ');
        // N = 202; a first stage of two levels leaves r1 = N - 3 = 199 degrees of freedom.
        const std::vector<std::string> expected = {
            (swap ? " lin. regr. Z" : " lin. regr. X") + gap + " F(1,200)=",
            (swap ? " Z-break-point" : " X-breakpoint") + gap + " F(2,198)=",
            (swap ? " Z-break-point" : " X-breakpoint") + gap + " F(3,198)=",
            std::string(swap ? " residuals on X" : " residuals on Z") + std::string(31, ' ') +
                " F(1,197)=",
            (swap ? " X-breakpoint" : " Z-breakpoint") + gap + " F(2,195)=",
            (swap ? " X-breakpoint" : " Z-breakpoint") + gap + " F(3,195)=",
        };
        std::vector<std::string> labels;
        for (const std::string& line : table) {
            // Only lines that contain an F ratio are collected, in file order.
            if (line.find(" F(") != std::string::npos) {
                labels.push_back(line);
            }
        }
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(table[0], " Variance Analysis, ANOVA table, Regression Types: 1st Type: 5, 2nd "
                            "Type: 5");
        // The line between the variables appears exactly once.
        EXPECT_EQ(CountLines(table, " lin. reg. of"), 1);
    }
}

TEST_F(TwoVariableRun, FlatStraightLineStillWritesEveryVarianceBlock) {
    Load(VeeInX());
    Calculation calculation(data, settings);
    ASSERT_EQ(calculation.Run(true), CalculationStatus::Completed);
    // A first stage with a breakpoint while the straight line is flat.
    ASSERT_EQ(calculation.TwoVariables().first.type, 2);
    const std::vector<std::string> table = Var();
    // The linear block, the extra-explanation block and the total-explanation block must each
    // appear once.
    EXPECT_EQ(CountPrefixed(table, " lin. regr. X"), 1);
    EXPECT_EQ(CountLines(table, " extra expl. by"), 1);
    EXPECT_EQ(CountLines(table, " total expl. by"), 1);
}

TEST_F(TwoVariableRun, RepeatedRunsWriteIdenticalFiles) {
    // Both sequences, a V and a data set with no relation.
    for (const Columns& c : {TwoSteps(10, 4), Swapped(TwoSteps(10, 4)), VeeInX(), NoRelation()}) {
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        const std::string out = ReadWhole(Path(".out"));
        const std::string var = ReadWhole(Path(".var"));
        // A run on other data in between must leave nothing behind.
        Load(Plane(33, 61), "other");
        ASSERT_EQ(Run(), RunStatus::Completed);
        Load(c);
        ASSERT_EQ(Run(), RunStatus::Completed);
        EXPECT_EQ(ReadWhole(Path(".out")), out);
        EXPECT_EQ(ReadWhole(Path(".var")), var);
        // A third run straight after the second must also write the same files.
        ASSERT_EQ(Run(), RunStatus::Completed);
        EXPECT_EQ(ReadWhole(Path(".out")), out);
        EXPECT_EQ(ReadWhole(Path(".var")), var);
    }
}

TEST_F(TwoVariableRun, VariedDataNeverPrintNonFiniteNumbers) {
    Lcg random(97);
    // Indexing by run % 8, run % 5, (run / 2) % 4 and (run / 3) % 5 mixes the sizes, scales and
    // couplings across the 48 runs.
    const int sizes[] = {10, 11, 17, 25, 40, 77, 150, 300};
    const double yScales[] = {1e-9, 1.0, 1e6, 1e12, 1e100};
    const double xScales[] = {0.02, 1.0, 1e5, 1e9};
    const double coupling[] = {0.0, 0.3, 0.9, 0.999, 1.0};
    std::array<int, 3> sequences{};
    int firstBreakpoints = 0;
    int secondBreakpoints = 0;
    for (int run = 0; run < 48; ++run) {
        const int n = sizes[run % 8];
        const double ys = yScales[run % 5];
        const double xs = xScales[(run / 2) % 4];
        const double rho = coupling[(run / 3) % 5];
        // Every fourth run, starting from run 1, shifts X to [-3xs, -2xs) so that it is negative.
        const double shift = run % 4 == 1 ? -3 * xs : 0;
        Columns c;
        for (int i = 0; i < n; ++i) {
            const double x = shift + xs * random.Uniform();
            // With rho 1, Z equals X exactly. The second draw is still made, so later data do not
            // shift.
            const double z = rho * x + (1 - rho) * (shift + xs * random.Uniform());
            // u brings X back to [0, 1), so the shapes below do not depend on scale or shift.
            const double u = (x - shift) / xs;
            double y = ys * (random.Uniform() - 0.5);
            switch (run % 6) {
            case 0:
                // Case 0 is a hinge at u = 0.4 with slope 3.
                y += ys * (u < 0.4 ? 0 : 3 * (u - 0.4));
                break;
            case 1:
                // Case 1 is a step down at u = 0.6.
                y += ys * (u < 0.6 ? 2 : -1);
                break;
            case 2:
                // Case 2 is a falling line.
                y += -ys * 4 * u;
                break;
            case 3:
                // Case 3 replaces Y with the pattern 0, ys, 2ys and no noise; the other cases keep
                // pure noise.
                y = ys * (i % 3);
                break;
            default:
                break;
            }
            c.x.push_back(x);
            c.z.push_back(z);
            c.y.push_back(y);
        }
        Load(c, "varied" + std::to_string(run));
        Calculation calculation(data, settings);
        // The first run, Run(false), is used for the stage and record checks.
        ASSERT_EQ(calculation.Run(false), CalculationStatus::Completed) << run;
        const TwoVariableState& two = calculation.TwoVariables();
        const std::vector<std::string> records = Var();
        // Ten records exactly when the second stage has a breakpoint, otherwise nine.
        EXPECT_EQ(records.size(), two.second.type >= 2 ? 10u : 9u) << run;
        // Record 5 is -99999 exactly when the first stage has no breakpoint.
        EXPECT_EQ(records[5] == " -99999", two.first.type < 2) << run;
        // Sequence 1 or 2 indexes its counter; index 0 stays unused.
        ++sequences[two.Sequence];
        firstBreakpoints += two.first.type >= 2 ? 1 : 0;
        secondBreakpoints += two.second.type >= 2 ? 1 : 0;
        EXPECT_EQ(data.YData, c.y) << run;
        EXPECT_EQ(data.XData, c.x) << run;
        EXPECT_EQ(data.ZData, c.z) << run;

        // The data set is reloaded before the second run, Run(true), whose files are searched.
        Load(c, "varied" + std::to_string(run));
        ASSERT_EQ(calculation.Run(true), CalculationStatus::Completed) << run;
        for (const char* extension : {".out", ".var"}) {
            std::string text = ReadWhole(Path(extension));
            // Lowercasing catches NaN and Inf in any case.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            EXPECT_EQ(text.find("nan"), std::string::npos) << run << extension;
            EXPECT_EQ(text.find("inf"), std::string::npos) << run << extension;
        }
    }
    // The loop is only worth its time if it reaches both sequences and both stages.
    EXPECT_GT(sequences[1], 0);
    // Each counter must be above 0, so the loop reached both sequences and breakpoints in both
    // stages.
    EXPECT_GT(sequences[2], 0);
    EXPECT_GT(firstBreakpoints, 0);
    EXPECT_GT(secondBreakpoints, 0);
}
