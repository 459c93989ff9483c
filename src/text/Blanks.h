// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace brekka {

// The text without the `blanks` around it (by default blanks and tabs).
inline std::string_view TrimBlanks(std::string_view text, std::string_view blanks = " \t") {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace brekka
