// SPDX-License-Identifier: GPL-3.0-or-later
// A text read piece by piece gives the same lines, whatever size the pieces have
// and wherever a CR LF line end falls between two pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TextPieces.h"
#include "text/TextFile.h"

namespace {

using namespace brekka;

// Hands the text over `size` characters at a time.
class SmallPieces : public TextPieces {
public:
    SmallPieces(std::string text, size_t size) : text_(std::move(text)), size_(size) {}
    size_t Read(char* into, size_t count) override {
        const size_t n = std::min({count, size_, text_.size() - pos_});
        text_.copy(into, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string text_;
    size_t size_;
    size_t pos_ = 0;
};

std::vector<std::string> AllLines(LineStream& stream) {
    std::vector<std::string> lines;
    std::string_view line;
    while (stream.Next(line)) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(LineStream, EveryKindOfLineEndInPiecesOfAnySize) {
    // CR LF, LF, a lone CR, an empty line and a last line without its end.
    const std::string text = "one\r\ntwo\nthree\rfour\r\n\r\nfive";
    const std::vector<std::string> expected = {"one", "two", "three", "four", "", "five"};
    for (size_t size : {1u, 2u, 3u, 4u, 5u, 100u}) {
        for (size_t split = 0; split <= text.size(); ++split) {
            SmallPieces pieces(text.substr(split), size);
            LineStream stream(text.substr(0, split), pieces, 100);
            EXPECT_EQ(AllLines(stream), expected) << size << " " << split;
        }
    }
    SmallPieces none("", 1);
    LineStream empty("", none, 100);
    EXPECT_TRUE(AllLines(empty).empty());
}

TEST(LineStream, AnOverlongLineIsRefused) {
    SmallPieces pieces(std::string(50, 'x') + "\r\nshort\r\n", 7);
    LineStream stream("", pieces, 20);
    std::string_view line;
    EXPECT_THROW(stream.Next(line), TextReadError);
}

TEST(TextHead, HoldsWholeLinesAndHandsOnTheRest) {
    // 70 000 characters of lines of 10 (8 and CR LF): the first piece (64 KiB)
    // ends inside a line, so the head ends at the line before it.
    std::string text;
    for (int i = 0; i < 7000; ++i) {
        text += "abcdefgh\r\n";
    }
    SmallPieces pieces(text, 1 << 20);
    TextHead head(pieces);
    head.Grow(10);
    EXPECT_FALSE(head.Complete());
    EXPECT_EQ(head.Size(), 65536u);
    EXPECT_EQ(head.Lines().size(), 65530u);
    const std::string rest = head.TakeRest();
    EXPECT_EQ(rest, "abcdef");
    LineStream stream(rest, pieces, 100);
    const std::vector<std::string> lines = AllLines(stream);
    ASSERT_EQ(lines.size(), 7000u - 6553u);
    EXPECT_EQ(lines.front(), "abcdefgh");
    EXPECT_EQ(lines.back(), "abcdefgh");
}

TEST(TextHead, ACarriageReturnAtTheEndWaitsForItsLineFeed) {
    // The CR could be followed by an LF the head has not read: the line before
    // it is the last whole one; once the text has ended, everything is whole.
    std::string text = std::string(65535, 'a') + "\r\nb";
    SmallPieces pieces(text, 1 << 20);
    TextHead head(pieces);
    head.Grow(1);
    EXPECT_EQ(head.Size(), 65536u);
    EXPECT_EQ(head.Lines(), "");
    head.Grow(2 * head.Size());
    EXPECT_TRUE(head.Complete());
    EXPECT_EQ(head.Lines(), text);
    EXPECT_EQ(head.TakeRest(), "");
}

} // namespace
