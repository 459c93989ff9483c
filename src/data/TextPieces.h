// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text read piece by piece, so that a file of millions of lines is never held
// whole: the head of the text as whole lines, and the lines after it one at a time.
// Line ends are CR LF, LF or CR alone, as the text reader takes them.
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace brekka {

// Where the text comes from.
class TextPieces {
public:
    virtual ~TextPieces() = default;
    // Copies up to `count` further characters into `into`; 0 at the end.
    virtual size_t Read(char* into, size_t count) = 0;
};

class StringPieces : public TextPieces {
public:
    explicit StringPieces(std::string_view text) : text_(text) {}
    size_t Read(char* into, size_t count) override;

private:
    std::string_view text_;
    size_t pos_ = 0;
};

class FilePieces : public TextPieces {
public:
    explicit FilePieces(const std::string& fileName) : in_(fileName, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    // Throws TextReadError when the file cannot be read on.
    size_t Read(char* into, size_t count) override;

private:
    std::ifstream in_;
};

// The first whole lines of a text, grown on demand.
class TextHead {
public:
    explicit TextHead(TextPieces& pieces) : pieces_(pieces) {}

    // Reads on until at least `size` characters are held or the text ends.
    void Grow(size_t size);
    // The whole lines read so far (the last one may lack its line end once the
    // text has ended).
    std::string Lines() const { return held_.substr(0, wholeLines_); }
    size_t Size() const { return held_.size(); }
    bool Complete() const { return ended_; }
    // What was read after the whole lines; the head is empty afterwards.
    std::string TakeRest();

private:
    TextPieces& pieces_;
    std::string held_;
    size_t wholeLines_ = 0;
    bool ended_ = false;
};

// The lines of a text one at a time, from what was read already (`start`) and
// then from the pieces. No line may be longer than `longestLine`.
class LineStream {
public:
    LineStream(std::string start, TextPieces& pieces, size_t longestLine);

    // The next line without its line end; false at the end of the text. The view
    // holds until the next call. Throws TextReadError for an overlong line.
    bool Next(std::string_view& line);

private:
    std::string buffer_;
    size_t pos_ = 0;
    bool ended_ = false;
    TextPieces& pieces_;
    size_t longestLine_;
    void ReadMore();
};

} // namespace brekka
