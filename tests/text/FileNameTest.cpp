// SPDX-License-Identifier: GPL-3.0-or-later
// Extensions in any case, blanks around a field, and whole files read alike
// whether their size is known beforehand or not.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "text/Blanks.h"
#include "text/FileName.h"
#include "text/TextFile.h"

using namespace brekka;
using brekka::testing::TempDir;

TEST(FileName, ExtensionsCountInAnyCase) {
    EXPECT_EQ(LowerCaseExtension("/data/Field.CSV"), ".csv");
    EXPECT_EQ(LowerCaseExtension("/data.dir/field"), "");
    EXPECT_TRUE(HasExtension("REPORT.OUT", ".out"));
    EXPECT_TRUE(HasExtension("a.b.Inp", ".inp"));
    EXPECT_FALSE(HasExtension("report.out.bak", ".out"));
    EXPECT_FALSE(HasExtension("out", ".out"));
}

TEST(Blanks, TrimmedAroundOnlyByTheGivenBlanks) {
    EXPECT_EQ(TrimBlanks(" \t 4,5 \t"), "4,5");
    EXPECT_EQ(TrimBlanks(" \t "), "");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    EXPECT_EQ(TrimBlanks("\t 7 \t", " "), "\t 7 \t");
}

TEST(WholeFile, PlainFilesAndFilesOfUnknownSizeReadAlike) {
    TempDir dir;
    const std::string plain = dir.File("plain.txt").string();
    std::ofstream(plain, std::ios::binary) << "a\r\nb\n";
    std::string text = "old";
    ASSERT_TRUE(ReadWholeFile(plain, text));
    EXPECT_EQ(text, "a\r\nb\n");

    // A file whose size is not known beforehand is read as a stream.
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", text));
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;

    EXPECT_FALSE(ReadWholeFile(dir.File("missing.txt").string(), text));
}
