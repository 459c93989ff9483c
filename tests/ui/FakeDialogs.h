// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the window's dialogs from queues the test fills, and keeps every message.
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Dialogs.h"

namespace brekka::testing {

class FakeDialogs : public Dialogs {
public:
    std::deque<std::optional<std::string>> files; // answers of open and save dialogs
    std::deque<bool> answers;                     // Yes/No; Yes when empty
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<FileDialogSpec> shownDialogs;
    // The graph's save dialog: the axis titles it offered, and those the test
    // answers with; none queued answers empty fields (the labels as on screen).
    std::vector<std::pair<std::string, std::string>> offeredTitles;
    std::deque<std::pair<std::string, std::string>> graphTitles;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) {
            return true;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> OpenFile(const FileDialogSpec& spec) override { return Next(spec); }
    std::optional<std::string> SaveFile(const FileDialogSpec& spec) override { return Next(spec); }
    std::optional<GraphSaveAnswer> SaveGraphFile(const FileDialogSpec& spec,
                                                 const std::string& xTitle,
                                                 const std::string& yTitle) override {
        offeredTitles.emplace_back(xTitle, yTitle);
        std::optional<std::string> name = Next(spec);
        if (!name) {
            return std::nullopt;
        }
        GraphSaveAnswer answer{*name, "", ""};
        if (!graphTitles.empty()) {
            answer.XTitle = graphTitles.front().first;
            answer.YTitle = graphTitles.front().second;
            graphTitles.pop_front();
        }
        return answer;
    }
    void Clear() {
        messages.clear();
        questions.clear();
    }

private:
    std::optional<std::string> Next(const FileDialogSpec& spec) {
        shownDialogs.push_back(spec);
        if (files.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> file = files.front();
        files.pop_front();
        return file;
    }
};

} // namespace brekka::testing
