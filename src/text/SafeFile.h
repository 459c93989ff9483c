// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of writing a file whole or not at all: what kind of thing a path
// names, a unique temporary file beside a target, and a set of finished files
// that replace their targets together.
#include <string>
#include <vector>

namespace brekka {

// What the path names when it is there but not a plain file ("a symbolic link",
// "a directory", "a named pipe (FIFO)", ...); empty when there is nothing or a
// plain file. A link is told as a link whatever it points to.
std::string NotPlainFileKind(const std::string& path);

// "\"path\": reason" with the operating system's text for errno `error`.
std::string FileErrorText(const std::string& path, int error);

// "A file could not be renamed" with the files and the reason.
std::string RenameFailedMessage(const std::string& errorText);

// The folder a file name is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Creates a new, empty file of a unique name in the folder of `target`, never
// touching a file that is there already. Returns its descriptor and name, or -1
// with errno set.
int CreateFileBeside(const std::string& target, std::string& temporaryPath);

// Whether a new file can really be made in the folder (it is made and removed
// again), which permissions alone do not tell for every user.
bool FolderAcceptsNewFiles(const std::string& folder);

// Finished temporary files, each waiting to replace its target. Commit() renames
// them in the order they were added; whatever is not committed is removed, so the
// targets keep their bytes.
class FileReplacements {
public:
    FileReplacements() = default;
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;
    ~FileReplacements();

    // A newer file for the same target takes the older one's place (which is
    // removed).
    void Add(const std::string& target, const std::string& temporaryPath);
    // The file that would replace `target`; empty when there is none.
    std::string TemporaryFor(const std::string& target) const;
    bool Empty() const { return entries_.empty(); }

    // False at the first rename that fails: the files renamed before it stay in
    // place, the rest are removed. FailedTarget() and ErrorText() tell which and why.
    bool Commit();
    void Discard();
    const std::string& FailedTarget() const { return failedTarget_; }
    const std::string& ErrorText() const { return error_; }

private:
    struct Entry {
        std::string target;
        std::string temporaryPath;
    };
    std::vector<Entry> entries_;
    std::string failedTarget_;
    std::string error_;
};

} // namespace brekka
