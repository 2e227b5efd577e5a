// A plug-in host as the Designer's: loads the built libraries with the platform loader, looks up
// the two exports by name and checks identity, flags and the image checks of the execute export.

#include "TARVPlugIn.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

struct TPlugInCase {
    const char* File;
    uint32_t Flags;
    const char* Name;
    const char* Description;
};

const TPlugInCase PlugIns[] = {
    {"TARVExportPlugIn.so", PlugInExport, "Export to TARV.c file",
     "Export TARV data to a new or existing TARV.c file"},
    {"TARVImportPlugIn.so", PlugInImport, "Import older HALO-USB RYN TARV.c file",
     "Import TARV data from an older HALO-USB RYN TARV.c file"},
};

std::string PathOf(const TPlugInCase& plugIn) {
    return std::string(TARV_PLUGIN_DIR) + "/" + plugIn.File;
}

class PlugInHost : public ::testing::TestWithParam<TPlugInCase> {
protected:
    void SetUp() override {
        const std::string path = PathOf(GetParam());
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << path << " is not built";
        }
        Library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(Library, nullptr) << ::dlerror();
        KeepOpenMpLoaded();
        GetIdentity = reinterpret_cast<TARV_PlugInGetIdentityFunc>(
            ::dlsym(Library, TARV_PLUGIN_GET_IDENTITY_NAME));
        Execute =
            reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(Library, TARV_PLUGIN_EXECUTE_NAME));
        ASSERT_NE(GetIdentity, nullptr);
        ASSERT_NE(Execute, nullptr);
    }
    void TearDown() override {
        if (Library != nullptr) {
            ::dlclose(Library);
        }
    }

    // The plug-ins bring Qt, whose hashing library starts the OpenMP runtime; its start-up
    // allocation is referenced only from the runtime's own data. This host, unlike the Designer,
    // has no Qt of its own, so unloading a plug-in would unload the runtime too and the leak
    // checker would report that allocation, in a library it can no longer name. Only the runtime
    // stays loaded; the plug-in and Qt are still unloaded.
    static void KeepOpenMpLoaded() {
        ::dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }

    void* Library = nullptr;
    TARV_PlugInGetIdentityFunc GetIdentity = nullptr;
    TARV_PlugInExecuteFunc Execute = nullptr;
};

TEST_P(PlugInHost, IdentifiesItselfAsTheHostExpects) {
    const TPlugInCase& plugIn = GetParam();
    PlugInIdentity identity;
    std::memset(&identity, 0x77, sizeof identity);
    identity.Size = 344;
    ASSERT_EQ(GetIdentity(&identity), 1);
    EXPECT_EQ(identity.Size, 344u);
    EXPECT_EQ(identity.Flags, plugIn.Flags);
    // The host refuses a library whose flags name both kinds or neither.
    EXPECT_EQ(__builtin_popcount(identity.Flags & 3u), 1);
    EXPECT_EQ(std::string(identity.Name, ::strnlen(identity.Name, 80)), plugIn.Name);
    EXPECT_EQ(std::string(identity.Description, ::strnlen(identity.Description, 256)),
              plugIn.Description);
    EXPECT_EQ(identity.Name[79], '\0');
    EXPECT_EQ(identity.Description[255], '\0');
}

TEST_P(PlugInHost, RefusesAMissingOrShortIdentityRecord) {
    EXPECT_EQ(GetIdentity(nullptr), 0);
    PlugInIdentity identity;
    std::memset(&identity, 0x77, sizeof identity);
    identity.Size = 343;
    PlugInIdentity before = identity;
    EXPECT_EQ(GetIdentity(&identity), 0);
    EXPECT_EQ(std::memcmp(&identity, &before, sizeof identity), 0);
}

TEST_P(PlugInHost, RefusesAMissingOrShortImageWithoutTouchingIt) {
    EXPECT_EQ(Execute(nullptr, nullptr), 0);
    auto image = std::make_unique<DataImage>();
    std::memset(image.get(), 0xA5, sizeof(DataImage));
    for (const uint32_t length : {0u, 1u, 2477u}) {
        TARV_SetU32(image->ImageLength, length);
        const DataImage before = *image;
        EXPECT_EQ(Execute(nullptr, image.get()), 0) << length;
        EXPECT_EQ(std::memcmp(image.get(), &before, sizeof before), 0) << length;
    }
}

TEST_P(PlugInHost, AcceptsALongImageAndSetsItsLength) {
    // Without a GUI application the plug-in cannot ask for a file: it counts as a cancelled
    // dialog, after the image check has accepted the image and set its length.
    auto image = std::make_unique<DataImage>();
    std::memset(image.get(), 0, sizeof(DataImage));
    for (const uint32_t length : {2478u, 2479u, 0xFFFFFFFFu}) {
        TARV_SetU32(image->ImageLength, length);
        EXPECT_EQ(Execute(nullptr, image.get()), 0) << length;
        EXPECT_EQ(TARV_GetU32(image->ImageLength), 2478u) << length;
        const DataImage cleared{};
        EXPECT_EQ(std::memcmp(image->ChipFamily, cleared.ChipFamily,
                              sizeof(DataImage) - offsetof(DataImage, ChipFamily)),
                  0);
    }
}

TEST_P(PlugInHost, ExportsOnlyTheTwoFunctions) {
    const std::string command = "nm -D --defined-only '" + PathOf(GetParam()) + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe.get()) != nullptr) {
        std::string text(line.data());
        text.erase(text.find_last_not_of("\r\n") + 1);
        symbols.insert(text.substr(text.find_last_of(' ') + 1));
    }
    if (symbols.empty()) {
        GTEST_SKIP() << "nm is not available";
    }
    EXPECT_EQ(symbols, (std::set<std::string>{"TARV_PlugInExecute", "TARV_PlugInGetIdentity"}));
}

INSTANTIATE_TEST_SUITE_P(BuiltPlugIns, PlugInHost, ::testing::ValuesIn(PlugIns),
                         [](const auto& info) {
                             return std::string(info.param.Flags == PlugInExport ? "Export"
                                                                                 : "Import");
                         });

} // namespace
