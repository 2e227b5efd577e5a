// BIX, IIC and A51 outputs, read back independently and compared with the loaded image.

#include "EepromLoaderCode.h"
#include "Hexpack.h"
#include "HexpackTestSupport.h"

#include <sstream>

using namespace tarv::hexpack;
using namespace hexpack_test;

namespace {

// Runs the converter on compiled programs and on small hand-made inputs, then checks the files it
// writes and the text it prints. The fixture puts an input into the scratch folder and returns the
// sparse image it stands for, with -1 at each absent address. ReadIic and ReadA51 turn an output
// back into blocks, and two shared checks hold those blocks against the image, one for plain and
// one for compressed blocks. Other tests compare short outputs byte for byte, or call the builders
// directly to reach settings and partial results that a command-line run does not show.
const std::vector<std::string> kFirmware = {"blink", "table", "timer"};

// Builds the whole expected console text, so an extra or missing line also fails the comparison.
// The BIX and A51 tests pass 0 as the code total; only IIC runs with blocks expect another number
// there.
std::string Completion(std::size_t bytes, std::size_t code) {
    return "Intel Hex file to HALO-USB Binary file conversion utility\n" + std::to_string(bytes) +
           " Bytes written.\nTotal Code Bytes = " + std::to_string(code) +
           "\nConversion completed successfully.\n";
}

// Counts block data only, without the four length and address bytes in front of each block. In
// compressed blocks the 0xAA filler counts as data too.
std::size_t CodeBytes(const std::vector<TIicBlock>& blocks) {
    std::size_t n = 0;
    for (const TIicBlock& b : blocks) {
        n += b.Data.size();
    }
    return n;
}

// Blocks that together hold exactly the present bytes, each a run of them of at most 1023.
void ExpectPlainBlocks(const std::vector<TIicBlock>& blocks, const TSparseImage& expected) {
    // Comparing complete images catches both a present byte that is missing and a byte written at
    // an absent address.
    EXPECT_EQ(ImageOf(blocks), expected);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_GE(blocks[i].Data.size(), 1u);
        EXPECT_LE(blocks[i].Data.size(), 1023u);
        if (i > 0) {
            // One past the last address of the previous block. An equal Start means the blocks
            // touch, which is right only after a full block, as with raw input split at 0, 1023
            // and 2046.
            const unsigned previousEnd = blocks[i - 1].Start + blocks[i - 1].Data.size();
            // A block ends at an absent byte unless it reached the length limit.
            EXPECT_TRUE(blocks[i].Start > previousEnd || blocks[i - 1].Data.size() == 1023)
                << "block " << i;
        }
    }
}

// Blocks that hold every present byte and bridge only gaps of one or two absent bytes (0xAA).
void ExpectCompressedBlocks(const std::vector<TIicBlock>& blocks, const TSparseImage& expected) {
    // Marks the addresses that the blocks carry. The comparison inside the loop sees only those,
    // so a present byte in no block at all is found by the last loop.
    std::vector<bool> covered(expected.size(), false);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const TIicBlock& b = blocks[i];
        EXPECT_LE(b.Data.size(), 1023u);
        EXPECT_NE(expected[b.Start], -1) << "a block starts on a present byte";
        unsigned gap = 0;
        for (std::size_t k = 0; k < b.Data.size(); ++k) {
            const int want = expected[b.Start + k];
            covered[b.Start + k] = true;
            if (want == -1) {
                EXPECT_EQ(b.Data[k], 0xAA);
                // Counts absent bytes in a row: the first and second pass, the third fails. A
                // present byte sets the count back to zero, so one block may bridge several short
                // gaps.
                EXPECT_LT(++gap, 3u) << "three absent bytes inside block " << i;
            } else {
                EXPECT_EQ(b.Data[k], want) << "at " << b.Start + k;
                gap = 0;
            }
        }
        if (i > 0) {
            const unsigned previousEnd = blocks[i - 1].Start + blocks[i - 1].Data.size();
            // A gap of one or two bytes should have been bridged, so a new block needs at least
            // three absent bytes before it or a full block. From 0x0003 to 0x0010 there are 13,
            // which justifies a new block.
            const unsigned between = b.Start - previousEnd;
            EXPECT_TRUE(between >= 3 || blocks[i - 1].Data.size() == 1023) << "block " << i;
        }
    }
    for (std::size_t a = 0; a < expected.size(); ++a) {
        if (expected[a] != -1) {
            EXPECT_TRUE(covered[a]) << "present byte " << a << " left out";
        }
    }
}

// Makes the bytes unsigned, so that values above 0x7F compare equal to the literals in the tests
// even where char is signed.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Gives each test a scratch folder and a way to fetch a compiled program. The returned image is
// parsed from the same text that is copied for the run, so input and expectation cannot differ.
class HexpackOutput : public ScratchDirTest {
protected:
    // Copies an SDCC-built program into the scratch folder; returns its image.
    TSparseImage UseFirmware(const std::string& name) {
        const std::string hex = ReadFile(FirmwareDir() / (name + ".ihx"));
        Put(name + ".ihx", hex);
        return ReadIntelHex(hex);
    }
};

} // namespace

// Runs each program in each mode. All modes write the same output name, so every run replaces the
// file of the one before.
TEST_F(HexpackOutput, IicOfCompiledFirmware) {
    struct TMode {
        std::vector<std::string> Switches;
        bool Compressed;
        std::vector<std::uint8_t> Header;
        unsigned ReleaseAt;
    };
    // Two-byte values are expected low byte first: 0x1234 becomes 34 12 and 0x5678 becomes 78 56.
    // The header has seven bytes for 0xB2, eight for 0xC2 and nine for 0xB6, and the 0x41 given
    // with -c takes the place of the 0x04 seen in the other longer headers.
    const std::vector<TMode> modes = {
        {{"-I"}, false, {0xB2, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00}, 0x7F92},
        {{"-IC"}, true, {0xB2, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00}, 0x7F92},
        {{"-F", "0xC2", "-I"}, false, {0xC2, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00, 0x04}, 0xE600},
        {{"-i", "-c", "0x41", "-F", "0xB6", "-V", "0x1234", "-P", "0x5678", "-R"},
         false,
         {0xB6, 0x34, 0x12, 0x78, 0x56, 0x00, 0x00, 0x41, 0x00},
         0x7F92},
        {{"-F", "0xB6", "-IC"},
         true,
         {0xB6, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00},
         0x7F92},
    };
    for (const std::string& name : kFirmware) {
        const TSparseImage expected = UseFirmware(name);
        for (const TMode& mode : modes) {
            SCOPED_TRACE(name + " " + ::testing::PrintToString(mode.Switches));
            std::vector<std::string> args = mode.Switches;
            args.push_back(name + ".ihx");
            const TRunResult r = RunProgram(args);
            // Must stop the test here: after a failed run, the output of an earlier mode could
            // still be in the folder and would be checked instead.
            ASSERT_EQ(r.ExitCode, 0) << r.Err;
            const std::string bytes = Get(name + ".iic");
            const TIicFile iic = ReadIic(bytes);
            EXPECT_EQ(iic.Header, mode.Header);
            if (mode.Compressed) {
                ExpectCompressedBlocks(iic.Blocks, expected);
            } else {
                ExpectPlainBlocks(iic.Blocks, expected);
            }
            // Guards the dereferences below, which are undefined on an empty optional.
            ASSERT_TRUE(iic.ReleaseReset.has_value());
            EXPECT_EQ(iic.ReleaseReset->Start, mode.ReleaseAt);
            EXPECT_EQ(iic.ReleaseReset->Data, std::vector<std::uint8_t>{0x00});
            // The release reset must be the last thing in the file, with no bytes after it.
            EXPECT_EQ(iic.EndOffset, bytes.size());
            EXPECT_EQ(r.Out, Completion(bytes.size(), CodeBytes(iic.Blocks)));
            EXPECT_EQ(r.Err, "");
        }
    }
    // The program with a table is longer than one block.
    EXPECT_GT(ReadIic(Get("table.iic")).Blocks.size(), 1u);
}

TEST_F(HexpackOutput, IicBytesOfASmallImage) {
    // Leaves two kinds of gap: 13 absent bytes from 0x0003 to 0x000F, too many to bridge, and two
    // at 0x0012 and 0x0013.
    Put("fw.hex", HexRecord(0, 0x0000, {0x02, 0x00, 0x10}) + HexRecord(0, 0x0010, {0x01, 0x02}) +
                      HexRecord(0, 0x0014, {0x03}) + HexRecord(1, 0, {}));
    ASSERT_EQ(RunProgram({"-I", "fw.hex"}).ExitCode, 0);
    // Each block starts with its length and then its address, both high byte first, unlike the
    // header's two-byte values. The second block is 00 02, 00 10 and its two data bytes.
    EXPECT_EQ(Bytes(Get("fw.iic")),
              (std::vector<std::uint8_t>{0xB2, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00, //
                                         0x00, 0x03, 0x00, 0x00, 0x02, 0x00, 0x10, //
                                         0x00, 0x02, 0x00, 0x10, 0x01, 0x02,       //
                                         0x00, 0x01, 0x00, 0x14, 0x03,             //
                                         0x80, 0x01, 0x7F, 0x92, 0x00}));
    // Compressed, the two absent bytes at 0x0012 and 0x0013 are carried as 0xAA.
    ASSERT_EQ(RunProgram({"-IC", "-F", "0xC2", "fw.hex"}).ExitCode, 0);
    // The joined block takes 9 bytes, four in front and five of data, where the two plain blocks
    // took 6 and 5. Two filler bytes replace a second block's four leading bytes.
    EXPECT_EQ(Bytes(Get("fw.iic")),
              (std::vector<std::uint8_t>{0xC2, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00, 0x04, //
                                         0x00, 0x03, 0x00, 0x00, 0x02, 0x00, 0x10,       //
                                         0x00, 0x05, 0x00, 0x10, 0x01, 0x02, 0xAA, 0xAA,
                                         0x03, 0x80, 0x01, 0xE6, 0x00, 0x00}));
}

// Checks a file made of two images in a row, a loader part of fixed size and the program after it.
// Each is read with its own ReadIic call, the first of which ends at the loader's release reset.
TEST_F(HexpackOutput, ExternalRamLoaderImage) {
    const TSparseImage expected = UseFirmware("table");
    for (const std::string firstByte : {"0xB2", "0xC2", "0xB6"}) {
        SCOPED_TRACE(firstByte);
        const TRunResult r = RunProgram({"-E", "-F", firstByte, "table.ihx"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const std::string bytes = Get("table.iic");
        // Keeps the indexing of the padding below in bounds and makes sure that something follows
        // the loader part.
        ASSERT_GT(bytes.size(), kLoaderFileSize);

        // The first 512 bytes: header, jump, loader code, release reset at E600, zeros.
        const TIicFile boot = ReadIic(bytes);
        ASSERT_EQ(boot.Blocks.size(), 2u);
        EXPECT_EQ(boot.Blocks[0].Start, 0x0000u);
        // An 8051 long jump: opcode 02 and the target 0x1E00, high byte first. The target must
        // match the start of the loader block checked next.
        EXPECT_EQ(boot.Blocks[0].Data, (std::vector<std::uint8_t>{0x02, 0x1E, 0x00}));
        EXPECT_EQ(boot.Blocks[1].Start, 0x1E00u);
        EXPECT_EQ(boot.Blocks[1].Data,
                  std::vector<std::uint8_t>(kEepromLoaderCode.begin(), kEepromLoaderCode.end()));
        ASSERT_TRUE(boot.ReleaseReset.has_value());
        // The loader part releases at 0xE600 for all three first bytes, while the address in the
        // program part depends on the first byte.
        EXPECT_EQ(boot.ReleaseReset->Start, 0xE600u);
        EXPECT_EQ(boot.ReleaseReset->Data, std::vector<std::uint8_t>{0x00});
        for (std::size_t i = boot.EndOffset; i < kLoaderFileSize; ++i) {
            EXPECT_EQ(bytes[i], '\0') << "at " << i;
        }

        // From 512 on: the program in compressed blocks and the release reset of the first byte.
        const TIicFile program = ReadIic(bytes, kLoaderFileSize);
        ExpectCompressedBlocks(program.Blocks, expected);
        ASSERT_TRUE(program.ReleaseReset.has_value());
        EXPECT_EQ(program.ReleaseReset->Start,
                  firstByte == std::string("0xC2") ? 0xE600u : 0x7F92u);
        // EndOffset counts from the start of the file, not from the offset where reading began, so
        // it can be compared with the full size.
        EXPECT_EQ(program.EndOffset, bytes.size());
        // The byte total covers both parts, but the code total leaves out the loader's own blocks.
        EXPECT_EQ(r.Out, Completion(bytes.size(), CodeBytes(program.Blocks)));
    }
}

// A codeless first byte without a source: only the header (and release reset) is written.
TEST_F(HexpackOutput, CodelessPromWithoutSource) {
    const TRunResult b0 = RunProgram({"-F", "0xB0", "-I", "-V", "0xABCD", "-O", "id.iic"});
    ASSERT_EQ(b0.ExitCode, 0) << b0.Err;
    EXPECT_EQ(Bytes(Get("id.iic")),
              (std::vector<std::uint8_t>{0xB0, 0xCD, 0xAB, 0x01, 0x00, 0x00, 0x00, 0x80, 0x01, 0x7F,
                                         0x92, 0x00}));
    // Seven header bytes and the five-byte release reset make 12. The single data byte of the
    // release reset is not counted as code.
    EXPECT_EQ(b0.Out, Completion(12, 0));

    const TRunResult c0 = RunProgram({"-F", "0xC0", "-I", "-O", "id.iic"});
    ASSERT_EQ(c0.ExitCode, 0) << c0.Err;
    // The header for 0xC0 has an eighth byte, as for 0xC2, yet the release address stays 0x7F92.
    EXPECT_EQ(Bytes(Get("id.iic")),
              (std::vector<std::uint8_t>{0xC0, 0x09, 0x12, 0x01, 0x00, 0x00, 0x00, 0x04, 0x80, 0x01,
                                         0x7F, 0x92, 0x00}));
}

TEST(HexpackIic, HeaderLengthsAndReleaseBlocks) {
    const std::vector<std::tuple<std::uint8_t, std::size_t, unsigned>> cases = {
        {0xB0, 7, 0x7F92}, {0xB2, 7, 0x7F92}, {0xB4, 9, 0x7F92},
        {0xB6, 9, 0x7F92}, {0xC0, 8, 0x7F92}, {0xC2, 8, 0xE600},
    };
    for (const auto& [first, length, release] : cases) {
        // The cast makes a failure message show a number, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(IicHeaderLength(first), length) << int(first);
        const auto block = ReleaseResetBlock(first);
        EXPECT_EQ(block,
                  (std::array<std::uint8_t, 5>{0x80, 0x01, static_cast<std::uint8_t>(release >> 8),
                                               static_cast<std::uint8_t>(release & 0xFF), 0x00}));
    }
    // Includes values right beside accepted ones, such as 0xAF and 0xB1, so a range check in place
    // of the exact set would fail.
    for (const std::uint8_t first : {0x00, 0xAF, 0xB1, 0xB8, 0xBA, 0xC4, 0xFF}) {
        EXPECT_THROW(IicHeaderLength(first), THexpackError) << int(first);
    }
}

// Code with a codeless first byte cannot come from the command line (a source with such a byte
// is refused first), but the writer guards it itself.
TEST(HexpackIic, CodelessFirstByteRefusesCode) {
    TSettings settings;
    settings.OutputType = TOutputType::Iic;
    settings.ReleaseReset = true;
    settings.Header[0] = 0xB0;
    TImage image;
    image.Present[0x0100] = image.Present[0x0101] = 1;
    std::string out;
    std::size_t code = 0;
    std::ostringstream console;
    try {
        BuildIic(settings, image, out, code, console);
        ADD_FAILURE() << "accepted";
    } catch (const THexpackError& e) {
        EXPECT_EQ(e.Line(),
                  "Error: File type mismatch.  Attempted to put code in a codeless PROM type.\n");
    }
    EXPECT_EQ(console.str(), "102\n");
    // The 13 bytes show that the refusal comes after the block has been appended, so a caller that
    // catches the error still holds partial output.
    EXPECT_EQ(out.size(), 7u + 4u + 2u) << "header and block written, no release reset";

    // Without the release-reset switch nothing follows the blocks.
    settings.Header[0] = 0xB2;
    settings.ReleaseReset = false;
    // Drops the 13 bytes of the refused call, so the size below measures the second call alone.
    out.clear();
    BuildIic(settings, image, out, code, console);
    EXPECT_EQ(out.size(), 7u + 4u + 2u);
    EXPECT_EQ(code, 2u);
}

TEST_F(HexpackOutput, BixIsTheFirstMemSizeBytes) {
    const TSparseImage expected = UseFirmware("timer");
    const TRunResult r = RunProgram({"-r", "timer.ihx"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string bix = Get("timer.bix");
    // Without -M the output is 0x2000 bytes long, however short the program is.
    ASSERT_EQ(bix.size(), 0x2000u);
    for (std::size_t a = 0; a < bix.size(); ++a) {
        const int want = expected[a] == -1 ? 0xAA : expected[a];
        // Stops at the first wrong byte instead of reporting up to 8192 of them. The cast keeps
        // bytes above 0x7F from comparing as negative numbers.
        ASSERT_EQ(static_cast<std::uint8_t>(bix[a]), want) << "at " << a;
    }
    EXPECT_EQ(r.Out, Completion(0x2000, 0));

    const TRunResult small = RunProgram({"-M", "0x410", "-O", "small.bin", "timer.ihx"});
    ASSERT_EQ(small.ExitCode, 0) << small.Err;
    EXPECT_EQ(Get("small.bin"), bix.substr(0, 0x410));

    // MemSize 0: an empty file and no byte counts.
    Put("none.hex", ":00000001FF\n");
    // 65536 is 0x10000, whose low 16 bits are zero; the run is expected to succeed with size 0,
    // not to refuse the value.
    const TRunResult zero = RunProgram({"-M", "65536", "none.hex"});
    ASSERT_EQ(zero.ExitCode, 0) << zero.Err;
    EXPECT_EQ(Get("none.bix"), "");
    EXPECT_EQ(zero.Out, "Intel Hex file to HALO-USB Binary file conversion utility\n"
                        "Conversion completed successfully.\n");
}

TEST_F(HexpackOutput, RawBinaryInput) {
    // The 3000 bytes are more than the 0x0A00 (2560) allowed below, so the run must cut the input.
    // Neighbouring bytes differ by 7, which makes data shifted by one address visible.
    std::string raw(3000, '\0');
    for (std::size_t i = 0; i < raw.size(); ++i) {
        raw[i] = static_cast<char>(i * 7);
    }
    Put("fw.bin", raw);
    const TRunResult r = RunProgram({"-BI", "-I", "-M", "0x0A00", "fw.bin"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TIicFile iic = ReadIic(Get("fw.iic"));
    ASSERT_EQ(iic.Blocks.size(), 3u);
    EXPECT_EQ(iic.Blocks[0].Start, 0u);
    EXPECT_EQ(iic.Blocks[1].Start, 1023u);
    EXPECT_EQ(iic.Blocks[2].Start, 2046u);
    // 2560 bytes split into 1023, 1023 and a rest of 514.
    EXPECT_EQ(iic.Blocks[2].Data.size(), 0x0A00u - 2046u);
    TSparseImage expected(65536, -1);
    for (std::size_t i = 0; i < 0x0A00; ++i) {
        expected[i] = static_cast<std::uint8_t>(raw[i]);
    }
    EXPECT_EQ(ImageOf(iic.Blocks), expected);

    // Raw input to BIX gives the input back, filled up to MemSize.
    ASSERT_EQ(RunProgram({"-bi", "-M", "4000", "fw.bin"}).ExitCode, 0);
    // The size now exceeds the input, so 4000 - 3000 = 1000 filler bytes follow it.
    EXPECT_EQ(Get("fw.bix"), raw + std::string(1000, '\xAA'));
}

TEST_F(HexpackOutput, A51OfCompiledFirmware) {
    for (const std::string& name : kFirmware) {
        SCOPED_TRACE(name);
        const TSparseImage expected = UseFirmware(name);
        const TRunResult r = RunProgram({"-A", "-S", "fw_" + name, name + ".ihx"});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const TA51File a51 = ReadA51(Get(name + ".a51"));
        // The fixed lines checked below are nine at the top and two at the end; this keeps their
        // indexes valid.
        ASSERT_GE(a51.Lines.size(), 12u);
        const std::string rule = ";;" + std::string(86, '-');
        EXPECT_EQ(a51.Lines[0], rule);
        EXPECT_EQ(a51.Lines[1], ";; File:\t" + name + ".a51");
        EXPECT_EQ(a51.Lines[2], ";; Source:\t" + name + ".ihx");
        // The date and time change with each run, so only the form of this line is checked.
        EXPECT_EQ(a51.Lines[3].rfind(";; Date:\t", 0), 0u);
        EXPECT_NE(a51.Lines[3].find(" at "), std::string::npos);
        EXPECT_EQ(a51.Lines[4], rule);
        EXPECT_EQ(a51.Lines[5], "fw_" + name + "_seg\tsegment\tcode");
        EXPECT_EQ(a51.Lines[6], "\t\trseg\tfw_" + name + "_seg");
        EXPECT_EQ(a51.Lines[7], "public\t\tfw_" + name);
        EXPECT_EQ(a51.Lines[8], "fw_" + name + ":");
        EXPECT_EQ(a51.Lines.back(), "\t\tend");
        EXPECT_EQ(a51.Lines[a51.Lines.size() - 2], "\t\tdb\t05aH\t\t;End of blocks");
        EXPECT_TRUE(a51.EndMarker);
        ExpectPlainBlocks(a51.Blocks, expected);
        // Counts the bytes the db lines define, not the size of the text: five leading bytes per
        // block, the data and the closing 05aH.
        EXPECT_EQ(r.Out, Completion(5 * a51.Blocks.size() + CodeBytes(a51.Blocks) + 1, 0));
    }
    // After IC the blocks are compressed.
    const TSparseImage timer = UseFirmware("timer");
    ASSERT_EQ(RunProgram({"-IC", "-A", "-S", "t", "-O", "t.a51", "timer.ihx"}).ExitCode, 0);
    const TA51File compressed = ReadA51(Get("t.a51"));
    ExpectCompressedBlocks(compressed.Blocks, timer);
    // Compares with the timer.a51 that the loop above left behind, so it relies on that run being
    // plain. The program's holes at 0x0403 and at 0x0406 to 0x0407 are bridged here, which lowers
    // the block count.
    EXPECT_LT(compressed.Blocks.size(), ReadA51(Get("timer.a51")).Blocks.size());
}

// Calls the builder directly because it takes the date and time as arguments, which makes the
// whole text predictable.
TEST(HexpackA51, TextOfSeventeenBytes) {
    TSettings settings;
    settings.OutputType = TOutputType::A51;
    settings.HasSource = true;
    settings.SourceName = "fw.hex";
    settings.HasSymbol = true;
    settings.Symbol = "boot";
    TImage image;
    // 17 is one more than a db line holds, so the last byte, 0xE0 + 16 = 0xF0, must go on a line
    // of its own.
    for (unsigned i = 0; i < 17; ++i) {
        image.Bytes[0x0123 + i] = static_cast<std::uint8_t>(0xE0 + i);
        image.Present[0x0123 + i] = 1;
    }
    // A value below 0x10 shows the padding: 0x0F is written 00fH. The extra leading zero matters
    // for values such as 0e0H, since the assembler takes a word that starts with a letter as a
    // name.
    image.Bytes[0x0200] = 0x0F;
    image.Present[0x0200] = 1;
    std::string out;
    const std::size_t count = BuildA51(settings, image, "fw.a51", "12/20/26", "23:40:41", out);
    const std::string rule = ";;" + std::string(86, '-') + "\r\n";
    EXPECT_EQ(out, rule +
                       ";; File:\tfw.a51\r\n"
                       ";; Source:\tfw.hex\r\n"
                       ";; Date:\t12/20/26 at 23:40:41\r\n" +
                       rule +
                       "boot_seg\tsegment\tcode\r\n"
                       "\t\trseg\tboot_seg\r\n"
                       "public\t\tboot\r\n"
                       "boot:\r\n"
                       "\t\t; Type = a5H, Start = 0123H, Length = 0011H\r\n"
                       "\t\tdb\t0a5H,001H,023H,000H,011H\r\n"
                       "\t\tdb\t0e0H,0e1H,0e2H,0e3H,0e4H,0e5H,0e6H,0e7H,0e8H,0e9H,0eaH,0ebH,"
                       "0ecH,0edH,0eeH,0efH\r\n"
                       "\t\tdb\t0f0H\r\n"
                       "\r\n"
                       "\t\t; Type = a5H, Start = 0200H, Length = 0001H\r\n"
                       "\t\tdb\t0a5H,002H,000H,000H,001H\r\n"
                       "\t\tdb\t00fH\r\n"
                       "\r\n"
                       "\t\tdb\t05aH\t\t;End of blocks\r\n"
                       "\t\tend\r\n");
    // Two blocks with five leading bytes each, 17 + 1 data bytes and the closing byte make 29.
    EXPECT_EQ(count, 5u + 17u + 5u + 1u + 1u);
}
