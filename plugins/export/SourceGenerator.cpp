#include "SourceGenerator.h"

#include "Format.h"
#include "ImageBits.h"
#include "ImageFields.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

namespace tarv {

namespace {

using namespace imagebits;

bool Has(unsigned byte, unsigned mask) {
    return (byte & mask) != 0;
}

// ---- Word tables ----------------------------------------------------------------------------

constexpr const char* TimingWords[] = {"Async", "Sync"};
constexpr const char* BusWidthWords[] = {"8 BIT", "16 BIT"};
constexpr const char* IntReadyWords[] = {"IntRdy=0", "IntRdy=1"};
constexpr const char* CtlModeWords[] = {"Binary", "Tristate"};
constexpr const char* IdleDriveWords[] = {"Tristate", "Driven"};
constexpr const char* CtlDriveWords[] = {"CMOS", "Op Drain"};
constexpr const char* AddressWords[] = {"Same Val", "Inc Val"};
constexpr const char* DataWords[] = {"NO Data", "Activate"};
constexpr const char* NextWords[] = {"SameData", "NextData"};
constexpr const char* InterruptWords[] = {"No Int", "Trig Int"};
constexpr const char* LogicWords[] = {"AND", "OR", "XOR", "!A AND B"};
constexpr const char* ThenWords[] = {"Then 0", "Then 1", "Then 2", "Then 3",
                                     "Then 4", "Then 5", "Then 6", "ThenIdle"};
constexpr const char* ElseWords[] = {"Else 0", "Else 1", "Else 2", "Else 3",
                                     "Else 4", "Else 5", "Else 6", "ElseIdle"};
constexpr const char* YesNoWords[] = {"No", "Yes"};
constexpr const char* SingleWords[] = {"Default", "Sngl/CRC"};

// ---- The source writer ----------------------------------------------------------------------

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view DoNotEdit = "// DO NOT EDIT ...";
constexpr std::string_view EndDoNotEdit = "// END DO NOT EDIT";

class TSourceWriter {
public:
    explicit TSourceWriter(const DataImage& image)
        : Image(image), Ryn2(TARV_GetU32(image.ChipFamily) != 0) {
        Out.reserve(Ryn2 ? 20000 : 14000);
    }

    std::string Generate() {
        WriteFileHeader();
        WriteInitComments();
        WriteNameComments();
        for (unsigned w = 0; w < ImageWformCount; ++w) {
            WriteWaveformTable(w);
        }
        WriteProgramHeading();
        // An EnabledBanks above the eight banks of the image writes the eight it holds.
        const unsigned banks = std::min<unsigned>(Image.EnabledBanks, ImageBankCount);
        for (unsigned bank = 0; bank < banks; ++bank) {
            WriteBankArrays(bank);
        }
        WriteInitData();
        if (Ryn2) {
            WriteRyn2Routine();
        } else {
            WriteRynRoutine();
        }
        return std::move(Out);
    }

private:
    // One line: `format` with its arguments, then spaces up to `padTo` counted on the format
    // string before substitution (so substitutions longer or shorter than their codes make the
    // line longer or shorter than `padTo`), then the line end. A name field is printed with a
    // precision of at most 8, so a field without a terminator is never read past its 25 bytes.
    [[gnu::format(printf, 3, 4)]] void Line(size_t padTo, const char* format, ...) {
        std::va_list args;
        va_start(args, format);
        AppendFormatV(Out, format, args);
        va_end(args);
        const size_t length = std::strlen(format);
        if (length < padTo) {
            Out.append(padTo - length, ' ');
        }
        Out.append(LineEnd);
    }

    // A line of fixed text followed by spaces up to `padTo`.
    void Padded(std::string_view text, size_t padTo, std::string_view end = LineEnd) {
        Out.append(text);
        if (text.size() < padTo) {
            Out.append(padTo - text.size(), ' ');
        }
        Out.append(end);
    }

    // A line of fixed text, written as it is.
    void Text(std::string_view text) {
        Out.append(text);
        Out.append(LineEnd);
    }

    void Spaces(size_t count) {
        Out.append(count, ' ');
        Out.append(LineEnd);
    }

    const TARVWaveDescriptor& Descriptor(unsigned bank, unsigned w) const {
        return Image.BankImage[bank].WaveDescriptor[w];
    }

    // The banner at the top of the file, worded per family.
    void WriteFileHeader() {
        if (!Ryn2) {
            // These four lines end with a carriage return of their own ahead of the line end.
            const std::pair<std::string_view, size_t> lines[] = {
                {"//", 91},
                {"// This program configures the Timed Access Relay Vector (TARV) on the HaloUSB "
                 "RYN chip.",
                 91},
                {"// Please do not modify sections of text which are marked as \"DO NOT EDIT "
                 "...\".",
                 89},
                {"//", 91},
            };
            for (const auto& [text, padTo] : lines) {
                Padded(text, padTo, "\r\r\n");
            }
        } else {
            Padded("// This program configures the Timed Access Routing Vector (TARV) for RYN2.",
                   82);
            Padded("// Please do not modify sections of text which are marked as \"DO NOT EDIT "
                   "...\". ",
                   80);
            Padded("//", 82);
        }
    }

    // The interface settings from InitData, as words.
    void WriteInitComments() {
        const uint8_t* init = Image.InitData;
        constexpr size_t pad = 36;
        Padded(DoNotEdit, pad);
        Padded("// TARV Initialization", pad);
        Line(pad, "// Interface Timing      %-8.8s",
             TimingWords[Has(init[InitReady], ReadySyncRdy)]);
        if (!Ryn2) {
            Line(pad, "// Data Bus Width        %-8.8s",
                 BusWidthWords[Has(init[InitIfConfig], IfcGState)]);
        }
        Line(pad, "// Internal Ready Init   %-8.8s",
             IntReadyWords[Has(init[InitReady], ReadyIntReadyInit)]);
        Line(pad, "// CTL Out Tristate-able %-8.8s",
             CtlModeWords[Has(init[InitCtlOutCfg], CtlCfgTristatable)]);
        const std::uint8_t select = init[InitWfSelect];
        Line(pad, "// SingleWrite WF Select     %u", WfSelectOf(select, 1));
        Line(pad, "// SingleRead WF Select      %u", WfSelectOf(select, 0));
        Line(pad, "// FifoWrite WF Select       %u", WfSelectOf(select, 3));
        Line(pad, "// FifoRead WF Select        %u", WfSelectOf(select, 2));
        Line(pad, "// Data Bus Idle Drive   %-8.8s",
             IdleDriveWords[Has(init[InitIdleCs], IdleCsDriven)]);
        Padded(EndDoNotEdit, pad);
        Spaces(pad);
    }

    // The names of bank 0's waveforms, the CTL outputs with their drive, and the RDY list. The
    // lines number their entries with %u, one character longer than the digit it prints, so they
    // pad one further.
    void WriteNameComments() {
        const TARVBankImage& bank0 = Image.BankImage[0];
        Padded(DoNotEdit, 25);
        Padded("// TARV Wave Names", 25);
        for (unsigned w = 0; w < ImageWformCount; ++w) {
            Line(25 + 1, "// Wave %u   = %-8.8s", w, bank0.WaveName[w]);
        }
        Spaces(25);

        Padded("// TARV Ctrl Outputs   Level", 31);
        for (unsigned n = 0; n < ImageCtlNameCount; ++n) {
            Line(31 + 1, "// CTL %u    = %-8.8s %-8.8s", n, Image.CtlName[n],
                 CtlDriveWords[Has(Image.InitData[InitCtlOutCfg], CtlCfgOpenDrain(n))]);
        }
        Spaces(31);

        Padded("// TARV Rdy Inputs", 27);
        for (unsigned n = 0; n < ImageRdyNameCount; ++n) {
            Line(27 + 1, "// RDY%u     = %-8.8s", n, Image.RdyName[n]);
        }
        Line(27, "// FIFOFlag = %-8.8s", Image.FifoFlagName);
        Line(27, "// IntReady = %-8.8s", Image.IntReadyName);
        Padded(EndDoNotEdit, 27);
    }

    // A row of cells, one per state column 0..6, behind a 12-character label: the label, seven
    // cells of 8 characters (cut or padded) separated by two spaces, and 11 spaces.
    void CellRow(std::string_view label, const std::array<std::string_view, IdleColumn>& cells) {
        Out.append(label);
        for (unsigned k = 0; k < IdleColumn; ++k) {
            if (k != 0) {
                Out.append(2, ' ');
            }
            const std::string_view cell = cells[k].substr(0, 8);
            Out.append(cell);
            Out.append(8 - cell.size(), ' ');
        }
        Out.append(11, ' ');
        Out.append(LineEnd);
    }

    // The comment table that decodes waveform w of bank 0, column by column.
    void WriteWaveformTable(unsigned w) {
        const TARVWaveDescriptor& d = Descriptor(0, w);
        constexpr size_t pad = 91;
        Padded(DoNotEdit, pad);
        Padded("//", pad);
        Line(pad, "// TARV Waveform %u: %-8.8s", w, Image.BankImage[0].WaveName[w]);
        Padded("//", pad);
        Padded("// Interval     0         1         2         3         4         5         6     "
               "Idle (7)",
               pad);
        Padded("//          _________ _________ _________ _________ _________ _________ _________ "
               "_________",
               pad);
        Padded("//", pad);

        auto isDecision = [&](unsigned k) { return Has(d.Opcode[k], OpDecision); };
        auto row = [&](std::string_view label, auto cell) {
            std::array<std::string_view, IdleColumn> cells;
            for (unsigned k = 0; k < IdleColumn; ++k) {
                cells[k] = cell(k);
            }
            CellRow(label, cells);
        };
        auto decisionOnly = [&](auto cell) {
            return [&, cell](unsigned k) -> std::string_view {
                return isDecision(k) ? std::string_view(cell(k)) : std::string_view(" ");
            };
        };

        std::array<std::string, IdleColumn> waits;
        for (unsigned k = 0; k < IdleColumn; ++k) {
            if (isDecision(k)) {
                waits[k] = "IF";
            } else if (d.LenBr[k] != 0) {
                AppendFormat(waits[k], "Wait %-3d", d.LenBr[k]);
            } else {
                waits[k] = "Wait 256";
            }
        }

        row("// AddrMode ", [&](unsigned k) { return AddressWords[Has(d.Opcode[k], OpIncAddr)]; });
        row("// DataMode ", [&](unsigned k) { return DataWords[Has(d.Opcode[k], OpDataActive)]; });
        row("// NextData ", [&](unsigned k) { return NextWords[Has(d.Opcode[k], OpNextData)]; });
        row("// Int Trig ",
            [&](unsigned k) { return InterruptWords[Has(d.Opcode[k], OpIntTrigger)]; });
        row("// IF/Wait  ", [&](unsigned k) { return std::string_view(waits[k]); });
        row("//   Term A ",
            decisionOnly([&](unsigned k) { return ImageRdyListName(Image, TermAOf(d.LFun[k])); }));
        row("//   LFunc  ",
            decisionOnly([&](unsigned k) { return LogicWords[LFuncOf(d.LFun[k])]; }));
        row("//   Term B ",
            decisionOnly([&](unsigned k) { return ImageRdyListName(Image, TermBOf(d.LFun[k])); }));
        row("// Branch1  ",
            decisionOnly([&](unsigned k) { return ThenWords[BranchOn1Of(d.LenBr[k])]; }));
        row("// Branch0  ",
            decisionOnly([&](unsigned k) { return ElseWords[BranchOn0Of(d.LenBr[k])]; }));
        if (Ryn2) {
            row("// Re-Exec  ",
                decisionOnly([&](unsigned k) { return YesNoWords[ReExecuteOf(d.LenBr[k])]; }));
            row("// Sngl/CRC ", [&](unsigned k) {
                return Has(d.Opcode[k], OpSingleData) ? SingleWords[Has(d.Opcode[k], OpNextData)]
                                                      : SingleWords[0];
            });
        }

        const bool tristate = Has(Image.InitData[InitCtlOutCfg], CtlCfgTristatable);
        for (unsigned n = 0; n < ImageCtlNameCount; ++n) {
            std::array<const char*, ImageStateColumns> cells;
            for (unsigned k = 0; k < ImageStateColumns; ++k) {
                const unsigned output = d.Output[k];
                if (tristate && n >= TristateCtlLines) {
                    cells[k] = " ";
                } else if (tristate && !Has(output, OutEnable(n))) {
                    cells[k] = "z";
                } else {
                    cells[k] = Has(output, OutLevel(n)) ? "1" : "0";
                }
            }
            Line(0,
                 "// %-8.8s %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     "
                 "%5.5s    ",
                 Image.CtlName[n], cells[0], cells[1], cells[2], cells[3], cells[4], cells[5],
                 cells[6], cells[7]);
        }
        Padded("//", 23);
        Padded(EndDoNotEdit, 23);
    }

    // The start of the code: the family's firmware headers.
    void WriteProgramHeading() {
        constexpr size_t pad = 46;
        Spaces(pad);
        Padded("// TARV Program Code", pad);
        Spaces(pad);
        Padded(DoNotEdit, pad);
        if (!Ryn2) {
            Padded("#include \"halousb.h\"", 44);
            Padded("#include \"haloregs.h\"", 44);
            Padded("#include \"Ryn.h\"", 44);
        } else {
            Padded("#include \"ryn2.h\"", 44);
            Padded("#include \"ryn2regs.h\"", 44);
            Padded("#include \"ryn2sdly.h\"     // SYNCDELAY macro", 44);
        }
        Padded(EndDoNotEdit, pad);
        Spaces(pad);
    }

    // One row of a descriptor: its label and the eight bytes, each followed by a comma.
    void ByteRow(const char* label, const uint8_t (&b)[ImageStateColumns]) {
        Line(0,
             "%s 0x%02X,     0x%02X,     0x%02X,     0x%02X,"
             "     0x%02X,     0x%02X,     0x%02X,     0x%02X,",
             label, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    }

    // The descriptor array of one bank, and for RYN2 its flow-state array. Bank 0's arrays have
    // no number in their names ("%.0u" prints nothing for 0).
    void WriteBankArrays(unsigned bank) {
        Padded(DoNotEdit, 39);
        Line(41, "const char xdata WaveData%.0u[128] =", bank);
        Padded("{", 39);
        for (unsigned j = 0; j < ImageWformCount; ++j) {
            const TARVWaveDescriptor& d = Descriptor(bank, j);
            Line(0, "// Wave %u ", j);
            ByteRow("/* LenBr */", d.LenBr);
            ByteRow("/* Opcode*/", d.Opcode);
            ByteRow("/* Output*/", d.Output);
            ByteRow("/* LFun  */", d.LFun);
        }
        Padded("};", 23);
        Padded(EndDoNotEdit, 23);
        if (!Ryn2) {
            return;
        }
        Spaces(23);
        Padded(DoNotEdit, 39);
        Line(40, "const char xdata FlowStates%.0u[36] =", bank);
        Padded("{", 39);
        for (unsigned j = 0; j < ImageWformCount; ++j) {
            const uint8_t* f = Image.BankImage[bank].FlowStates[j];
            Line(0,
                 "/* Wave %u FlowStates */ "
                 "0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,",
                 j, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
        }
        Padded("};", 23);
        Padded(EndDoNotEdit, 23);
        Spaces(23);
    }

    // The seven interface register values the routine loads.
    void WriteInitData() {
        constexpr size_t pad = 65;
        if (!Ryn2) {
            Spaces(pad);
        }
        const uint8_t* init = Image.InitData;
        Padded(DoNotEdit, pad);
        Padded("const char xdata InitData[7] =", pad);
        Padded("{", pad);
        Line(pad, "/* Regs  */ 0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X", init[0], init[1],
             init[2], init[3], init[4], init[5], init[6]);
        Padded("};", pad);
        Padded(EndDoNotEdit, pad);
        Spaces(pad);
    }

    // The RYN routine that loads the registers and copies bank 0's descriptors.
    void WriteRynRoutine() {
        Padded(DoNotEdit, 91);
        static constexpr std::string_view body[] = {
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
        };
        for (std::string_view line : body) {
            Text(line);
        }
        Padded(EndDoNotEdit, 91);
        Text("");
    }

    // The RYN2 routine; IFCONFIG is the one value written as a constant rather than read from
    // InitData.
    void WriteRyn2Routine() {
        static constexpr std::string_view head[] = {
            "// TO DO: You may add additional code below.",
            "",
            "void TarvInit( void )",
            "{",
            "  BYTE i;",
            "  ",
            "// Sets up the TARV: the interface mode, the configuration registers, the waveform",
            "// memory, the address lines and the flow state of waveform 0.",
            "  ",
            "// Registers which require a synchronization delay, see section 15.14",
            "//   TARVADRH, TARVADRL                     peripheral address",
            "//   TARVTCB3, TARVTCB2, TARVTCB1, TARVTCB0 transaction count",
            "//   TARVTRIG, TARVIE, TARVIRQ              trigger and interrupt control",
            "//   FIFORESET, FIFOPINPOLAR                FIFO reset and pin polarity",
            "//   INPKTEND, OUTPKTEND                    packet end control",
            "//   EPxFIFOCFG, EPxTARVFLGSEL              endpoint FIFO configuration",
            "//   EPxFIFOPFH:L, EPxBCH:L                 endpoint flag level and byte count",
            "  ",
            "// The RYN's 16-bit transaction count (TARVTCMSB, TARVTCLSB) is replaced on RYN2",
            "// by the 32-bit count in TARVTCB3..TARVTCB0; this routine does not set it.",
            "  ",
            "// The processor reaches the waveform memories only while the interface is in",
            "// TARV mode (IFCFG[1:0] = 10), so IFCONFIG is written before anything else.",
            "  ",
        };
        for (std::string_view line : head) {
            Text(line);
        }
        Line(0, "  IFCONFIG = 0x%02X;", Image.InitData[InitIfConfig]);
        static constexpr std::string_view body[] = {
            "// IFCONFIG fields:",
            "//   IFCLKSRC   bit 7    1 = internal interface clock, 0 = external clock on IFCLK",
            "//   xMHz       bit 6    internal clock frequency, 1 = 48 MHz, 0 = 30 MHz",
            "//   IFCLKOE    bit 5    1 = drive the interface clock out on the IFCLK pin",
            "//   IFCLKPOL   bit 4    1 = invert the interface clock",
            "//   ASYNC      bit 3    1 = asynchronous interface, 0 = synchronous to IFCLK",
            "//   GSTATE     bit 2    1 = show the TARV state on the debug output pins",
            "//   IFCFG[1:0] bits 1-0 10 = TARV mode",
            "// The value above is InitData[ 4 ] of the design this file was generated from.",
            "  ",
            "// Stop any waveform still running before its registers change.",
            "  TARVABORT = 0xFF;  // abort any waveforms pending",
            "  ",
            "// The interface configuration registers, from InitData (IFCONFIG is set above).",
            "  TARVREADYCFG = InitData[ 0 ];",
            "  TARVCTLCFG = InitData[ 1 ];",
            "  TARVIDLECS = InitData[ 2 ];",
            "  TARVIDLECTL = InitData[ 3 ];",
            "  TARVWFSELECT = InitData[ 5 ];",
            "  TARVREADYSTAT = InitData[ 6 ];",
            "  ",
            "// Copy the four waveform descriptors of WaveData into the waveform memory at E400.",
            "  AUTOPTRSETUP = 0x07;  // auto-pointers on, increment both pointers",
            "// Warning: the auto-pointer data registers EXTAUTODAT1 and EXTAUTODAT2 sit at E67B",
            "// and E67C; a pointer that runs across them reads or writes holes, not data.",
            "  AUTOPTRH1 = MSB( &WaveData );  // source: the descriptors of bank 0",
            "  AUTOPTRL1 = LSB( &WaveData );",
            "  AUTOPTRH2 = 0xE4;  // destination: waveform memory at E400",
            "  AUTOPTRL2 = 0x00;",
            "  ",
            "// 128 bytes: the four waveforms of the bank, 32 descriptor bytes each",
            "  for ( i = 0x00; i < 128; i++ )",
            "  {",
            "    EXTAUTODAT2 = EXTAUTODAT1;",
            "  }",
            "  ",
            "// Drive the TARV address lines: ADR7..ADR0 on port C, ADR8 on port E pin 7.",
            "  PORTCCFG = 0xFF;  // port C pins carry ADR7..ADR0",
            "  OEC = 0xFF;  // and are outputs",
            "  PORTECFG |= 0x80;  // port E pin 7 carries ADR8",
            "  OEE |= 0x80;  // and is an output",
            "  ",
            "// To leave the address pins tri-stated instead, use these lines:",
            "//  PORTCCFG = 0x00;",
            "//  OEC = 0x00;",
            "//  PORTECFG &= 0x7F;",
            "//  OEE &= 0x7F;",
            "  ",
            "// Start the TARV address at the beginning of the peripheral's address range.",
            "  SYNCDELAY;",
            "  TARVADRH = 0x00;  // bits 7..1 are always 0",
            "  SYNCDELAY;",
            "  TARVADRL = 0x00;  // point to peripheral address 0x0000",
            "  ",
            "// Configure TARV FlowStates registers for Wave 0 of WaveData",
            "// (another waveform's flow state starts at FlowStates[ 9 * wave ]; the ninth byte",
            "// of each, the data hold time, is not a flow-state register)",
            "  FLOWSTATE = FlowStates[ 0 ];",
            "  FLOWLOGIC = FlowStates[ 1 ];",
            "  FLOWEQ0CTL = FlowStates[ 2 ];",
            "  FLOWEQ1CTL = FlowStates[ 3 ];",
            "  FLOWHOLDOFF = FlowStates[ 4 ];",
            "  FLOWSTB = FlowStates[ 5 ];",
            "  FLOWSTBEDGE = FlowStates[ 6 ];",
            "  FLOWSTBHPERIOD = FlowStates[ 7 ];",
            "}",
            " ",
        };
        for (std::string_view line : body) {
            Text(line);
        }
    }

    const DataImage& Image;
    const bool Ryn2;
    std::string Out;
};

} // namespace

std::string GenerateSource(const DataImage& image) {
    return TSourceWriter(image).Generate();
}

bool WriteSourceFile(const DataImage& image, const std::string& path) {
    if (TARV_GetU32(image.ImageLength) < ImageSize) {
        return false;
    }
    try {
        return ReplaceFile(path, GenerateSource(image));
    } catch (const std::exception&) {
        return false; // out of memory while building the text
    }
}

} // namespace tarv
