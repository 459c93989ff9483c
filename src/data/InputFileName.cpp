// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/InputFileName.h"

#include "text/FileName.h"

namespace brekka {

bool IsResultFileName(const std::string& fileName) {
    // The comparison uses the lower-cased extension, so "DATA.OUT" is refused as well.
    const std::string extension = LowerCaseExtension(fileName);
    return extension == ".out" || extension == ".var";
}

std::string ResultFileAsInputMessage(const std::string& fileName) {
    // The name is quoted in the message as it was given.
    return "The file \"" + fileName +
           "\" cannot be used as an input file: Brekka writes its results to files ending in "
           ".out and .var, and would overwrite it. Please choose a name ending in .inp.";
}

} // namespace brekka
