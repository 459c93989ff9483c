// SPDX-License-Identifier: GPL-3.0-or-later
// Names that would make a run overwrite its own input file.
#include <gtest/gtest.h>

#include <string>

#include "data/InputFileName.h"

using namespace brekka;

// .out and .var count in any mix of case, and only as the last extension, whatever the path before
// it.
TEST(InputFileName, ResultExtensionsInAnyCaseAreResultFiles) {
    for (const char* name : {"data.out", "data.var", "DATA.OUT", "Data.Var", "/tmp/a.b.out",
                             "dir/yield.vAr", "C:\\runs\\wheat.OUT"}) {
        EXPECT_TRUE(IsResultFileName(name)) << name;
    }
}

// Names with out or var only as part of an extension, as a directory, or as the whole name are
// input files.
TEST(InputFileName, OtherNamesAreInputFiles) {
    for (const char* name : {"data.inp", "data", "data.outx", "data.ou", "data.out.inp",
                             "results.out/data.inp", "var", "data.txt"}) {
        EXPECT_FALSE(IsResultFileName(name)) << name;
    }
}

TEST(InputFileName, MessageNamesTheFile) {
    // The message quotes the full path it was given.
    const std::string message = ResultFileAsInputMessage("/work/data.out");
    EXPECT_NE(message.find("\"/work/data.out\""), std::string::npos) << message;
}
