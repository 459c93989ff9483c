// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of picture file a graph can be written to, and how the window, the
// command line and the picture writer name them. A new kind is one more row of
// the table in GraphFileFormat.cpp and one more case in the writer.
#include <optional>
#include <span>
#include <string>

namespace brekka {

enum class GraphFileFormat { Bmp, Png, Svg, Pdf };

struct GraphFormatInfo {
    GraphFileFormat format;
    // The --format value and the file name extension, without the dot.
    const char* name;
    // What the save dialog calls it.
    const char* description;
    // Pixels (a size in pixels applies) or a drawing (lines and texts as such).
    bool raster;
};

// Every format, the bitmap first: it is the default.
std::span<const GraphFormatInfo> GraphFormats();
const GraphFormatInfo& FormatInfo(GraphFileFormat format);

// By the extension of the name, in any case; nothing for any other extension.
std::optional<GraphFileFormat> FormatFromFileName(const std::string& fileName);
// By the name of the format, in any case ("png", "SVG").
std::optional<GraphFileFormat> FormatFromOption(const std::string& option);
// "bmp, png, svg or pdf", for messages.
std::string FormatNames();

// How big a picture file is made: its size in pixels (bitmap and PNG; the
// drawing keeps its proportions and is centred) and its resolution in dots per
// inch (the PNG's resolution field; the physical size of an SVG or PDF picture).
struct GraphOutput {
    GraphFileFormat format = GraphFileFormat::Bmp;
    int width = 623;
    int height = 465;
    int dpi = 96;
};

// The bounds of --size and --dpi: a picture larger than 10000 pixels a side
// takes gigabytes, and a resolution outside 10 .. 2400 dpi is a typing error.
inline constexpr int kLargestGraphSide = 10000;
inline constexpr int kSmallestGraphSide = 100;
inline constexpr int kLowestDpi = 10;
inline constexpr int kHighestDpi = 2400;

// "1246x930" as width and height; nothing when the text is not of that form or
// a side lies outside the bounds above.
std::optional<std::pair<int, int>> ParseGraphSize(const std::string& text);
// A whole number of dots per inch within the bounds above.
std::optional<int> ParseDpi(const std::string& text);

} // namespace brekka
