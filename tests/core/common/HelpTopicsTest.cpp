/*
 * Checks how a stored choice becomes a topic number, a topic the path of a page, and screen and
 * window sizes a window position. The page tests share a fixture that makes a small tree of
 * folders and passes it on as the help folders. They compare paths and write only the notes they
 * need, since an expected page need not exist.
 */
#include "HelpTopics.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

// Stored 0, 1 and 2 give one more than themselves; a value outside that range, such as 3 or -1,
// falls back to topic 1.
TEST(StartDocTopic, StoredChoicesMapToTopicsOneToThree) {
    const struct {
        long long Stored;
        int Topic;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 1}, {-1, 1}, {3, 1}, {1LL << 40, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(StartDocTopic(c.Stored), c.Topic) << "stored " << c.Stored;
    }
}

// The result is empty or ends in '/', so a file name can be put straight after it: "/work/x" gains
// a slash while "/" stays as it is.
TEST(ProjectNoteFolder, FolderOfTheProjectPathElseTheWorkingFolder) {
    const struct {
        const char* Project;
        const char* Working;
        const char* Folder;
    } cases[] = {
        {"/home/u/fifo/fifo.tvp", "/tmp", "/home/u/fifo/"},
        {"fifo.tvp", "/tmp", ""}, // no folder part: relative to the working folder
        {"/a/b/", "/tmp", "/a/"}, // the final '/' itself is not looked at
        {"/", "/tmp", ""},
        {"", "/work/x", "/work/x/"}, // no project: the working folder
        {"", "/", "/"},
        {"", "", ""}, // working folder unreadable
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectNoteFolder(c.Project, c.Working), c.Folder)
            << "project '" << c.Project << "', working '" << c.Working << "'";
    }
}

class HelpPagesTest : public test::ScratchFolderTest {
protected:
    HelpPagesTest() : ScratchFolderTest("tarv_helptopics_") {}

    void SetUp() override {
        ScratchFolderTest::SetUp();
        for (const char* sub : {"prog", "prog/Help", "proj", "work"}) {
            std::filesystem::create_directories(Dir / sub);
        }
        // The tests depend on this order: the help pages, then the folder of the no-note page,
        // then the working folder.
        Folders = {PathOf("prog/Help"), PathOf("prog"), PathOf("work")};
    }

    THelpFolders Folders;
};

// Topic 2 is left out because its page depends on the notes present; numbers without a page of
// their own, such as 4 and -1, give main.htm.
TEST_F(HelpPagesTest, TopicsOpenTheirPagesInTheHelpFolder) {
    const std::string help = PathOf("prog/Help") + "/";
    EXPECT_EQ(HelpTopicPage(0, Folders, ""), help + "main_hlp.htm");
    EXPECT_EQ(HelpTopicPage(1, Folders, ""), help + "main.htm");
    EXPECT_EQ(HelpTopicPage(3, Folders, ""), help + "tarv_hlp.htm");
    EXPECT_EQ(HelpTopicPage(4, Folders, ""), help + "main.htm");
    EXPECT_EQ(HelpTopicPage(-1, Folders, ""), help + "main.htm");
}

TEST_F(HelpPagesTest, ProjectNoteComesFromTheProjectFolderNotTheWorkingFolder) {
    Write(PathOf("proj/app_note.htm"), "<p>project</p>");
    Write(PathOf("work/app_note.htm"), "<p>working</p>");
    // Both notes exist here, so the project path alone decides.
    EXPECT_EQ(HelpTopicPage(2, Folders, PathOf("proj/fifo.tvp")), PathOf("proj/app_note.htm"));
    // Without a project the working folder's note is taken.
    EXPECT_EQ(HelpTopicPage(2, Folders, ""), PathOf("work/app_note.htm"));
}

TEST_F(HelpPagesTest, WithoutANoteTheProgramFoldersNoNotePageIsShown) {
    const std::string noNote = PathOf("prog") + "/no_note.htm";
    EXPECT_EQ(HelpTopicPage(2, Folders, ""), noNote);
    EXPECT_EQ(HelpTopicPage(2, Folders, PathOf("proj/fifo.tvp")), noNote);
    // A folder of that name is not a note page.
    std::filesystem::create_directories(Dir / "proj/app_note.htm");
    EXPECT_EQ(HelpTopicPage(2, Folders, PathOf("proj/fifo.tvp")), noNote);
}

// The left edge is half the screen less half the window plus 60, so 1280 and 800 give 640 - 400 +
// 60 = 300; the top edge has no offset. A negative edge becomes 4, on each axis by itself.
TEST(HelpWindowPlace, CentredWithAnOffsetAndNeverNegative) {
    const struct {
        int ScreenW, ScreenH, WinW, WinH;
        THelpWindowPlace Place;
    } cases[] = {
        {1280, 800, 800, 600, {300, 100}}, {1920, 1080, 800, 600, {620, 240}},
        {801, 601, 800, 600, {60, 0}},   // integer halves: 400 - 400 + 60, 300 - 300
        {640, 480, 800, 600, {4, 4}},    // small screen: both negative
        {400, 1080, 800, 600, {4, 240}}, // narrow only
        {1920, 500, 800, 600, {620, 4}}, // low only
        {640, 480, 760, 600, {0, 4}},    // left 320 - 380 + 60 = 0 is kept
        {640, 480, 762, 600, {4, 4}},    // left 320 - 381 + 60 = -1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HelpWindowPlace(c.ScreenW, c.ScreenH, c.WinW, c.WinH), c.Place)
            << c.ScreenW << "x" << c.ScreenH << " screen, " << c.WinW << "x" << c.WinH;
    }
}

} // namespace
} // namespace tarv
