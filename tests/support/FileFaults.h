// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Real file-system faults for tests: a small disk that fills up, and a folder in
// which no file can be made. Both need what the test process may not have; they
// say why not, so that the test reports a skip instead of passing vacuously.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace brekka::testing {

// Whether a file can be made in the folder right now.
inline bool CanCreateIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "probe-of-the-test";
    {
        std::ofstream out(probe, std::ios::binary);
        if (!out) {
            return false;
        }
    }
    std::filesystem::remove(probe);
    return true;
}

// A file system of `kilobytes` mounted at `path` (created) for the test's life.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& path, int kilobytes) : path_(path) {
        std::filesystem::create_directories(path_);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = "a small file system could not be mounted (" +
                      std::string(std::strerror(errno)) + "; the test needs root)";
        } else {
            mounted_ = true;
        }
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    const std::filesystem::path& Path() const { return path_; }
    // From now on nothing on it can be changed, whoever asks.
    bool MakeReadOnly() {
        return mounted_ &&
               ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string reason_;
};

// A folder that can be filled and then locked so that no file can be made or
// replaced in it. Permissions do not stop root, so for root the folder is a small
// file system mounted read-only instead. Lock() is false, with Reason(), when
// neither really stops a write.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::filesystem::path& path)
        : path_(path), disk_(::geteuid() == 0 ? new SmallDisk(path, 256) : nullptr) {
        std::filesystem::create_directories(path_);
    }
    ~ReadOnlyFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        delete disk_;
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }
    bool Lock() {
        if (disk_) {
            if (!disk_->MakeReadOnly()) {
                reason_ = disk_->Mounted() ? "a mounted file system could not be made read-only"
                                           : disk_->Reason();
                return false;
            }
        } else {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
        }
        if (CanCreateIn(path_)) {
            reason_ = "the folder still accepts new files";
            return false;
        }
        return true;
    }

private:
    std::filesystem::path path_;
    SmallDisk* disk_;
    std::string reason_;
};

} // namespace brekka::testing
