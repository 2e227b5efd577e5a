#include "FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file that writing to `path` reaches: `path` itself, or, when it is a symbolic link, the
// file at the end of its chain of links (which need not exist yet, as with a dangling link).
// Relative link texts are taken from the folder of the link. No value for a chain that does not
// end (a loop) or a link that cannot be read.
std::optional<std::string> FinalTarget(std::string path) {
    constexpr int MaxLinks = 40; // as many as the system follows when it opens a path
    for (int hops = 0; hops <= MaxLinks; ++hops) {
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

} // namespace

bool ReplaceFile(const std::string& chosenPath, std::string_view contents, std::string* reason) {
    if (chosenPath.empty() || chosenPath.back() == '/') {
        SetReason(reason, "not a file name");
        return false;
    }
    // A symbolic link stays a link: the file it leads to is the one replaced.
    const std::optional<std::string> finalPath = FinalTarget(chosenPath);
    if (!finalPath || finalPath->empty() || finalPath->back() == '/') {
        SetReason(reason, "the symbolic link cannot be followed");
        return false;
    }
    const std::string& path = *finalPath;
    struct stat target {};
    const bool exists = ::stat(path.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        SetReason(reason, "not a regular file");
        return false;
    }
    // Renaming over a file needs no right to write it; a file the user may not write (a
    // read-only one) is refused as opening it for writing would refuse it.
    if (exists) {
        const int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            SetReason(reason, ErrnoText(errno));
            return false;
        }
        ::close(probe);
    }

    // The temporary file lives beside the target so that the rename stays on one file system. Its
    // name does not grow with the target's, so a target name at the system's length limit works.
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath = folder + ".TARV-" + std::to_string(::getpid()) + "-" +
                   std::to_string(counter.fetch_add(1)) + ".tmp";
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            SetReason(reason, ErrnoText(errno));
            return false;
        }
    }
    if (fd < 0) {
        SetReason(reason, "no temporary file could be created beside it");
        return false;
    }
    // The first failing step gives the reason.
    int error = 0;
    const auto step = [&error](bool ok) {
        if (!ok && error == 0) {
            error = errno != 0 ? errno : EIO;
        }
        return ok;
    };
    bool ok = step(WriteAll(fd, contents));
    if (ok && exists) {
        ok = step(::fchmod(fd, target.st_mode & 07777) == 0);
    }
    ok = ok && step(::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;
    ok = ok && step(::rename(tempPath.c_str(), path.c_str()) == 0);
    if (!ok) {
        ::unlink(tempPath.c_str());
        SetReason(reason, ErrnoText(error));
    }
    return ok;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& reason) {
    out.clear();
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
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        reason = "the file is larger than " + std::to_string(maxBytes) + " bytes";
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
                               : "the file is larger than " + std::to_string(maxBytes) + " bytes";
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
