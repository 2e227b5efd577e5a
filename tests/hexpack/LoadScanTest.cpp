// Loading Intel HEX and raw input, and cutting the image into blocks.

#include "Hexpack.h"
#include "HexpackTestSupport.h"

#include <algorithm>

using namespace tarv::hexpack;
using namespace hexpack_test;

namespace {

// Bytes [from, to) of the image: their values and presence.
void ExpectBytes(const TImage& image, unsigned from, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(image.Bytes[from + i], bytes[i]) << "at " << from + i;
        EXPECT_EQ(image.Present[from + i], 1) << "at " << from + i;
    }
}

std::size_t PresentCount(const TImage& image) {
    std::size_t n = 0;
    for (std::uint8_t p : image.Present) {
        n += p;
    }
    return n;
}

} // namespace

TEST(HexpackLoad, RecordsFillImageAndPresentMap) {
    TImage image;
    const std::string text = ":03000000020010EB\r\n" // CR LF line end
                             ":0400100001ab0cDEFF\n" // either case, wrong checksum
                             ":02001100EEEE00\n"     // overlaps the previous record: wins
                             ":101FF0000102030405060708090A0B0C0D0E0F10FF\n" // ends at MemSize
                             ":00000001FF\n"
                             "anything after the end record is not read\n";
    LoadIntelHex(text, 0x2000, image);
    ExpectBytes(image, 0x0000, {0x02, 0x00, 0x10});
    ExpectBytes(image, 0x0010, {0x01, 0xEE, 0xEE, 0xDE});
    ExpectBytes(image, 0x1FF0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(PresentCount(image), 3u + 4u + 16u);
    EXPECT_EQ(image.Bytes[0x0003], 0xAA);
    EXPECT_EQ(image.Present[0x0003], 0);
    EXPECT_EQ(image.Present[0x10000], 0);
    EXPECT_EQ(image.Present[0x10001], 0);
}

// Address records are not data: they must not land on the reset vector at 0x0000.
TEST(HexpackLoad, ZeroBaseAndStartRecordsAreSkipped) {
    TImage image;
    const std::string text = ":020000040000FA\n"     // extended linear address 0
                             ":020000020000FC\n"     // extended segment address 0
                             ":0400000300001234B3\n" // start segment address
                             ":04000005000056789D\n" // start linear address
                             ":03000100AABBCCBE\n"
                             ":00000001FF\n";
    LoadIntelHex(text, 0x2000, image);
    EXPECT_EQ(image.Present[0x0000], 0);
    EXPECT_EQ(image.Bytes[0x0000], 0xAA);
    ExpectBytes(image, 0x0001, {0xAA, 0xBB, 0xCC});
    EXPECT_EQ(PresentCount(image), 3u);
}

TEST(HexpackLoad, LongRecordsAndMissingEndRecord) {
    // A 255-byte record is a 521-character line; the file has no end record.
    std::vector<std::uint8_t> data(255);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 3);
    }
    const std::string text = HexRecord(0, 0x0100, data);
    ASSERT_EQ(text.size(), 522u);
    TImage image;
    LoadIntelHex(text, 0x2000, image);
    ExpectBytes(image, 0x0100, data);
    EXPECT_EQ(PresentCount(image), 255u);

    TImage empty;
    LoadIntelHex("", 0x2000, empty);
    EXPECT_EQ(PresentCount(empty), 0u);
}

TEST(HexpackLoad, RawInputStopsAtMemSize) {
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6};
    TImage shortInput;
    LoadRawBinary(data, 0x2000, shortInput);
    ExpectBytes(shortInput, 0, data);
    EXPECT_EQ(PresentCount(shortInput), 6u);

    TImage cut;
    LoadRawBinary(data, 4, cut);
    ExpectBytes(cut, 0, {1, 2, 3, 4});
    EXPECT_EQ(PresentCount(cut), 4u);
    EXPECT_EQ(cut.Bytes[4], 0xAA);
}

// The program reads its source in pieces: records cut anywhere by the reads load as they do
// from the whole text, and a raw source read in pieces stops at MemSize all the same.
TEST(HexpackLoad, SourceReadInPiecesLoadsAsAWhole) {
    const std::string text =
        HexRecords(0x0040, std::vector<std::uint8_t>(40, 0x5C)) + "not read after the end record";
    for (const TInputType input : {TInputType::IntelHex, TInputType::RawBinary}) {
        TSettings settings;
        settings.InputType = input;
        settings.MemSize = 0x80;
        TImage whole;
        if (input == TInputType::IntelHex) {
            LoadIntelHex(text, settings.MemSize, whole);
        } else {
            LoadRawBinary({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                          settings.MemSize, whole);
        }
        std::size_t at = 0;
        TImage pieces;
        LoadSource(
            settings,
            [&](char* buffer, std::size_t size) {
                const std::size_t n = std::min<std::size_t>({size, 3, text.size() - at});
                text.copy(buffer, n, at);
                at += n;
                return n;
            },
            pieces);
        EXPECT_EQ(pieces.Bytes, whole.Bytes);
        EXPECT_EQ(pieces.Present, whole.Present);
        EXPECT_EQ(PresentCount(pieces), input == TInputType::IntelHex ? 40u : 0x80u);
    }
}

class HexpackInputFile : public ScratchDirTest {};

// Files are read as they are loaded: long lines, endless devices and data after the end record
// cost no memory and no time.
TEST_F(HexpackInputFile, ReadingIsBounded) {
    Put("long.hex", ":03000000020010EB" + std::string(200000, 'x') + "\n:0100100042AD\n" +
                        ":00000001FF\n" + std::string(100000, '?'));
    const TRunResult r = RunProgram({"-O", "long.bin", "long.hex"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string bix = Get("long.bin");
    EXPECT_EQ(bix.substr(0, 4), std::string("\x02\x00\x10\xAA", 4));
    EXPECT_EQ(bix[0x10], '\x42');

    fs::create_symlink("/dev/zero", Dir / "zero");
    const TRunResult hex = RunProgram({"zero"});
    EXPECT_EQ(hex.ExitCode, 2);
    EXPECT_EQ(hex.Err, "Error: The input file is not a valid hex file.\n");
    const TRunResult raw = RunProgram({"-BI", "-M", "0x1000", "zero"});
    ASSERT_EQ(raw.ExitCode, 0) << raw.Err;
    EXPECT_EQ(Get("zero.bix"), std::string(0x1000, '\0'));
}

// Records of 255 bytes, the longest there are (521-character lines), read from a file longer
// than one read buffer, so that lines are split between reads.
TEST_F(HexpackInputFile, LongestRecordsAcrossReads) {
    std::string data(0x8000, '\0');
    std::string hex;
    for (std::size_t a = 0; a < data.size(); a += 255) {
        std::vector<std::uint8_t> record(std::min<std::size_t>(255, data.size() - a));
        for (std::size_t i = 0; i < record.size(); ++i) {
            record[i] = static_cast<std::uint8_t>((a + i) * 13 + 5);
            data[a + i] = static_cast<char>(record[i]);
        }
        hex += HexRecord(0, static_cast<unsigned>(a), record);
    }
    Put("fw.hex", hex + HexRecord(1, 0, {}));
    ASSERT_GT(hex.size(), 2u * 16384u);
    const TRunResult r = RunProgram({"-M", "0x8000", "fw.hex"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(Get("fw.bix") == data);
}

TEST(HexpackScan, PlainAndCompressedBlocks) {
    using TRanges = std::vector<std::pair<unsigned, unsigned>>; // present [from, to)
    struct TCase {
        std::string Name;
        TRanges Present;
        std::uint32_t MemSize;
        std::vector<TBlock> Plain;
        std::vector<TBlock> Compressed;
    };
    const std::vector<TCase> cases = {
        {"nothing present", {}, 0x2000, {}, {}},
        {"one byte", {{5, 6}}, 0x2000, {{5, 1}}, {{5, 1}}},
        {"gap of one", {{0, 4}, {5, 9}}, 0x2000, {{0, 4}, {5, 4}}, {{0, 9}}},
        {"gap of two", {{0, 4}, {6, 10}}, 0x2000, {{0, 4}, {6, 4}}, {{0, 10}}},
        {"gap of three", {{0, 4}, {7, 11}}, 0x2000, {{0, 4}, {7, 4}}, {{0, 4}, {7, 4}}},
        {"1 KiB, one absent byte, more code",
         {{0x0000, 0x0400}, {0x0401, 0x0411}},
         0x2000,
         {{0, 1023}, {1023, 1}, {0x0401, 16}},
         {{0, 1023}, {1023, 0x0411 - 1023}}},
        {"run longer than three blocks",
         {{0x0100, 0x0100 + 3 * 1023 + 7}},
         0x2000,
         {{0x0100, 1023}, {0x0100 + 1023, 1023}, {0x0100 + 2046, 1023}, {0x0100 + 3069, 7}},
         {{0x0100, 1023}, {0x0100 + 1023, 1023}, {0x0100 + 2046, 1023}, {0x0100 + 3069, 7}}},
        // At the 1023-byte limit a compressed block may end on an absent byte.
        {"limit inside a gap",
         {{0, 1022}, {1023, 1030}},
         0x2000,
         {{0, 1022}, {1023, 7}},
         {{0, 1023}, {1023, 7}}},
        {"MemSize ends the block", {{0, 20}}, 10, {{0, 10}}, {{0, 10}}},
        {"gap just before MemSize", {{0, 8}, {9, 10}}, 10, {{0, 8}, {9, 1}}, {{0, 10}}},
        {"last byte below MemSize", {{0x1FFF, 0x2000}}, 0x2000, {{0x1FFF, 1}}, {{0x1FFF, 1}}},
        {"top of the image", {{0xFFF0, 0x10000}}, 0xFFFF, {{0xFFF0, 15}}, {{0xFFF0, 15}}},
        {"MemSize 0", {{0, 4}}, 0, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TImage image;
        for (const auto& [from, to] : c.Present) {
            for (unsigned a = from; a < to; ++a) {
                image.Present[a] = 1;
            }
        }
        EXPECT_EQ(ScanBlocks(image, c.MemSize, false), c.Plain);
        EXPECT_EQ(ScanBlocks(image, c.MemSize, true), c.Compressed);
    }
}
