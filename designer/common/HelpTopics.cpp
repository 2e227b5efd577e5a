/*
 * Turns a help topic number into the path of a page, finds the current project's note page and
 * places the help window. HelpTopicPage leads the rest: for the project topic it calls
 * ProjectNotePage, which gets the folder from ProjectNoteFolder and then looks on disk. Nothing is
 * cached, so a note page added later is found by the next call.
 */
#include "HelpTopics.h"

#include <filesystem>
#include <system_error>

namespace tarv {

int StartDocTopic(long long startDocType) {
    switch (startDocType) {
    case 1:
        return HelpTopicProject;
    case 2:
        return HelpTopicTarv;
    default:
        return HelpTopicTool;
    }
}

std::string ProjectNoteFolder(const std::string& projectPath, const std::string& workingDir) {
    if (projectPath.empty()) {
        if (workingDir.empty() || workingDir.back() == '/') {
            return workingDir;
        }
        return workingDir + '/';
    }
    // A shorter path would make size() - 2 wrap around to a huge position.
    if (projectPath.size() < 2) {
        return {};
    }
    // Both "/a/b" and "/a/b/" give "/a/".
    const auto slash = projectPath.find_last_of('/', projectPath.size() - 2);
    if (slash == std::string::npos) {
        return {};
    }
    return projectPath.substr(0, slash + 1);
}

std::string ProjectNotePage(const std::string& projectPath, const std::string& workingDir,
                            const std::string& programDir) {
    std::string candidate = ProjectNoteFolder(projectPath, workingDir) + ProjectNoteName;
    std::error_code ec;
    // With an error code a failed lookup counts as no file instead of throwing.
    if (std::filesystem::is_regular_file(candidate, ec)) {
        return candidate;
    }
    return programDir + '/' + NoNoteName;
}

std::string HelpTopicPage(int topic, const THelpFolders& folders, const std::string& projectPath) {
    const std::string help = folders.HelpDir + '/';
    switch (topic) {
    case HelpTopicStartup:
        return help + "main_hlp.htm";
    case HelpTopicProject:
        return ProjectNotePage(projectPath, folders.WorkingDir, folders.ProgramDir);
    case HelpTopicTarv:
        return help + "tarv_hlp.htm";
    default:
        return help + "main.htm";
    }
}

std::string CurrentWorkingFolder() {
    std::error_code ec;
    auto path = std::filesystem::current_path(ec);
    if (ec) {
        return {};
    }
    return path.string();
}

THelpWindowPlace HelpWindowPlace(int screenWidth, int screenHeight, int windowWidth,
                                 int windowHeight) {
    int top = screenHeight / 2 - windowHeight / 2;
    // An 800 wide screen and a 1000 wide window give 400 - 500 + 60 = -40, so 4 is used.
    int left = screenWidth / 2 - windowWidth / 2 + 60;
    return {left < 0 ? 4 : left, top < 0 ? 4 : top};
}

} // namespace tarv
