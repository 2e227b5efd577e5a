#include "SourceImporter.h"
#include "RynFixture.h"

#include "ImageCompare.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tarv {
namespace {

using test::RynFixture;

DataImage ClearedImage() {
    DataImage image;
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
    return image;
}

std::string NameOf(const char (&field)[NameFieldSize]) {
    return std::string(field, strnlen(field, NameFieldSize));
}

void SetName(char (&field)[NameFieldSize], const std::string& name) {
    std::memset(field, 0, NameFieldSize);
    std::memcpy(field, name.data(), name.size());
}

// Replaces the first occurrence of `from`; the fixture must contain it.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << "fixture lacks: " << from;
    if (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// The image the fixture imports into.
DataImage FixtureImage() {
    DataImage image = ClearedImage();
    image.EnabledBanks = 1;
    TARVBankImage& bank0 = image.BankImage[0];
    const char* waveNames[] = {"SnglRd", "SnglWr", "FifoRd", "FifoWr"};
    for (int w = 0; w < ImageWformCount; ++w) {
        SetName(bank0.WaveName[w], waveNames[w]);
        for (int k = 0; k < ImageStateColumns; ++k) {
            bank0.WaveDescriptor[w].LenBr[k] = static_cast<std::uint8_t>((w << 5) | (0 << 3) | k);
            bank0.WaveDescriptor[w].Opcode[k] = static_cast<std::uint8_t>((w << 5) | (1 << 3) | k);
            bank0.WaveDescriptor[w].Output[k] = static_cast<std::uint8_t>((w << 5) | (2 << 3) | k);
            bank0.WaveDescriptor[w].LFun[k] = static_cast<std::uint8_t>((w << 5) | (3 << 3) | k);
        }
    }
    const char* ctlNames[] = {"nCS", "nRD", "nWR", "Ctl-NoOp", "ALE", "Ctl-NoOp"};
    for (int n = 0; n < ImageCtlNameCount; ++n) {
        SetName(image.CtlName[n], ctlNames[n]);
    }
    const char* rdyNames[] = {"RDY0", "RDY1", "Rdy-NoOp", "Rdy-NoOp", "Rdy-NoOp", "Rdy-NoOp"};
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        SetName(image.RdyName[n], rdyNames[n]);
    }
    SetName(image.FifoFlagName, "FFlag");
    SetName(image.IntReadyName, "IntRdy");
    const std::uint8_t init[] = {0x40, 0x80, 0x01, 0xF0, 0xA6, 0xE4, 0x02};
    std::memcpy(image.InitData, init, sizeof init);
    return image;
}

using test::ExpectSameImage;

// ---- Line scanner ----------------------------------------------------------------------------

TEST(SourceScanner, SearchesRestOfLineThenFollowingLinesAndRewinds) {
    std::istringstream in("alpha\nb x b\n\nb again\ngamma");
    TSourceScanner scanner(in);

    ASSERT_TRUE(scanner.FindFromStart("b"));
    EXPECT_EQ(scanner.CurrentLine(), "b x b");
    EXPECT_EQ(scanner.MatchPos(), 0u);
    ASSERT_TRUE(scanner.FindNext("b")); // later in the same line
    EXPECT_EQ(scanner.MatchPos(), 4u);
    ASSERT_TRUE(scanner.FindNext("b")); // skips the empty line
    EXPECT_EQ(scanner.CurrentLine(), "b again");
    EXPECT_FALSE(scanner.FindNext("alpha")); // only forwards
    EXPECT_FALSE(scanner.FindNext("gamma")); // stays at the end once there
    ASSERT_TRUE(scanner.FindFromStart("alpha"));
    EXPECT_EQ(scanner.CurrentLine(), "alpha");
    EXPECT_FALSE(scanner.FindFromStart("Alpha")); // case-sensitive
    ASSERT_TRUE(scanner.FindFromStart("gamma"));  // last line without a line end
}

TEST(SourceScanner, CrLfAndLfGiveTheSameLines) {
    std::istringstream lf("one\ntwo = 2\n");
    std::istringstream crlf("one\r\ntwo = 2\r\n");
    TSourceScanner a(lf);
    TSourceScanner b(crlf);
    ASSERT_TRUE(a.FindFromStart("two"));
    ASSERT_TRUE(b.FindFromStart("two"));
    EXPECT_EQ(a.CurrentLine(), "two = 2");
    EXPECT_EQ(b.CurrentLine(), "two = 2");
}

TEST(SourceScanner, LimitEndsSearchesAtTheLimitLineUntilFindFromStart) {
    std::istringstream in("head\nx one\nx }; two\nx three\n");
    TSourceScanner scanner(in);
    ASSERT_TRUE(scanner.FindFromStart("head"));
    scanner.LimitTo("};");
    ASSERT_TRUE(scanner.FindNext("x"));
    EXPECT_EQ(scanner.CurrentLine(), "x one");
    ASSERT_TRUE(scanner.FindNext("two")); // the limit line itself is searched
    EXPECT_FALSE(scanner.FindNext("three"));
    ASSERT_TRUE(scanner.FindFromStart("x"));
    ASSERT_TRUE(scanner.FindNext("three"));
}

// Lines of every length around the pieces they are read in, with either line end or none, read
// back as they are; a line longer than the bound keeps its first MaxSourceLineBytes characters,
// and what stands past them is not found.
TEST(SourceScanner, ReadsLinesOfAnyLengthKeepingAtMostTheBound) {
    for (const std::size_t length :
         {std::size_t(0), std::size_t(1), std::size_t(1022), std::size_t(1023), std::size_t(1024),
          std::size_t(2047), MaxSourceLineBytes - 1, MaxSourceLineBytes}) {
        for (const char* end : {"\n", "\r\n", ""}) {
            SCOPED_TRACE(std::to_string(length) + (*end == '\r' ? " CR LF" : *end ? " LF" : ""));
            const std::string line = "=" + std::string(length - (length > 0 ? 1 : 0), 'x');
            std::istringstream in("head\n" + line.substr(0, length) + end);
            TSourceScanner scanner(in);
            ASSERT_TRUE(scanner.FindFromStart("head"));
            if (length > 0) {
                ASSERT_TRUE(scanner.FindNext("="));
                EXPECT_EQ(scanner.CurrentLine(), line.substr(0, length));
            }
            EXPECT_FALSE(scanner.FindNext("y"));
        }
    }
    const std::string longLine = "// Wave 0" + std::string(10 * MaxSourceLineBytes, ' ') + "past";
    std::istringstream in(longLine + "\r\nnext line\n");
    TSourceScanner scanner(in);
    ASSERT_TRUE(scanner.FindFromStart("// Wave 0"));
    EXPECT_EQ(scanner.CurrentLine(), longLine.substr(0, MaxSourceLineBytes));
    EXPECT_FALSE(scanner.FindFromStart("past"));
    ASSERT_TRUE(scanner.FindFromStart("next"));
    EXPECT_EQ(scanner.CurrentLine(), "next line");
}

// ---- ReadName / ReadCtlName ------------------------------------------------------------------

struct NameCase {
    const char* line;
    bool ok;
    const char* name;
};

void CheckNames(const std::vector<NameCase>& cases,
                const std::function<bool(TSourceScanner&, char (&)[NameFieldSize])>& read) {
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::istringstream in(std::string("heading\n") + c.line + "\n");
        TSourceScanner scanner(in);
        ASSERT_TRUE(scanner.FindFromStart("heading"));
        char field[NameFieldSize];
        std::memset(field, 'Q', sizeof field);
        ASSERT_EQ(read(scanner, field), c.ok);
        if (c.ok) {
            EXPECT_EQ(NameOf(field), c.name);
            for (std::size_t i = std::strlen(c.name); i < NameFieldSize; ++i) {
                EXPECT_EQ(field[i], 0) << "byte " << i;
            }
        }
    }
}

TEST(ReadName, TakesNineCharactersAfterTheFirstEqualsTrimmed) {
    const std::vector<NameCase> cases = {
        {"// Wave 0   = SnglRd       ", true, "SnglRd"},
        {"// Wave 0   = ABCDEFGH     ", true, "ABCDEFGH"},
        {"// Wave 0   = ABCDEFGHIJKL", true, "ABCDEFGHI"},
        {"// Wave 0   = ABCDEFGH IJ", true, "ABCDEFGH"},
        {"// Wave 0   = a b", true, "a b"},
        {"// Wave 0   = a=b", true, "a=b"},
        {"// Wave 0   =            ", true, ""},
        {"// Wave 0   =", true, ""},
        {"x=y // Wave 0 = z", true, "y // Wave"},
        {"// Wave 0     SnglRd", false, ""},
        {"// Wave 1   = SnglWr", false, ""},
    };
    CheckNames(cases, [](TSourceScanner& s, char(&f)[NameFieldSize]) {
        return ReadName(s, "// Wave 0", f);
    });
}

TEST(ReadCtlName, NameIsTheEightCharactersBeforeTheDriveWord) {
    const std::vector<NameCase> cases = {
        {"// CTL 0    = nCS      CMOS       ", true, "nCS"},
        {"// CTL 0    = Ctl-NoOp Op Drain   ", true, "Ctl-NoOp"},
        {"// CTL 0    =          CMOS       ", true, ""},
        {"// CTL 0    =   ab     CMOS       ", true, "ab"},
        {"// CTL 0    = a b      Op Drain   ", true, "a b"},
        {"// CTL 0    =nCS", true, "nCS"},
        {"// CTL 0    = ", true, ""},
        {"// CTL 0    nCS      CMOS", false, ""},
    };
    CheckNames(cases, [](TSourceScanner& s, char(&f)[NameFieldSize]) {
        return ReadCtlName(s, "// CTL 0", f);
    });
}

// ---- ReadValues ------------------------------------------------------------------------------

struct ValuesCase {
    const char* text; // the rest of the label's line
    std::size_t count;
    bool ok;
    std::vector<std::uint8_t> bytes; // expected destination (all `count` bytes, 0xEE untouched)
};

TEST(ReadValues, HexRunsAsStrtolBase16LowEightBits) {
    const std::vector<ValuesCase> cases = {
        {" 40,80,00,F0,A6,E4,00", 7, true, {0x40, 0x80, 0x00, 0xF0, 0xA6, 0xE4, 0x00}},
        {" 0x01,     0x0a,     0XFF", 2, true, {0x01, 0x0A}},
        {", , 0x1f ,  ab,", 2, true, {0x1F, 0xAB}},
        {"0x7", 1, true, {0x07}},
        {" 1FF 12345", 2, true, {0xFF, 0x45}},
        // A 32-bit long: values above 0x7FFFFFFF saturate to it, whatever their low byte.
        {" 7FFFFF80 80000000 0x123456789", 3, true, {0x80, 0xFF, 0xFF}},
        {" FFFFFFFFFFFFFFFFFFFFFF", 1, true, {0xFF}},
        {" x5 0x 0xx5 5x", 4, true, {0x00, 0x00, 0x00, 0x05}},
        {" 0x01, 0x02, 0x03", 8, false, {0x01, 0x02, 0x03, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {" 0X40, 0x41", 2, false, {0x00, 0xEE}},
        {" 1\t2", 2, false, {0x01, 0xEE}},
        {" 0x01;0x02", 2, false, {0x01, 0xEE}},
        {" -1", 1, false, {0xEE}},
        {"", 1, false, {0xEE}},
    };
    for (const ValuesCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(std::string("/* Regs  */") + c.text +
                              "\n/* Regs  */ 1,2,3,4,5,6,7,8\n");
        TSourceScanner scanner(in);
        std::vector<std::uint8_t> dest(c.count, 0xEE);
        EXPECT_EQ(ReadValues(scanner, "/* Regs  */", dest.data(), c.count), c.ok);
        EXPECT_EQ(dest, c.bytes);
    }
}

TEST(ReadValues, ValuesMustStandOnTheLabelLine) {
    std::istringstream in("/* LenBr */\n0x01, 0x02\n");
    TSourceScanner scanner(in);
    std::uint8_t dest[2] = {};
    EXPECT_FALSE(ReadValues(scanner, "/* LenBr */", dest, 2));
    EXPECT_FALSE(ReadValues(scanner, "/* Opcode*/", dest, 2)); // label missing
}

// ---- Whole files -----------------------------------------------------------------------------

TEST(ReadSource, FixtureImportsNamesBankZeroAndInitDataOnly) {
    DataImage image = ClearedImage();
    TARV_SetU32(image.ChipFamily, 1);
    ASSERT_TRUE(ReadSourceText(RynFixture, image));
    ExpectSameImage(image, FixtureImage());
}

TEST(ReadSource, CrLfFileImportsLikeLf) {
    std::string crlf;
    for (char c : RynFixture) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    DataImage image = ClearedImage();
    ASSERT_TRUE(ReadSourceText(crlf, image));
    ExpectSameImage(image, FixtureImage());
}

struct MutationCase {
    const char* what;
    std::string from;
    std::string to;
    std::function<void(DataImage&)> expect; // changes to FixtureImage(); null: import fails
};

const std::string Wave3LFun = "/* LFun  */ 0x78,";

TEST(ReadSource, DamagedFilesImportOrFailAsTheyShould) {
    auto clearWaves = [](int from) {
        return [from](DataImage& image) {
            for (int w = from; w < ImageWformCount; ++w) {
                std::memset(&image.BankImage[0].WaveDescriptor[w], 0, sizeof(TARVWaveDescriptor));
            }
        };
    };
    const std::vector<MutationCase> cases = {
        // Still imports.
        {"no wave-name heading", "// TARV Wave Names", "// Names",
         [](DataImage& image) {
             std::memset(image.BankImage[0].WaveName, 0, sizeof image.BankImage[0].WaveName);
         }},
        {"no CTL heading", "// TARV Ctrl Outputs", "// Outputs",
         [](DataImage& image) { std::memset(image.CtlName, 0, sizeof image.CtlName); }},
        {"no RDY heading", "// TARV Rdy Inputs", "// Inputs",
         [](DataImage& image) {
             std::memset(image.RdyName, 0, sizeof image.RdyName);
             std::memset(image.FifoFlagName, 0, sizeof image.FifoFlagName);
             std::memset(image.IntReadyName, 0, sizeof image.IntReadyName);
         }},
        {"blank wave name", "// Wave 1   = SnglWr  ", "// Wave 1   =         ",
         [](DataImage& image) { std::memset(image.BankImage[0].WaveName[1], 0, NameFieldSize); }},
        {"empty CTL name", "// CTL 2    = nWR     ", "// CTL 2    =         ",
         [](DataImage& image) { std::memset(image.CtlName[2], 0, NameFieldSize); }},
        {"no wave 2 marker", "// Wave 2 \n", "\n", clearWaves(2)},
        {"no wave 0 marker", "// Wave 0 \n", "\n", clearWaves(0)},
        {"regs without prefix, lower case", "0x40,0x80,0x01,0xF0,0xA6,0xE4,0x02",
         "40,80,1,f0,a6,e4,2", [](DataImage&) {}},
        // Fails.
        {"no initialisation heading", "// TARV Initialization", "// TARV Init", nullptr},
        {"no data bus width line", "// Data Bus Width", "// Data Width", nullptr},
        {"wave name line without =", "// Wave 2   = FifoRd", "// Wave 2     FifoRd", nullptr},
        {"wave name line missing", "// Wave 3   = FifoWr", "", nullptr},
        {"CTL line without =", "// CTL 4    = ALE", "// CTL 4      ALE", nullptr},
        {"CTL 5 line missing", "// CTL 5 ", "// CTL  ", nullptr},
        {"RDY5 line missing", "// RDY5 ", "// RDY ", nullptr},
        {"FIFO-flag line missing", "// FIFOFlag", "// Flag", nullptr},
        {"internal-ready line missing", "// IntReady", "// Ready", nullptr},
        {"LenBr row with three values", "/* LenBr */ 0x20,     0x21,     0x22,     0x23,",
         "/* LenBr */ 0x20,     0x21,     0x22\n", nullptr},
        {"Opcode row missing", "/* Opcode*/ 0x68,", "/* Opcod */ 0x68,", nullptr},
        {"LFun row missing", Wave3LFun, "/* LFn   */ 0x78,", nullptr},
        {"no WaveData array", "WaveData[128]", "WaveData0[128]", nullptr},
        {"no InitData array", "InitData[7]", "InitData[8]", nullptr},
        {"regs row with six values", ",0xE4,0x02", ",0xE4", nullptr},
        {"regs on the next line", "/* Regs  */ 0x40,", "/* Regs  */\n0x40,", nullptr},
        {"routine heading of the other template", "TarvInit(void)", "void TarvInit( void )",
         nullptr},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.what);
        DataImage image = ClearedImage();
        const bool ok = ReadSourceText(Replaced(RynFixture, c.from, c.to), image);
        ASSERT_EQ(ok, c.expect != nullptr);
        if (ok) {
            DataImage expected = FixtureImage();
            c.expect(expected);
            ExpectSameImage(image, expected);
        }
    }
}

// Bank 1's array after bank 0's, with different values, as a file exported with two banks has.
std::string TwoBankFixture(const std::string& bank0From, const std::string& bank0To) {
    std::string bank1 = "const char xdata WaveData1[128] =\n{\n";
    const char* rows[] = {"/* LenBr */", "/* Opcode*/", "/* Output*/", "/* LFun  */"};
    for (int w = 0; w < ImageWformCount; ++w) {
        bank1 += "// Wave " + std::to_string(w) + " \n";
        for (const char* row : rows) {
            bank1 += std::string(row) + " 0xEE,     0xEE,     0xEE,     0xEE,     0xEE,     " +
                     "0xEE,     0xEE,     0xEE,\n";
        }
    }
    bank1 += "};\n// END DO NOT EDIT\n";
    std::string text = Replaced(RynFixture, bank0From, bank0To);
    return Replaced(text, "const char xdata InitData[7]", bank1 + "const char xdata InitData[7]");
}

TEST(ReadSource, BankZeroIsNeverFilledFromALaterBanksArray) {
    {
        SCOPED_TRACE("missing wave 2 marker in bank 0");
        DataImage image = ClearedImage();
        ASSERT_TRUE(ReadSourceText(TwoBankFixture("// Wave 2 \n", "\n"), image));
        DataImage expected = FixtureImage();
        std::memset(&expected.BankImage[0].WaveDescriptor[2], 0, 2 * sizeof(TARVWaveDescriptor));
        ExpectSameImage(image, expected);
    }
    {
        SCOPED_TRACE("missing LFun row of wave 3 in bank 0");
        DataImage image = ClearedImage();
        EXPECT_FALSE(ReadSourceText(TwoBankFixture(Wave3LFun, "/* LFn   */ 0x78,"), image));
        for (std::uint8_t b : image.BankImage[0].WaveDescriptor[3].LFun) {
            EXPECT_NE(b, 0xEE);
        }
    }
    {
        SCOPED_TRACE("intact two-bank file");
        DataImage image = ClearedImage();
        ASSERT_TRUE(ReadSourceText(TwoBankFixture("", ""), image));
        ExpectSameImage(image, FixtureImage());
    }
}

// Whatever a damaged file holds, the import ends in true or false and writes only the fields it
// owns: names (terminated, at most 9 characters), bank 0's descriptors, InitData, ChipFamily and
// EnabledBanks.
void CheckWritesOnlyItsOwnFields(const DataImage& image) {
    EXPECT_EQ(TARV_GetU32(image.ImageLength), static_cast<std::uint32_t>(ImageSize));
    EXPECT_EQ(TARV_GetU32(image.ChipFamily), 0u);
    EXPECT_EQ(image.EnabledBanks, 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&image);
    auto allZero = [bytes](std::size_t from, std::size_t size) {
        for (std::size_t i = from; i < from + size; ++i) {
            if (bytes[i] != 0) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(allZero(offsetof(DataImage, BankImage[0].FlowStates), 36));
    EXPECT_TRUE(allZero(offsetof(DataImage, BankImage[1]), 7 * sizeof(TARVBankImage)));
    auto checkName = [](const char(&field)[NameFieldSize], std::size_t max) {
        const std::size_t length = strnlen(field, NameFieldSize);
        EXPECT_LE(length, max);
        for (std::size_t i = length; i < NameFieldSize; ++i) {
            EXPECT_EQ(field[i], 0);
        }
    };
    for (const auto& name : image.BankImage[0].WaveName) {
        checkName(name, 9);
    }
    for (const auto& name : image.CtlName) {
        checkName(name, 8);
    }
    for (const auto& name : image.RdyName) {
        checkName(name, 9);
    }
    checkName(image.FifoFlagName, 9);
    checkName(image.IntReadyName, 9);
}

TEST(ReadSource, TruncatedFilesFailUntilTheRoutineHeadingIsComplete) {
    const std::size_t needed = RynFixture.find("TarvInit(void)") + std::strlen("TarvInit(void)");
    std::mt19937 random(20240611);
    std::vector<std::size_t> lengths = {0, 1, needed - 1, needed};
    std::uniform_int_distribution<std::size_t> any(0, RynFixture.size());
    for (int i = 0; i < 200; ++i) {
        lengths.push_back(any(random));
    }
    for (std::size_t length : lengths) {
        SCOPED_TRACE("truncated to " + std::to_string(length));
        DataImage image = ClearedImage();
        EXPECT_EQ(ReadSourceText(RynFixture.substr(0, length), image), length >= needed);
        CheckWritesOnlyItsOwnFields(image);
    }
}

TEST(ReadSource, MutatedFilesNeverWriteOutsideTheirFields) {
    std::mt19937 random(7);
    using namespace std::string_literals; // the NUL must not end the alphabet
    const std::string alphabet = "=,x 0123456789ABCDEFabcdef\r\n\t\0};/*-"s;
    auto pick = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int i = 0; i < 400; ++i) {
        std::string text = RynFixture;
        const int edits = 1 + static_cast<int>(pick(8));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = pick(text.size());
            switch (pick(5)) {
            case 0: // replace a byte
                text[at] = alphabet[pick(alphabet.size())];
                break;
            case 1: // any byte at all
                text[at] = static_cast<char>(pick(256));
                break;
            case 2: // delete a run
                text.erase(at, 1 + pick(40));
                break;
            case 3: // insert a run
                text.insert(at, std::string(1 + pick(300), alphabet[pick(alphabet.size())]));
                break;
            default: { // duplicate a line
                const std::size_t begin = text.rfind('\n', at);
                const std::size_t end = text.find('\n', at);
                const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
                text.insert(from, text.substr(from, end == std::string::npos ? std::string::npos
                                                                             : end - from + 1));
                break;
            }
            }
        }
        SCOPED_TRACE("mutation " + std::to_string(i));
        DataImage image = ClearedImage();
        (void)ReadSourceText(text, image);
        CheckWritesOnlyItsOwnFields(image);
        if (HasFailure()) {
            ADD_FAILURE() << "input:\n" << text;
            return;
        }
    }
}

// ---- Files -----------------------------------------------------------------------------------

TEST(ReadSourceFile, ReadsAFileAndRefusesWhatCannotBeRead) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/import_fixture_" + std::to_string(::getpid()) + ".c";
    {
        std::ofstream out(path, std::ios::binary);
        out << RynFixture;
    }
    DataImage image = ClearedImage();
    EXPECT_TRUE(ReadSourceFile(path, image));
    ExpectSameImage(image, FixtureImage());
    std::remove(path.c_str());

    const std::string fifo = dir + "/import_fifo_" + std::to_string(::getpid()) + ".c";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {path, dir, std::string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(bad);
        DataImage untouched = ClearedImage();
        const TSourceFileResult result = ReadSourceFile(bad, untouched);
        EXPECT_EQ(result.Status, TSourceFileResult::Unreadable);
        EXPECT_FALSE(result.Reason.empty());
        ExpectSameImage(untouched, ClearedImage());
    }
    std::remove(fifo.c_str());
}

// A file far larger than any source is refused at once with its size, without being read (a
// sparse file costs no disk); a source padded up to the bound still imports.
TEST(ReadSourceFile, RefusesAFileFarLargerThanASourceSayingItsSize) {
    const std::string path =
        ::testing::TempDir() + "/import_large_" + std::to_string(::getpid()) + ".c";
    std::string padded(RynFixture);
    padded += "// " + std::string(MaxSourceFileBytes - padded.size() - 4, '.') + "\n";
    ASSERT_EQ(padded.size(), MaxSourceFileBytes);
    std::ofstream(path, std::ios::binary) << padded;
    DataImage image = ClearedImage();
    EXPECT_TRUE(ReadSourceFile(path, image));
    ExpectSameImage(image, FixtureImage());

    for (const off_t size : {off_t(MaxSourceFileBytes) + 1, off_t(2) << 30}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
        DataImage untouched = ClearedImage();
        const TSourceFileResult result = ReadSourceFile(path, untouched);
        EXPECT_EQ(result.Status, TSourceFileResult::Refused);
        EXPECT_EQ(result.Reason, "it holds " + std::to_string(size) +
                                     " bytes, more than the 1048576 a TARV source file may have");
        ExpectSameImage(untouched, ClearedImage());
    }
    std::remove(path.c_str());
}

// Running out of memory while the text is read is no answer about the text: it is not turned
// into "not a source".
TEST(ReadSource, LetsRunningOutOfMemoryThrough) {
    struct TFailingBuffer : std::streambuf {
        int_type underflow() override { throw std::bad_alloc(); }
        pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
            return 0;
        }
        pos_type seekpos(pos_type, std::ios_base::openmode) override { return 0; }
    } buffer;
    std::istream in(&buffer);
    in.exceptions(std::ios::badbit);
    DataImage image = ClearedImage();
    EXPECT_THROW(ReadSource(in, image), std::bad_alloc);
}

} // namespace
} // namespace tarv
