// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc graph with the picture's format, size, resolution and axis titles:
// what each option writes, and the combinations it refuses before writing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/CalcCommand.h"
#include "support/TempDir.h"

namespace {

using brekka::testing::CommandResult;
using brekka::testing::ReadWhole;
using brekka::testing::RunCalc;
using brekka::testing::TempDir;

std::string Report(const std::string& name) {
    std::string quoted = "'";
    quoted += (std::filesystem::path(BREKKA_EXAMPLES_DIR).parent_path() / "tests" / "data" /
               "fixtures" / name)
                  .string();
    quoted += '\'';
    return quoted;
}

// Reads four bytes from at as one big-endian number; each byte goes through unsigned char so that
// bytes of 128 and up are not sign-extended. For example, 00 00 04 DE gives 1246. The caller must
// leave four bytes after at.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// The page's width and height in points from the first /MediaBox.
std::pair<double, double> PdfPageSize(const std::string& pdf) {
    std::smatch match;
    const std::regex box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    // No /MediaBox gives (0, 0), which then fails the size checks instead of throwing.
    if (!std::regex_search(pdf, match, box)) {
        return {0, 0};
    }
    return {std::stod(match[1]), std::stod(match[2])};
}

// Counts overlapping matches, because the search starts again one byte after each find: "aaa"
// holds "aa" twice.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(CalcGraphFormats, PngAtTheAskedSizeAndResolution) {
    TempDir dir;
    // No extension: the option decides.
    CommandResult result = RunCalc(dir, "graph --format png --size 1246x930 --dpi 300 " +
                                            Report("one-type4.out") + " graph");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string png = ReadWhole(dir.File("graph"));
    ASSERT_EQ(png.substr(1, 3), "PNG");
    // IHDR follows the 8-byte signature and its own length and name.
    EXPECT_EQ(BigEndian(png, 16), 1246u);
    EXPECT_EQ(BigEndian(png, 20), 930u);
    // pHYs in dots per metre: 300 / 0.0254 = 11811.02.
    const size_t phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    // The pHYs name is followed by X and then Y pixels per unit, at +4 and +8 from the name.
    EXPECT_EQ(BigEndian(png, phys + 4), 11811u);
    EXPECT_EQ(BigEndian(png, phys + 8), 11811u);
}

TEST(CalcGraphFormats, BitmapAtAnotherSizeKeepsItsLayout) {
    TempDir dir;
    ASSERT_EQ(RunCalc(dir, "graph --size 1869x1395 " + Report("one-type4.out") + " big.bmp").status,
              0);
    const std::string bmp = ReadWhole(dir.File("big.bmp"));
    // Rows are padded to a multiple of 4 bytes: 1869 x 3 = 5607, so 5608. 1869 x 1395 is three
    // times the 623 x 465 layout.
    const size_t rowBytes = (1869 * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + rowBytes * 1395);
    // Three times the layout: the silver border's corner and the dark blue plot
    // area at three times (300, 300), rows stored bottom up as blue, green, red.
    const auto pixel = [&](size_t x, size_t y) {
        // Image row y is stored at 1394 - y because rows run bottom up; the lambda returns red,
        // green, blue from the stored blue, green, red.
        const size_t at = 54 + (1394 - y) * rowBytes + 3 * x;
        return std::to_string(static_cast<unsigned char>(bmp[at + 2])) + "," +
               std::to_string(static_cast<unsigned char>(bmp[at + 1])) + "," +
               std::to_string(static_cast<unsigned char>(bmp[at]));
    };
    // (5, 5) lies in the border, (900, 700) in the plot area, (1860, 700) in the border on the
    // right.
    EXPECT_EQ(pixel(5, 5), "192,192,192");
    EXPECT_EQ(pixel(900, 700), "0,0,139");
    EXPECT_EQ(pixel(1860, 700), "192,192,192");
}

TEST(CalcGraphFormats, SvgHoldsTextsAndLinesAtItsPhysicalSize) {
    TempDir dir;
    // --x-title replaces the default X-Data label, and the .SVG extension in capitals still
    // selects SVG.
    CommandResult result = RunCalc(dir, "graph --dpi 254 --x-title 'Depth (cm)' " +
                                            Report("one-type4.out") + " g.SVG");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = ReadWhole(dir.File("g.SVG"));
    // rfind at position 0 only tests whether the text starts with "<?xml".
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // 623 x 465 dots at 254 per inch (10 per millimetre).
    EXPECT_NE(svg.find("width=\"62.3mm\" height=\"46.5mm\""), std::string::npos);
    // The viewBox stays in layout pixels, whatever the physical size.
    EXPECT_NE(svg.find("viewBox=\"0 0 623 465\""), std::string::npos);
    EXPECT_GT(Count(svg, "<polyline"), 5);
    EXPECT_NE(svg.find(">Relation of Type 4</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Depth (cm)</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">X-Data</text>"), std::string::npos);
}

TEST(CalcGraphFormats, PdfIsOnePageOfTheLayoutsSize) {
    TempDir dir;
    // At 72 dpi a layout pixel is a point.
    ASSERT_EQ(RunCalc(dir, "graph --dpi 72 " + Report("two-yx-1-3.out") + " a.pdf").status, 0);
    const std::string pdf = ReadWhole(dir.File("a.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // "/Type /Page" counts only when a newline, CR or space follows, so "/Type /Pages" is left
    // out; exactly one page.
    EXPECT_EQ(
        Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") + Count(pdf, "/Type /Page "), 1);
    const auto [width, height] = PdfPageSize(pdf);
    EXPECT_DOUBLE_EQ(width, 623);
    EXPECT_DOUBLE_EQ(height, 465);
    // At 300 dpi: 623 / 300 inches = 149.52 points, held to the whole point.
    ASSERT_EQ(
        RunCalc(dir, "graph --dpi 300 --format pdf " + Report("two-yx-1-3.out") + " b.pdf").status,
        0);
    const auto [width300, height300] = PdfPageSize(ReadWhole(dir.File("b.pdf")));
    // Within one point, as the size is held to the whole point: 465 / 300 x 72 = 111.6 for the
    // height.
    EXPECT_NEAR(width300, 149.52, 1.0);
    EXPECT_NEAR(height300, 111.6, 1.0);
    // pdftotext is optional; without it the text check is skipped silently.
    if (std::system("command -v pdftotext > /dev/null") == 0) {
        ASSERT_EQ(std::system(("pdftotext '" + dir.File("a.pdf").string() + "' '" +
                               dir.File("a.txt").string() + "'")
                                  .c_str()),
                  0);
        const std::string text = ReadWhole(dir.File("a.txt"));
        EXPECT_NE(text.find("Type 1, no breakpoint found"), std::string::npos) << text;
        EXPECT_NE(text.find("X-Data"), std::string::npos);
    }
}

TEST(CalcGraphFormats, OptionsThatDoNotFitAreRefusedBeforeWriting) {
    TempDir dir;
    const std::string report = Report("one-type4.out");
    // A format that does not match the extension, a size for SVG or PDF, a size too small or
    // without its height, a zero or suffixed dpi, an unknown or missing extension, and --geometry
    // with a format or dpi: each gives status 2 and a message prefixed by the command's name.
    for (const std::string& arguments :
         {"--format gif " + report + " a.bmp", "--format svg " + report + " a.png",
          "--size 1246x930 " + report + " a.svg", "--size 1246x930 --format pdf " + report + " a",
          "--size 50x50 " + report + " a.png", "--size 623 " + report + " a.png",
          "--dpi 0 " + report + " a.svg", "--dpi 96dpi " + report + " a.svg", report + " a.jpg",
          report + " a", "--geometry --format svg " + report, "--geometry --dpi 300 " + report}) {
        CommandResult result = RunCalc(dir, "graph " + arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_NE(result.err.find("brekka-calc graph: "), std::string::npos) << arguments;
    }
    // No refused run created any of the names it was given.
    for (const char* name : {"a.bmp", "a.png", "a.svg", "a", "a.jpg"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
    }
}

TEST(CalcGraphFormats, TitlesReachTheGeometryAndKeepTheFactor) {
    TempDir dir;
    CommandResult result = RunCalc(dir, "graph --geometry --x-title 'Depth (cm)' --y-title Yield " +
                                            Report("one-small.out"));
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json g = nlohmann::json::parse(result.out);
    const nlohmann::json plain =
        nlohmann::json::parse(RunCalc(dir, "graph --geometry " + Report("one-small.out")).out);
    // Whatever factor suffix the usual label has, the title has too.
    const std::string xSuffix = plain["XLabel"].get<std::string>().substr(6);
    const std::string ySuffix = plain["YLabel"].get<std::string>().substr(6);
    EXPECT_EQ(g["XLabel"], "Depth (cm)" + xSuffix);
    EXPECT_EQ(g["YLabel"], "Yield" + ySuffix);
    // With no suffix the comparison above would prove nothing, so the fixture must produce one.
    EXPECT_NE(xSuffix + ySuffix, "") << "the fixture should need a factor";
}

TEST(CalcGraphFormats, ALinkOrAFolderIsNotWrittenThrough) {
    TempDir dir;
    std::ofstream(dir.File("kept.svg")) << "mine";
    std::filesystem::create_symlink(dir.File("kept.svg"), dir.File("link.svg"));
    // Writing through the link would change kept.svg; instead status 1, the message names the
    // link, and both files stay as they were.
    CommandResult link = RunCalc(dir, "graph " + Report("one-type4.out") + " link.svg");
    EXPECT_EQ(link.status, 1);
    EXPECT_NE(link.err.find("link.svg"), std::string::npos) << link.err;
    EXPECT_EQ(ReadWhole(dir.File("kept.svg")), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.svg")));
    std::filesystem::create_directory(dir.File("folder.png"));
    // A folder under a picture's name is refused with status 1 as well.
    CommandResult folder = RunCalc(dir, "graph " + Report("one-type4.out") + " folder.png");
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("folder.png\" is not a regular file"), std::string::npos)
        << folder.err;
}

} // namespace
