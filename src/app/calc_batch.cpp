// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calc_batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "data/DataModule.h"
#include "data/InputFileName.h"
#include "data/RunSettings.h"
#include "data/VariableOption.h"
#include "engine/Calculation.h"
#include "engine/CandidateTables.h"
#include "engine/JsonReport.h"
#include "text/NumberFormat.h"
#include "text/SafeFile.h"

namespace brekka {

namespace {

// Every message the window would show in a box is kept for standard error.
class CollectingMessageSink : public MessageSink {
public:
    // Messages are kept in arrival order, then printed by Print.
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Every question is answered yes. It is recorded with that note, so standard error shows the
    // answer that was given.
    bool AskYesNo(const std::string& question) override {
        messages.push_back(question + " (answered yes)");
        return true;
    }
    std::vector<std::string> messages;
};

// Falls back to the given text when the absolute path cannot be formed.
std::string AbsoluteName(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute.lexically_normal().string();
}

// Removes the leading padding of the fixed-width field.
std::string Decimals(double value) {
    const std::string text = RealField(value, 0, 3);
    return text.substr(text.find_first_not_of(' '));
}

// A breakpoint in small units would read 0.000 with three decimals: below 0.1 it
// is given with four significant digits instead.
std::string BreakpointText(const RunSummary& s, int k) {
    if (!s.withBreakpoint[k]) {
        return "none";
    }
    const double bp = s.breakpoints[k];
    // Zero is excluded here, so it prints with three decimals. A value such as 0.05 takes this
    // branch, while 0.25 does not.
    if (bp != 0 && std::abs(bp) < 0.1) {
        const std::string text = FormatPattern("%1.4e", bp);
        return text.substr(text.find_first_not_of(' '));
    }
    return Decimals(bp);
}

std::string SummaryLine(const std::string& file, const RunSummary& s) {
    std::string line = file + ": " + std::to_string(s.nrOfData) + " data, ";
    if (s.variables == 1) {
        line += "type " + std::to_string(s.types[0]) + ", breakpoint " + BreakpointText(s, 0);
    } else {
        // Sequence 2 means the Z search came first. Any other sequence is treated as X first.
        const bool onX = s.sequence != 2;
        line += "types " + std::to_string(s.types[0]) + (onX ? " (Y-X) and " : " (Y-Z) and ") +
                std::to_string(s.types[1]) + (onX ? " (YXr-Z)" : " (YZr-X)") + ", breakpoints " +
                BreakpointText(s, 0) + " and " + BreakpointText(s, 1);
    }
    return line + ", CE " + Decimals(s.ce);
}

// The same for every name of one result file: the folder as the file system knows
// it (its device and inode, whatever link leads there) and the file's own name
// without extension. Two paths that differ only in their text, such as a folder and
// a link to it, name the same result.
std::string ResultIdentity(const std::string& resultName) {
    const std::string stem =
        ChangeFileExt(std::filesystem::path(resultName).filename().string(), "");
    struct stat folder {};
    // If the folder cannot be stat'ed, the name's text is its identity, so only identical texts
    // count as the same result.
    if (::stat(FolderOf(resultName).c_str(), &folder) != 0) {
        return resultName;
    }
    return std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + "/" + stem;
}

// Turns a calculation status into an exit code. A failed table counts as a write failure, like a
// failed result file.
int StatusOf(CalculationStatus status) {
    switch (status) {
    case CalculationStatus::Refused:
        return kExitRefused;
    case CalculationStatus::ResultFileError:
    case CalculationStatus::TableFailed:
        return kExitWriteFailed;
    case CalculationStatus::Completed:
        break;
    }
    return kExitOk;
}

// Messages go to standard error, prefixed with the file name only when there are several files.
// The summary goes to standard output.
void Print(const std::string& file, const FileOutcome& outcome, bool several) {
    for (const std::string& message : outcome.messages) {
        std::cerr << (several ? file + ": " : std::string()) << message << '\n';
    }
    std::cout << outcome.summary << '\n';
}

} // namespace

// Rerun messages come first, then the messages where the break test and the report disagree.
void AddEvidenceMessages(const Calculation& calculation, std::vector<std::string>& messages) {
    for (const std::string& message : calculation.RerunMessages()) {
        messages.push_back(message);
    }
    for (const std::string& message :
         DisagreementMessages(calculation.Evidence(), calculation.Level())) {
        messages.push_back(message);
    }
}

FileOutcome CalculateFile(const std::string& inputFile, const BatchOptions& options) {
    FileOutcome outcome;
    // Records the status and a "no result" summary. The messages gathered so far are kept.
    auto fail = [&](int status) {
        outcome.status = status;
        outcome.summary = inputFile + ": no result (status " + std::to_string(status) + ")";
        return outcome;
    };
    // A result file given as input is refused before anything is read.
    if (IsResultFileName(inputFile)) {
        outcome.messages.push_back(ResultFileAsInputMessage(inputFile));
        return fail(kExitBadInput);
    }
    CollectingMessageSink messages;
    TDMBrekka data(messages);
    RunSettings settings;
    // The name is made absolute, so the outputs are written beside the input wherever the current
    // directory is.
    data.FileName = AbsoluteName(inputFile);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(data.FileName, ec)) {
        outcome.messages.push_back("The file \"" + data.FileName +
                                   "\" does not exist or is not a file.");
        return fail(kExitBadInput);
    }
    if (!data.ReadInputFile()) {
        outcome.messages = messages.messages;
        // A value beyond the allowed range gives status 3 (refused). Any other read failure gives
        // 2 (bad input).
        return fail(data.ValueBeyondRange ? kExitRefused : kExitBadInput);
    }
    // The variable option follows the number of variables the file declared.
    data.VarOption = Number(OptionForVariables(data.NrOfVar));
    settings.CriticalValue = CriticalValueForConfidence(options.confidence);
    settings.SearchThreads = options.threads;

    Calculation calculation(data, settings);
    EvidenceRequest request;
    // The evidence is computed only when JSON, the evidence summary or confirmed breaks are asked
    // for.
    request.compute = options.AnyEvidence();
    request.confirmedBreaks = options.confirmedBreaks;
    request.threads = options.threads;
    const CalculationStatus result = calculation.RunWithEvidence(options.withAnova, request);
    int status = StatusOf(result);
    outcome.messages = messages.messages;
    // Without a report there is nothing to sum up; a report without its table is.
    if (result != CalculationStatus::Completed && result != CalculationStatus::TableFailed) {
        return fail(status);
    }
    AddEvidenceMessages(calculation, outcome.messages);
    if (options.json) {
        if (std::string message; !WriteReportJson(calculation, message)) {
            outcome.messages.push_back(message);
            // max keeps a worse status already set. For example, a Completed run (0) whose JSON
            // fails becomes 1.
            status = std::max(status, kExitWriteFailed);
        }
    }
    outcome.status = status;
    outcome.summary = SummaryLine(inputFile, calculation.Summary());
    if (options.evidence) {
        outcome.summary += EvidenceSummary(calculation.Evidence(), calculation.Level());
    }
    return outcome;
}

// Input names are keyed by the identity of the report they would write. The first clash returns a
// message naming both inputs. For example, a.inp and a.dat in one folder both write a.out.
std::string SharedResultFiles(const std::vector<std::string>& inputFiles) {
    std::map<std::string, std::string> reports;
    for (const std::string& file : inputFiles) {
        const std::string report = ChangeFileExt(AbsoluteName(file), ".out");
        const auto [it, added] = reports.emplace(ResultIdentity(report), file);
        if (!added) {
            return "\"" + it->second + "\" and \"" + file + "\" would both write \"" + report +
                   "\"; calculate them in separate runs.";
        }
    }
    return {};
}

int CalculateFiles(const std::vector<std::string>& inputFiles, const BatchOptions& options) {
    const bool several = inputFiles.size() > 1;
    // The job count is kept between 1 and the number of files, and is 1 when there are no files.
    // For example, 8 jobs for 3 files become 3.
    const int jobs = std::clamp(options.jobs, 1, std::max(1, static_cast<int>(inputFiles.size())));
    BatchOptions each = options;
    // When threads is 0, the count SearchThreadCount gives for 0 is divided among the jobs, with
    // at least 1 each. For example, 8 and 3 jobs give 2 threads per file.
    if (each.threads == 0 && jobs > 1) {
        // The cores are shared among the files calculated at the same time.
        each.threads = std::max(1, SearchThreadCount(0) / jobs);
    }
    int worst = kExitOk;
    // With one job, files are calculated in turn, and each is printed as soon as it finishes.
    if (jobs == 1) {
        for (const std::string& file : inputFiles) {
            const FileOutcome outcome = CalculateFile(file, each);
            Print(file, outcome, several);
            worst = std::max(worst, outcome.status);
        }
        return worst;
    }

    // Workers take the files in turn; the outcomes are printed in the files' order.
    std::vector<std::optional<FileOutcome>> outcomes(inputFiles.size());
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<size_t> next{0};
    std::vector<std::jthread> workers;
    for (int w = 0; w < jobs; ++w) {
        workers.emplace_back([&] {
            // The post-increment of the atomic counter hands each index to exactly one worker. A
            // worker stops once the index passes the last file.
            for (size_t k = next++; k < inputFiles.size(); k = next++) {
                FileOutcome outcome = CalculateFile(inputFiles[k], each);
                // The store and the notification happen under the mutex, so the waiting loop below
                // cannot miss a finished outcome.
                std::lock_guard lock(mutex);
                outcomes[k] = std::move(outcome);
                done.notify_all();
            }
        });
    }
    // Outcomes are printed strictly in file order, waiting for each in turn. Printing happens
    // while the mutex is held, so a worker that finishes meanwhile waits to store its result.
    for (size_t k = 0; k < inputFiles.size(); ++k) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return outcomes[k].has_value(); });
        Print(inputFiles[k], *outcomes[k], several);
        worst = std::max(worst, outcomes[k]->status);
    }
    // Every outcome has been printed by now. The jthreads join when workers goes out of scope.
    return worst;
}

} // namespace brekka
