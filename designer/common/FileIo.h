#pragma once

// Whole-file reading and writing shared by the project file, the generated source, the importer,
// tarvc and HEXPACK.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

// Whether a new file is flushed to disk before it takes the old file's place. A project or a
// source file is; an output that can always be made again from its input need not wait for it.
enum class TFlush { ToDisk, No };

// A new file that replaces the file at a path as a whole once it is complete. Open creates it in
// the target's folder, readable and writable by its owner only, so nobody else can read the new
// contents while they are written; Write appends to it; Commit gives it the target's permission
// bits (a new file the default ones after the umask), flushes it when asked and renames it over
// the target. The target is untouched until that rename, and a replacement destroyed without a
// commit removes its file: a failure at any step leaves the old file whole, or no file.
//
// When the path is a symbolic link, the link is kept and the file it leads to is replaced
// (created when the link dangles). An existing target that is not a regular file, or that the
// user may not open for writing (a read-only file), is refused. The functions return false on
// any failure; `reason`, when given, then says why in a few words ("Permission denied", "No space
// left on device", "not a regular file").
class TFileReplacement {
public:
    TFileReplacement() = default;
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    bool Open(const std::string& path, TFlush flush, std::string* reason = nullptr);
    bool Write(std::string_view data, std::string* reason = nullptr);
    bool Commit(std::string* reason = nullptr);

    // The new file while the replacement is open; empty before Open and after Commit.
    const std::string& TempPath() const { return TempPath_; }

private:
    void Discard();

    std::string Target_;
    std::string TempPath_;
    int Fd_ = -1;
    int Error_ = 0; // the first failed write's error, reported again by Commit
    bool TargetExists_ = false;
    std::uint32_t TargetMode_ = 0;
    TFlush Flush_ = TFlush::ToDisk;
};

// Replaces the file at `path` by `contents` through a TFileReplacement.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string* reason = nullptr,
                 TFlush flush = TFlush::ToDisk);

// True when `path` names something that is written as a stream rather than replaced by name: an
// existing pipe, device or socket, or a file reached through the process file system (/proc),
// whose links such as /dev/stdout and /proc/self/fd/N lead to whatever a descriptor has open.
bool IsStreamTarget(const std::string& path);

// Reads a whole regular file of at most `maxBytes` bytes into `out`. Returns false with a reason
// for a missing or unreadable file, something that is not a regular file (a FIFO would block,
// a device might never end) and a file larger than `maxBytes` ("the file holds 3000000 bytes,
// more than the 1048576 allowed"). `fileSize`, when given, receives the size the file had when
// it was opened (0 when it could not be opened), so that a caller can word a size refusal itself.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& reason, std::uintmax_t* fileSize = nullptr);

} // namespace tarv
