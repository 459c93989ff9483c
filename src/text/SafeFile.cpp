// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brekka {

namespace {

// A name stays within the usual limit of 255 bytes with the dot and the
// six-character suffix added.
constexpr size_t kLongestBaseName = 240;

} // namespace

// lstat looks at the path itself and not at what a link points to, so a link is reported as a
// link. A failed lstat, whether nothing is there or it cannot be looked at, gives the same empty
// answer as a plain file.
std::string NotPlainFileKind(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    switch (info.st_mode & S_IFMT) {
    case S_IFREG:
        return {};
    case S_IFLNK:
        return "a symbolic link";
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a named pipe (FIFO)";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    default:
        return "not a plain file";
    }
}

std::string FileErrorText(const std::string& path, int error) {
    return "\"" + path + "\": " + std::strerror(error);
}

std::string RenameFailedMessage(const std::string& errorText) {
    return "A file could not be renamed: " + errorText;
}

// Examples: "a/b.out" gives "a", "/b.out" gives "/", and "b.out" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder part keeps its slash and the base name is cut to kLongestBaseName, so
// "dir/report.out" becomes "dir/.report.out.XXXXXX" before mkostemp fills in the six X's.
int CreateFileBeside(const std::string& target, std::string& temporaryPath) {
    const size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > kLongestBaseName) {
        name.resize(kLongestBaseName);
    }
    // Hidden, so that a folder listing during a run shows only finished files.
    std::string pattern = folder + "." + name + ".XXXXXX";
    // mkostemp makes the file exclusively, failing rather than opening one that exists, and
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        // temporaryPath is left as it was when creation fails.
        temporaryPath = pattern;
    }
    return fd;
}

bool FolderAcceptsNewFiles(const std::string& folder) {
    std::string probe;
    // The probe is made as ".probe.XXXXXX" inside `folder` and removed at once.
    const int fd = CreateFileBeside(folder + "/probe", probe);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

FileReplacements::~FileReplacements() {
    Discard();
}

void FileReplacements::Add(const std::string& target, const std::string& temporaryPath) {
    // An entry that is replaced keeps its place in the rename order; only its temporary file
    // changes.
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            ::unlink(entry.temporaryPath.c_str());
            entry.temporaryPath = temporaryPath;
            return;
        }
    }
    entries_.push_back({target, temporaryPath});
}

std::string FileReplacements::TemporaryFor(const std::string& target) const {
    for (const Entry& entry : entries_) {
        if (entry.target == target) {
            return entry.temporaryPath;
        }
    }
    return {};
}

// An empty set commits with true. After a failure, the renamed entries are erased first, so the
// Discard below unlinks only the failed file and those after it, never a file that already took
// its target's name.
bool FileReplacements::Commit() {
    failedTarget_.clear();
    error_.clear();
    size_t done = 0;
    for (; done < entries_.size(); ++done) {
        const Entry& entry = entries_[done];
        if (std::rename(entry.temporaryPath.c_str(), entry.target.c_str()) != 0) {
            failedTarget_ = entry.target;
            error_ = "\"" + entry.temporaryPath + "\" to " + FileErrorText(entry.target, errno);
            break;
        }
    }
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(done));
    const bool ok = entries_.empty();
    Discard();
    return ok;
}

// Also run by the destructor, so entries still waiting when the set goes away are removed.
void FileReplacements::Discard() {
    for (const Entry& entry : entries_) {
        ::unlink(entry.temporaryPath.c_str());
    }
    entries_.clear();
}

} // namespace brekka
