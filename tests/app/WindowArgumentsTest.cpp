// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/window_arguments.h"

namespace {

using brekka::ReadWindowArguments;
using brekka::WindowSystemReachable;
using Action = brekka::WindowStart::Action;

TEST(WindowArgumentsTest, HelpAndVersionAreAnsweredBeforeTheWindowSystemStarts) {
    // The second argument is false before the toolkit has taken its own options and true after.
    EXPECT_EQ(ReadWindowArguments({"--help"}, false).action, Action::ShowHelp);
    EXPECT_EQ(ReadWindowArguments({"-h"}, false).action, Action::ShowHelp);
    EXPECT_EQ(ReadWindowArguments({"--version"}, false).action, Action::ShowVersion);
    // Even beside a toolkit option or a file: the answer needs no display.
    EXPECT_EQ(ReadWindowArguments({"-style", "fusion", "--help"}, false).action, Action::ShowHelp);
    EXPECT_EQ(ReadWindowArguments({"plot.inp", "--version"}, false).action, Action::ShowVersion);
    // The first of the two decides.
    EXPECT_EQ(ReadWindowArguments({"--version", "--help"}, false).action, Action::ShowVersion);
}

TEST(WindowArgumentsTest, UnknownOptionsWaitForTheToolkitThenAreRefused) {
    const auto before = ReadWindowArguments({"-platform", "offscreen", "plot.inp"}, false);
    // Before the toolkit has run, an unknown option may still be one of its own, so the answer is
    // to ask it.
    EXPECT_EQ(before.action, Action::AskToolkit);
    // What the toolkit leaves after taking -platform offscreen.
    const auto after = ReadWindowArguments({"plot.inp"}, true);
    EXPECT_EQ(after.action, Action::OpenWindow);
    EXPECT_EQ(after.File, "plot.inp");

    // After the toolkit, any option left over is refused and named.
    const auto unknown = ReadWindowArguments({"--colour", "plot.inp"}, true);
    EXPECT_EQ(unknown.action, Action::BadArguments);
    EXPECT_EQ(unknown.Message, "unknown option \"--colour\"");
}

TEST(WindowArgumentsTest, OneFileAtMostAndADoubleDashEndsTheOptions) {
    const auto none = ReadWindowArguments({}, false);
    EXPECT_EQ(none.action, Action::OpenWindow);
    // No file opens the window empty.
    EXPECT_EQ(none.File, "");

    const auto two = ReadWindowArguments({"a.inp", "b.csv"}, false);
    EXPECT_EQ(two.action, Action::BadArguments);
    EXPECT_EQ(two.Message, "one input file at most, not 2");

    // A file whose name starts with a dash, and "-" as a name.
    const auto dashed = ReadWindowArguments({"--", "--help"}, true);
    EXPECT_EQ(dashed.action, Action::OpenWindow);
    EXPECT_EQ(dashed.File, "--help");
    // A lone "-" is a file name, not an option.
    EXPECT_EQ(ReadWindowArguments({"-"}, true).File, "-");
}

TEST(WindowArgumentsTest, UsageNamesTheInputKinds) {
    const std::string usage = brekka::WindowUsage();
    for (const char* word : {"Usage: brekka [FILE]", ".inp", ".csv", ".txt", "--version"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

TEST(WindowArgumentsTest, AWindowNeedsADisplayOrAChosenPlatform) {
    // The three values after the arguments are checked for presence; all null means no window
    // system.
    EXPECT_FALSE(WindowSystemReachable({"plot.inp"}, nullptr, nullptr, nullptr));
    // Set but empty, as "DISPLAY= brekka" leaves it.
    EXPECT_FALSE(WindowSystemReachable({}, "", "", ""));
    EXPECT_TRUE(WindowSystemReachable({}, ":0", nullptr, nullptr));
    EXPECT_TRUE(WindowSystemReachable({}, nullptr, "wayland-0", nullptr));
    EXPECT_TRUE(WindowSystemReachable({}, nullptr, nullptr, "offscreen"));
    // -platform counts with its value as the next argument or joined by "="; a longer word such as
    // -platformx does not.
    EXPECT_TRUE(WindowSystemReachable({"-platform", "offscreen"}, nullptr, nullptr, nullptr));
    EXPECT_TRUE(WindowSystemReachable({"-platform=vnc"}, nullptr, nullptr, nullptr));
    EXPECT_FALSE(WindowSystemReachable({"-platformx"}, nullptr, nullptr, nullptr));
}

} // namespace
