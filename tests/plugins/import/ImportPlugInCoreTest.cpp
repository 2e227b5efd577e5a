/*
 * Tests the import plug-in's logic without a dialog, by handing ExecuteImport a callable that
 * stands for the user's choice of file. The identity test and the first execute test fill a record
 * with a non-zero pattern, set its size field around the accepted minimum and compare whole byte
 * snapshots, so a stray write shows as well as a missing one. The last test writes real files and
 * checks that the return value and the image agree for a readable, a missing and an oversized
 * file.
 */
#include "ImportPlugInCore.h"
#include "RynFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarv {
namespace {

// Returns a copy, so a snapshot taken before a call stays valid for comparison after it. The
// caller must pass at least size readable bytes.
std::vector<std::uint8_t> BytesOf(const void* p, std::size_t size) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(b, b + size);
}

TEST(ImportIdentity, RefusesShortRecordsAndFillsTheRest) {
    EXPECT_EQ(FillImportIdentity(nullptr), 0);
    const struct {
        // 343 and 344 stand on either side of the limit. The 4096 case shows that a larger record
        // is accepted and its Size rewritten to 344.
        std::uint32_t size;
        bool accepted;
    } cases[] = {{0, false}, {343, false}, {344, true}, {4096, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        PlugInIdentity identity;
        // With a non-zero fill, a text field that is written but not cleared up to its end shows
        // leftover 0xAB bytes.
        std::memset(&identity, 0xAB, sizeof identity);
        identity.Size = c.size;
        const std::vector<std::uint8_t> before = BytesOf(&identity, sizeof identity);
        ASSERT_EQ(FillImportIdentity(&identity), c.accepted ? 1 : 0);
        if (!c.accepted) {
            EXPECT_EQ(BytesOf(&identity, sizeof identity), before);
            continue;
        }
        EXPECT_EQ(identity.Size, 344u);
        EXPECT_EQ(identity.Flags, static_cast<std::uint32_t>(PlugInImport));
        const std::string name = "Import older HALO-USB RYN TARV.c file";
        const std::string description = "Import TARV data from an older HALO-USB RYN TARV.c file";
        // The expected text is padded with zeros to the full field size, so the bytes behind the
        // name are checked too.
        EXPECT_EQ(BytesOf(identity.Name, PlugInNameSize),
                  BytesOf((name + std::string(PlugInNameSize - name.size(), '\0')).data(),
                          PlugInNameSize));
        EXPECT_EQ(
            BytesOf(identity.Description, PlugInDescriptionSize),
            BytesOf((description + std::string(PlugInDescriptionSize - description.size(), '\0'))
                        .data(),
                    PlugInDescriptionSize));
    }
}

TEST(ImportExecute, ChecksTheImageBeforeAskingForAFile) {
    int asked = 0;
    // Acts as a user who cancels, and counts the calls so the test can tell a refusal before the
    // question from a cancelled one; both return 0.
    const TFileChooser cancel = [&asked]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };
    EXPECT_EQ(ExecuteImport(nullptr, cancel), 0);
    EXPECT_EQ(asked, 0);

    const struct {
        std::uint32_t length;
        bool accepted;
    } cases[] = {{0, false}, {2477, false}, {2478, true}, {100000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        DataImage image;
        std::memset(&image, 0x5A, sizeof image);
        TARV_SetU32(image.ImageLength, c.length);
        std::vector<std::uint8_t> expected = BytesOf(&image, sizeof image);
        // The counter is shared by the cases and must start again from zero for each.
        asked = 0;
        EXPECT_EQ(ExecuteImport(&image, cancel), 0);
        EXPECT_EQ(asked, c.accepted ? 1 : 0);
        if (c.accepted) {
            // Writing at the start of the snapshot relies on ImageLength being the first field of
            // DataImage. For 100000 this turns the length into ImageSize; the 0x5A bytes must
            // survive.
            TARV_SetU32(expected.data(), ImageSize); // the only change a cancelled import makes
        }
        EXPECT_EQ(BytesOf(&image, sizeof image), expected);
    }
}

TEST(ImportExecute, ReadsTheChosenFile) {
    // The process id keeps test runs that share a temporary directory from overwriting each
    // other's files.
    const std::string path =
        ::testing::TempDir() + "/import_execute_" + std::to_string(::getpid()) + ".c";
    {
        // The enclosing block closes the stream, so the text is on disk before the import reads
        // it.
        std::ofstream out(path, std::ios::binary);
        out << test::RynFixture;
    }
    // A file far larger than a source is refused without being read (sparse: no disk used).
    const std::string large = path + ".large";
    std::ofstream(large, std::ios::binary) << test::RynFixture;
    // The cast comes before the shift because 4 << 30 does not fit a 32-bit int. The file still
    // begins with the valid fixture, so its size is what sets it apart from the accepted one.
    ASSERT_EQ(::truncate(large.c_str(), off_t(4) << 30), 0);
    const struct {
        std::string chosen;
        std::int32_t result;
    } cases[] = {{path, 1}, {path + ".missing", 0}, {large, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        DataImage image;
        std::memset(&image, 0, sizeof image);
        TARV_SetU32(image.ImageLength, ImageSize);
        EXPECT_EQ(ExecuteImport(&image, [&c] { return std::optional<std::string>(c.chosen); }),
                  c.result);
        // EnabledBanks is 1 after an import and stays 0 otherwise, so it equals the expected
        // return value.
        EXPECT_EQ(image.EnabledBanks, c.result); // a file that is not read sets nothing
        EXPECT_EQ(std::string(image.BankImage[0].WaveName[0]), c.result ? "SnglRd" : "");
    }
    std::remove(path.c_str());
    std::remove(large.c_str());
}

} // namespace
} // namespace tarv
