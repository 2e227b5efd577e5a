// Each program file of the suite carries the version record of the build.

#include "FileIo.h"
#include "VersionRecord.h"

#include <gtest/gtest.h>

namespace tarv {
namespace {

TEST(ProgramVersion, EveryProgramFileCarriesTheBuiltVersion) {
    EXPECT_EQ(VersionText(BuiltVersion()), TARV_PROJECT_VERSION);
    for (const char* path : {TARV_PROGRAM_FILES}) {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(ReadRegularFile(path, std::size_t(512) << 20, bytes, reason))
            << path << ": " << reason;
        TFixedFileVersion found;
        ASSERT_EQ(FindVersionRecord(bytes, found), TVersionScan::Found) << path;
        EXPECT_EQ(found, BuiltVersion()) << path;
    }
}

} // namespace
} // namespace tarv
