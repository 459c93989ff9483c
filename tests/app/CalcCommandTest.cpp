// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc as users run it: arguments, exit statuses, messages and files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CalcCommand.h"

namespace {

using brekka::testing::CommandResult;
using brekka::testing::ReadWhole;
using brekka::testing::RunCalc;
using brekka::testing::TempDir;

// The copy keeps the example's name, and copy_file throws if that file is already in the
// directory.
void CopyExample(const TempDir& dir, const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(BREKKA_EXAMPLES_DIR) / name, dir.File(name));
}

// Binary mode writes "\r\n" as given, and an existing file is replaced.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A one-variable input file with the given data rows (serial, Y, X already laid out).
std::string OneVariableFile(const std::string& rows) {
    // The header always says 12 data sets and the file name x.inp, whatever the real row count or
    // name. The refusal for two rows therefore depends on the rows themselves, not on this header
    // line.
    return "title one\r\ntitle two\r\n File name:  x.inp\r\n"
           " Number of independent variables:  1\r\n Number of data sets:  12\r\n"
           "\r\n\r\n          Dependent    independent\r\nSerial    variable     variable\r\n"
           "number    Y            X\r\n----------------------------------\r\n" +
           rows;
}

// Row i holds serial i + 1, Y = (i % 3) * yScale + 0.1 * i and X = x0 + i * dx. With count 3, x0
// 1, dx 1 and yScale 1 this gives "1 0 1", "2 1.1 2" and "3 2.2 3". With dx 0 every X equals x0.
std::string Rows(int count, double x0, double dx, double yScale) {
    std::ostringstream rows;
    for (int i = 0; i < count; ++i) {
        rows << i + 1 << ' ' << (i % 3) * yScale + i * 0.1 << ' ' << x0 + i * dx << "\r\n";
    }
    return rows.str();
}

TEST(CalcCommand, HelpAndVersionSucceed) {
    TempDir dir;
    CommandResult help = RunCalc(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--confidence"), std::string::npos);
    CommandResult version = RunCalc(dir, "--version");
    EXPECT_EQ(version.status, 0);
    // The version output must start with "brekka-calc ".
    EXPECT_EQ(version.out.rfind("brekka-calc ", 0), 0u);
}

TEST(CalcCommand, BadArgumentsExitWithStatusTwo) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    // The cases giving status 2 are: no arguments, confidence 80, --confidence with no value, an
    // unknown option, zero jobs, negative threads, --jobs with no value, and a missing input file.
    EXPECT_EQ(RunCalc(dir, "").status, 2);
    EXPECT_EQ(RunCalc(dir, "--confidence 80 yield-watertable.inp").status, 2);
    EXPECT_EQ(RunCalc(dir, "--confidence").status, 2);
    EXPECT_EQ(RunCalc(dir, "--fast yield-watertable.inp").status, 2);
    EXPECT_EQ(RunCalc(dir, "--jobs 0 yield-watertable.inp").status, 2);
    EXPECT_EQ(RunCalc(dir, "--threads -1 yield-watertable.inp").status, 2);
    EXPECT_EQ(RunCalc(dir, "--jobs").status, 2);
    EXPECT_EQ(RunCalc(dir, "missing.inp").status, 2);
    // None of the calls, including the one naming a real input, may leave a report behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("yield-watertable.out")));
}

TEST(CalcCommand, ResultFileNamesAreRefusedAsInputAndStayUnchanged) {
    // The report and the table take the input's name with .out and .var: run on
    // such a file, the program would overwrite its own data with its results.
    TempDir dir;
    const std::string content = OneVariableFile(Rows(12, 1, 1, 1));
    // "DATA.OUT" shows that .out and .var are refused whatever their letter case. Each file is
    // removed after its round, so the next name starts in an empty folder.
    for (const std::string name : {"data.out", "data.var", "DATA.OUT"}) {
        WriteText(dir.File(name), content);
        CommandResult result = RunCalc(dir, name);
        EXPECT_EQ(result.status, 2) << name;
        // The message must quote the refused name exactly as it was given.
        EXPECT_NE(result.err.find("\"" + name + "\""), std::string::npos) << result.err;
        // The refused file must keep its content byte for byte.
        EXPECT_EQ(ReadWhole(dir.File(name)), content) << name;
        std::filesystem::remove(dir.File(name));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("data.out")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("data.var")));
}

// An input the calculation refuses: its exit status and message, and neither
// report nor table beside it.
struct RefusedInput {
    // The base name of the input file, which also becomes the test's name.
    const char* name;
    std::string content;
    int status;
    // A part of stderr that must appear.
    const char* message;
};

// gtest uses this to print the parameter in failure messages, showing just the name.
void PrintTo(const RefusedInput& input, std::ostream* out) {
    *out << input.name;
}

// One test body runs once per RefusedInput in the instantiation below.
class CalcCommandRefusal : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(CalcCommandRefusal, ExitsWithTheMessageAndWritesNoFiles) {
    const RefusedInput& input = GetParam();
    const std::string name = input.name;
    TempDir dir;
    WriteText(dir.File(name + ".inp"), input.content);
    CommandResult result = RunCalc(dir, name + ".inp");
    EXPECT_EQ(result.status, input.status);
    EXPECT_NE(result.err.find(input.message), std::string::npos) << result.err;
    // A refused input leaves neither a report nor a table beside it.
    EXPECT_FALSE(std::filesystem::exists(dir.File(name + ".out")));
    EXPECT_FALSE(std::filesystem::exists(dir.File(name + ".var")));
}

// Damaged data and too few rows exit with 2; data without variation or with huge
// values with 3.
INSTANTIATE_TEST_SUITE_P(
    CalcCommand, CalcCommandRefusal,
    ::testing::Values(RefusedInput{"damaged",
                                   OneVariableFile(Rows(11, 1, 1, 1) + "   12   4.5   nan\r\n"), 2,
                                   "A program error occurred.Real numbers in the inputfile \""},
                      RefusedInput{"two_rows", OneVariableFile(Rows(2, 1, 1, 1)), 2,
                                   "At least 3 data rows are needed."},
                      RefusedInput{"flat", OneVariableFile(Rows(12, 5, 0, 1)), 3,
                                   "There is no variation in X-values."},
                      RefusedInput{"huge", OneVariableFile(Rows(11, 1, 1, 1) + "   12 2E151 3\r\n"),
                                   3, "Values above 1E150 in magnitude cannot be handled."}),
    [](const ::testing::TestParamInfo<RefusedInput>& input) {
        // The test names end in the parameter's name, for example "damaged" or "two_rows", so each
        // name must be a valid test-name identifier.
        return std::string(input.param.name);
    });

TEST(CalcCommand, WholeRunWritesReportAndTableNamingAbsolutePaths) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    CommandResult result = RunCalc(dir, "--confidence 95 yield-watertable.inp");
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string report = ReadWhole(dir.File("yield-watertable.out"));
    // canonical resolves symbolic links in the temporary folder's path, because the report names
    // the resolved absolute paths.
    const std::string absolute = std::filesystem::canonical(dir.Path()).string();
    EXPECT_NE(report.find(" Name of this output file:  " + absolute + "/yield-watertable.out\r\n"),
              std::string::npos);
    EXPECT_NE(report.find(" Name of input file used :  " + absolute + "/yield-watertable.inp\r\n"),
              std::string::npos);
    // The confidence given on the command line is echoed in the report.
    EXPECT_NE(report.find(" Minimum confidence % : 95\r\n"), std::string::npos);
    const std::string table = ReadWhole(dir.File("yield-watertable.var"));
    EXPECT_EQ(table.rfind(" Variance Analysis, ANOVA table, Regression Type:", 0), 0u);
    // The temporary ANOVA file must be gone after a successful run.
    EXPECT_FALSE(std::filesystem::exists(dir.File("yield-watertable.Anova.tmp")));
}

TEST(CalcCommand, NoAnovaLeavesTheSumsOfSquares) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    ASSERT_EQ(RunCalc(dir, "--no-anova yield-watertable.inp").status, 0);
    const std::string records = ReadWhole(dir.File("yield-watertable.var"));
    // Without the ANOVA table, the .var file starts with these records instead of the table
    // heading.
    EXPECT_EQ(records.rfind(" 1\r\n   40\r\n", 0), 0u);
}

TEST(CalcCommand, RepeatedRunsGiveIdenticalFiles) {
    for (const char* name : {"yield-watertable.inp", "yield-watertable-salinity.inp"}) {
        TempDir dir;
        CopyExample(dir, name);
        // stem drops only the last extension: "yield-watertable-salinity.inp" gives
        // "yield-watertable-salinity".
        const std::string base = std::filesystem::path(name).stem().string();
        ASSERT_EQ(RunCalc(dir, name).status, 0);
        const std::string report = ReadWhole(dir.File(base + ".out"));
        const std::string table = ReadWhole(dir.File(base + ".var"));
        ASSERT_EQ(RunCalc(dir, name).status, 0);
        // The second run writes over the first run's files, and the results must be
        // byte-identical.
        EXPECT_EQ(report, ReadWhole(dir.File(base + ".out"))) << name;
        EXPECT_EQ(table, ReadWhole(dir.File(base + ".var"))) << name;
        // Neither "nan" nor "inf" may appear anywhere in the report text.
        EXPECT_EQ(report.find("nan"), std::string::npos);
        EXPECT_EQ(report.find("inf"), std::string::npos);
    }
}

TEST(CalcCommand, SimultaneousRunsInOneDirectoryKeepTheirOwnTables) {
    TempDir dir;
    CopyExample(dir, "yield-watertable.inp");
    CopyExample(dir, "yield-watertable-salinity.inp");
    for (int round = 0; round < 10; ++round) {
        const std::string calc = "'" BREKKA_CALC_PATH "' ";
        // Both runs start in the background in the same folder and the shell waits for both. Their
        // stderr goes to stderr.txt, and this is repeated ten times so that overlapping runs get a
        // chance to meet.
        const std::string command = "cd '" + dir.Path().string() + "' && (" + calc +
                                    "yield-watertable.inp & " + calc +
                                    "yield-watertable-salinity.inp & wait) 2> stderr.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Each table must start with its own heading ("Type:" for one variable, "Types:" for two),
        // so a table written by the other run would fail.
        EXPECT_EQ(ReadWhole(dir.File("yield-watertable.var"))
                      .rfind(" Variance Analysis, ANOVA table, Regression Type:", 0),
                  0u);
        EXPECT_EQ(ReadWhole(dir.File("yield-watertable-salinity.var"))
                      .rfind(" Variance Analysis, ANOVA table, Regression Types:", 0),
                  0u);
        // No message in stderr may contain "renamed".
        EXPECT_EQ(ReadWhole(dir.File("stderr.txt")).find("renamed"), std::string::npos);
    }
}

TEST(CalcCommand, TwoVariableRunWritesItsOwnLayout) {
    TempDir dir;
    CopyExample(dir, "yield-watertable-salinity.inp");
    CommandResult result = RunCalc(dir, "yield-watertable-salinity.inp");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string report = ReadWhole(dir.File("yield-watertable-salinity.out"));
    // The two-variable report starts with the BREKKA2 heading line.
    EXPECT_EQ(
        report.rfind(" Results of program BREKKA2 for the segmented linear regression of\r\n", 0),
        0u);
    EXPECT_NE(report.find(" The overall coefficient of explanation is:"), std::string::npos);
    const std::string table = ReadWhole(dir.File("yield-watertable-salinity.var"));
    EXPECT_EQ(table.rfind(" Variance Analysis, ANOVA table, Regression Types: 1st Type:", 0), 0u);
}

} // namespace
