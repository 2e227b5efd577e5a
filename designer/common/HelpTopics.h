#pragma once

// Which page each help topic opens, the project's note page and where the help window appears.
// Paths are native (UTF-8) text with '/' separators.

#include <string>

namespace tarv {

// Help topics the main window asks for.
inline constexpr int HelpTopicStartup = 0; // first start of the program
inline constexpr int HelpTopicTool = 1;    // this tool
inline constexpr int HelpTopicProject = 2; // the current project's note page
inline constexpr int HelpTopicTarv = 3;    // the general TARV page

inline constexpr const char* ProjectNoteName = "app_note.htm";
inline constexpr const char* NoNoteName = "no_note.htm";

// The help topic for a stored start document choice: 0, 1 and 2 give topics 1, 2 and 3, every
// other number topic 1.
int StartDocTopic(long long startDocType);

// The folder a project's note page is looked for in: the project path up to and including its
// last '/' (a final '/' itself is not looked at; no '/' gives an empty folder, that is relative
// to the working folder); for an empty project path the working folder followed by '/'.
std::string ProjectNoteFolder(const std::string& projectPath, const std::string& workingDir);

// The project's note page: `app_note.htm` in ProjectNoteFolder when a file is there, else
// `no_note.htm` in the program folder.
std::string ProjectNotePage(const std::string& projectPath, const std::string& workingDir,
                            const std::string& programDir);

// Where the help pages of a topic and the note pages are found.
struct THelpFolders {
    std::string HelpDir;    // the "Help" folder, without a final '/'
    std::string ProgramDir; // the program folder, without a final '/'
    std::string WorkingDir; // the working folder, without a final '/'
};

// The page a help topic opens; a topic without a page of its own opens the tool's page.
std::string HelpTopicPage(int topic, const THelpFolders& folders, const std::string& projectPath);

// The process's working folder; empty when it cannot be read (it was removed, for example).
std::string CurrentWorkingFolder();

// Top-left corner of the help window: centred vertically, 60 pixels right of the horizontal
// centre, never at a negative coordinate (4 instead).
struct THelpWindowPlace {
    int Left;
    int Top;
    bool operator==(const THelpWindowPlace&) const = default;
};
THelpWindowPlace HelpWindowPlace(int screenWidth, int screenHeight, int windowWidth,
                                 int windowHeight);

} // namespace tarv
