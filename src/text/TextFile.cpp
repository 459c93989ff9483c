// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextFile.h"

#include "text/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace brekka {

namespace {
// Write and WriteLine hand the buffer to the file once it holds 64 KiB or more.
constexpr size_t kFlushSize = 1 << 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

namespace {

// The permissions a file made by open() would get: 0666 less the process's umask.
// The umask is read where it can be without changing it, since calculations on
// other threads may be making files meanwhile.
mode_t NewFileMode() {
    // Worked out once, on the first call; the static's initialization is thread-safe. When /proc
    // cannot be read or has no Umask line, the mask stays 022, which gives 0644.
    static const mode_t mode = [] {
        mode_t mask = 022;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Umask:", 0) == 0) {
                // strtoul skips the blanks after "Umask:" and reads base 8: "Umask:\t0027" gives
                // 027, so the mode becomes 0640.
                mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
                break;
            }
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

} // namespace

// failed_ stays true until the temporary file exists, so a writer whose Open failed has no
// descriptor and Close returns false. A writer that is still open first drops its unfinished
// temporary file.
bool TextFileWriter::Open(const std::string& path, FileReplacements* replacements) {
    if (fd_ >= 0) {
        Discard();
    }
    path_ = path;
    replacements_ = replacements;
    buffer_.clear();
    error_.clear();
    failed_ = true;
    renameFailed_ = false;
    const std::string kind = NotPlainFileKind(path);
    if (!kind.empty()) {
        error_ = "\"" + path + "\": " + kind + ", not a plain file";
        return false;
    }
    // A file its owner made read-only stays as it is, as it would when written in
    // place: the rename alone would need only the folder's permission.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        error_ = FileErrorText(path, errno);
        return false;
    }
    // The temporary file lies in the target's own folder, so the final rename never moves data
    // between folders.
    fd_ = CreateFileBeside(path, tempPath_);
    if (fd_ < 0) {
        error_ = FileErrorText(path, errno);
        return false;
    }
    // The new version keeps the permissions of the file it replaces.
    struct stat old {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits of the old file. A
    // failed fchmod is not reported.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    ::fchmod(fd_, mode);
    failed_ = false;
    return true;
}

TextFileWriter::~TextFileWriter() {
    Discard();
}

void TextFileWriter::Write(const std::string& text) {
    buffer_ += text;
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

// Every line ends with CR LF, whatever the platform.
void TextFileWriter::WriteLine(const std::string& text) {
    buffer_ += text;
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushSize) {
        Flush();
    }
}

// Only the first error is kept; later failures of the same file do not overwrite its message.
void TextFileWriter::Fail(int error) {
    if (!failed_) {
        failed_ = true;
        error_ = FileErrorText(path_, error);
    }
}

// Short writes are continued from where they stopped and EINTR is retried. A write of zero bytes
// counts as ENOSPC. The buffer is emptied even after a failure, so what comes after it is dropped.
void TextFileWriter::Flush() {
    size_t done = 0;
    while (fd_ >= 0 && !failed_ && done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<size_t>(n);
    }
    buffer_.clear();
}

// The steps run in order: flush, fsync when sync_ is set, then close, whose errors count too. Only
// a file with no error is passed to replacements_, where it keeps its temporary name until Commit,
// or renamed over the target at once. On any failure the temporary file is unlinked.
bool TextFileWriter::Close() {
    if (fd_ < 0) {
        return false;
    }
    Flush();
    if (!failed_ && sync_ && ::fsync(fd_) != 0) {
        Fail(errno);
    }
    // A full disk may show only here, on file systems that write late.
    if (::close(fd_) != 0) {
        Fail(errno);
    }
    fd_ = -1;
    if (failed_) {
        ::unlink(tempPath_.c_str());
        return false;
    }
    if (replacements_) {
        replacements_->Add(path_, tempPath_);
        return true;
    }
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error_ = "\"" + tempPath_ + "\" to " + FileErrorText(path_, errno);
        failed_ = true;
        // renameFailed_ marks that the data itself was written and only the final rename failed.
        renameFailed_ = true;
        ::unlink(tempPath_.c_str());
        return false;
    }
    if (sync_) {
        // The rename itself lasts only once the folder is on the disk too.
        const int folder = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return true;
}

// Does nothing once Close has run, so the destructor after a successful Close leaves the renamed
// or handed-over file alone.
void TextFileWriter::Discard() {
    if (fd_ < 0) {
        return;
    }
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempPath_.c_str());
    buffer_.clear();
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    // Read in one piece: the input files of large data sets run to megabytes.
    content.clear();
    in.seekg(0, std::ios::end);
    // tellg gives -1 when the stream cannot seek, which takes the streaming path below as a size
    // of 0 does.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        content.resize(static_cast<size_t>(size));
        in.read(content.data(), size);
        // gcount trims the string when fewer bytes came than the size said, for example when the
        // file shrank meanwhile.
        content.resize(static_cast<size_t>(in.gcount()));
    }
    // An empty plain file is read a second time as a stream too, and ends up as empty content with
    // true.
    if (in.bad() || size <= 0) {
        // Not a plain file (a pipe, say), or one whose size is not known beforehand:
        // read it as a stream.
        std::ifstream again(path, std::ios::binary);
        std::ostringstream stream;
        stream << again.rdbuf();
        if (again.bad()) {
            return false;
        }
        content = stream.str();
    }
    return true;
}

// When the file cannot be read, the reader keeps its previous text and position.
bool TextReader::Open(const std::string& path) {
    std::string content;
    if (!ReadWholeFile(path, content)) {
        return false;
    }
    OpenText(std::move(content));
    return true;
}

void TextReader::OpenText(std::string text) {
    text_ = std::move(text);
    pos_ = 0;
    line_ = 1;
}

bool TextReader::AtLineEnd() const {
    return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r';
}

// CR LF, a lone LF or a lone CR each count as one line end. line_ grows even when there is no
// character left to consume.
void TextReader::ConsumeLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') {
        ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
    }
    ++line_;
}

std::string TextReader::ReadLine() {
    return std::string(ReadLineView());
}

// The view points into text_ and lasts only until the next OpenText. A last line without a line
// end is returned without advancing line_.
std::string_view TextReader::ReadLineView() {
    const size_t start = pos_;
    const char* const text = text_.data();
    const size_t size = text_.size();
    size_t end = pos_;
    while (end < size && text[end] != '\n' && text[end] != '\r') {
        ++end;
    }
    pos_ = end;
    const std::string_view line = std::string_view(text_).substr(start, pos_ - start);
    if (pos_ < text_.size()) {
        ConsumeLineEnd();
    }
    return line;
}

void TextReader::SkipLine() {
    ReadLine();
}

void TextReader::SkipLines(int count) {
    for (int i = 0; i < count; ++i) {
        SkipLine();
    }
}

// Stops at the line end, so skipping never moves into the next line.
void TextReader::SkipChars(int count) {
    for (int i = 0; i < count && !AtLineEnd(); ++i) {
        ++pos_;
    }
}

bool TextReader::RestOfLineIsBlank() const {
    for (size_t p = pos_; p < text_.size() && text_[p] != '\r' && text_[p] != '\n'; ++p) {
        if (!IsBlank(text_[p])) {
            return false;
        }
    }
    return true;
}

// For CR LF only the LF counts a line, so the pair adds one to line_; a lone CR counts one by
// itself.
bool TextReader::ReadChar(char& c) {
    if (pos_ >= text_.size()) {
        return false;
    }
    c = text_[pos_++];
    if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) {
        ++line_;
    }
    return true;
}

// Blanks and line ends before the token are passed over, and the lines crossed are counted. A
// token ends at a blank or a line end, and is empty only at the end of the text.
std::string_view TextReader::ReadToken() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (IsBlank(c)) {
            ++pos_;
        } else if (c == '\r' || c == '\n') {
            ConsumeLineEnd();
        } else {
            break;
        }
    }
    size_t start = pos_;
    while (!AtLineEnd() && !IsBlank(text_[pos_])) {
        ++pos_;
    }
    return std::string_view(text_).substr(start, pos_ - start);
}

// An empty token means the text ran out; any other token that ParseInteger refuses is quoted in
// the message.
long long TextReader::ReadInteger() {
    const std::string_view token = ReadToken();
    long long value = 0;
    if (!ParseInteger(token, value)) {
        throw TextReadError(token.empty() ? "a number is missing"
                                          : "\"" + std::string(token) + "\" is not a whole number");
    }
    return value;
}

double TextReader::ReadReal() {
    const std::string_view token = ReadToken();
    double value = 0;
    if (!ParseReal(token, value)) {
        throw TextReadError(token.empty() ? "a number is missing"
                                          : "\"" + std::string(token) + "\" is not a number");
    }
    return value;
}

std::string TextReader::ReadWord() {
    const std::string_view token = ReadToken();
    if (token.empty()) {
        throw TextReadError("a number is missing");
    }
    return std::string(token);
}

// Examples: "1.", ".5" and "-3E+07" have the form; ".", "e5", "1e", "0x1", "inf" and "1,5" do not.
// When exponentSign is given, it is '+' unless an exponent with an explicit sign was seen.
bool HasRealForm(std::string_view text, char* exponentSign) {
    // Sign, digits, optional "." and digits (at least one digit in all), optional
    // exponent with sign and digits. Nothing else, so inf and nan are refused.
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (exponentSign) {
        *exponentSign = '+';
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            if (exponentSign) {
                *exponentSign = text[i];
            }
            ++i;
        }
        size_t expDigits = 0;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    return i == n;
}

bool ParseReal(std::string_view text, double& value) {
    if (!HasRealForm(text)) {
        return false;
    }
    const size_t n = text.size();
    const char* first = text.data();
    // std::from_chars takes no leading '+'; HasRealForm allows only one sign, so what follows
    // cannot be another sign.
    if (*first == '+') {
        ++first;
    }
    double parsed = 0;
    auto result = std::from_chars(first, text.data() + n, parsed);
    // An overflowing value such as "1e999" comes back from from_chars as result_out_of_range and
    // is refused; `value` is set only on success.
    if (result.ec != std::errc() || result.ptr != text.data() + n || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// from_chars skips no blanks, so leading or trailing blanks, trailing characters or a value beyond
// long long make this return false with `value` unchanged.
bool ParseInteger(std::string_view text, long long& value) {
    if (text.empty()) {
        return false;
    }
    const char* first = text.data();
    if (*first == '+') {
        ++first;
    }
    long long parsed = 0;
    auto result = std::from_chars(first, text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

// The text is copied into the reader. Line ends of any of the three kinds separate the lines and
// are not part of them.
std::vector<std::string> SplitLines(const std::string& text) {
    TextReader reader;
    reader.OpenText(text);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    return lines;
}

} // namespace brekka
