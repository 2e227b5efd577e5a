// import(generate(image)) for RYN images from the waveform compiler and for images filled the way
// it fills them: bank 0's descriptors, InitData and the names come back (names as the template
// prints them: at most 8 characters), and nothing else.

#include "DesignDoc.h"
#include "SampleDesign.h"
#include "SourceGenerator.h"
#include "SourceImporter.h"

#include "ImageCompare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace tarv {
namespace {

// CompilerImage indexes these lists without a bounds check: waves needs ImageWformCount entries,
// ctl ImageCtlNameCount and rdy ImageRdyNameCount. An unused line is given as an empty string, not
// left out.
struct TNames {
    std::vector<std::string> waves; // bank 0; the other banks get variations
    std::vector<std::string> ctl;   // configured; empty becomes "Ctl-NoOp"
    std::vector<std::string> rdy;   // configured; empty becomes "Rdy-NoOp"
    std::string fifoFlag;
    std::string intReady;
};

struct TRoundTripCase {
    const char* what;
    bool tristate;
    int enabledBanks;
    unsigned seed;
    TNames names;
};

// Copies at most ImageNameSize - 1 characters into a cleared field, so the last byte stays zero
// and the name is terminated however long the input is.
void SetName(char (&field)[ImageNameSize], const std::string& name) {
    std::memset(field, 0, ImageNameSize);
    std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), ImageNameSize - 1));
}

// One compiled waveform: `states` used states (the rest zero), some with decision points; column
// 7 is IDLE with the bank's idle output.
TARVWaveDescriptor CompiledWave(std::mt19937& random, bool tristate, std::uint8_t idleOutput) {
    // Draws a number from 0 to n - 1; n must not be 0, since n - 1 would wrap around. The standard
    // leaves the distribution's algorithm open, so a seed gives the same image only with the same
    // standard library.
    auto below = [&random](unsigned n) {
        return static_cast<unsigned>(std::uniform_int_distribution<unsigned>(0, n - 1)(random));
    };
    // Without tri-state the value stays below 64, which leaves the top two bits clear; with it the
    // full byte is used.
    auto output = [&]() -> std::uint8_t {
        return static_cast<std::uint8_t>(tristate ? below(256) : below(64));
    };
    TARVWaveDescriptor d{};
    // Gives 1 to 7 states, in columns 0 to 6. Column 7 is kept for IDLE, and unused columns stay
    // zero from the d{} above.
    const unsigned states = 1 + below(7);
    for (unsigned k = 0; k < states; ++k) {
        // State 0 is never a decision point; later states become one about one time in three.
        // Because of the short circuit no number is drawn for k == 0, so changing this test shifts
        // the values that follow.
        const bool decision = k > 0 && below(3) == 0;
        // Data active, next data, address increment, interrupt: bits 1..4.
        std::uint8_t opcode = static_cast<std::uint8_t>(below(16) << 1);
        if (decision) {
            // Bit 0 marks the decision point. The random part was shifted left by one, so the bit
            // is still clear here.
            opcode |= 0x01;
            const unsigned then = below(8), otherwise = below(8);
            // For a decision, LenBr holds a random flag in bit 7, one target state in bits 3 to 5
            // and the other in bits 0 to 2. With the flag clear, then = 2 and otherwise = 7 this
            // gives (2 << 3) | 7 = 0x17.
            d.LenBr[k] = static_cast<std::uint8_t>((below(2) << 7) | (then << 3) | otherwise);
            // Two bits select the function and two 3-bit fields its operands: 1, 0 and 6 give 0x40
            // | 0x00 | 0x06 = 0x46.
            d.LFun[k] = static_cast<std::uint8_t>((below(4) << 6) | (below(8) << 3) | below(8));
        } else {
            // In a state without a decision the byte is a plain length, and LFun stays zero.
            d.LenBr[k] = static_cast<std::uint8_t>(below(256)); // 0 is 256 cycles
        }
        d.Opcode[k] = opcode;
        d.Output[k] = output();
    }
    // The IDLE column is set after the loop and is the same in every waveform except for its
    // output, which the caller passes in.
    d.LenBr[7] = 7;
    d.Opcode[7] = 0;
    d.Output[7] = idleOutput;
    d.LFun[7] = 0x3F;
    return d;
}

// Builds a whole image from one generator, so a case and its seed fix the contents. The order of
// the draws is part of that: adding or moving one changes the values drawn later. Every bank is
// filled, whatever enabledBanks says.
DataImage CompilerImage(const TRoundTripCase& c) {
    std::mt19937 random(c.seed);
    DataImage image;
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
    TARV_SetU32(image.ChipFamily, 0);
    image.EnabledBanks = static_cast<std::uint8_t>(c.enabledBanks);
    for (int b = 0; b < ImageBankCount; ++b) {
        TARVBankImage& bank = image.BankImage[b];
        // Drawn once per bank, so its waveforms share one idle output. The 0x3F mask keeps to the
        // same range that CompiledWave uses without tri-state.
        const auto idle = static_cast<std::uint8_t>(random() & (c.tristate ? 0xFF : 0x3F));
        for (int w = 0; w < ImageWformCount; ++w) {
            bank.WaveDescriptor[w] = CompiledWave(random, c.tristate, idle);
            const std::string& name = c.names.waves[static_cast<std::size_t>(w)];
            // Later banks get their number as a suffix, so "SnglRd" becomes "SnglRd2" in bank 2.
            // An importer that took a name from the wrong bank would then fail the comparison, as
            // long as the suffix falls within the first 8 characters.
            SetName(bank.WaveName[w], b == 0 ? name : name + std::to_string(b));
        }
    }
    for (int n = 0; n < ImageCtlNameCount; ++n) {
        const std::string& name = c.names.ctl[static_cast<std::size_t>(n)];
        // An unconfigured line carries the placeholder in the image itself, so the placeholder is
        // also what the import must bring back.
        SetName(image.CtlName[n], name.empty() ? "Ctl-NoOp" : name);
    }
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        const std::string& name = c.names.rdy[static_cast<std::size_t>(n)];
        SetName(image.RdyName[n], name.empty() ? "Rdy-NoOp" : name);
    }
    SetName(image.FifoFlagName, c.names.fifoFlag);
    SetName(image.IntReadyName, c.names.intReady);
    // Ready: IntReadyInit, SyncRdy, Rdy5IsTcx. CTL: tri-state flag and open-drain bits.
    image.InitData[InitReady] = static_cast<std::uint8_t>(random() & 0xE0);
    // Bit 7 follows the case's tri-state setting, the low six bits are random and bit 6 stays
    // clear.
    image.InitData[InitCtlOutCfg] =
        static_cast<std::uint8_t>((c.tristate ? 0x80 : 0x00) | (random() & 0x3F));
    image.InitData[InitIdleCs] = 0;
    // Copies the idle output of bank 0, so this must come after the loop that fills the banks.
    image.InitData[InitIdleCtlOut] = image.BankImage[0].WaveDescriptor[0].Output[7];
    const auto ifconfig = static_cast<std::uint8_t>(random() & 0xF4);
    // The mask above leaves bits 7 to 4 and bit 2 random. Bit 3 is set whenever bit 7 is, and the
    // low two bits are fixed at binary 10: a masked 0x80 becomes 0x80 | 0x08 | 0x02 = 0x8A.
    image.InitData[InitIfConfig] =
        static_cast<std::uint8_t>(ifconfig | ((ifconfig & 0x80) ? 0x08 : 0x00) | 0x02);
    image.InitData[InitWfSelect] = static_cast<std::uint8_t>(random());
    image.InitData[InitAbSetup] = 0;
    return image;
}

// Cuts to 8 characters first and trims trailing blanks afterwards, because the cut itself can
// leave a blank at the end. "Lat ch En" becomes "Lat ch E", and "Ready  1" keeps its inner blanks.
// For a name of blanks, find_last_not_of returns npos, npos + 1 is 0, and the whole string is
// erased.
std::string AsPrinted(const std::string& name) {
    std::string printed = name.substr(0, 8);
    printed.erase(printed.find_last_not_of(' ') + 1);
    return printed;
}

// Builds the image an import of the source must produce. It starts from zero and copies just what
// survives the trip, so later banks, flow states and ChipFamily have to be zero in the imported
// image as well.
DataImage ExpectedImport(const DataImage& source) {
    DataImage image;
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
    // One bank is expected even when the source image enables eight, since bank 0 is the one that
    // is read.
    image.EnabledBanks = 1;
    std::memcpy(image.BankImage[0].WaveDescriptor, source.BankImage[0].WaveDescriptor,
                sizeof source.BankImage[0].WaveDescriptor);
    std::memcpy(image.InitData, source.InitData, sizeof source.InitData);
    // strnlen bounds the read in case a name fills its field without a terminator. SetName clears
    // the target first, which the byte comparison needs.
    auto copyName = [](char(&to)[ImageNameSize], const char(&from)[ImageNameSize]) {
        SetName(to, AsPrinted(std::string(from, strnlen(from, ImageNameSize))));
    };
    for (int w = 0; w < ImageWformCount; ++w) {
        copyName(image.BankImage[0].WaveName[w], source.BankImage[0].WaveName[w]);
    }
    for (int n = 0; n < ImageCtlNameCount; ++n) {
        copyName(image.CtlName[n], source.CtlName[n]);
    }
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        copyName(image.RdyName[n], source.RdyName[n]);
    }
    copyName(image.FifoFlagName, source.FifoFlagName);
    copyName(image.IntReadyName, source.IntReadyName);
    return image;
}

using test::ExpectSameImage;

// Covers empty entries, a blank inside a name and a one-character name.
const TNames ShortNames = {{"SnglRd", "SnglWr", "FifoRd", "FifoWr"},
                           {"nCS", "nRD", "", "A B", "", "x"},
                           {"RDY0", "", "Busy", "", "", "TCX"},
                           "FFlag",
                           "IntRdy"};

// Names that fill the printed width exactly, so nothing may be cut. Two entries spell out the
// placeholders, and must come back like any other name.
const TNames EightCharacterNames = {{"SingleRd", "SingleWr", "FIFORead", "FIFOWrit"},
                                    {"CtlName0", "Ctl-NoOp", "12345678", "CS n WR", "", "ABCDEFGH"},
                                    {"RdyName0", "Ready  1", "", "", "RDY-FOUR", "Rdy-NoOp"},
                                    "FIFOFlag",
                                    "IntReady"};

// Names longer than the printed width, some of them by one character, such as "ABCDEFGHI", which
// must come back as "ABCDEFGH". The empty IntReady name gets no placeholder and stays empty.
const TNames LongNames = {
    {"Single Read Waveform", "Single Write", "FIFO Read of 24 chars..", "123456789"},
    {"ChipSelectLow", "ReadStrobe", "WriteStrobeActive", "Lat ch En", "",
     "abcdefghijklmnopqrstuvwx"},
    {"FifoNotEmpty", "Device Ready", "", "WaitRequest", "ABCDEFGHI", "TransactionCount"},
    "FIFO Full Flag",
    ""};

// Copies the name sets while the program starts, so they must stay defined above it: objects in
// one source file are initialised in the order of their definitions. Other tests pick Cases[2] by
// position for its eight banks.
const TRoundTripCase Cases[] = {
    {"one bank, binary CTL, short names", false, 1, 1, ShortNames},
    {"three banks, binary CTL, names of exactly 8", false, 3, 2, EightCharacterNames},
    {"eight banks, tri-state CTL, long names", true, 8, 3, LongNames},
    {"two banks, tri-state CTL, short names", true, 2, 4, ShortNames},
    {"one bank, tri-state CTL, long names", true, 1, 5, LongNames},
};

TEST(ImportRoundTrip, GeneratedRynSourceGivesBackBankZeroInitDataAndNames) {
    for (const TRoundTripCase& c : Cases) {
        for (unsigned variant = 0; variant < 20; ++variant) {
            TRoundTripCase seeded = c;
            // Gives each variant its own seed: case seed 3 with variant 7 becomes 3007. Seeds of
            // different cases cannot meet while there are fewer than 1000 variants.
            seeded.seed = c.seed * 1000 + variant;
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seeded.seed));
            const DataImage source = CompilerImage(seeded);
            DataImage imported;
            std::memset(&imported, 0, sizeof imported);
            TARV_SetU32(imported.ImageLength, ImageSize);
            ASSERT_TRUE(ReadSourceText(GenerateSource(source), imported));
            ExpectSameImage(imported, ExpectedImport(source));
            // ExpectSameImage reports without ending the test, so stop here; otherwise one fault
            // could be repeated for up to 100 images.
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST(ImportRoundTrip, CompiledRynProjectsComeBack) {
    struct TCase {
        int ChipIndex;
        bool Tristatable;
        int Banks;
    };
    const TCase cases[] = {{0, false, 1}, {1, true, 3}, {2, false, 8}, {2, true, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("chip item " + std::to_string(c.ChipIndex) + ", tri-state " +
                     std::to_string(c.Tristatable) + ", banks " + std::to_string(c.Banks));
        TDesignDoc doc;
        BuildSampleDesign(doc, {.Banks = c.Banks,
                                .ChipIndex = c.ChipIndex,
                                .Tristatable = c.Tristatable,
                                .WithFlowState = false});
        // The configuration is edited in a local copy and handed back through the commit call.
        // These edits must come before CompileImage, which produces the image the source is
        // generated from.
        TCtrlLinesConfig ctl = doc.Config().Ctl();
        ctl.SetCtlName(1, "ReadStrobe");
        ctl.SetCtlName(2, "");
        doc.CommitCtrlLinesDialog(ctl);
        TRdyLinesConfig rdy = doc.Config().Rdy();
        rdy.SetRdyName(0, "DeviceReady");
        rdy.SetFifoFlagName("FF");
        doc.CommitRdyLinesDialog(rdy);
        doc.BankMgr().SetWformName(0, 2, "Rd");
        ASSERT_TRUE(doc.CompileImage().Ok());
        const DataImage& source = doc.Image();
        // The three chip items used here must all compile to family 0; Ryn2ExportIsRefused shows
        // that family 1 is not imported.
        ASSERT_EQ(TARV_GetU32(source.ChipFamily), 0u);

        DataImage imported;
        std::memset(&imported, 0, sizeof imported);
        TARV_SetU32(imported.ImageLength, ImageSize);
        ASSERT_TRUE(ReadSourceText(GenerateSource(source), imported));
        ExpectSameImage(imported, ExpectedImport(source));
        // "ReadStrobe" is already cut to 6 characters in the compiled image, so the 8-character
        // limit of the printed source does not come into play.
        EXPECT_STREQ(imported.CtlName[1], "ReadSt") << "a typed CTL name holds 6 characters";
        // The name was set to an empty string above, and comes back as the placeholder for an
        // unused line.
        EXPECT_STREQ(imported.CtlName[2], "Ctl-NoOp");
        EXPECT_STREQ(imported.BankImage[0].WaveName[2], "Rd");
    }
}

// Sends the same kind of image through WriteSourceFile and ReadSourceFile, so writing and reading
// the file must not change what the text-only tests establish.
TEST(ImportRoundTrip, ThroughFiles) {
    const DataImage source = CompilerImage(Cases[2]);
    const std::string path =
        ::testing::TempDir() + "/import_roundtrip_" + std::to_string(::getpid()) + ".c";
    ASSERT_TRUE(WriteSourceFile(source, path));
    DataImage imported;
    std::memset(&imported, 0, sizeof imported);
    TARV_SetU32(imported.ImageLength, ImageSize);
    EXPECT_TRUE(ReadSourceFile(path, imported));
    ExpectSameImage(imported, ExpectedImport(source));
    std::remove(path.c_str());
}

TEST(ImportRoundTrip, EmptyCtlNamesAndAMissingBankZeroMarkerInGeneratedSource) {
    {
        SCOPED_TRACE("a cleared image: every CTL name empty");
        DataImage source;
        std::memset(&source, 0, sizeof source);
        TARV_SetU32(source.ImageLength, ImageSize);
        source.EnabledBanks = 1;
        // 0x2A is binary 101010, which sets bits 1, 3 and 5. The CTL rows then carry both drive
        // words behind an empty name, and the reader must not take either word for the name.
        source.InitData[InitCtlOutCfg] = 0x2A; // CTL 1, 3, 5 open drain
        DataImage imported = source;
        ASSERT_TRUE(ReadSourceText(GenerateSource(source), imported));
        for (const auto& name : imported.CtlName) {
            EXPECT_EQ(std::string(name, strnlen(name, ImageNameSize)), "");
        }
    }
    {
        SCOPED_TRACE("eight banks, bank 0 without its wave 1 marker");
        const DataImage source = CompilerImage(Cases[2]);
        std::string text = GenerateSource(source);
        const std::size_t array = text.find("const char xdata WaveData[128]");
        // The search starts at bank 0's array, so the first marker found is the one in that bank.
        // If the array is missing, the search starts from npos and finds nothing, so the check
        // below covers both cases.
        const std::size_t marker = text.find("// Wave 1 \r\n", array);
        ASSERT_NE(marker, std::string::npos);
        text.erase(marker, std::strlen("// Wave 1 \r\n"));
        DataImage imported;
        std::memset(&imported, 0, sizeof imported);
        TARV_SetU32(imported.ImageLength, ImageSize);
        ASSERT_TRUE(ReadSourceText(text, imported));
        DataImage expected = ExpectedImport(source);
        // Without its marker wave 1 is not read, and neither are waves 2 and 3 behind it, so three
        // descriptors stay zero. The later banks have a wave 1 marker too, and their data must not
        // end up here.
        std::memset(&expected.BankImage[0].WaveDescriptor[1], 0, 3 * sizeof(TARVWaveDescriptor));
        ExpectSameImage(imported, expected);
    }
}

TEST(ImportRoundTrip, Ryn2ExportIsRefused) {
    for (int banks : {1, 8}) {
        SCOPED_TRACE(banks);
        DataImage source = CompilerImage({"", false, banks, 9, ShortNames});
        // The chip family is the one thing changed in an otherwise ordinary image, so the refusal
        // comes from the source generated for that family.
        TARV_SetU32(source.ChipFamily, 1);
        DataImage imported;
        std::memset(&imported, 0, sizeof imported);
        TARV_SetU32(imported.ImageLength, ImageSize);
        EXPECT_FALSE(ReadSourceText(GenerateSource(source), imported));
    }
}

} // namespace
} // namespace tarv
