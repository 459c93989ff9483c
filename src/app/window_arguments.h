// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of brekka, read before and after the window system takes its own
// options (such as -platform or -style): --help and --version are answered before a
// display is needed, so that they work over ssh and in scripts.
#pragma once

#include <string>
#include <vector>

namespace brekka {

struct WindowStart {
    enum class Action {
        OpenWindow,   // with File, or with an empty grid when File is empty
        ShowHelp,     // the usage on standard output, status 0
        ShowVersion,  // "brekka X.Y.Z" on standard output, status 0
        BadArguments, // Message and the usage on standard error, status 2
        AskToolkit    // options the window system may know: read again after it
    };
    Action action = Action::OpenWindow;
    std::string File;
    std::string Message;
};

inline std::string WindowUsage() {
    return "Usage: brekka [FILE]\n"
           "       brekka --help | --version\n"
           "\n"
           "Opens the Brekka window for segmented linear regression, with FILE in the\n"
           "grid when one is given: an input file (.inp) or spreadsheet columns Y, X and\n"
           "optionally Z (.csv or .txt). brekka-calc runs the same calculation without a\n"
           "window.\n"
           "\n"
           "  --help     show this text\n"
           "  --version  show the version\n";
}

// arguments: the command line without the program name. Before the window system has
// removed its own options, an option this program does not know may be one of them;
// afterwards it is a mistake.
inline WindowStart ReadWindowArguments(const std::vector<std::string>& arguments,
                                       bool toolkitOptionsRemoved) {
    using Action = WindowStart::Action;
    std::vector<std::string> files;
    std::string unknownOption;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        const bool isOption = !optionsEnded && argument.size() > 1 && argument[0] == '-';
        if (!isOption) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return {Action::ShowHelp, {}, {}};
        } else if (argument == "--version") {
            return {Action::ShowVersion, {}, {}};
        } else if (unknownOption.empty()) {
            unknownOption = argument;
        }
    }
    if (!unknownOption.empty()) {
        if (!toolkitOptionsRemoved) {
            return {Action::AskToolkit, {}, {}};
        }
        return {Action::BadArguments, {}, "unknown option \"" + unknownOption + "\""};
    }
    if (files.size() > 1) {
        return {Action::BadArguments,
                {},
                "one input file at most, not " + std::to_string(files.size())};
    }
    return {Action::OpenWindow, files.empty() ? std::string() : files.front(), {}};
}

// Whether the window system has somewhere to show the window: a display named in the
// environment, or a platform chosen on the command line or in QT_QPA_PLATFORM.
// Without one the toolkit aborts; brekka says why instead.
inline bool WindowSystemReachable(const std::vector<std::string>& arguments, const char* display,
                                  const char* waylandDisplay, const char* platform) {
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(display) || set(waylandDisplay) || set(platform)) {
        return true;
    }
    for (const std::string& argument : arguments) {
        if (argument == "-platform" || argument == "--platform" ||
            argument.rfind("-platform=", 0) == 0 || argument.rfind("--platform=", 0) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace brekka
