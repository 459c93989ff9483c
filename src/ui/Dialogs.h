// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the window asks of the user goes through here: messages and Yes/No
// questions (the data module's MessageSink) and the file dialogs. The window uses
// message boxes and file dialogs; tests answer without a person.
#include <optional>
#include <string>

#include "data/Messages.h"

namespace brekka {

struct FileDialogSpec {
    std::string Title;
    // Pairs of what the dialog shows and the patterns it means, all joined by "|":
    // "Input files (*.inp *.csv)|*.inp;*.csv|All files (*)|*". The first is chosen.
    std::string Filter;
    std::string DefaultExt; // "inp"
    std::string Folder;     // initial folder, set by SetDialogFolder
    std::string FileName;   // the name proposed in the folder; empty for none
};

// What the save dialog of a graph answers: the file and the axis titles.
struct GraphSaveAnswer {
    std::string FileName;
    std::string XTitle;
    std::string YTitle;
};

class Dialogs : public MessageSink {
public:
    // The chosen file name, or nothing when the user cancelled.
    virtual std::optional<std::string> OpenFile(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> SaveFile(const FileDialogSpec& spec) = 0;
    // A Yes/No question whose answer on Enter is No: for questions whose Yes
    // keeps or removes data the user may not see.
    virtual bool AskNoYes(const std::string& question) { return AskYesNo(question); }
    // The save dialog of a graph, which also offers the two axis titles for the
    // user to change. Without fields of its own it is the plain save dialog and
    // the titles stay as offered.
    virtual std::optional<GraphSaveAnswer> SaveGraphFile(const FileDialogSpec& spec,
                                                         const std::string& xTitle,
                                                         const std::string& yTitle) {
        std::optional<std::string> name = SaveFile(spec);
        if (!name) {
            return std::nullopt;
        }
        return GraphSaveAnswer{*name, xTitle, yTitle};
    }
};

} // namespace brekka
