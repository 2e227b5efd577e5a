#include "FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tarv {

namespace {

void SetReason(std::string* reason, std::string text) {
    if (reason != nullptr) {
        *reason = std::move(text);
    }
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Writes all of `data` to `fd`; false on any error.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO; // no progress: stop rather than try for ever
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file that writing to `path` reaches: `path` itself, or, when it is a symbolic link, the
// file at the end of its chain of links (which need not exist yet, as with a dangling link).
// Relative link texts are taken from the folder of the link. No value for a chain that does not
// end (a loop) or a link that cannot be read. `viaProc`, when given, tells whether the chain
// passes through the process file system, whose links the system resolves by what they lead
// to and not by their text.
std::optional<std::string> FinalTarget(std::string path, bool* viaProc = nullptr) {
    constexpr int MaxLinks = 40; // as many as the system follows when it opens a path
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        if (viaProc != nullptr && path.starts_with("/proc/")) {
            *viaProc = true;
        }
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return path; // a new file
            }
            return std::nullopt;
        }
        if (!S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) {
            return std::nullopt; // unreadable, or changed while it was read
        }
        link.resize(static_cast<size_t>(n));
        if (link.front() == '/') {
            path = std::move(link);
        } else {
            const size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + link;
        }
    }
    return std::nullopt;
}

// The process's file-mode creation mask. Read from the process's status, since umask() cannot
// report it without setting it, which for a moment would affect every thread's new files.
mode_t CurrentUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[2048];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n > 0) {
            text[n] = '\0';
            if (const char* line = std::strstr(text, "\nUmask:")) {
                char* end = nullptr;
                const unsigned long mask = std::strtoul(line + 7, &end, 8);
                if (end != line + 7) {
                    return static_cast<mode_t>(mask & 0777);
                }
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

TFileReplacement::~TFileReplacement() {
    Discard();
}

void TFileReplacement::Discard() {
    if (Fd_ >= 0) {
        ::close(Fd_);
        Fd_ = -1;
    }
    if (!TempPath_.empty()) {
        ::unlink(TempPath_.c_str());
        TempPath_.clear();
    }
}

bool TFileReplacement::Open(const std::string& chosenPath, TFlush flush, std::string* reason) {
    Discard();
    Error_ = 0;
    Flush_ = flush;
    if (chosenPath.empty() || chosenPath.back() == '/') {
        SetReason(reason, "not a file name");
        return false;
    }
    // A symbolic link stays a link: the file it leads to is the one replaced.
    std::optional<std::string> finalPath = FinalTarget(chosenPath);
    if (!finalPath || finalPath->empty() || finalPath->back() == '/') {
        SetReason(reason, "the symbolic link cannot be followed");
        return false;
    }
    Target_ = std::move(*finalPath);
    struct stat target {};
    TargetExists_ = ::stat(Target_.c_str(), &target) == 0;
    if (TargetExists_ && !S_ISREG(target.st_mode)) {
        SetReason(reason, "not a regular file");
        return false;
    }
    TargetMode_ = TargetExists_ ? target.st_mode & 07777 : 0;
    // Renaming over a file needs no right to write it; a file the user may not write (a
    // read-only one) is refused as opening it for writing would refuse it.
    if (TargetExists_) {
        const int probe = ::open(Target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            SetReason(reason, ErrnoText(errno));
            return false;
        }
        ::close(probe);
    }

    // The new file lives beside the target so that the rename stays on one file system. Its name
    // does not grow with the target's, so a target name at the system's length limit works.
    static std::atomic<unsigned> counter{0};
    const size_t slash = Target_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : Target_.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tempPath = folder + ".TARV-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            Fd_ = fd;
            TempPath_ = std::move(tempPath);
            return true;
        }
        if (errno != EEXIST) {
            SetReason(reason, ErrnoText(errno));
            return false;
        }
    }
    SetReason(reason, "no temporary file could be created beside it");
    return false;
}

bool TFileReplacement::Write(std::string_view data, std::string* reason) {
    if (Fd_ < 0) {
        SetReason(reason, "the file is not open");
        return false;
    }
    if (Error_ == 0 && !WriteAll(Fd_, data)) {
        Error_ = errno != 0 ? errno : EIO;
    }
    if (Error_ != 0) {
        SetReason(reason, ErrnoText(Error_));
        return false;
    }
    return true;
}

bool TFileReplacement::Commit(std::string* reason) {
    if (Fd_ < 0) {
        SetReason(reason, "the file is not open");
        return false;
    }
    // The first failing step gives the reason.
    int error = Error_;
    const auto step = [&error](bool ok) {
        if (!ok && error == 0) {
            error = errno != 0 ? errno : EIO;
        }
        return ok;
    };
    const mode_t mode = TargetExists_ ? static_cast<mode_t>(TargetMode_) : 0666 & ~CurrentUmask();
    bool ok = error == 0 && step(::fchmod(Fd_, mode) == 0);
    if (Flush_ == TFlush::ToDisk) {
        ok = ok && step(::fsync(Fd_) == 0);
    }
    ok = step(::close(Fd_) == 0) && ok;
    Fd_ = -1;
    ok = ok && step(::rename(TempPath_.c_str(), Target_.c_str()) == 0);
    if (ok) {
        TempPath_.clear();
    } else {
        Discard();
        SetReason(reason, ErrnoText(error));
    }
    return ok;
}

bool ReplaceFile(const std::string& path, std::string_view contents, std::string* reason,
                 TFlush flush) {
    TFileReplacement file;
    return file.Open(path, flush, reason) && file.Write(contents, reason) && file.Commit(reason);
}

bool IsStreamTarget(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false; // a new file
    }
    if (!S_ISREG(info.st_mode)) {
        return true;
    }
    // A regular file is replaced by name, unless it is reached through the process file system
    // (/dev/stdout, /proc/self/fd/N), whose links lead to an open file whatever their text says.
    bool viaProc = false;
    FinalTarget(path, &viaProc);
    return viaProc;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& reason, std::uintmax_t* fileSize) {
    out.clear();
    if (fileSize != nullptr) {
        *fileSize = 0;
    }
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    if (fileSize != nullptr) {
        *fileSize = size;
    }
    if (size > maxBytes) {
        reason = "the file holds " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(maxBytes) + " allowed";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t total = 0;
    // The size may change while the file is read: read until the end, within the limit.
    for (;;) {
        if (total == out.size()) {
            if (out.size() >= maxBytes) {
                std::uint8_t extra = 0;
                const ssize_t n = ::read(fd, &extra, 1);
                if (n == 0) {
                    break;
                }
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                reason = n < 0 ? ErrnoText(errno)
                               : "the file grew past the " + std::to_string(maxBytes) +
                                     " bytes allowed while it was read";
                ::close(fd);
                out.clear();
                return false;
            }
            out.resize(std::min(maxBytes, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + total, out.size() - total);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = ErrnoText(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) {
            break;
        }
        total += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(total);
    return true;
}

} // namespace tarv
