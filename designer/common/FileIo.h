#pragma once

// Whole-file reading and writing shared by the project file, the generated source and tarvc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

// Replaces the file at `path` by `contents` as a whole: the bytes go to a new file in the same
// folder, which is flushed to disk and renamed over `path`, so a failed write never leaves half a
// file and the old file stays whole. An existing file keeps its permission bits. When `path` is a
// symbolic link, the link is kept and the file it leads to is replaced (created when the link
// dangles), with the new file written in that file's folder. An existing file that cannot be
// opened for writing is refused. Returns false on any failure; `reason`, when given, then says
// why in a few words ("Permission denied", "No space left on device", "not a regular file").
bool ReplaceFile(const std::string& path, std::string_view contents, std::string* reason = nullptr);

// Reads a whole regular file of at most `maxBytes` bytes into `out`. Returns false with a reason
// for a missing or unreadable file, something that is not a regular file (a FIFO would block,
// a device might never end) and a file larger than `maxBytes`.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& reason);

} // namespace tarv
