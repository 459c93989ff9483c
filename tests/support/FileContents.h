// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file holds, byte for byte (CR LF stays CR LF), for tests that compare
// written files or read fixtures; empty when the file cannot be opened.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace brekka::testing {

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace brekka::testing
