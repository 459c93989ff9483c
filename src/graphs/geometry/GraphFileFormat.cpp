// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/geometry/GraphFileFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace brekka {

namespace {

// Row order is the order of GraphFormats, FormatNames and the save filter, and the first row is
// what FormatInfo falls back to; only the bmp and png rows are raster.
constexpr std::array<GraphFormatInfo, 4> kFormats{{
    {GraphFileFormat::Bmp, "bmp", "Image files", true},
    {GraphFileFormat::Png, "png", "PNG picture", true},
    {GraphFileFormat::Svg, "svg", "SVG drawing", false},
    {GraphFileFormat::Pdf, "pdf", "PDF document", false},
}};

std::string Lower(std::string text) {
    // Passing each char through unsigned char keeps std::tolower defined for bytes above 127; only
    // the case of letters changes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A whole decimal number and nothing else.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars itself takes a leading '-', so the sign test is what refuses "-5"; "12a" stops
    // before the end and a value too big for int reports an error, and both give nothing.
    if (text.empty() || error != std::errc() || stop != end || text[0] == '-' || text[0] == '+') {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::span<const GraphFormatInfo> GraphFormats() {
    return kFormats;
}

const GraphFormatInfo& FormatInfo(GraphFileFormat format) {
    for (const GraphFormatInfo& info : kFormats) {
        if (info.format == format) {
            return info;
        }
    }
    // An enumerator without a row gets the bitmap row rather than a failure.
    return kFormats[0];
}

std::optional<GraphFileFormat> FormatFromOption(const std::string& option) {
    const std::string name = Lower(option);
    for (const GraphFormatInfo& info : kFormats) {
        if (name == info.name) {
            return info.format;
        }
    }
    return std::nullopt;
}

std::optional<GraphFileFormat> FormatFromFileName(const std::string& fileName) {
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    // The dot must follow the last '/', so "run.v2/graph" gives nothing; "graph." passes an empty
    // extension, which matches no row.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::nullopt;
    }
    return FormatFromOption(fileName.substr(dot + 1));
}

std::string FormatNames() {
    std::string names;
    for (size_t i = 0; i < kFormats.size(); ++i) {
        if (i > 0) {
            // With four rows the separators come out as ", ", ", " and " or ": "bmp, png, svg or
            // pdf".
            names += i + 1 == kFormats.size() ? " or " : ", ";
        }
        names += kFormats[i].name;
    }
    return names;
}

std::optional<std::pair<int, int>> ParseGraphSize(const std::string& text) {
    // Only the first 'x', in either case, splits the text: "1246X930" gives 1246 and 930, while
    // "12x34x5" fails because "34x5" is not a whole number.
    const size_t x = Lower(text).find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = WholeNumber(text.substr(0, x));
    const std::optional<int> height = WholeNumber(text.substr(x + 1));
    const auto fits = [](const std::optional<int>& side) {
        // Both bounds are inclusive: 100 and 10000 pass, 99 does not.
        return side && *side >= kSmallestGraphSide && *side <= kLargestGraphSide;
    };
    if (!fits(width) || !fits(height)) {
        return std::nullopt;
    }
    return std::make_pair(*width, *height);
}

std::optional<int> ParseDpi(const std::string& text) {
    const std::optional<int> dpi = WholeNumber(text);
    // Inclusive as well: 10 and 2400 pass.
    if (!dpi || *dpi < kLowestDpi || *dpi > kHighestDpi) {
        return std::nullopt;
    }
    return dpi;
}

} // namespace brekka
