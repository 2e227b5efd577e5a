#include "SourceGenerator.h"

#include "ImageFields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

namespace tarv {

namespace {

// ---- A small printf-style formatter --------------------------------------------------------
//
// The templates are printf format strings; only the conversions they use are supported:
// %s and %d / %X with the flags '-' and '0', a width and a precision (%-8.8s, %5.5s, %02X, %-3d,
// %.0d). Arguments are type-checked at run time instead of being passed through varargs.

struct TFmtArg {
    TFmtArg(int value) : IsText(false), Number(value) {}
    TFmtArg(std::string_view text) : IsText(true), Text(text) {}
    TFmtArg(const char* text) : IsText(true), Text(text) {}

    bool IsText;
    int Number = 0;
    std::string_view Text;
};

void AppendPadded(std::string& out, std::string_view text, size_t width, bool leftAlign,
                  char fill) {
    const size_t pad = text.size() < width ? width - text.size() : 0;
    if (!leftAlign) {
        out.append(pad, fill);
    }
    out.append(text);
    if (leftAlign) {
        out.append(pad, ' ');
    }
}

void AppendFormatted(std::string& out, std::string_view fmt, std::initializer_list<TFmtArg> args) {
    auto arg = args.begin();
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i++];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i < fmt.size() && fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        bool leftAlign = false;
        bool zeroFill = false;
        for (; i < fmt.size() && (fmt[i] == '-' || fmt[i] == '0'); ++i) {
            (fmt[i] == '-' ? leftAlign : zeroFill) = true;
        }
        size_t width = 0;
        for (; i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9'; ++i) {
            width = width * 10 + static_cast<size_t>(fmt[i] - '0');
        }
        bool hasPrecision = false;
        size_t precision = 0;
        if (i < fmt.size() && fmt[i] == '.') {
            hasPrecision = true;
            for (++i; i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9'; ++i) {
                precision = precision * 10 + static_cast<size_t>(fmt[i] - '0');
            }
        }
        const char conversion = i < fmt.size() ? fmt[i++] : '\0';
        // The format strings are this file's own constants; a mismatch is a programming error
        // that the byte-exact tests catch, so it prints nothing rather than reading a bad argument.
        if (arg == args.end()) {
            continue;
        }
        const TFmtArg& value = *arg++;
        if (conversion == 's' && value.IsText) {
            std::string_view text = value.Text;
            if (hasPrecision && text.size() > precision) {
                text = text.substr(0, precision);
            }
            AppendPadded(out, text, width, leftAlign, ' ');
        } else if ((conversion == 'd' || conversion == 'X') && !value.IsText) {
            std::array<char, 16> digits{};
            size_t n = 0;
            unsigned magnitude = value.Number < 0 ? 0u - static_cast<unsigned>(value.Number)
                                                  : static_cast<unsigned>(value.Number);
            const unsigned base = conversion == 'X' ? 16 : 10;
            if (!(hasPrecision && precision == 0 && magnitude == 0)) {
                do {
                    digits[n++] = "0123456789ABCDEF"[magnitude % base];
                    magnitude /= base;
                } while (magnitude != 0 && n < digits.size());
            }
            std::string number;
            if (value.Number < 0) {
                number.push_back('-');
            }
            while (n > 0) {
                number.push_back(digits[--n]);
            }
            AppendPadded(out, number, width, leftAlign, zeroFill && !leftAlign ? '0' : ' ');
        }
    }
}

// ---- Image access ---------------------------------------------------------------------------

std::string_view NameText(const char (&field)[ImageNameSize]) {
    return ImageNameText(field);
}

std::string_view RdyListName(const DataImage& image, unsigned term) {
    return ImageRdyListName(image, term);
}

bool Bit(unsigned value, unsigned bit) {
    return ((value >> bit) & 1u) != 0;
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
    // One line: `fmt` with its arguments, then spaces up to `padTo` counted on the format
    // string before substitution (so substitutions longer or shorter than their codes make the
    // line longer or shorter than `padTo`), then the line end.
    void Line(std::string_view fmt, size_t padTo, std::initializer_list<TFmtArg> args = {},
              std::string_view end = LineEnd) {
        AppendFormatted(Out, fmt, args);
        if (fmt.size() < padTo) {
            Out.append(padTo - fmt.size(), ' ');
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
                Line(text, padTo, {}, "\r\r\n");
            }
        } else {
            Line("// This program configures the Timed Access Routing Vector (TARV) for RYN2.", 82);
            Line("// Please do not modify sections of text which are marked as \"DO NOT EDIT "
                 "...\". ",
                 80);
            Line("//", 82);
        }
    }

    // The interface settings from InitData, as words.
    void WriteInitComments() {
        const uint8_t* init = Image.InitData;
        constexpr size_t pad = 36;
        Line(DoNotEdit, pad);
        Line("// TARV Initialization", pad);
        Line("// Interface Timing      %-8.8s", pad, {TimingWords[Bit(init[InitReady], 6)]});
        if (!Ryn2) {
            Line("// Data Bus Width        %-8.8s", pad,
                 {BusWidthWords[Bit(init[InitIfConfig], 2)]});
        }
        Line("// Internal Ready Init   %-8.8s", pad, {IntReadyWords[Bit(init[InitReady], 7)]});
        Line("// CTL Out Tristate-able %-8.8s", pad, {CtlModeWords[Bit(init[InitCtlOutCfg], 7)]});
        const int select = init[InitWfSelect];
        Line("// SingleWrite WF Select     %d", pad, {(select >> 6) & 3});
        Line("// SingleRead WF Select      %d", pad, {(select >> 4) & 3});
        Line("// FifoWrite WF Select       %d", pad, {(select >> 2) & 3});
        Line("// FifoRead WF Select        %d", pad, {select & 3});
        Line("// Data Bus Idle Drive   %-8.8s", pad, {IdleDriveWords[Bit(init[InitIdleCs], 0)]});
        Line(EndDoNotEdit, pad);
        Spaces(pad);
    }

    // The names of bank 0's waveforms, the CTL outputs with their drive, and the RDY list.
    void WriteNameComments() {
        const TARVBankImage& bank0 = Image.BankImage[0];
        Line(DoNotEdit, 25);
        Line("// TARV Wave Names", 25);
        static constexpr std::string_view waveFormats[] = {
            "// Wave 0   = %-8.8s", "// Wave 1   = %-8.8s", "// Wave 2   = %-8.8s",
            "// Wave 3   = %-8.8s"};
        for (unsigned w = 0; w < ImageWformCount; ++w) {
            Line(waveFormats[w], 25, {NameText(bank0.WaveName[w])});
        }
        Spaces(25);

        Line("// TARV Ctrl Outputs   Level", 31);
        static constexpr std::string_view ctlFormats[] = {
            "// CTL 0    = %-8.8s %-8.8s", "// CTL 1    = %-8.8s %-8.8s",
            "// CTL 2    = %-8.8s %-8.8s", "// CTL 3    = %-8.8s %-8.8s",
            "// CTL 4    = %-8.8s %-8.8s", "// CTL 5    = %-8.8s %-8.8s"};
        for (unsigned n = 0; n < ImageCtlNameCount; ++n) {
            Line(
                ctlFormats[n], 31,
                {NameText(Image.CtlName[n]), CtlDriveWords[Bit(Image.InitData[InitCtlOutCfg], n)]});
        }
        Spaces(31);

        Line("// TARV Rdy Inputs", 27);
        static constexpr std::string_view rdyFormats[] = {
            "// RDY0     = %-8.8s", "// RDY1     = %-8.8s", "// RDY2     = %-8.8s",
            "// RDY3     = %-8.8s", "// RDY4     = %-8.8s", "// RDY5     = %-8.8s"};
        for (unsigned n = 0; n < ImageRdyNameCount; ++n) {
            Line(rdyFormats[n], 27, {NameText(Image.RdyName[n])});
        }
        Line("// FIFOFlag = %-8.8s", 27, {NameText(Image.FifoFlagName)});
        Line("// IntReady = %-8.8s", 27, {NameText(Image.IntReadyName)});
        Line(EndDoNotEdit, 27);
    }

    // A row of seven cells, one per state column 0..6, behind a 12-character label: the label,
    // seven "%-8.8s" separated by two spaces, and 11 spaces.
    void CellRow(std::string_view label, const std::array<std::string_view, 7>& cells) {
        Out.append(label);
        for (unsigned k = 0; k < 7; ++k) {
            if (k != 0) {
                Out.append(2, ' ');
            }
            AppendPadded(Out, cells[k].substr(0, 8), 8, true, ' ');
        }
        Out.append(11, ' ');
        Out.append(LineEnd);
    }

    // The comment table that decodes waveform w of bank 0, column by column.
    void WriteWaveformTable(unsigned w) {
        const TARVWaveDescriptor& d = Descriptor(0, w);
        constexpr size_t pad = 91;
        Line(DoNotEdit, pad);
        Line("//", pad);
        Line("// TARV Waveform %d: %-8.8s", pad,
             {static_cast<int>(w), NameText(Image.BankImage[0].WaveName[w])});
        Line("//", pad);
        Line("// Interval     0         1         2         3         4         5         6     "
             "Idle (7)",
             pad);
        Line("//          _________ _________ _________ _________ _________ _________ _________ "
             "_________",
             pad);
        Line("//", pad);

        auto isDecision = [&](unsigned k) { return Bit(d.Opcode[k], 0); };
        auto row = [&](std::string_view label, auto cell) {
            std::array<std::string_view, 7> cells;
            for (unsigned k = 0; k < 7; ++k) {
                cells[k] = cell(k);
            }
            CellRow(label, cells);
        };
        auto decisionOnly = [&](auto cell) {
            return [&, cell](unsigned k) -> std::string_view {
                return isDecision(k) ? std::string_view(cell(k)) : std::string_view(" ");
            };
        };

        std::array<std::string, 7> waits;
        for (unsigned k = 0; k < 7; ++k) {
            if (isDecision(k)) {
                waits[k] = "IF";
            } else if (d.LenBr[k] != 0) {
                AppendFormatted(waits[k], "Wait %-3d", {static_cast<int>(d.LenBr[k])});
            } else {
                waits[k] = "Wait 256";
            }
        }

        row("// AddrMode ", [&](unsigned k) { return AddressWords[Bit(d.Opcode[k], 3)]; });
        row("// DataMode ", [&](unsigned k) { return DataWords[Bit(d.Opcode[k], 1)]; });
        row("// NextData ", [&](unsigned k) { return NextWords[Bit(d.Opcode[k], 2)]; });
        row("// Int Trig ", [&](unsigned k) { return InterruptWords[Bit(d.Opcode[k], 4)]; });
        row("// IF/Wait  ", [&](unsigned k) { return std::string_view(waits[k]); });
        row("//   Term A ",
            decisionOnly([&](unsigned k) { return RdyListName(Image, (d.LFun[k] >> 3) & 7); }));
        row("//   LFunc  ", decisionOnly([&](unsigned k) { return LogicWords[d.LFun[k] >> 6]; }));
        row("//   Term B ",
            decisionOnly([&](unsigned k) { return RdyListName(Image, d.LFun[k] & 7); }));
        row("// Branch1  ",
            decisionOnly([&](unsigned k) { return ThenWords[(d.LenBr[k] >> 3) & 7]; }));
        row("// Branch0  ", decisionOnly([&](unsigned k) { return ElseWords[d.LenBr[k] & 7]; }));
        if (Ryn2) {
            row("// Re-Exec  ",
                decisionOnly([&](unsigned k) { return YesNoWords[Bit(d.LenBr[k], 7)]; }));
            row("// Sngl/CRC ", [&](unsigned k) {
                return Bit(d.Opcode[k], 5) ? SingleWords[Bit(d.Opcode[k], 2)] : SingleWords[0];
            });
        }

        const bool tristate = Bit(Image.InitData[InitCtlOutCfg], 7);
        static constexpr std::string_view ctlRow =
            "// %-8.8s %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     %5.5s     "
            "%5.5s    ";
        for (unsigned n = 0; n < ImageCtlNameCount; ++n) {
            std::array<std::string_view, 8> cells;
            for (unsigned k = 0; k < 8; ++k) {
                const unsigned output = d.Output[k];
                if (tristate && n >= 4) {
                    cells[k] = " ";
                } else if (tristate && !Bit(output, n + 4)) {
                    cells[k] = "z";
                } else {
                    cells[k] = Bit(output, n) ? "1" : "0";
                }
            }
            Line(ctlRow, 0,
                 {NameText(Image.CtlName[n]), cells[0], cells[1], cells[2], cells[3], cells[4],
                  cells[5], cells[6], cells[7]});
        }
        Line("//", 23);
        Line(EndDoNotEdit, 23);
    }

    // The start of the code: the family's firmware headers.
    void WriteProgramHeading() {
        constexpr size_t pad = 46;
        Spaces(pad);
        Line("// TARV Program Code", pad);
        Spaces(pad);
        Line(DoNotEdit, pad);
        if (!Ryn2) {
            Line("#include \"halousb.h\"", 44);
            Line("#include \"haloregs.h\"", 44);
            Line("#include \"Ryn.h\"", 44);
        } else {
            Line("#include \"ryn2.h\"", 44);
            Line("#include \"ryn2regs.h\"", 44);
            Line("#include \"ryn2sdly.h\"     // SYNCDELAY macro", 44);
        }
        Line(EndDoNotEdit, pad);
        Spaces(pad);
    }

    void ByteRow(std::string_view label, const uint8_t (&bytes)[ImageStateColumns]) {
        Out.append(label);
        for (unsigned k = 0; k < ImageStateColumns; ++k) {
            AppendFormatted(Out, k == 0 ? " 0x%02X," : "     0x%02X,", {bytes[k]});
        }
        Out.append(LineEnd);
    }

    // The descriptor array of one bank, and for RYN2 its flow-state array.
    void WriteBankArrays(unsigned bank) {
        const int suffix = static_cast<int>(bank);
        Line(DoNotEdit, 39);
        Line("const char xdata WaveData%.0d[128] =", 41, {suffix});
        Line("{", 39);
        for (unsigned j = 0; j < ImageWformCount; ++j) {
            const TARVWaveDescriptor& d = Descriptor(bank, j);
            Line("// Wave %d ", 0, {static_cast<int>(j)});
            ByteRow("/* LenBr */", d.LenBr);
            ByteRow("/* Opcode*/", d.Opcode);
            ByteRow("/* Output*/", d.Output);
            ByteRow("/* LFun  */", d.LFun);
        }
        Line("};", 23);
        Line(EndDoNotEdit, 23);
        if (!Ryn2) {
            return;
        }
        Spaces(23);
        Line(DoNotEdit, 39);
        Line("const char xdata FlowStates%.0d[36] =", 40, {suffix});
        Line("{", 39);
        for (unsigned j = 0; j < ImageWformCount; ++j) {
            const uint8_t* f = Image.BankImage[bank].FlowStates[j];
            Line("/* Wave %d FlowStates */ "
                 "0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,",
                 0, {static_cast<int>(j), f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
        }
        Line("};", 23);
        Line(EndDoNotEdit, 23);
        Spaces(23);
    }

    // The seven interface register values the routine loads.
    void WriteInitData() {
        constexpr size_t pad = 65;
        if (!Ryn2) {
            Spaces(pad);
        }
        const uint8_t* init = Image.InitData;
        Line(DoNotEdit, pad);
        Line("const char xdata InitData[7] =", pad);
        Line("{", pad);
        Line("/* Regs  */ 0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X", pad,
             {init[0], init[1], init[2], init[3], init[4], init[5], init[6]});
        Line("};", pad);
        Line(EndDoNotEdit, pad);
        Spaces(pad);
    }

    // The RYN routine that loads the registers and copies bank 0's descriptors.
    void WriteRynRoutine() {
        Line(DoNotEdit, 91);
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
        Line(EndDoNotEdit, 91);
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
        Line("  IFCONFIG = 0x%02X;", 0, {Image.InitData[InitIfConfig]});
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
