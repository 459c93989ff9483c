// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every file reader throws when it meets something it cannot read: the
// message is whole and meant for the user. The caller shows it and keeps its
// previous state, as the reader changed nothing.
#include <stdexcept>
#include <string>

namespace brekka {

class ReadError : public std::runtime_error {
public:
    explicit ReadError(const std::string& message, int line = 0)
        : std::runtime_error(message), line_(line) {}
    // The line (from 1) the message is about; 0 when it is about the whole file.
    int Line() const { return line_; }

private:
    int line_;
};

} // namespace brekka
