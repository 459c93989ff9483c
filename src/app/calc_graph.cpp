// SPDX-License-Identifier: GPL-3.0-or-later
// brekka-calc graph: what the graphics tab does for one choice, without a window.
#include "app/calc_graph.h"

#include <CLI/CLI.hpp>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "data/GraphReader.h"
#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphNaming.h"
#include "graphs/geometry/GraphPlan.h"

#include "app/graph_image_module.h"

namespace brekka {

namespace {

// The exit statuses the usage text promises: 0 done, 1 the picture could not be written, 2 bad
// arguments, a kind the report lacks or an unreadable report, 3 nothing to draw.
constexpr int kExitOk = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitNoData = 3;

// Every argument mistake of the subcommand ends here, so each one prints the same prefix and the
// full usage on standard error and returns status 2.
int BadGraphArguments(const std::string& message) {
    std::cerr << "brekka-calc graph: " << message << "\n";
    PrintGraphUsage(std::cerr);
    return kExitBadInput;
}

// The JSON writer refuses text that is not valid UTF-8; such titles are Latin-1.
bool IsUtf8(const std::string& text) {
    // With its default error handler, dump() throws type_error on a byte sequence that is not
    // UTF-8. The dumped text itself is thrown away; only whether the call throws matters.
    try {
        (void)nlohmann::ordered_json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// Each byte below 0x80 is copied as it is, and each other byte becomes two bytes, so the result is
// always valid UTF-8. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    for (char ch : text) {
        // char may be signed, so the byte is widened as unsigned. Otherwise a high byte would be
        // negative, would fail the comparison with 0x80 and would shift wrongly.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text that is already valid UTF-8 passes through untouched. Only text that fails the check is
// taken as Latin-1, so the later dump() of the whole object cannot throw on a title.
std::string JsonText(const std::string& text) {
    return IsUtf8(text) ? text : Latin1ToUtf8(text);
}

nlohmann::ordered_json Pair(const GraphPoint& p) {
    return nlohmann::ordered_json::array({p.x, p.y});
}

// Reads `count` consecutive points starting at `first`; the caller must make sure that many exist.
nlohmann::ordered_json PointList(const GraphPoint* first, int count) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(Pair(first[i]));
    }
    return list;
}

// An ordered_json keeps the keys in the order they are inserted, so the printed object always
// lists its fields in this sequence.
nlohmann::ordered_json GeometryJson(const GraphPlan& plan) {
    const GraphState& s = plan.state;
    const GraphData& d = plan.data;
    nlohmann::ordered_json j;
    j["GraphKind"] = Number(s.GraphKind);
    j["PlotMode"] = Number(s.PlotMode);
    j["ShownType"] = s.ShownType;
    j["ShownMethod"] = s.ShownMethod;
    j["XFactor"] = s.XFactor;
    j["YFactor"] = s.YFactor;
    j["XMin"] = s.XMin;
    j["XMax"] = s.XMax;
    j["YMin"] = s.YMin;
    j["YMax"] = s.YMax;
    j["XLow"] = s.XLow;
    j["XHigh"] = s.XHigh;
    j["XIntervals"] = s.XIntervals;
    j["XDecimals"] = s.XDecimals;
    j["YLow"] = s.YLow;
    j["YHigh"] = s.YHigh;
    j["YIntervals"] = s.YIntervals;
    j["YDecimals"] = s.YDecimals;
    j["XLabel"] = s.XLabel;
    j["YLabel"] = s.YLabel;
    j["Title1"] = JsonText(d.Title1);
    j["Title2"] = JsonText(d.Title2);
    j["ConfPercent"] = s.ConfPercent;
    j["NrOfData"] = d.NrOfData;
    // One [x, y] pair for each of the first NrOfData entries of GraphX and GraphY. Both arrays
    // must hold at least that many values.
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (int i = 0; i < d.NrOfData; ++i) {
        points.push_back(nlohmann::ordered_json::array({d.GraphX[i], d.GraphY[i]}));
    }
    j["Points"] = points;
    // A data plot gets no line. ShownType 0 or 1 gets two points, start and break. Types 2 to 4
    // add LineEnd, and any higher type also adds LineEnd2. For example, ShownType 3 gives [start,
    // break, end].
    const bool dataPlot = IsDataPlot(s.PlotMode);
    const bool broken = s.ShownType > 1;
    if (dataPlot) {
        j["Line"] = nullptr;
    } else if (!broken) {
        j["Line"] = nlohmann::ordered_json::array({Pair(s.LineStart), Pair(s.LineBreak)});
    } else if (s.ShownType <= 4) {
        j["Line"] =
            nlohmann::ordered_json::array({Pair(s.LineStart), Pair(s.LineBreak), Pair(s.LineEnd)});
    } else {
        j["Line"] = nlohmann::ordered_json::array(
            {Pair(s.LineStart), Pair(s.LineBreak), Pair(s.LineEnd), Pair(s.LineEnd2)});
    }
    // Belts are null unless the plot mode shows a function and BeltDrawable agrees. Up to type 4
    // there is one upper and one lower list of six points each. Above type 4 each belt is split
    // into its first and last three points, giving upper1, lower1, upper2, lower2.
    if (!ShowsFunction(s.PlotMode) || !BeltDrawable(s)) {
        j["Belts"] = nullptr;
    } else if (s.ShownType <= 4) {
        j["Belts"] = nlohmann::ordered_json::array(
            {PointList(s.UpperBelt.data(), 6), PointList(s.LowerBelt.data(), 6)});
    } else {
        j["Belts"] = nlohmann::ordered_json::array(
            {PointList(s.UpperBelt.data(), 3), PointList(s.LowerBelt.data(), 3),
             PointList(s.UpperBelt.data() + 3, 3), PointList(s.LowerBelt.data() + 3, 3)});
    }
    // Only broken types 2 to 4 get a confidence block. Unbroken types and types above 4 get null.
    if (broken && s.ShownType <= 4) {
        j["Block"] = {{"BlockLeft", s.BlockLeft},
                      {"BlockRight", s.BlockRight},
                      {"BlockLow", s.BlockLow},
                      {"BlockHigh", s.BlockHigh}};
    } else {
        j["Block"] = nullptr;
    }
    // BPScaled is only meaningful for broken types, so it is null for ShownType 0 and 1.
    j["BPScaled"] = broken ? nlohmann::ordered_json(s.BPScaled) : nlohmann::ordered_json(nullptr);
    // Each tick is written as [pixel, label], in the plan's order.
    nlohmann::ordered_json xTicks = nlohmann::ordered_json::array();
    for (const Tick& t : plan.XTicks) {
        xTicks.push_back(nlohmann::ordered_json::array({t.pixel, t.label}));
    }
    j["XTicks"] = xTicks;
    nlohmann::ordered_json yTicks = nlohmann::ordered_json::array();
    for (const Tick& t : plan.YTicks) {
        yTicks.push_back(nlohmann::ordered_json::array({t.pixel, t.label}));
    }
    j["YTicks"] = yTicks;
    // Only plan items of kind Text become captions, as [text, x, y]; all other items are left out
    // of the JSON.
    nlohmann::ordered_json captions = nlohmann::ordered_json::array();
    for (const PlanItem& item : plan.Items) {
        if (item.kind == PlanItem::Kind::Text) {
            captions.push_back(nlohmann::ordered_json::array({item.text, item.x, item.y}));
        }
    }
    j["Captions"] = captions;
    return j;
}

// The picture writer lives in a module beside brekka-calc (in the build) or in
// the library folder of the installation, so that a calculation never loads Qt.
std::vector<std::filesystem::path> ImageModuleCandidates() {
    // The program's own path comes from /proc/self/exe. When that cannot be read, the list is
    // empty and WriteImage reports the writer as not installed. The copy beside the program is
    // listed first, so it wins over the installed one.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    std::vector<std::filesystem::path> places;
    if (!error) {
        const std::filesystem::path folder = program.parent_path();
        places.push_back(folder / BREKKA_GRAPH_IMAGE_MODULE);
        places.push_back(
            (folder / BREKKA_MODULE_DIR_FROM_BIN / BREKKA_GRAPH_IMAGE_MODULE).lexically_normal());
    }
    return places;
}

// Candidates are tried in order. The first one that loads and exports the entry point is called,
// and its return value becomes the exit status. `failure` keeps only the most recent error.
int WriteImage(const GraphPlan& plan, const std::string& image, const GraphOutput& output, int argc,
               char** argv) {
    std::string failure;
    for (const std::filesystem::path& place : ImageModuleCandidates()) {
        std::error_code error;
        // A missing file is skipped without setting `failure`, so when no candidate exists the
        // message says "not installed".
        if (!std::filesystem::exists(place, error)) {
            continue;
        }
        // RTLD_NOW resolves every symbol at load time, so a module with unmet dependencies fails
        // here rather than partway through drawing. RTLD_LOCAL keeps its symbols out of the global
        // namespace.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = dlerror();
            continue;
        }
        auto write =
            reinterpret_cast<BrekkaWriteGraphFileFn>(dlsym(module, BREKKA_GRAPH_IMAGE_ENTRY));
        if (!write) {
            failure = place.string() + " is not Brekka's picture writer";
            continue;
        }
        // The module stays loaded: Qt's own exit handlers run from it.
        return write(&plan, image.c_str(), &output, argc, argv);
    }
    // BREKKA_GRAPH_IMAGE_MODULE is a string literal, so it joins the surrounding literals at
    // compile time.
    std::cerr << "Pictures cannot be drawn: the picture writer " BREKKA_GRAPH_IMAGE_MODULE
                 " could not be loaded"
              << (failure.empty() ? std::string(" (it is not installed)") : " (" + failure + ")")
              << ". --geometry works without it.\n";
    return kExitWriteFailed;
}

// The picture's format, size and resolution from the options and the file's
// name; a message for the user when they do not fit together.
std::optional<GraphOutput> PictureOutput(const GraphCommandOptions& o, const std::string& image,
                                         std::string& message) {
    // The format comes from --format if given, and must then agree with any format the file name
    // implies. Without --format it comes from the name. --size applies only to raster formats,
    // while --dpi applies to all. Fields not set keep GraphOutput's defaults, and `message` is
    // written only on failure.
    GraphOutput output;
    const std::optional<GraphFileFormat> byName = FormatFromFileName(image);
    if (!o.format.empty()) {
        const std::optional<GraphFileFormat> chosen = FormatFromOption(o.format);
        if (!chosen) {
            message = "the format must be " + FormatNames() + ", not \"" + o.format + "\"";
            return std::nullopt;
        }
        // For example, "run.png" with --format svg is refused. "run.dat" with --format png is
        // accepted, because that name implies no format.
        if (byName && *byName != *chosen) {
            message = "the picture \"" + image + "\" is named as " + FormatInfo(*byName).name +
                      " but --format is " + FormatInfo(*chosen).name;
            return std::nullopt;
        }
        output.format = *chosen;
    } else if (byName) {
        output.format = *byName;
    } else {
        message = "the picture's name must end in .bmp, .png, .svg or .pdf (or give --format), "
                  "not \"" +
                  image + "\"";
        return std::nullopt;
    }
    if (!o.size.empty()) {
        // The format is checked before the size text is parsed, so "--size foo" on an svg picture
        // reports the raster rule, not the syntax.
        if (!FormatInfo(output.format).raster) {
            message = "--size is for bmp and png; the size of an svg or pdf picture follows --dpi";
            return std::nullopt;
        }
        const std::optional<std::pair<int, int>> size = ParseGraphSize(o.size);
        if (!size) {
            message = "--size must be WIDTHxHEIGHT in pixels, each from " +
                      std::to_string(kSmallestGraphSide) + " to " +
                      std::to_string(kLargestGraphSide) + ", not \"" + o.size + "\"";
            return std::nullopt;
        }
        output.width = size->first;
        output.height = size->second;
    }
    if (!o.dpi.empty()) {
        const std::optional<int> dpi = ParseDpi(o.dpi);
        if (!dpi) {
            message = "--dpi must be a whole number from " + std::to_string(kLowestDpi) + " to " +
                      std::to_string(kHighestDpi) + ", not \"" + o.dpi + "\"";
            return std::nullopt;
        }
        output.dpi = *dpi;
    }
    return output;
}

} // namespace

void PrintGraphUsage(std::ostream& out) {
    out << "Usage: brekka-calc graph [--kind KIND] [--bw] [--no-belt] [--no-block]\n"
           "                         [--format FORMAT] [--size WxH] [--dpi N]\n"
           "                         [--x-title TEXT] [--y-title TEXT] REPORT.out IMAGE\n"
           "       brekka-calc graph --geometry [--kind KIND] [--no-belt] [--no-block]\n"
           "                         [--x-title TEXT] [--y-title TEXT] REPORT.out\n"
           "\n"
           "Draws the graph of a Brekka report as the graphics tab shows it into the\n"
           "picture IMAGE, or prints its geometry as one JSON object. The picture is a\n"
           "623 x 465 24-bit bitmap unless the options or IMAGE's extension (.bmp, .png,\n"
           ".svg, .pdf) say otherwise.\n"
           "\n"
           "  --kind KIND      regression (default), residual, calc-obs, y-z or x-z; a\n"
           "                   one-variable report has regression and calc-obs\n"
           "  --bw             black and white instead of colour\n"
           "  --no-belt        without the confidence belt\n"
           "  --no-block       without the confidence block of the breakpoint\n"
           "  --format FORMAT  bmp, png, svg or pdf (default: by IMAGE's extension);\n"
           "                   svg and pdf hold lines as vectors and texts as text\n"
           "  --size WxH       pixels of a bmp or png picture (default 623x465); the\n"
           "                   drawing grows with it, lines and texts alike\n"
           "  --dpi N          dots per inch: the resolution a png records, and the\n"
           "                   physical size of an svg or pdf picture (default 96:\n"
           "                   623 x 465 dots make 16.5 x 12.3 cm)\n"
           "  --x-title TEXT   the horizontal axis's title instead of X-Data and the like\n"
           "  --y-title TEXT   the vertical axis's title instead of Y-Data and the like\n"
           "  --geometry       print the geometry as JSON instead of drawing\n"
           "\n"
           "Example: brekka-calc graph --dpi 300 --x-title \"Depth (cm)\" run.out run.svg\n"
           "\n"
           "Exit status: 0 done, 1 the picture could not be written, 2 bad arguments,\n"
           "a kind the report does not have or a report that cannot be read, 3 no data\n"
           "or no spread of the data to draw.\n";
}

// set_help_flag() with no arguments removes CLI11's own help, so -h/--help is just a flag that
// RunGraphCommand answers. allow_extras() hands unknown words back through remaining() instead of
// failing. allow_extra_args(false) makes each option take exactly one value, leaving the following
// words as files.
CLI::App* AddGraphCommand(CLI::App& app, GraphCommandOptions& o) {
    CLI::App* graph = app.add_subcommand("graph", "draw the graph of a report");
    graph->set_help_flag();
    graph->allow_extras();
    graph->add_option("--kind", o.kind)->allow_extra_args(false);
    graph->add_flag("--bw", o.blackWhite);
    graph->add_flag("--no-belt", o.noBelt);
    graph->add_flag("--no-block", o.noBlock);
    graph->add_flag("--geometry", o.geometry);
    graph->add_option("--format", o.format)->allow_extra_args(false);
    graph->add_option("--size", o.size)->allow_extra_args(false);
    graph->add_option("--dpi", o.dpi)->allow_extra_args(false);
    graph->add_option("--x-title", o.xTitle)->allow_extra_args(false);
    graph->add_option("--y-title", o.yTitle)->allow_extra_args(false);
    graph->add_flag("-h,--help", o.help);
    // The report and the picture, in that order. RunGraphCommand appends any further plain words
    // from the extras.
    graph->add_option("files", o.files);
    return graph;
}

// The checks run in a fixed order: help, extras, kind name, file count, picture options, reading
// the report, kind against the report, then planning. This way argument mistakes are reported
// before the report is read.
int RunGraphCommand(const GraphCommandOptions& options, int argc, char** argv,
                    const std::vector<std::string>& extras) {
    if (options.help) {
        PrintGraphUsage(std::cout);
        return kExitOk;
    }
    std::vector<std::string> files = options.files;
    for (const std::string& extra : extras) {
        // A word starting with '-' is an unknown option, except a lone "-", which counts as a file
        // name.
        if (!extra.empty() && extra[0] == '-' && extra != "-") {
            return BadGraphArguments("unknown option \"" + extra + "\"");
        }
        files.push_back(extra);
    }
    const std::string& kind = options.kind;
    if (!IsGraphKindName(kind)) {
        return BadGraphArguments("the kind must be regression, residual, calc-obs, y-z or x-z, "
                                 "not \"" +
                                 kind + "\"");
    }
    // --geometry needs only the report; drawing also needs the picture's name.
    const size_t wanted = options.geometry ? 1 : 2;
    if (files.size() < wanted) {
        return BadGraphArguments(
            options.geometry
                ? "no report given"
                : (files.empty() ? "no report and no picture given" : "no picture given"));
    }
    if (files.size() > wanted) {
        return BadGraphArguments(options.geometry ? "--geometry prints and takes no picture"
                                                  : "only one report and one picture can be given");
    }
    GraphOutput output;
    // With --geometry the output stays default and unused, and any picture option is refused
    // rather than ignored.
    if (options.geometry) {
        if (!options.format.empty() || !options.size.empty() || !options.dpi.empty()) {
            return BadGraphArguments("--geometry draws no picture: --format, --size and --dpi "
                                     "do not apply");
        }
    } else {
        std::string message;
        const std::optional<GraphOutput> chosen = PictureOutput(options, files[1], message);
        if (!chosen) {
            return BadGraphArguments(message);
        }
        output = *chosen;
    }

    GraphData data;
    GraphState state;
    // An unreadable report prints only the reader's message, without the usage, and gives status
    // 2.
    try {
        ReadOutputForGraph(files[0], data, state);
    } catch (const ReadError& error) {
        std::cerr << error.what() << "\n";
        return kExitBadInput;
    }
    // An empty result is reported as a kind that needs two independent variables when the report
    // has only one.
    const std::optional<KindOfGraph> graphKind = GraphKindFromName(kind, data.IsTwoVariable());
    if (!graphKind) {
        std::cerr << "The graph kind \"" << kind
                  << "\" needs a report of two independent variables; this report has one: "
                     "use regression or calc-obs.\n";
        return kExitBadInput;
    }
    // A one-variable report with calc-obs is refused when FuncType is below 2.
    if (*graphKind == KindOfGraph::CalcObs && !data.IsTwoVariable() && state.FuncType < 2) {
        std::cerr << "A result without breakpoint has no calculated-observed graph.\n";
        return kExitBadInput;
    }
    GraphChoice choice;
    choice.GraphKind = *graphKind;
    choice.BeltOn = !options.noBelt;
    choice.BlockOn = !options.noBlock;
    choice.ColourMode = !options.blackWhite;
    // `data` is moved into the plan and must not be used after this line. Each choice flag is the
    // inverse of its "--no-" or "--bw" option.
    GraphPlanResult result =
        PlanGraph(state, std::move(data), choice, AxisTitles{options.xTitle, options.yTitle});
    if (!result.plan) {
        std::cerr << result.message << "\n";
        // Without a plan, `absence` chooses status 3 (nothing to draw) over status 2.
        return result.absence ? kExitNoData : kExitBadInput;
    }
    if (options.geometry) {
        // dump() without an indent prints the whole object on one line.
        std::cout << GeometryJson(*result.plan).dump() << "\n";
        return kExitOk;
    }
    return WriteImage(*result.plan, files[1], output, argc, argv);
}

} // namespace brekka
