#pragma once

// Where the Designer finds its plug-ins: the "PlugIns" folder of the program folder.

#include <string>
#include <vector>

namespace tarv {

inline constexpr const char* kPlugInFolderName = "PlugIns";

// The paths "<programFolder>/PlugIns/<name>" of the entries of that folder whose name ends in
// ".so", sorted by name in byte order. Empty when the folder is missing or unreadable, and when
// `programFolder` is not an absolute path: plug-ins are never looked for relative to the working
// folder, since loading libraries from wherever the user started would run untrusted code.
std::vector<std::string> PlugInLibraryPaths(const std::string& programFolder);

} // namespace tarv
