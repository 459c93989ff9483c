// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/FileContents.h"
#include "support/TempDir.h"
#include "text/TextFile.h"

using namespace brekka;
using brekka::testing::TempDir;

TEST(TextReader, NumbersSkipBlanksTabsAndLineEnds) {
    // Each check runs with both line-end styles.
    for (const char* eol : {"\r\n", "\n"}) {
        TextReader reader;
        reader.OpenText(std::string("  12\t-3.5") + eol + eol + "   4e2 +7" + eol);
        EXPECT_EQ(reader.ReadInteger(), 12);
        EXPECT_DOUBLE_EQ(reader.ReadReal(), -3.5);
        EXPECT_EQ(reader.LineNumber(), 1);
        EXPECT_DOUBLE_EQ(reader.ReadReal(), 400.0);
        EXPECT_EQ(reader.LineNumber(), 3);
        EXPECT_EQ(reader.ReadInteger(), 7);
        EXPECT_TRUE(reader.RestOfLineIsBlank());
        reader.SkipLine();
        EXPECT_TRUE(reader.AtEnd());
        // At the end of the text a number is an error, not a default.
        EXPECT_THROW(reader.ReadReal(), TextReadError);
    }
}

TEST(TextReader, LinesAndSkippedCharactersStayOnTheirLine) {
    TextReader reader;
    reader.OpenText("first line\r\nab\r\n  x  9\nlast");
    EXPECT_EQ(reader.ReadLine(), "first line");
    // SkipChars stops at the end of the line and does not move into the next.
    reader.SkipChars(10); // the line holds only two characters
    EXPECT_TRUE(reader.RestOfLineIsBlank());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.LineNumber(), 3);
    // Three characters, "  x", are skipped and "  9" remains.
    reader.SkipChars(3);
    EXPECT_FALSE(reader.RestOfLineIsBlank());
    EXPECT_EQ(reader.ReadLine(), "  9");
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_TRUE(reader.AtEnd());
    // CR LF and LF split alike, an empty line stays as an empty entry, and a last line without an
    // ending is kept.
    EXPECT_EQ(SplitLines("a\r\n\r\nb\nc"), (std::vector<std::string>{"a", "", "b", "c"}));
}

TEST(TextReader, RefusesWhatIsNoFiniteNumber) {
    for (const char* text :
         {"abc", "1,5", "inf", "-inf", "nan", "NaN", "1e400", "1e", "--1", ".", "12x", "0x1A"}) {
        TextReader reader;
        reader.OpenText(text);
        EXPECT_THROW(reader.ReadReal(), TextReadError) << text;
    }
    // Integers take no decimal point and no exponent, and a value just past the signed 64-bit
    // range is refused.
    for (const char* text : {"1.5", "9223372036854775808", "1e3"}) {
        TextReader reader;
        reader.OpenText(text);
        EXPECT_THROW(reader.ReadInteger(), TextReadError) << text;
    }
    double value = 0;
    EXPECT_TRUE(ParseReal(".5", value));
    EXPECT_EQ(value, 0.5);
    EXPECT_TRUE(ParseReal("-5.", value));
    EXPECT_EQ(value, -5.0);
    EXPECT_TRUE(ParseReal("+2.5E-3", value));
    EXPECT_EQ(value, 0.0025);
    // ParseReal takes the whole string, so an empty string or a leading blank fails, while
    // ReadReal skips blanks first.
    EXPECT_FALSE(ParseReal("", value));
    EXPECT_FALSE(ParseReal(" 1", value));
}

TEST(TextFileWriter, EndsEveryLineInCrLf) {
    TempDir dir;
    const auto path = dir.File("lines.txt");
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    writer.WriteLine("one");
    writer.Write("tw");
    writer.WriteLine("o");
    writer.WriteLine();
    ASSERT_TRUE(writer.Close());
    const std::string content = brekka::testing::ReadWhole(path);
    // Write adds no line end, so "tw" and "o" form one line; WriteLine() without text writes a
    // bare CR LF.
    EXPECT_EQ(content, "one\r\ntwo\r\n\r\n");

    TextFileWriter nowhere;
    // The parent of the path is a file, so the folder cannot exist and Open fails.
    EXPECT_FALSE(nowhere.Open((path / "no" / "such.txt").string()));
}
