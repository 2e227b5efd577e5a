/*
 * Collects the matching file names first, sorts them, and only then joins each to the folder, so
 * the result does not depend on the order in which the file system lists its entries.
 */
#include "PlugInFolder.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tarv {

std::vector<std::string> PlugInLibraryPaths(const std::string& programFolder) {
    namespace fs = std::filesystem;
    const fs::path program(programFolder);
    if (!program.is_absolute()) {
        return {};
    }
    const fs::path folder = program / kPlugInFolderName;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    std::vector<std::string> names;
    // A failed open or increment sets error, which ends the loop; the check after it then drops
    // the names gathered so far rather than returning a partial list.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (std::string_view(name).ends_with(".so")) {
            names.push_back(std::move(name));
        }
    }
    if (error) {
        return {};
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) {
        paths.push_back((folder / name).string());
    }
    return paths;
}

} // namespace tarv
