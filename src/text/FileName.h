// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names as the user types them: an extension counts in any case, so that a
// report saved as REPORT.OUT is still a report.
#include <string>
#include <string_view>

namespace brekka {

// The extension with its dot, in lower case: ".csv" for "data.CSV"; empty when
// there is none.
std::string LowerCaseExtension(const std::string& fileName);

// Whether the extension is `extension` (given in lower case, with its dot), in
// any case.
bool HasExtension(const std::string& fileName, std::string_view extension);

} // namespace brekka
