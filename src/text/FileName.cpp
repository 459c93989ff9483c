// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/FileName.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace brekka {

// std::filesystem takes the extension from the last dot of the name's final component, so
// "archive.tar.GZ" gives ".gz" and a folder's dots never count.
std::string LowerCaseExtension(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    // Each byte goes to std::tolower as unsigned char, since a negative char value, as bytes above
    // 127 may be, is undefined there.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool HasExtension(const std::string& fileName, std::string_view extension) {
    return LowerCaseExtension(fileName) == extension;
}

} // namespace brekka
