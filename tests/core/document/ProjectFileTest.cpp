#include "ProjectFile.h"

#include "DesignDoc.h"

#include "TarvError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace tarv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFixture(const char* name) {
    const std::string path = std::string(TARV_PROJECT_FIXTURES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Concat(std::initializer_list<std::string_view> parts) {
    Bytes out;
    for (std::string_view p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(to));
}

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

void PutI32At(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
}

std::int32_t I32At(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return static_cast<std::int32_t>(v);
}

Bytes ProjectBytes(const TConfigHeader& header, const TWformBankMgr& banks,
                   const TBankProps& props) {
    Bytes out;
    WriteProjectHeader(out, header);
    WriteBanks(out, banks, props);
    return out;
}

// A new project saved at once: the start-up configuration after a new project, one enabled bank,
// bank 0 shown (its four waveforms prepared as the editors show them), the rest never shown.
struct TNewProject {
    TInterfaceConfig Config;
    TWformBankMgr Banks;

    TNewProject() {
        Config.FirstShow();
        Config.NewProject();
        Banks.SetEnabledBanks(1);
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            Banks.Wform(0, wf).PrepareForShow(ConfiguredBandRows(Config));
        }
    }
    Bytes Save() const { return ProjectBytes(Config.GetHeader(), Banks, TBankProps{}); }
};

// Offsets in the new-project fixture (see NewProjectMatchesHandCheckedFixture).
constexpr std::size_t kFixtureSize = 3797;
constexpr std::size_t kInvertCopyAt = 18;
constexpr std::size_t kRdyNamesAt = 53;
constexpr std::size_t kTristatableAt = 109;
constexpr std::size_t kCtlNamesAt = 119;
constexpr std::size_t kBankSectionAt = 155;
constexpr std::size_t kWform0StatesAt = 194;    // state count of bank 0 waveform 0
constexpr std::size_t kWform0DataCountAt = 262; // its Data band count
constexpr std::size_t kWform0DataRecAt = 266;   // its Data point
constexpr std::size_t kWform4At = 2327;         // bank 1 waveform 0

std::string ParseError(const Bytes& bytes) {
    try {
        ParseProjectFile(bytes);
    } catch (const TTarvError& e) {
        return e.what();
    }
    return "(accepted)";
}

// ---- The hand-checked new project

TEST(ProjectFileWriter, NewProjectMatchesHandCheckedFixture) {
    // Checked by hand against the format tables (offsets in decimal):
    //   0 "Un-named" CR LF; 10 chip index 4 (RYN2 100 pin); 14 IntClk 1, 15 IfClkOut 1,
    //   16 InvertIfClk 0, 17 external 0, 18 invert again 0; 19 ClkFreqIdx 1; 23 ExtClkMHz 5;
    //   27 upper bus 1; 28..36 nine ADR enables 1; 37 Rdy5IsTcx 0; 41 SyncRdy 0;
    //   45..52 RDY bytes 1 1 1 1 1 1, byte 6 = 1, IntReadyInit 1;
    //   53 "RDY0".."RDY5", "FIFOFlag", "IntReady", each with CR LF; 109 Tristatable 0;
    //   113..118 CTL bytes 01 x 6 (enabled, CMOS); 119 "CTL0".."CTL5" with CR LF;
    //   155 EnabledBanks 1; 159 CurrentBank 0; 163 grid 1; 164 debug 1; 165 WfSelect 0 1 2 3;
    //   181 "Single Read" CR LF; 194 N = 1: IDLE Left 86, Width 580 (derived from column 0),
    //   56 zero bytes; 262 Data M = 1; 266 tag 94 72 52 00, band 0, Left 78, Top 65, 15 x 15,
    //   enabled 1, visible 1, transparent 0, DataCode 2, all else 0; 326 Addr M = 0;
    //   330 Status M = 0; 334 Ctrl0 M = 1, 338 band 3, Top 154, Level 3, OutputBit 0; likewise
    //   Ctrl1..Ctrl5 (Tops 184..304); waveforms 1..3 of bank 0 alike at 718, 1256, 1791;
    //   2327 bank 1 waveform 0: "Single Read" CR LF, N = 0, nine counts 0; ...;
    //   3745 bank 7 waveform 3 "FIFO Write"; 3793 its Ctrl5 count 0; size 3797.
    TNewProject p;
    ASSERT_EQ(ConfiguredBandRows(p.Config), AllBandsMask);
    const Bytes fixture = ReadFixture("new_project.tvp");
    ASSERT_EQ(fixture.size(), kFixtureSize);
    EXPECT_EQ(p.Save(), fixture);
}

TEST(ProjectFileReader, NewProjectFixtureReadsBackToTheSameDesign) {
    const Bytes fixture = ReadFixture("new_project.tvp");
    const TProjectData data = ParseProjectFile(fixture);
    TNewProject p;
    EXPECT_EQ(data.Header, p.Config.GetHeader());
    EXPECT_EQ(data.Banks.EnabledBanks, 1);
    EXPECT_EQ(data.Banks.CurrentBank, 0);
    EXPECT_EQ(data.Banks.ShowGrid, 1);
    EXPECT_EQ(data.Banks.DebugOutput, 1);
    const TStoredWform& w0 = data.Banks.Wforms[0];
    EXPECT_EQ(w0.Name, "Single Read");
    ASSERT_EQ(w0.States.size(), 1u);
    EXPECT_EQ(w0.States[0].Left, ApLeft(0) + StateLeftOffset);
    EXPECT_EQ(w0.States[0].Width, IdleWidthBase - ApLeft(0));
    for (int band = 0; band < BandCount; ++band) {
        const auto& pts = w0.Bands[static_cast<std::size_t>(band)];
        const bool hasDefault = band == DataBand || IsCtrlBand(band);
        ASSERT_EQ(pts.size(), hasDefault ? 1u : 0u) << band;
        if (hasDefault) {
            EXPECT_EQ(pts[0], SnapshotActPt(*p.Banks.Wform(0, 0).Band(band).ActPts()[0], band));
        }
    }
    const TStoredWform& w31 = data.Banks.Wforms[31];
    EXPECT_EQ(w31.Name, "FIFO Write");
    EXPECT_TRUE(w31.States.empty());

    // Applied to a fresh configuration and bank manager and saved again: the same bytes.
    TInterfaceConfig cfg;
    cfg.ApplyHeader(data.Header);
    TWformBankMgr banks;
    ApplyBanks(data.Banks, banks);
    EXPECT_EQ(ProjectBytes(cfg.GetHeader(), banks, {data.Banks.ShowGrid, data.Banks.DebugOutput}),
              fixture);
}

// ---- Round trip of a designed project

struct TDesignedProject {
    TInterfaceConfig Config;
    TWformBankMgr Banks;
    TBankProps Props{0, 1};

    TDesignedProject() {
        Config.FirstShow();
        Config.SetChipIndex(3); // RYN2 56 pin: no ADR lines, 2 RDY lines, 3 CTL lines
        Config.CommitChipChange();
        Config.SetClkSettings(TClkSettings{0, 1, 1, 0, 33, 1});
        Config.SetSlaveLabel("Sl\xE4ve \xFF");
        Config.Rdy().SetRdyName(0, "");
        Config.Rdy().SetFifoFlagName("Fl\xFC");
        Config.Rdy().SetIntReadyName("");
        Config.Rdy().SetSyncRdy(true);
        Config.Rdy().SetIntReadyInit(false);
        Config.Ctl().SetCtlName(1, "");
        Config.Ctl().SetCtlName(2, "\xC9t\xE9");
        Config.Ctl().SetCtlDrive(0, TCtlDrive::OpenDrain);
        Config.Ctl().SetCtlLineEnabled(2, false);

        Banks.SetEnabledBanks(3);
        Banks.RestoreCurrentBank(2);
        Banks.SetWfSelect(0, 2);
        Banks.SetWfSelect(1, 3);
        Banks.SetWfSelect(2, 0);
        Banks.SetWfSelect(3, 1);
        const TBandMask rows = ConfiguredBandRows(Config);

        // Bank 0 "Single Read": data, address and control points, and a trailing decision point.
        TWform& w = Banks.Wform(0, 0);
        w.PrepareForShow(rows);
        auto data = MakeActPt(DataBand);
        data->Left = ApLeft(2);
        data->AsData()->DataCode = DataCodes::ActivateNext;
        w.AddActPt(std::move(data));
        auto addr = MakeActPt(AddrBand);
        addr->Left = ApLeft(2);
        w.AddActPt(std::move(addr));
        auto ctl = MakeActPt(FirstCtrlBand + 1);
        ctl->Left = ApLeft(1);
        ctl->AsCtrl()->Level = CtlLevels::High;
        ctl->AsCtrl()->UpdateOutputBit();
        w.AddActPt(std::move(ctl));
        auto dec = MakeActPt(StatusBand);
        dec->Left = ApLeft(4);
        TStatusActPt& d = *dec->AsStatus();
        d.TermA = 6;
        d.LFunc = 3;
        d.TermB = 1;
        d.BranchOn1 = 2;
        d.BranchOn0 = 0;
        d.ReExecute = 0;
        w.AddActPt(std::move(dec));
        w.DeriveStates();
        // States s0 (cycle 0), s1 (cycle 1), s2 (cycles 2..3), s3 (decision, cycle 4), IDLE.
        TStateRec& s0 = w.States()[0]->Rec;
        s0.IntTrigger = 1;
        s0.Duration = 40;
        s0.LongDuration = 1;
        TStateRec& s3 = w.States()[3]->Rec;
        s3.FlowState = 0x82;
        s3.FlowLogic = 0x5A;
        s3.FlowEq0Ctl = 0x12;
        s3.FlowEq1Ctl = 0x34;
        s3.FlowStb = 0x07;
        s3.FlowHoldOff = 0x03;
        s3.FlowStbEdge = 0x09;
        s3.LongDuration = 0xC1; // FlowStbHPeriod of a decision flow state
        w.States().back()->Rec.CtlLevel = {3, 2, 1, 0, 0, 0};

        // Other banks: odd names, a waveform with points but no states, panels that do not fit
        // the points, the default points of a shown waveform.
        Banks.Wform(0, 1).PrepareForShow(rows);
        Banks.SetWformName(1, 2, "");
        Banks.SetWformName(2, 3, "Lesen \xE4\xF6\xFC\xDF");
        Banks.Wform(2, 3).PrepareForShow(rows);
        TWform& bare = Banks.Wform(7, 3);
        bare.Name = "x";
        auto lone = MakeActPt(FirstCtrlBand + 5);
        lone->Left = ApLeft(7);
        lone->Visible = false;
        lone->Transparent = true;
        bare.AddActPt(std::move(lone));
        TStateRec odd;
        odd.StartCycle = 3;
        odd.DataMode = 5;
        odd.SglBit = 1;
        Banks.Wform(5, 1).AppendStatePanel(123, 45, odd);
        Banks.Wform(5, 1).AppendStatePanel(-7, 0, TStateRec{});
    }
};

TEST(ProjectFileRoundTrip, DesignedProjectIsWrittenAgainByteForByte) {
    TDesignedProject p;
    const Bytes first = ProjectBytes(p.Config.GetHeader(), p.Banks, p.Props);

    const TProjectData data = ParseProjectFile(first);
    EXPECT_EQ(data.Header.SlaveLabel, "Sl\xE4ve \xFF");
    EXPECT_EQ(data.Header.RdyNames[0], "");
    EXPECT_EQ(data.Header.RdyNames[kIntReadyTerm], "");
    EXPECT_EQ(data.Header.CtlNames[2], "\xC9t\xE9");
    EXPECT_EQ(data.Banks.Wforms[1 * 4 + 2].Name, "");
    EXPECT_EQ(data.Banks.Wforms[2 * 4 + 3].Name, "Lesen \xE4\xF6\xFC\xDF");
    // The Terminator behind the trailing decision point is not stored.
    ASSERT_NE(p.Banks.Wform(0, 0).Terminator(), nullptr);
    EXPECT_EQ(data.Banks.Wforms[0].Bands[StatusBand].size(), 1u);
    EXPECT_EQ(data.Banks.Wforms[0].States.size(), 5u);
    EXPECT_EQ(data.Banks.Wforms[0].States[3].Rec, p.Banks.Wform(0, 0).States()[3]->Rec);

    TInterfaceConfig cfg;
    cfg.ApplyHeader(data.Header);
    TWformBankMgr banks;
    ApplyBanks(data.Banks, banks);
    EXPECT_EQ(banks.GetEnabledBanks(), 3);
    EXPECT_EQ(banks.GetCurrentBank(), 2);
    EXPECT_EQ(banks.GetWfSelect(1), 3);
    const TWform& odd = banks.Wform(5, 1);
    ASSERT_EQ(odd.States().size(), 2u);
    EXPECT_EQ(odd.States()[0]->Left, 123); // panels are taken as stored
    EXPECT_EQ(odd.States()[0]->Width, 45);

    EXPECT_EQ(ProjectBytes(cfg.GetHeader(), banks, {data.Banks.ShowGrid, data.Banks.DebugOutput}),
              first);

    // Showing the read waveform again brings the Terminator back.
    TWform& w = banks.Wform(0, 0);
    EXPECT_EQ(w.Terminator(), nullptr);
    w.DeriveStates();
    ASSERT_NE(w.Terminator(), nullptr);
    EXPECT_EQ(w.Terminator()->Left, ApLeft(5));
}

// ---- Writer details

TEST(ProjectFileWriter, HeaderWritesTheFixedBytesWhateverTheHeaderHolds) {
    TConfigHeader h;
    h.SlaveLabel = "a\rb\nc";
    h.SlaveLabel.push_back('\0');
    h.SlaveLabel += "d";
    h.ChipIndex = 3; // RYN2 56 pin: 0 ADR, 2 RDY, 3 CTL lines
    h.IntClk = 2;
    h.InvertIfClk = 1;
    h.InvertIfClkCopy = 0;
    h.AdrEnables.fill(1);
    h.Rdy5IsTcx = 7;
    h.RdyConfig = {1, 5, 1, 1, 1, 1, 0, 9};
    h.Tristatable = -1;
    h.CtlConfig = {0xFF, 0x10, 0x01, 0x11, 0x11, 0x11};

    Bytes out;
    WriteProjectHeader(out, h);
    const Bytes expectLabel = Concat({"abcd\r\n"});
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(Slice(out, 0, 6), expectLabel);
    EXPECT_EQ(out[10], 1);                                          // IntClk as a flag
    EXPECT_EQ(out[12], 1);                                          // InvertIfClk
    EXPECT_EQ(out[14], 1);                                          // its copy follows it
    EXPECT_EQ(Slice(out, 24, 33), Bytes(9, 0));                     // no ADR lines on this chip
    EXPECT_EQ(I32At(out, 33), 1);                                   // Rdy5IsTcx
    EXPECT_EQ(Slice(out, 41, 49), (Bytes{1, 1, 0, 0, 0, 0, 1, 1})); // 2 RDY lines, byte 6 = 1
    const std::size_t tri = 49 + 8 * 2;                             // eight empty names
    EXPECT_EQ(I32At(out, tri), 1);
    EXPECT_EQ(Slice(out, tri + 4, tri + 10), (Bytes{0x11, 0x10, 0x01, 0, 0, 0}));
    EXPECT_EQ(out.size(), tri + 10 + 6 * 2);
}

// ---- Text blocks

TEST(ProjectFileReader, TextBlocksFollowTheCompatibilityRule) {
    const Bytes fixture = ReadFixture("new_project.tvp");
    const TProjectData base = ParseProjectFile(fixture);
    const Bytes afterLabel = Slice(fixture, 10, fixture.size());

    struct TLabelCase {
        const char* What;
        std::string_view Block; // replaces "Un-named" CR LF
        std::string Label;
    };
    // The position moves on by the line's length plus 2, so a lone CR or LF, or a NUL after the
    // text, takes one byte more than it uses.
    const TLabelCase labels[] = {
        {"CR LF", std::string_view("Lab\r\n"), "Lab"},
        {"lone CR", std::string_view("Lab\rX"), "Lab"},
        {"lone LF", std::string_view("Lab\nX"), "Lab"},
        {"NUL stop", std::string_view("Lab\0X", 5), "Lab"},
        {"empty line", std::string_view("\r\n"), ""},
        {"Latin-1", std::string_view("\xE4\xFF\x80\r\n"), "\xE4\xFF\x80"},
    };
    for (const TLabelCase& c : labels) {
        Bytes file = Concat({c.Block});
        Append(file, afterLabel);
        const TProjectData d = ParseProjectFile(file);
        EXPECT_EQ(d.Header.SlaveLabel, c.Label) << c.What;
        TProjectData expect = base;
        expect.Header.SlaveLabel = c.Label;
        EXPECT_EQ(d, expect) << c.What;
    }

    // Eight ready-input names ending with CR LF, a lone LF, a lone CR and an empty CR LF line:
    // the block ends two bytes after its last CR LF.
    Bytes file = Slice(fixture, 0, kRdyNamesAt);
    Append(file, Concat({"R0\nR1\rR2\r\n\r\nR4\r\nR5\r\nF\r\nI\r\n", "pp"}));
    Append(file, Slice(fixture, kTristatableAt, fixture.size()));
    const TProjectData d = ParseProjectFile(file);
    const TRdyNameList names{"R0", "R1", "R2", "", "R4", "R5", "F", "I"};
    EXPECT_EQ(d.Header.RdyNames, names);
    EXPECT_EQ(d.Header.CtlNames, base.Header.CtlNames);
    EXPECT_EQ(d.Banks, base.Banks);
}

TEST(ProjectFileReader, RepeatedInvertClockByteHasNoEffect) {
    const Bytes fixture = ReadFixture("new_project.tvp");
    Bytes changed = fixture;
    ASSERT_EQ(changed[kInvertCopyAt], 0);
    changed[kInvertCopyAt] = 1;

    TInterfaceConfig fromFixture;
    fromFixture.ApplyHeader(ParseProjectFile(fixture).Header);
    const TProjectData data = ParseProjectFile(changed);
    EXPECT_EQ(data.Header.InvertIfClkCopy, 1);
    TInterfaceConfig fromChanged;
    fromChanged.ApplyHeader(data.Header);
    EXPECT_EQ(fromChanged, fromFixture);

    // Written again from the header as read, the copy follows the first byte.
    Bytes out;
    WriteProjectHeader(out, data.Header);
    EXPECT_EQ(out, Slice(fixture, 0, kBankSectionAt));
}

// ---- Damaged files

TEST(ProjectFileReader, EveryTruncationIsRefusedWithItsOffset) {
    const Bytes fixture = ReadFixture("new_project.tvp");
    for (std::size_t len = 0; len < fixture.size(); ++len) {
        const Bytes cut = Slice(fixture, 0, len);
        try {
            ParseProjectFile(cut);
            ADD_FAILURE() << "a file cut to " << len << " bytes was accepted";
        } catch (const TTarvError& e) {
            const std::string msg = e.what();
            const std::size_t at = msg.find("byte offset ");
            ASSERT_NE(at, std::string::npos) << msg;
            EXPECT_LE(std::stoul(msg.substr(at + 12)), len) << msg;
        }
    }
}

TEST(ProjectFileReader, DamagedFilesAreRefusedWithWhatAndWhere) {
    const Bytes fixture = ReadFixture("new_project.tvp");
    const std::size_t lastCount = fixture.size() - 4; // Ctrl5 count of bank 7 waveform 3

    auto withI32 = [&](std::size_t at, std::int32_t v) {
        Bytes b = fixture;
        PutI32At(b, at, v);
        return b;
    };
    auto withByte = [&](std::size_t at, std::uint8_t v) {
        Bytes b = fixture;
        b[at] = v;
        return b;
    };
    const std::size_t w4Count = kWform4At + 13; // after "Single Read" CR LF
    struct TCase {
        const char* What;
        Bytes File;
        std::string Message;
    };
    const TCase cases[] = {
        {"empty file", Bytes{}, "the slave label at byte offset 0 holds 0 of its 1 text lines."},
        {"label without line end", Concat({"Un-named"}),
         "it ends early; the last line of the slave label at byte offset 0 has no line end."},
        {"label ended by a lone CR at the end", Concat({"Un-named\r"}),
         "it ends early; the text lines of the slave label at byte offset 0 take 10 bytes, only 9 "
         "are left."},
        {"ends inside the chip index", Concat({"Un-named\r\n", "ab"}),
         "it ends early; the chip index at byte offset 10 needs 4 bytes, only 2 are left."},
        {"RDY names cut short by a NUL", withByte(kRdyNamesAt + 5 * 6, 0),
         "the ready-input names at byte offset 53 holds 5 of its 8 text lines."},
        {"CTL names cut short by a NUL", withByte(kCtlNamesAt, 0),
         "the CTL names at byte offset 119 holds 0 of its 6 text lines."},
        {"waveform name missing", withByte(kWform4At, 0),
         "the name of waveform record 4 (bank 1, waveform 0) at byte offset 2327 holds 0 of its 1 "
         "text lines."},
        {"negative state count", withI32(kWform0StatesAt, -1),
         "the state count of waveform record 0 (bank 0, waveform 0) at byte offset 194 is -1, a "
         "negative count."},
        {"huge state count", withI32(kWform0StatesAt, 0x7FFFFFFF),
         "the state count of waveform record 0 (bank 0, waveform 0) at byte offset 194 is "
         "2147483647, more than the rest of the file can hold."},
        {"state count one too many",
         withI32(w4Count, static_cast<std::int32_t>((fixture.size() - w4Count - 4) / 64 + 1)),
         "the state count of waveform record 4 (bank 1, waveform 0) at byte offset 2340 is 23, "
         "more than the rest of the file can hold."},
        {"negative point count", withI32(w4Count + 4 + 4 * 3, -5),
         "the point count of band 3 of waveform record 4 (bank 1, waveform 0) at byte offset 2356 "
         "is -5, a negative count."},
        {"last point count beyond the end", withI32(lastCount, 1),
         "the point count of band 8 of waveform record 31 (bank 7, waveform 3) at byte offset 3793 "
         "is 1, more than the rest of the file can hold."},
        {"lowest point count", withI32(kWform0DataCountAt, std::numeric_limits<int>::min()),
         "the point count of band 0 of waveform record 0 (bank 0, waveform 0) at byte offset 262 "
         "is -2147483648, a negative count."},
        {"huge point count", withI32(kWform0DataCountAt, 0x7FFFFFFF),
         "the point count of band 0 of waveform record 0 (bank 0, waveform 0) at byte offset 262 "
         "is 2147483647, more than the rest of the file can hold."},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ParseError(c.File), "The project file is damaged: " + c.Message) << c.What;
    }
}

// ---- Applying the bank section

TEST(ProjectFileApply, BankValuesAreBoundedIntoTheirRanges) {
    const TBankSection base = ParseProjectFile(ReadFixture("new_project.tvp")).Banks;
    struct TCase {
        std::int32_t Enabled, Current;
        int ExpectEnabled, ExpectCurrent;
    };
    const TCase cases[] = {
        {0, 0, 1, 0},  {99, 0, 8, 0}, {-3, 0, 1, 0},
        {8, 7, 8, 7},  {2, 5, 2, 5}, // kept although not an enabled bank
        {2, -1, 2, 0}, {2, 8, 2, 0},  {3, std::numeric_limits<int>::max(), 3, 0},
    };
    for (const TCase& c : cases) {
        TBankSection s = base;
        s.EnabledBanks = c.Enabled;
        s.CurrentBank = c.Current;
        s.WfSelect = {7, -1, 4, 2};
        TWformBankMgr banks;
        ApplyBanks(s, banks);
        EXPECT_EQ(banks.GetEnabledBanks(), c.ExpectEnabled) << c.Enabled;
        EXPECT_EQ(banks.GetCurrentBank(), c.ExpectCurrent) << c.Current;
        EXPECT_EQ(banks.GetWfSelect(0), 3);
        EXPECT_EQ(banks.GetWfSelect(1), 3);
        EXPECT_EQ(banks.GetWfSelect(2), 0);
        EXPECT_EQ(banks.GetWfSelect(3), 2);
    }
}

TEST(ProjectFileApply, ReplacesTheDesignWithoutShowingAnyBank) {
    const TBankSection section = ParseProjectFile(ReadFixture("new_project.tvp")).Banks;
    TDesignedProject before; // a design with points, panels and names in several banks
    TWformBankMgr& banks = before.Banks;
    ApplyBanks(section, banks);

    // Bank 0 holds exactly what the file holds: no second set of default points and no second
    // IDLE panel; the other banks are empty with their default names.
    for (int wf = 0; wf < WformsPerBank; ++wf) {
        const TWform& w = banks.Wform(0, wf);
        EXPECT_EQ(w.States().size(), 1u);
        EXPECT_EQ(w.ActPts().size(), 7u);
    }
    for (int bank = 1; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            const TWform& w = banks.Wform(bank, wf);
            EXPECT_TRUE(w.States().empty() && w.ActPts().empty()) << bank << "/" << wf;
            EXPECT_EQ(w.Name, DefaultWformName(wf));
        }
    }
    EXPECT_EQ(banks.GetCurrentBank(), 0);
}

TEST(ProjectFileApply, PointsAreMadeFromTheirBandIndexAndOutOfRangeOnesSkipped) {
    Bytes file = ReadFixture("new_project.tvp");
    const std::size_t dataRec = kWform0DataRecAt;
    const std::size_t ctrl0Rec = dataRec + 60 + 4 + 4 + 4;
    const std::size_t ctrl1Rec = ctrl0Rec + 60 + 4;
    const std::size_t ctrl2Rec = ctrl1Rec + 60 + 4;
    ASSERT_EQ(I32At(file, ctrl2Rec + 4), FirstCtrlBand + 2);
    PutI32At(file, dataRec + 4, 9);   // skipped
    PutI32At(file, ctrl0Rec + 4, -1); // skipped
    PutI32At(file, ctrl1Rec + 4, AddrBand);
    PutI32At(file, ctrl2Rec + 4, FirstCtrlBand + 5); // a second point of Ctrl5

    TWformBankMgr banks;
    ApplyBanks(ParseProjectFile(file).Banks, banks);
    const TWform& w = banks.Wform(0, 0);
    EXPECT_TRUE(w.Band(DataBand).Empty());
    EXPECT_TRUE(w.Band(FirstCtrlBand).Empty());
    EXPECT_TRUE(w.Band(FirstCtrlBand + 1).Empty());
    ASSERT_EQ(w.Band(AddrBand).ActPts().size(), 1u);
    EXPECT_EQ(w.Band(AddrBand).ActPts()[0]->Kind(), TActPtKind::Addr);
    ASSERT_EQ(w.Band(FirstCtrlBand + 5).ActPts().size(), 2u);
    EXPECT_EQ(w.Band(FirstCtrlBand + 5).ActPts()[1]->AsCtrl()->Level, CtlLevels::Low);
    EXPECT_EQ(w.ActPts().size(), 5u);
}

TEST(ProjectFileApply, PositionsFarOutsideTheEditorAreBounded) {
    // A damaged file's positions must not make the derivation or the compiler overflow.
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    TBankSection s = ParseProjectFile(ReadFixture("new_project.tvp")).Banks;
    TActionPoint& pt = s.Wforms[0].Bands[DataBand][0];
    pt.Left = Min;
    pt.Top = Max;
    pt.Width = Min;
    pt.Height = Max;
    s.Wforms[4].States = {TStoredState{Max, Min, TStateRec{}}};
    TWformBankMgr banks;
    ApplyBanks(s, banks);

    const TActPt& read = *banks.Wform(0, 0).Band(DataBand).ActPts()[0];
    EXPECT_EQ(read.Left, -(1 << 20));
    EXPECT_EQ(read.Top, 1 << 20);
    EXPECT_EQ(read.Width, -(1 << 20));
    EXPECT_EQ(read.Height, 1 << 20);
    const TStatePanel& panel = *banks.Wform(1, 0).States()[0];
    EXPECT_EQ(panel.Left, 1 << 20);
    EXPECT_EQ(panel.Width, -(1 << 20));
    // Ordinary positions are kept as they are.
    EXPECT_EQ(banks.Wform(0, 0).Band(FirstCtrlBand).ActPts()[0]->Left, ApLeft(0));
}

} // namespace
} // namespace tarv
