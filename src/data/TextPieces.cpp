// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TextPieces.h"

#include <algorithm>
#include <cstring>

#include "text/TextFile.h"

namespace brekka {

namespace {
// Supplies text in pieces, either from a string view or from a binary file stream. TextHead reads
// pieces until it holds at least a requested size, and records where its last complete line ends.
// TakeRest then passes on the part after that line, as the `start` of a LineStream. LineStream
// cuts lines out of its buffer and tops the buffer up with 1 MiB pieces until the source returns
// 0. The longest-line limit keeps that buffer bounded.
constexpr size_t kPieceSize = 1 << 20;
// Grow never asks for less than 64 KiB, so many small growth requests still read in large pieces.
constexpr size_t kSmallestHeadPiece = 1 << 16;
} // namespace

size_t StringPieces::Read(char* into, size_t count) {
    // Clamped to what is left, so a read at the end copies nothing and returns 0, which every
    // caller takes as the end of the text.
    const size_t n = std::min(count, text_.size() - pos_);
    std::memcpy(into, text_.data() + pos_, n);
    pos_ += n;
    return n;
}

size_t FilePieces::Read(char* into, size_t count) {
    in_.read(into, static_cast<std::streamsize>(count));
    if (in_.bad()) {
        throw TextReadError("the file could not be read on");
    }
    // A short read at end of file sets eof and fail but not bad, so the partial count comes back
    // here and the next call returns 0.
    return static_cast<size_t>(in_.gcount());
}

void TextHead::Grow(size_t size) {
    while (!ended_ && held_.size() < size) {
        const size_t before = held_.size();
        // Example: asking for 100000 with 10 held reads 99990 at once; asking for 20 with 10 held
        // still reads 65536.
        const size_t piece = std::max(kSmallestHeadPiece, size - before);
        held_.resize(before + piece);
        const size_t got = pieces_.Read(held_.data() + before, piece);
        // Shrinks back to what was actually read, so held_ never carries unread filler bytes.
        held_.resize(before + got);
        ended_ = got == 0;
    }
    if (ended_) {
        // Once the text has ended, every held character counts as part of the whole lines,
        // including a last line that has no line end.
        wholeLines_ = held_.size();
        return;
    }
    // A CR at the very end may be the first half of a CR LF: the line is whole
    // only once the character after it is known.
    wholeLines_ = 0;
    // The scan runs backwards. A CR followed by LF is passed over because its LF, found first,
    // already ends the line. Example: "ab\ncd\r" not yet ended gives wholeLines_ 3.
    for (size_t i = held_.size(); i-- > 0;) {
        const char c = held_[i];
        if (c == '\n' || (c == '\r' && i + 1 < held_.size() && held_[i + 1] != '\n')) {
            wholeLines_ = i + 1;
            break;
        }
    }
}

std::string TextHead::TakeRest() {
    std::string rest = held_.substr(wholeLines_);
    held_.clear();
    held_.shrink_to_fit();
    wholeLines_ = 0;
    return rest;
}

LineStream::LineStream(std::string start, TextPieces& pieces, size_t longestLine)
    : buffer_(std::move(start)), pieces_(pieces), longestLine_(longestLine) {}

void LineStream::ReadMore() {
    // Drops the lines already handed out, so the buffer holds only the unfinished line plus one
    // piece; this moves the data, which is why a returned view lasts only until the next call.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const size_t before = buffer_.size();
    buffer_.resize(before + kPieceSize);
    const size_t got = pieces_.Read(buffer_.data() + before, kPieceSize);
    buffer_.resize(before + got);
    ended_ = got == 0;
}

bool LineStream::Next(std::string_view& line) {
    for (;;) {
        size_t end = pos_;
        while (end < buffer_.size() && buffer_[end] != '\n' && buffer_[end] != '\r') {
            ++end;
        }
        if (end == buffer_.size()) {
            end = std::string::npos;
        }
        // A CR in the last buffered position may be followed by an LF in the next piece, so more
        // is read before that line is returned.
        const bool crAtEnd = end != std::string::npos && buffer_[end] == '\r' &&
                             end + 1 == buffer_.size() && !ended_;
        if (end != std::string::npos && !crAtEnd) {
            line = std::string_view(buffer_).substr(pos_, end - pos_);
            pos_ = end + 1;
            // CR LF counts as one line end, while CR or LF alone each end a line. Example:
            // "a\r\rb" gives "a", an empty line and "b".
            if (buffer_[end] == '\r' && pos_ < buffer_.size() && buffer_[pos_] == '\n') {
                ++pos_;
            }
            return true;
        }
        // Reached only when no usable line end was found, so the unfinished line already exceeds
        // the limit and reading on would grow the buffer without bound.
        if (buffer_.size() - pos_ > longestLine_) {
            throw TextReadError("a line is far longer than a report's line");
        }
        if (ended_) {
            // An empty remainder means no further line, so a text that ends with a line end yields
            // no empty last line.
            if (pos_ >= buffer_.size()) {
                return false;
            }
            line = std::string_view(buffer_).substr(pos_);
            pos_ = buffer_.size();
            return true;
        }
        ReadMore();
    }
}

} // namespace brekka
