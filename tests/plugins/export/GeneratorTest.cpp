// The C source generator: byte-exact sections of both templates, the cell and array rules, and
// the file replacement.

#include "ExportPlugIn.h"
#include "SourceGenerator.h"
#include "TestImages.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarv {
namespace {

using test::ClearedImage;
using test::RynImage;
using test::SetName;
using test::SetWave;

// `text` followed by spaces up to `width` characters.
std::string P(std::string text, size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Splits a generated file at its CR LF line ends; the file must end with one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text does not end with CR LF";
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << "bare line feed in: " << line;
    }
    return lines;
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, size_t from, size_t count) {
    EXPECT_LE(from + count, lines.size());
    if (from + count > lines.size()) {
        return {};
    }
    return std::vector<std::string>(lines.begin() + from, lines.begin() + from + count);
}

size_t IndexOf(const std::vector<std::string>& lines, std::string_view prefix, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].starts_with(prefix)) {
            return i;
        }
    }
    ADD_FAILURE() << "no line starts with " << prefix;
    return lines.size();
}

// A comment-table row: the 12-character label, seven 8-character cells two spaces apart, 11
// spaces.
std::string Row(std::string label, std::vector<std::string> cells) {
    cells.resize(7, " ");
    std::string row = label;
    for (size_t k = 0; k < 7; ++k) {
        row += (k ? "  " : "") + P(cells[k], 8);
    }
    return row + std::string(11, ' ');
}

// A CTL row of the comment table: the name in 8 characters, then eight 5-character cells.
std::string CtlRow(std::string name, std::string cells) {
    std::string row = "// " + P(name.substr(0, 8), 8) + " ";
    for (size_t k = 0; k < 8; ++k) {
        row += (k ? "     " : "") + std::string(4, ' ') + cells[k];
    }
    return row + "    ";
}

TEST(SourceGenerator, RynHeaderAndNamesAreByteExact) {
    const std::vector<std::string> lines = Lines(GenerateSource(*RynImage()));
    const std::vector<std::string> expected = {
        P("//", 91) + "\r",
        P("// This program configures the Timed Access Relay Vector (TARV) on the HaloUSB RYN "
          "chip.",
          91) +
            "\r",
        P("// Please do not modify sections of text which are marked as \"DO NOT EDIT ...\".", 89) +
            "\r",
        P("//", 91) + "\r",
        // The settings lines are padded to 36 before an 8-character word replaces "%-8.8s"
        // (38 characters) or a digit replaces "%d" (35).
        P("// DO NOT EDIT ...", 36),
        P("// TARV Initialization", 36),
        P("// Interface Timing      Sync", 38),
        P("// Data Bus Width        16 BIT", 38),
        P("// Internal Ready Init   IntRdy=0", 38),
        P("// CTL Out Tristate-able Binary", 38),
        P("// SingleWrite WF Select     0", 35),
        P("// SingleRead WF Select      1", 35),
        P("// FifoWrite WF Select       2", 35),
        P("// FifoRead WF Select        3", 35),
        P("// Data Bus Idle Drive   Driven", 38),
        P("// END DO NOT EDIT", 36),
        P("", 36),
        P("// DO NOT EDIT ...", 25),
        P("// TARV Wave Names", 25),
        P("// Wave 0   = SnglRead", 27),
        P("// Wave 1   = SingleWr", 27),
        P("// Wave 2   = FR", 27),
        P("// Wave 3   =", 27),
        P("", 25),
        P("// TARV Ctrl Outputs   Level", 31),
        P("// CTL 0    = nCS      CMOS", 35),
        P("// CTL 1    = nOE      Op Drain", 35),
        P("// CTL 2    = nWE      CMOS", 35),
        P("// CTL 3    = Ctl-NoOp CMOS", 35),
        P("// CTL 4    = Ctl-NoOp CMOS", 35),
        P("// CTL 5    = Ctl-NoOp CMOS", 35),
        P("", 31),
        P("// TARV Rdy Inputs", 27),
        P("// RDY0     = BUSY", 29),
        P("// RDY1     = Rdy-NoOp", 29),
        P("// RDY2     = Rdy-NoOp", 29),
        P("// RDY3     = Rdy-NoOp", 29),
        P("// RDY4     = Rdy-NoOp", 29),
        P("// RDY5     = Rdy-NoOp", 29),
        P("// FIFOFlag = FF", 29),
        P("// IntReady = IntRdy", 29),
        P("// END DO NOT EDIT", 27),
    };
    EXPECT_EQ(Slice(lines, 0, expected.size()), expected);
}

TEST(SourceGenerator, RynWaveformTableIsByteExact) {
    const std::vector<std::string> lines = Lines(GenerateSource(*RynImage()));
    const std::vector<std::string> expected = {
        P("// DO NOT EDIT ...", 91),
        P("//", 91),
        P("// TARV Waveform 0: SnglRead", 92),
        P("//", 91),
        P("// Interval     0         1         2         3         4         5         6     "
          "Idle (7)",
          91),
        "//          _________ _________ _________ _________ _________ _________ _________ "
        "_________",
        P("//", 91),
        Row("// AddrMode ",
            {"Inc Val", "Same Val", "Same Val", "Same Val", "Same Val", "Same Val", "Same Val"}),
        Row("// DataMode ",
            {"Activate", "NO Data", "NO Data", "NO Data", "NO Data", "NO Data", "NO Data"}),
        Row("// NextData ",
            {"SameData", "SameData", "NextData", "SameData", "SameData", "SameData", "SameData"}),
        Row("// Int Trig ",
            {"No Int", "No Int", "Trig Int", "No Int", "No Int", "No Int", "No Int"}),
        "// IF/Wait  Wait 5    IF        Wait 256  Wait 1    Wait 1    Wait 1    Wait 1    "
        "         ",
        Row("//   Term A ", {" ", "BUSY"}),
        Row("//   LFunc  ", {" ", "OR"}),
        Row("//   Term B ", {" ", "FF"}),
        Row("// Branch1  ", {" ", "Then 2"}),
        Row("// Branch0  ", {" ", "ElseIdle"}),
        "// nCS          1         1         0         0         0         0         0         1"
        "    ",
        CtlRow("nOE", "01100001"),
        CtlRow("nWE", "00100001"),
        CtlRow("Ctl-NoOp", "00000000"),
        CtlRow("Ctl-NoOp", "00000000"),
        CtlRow("Ctl-NoOp", "00000000"),
        P("//", 23),
        P("// END DO NOT EDIT", 23),
    };
    const size_t at = IndexOf(lines, "// TARV Waveform 0") - 2;
    EXPECT_EQ(at, 42u);
    EXPECT_EQ(Slice(lines, at, expected.size()), expected);
    // Every row of the table is 91 characters once its cells are in.
    for (size_t i = at + 7; i < at + expected.size() - 2; ++i) {
        EXPECT_EQ(lines[i].size(), 91u) << lines[i];
    }
    // The tables of waveforms 1 to 3 follow, each 25 lines, with the names cut to 8.
    EXPECT_EQ(lines[at + 25 + 2], P("// TARV Waveform 1: SingleWr", 92));
    EXPECT_EQ(lines[at + 50 + 2], P("// TARV Waveform 2: FR", 92));
    EXPECT_EQ(lines[at + 75 + 2], P("// TARV Waveform 3:", 92));
}

TEST(SourceGenerator, RynProgramCodeIsByteExact) {
    const std::vector<std::string> lines = Lines(GenerateSource(*RynImage()));
    std::vector<std::string> expected = {
        P("", 46),
        P("// TARV Program Code", 46),
        P("", 46),
        P("// DO NOT EDIT ...", 46),
        P("#include \"halousb.h\"", 44),
        P("#include \"haloregs.h\"", 44),
        P("#include \"Ryn.h\"", 44),
        P("// END DO NOT EDIT", 46),
        P("", 46),
        P("// DO NOT EDIT ...", 39),
        P("const char xdata WaveData[128] =", 37),
        P("{", 39),
        "// Wave 0 ",
        "/* LenBr */ 0x05,     0x17,     0x00,     0x01,     0x01,     0x01,     0x01,     0x07,",
        "/* Opcode*/ 0x0A,     0x01,     0x14,     0x00,     0x00,     0x00,     0x00,     0x00,",
        "/* Output*/ 0x01,     0x03,     0x06,     0x00,     0x00,     0x00,     0x00,     0x07,",
        "/* LFun  */ 0x00,     0x46,     0x00,     0x00,     0x00,     0x00,     0x00,     0x3F,",
    };
    for (const char* wave : {"// Wave 1 ", "// Wave 2 ", "// Wave 3 "}) {
        expected.push_back(wave);
        for (const char* label : {"/* LenBr */", "/* Opcode*/", "/* Output*/", "/* LFun  */"}) {
            expected.push_back(std::string(label) + " 0x00,     0x00,     0x00,     0x00,     "
                                                    "0x00,     0x00,     0x00,     0x00,");
        }
    }
    const std::vector<std::string> rest = {
        P("};", 23),
        P("// END DO NOT EDIT", 23),
        P("", 65),
        P("// DO NOT EDIT ...", 65),
        P("const char xdata InitData[7] =", 65),
        P("{", 65),
        P("/* Regs  */ 0x40,0x02,0x01,0x07,0xE6,0x1B,0x00", 51),
        P("};", 65),
        P("// END DO NOT EDIT", 65),
        P("", 65),
        P("// DO NOT EDIT ...", 91),
        "TarvInit(void)",
        "{",
        "\tunsigned char xdata *Source;",
        "\tunsigned char xdata *Dest;",
        "\tunsigned int x;",
        "",
        "\tABORT = 0;\t\t\t\t// abort any pending operation",
        "\tREADY = InitData[0];",
        "\tCTLOUTCFG = InitData[1];",
        "\tIDLE_CS = InitData[2];",
        "\tIDLE_CTLOUT = InitData[3];",
        "\tIFCONFIG = InitData[4];",
        "\tWFSELECT = InitData[5];",
        "\tABSETUP |= InitData[6];",
        "",
        "\tSource = WaveData;\t\t// Transfer the TARV Tool generated data",
        "\tDest = &WFDESC[0];",
        "",
        "\tfor (x = 0; x < 128; x++)",
        "\t\t\t*Dest++ = *Source++;",
        "",
        "\tINT4SETUP = INT4SFC | INT4_INTERNAL; // setup INT4 as internal source",
        "//\tGENIE = 0x01; // Enable TARV interrupt ",
        "\tEIEX4 = 0x01;",
        "\tPORTSETUP |= 0x01;",
        "}",
        P("// END DO NOT EDIT", 91),
        "",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    // The program code is the end of the file: 4 header, 38 name, 4 x 25 table lines before it.
    ASSERT_EQ(lines.size(), 142 + expected.size());
    EXPECT_EQ(Slice(lines, 142, expected.size()), expected);
}

std::unique_ptr<DataImage> Ryn2Image() {
    auto image = ClearedImage();
    TARV_SetU32(image->ChipFamily, 1);
    image->EnabledBanks = 2;
    const uint8_t init[7] = {0xC0, 0x85, 0x00, 0xF0, 0xEE, 0x4E, 0x00};
    std::memcpy(image->InitData, init, sizeof init);
    SetWave(*image, 0, 0,
            {{0x03, 0x26, 0xF1, 0x00},
             {0x88, 0x21, 0x30, 0xB9},
             {0xFF, 0x04, 0x00, 0x00},
             {},
             {},
             {},
             {},
             {0x07, 0x00, 0xF0, 0x3F}});
    const uint8_t flow0[9] = {0x81, 0x3A, 0xF0, 0xF1, 0x5A, 0xC3, 0x01, 0x10, 0x02};
    std::memcpy(image->BankImage[0].FlowStates[0], flow0, 9);
    const uint8_t flow13[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::memcpy(image->BankImage[1].FlowStates[3], flow13, 9);
    image->BankImage[1].WaveDescriptor[2].LFun[7] = 0xAB;
    SetName(image->BankImage[0].WaveName[0], "SngRd");
    const char* ctl[6] = {"nCS", "nRD", "nWR", "ALE", "Ctl-NoOp", "Ctl-NoOp"};
    for (unsigned n = 0; n < 6; ++n) {
        SetName(image->CtlName[n], ctl[n]);
        SetName(image->RdyName[n], "Rdy-NoOp");
    }
    SetName(image->RdyName[1], "ReadyOneLong");
    // The last field of the image without a terminator: a name reader must stop at its end.
    std::memcpy(image->IntReadyName, "ABCDEFGHIJKLMNOPQRSTUVWXY", ImageNameSize);
    return image;
}

TEST(SourceGenerator, Ryn2HeaderAndTableAreByteExact) {
    const std::vector<std::string> lines = Lines(GenerateSource(*Ryn2Image()));
    const std::vector<std::string> header = {
        P("// This program configures the Timed Access Routing Vector (TARV) for RYN2.", 82),
        P("// Please do not modify sections of text which are marked as \"DO NOT EDIT ...\". ", 80),
        P("//", 82),
        P("// DO NOT EDIT ...", 36),
        P("// TARV Initialization", 36),
        P("// Interface Timing      Sync", 38),
        P("// Internal Ready Init   IntRdy=1", 38),
        P("// CTL Out Tristate-able Tristate", 38),
        P("// SingleWrite WF Select     1", 35),
        P("// SingleRead WF Select      0", 35),
        P("// FifoWrite WF Select       3", 35),
        P("// FifoRead WF Select        2", 35),
        P("// Data Bus Idle Drive   Tristate", 38),
        P("// END DO NOT EDIT", 36),
        P("", 36),
    };
    EXPECT_EQ(Slice(lines, 0, header.size()), header);
    EXPECT_EQ(lines[IndexOf(lines, "// RDY1")], P("// RDY1     = ReadyOne", 29));
    EXPECT_EQ(lines[IndexOf(lines, "// IntReady")], P("// IntReady = ABCDEFGH", 29));

    const std::vector<std::string> table = {
        Row("// AddrMode ",
            {"Same Val", "Same Val", "Same Val", "Same Val", "Same Val", "Same Val", "Same Val"}),
        Row("// DataMode ",
            {"Activate", "NO Data", "NO Data", "NO Data", "NO Data", "NO Data", "NO Data"}),
        Row("// NextData ",
            {"NextData", "SameData", "NextData", "SameData", "SameData", "SameData", "SameData"}),
        Row("// Int Trig ", {"No Int", "No Int", "No Int", "No Int", "No Int", "No Int", "No Int"}),
        Row("// IF/Wait  ",
            {"Wait 3", "IF", "Wait 255", "Wait 256", "Wait 256", "Wait 256", "Wait 256"}),
        Row("//   Term A ", {" ", "ABCDEFGH"}),
        Row("//   LFunc  ", {" ", "XOR"}),
        Row("//   Term B ", {" ", "ReadyOne"}),
        Row("// Branch1  ", {" ", "Then 1"}),
        Row("// Branch0  ", {" ", "Else 0"}),
        Row("// Re-Exec  ", {" ", "Yes"}),
        Row("// Sngl/CRC ",
            {"Sngl/CRC", "Default", "Default", "Default", "Default", "Default", "Default"}),
        // Tri-state: "z" where the line is not driven; CTL4 and CTL5 do not exist.
        CtlRow("nCS", "10zzzzz0"),
        CtlRow("nRD", "00zzzzz0"),
        CtlRow("nWR", "0zzzzzz0"),
        CtlRow("ALE", "0zzzzzz0"),
        CtlRow("Ctl-NoOp", "        "),
        CtlRow("Ctl-NoOp", "        "),
        P("//", 23),
        P("// END DO NOT EDIT", 23),
    };
    const size_t at = IndexOf(lines, "// TARV Waveform 0: SngRd") + 5;
    EXPECT_EQ(Slice(lines, at, table.size()), table);
}

TEST(SourceGenerator, Ryn2ArraysAndRoutineAreByteExact) {
    const std::vector<std::string> lines = Lines(GenerateSource(*Ryn2Image()));
    const std::string zeros = " 0x00,     0x00,     0x00,     0x00,     0x00,     0x00,     "
                              "0x00,     0x00,";
    size_t at = IndexOf(lines, "const char xdata WaveData[128]");
    EXPECT_EQ(lines[at - 1], P("// DO NOT EDIT ...", 39));
    EXPECT_EQ(lines[at], P("const char xdata WaveData[128] =", 37));
    const std::vector<std::string> flow0 = {
        P("};", 23),
        P("// END DO NOT EDIT", 23),
        P("", 23),
        P("// DO NOT EDIT ...", 39),
        P("const char xdata FlowStates[36] =", 36),
        P("{", 39),
        "/* Wave 0 FlowStates */ 0x81,0x3A,0xF0,0xF1,0x5A,0xC3,0x01,0x10,0x02,",
        "/* Wave 1 FlowStates */ 0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,",
        "/* Wave 2 FlowStates */ 0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,",
        "/* Wave 3 FlowStates */ 0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,",
        P("};", 23),
        P("// END DO NOT EDIT", 23),
        P("", 23),
        P("// DO NOT EDIT ...", 39),
        P("const char xdata WaveData1[128] =", 38),
    };
    EXPECT_EQ(Slice(lines, at + 22, flow0.size()), flow0);
    at = IndexOf(lines, "const char xdata WaveData1[128]");
    EXPECT_EQ(lines[at + 16], "/* LFun  */" + zeros.substr(0, zeros.size() - 5) + "0xAB,");
    at = IndexOf(lines, "const char xdata FlowStates1[36]");
    EXPECT_EQ(lines[at], P("const char xdata FlowStates1[36] =", 37));
    EXPECT_EQ(lines[at + 5],
              "/* Wave 3 FlowStates */ 0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,");

    // RYN2 has no line of spaces ahead of the register values.
    at = IndexOf(lines, "const char xdata InitData[7]");
    const std::vector<std::string> init = {
        P("", 23),
        P("// DO NOT EDIT ...", 65),
        P("const char xdata InitData[7] =", 65),
        P("{", 65),
        P("/* Regs  */ 0xC0,0x85,0x00,0xF0,0xEE,0x4E,0x00", 51),
        P("};", 65),
        P("// END DO NOT EDIT", 65),
        P("", 65),
    };
    EXPECT_EQ(Slice(lines, at - 2, init.size()), init);

    // The routine: 92 lines to the end of the file; its statements in their fixed order.
    const size_t routine = at + 6;
    ASSERT_EQ(lines.size() - routine, 92u);
    EXPECT_EQ(Slice(lines, routine, 5),
              (std::vector<std::string>{"// TO DO: You may add additional code below.", "",
                                        "void TarvInit( void )", "{", "  BYTE i;"}));
    EXPECT_EQ(lines[lines.size() - 2], "}");
    EXPECT_EQ(lines.back(), " ");
    std::vector<std::string> statements;
    for (size_t i = routine + 5; i < lines.size() - 2; ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("//") || line.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        statements.push_back(line.substr(0, line.find("  //")));
    }
    const std::vector<std::string> expectedStatements = {
        "  IFCONFIG = 0xEE;",
        "  TARVABORT = 0xFF;",
        "  TARVREADYCFG = InitData[ 0 ];",
        "  TARVCTLCFG = InitData[ 1 ];",
        "  TARVIDLECS = InitData[ 2 ];",
        "  TARVIDLECTL = InitData[ 3 ];",
        "  TARVWFSELECT = InitData[ 5 ];",
        "  TARVREADYSTAT = InitData[ 6 ];",
        "  AUTOPTRSETUP = 0x07;",
        "  AUTOPTRH1 = MSB( &WaveData );",
        "  AUTOPTRL1 = LSB( &WaveData );",
        "  AUTOPTRH2 = 0xE4;",
        "  AUTOPTRL2 = 0x00;",
        "  for ( i = 0x00; i < 128; i++ )",
        "  {",
        "    EXTAUTODAT2 = EXTAUTODAT1;",
        "  }",
        "  PORTCCFG = 0xFF;",
        "  OEC = 0xFF;",
        "  PORTECFG |= 0x80;",
        "  OEE |= 0x80;",
        "  SYNCDELAY;",
        "  TARVADRH = 0x00;",
        "  SYNCDELAY;",
        "  TARVADRL = 0x00;",
        "  FLOWSTATE = FlowStates[ 0 ];",
        "  FLOWLOGIC = FlowStates[ 1 ];",
        "  FLOWEQ0CTL = FlowStates[ 2 ];",
        "  FLOWEQ1CTL = FlowStates[ 3 ];",
        "  FLOWHOLDOFF = FlowStates[ 4 ];",
        "  FLOWSTB = FlowStates[ 5 ];",
        "  FLOWSTBEDGE = FlowStates[ 6 ];",
        "  FLOWSTBHPERIOD = FlowStates[ 7 ];",
    };
    EXPECT_EQ(statements, expectedStatements);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "  TARVABORT = 0xFF;  // abort any waveforms pending"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "// Configure TARV FlowStates registers for Wave 0 of WaveData"),
              lines.end());
}

std::string WaitCell(uint8_t lenBr) {
    auto image = ClearedImage();
    image->BankImage[0].WaveDescriptor[0].LenBr[3] = lenBr;
    const std::vector<std::string> lines = Lines(GenerateSource(*image));
    const std::string& row = lines[IndexOf(lines, "// IF/Wait  ")];
    return row.substr(12 + 3 * 10, 8);
}

TEST(SourceGenerator, WaitCellShowsTheLengthLeftAligned) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "Wait 256"}, {1, "Wait 1  "}, {5, "Wait 5  "}, {42, "Wait 42 "}, {255, "Wait 255"}};
    for (const auto& [lenBr, cell] : cases) {
        EXPECT_EQ(WaitCell(lenBr), cell) << int(lenBr);
    }
}

std::vector<std::string> ArrayNames(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with("const char xdata ")) {
            names.push_back(line.substr(17, line.find('[') - 17));
        }
    }
    return names;
}

TEST(SourceGenerator, WritesTheArraysOfTheEnabledBanksAndNoMore) {
    struct TCase {
        uint32_t Family;
        uint8_t Banks;
        std::vector<std::string> Arrays;
    };
    const std::vector<std::string> eight = {"WaveData",  "WaveData1", "WaveData2",
                                            "WaveData3", "WaveData4", "WaveData5",
                                            "WaveData6", "WaveData7", "InitData"};
    const TCase cases[] = {
        {0, 0, {"InitData"}},
        {0, 1, {"WaveData", "InitData"}},
        {0, 3, {"WaveData", "WaveData1", "WaveData2", "InitData"}},
        {0, 8, eight},
        // More banks than the image holds: the eight it has, nothing read beyond them.
        {0, 9, eight},
        {0, 255, eight},
        {1, 0, {"InitData"}},
        {1,
         3,
         {"WaveData", "FlowStates", "WaveData1", "FlowStates1", "WaveData2", "FlowStates2",
          "InitData"}},
        {1,
         200,
         {"WaveData", "FlowStates", "WaveData1", "FlowStates1", "WaveData2", "FlowStates2",
          "WaveData3", "FlowStates3", "WaveData4", "FlowStates4", "WaveData5", "FlowStates5",
          "WaveData6", "FlowStates6", "WaveData7", "FlowStates7", "InitData"}},
    };
    for (const TCase& c : cases) {
        auto image = ClearedImage();
        TARV_SetU32(image->ChipFamily, c.Family);
        image->EnabledBanks = c.Banks;
        EXPECT_EQ(ArrayNames(GenerateSource(*image)), c.Arrays)
            << "family " << c.Family << ", banks " << int(c.Banks);
    }
}

TEST(SourceGenerator, ChipFamilySelectsTheTemplate) {
    for (const uint32_t family : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        auto image = ClearedImage();
        TARV_SetU32(image->ChipFamily, family);
        const std::string text = GenerateSource(*image);
        const bool ryn2 = family != 0;
        EXPECT_EQ(text.find("// Data Bus Width") != std::string::npos, !ryn2) << family;
        EXPECT_EQ(text.find("#include \"Ryn.h\"") != std::string::npos, !ryn2) << family;
        EXPECT_EQ(text.find("// Re-Exec  ") != std::string::npos, ryn2) << family;
        EXPECT_EQ(text.find("// Sngl/CRC ") != std::string::npos, ryn2) << family;
        EXPECT_EQ(text.find("void TarvInit( void )") != std::string::npos, ryn2) << family;
    }
}

// ---- Writing the file -----------------------------------------------------------------------

class SourceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = std::filesystem::temp_directory_path() /
              ("tarv_gen_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // The folder holds exactly these file names (no temporary file left behind).
    void ExpectFolderHolds(std::vector<std::string> names) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }

    std::filesystem::path Dir;
};

TEST_F(SourceFileTest, ReplacesAnExistingFileAsAWholeAndKeepsItsMode) {
    const auto path = Dir / "TARV.c";
    Write(path, std::string(100000, 'x'));
    ::chmod(path.c_str(), 0640);
    auto image = RynImage();
    ASSERT_TRUE(WriteSourceFile(*image, path.string()));
    EXPECT_EQ(Read(path), GenerateSource(*image));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ExpectFolderHolds({"TARV.c"});

    // A name as long as a folder entry may be still leaves room for the temporary file.
    const std::string longName = std::string(253, 'n') + ".c";
    ASSERT_TRUE(WriteSourceFile(*image, (Dir / longName).string()));
    EXPECT_EQ(Read(Dir / longName), GenerateSource(*image));
    ExpectFolderHolds({"TARV.c", longName});
}

// Writing through a symbolic link replaces the file it leads to and keeps the link; the new file
// is made in the target's folder, so nothing is left beside the link.
TEST_F(SourceFileTest, WritesThroughSymbolicLinksAndKeepsThem) {
    namespace fs = std::filesystem;
    fs::create_directories(Dir / "work");
    fs::create_directories(Dir / "store");
    const fs::path target = Dir / "store" / "TARV.c";
    struct TCase {
        const char* Name;
        std::vector<std::pair<fs::path, fs::path>> Links; // link, its text
        bool TargetExists;
    };
    const TCase cases[] = {
        {"relative", {{Dir / "work" / "TARV.c", "../store/TARV.c"}}, true},
        {"absolute", {{Dir / "work" / "TARV.c", target}}, true},
        {"chain",
         {{Dir / "work" / "TARV.c", "hop.c"}, {Dir / "work" / "hop.c", "../store/TARV.c"}},
         true},
        {"dangling", {{Dir / "work" / "TARV.c", "../store/TARV.c"}}, false},
    };
    auto image = RynImage();
    for (const TCase& c : cases) {
        fs::remove_all(Dir / "work");
        fs::remove_all(Dir / "store");
        fs::create_directories(Dir / "work");
        fs::create_directories(Dir / "store");
        if (c.TargetExists) {
            Write(target, "user text");
            ::chmod(target.c_str(), 0600);
        }
        for (const auto& [link, text] : c.Links) {
            fs::create_symlink(text, link);
        }
        ASSERT_TRUE(WriteSourceFile(*image, (Dir / "work" / "TARV.c").string())) << c.Name;
        EXPECT_TRUE(fs::is_symlink(Dir / "work" / "TARV.c")) << c.Name;
        EXPECT_EQ(fs::read_symlink(Dir / "work" / "TARV.c"), c.Links.front().second) << c.Name;
        EXPECT_EQ(Read(target), GenerateSource(*image)) << c.Name;
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "work"), fs::directory_iterator()),
                  std::ptrdiff_t(c.Links.size()))
            << c.Name;
        EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "store"), fs::directory_iterator()), 1)
            << c.Name;
        if (c.TargetExists) {
            EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600)) << c.Name;
        }
    }
}

TEST_F(SourceFileTest, RefusesAShortImageAndLeavesTheFileAlone) {
    const auto path = Dir / "TARV.c";
    Write(path, "user text");
    auto image = RynImage();
    TARV_SetU32(image->ImageLength, ImageSize - 1);
    EXPECT_FALSE(WriteSourceFile(*image, path.string()));
    EXPECT_EQ(Read(path), "user text");
    // A longer length field is accepted.
    TARV_SetU32(image->ImageLength, ImageSize + 100);
    EXPECT_TRUE(WriteSourceFile(*image, path.string()));
}

// A read-only file the user may not write is left alone, though its folder would let a new file
// be renamed over it. Written as an ordinary user, since the superuser may write any file.
TEST_F(SourceFileTest, RefusesAFileThatCannotBeOpenedForWriting) {
    const auto path = Dir / "TARV.c";
    Write(path, "user text");
    ::chmod(path.c_str(), 0444);
    std::filesystem::permissions(Dir, std::filesystem::perms::all);
    const auto image = RynImage();
    // The folder is open to that user: a new file can be written there.
    const std::string other = (Dir / "other.c").string();
    ASSERT_EQ(test::RunUnprivileged([&] { return WriteSourceFile(*image, other); }), true);
    std::filesystem::remove(other);

    const std::string target = path.string();
    EXPECT_EQ(test::RunUnprivileged([&] { return WriteSourceFile(*image, target); }), false);
    EXPECT_EQ(Read(path), "user text");
    ExpectFolderHolds({"TARV.c"});
}

TEST_F(SourceFileTest, FailsWithoutLeavingAnythingWhenTheTargetCannotBeWritten) {
    std::filesystem::create_directories(Dir / "sub");
    // Links that lead to no file that could be written: a loop, and a link to a folder.
    std::filesystem::create_symlink("loop.c", Dir / "loop.c");
    std::filesystem::create_symlink("sub", Dir / "folder.c");
    auto image = RynImage();
    for (const std::string& path : {(Dir / "missing" / "TARV.c").string(), (Dir / "sub").string(),
                                    (Dir / "sub" / "").string(), std::string(),
                                    (Dir / "loop.c").string(), (Dir / "folder.c").string()}) {
        EXPECT_FALSE(WriteSourceFile(*image, path)) << path;
    }
    ExpectFolderHolds({"sub", "loop.c", "folder.c"});
    EXPECT_TRUE(std::filesystem::is_empty(Dir / "sub"));
}

// ---- The plug-in's job behind its dialog ----------------------------------------------------

TEST(ExportIdentity, FillsTheRecordOnlyForALargeEnoughOne) {
    EXPECT_EQ(GetExportIdentity(nullptr), 0);
    for (const uint32_t size : {0u, 343u, 344u, 1000u}) {
        PlugInIdentity identity;
        std::memset(&identity, 0x5A, sizeof identity);
        identity.Size = size;
        const bool accepted = size >= 344;
        EXPECT_EQ(GetExportIdentity(&identity), accepted ? 1 : 0) << size;
        if (!accepted) {
            EXPECT_EQ(identity.Size, size);
            EXPECT_EQ(identity.Flags, 0x5A5A5A5Au);
            continue;
        }
        EXPECT_EQ(identity.Size, 344u);
        EXPECT_EQ(identity.Flags, uint32_t(PlugInExport));
        EXPECT_STREQ(identity.Name, "Export to TARV.c file");
        EXPECT_STREQ(identity.Description, "Export TARV data to a new or existing TARV.c file");
        // Zero-padded to the end of both fields.
        EXPECT_EQ(std::count(identity.Name, identity.Name + 80, '\0'), 80 - 21);
        EXPECT_EQ(std::count(identity.Description, identity.Description + 256, '\0'), 256 - 49);
    }
}

TEST_F(SourceFileTest, ExecuteChecksTheImageAsksForTheFileAndWritesIt) {
    const std::string path = (Dir / "out.c").string();
    int asked = 0;
    auto choose = [&]() -> std::optional<std::string> {
        ++asked;
        return path;
    };
    auto cancel = [&]() -> std::optional<std::string> {
        ++asked;
        return std::nullopt;
    };

    EXPECT_EQ(ExecuteExport(nullptr, choose), 0);
    auto image = RynImage();
    TARV_SetU32(image->ImageLength, ImageSize - 1);
    EXPECT_EQ(ExecuteExport(image.get(), choose), 0);
    EXPECT_EQ(TARV_GetU32(image->ImageLength), uint32_t(ImageSize - 1));
    EXPECT_EQ(asked, 0);

    TARV_SetU32(image->ImageLength, 5000);
    EXPECT_EQ(ExecuteExport(image.get(), cancel), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(TARV_GetU32(image->ImageLength), uint32_t(ImageSize));
    ExpectFolderHolds({});

    EXPECT_EQ(ExecuteExport(image.get(), choose), 1);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Read(path), GenerateSource(*image));

    const std::string unwritable = (Dir / "no" / "such.c").string();
    EXPECT_EQ(ExecuteExport(image.get(), [&] { return std::optional(unwritable); }), 0);
}

} // namespace
} // namespace tarv
