// The plug-in host against small libraries built for the purpose (each shaped by compile
// definitions of TestPlugIn.c) and against the two plug-ins the Designer ships.

#include "PlugInFolder.h"
#include "TARVPlugInManager.h"

#include "ScratchFolder.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <climits>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace tarv;

std::string TestPlugIn(const std::string& name) {
    return std::string(TARV_TEST_PLUGIN_DIR) + "/" + name + ".so";
}

// True while the library at `path` is loaded in this process.
bool IsInProcess(const std::string& path) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
}

// What the test library's execute function last received.
struct TExecuteRecord {
    int Calls = -1;
    void* Owner = nullptr;
    DataImage* Image = nullptr;
};

TExecuteRecord LastExecute(const std::string& path) {
    TExecuteRecord record;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return record;
    }
    using TLastExecute = int (*)(void**, DataImage**);
    auto* fn = reinterpret_cast<TLastExecute>(::dlsym(handle, "TestPlugIn_LastExecute"));
    if (fn != nullptr) {
        record.Calls = fn(&record.Owner, &record.Image);
    }
    ::dlclose(handle);
    return record;
}

struct TLoadCase {
    const char* Library;
    int32_t Status;
    uint32_t Flags; // checked for usable entries
};

void PrintTo(const TLoadCase& test, std::ostream* out) {
    *out << test.Library;
}

const TLoadCase LoadCases[] = {
    {"no_exports", PlugInBadIdentity, 0},  {"execute_only", PlugInBadIdentity, 0},
    {"identity_only", PlugInNoExecute, 0}, {"identity_returns_0", PlugInBadIdentity, 0},
    {"flags_0", PlugInBadIdentity, 0},     {"flags_3", PlugInBadIdentity, 0},
    {"flags_4", PlugInBadIdentity, 0},     {"export_2", PlugInUsable, 2},
    {"import_5", PlugInUsable, 5},
};

class PlugInLoad : public ::testing::TestWithParam<TLoadCase> {};

TEST_P(PlugInLoad, SetsTheStatusAndAddKeepsOnlyUsableLibraries) {
    const TLoadCase& test = GetParam();
    const std::string path = TestPlugIn(test.Library);
    const bool usable = test.Status == PlugInUsable;
    {
        CTARVPlugInEntry entry(path);
        EXPECT_EQ(entry.Load(), usable);
        EXPECT_EQ(entry.Status(), test.Status);
        EXPECT_EQ(entry.Path(), path);
        // A refused library stays loaded until its entry goes.
        EXPECT_TRUE(entry.IsLoaded());
        if (usable) {
            EXPECT_EQ(entry.Identity().Size, 344u);
            EXPECT_EQ(entry.Flags(), test.Flags);
            EXPECT_EQ(entry.IsImport(), (test.Flags & 1u) != 0);
            EXPECT_EQ(entry.Name(), "Test plug-in");
        }
    }
    EXPECT_FALSE(IsInProcess(path));

    CTARVPlugInManager manager;
    EXPECT_EQ(manager.Add(path), usable ? 1 : 0);
    EXPECT_EQ(manager.Count(), usable ? 1 : 0);
    EXPECT_EQ(manager.First() != nullptr, usable);
    // A refused library is not kept loaded by the manager.
    EXPECT_EQ(IsInProcess(path), usable);
}

INSTANTIATE_TEST_SUITE_P(TestLibraries, PlugInLoad, ::testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.Library); });

class PlugInHostFolder : public tarv::test::ScratchFolderTest {
protected:
    PlugInHostFolder() : ScratchFolderTest("tarv_host_") {}
};

TEST_F(PlugInHostFolder, PathsThatAreNoLoadableFileFailToLoad) {
    Write(PathOf("text.so"), "not a library\n");
    const std::string missing = PathOf("missing.so");
    // Without a '/' the loader would search the library path and find this one.
    const std::string bare = "libm.so.6";
    // Longer than PATH_MAX: it must not be cut to a path naming another file.
    const std::string longPath = std::string(PATH_MAX, '/') + TestPlugIn("export_2");
    // A zero byte would end the path early at the loader.
    const std::string withZero = TestPlugIn("export_2") + std::string(1, '\0') + ".x";
    // Opening a named pipe waits for a writer: the start-up would hang on it.
    const std::string pipe = PathOf("pipe.so");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = PathOf("folder.so");
    std::filesystem::create_directory(folder);
    for (const std::string& path :
         {PathOf("text.so"), missing, bare, longPath, withZero, pipe, folder}) {
        SCOPED_TRACE(path.substr(0, 120));
        CTARVPlugInEntry entry(path);
        EXPECT_FALSE(entry.Load());
        EXPECT_EQ(entry.Status(), PlugInLoadFailed);
        EXPECT_FALSE(entry.IsLoaded());
        EXPECT_EQ(entry.Path(), path);
        CTARVPlugInManager manager;
        EXPECT_EQ(manager.Add(path), 0);
        EXPECT_EQ(manager.Count(), 0);
    }
}

TEST(PlugInEntry, NameStopsAtTheEndOfItsField) {
    CTARVPlugInEntry entry(TestPlugIn("long_name"));
    ASSERT_TRUE(entry.Load());
    EXPECT_EQ(entry.Name(), std::string(80, 'N'));
}

TEST(PlugInEntry, CallExecutePassesOwnerAndImageAndItsResult) {
    const std::string path = TestPlugIn("export_2");
    CTARVPlugInEntry entry(path);
    ASSERT_TRUE(entry.Load());
    auto image = std::make_unique<DataImage>();
    int owner = 0;
    EXPECT_EQ(entry.CallExecute(&owner, image.get()), 7);
    TExecuteRecord record = LastExecute(path);
    EXPECT_EQ(record.Calls, 1);
    EXPECT_EQ(record.Owner, &owner);
    EXPECT_EQ(record.Image, image.get());
    // No main window: the null owner is passed on.
    EXPECT_EQ(entry.CallExecute(nullptr, image.get()), 7);
    record = LastExecute(path);
    EXPECT_EQ(record.Calls, 2);
    EXPECT_EQ(record.Owner, nullptr);

    // Once unloaded, nothing is called any more.
    entry.Unload();
    EXPECT_EQ(entry.Status(), PlugInUnloaded);
    EXPECT_FALSE(IsInProcess(path));
    PlugInIdentity identity{};
    identity.Size = 344;
    EXPECT_EQ(entry.CallGetIdentity(&identity), 0);
    EXPECT_EQ(entry.CallExecute(&owner, image.get()), 0);
}

TEST(PlugInEntry, CallExecuteDoesNotCallWithoutFlagsOrExecuteFunction) {
    auto image = std::make_unique<DataImage>();
    // Flags 0: the execute function is there but must not be called.
    const std::string flags0 = TestPlugIn("flags_0");
    CTARVPlugInEntry noFlags(flags0);
    EXPECT_FALSE(noFlags.Load());
    EXPECT_EQ(noFlags.CallExecute(nullptr, image.get()), 0);
    EXPECT_EQ(LastExecute(flags0).Calls, 0);

    CTARVPlugInEntry noExecute(TestPlugIn("identity_only"));
    EXPECT_FALSE(noExecute.Load());
    EXPECT_EQ(noExecute.CallExecute(nullptr, image.get()), 0);

    CTARVPlugInEntry notLoaded(TestPlugIn("export_2"));
    EXPECT_EQ(notLoaded.CallExecute(nullptr, image.get()), 0);
    EXPECT_EQ(notLoaded.CallGetIdentity(nullptr), 0);
}

TEST(PlugInEntry, LoadingAgainKeepsOneReference) {
    const std::string path = TestPlugIn("export_2");
    {
        CTARVPlugInEntry entry(path);
        ASSERT_TRUE(entry.Load());
        ASSERT_TRUE(entry.Load());
        EXPECT_EQ(entry.Status(), PlugInUsable);
        entry.Unload();
        EXPECT_FALSE(IsInProcess(path));
    }
}

TEST(PlugInManager, AddingTheSamePathTwiceKeepsOneEntry) {
    const std::string path = TestPlugIn("export_2");
    CTARVPlugInManager manager;
    EXPECT_EQ(manager.Add(path), 1);
    EXPECT_EQ(manager.Add(path), 1);
    EXPECT_EQ(manager.Count(), 1);
    ASSERT_NE(manager.First(), nullptr);
    EXPECT_EQ(manager.First()->Path(), path);
    EXPECT_EQ(manager.Next(), nullptr);
    // Paths are compared byte by byte: another spelling of the same file is another entry.
    const std::string otherSpelling = std::string(TARV_TEST_PLUGIN_DIR) + "//export_2.so";
    EXPECT_EQ(manager.Add(otherSpelling), 1);
    EXPECT_EQ(manager.Count(), 2);
    ASSERT_NE(EntryAtTag(manager, 2), nullptr);
    EXPECT_EQ(EntryAtTag(manager, 2)->Path(), otherSpelling);
}

TEST(PlugInManager, AFailedLibraryTakesNoPlaceInTheList) {
    const std::string first = TestPlugIn("export_2");
    const std::string third = TestPlugIn("import_5");
    {
        CTARVPlugInManager manager;
        EXPECT_EQ(manager.Add(first), 1);
        EXPECT_EQ(manager.Add(TestPlugIn("no_exports")), 0);
        EXPECT_EQ(manager.Add(third), 1);
        EXPECT_EQ(manager.Count(), 2);

        CTARVPlugInEntry* entry = manager.First();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Path(), first);
        entry = manager.Next();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Path(), third);
        EXPECT_TRUE(entry->IsImport());
        EXPECT_EQ(manager.Next(), nullptr);
        EXPECT_EQ(manager.Next(), nullptr);
        EXPECT_EQ(manager.First()->Path(), first);

        EXPECT_EQ(EntryAtTag(manager, 0), nullptr);
        ASSERT_NE(EntryAtTag(manager, 1), nullptr);
        EXPECT_EQ(EntryAtTag(manager, 1)->Path(), first);
        ASSERT_NE(EntryAtTag(manager, 2), nullptr);
        EXPECT_EQ(EntryAtTag(manager, 2)->Path(), third);
        EXPECT_EQ(EntryAtTag(manager, 3), nullptr);
        EXPECT_TRUE(IsInProcess(first));
        EXPECT_TRUE(IsInProcess(third));
    }
    // The manager's end unloads every library.
    EXPECT_FALSE(IsInProcess(first));
    EXPECT_FALSE(IsInProcess(third));
}

TEST(PlugInManager, AnEmptyListHasNothingToWalk) {
    CTARVPlugInManager manager;
    EXPECT_EQ(manager.Count(), 0);
    EXPECT_EQ(manager.First(), nullptr);
    EXPECT_EQ(manager.Next(), nullptr);
    EXPECT_EQ(EntryAtTag(manager, 1), nullptr);
}

TEST_F(PlugInHostFolder, ListsTheSoFilesOfThePlugInFolderSortedByName) {
    const std::filesystem::path folder = Dir / "PlugIns";
    std::filesystem::create_directories(folder / "sub.so.d");
    for (const char* name :
         {"b.so", "a.so", "B.so", "liba.so", "readme.txt", "c.so.1", "x.dll", "so", "d.SO"}) {
        Write((folder / name).string(), "");
    }
    const std::string base = (folder / "").string();
    const std::vector<std::string> expected = {base + "B.so", base + "a.so", base + "b.so",
                                               base + "liba.so"};
    EXPECT_EQ(PlugInLibraryPaths(Dir.string()), expected);
    EXPECT_EQ(PlugInLibraryPaths(Dir.string() + "/"), expected);

    EXPECT_TRUE(PlugInLibraryPaths((Dir / "missing").string()).empty());
    EXPECT_TRUE(PlugInLibraryPaths(folder.string()).empty()); // no PlugIns folder inside

    // Never relative to the working folder, even when it holds a plug-in folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
    const bool emptyForDot = PlugInLibraryPaths(".").empty();
    const bool emptyForNothing = PlugInLibraryPaths("").empty();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(emptyForDot);
    EXPECT_TRUE(emptyForNothing);
}

// Listed as an ordinary user, since the superuser may read any folder.
TEST_F(PlugInHostFolder, AnUnreadablePlugInFolderListsNothing) {
    const std::filesystem::path folder = Dir / "PlugIns";
    std::filesystem::create_directories(folder);
    Write((folder / "a.so").string(), "");
    std::filesystem::permissions(Dir, std::filesystem::perms::all);
    const std::string program = Dir.string();
    const auto listsOne = [&] { return PlugInLibraryPaths(program).size() == 1; };
    ASSERT_EQ(test::RunUnprivileged(listsOne), true);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(test::RunUnprivileged([&] { return PlugInLibraryPaths(program).empty(); }), true);
}

// The plug-ins bring Qt, whose hashing library starts the OpenMP runtime; its start-up allocation
// is referenced only from the runtime's own data. This host, unlike the Designer, has no Qt of its
// own, so unloading a plug-in would unload the runtime too and the leak checker would report that
// allocation, in a library it can no longer name. Only the runtime stays loaded; the plug-ins and
// Qt are still unloaded.
void KeepOpenMpLoaded() {
    ::dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

TEST(ShippedPlugIns, AreFoundLoadedAndIdentified) {
    const std::string folder = std::string(TARV_BIN_DIR) + "/PlugIns/";
    const std::vector<std::string> paths = PlugInLibraryPaths(TARV_BIN_DIR);
    ASSERT_EQ(paths, (std::vector<std::string>{folder + "TARVExportPlugIn.so",
                                               folder + "TARVImportPlugIn.so"}));
    CTARVPlugInManager manager;
    for (const std::string& path : paths) {
        EXPECT_EQ(manager.Add(path), 1) << path;
    }
    KeepOpenMpLoaded();
    ASSERT_EQ(manager.Count(), 2);

    const CTARVPlugInEntry* exporter = EntryAtTag(manager, 1);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->Status(), PlugInUsable);
    EXPECT_EQ(exporter->Name(), "Export to TARV.c file");
    EXPECT_EQ(exporter->Flags(), uint32_t(PlugInExport));
    EXPECT_FALSE(exporter->IsImport());

    const CTARVPlugInEntry* importer = EntryAtTag(manager, 2);
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->Status(), PlugInUsable);
    EXPECT_EQ(importer->Name(), "Import older HALO-USB RYN TARV.c file");
    EXPECT_EQ(importer->Flags(), uint32_t(PlugInImport));
    EXPECT_TRUE(importer->IsImport());
}

} // namespace
