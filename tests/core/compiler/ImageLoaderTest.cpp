#include "ImageLoader.h"

#include "ImageFields.h"
#include "InterfaceConfig.h"
#include "TarvError.h"
#include "WformBankMgr.h"
#include "WformCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tarv {
namespace {

constexpr int Ctrl0 = FirstCtrlBand;

// ---- Images ---------------------------------------------------------------------------------

struct Column {
    std::uint8_t LenBr = 1;
    std::uint8_t Opcode = 0;
    std::uint8_t Output = 0;
    std::uint8_t LFun = 0;
};

DataImage BlankImage(std::uint32_t family = 0, std::uint8_t ctlCfg = 0) {
    DataImage image;
    ClearImage(image);
    SetChipFamily(image, family);
    image.InitData[InitCtlOutCfg] = ctlCfg;
    return image;
}

void SetColumn(TARVWaveDescriptor& d, int k, const Column& c) {
    d.LenBr[k] = c.LenBr;
    d.Opcode[k] = c.Opcode;
    d.Output[k] = c.Output;
    d.LFun[k] = c.LFun;
}

// Columns from 0 on; the columns after them carry the last one on as compiled code does: LenBr 1,
// the decision, next-data, address and single-data bits cleared.
void SetWave(DataImage& image, int wf, std::initializer_list<Column> columns) {
    TARVWaveDescriptor& d = image.BankImage[0].WaveDescriptor[wf];
    int k = 0;
    Column last;
    for (const Column& c : columns) {
        SetColumn(d, k++, c);
        last = c;
    }
    last.LenBr = 1;
    last.Opcode &= static_cast<std::uint8_t>(~0x2D);
    last.LFun = 0;
    for (; k < ImageStateColumns; ++k) {
        SetColumn(d, k, last);
    }
}

// ---- The design rebuilt from an image -------------------------------------------------------

struct Design {
    TWformBankMgr Banks;
    TInterfaceConfig Config;
    bool DebugOutput = false;
};

// What the import path runs: reset, then the three steps in order.
std::unique_ptr<Design> Load(const DataImage& image) {
    auto design = std::make_unique<Design>();
    design->Banks.ResetAll();
    LoadImageConfig(image, design->Banks, design->Config, design->DebugOutput);
    RebuildWaveforms(image, design->Banks);
    RestoreStateTiming(image, design->Banks);
    return design;
}

int ColumnOfLeft(int left) {
    return (left - ApLeftOffset) / CycleWidth;
}

// A point as the tests compare it: band, column and value (DataCode or Level; 0 for others).
struct PtView {
    int Band;
    int Column;
    int Value;

    bool operator==(const PtView&) const = default;
    bool operator<(const PtView& o) const {
        return std::tie(Column, Band, Value) < std::tie(o.Column, o.Band, o.Value);
    }
};

std::ostream& operator<<(std::ostream& os, const PtView& p) {
    return os << "{band " << p.Band << " col " << p.Column << " value " << p.Value << "}";
}

std::vector<PtView> ViewPoints(const TWform& wf, int onlyBand = -1) {
    std::vector<PtView> out;
    for (const TActPt* pt : wf.ActPts()) {
        if (pt->IsTerminator() || (onlyBand >= 0 && pt->BandIndex() != onlyBand)) {
            continue;
        }
        int value = 0;
        if (const TDataActPt* d = pt->AsData()) {
            value = d->DataCode;
        } else if (const TCtrlActPt* c = pt->AsCtrl()) {
            value = c->Level;
        }
        out.push_back({pt->BandIndex(), ColumnOfLeft(pt->Left), value});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Column of the action point position that begins each panel.
std::vector<int> PanelColumns(const TWform& wf) {
    std::vector<int> out;
    for (const auto& p : wf.States()) {
        out.push_back(ColumnOfLeft(p->Left - StateLeftOffset));
    }
    return out;
}

const TStateRec& Rec(const TWform& wf, std::size_t panel) {
    return wf.States().at(panel)->Rec;
}

// ---- Column decode --------------------------------------------------------------------------

struct DataModeCase {
    std::uint8_t Opcode;
    bool Ryn2;
    std::uint8_t DataMode;
};

TEST(DecodeColumn, DataModeFromTheOpcode) {
    const DataModeCase cases[] = {
        {0x02, false, 1},
        {0x00, false, 2},
        {0x06, false, 3},
        {0x04, false, 4},
        {0x22, true, 5},
        {0x20, true, 6},
        {0x26, true, 7},
        {0x24, true, 8},
        // The RYN family has no single-data codes: bit 5 leaves the code alone.
        {0x26, false, 3},
        {0x20, false, 2},
        // Bits 6 and 7, and the other flags, do not change the code.
        {0xDB, false, 1},
        {0xD9, true, 2},
    };
    for (const DataModeCase& c : cases) {
        TARVWaveDescriptor d{};
        d.Opcode[3] = c.Opcode;
        const TWfState s = DecodeColumn(d, 3, c.Ryn2, false);
        EXPECT_EQ(s.Rec.DataMode, c.DataMode)
            << "opcode 0x" << std::hex << int(c.Opcode) << " ryn2 " << c.Ryn2;
        EXPECT_EQ(s.Rec.SglBit, (c.Opcode >> 5) & 1);
    }
}

TEST(DecodeColumn, DecisionFieldsAndFlags) {
    TARVWaveDescriptor d{};
    // Re-execute, THEN state 2, ELSE IDLE; decision, increment address, trigger interrupt;
    // "XOR" of terms 3 and 5.
    SetColumn(d, 6, {0x97, 0x19, 0x00, 0x9D});
    for (const bool ryn2 : {false, true}) {
        const TStateRec r = DecodeColumn(d, 6, ryn2, false).Rec;
        EXPECT_EQ(r.StartCycle, 0);
        EXPECT_EQ(r.Decision, 1);
        EXPECT_EQ(r.IncAddr, 1);
        EXPECT_EQ(r.IntTrigger, 1);
        EXPECT_EQ(r.Cycles, 0x97);
        EXPECT_EQ(r.Duration, 3); // term A
        EXPECT_EQ(r.LFunc, 2);
        EXPECT_EQ(r.TermB, 5);
        EXPECT_EQ(r.BranchOn1, 2);
        EXPECT_EQ(r.BranchOn0, 7);
        EXPECT_EQ(r.ReExecute, ryn2 ? 1 : 0) << "ryn2 " << ryn2;
        EXPECT_EQ(r.LongDuration, 0);
    }
}

TEST(DecodeColumn, LenBrZeroIs256CyclesOnlyWithoutDecision) {
    TARVWaveDescriptor d{};
    SetColumn(d, 0, {0, 0x00, 0, 0});
    SetColumn(d, 1, {0, 0x01, 0, 0});
    SetColumn(d, 2, {255, 0x00, 0, 0});
    EXPECT_EQ(DecodeColumn(d, 0, false, false).Rec.Cycles, 256);
    EXPECT_EQ(DecodeColumn(d, 1, false, false).Rec.Cycles, 0);
    EXPECT_EQ(DecodeColumn(d, 2, false, false).Rec.Cycles, 255);
}

struct LevelCase {
    std::uint8_t Output;
    bool Tri;
    std::array<std::uint8_t, 6> Levels;
};

TEST(DecodeColumn, ControlLevels) {
    const LevelCase cases[] = {
        {0x2A, false, {3, 2, 3, 2, 3, 2}},
        {0xC0, false, {3, 3, 3, 3, 3, 3}}, // bits 7..6 are no lines
        {0x3F, false, {2, 2, 2, 2, 2, 2}},
        // Tri-state: CTL0 driven low, CTL1 high but not driven, CTL2 and CTL3 not driven.
        {0x12, true, {3, 1, 1, 1, 0, 0}},
        {0xF5, true, {2, 3, 2, 3, 0, 0}},
        {0x0F, true, {1, 1, 1, 1, 0, 0}},
    };
    for (const LevelCase& c : cases) {
        TARVWaveDescriptor d{};
        d.Output[7] = c.Output;
        EXPECT_EQ(DecodeColumn(d, 7, false, c.Tri).Rec.CtlLevel, c.Levels)
            << "output 0x" << std::hex << int(c.Output) << " tri " << c.Tri;
    }
}

TEST(DecodeColumn, RefusesAColumnOutsideTheDescriptor) {
    const TARVWaveDescriptor d{};
    EXPECT_THROW(DecodeColumn(d, -1, false, false), TTarvError);
    EXPECT_THROW(DecodeColumn(d, 8, true, true), TTarvError);
}

// ---- Configuration ----------------------------------------------------------------------------

TEST(LoadImageConfig, Ryn2TristateImage) {
    DataImage image = BlankImage(1, 0x80 | 0x20 | 0x05); // tri-state; CTL0, CTL2, CTL5 open drain
    image.InitData[InitReady] = 0xE0;                    // internal ready 1, sync, TCX
    image.InitData[InitIfConfig] = 0xF6; // internal 48 MHz, output, inverted, debug output
    image.InitData[InitWfSelect] = 0x6C; // SINGLEWR 1, SINGLERD 2, FIFOWR 3, FIFORD 0
    const char* ctl[6] = {"Strobe", "nWr", "nRd", "Cs", "X4", "X5"};
    for (int n = 0; n < 6; ++n) {
        SetImageName(image.CtlName[n], ctl[n]);
    }
    const char* rdy[6] = {"Ack", "Busy", "R2", "R3", "R4", "Done"};
    for (int n = 0; n < 6; ++n) {
        SetImageName(image.RdyName[n], rdy[n]);
    }
    SetImageName(image.FifoFlagName, "Flag");
    SetImageName(image.IntReadyName, "Ready");

    const std::unique_ptr<Design> d = Load(image);
    const TInterfaceConfig& c = d->Config;

    EXPECT_EQ(c.ChipIndex(), 5);
    EXPECT_EQ(c.GetChipName(), "RYN2 (128 Pin)");
    EXPECT_TRUE(c.IsUpperBusPresent());
    EXPECT_EQ(c.Adr().GetAdrLineCount(), 9);
    EXPECT_TRUE(d->DebugOutput);
    EXPECT_EQ(d->Banks.GetWfSelect(0), 2);
    EXPECT_EQ(d->Banks.GetWfSelect(1), 1);
    EXPECT_EQ(d->Banks.GetWfSelect(2), 0);
    EXPECT_EQ(d->Banks.GetWfSelect(3), 3);

    EXPECT_TRUE(c.Ctl().IsTristatable());
    std::array<std::uint8_t, kCtlConfigBytes> ctlBytes{};
    EXPECT_EQ(c.Ctl().GetCtlLineConfig(ctlBytes), 6);
    EXPECT_EQ(ctlBytes, (std::array<std::uint8_t, 6>{0x11, 0x01, 0x11, 0x01, 0x00, 0x10}));
    EXPECT_EQ(c.Ctl().GetCtlNames(), (TCtlNameList{"Strobe", "nWr", "nRd", "Cs", "X4", "X5"}));

    std::array<std::uint8_t, kRdyConfigBytes> rdyBytes{};
    c.Rdy().GetRdyLineConfig(rdyBytes);
    EXPECT_EQ(rdyBytes, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
    // The TCX option is on, yet RDY5 keeps the image's name.
    EXPECT_EQ(c.Rdy().GetRdyNames(),
              (TRdyNameList{"Ack", "Busy", "R2", "R3", "R4", "Done", "Flag", "Ready"}));
    EXPECT_TRUE(c.Rdy().Rdy5IsTcx());
    EXPECT_TRUE(c.Rdy().SyncRdy());

    EXPECT_EQ(c.GetClkSettings(), (TClkSettings{1, 1, 1, 1, 5, 1}));
    EXPECT_EQ(c.Clk().SourceCaption(), "IFCLK");
}

TEST(LoadImageConfig, RynImageReplacesThePreviousConfiguration) {
    DataImage image = BlankImage(0, 0x21); // not tri-state; CTL0 and CTL5 open drain
    image.InitData[InitReady] = 0x00;
    image.InitData[InitIfConfig] = 0xB2; // internal 30 MHz, output, inverted: not on a RYN chip

    auto design = std::make_unique<Design>();
    TInterfaceConfig& c = design->Config;
    c.SetChipIndex(3);
    c.ApplyChipSelection();
    c.Ctl().SetTristatable(true);
    c.Rdy().SetRdy5IsTcx(true);
    c.Rdy().SetSyncRdy(true);
    design->DebugOutput = true;
    LoadImageConfig(image, design->Banks, c, design->DebugOutput);

    EXPECT_EQ(c.ChipIndex(), 2);
    EXPECT_EQ(c.GetChipName(), "RYN (128 Pin)");
    EXPECT_EQ(c.GetPartNumber(), "VN9Q631xx");
    EXPECT_EQ(c.Adr().GetAdrLineCount(), 6);
    EXPECT_FALSE(design->DebugOutput);
    EXPECT_FALSE(c.Ctl().IsTristatable());
    std::array<std::uint8_t, kCtlConfigBytes> ctlBytes{};
    c.Ctl().GetCtlLineConfig(ctlBytes);
    EXPECT_EQ(ctlBytes, (std::array<std::uint8_t, 6>{0x11, 0x01, 0x01, 0x01, 0x01, 0x11}));
    // Empty name fields stay empty (the compiler writes its own text for them).
    EXPECT_EQ(c.Ctl().GetCtlNames(), TCtlNameList{});
    std::array<std::uint8_t, kRdyConfigBytes> rdyBytes{};
    c.Rdy().GetRdyLineConfig(rdyBytes);
    EXPECT_EQ(rdyBytes, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_FALSE(c.Rdy().Rdy5IsTcx());
    EXPECT_FALSE(c.Rdy().SyncRdy());
    EXPECT_EQ(c.Clk().SourceCaption(), "XCLK");
}

struct ClockCase {
    std::uint32_t Family;
    std::uint8_t IfConfig;
    TClkSettings Expected;
};

TEST(LoadImageConfig, ClockUnderTheFamilyRules) {
    const ClockCase cases[] = {
        {1, 0xB0, {1, 1, 1, 0, 5, 1}}, // RYN2 internal 30 MHz, output, inverted
        {1, 0x50, {0, 0, 1, 1, 5, 1}}, // RYN2 external, inverted
        {1, 0x20, {0, 1, 0, 0, 5, 0}}, // RYN2 external keeps the hidden output tick
        // A RYN chip runs its internal clock at 48 MHz without output or inversion, whichever
        // source is selected.
        {0, 0xB0, {1, 0, 0, 1, 5, 0}},
        {0, 0x30, {0, 0, 0, 1, 5, 0}},
    };
    for (const ClockCase& k : cases) {
        DataImage image = BlankImage(k.Family);
        image.InitData[InitIfConfig] = k.IfConfig;
        const std::unique_ptr<Design> d = Load(image);
        EXPECT_EQ(d->Config.GetClkSettings(), k.Expected)
            << "family " << k.Family << " IFCONFIG 0x" << std::hex << int(k.IfConfig);
    }
}

TEST(LoadImageConfig, WaveformNames) {
    DataImage image = BlankImage();
    SetImageName(image.BankImage[0].WaveName[1], "Read Reg");
    SetImageName(image.BankImage[3].WaveName[2], "Burst");
    SetImageName(image.BankImage[7].WaveName[3], "Line\r\nBreak");
    SetImageName(image.BankImage[6].WaveName[1], "\r\n"); // nothing left: the default name
    std::memset(image.BankImage[5].WaveName[0], 'W', ImageNameSize); // no terminator
    SetColumn(image.BankImage[4].WaveDescriptor[0], 3, {0, 0x01, 0xFF, 0xFF});

    const std::unique_ptr<Design> d = Load(image);
    for (int b = 0; b < BankCount; ++b) {
        for (int w = 0; w < WformsPerBank; ++w) {
            std::string expected = DefaultWformName(w);
            if (b == 0 && w == 1) {
                expected = "Read Reg";
            } else if (b == 3 && w == 2) {
                expected = "Burst";
            } else if (b == 7 && w == 3) {
                expected = "LineBreak"; // a name is one line of a project file
            } else if (b == 5 && w == 0) {
                expected = std::string(ImageNameSize, 'W');
            }
            EXPECT_EQ(d->Banks.GetWformName(b, w), expected) << "bank " << b << " wf " << w;
            if (b > 0) {
                EXPECT_TRUE(d->Banks.Wform(b, w).ActPts().empty());
                EXPECT_TRUE(d->Banks.Wform(b, w).States().empty());
            }
        }
    }
}

// ---- Waveforms ------------------------------------------------------------------------------

TEST(RebuildWaveforms, ImporterImageHasNoRyn2Features) {
    for (const std::uint32_t family : {0u, 1u}) {
        DataImage image = BlankImage(family);
        // Active data with next and single-data bits; then a looping decision on terms 3 and 2.
        SetWave(image, 0, {{1, 0x26, 0x00, 0}, {0x97, 0x03, 0x00, 0x1A}});
        const std::unique_ptr<Design> d = Load(image);
        const TWform& wf = d->Banks.Wform(0, 0);
        EXPECT_EQ(d->Config.ChipIndex(), family == 0 ? 2 : 5);
        ASSERT_EQ(wf.Band(DataBand).ActPts().size(), 1u);
        EXPECT_EQ(wf.Band(DataBand).ActPts()[0]->AsData()->DataCode, family == 0 ? 3 : 7);
        ASSERT_EQ(wf.Band(StatusBand).ActPts().size(), 1u);
        const TStatusActPt& s = *wf.Band(StatusBand).ActPts()[0]->AsStatus();
        EXPECT_EQ(ColumnOfLeft(s.Left), 1);
        EXPECT_EQ(s.ReExecute, family == 0 ? 0 : 1);
        EXPECT_EQ(std::tie(s.TermA, s.LFunc, s.TermB, s.BranchOn1, s.BranchOn0),
                  std::make_tuple(3, 0, 2, 2, 7));
    }
}

TEST(RebuildWaveforms, PointsForEachColumn) {
    DataImage image = BlankImage();
    // Data modes 2, 1, 1, 3, 3, 1, 2, 4 one cycle each; address increments in column 2; a decision
    // in column 5; CTL1 goes high in column 4.
    const std::uint8_t opcodes[8] = {0x00, 0x02, 0x0A, 0x06, 0x06, 0x03, 0x00, 0x04};
    TARVWaveDescriptor& desc = image.BankImage[0].WaveDescriptor[2];
    for (int k = 0; k < 8; ++k) {
        SetColumn(desc, k, {1, opcodes[k], static_cast<std::uint8_t>(k >= 4 ? 0x02 : 0x00), 0});
    }
    const std::unique_ptr<Design> d = Load(image);
    const TWform& wf = d->Banks.Wform(0, 2);

    // Data points where the data bus changes, where the code is not a plain one, and in column 0.
    EXPECT_EQ(
        ViewPoints(wf, DataBand),
        (std::vector<PtView>{{0, 0, 2}, {0, 1, 1}, {0, 3, 3}, {0, 4, 3}, {0, 6, 2}, {0, 7, 4}}));
    EXPECT_EQ(ViewPoints(wf, AddrBand), (std::vector<PtView>{{1, 2, 0}}));
    EXPECT_EQ(ViewPoints(wf, StatusBand), (std::vector<PtView>{{2, 5, 0}}));
    EXPECT_EQ(ViewPoints(wf, Ctrl0 + 1), (std::vector<PtView>{{4, 0, 3}, {4, 4, 2}}));
    for (int n = 0; n < CtrlBandCount; ++n) {
        if (n != 1) {
            EXPECT_EQ(ViewPoints(wf, Ctrl0 + n), (std::vector<PtView>{{Ctrl0 + n, 0, 3}}));
        }
    }
    for (const TActPt* pt : wf.ActPts()) {
        EXPECT_EQ(pt->Left, ApLeft(ColumnOfLeft(pt->Left)));
        if (pt->IsTerminator()) {
            continue;
        }
        EXPECT_EQ(pt->Top, ActPtTop(pt->BandIndex()));
        EXPECT_EQ(pt->Width, pt->IsDecision() ? DecisionPtWidth : ActPtSize);
        EXPECT_EQ(pt->Height, pt->IsDecision() ? DecisionPtHeight : ActPtSize);
        EXPECT_TRUE(pt->Enabled);
        EXPECT_TRUE(pt->Visible);
        EXPECT_FALSE(pt->Transparent);
        if (const TCtrlActPt* c = pt->AsCtrl()) {
            EXPECT_EQ(c->OutputBit, c->Level == CtlLevels::High ? 1 : 0);
        }
    }
    EXPECT_EQ(wf.Terminator(), nullptr);
    // The other waveforms of an all-zero bank hold the column-0 points only.
    EXPECT_EQ(ViewPoints(d->Banks.Wform(0, 3)).size(), 7u);
}

TEST(RebuildWaveforms, TristateOutputInColumn0) {
    DataImage image = BlankImage(0, 0x80);
    SetWave(image, 1, {{1, 0x00, 0x12, 0}});
    const std::unique_ptr<Design> d = Load(image);
    // CTL4 and CTL5 do not exist while the lines can be tri-stated: no points.
    EXPECT_EQ(ViewPoints(d->Banks.Wform(0, 1)),
              (std::vector<PtView>{{0, 0, 2}, {3, 0, 3}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}}));
}

TEST(RebuildWaveforms, TrailingDecisionGetsATerminator) {
    DataImage image = BlankImage();
    SetWave(image, 0, {{3, 0x00, 0x00, 0}, {0x09, 0x01, 0x00, 0x00}});
    Design design;
    design.Banks.ResetAll();
    RebuildWaveforms(image, design.Banks);
    const TWform& wf = design.Banks.Wform(0, 0);
    ASSERT_NE(wf.Terminator(), nullptr);
    EXPECT_EQ(wf.Terminator()->Left, ApLeft(4));
    EXPECT_EQ(wf.ActPts().back(), wf.Terminator());

    RestoreStateTiming(image, design.Banks);
    EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(Rec(wf, 0).Duration, 3);
    EXPECT_EQ(Rec(wf, 1).Decision, 1);
    EXPECT_EQ(wf.States()[1]->Width, CycleWidth);
    EXPECT_EQ(wf.States().back()->Caption, "IDLE");
}

// ---- State timing -----------------------------------------------------------------------------

TEST(RestoreStateTiming, LongStateDrawnOneCycleWide) {
    DataImage image = BlankImage();
    SetWave(image, 0, {{1, 0, 0x00, 0}, {1, 0, 0x01, 0}, {40, 0, 0x00, 0}, {1, 0, 0x01, 0}});
    const std::unique_ptr<Design> d = Load(image);
    const TWform& wf = d->Banks.Wform(0, 0);
    EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 1, 2, 3}));
    const TStateRec& s2 = Rec(wf, 2);
    EXPECT_EQ(wf.States()[2]->Width, CycleWidth);
    EXPECT_EQ(s2.Cycles, 1);
    EXPECT_EQ(s2.Duration, 40);
    EXPECT_EQ(s2.LongDuration, 1);
    EXPECT_EQ(Rec(wf, 1).LongDuration, 0);
    EXPECT_EQ(Rec(wf, 3).Cycles, 1); // IDLE, from the column after the long state
}

TEST(RestoreStateTiming, LenBrZeroIs256CyclesThroughout) {
    DataImage image = BlankImage();
    // 256 cycles, then 5 cycles, then IDLE.
    SetWave(image, 0, {{0, 0, 0x00, 0}, {5, 0, 0x01, 0}, {1, 0, 0x00, 0}});
    const std::unique_ptr<Design> d = Load(image);
    const TWform& wf = d->Banks.Wform(0, 0);
    EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 1, 6}));
    EXPECT_EQ(Rec(wf, 0).Cycles, 1);
    EXPECT_EQ(Rec(wf, 0).Duration, 256); // compiles back to LenBr 0
    EXPECT_EQ(Rec(wf, 0).LongDuration, 1);
    // The long state counts one cycle towards the next one's start, so s1 fits.
    EXPECT_EQ(Rec(wf, 1).Cycles, 5);
    EXPECT_EQ(Rec(wf, 1).Duration, 5);
    EXPECT_EQ(Rec(wf, 1).LongDuration, 0);
}

TEST(RestoreStateTiming, IdleTakesNoInterruptTrigger) {
    DataImage image = BlankImage();
    // As compiled: s0 of 2 cycles triggers the interrupt; column 1, IDLE's own, is s0 put back
    // and carries the bit, as do the padding columns; IDLE's values are in column 7.
    SetWave(image, 0, {{2, 0x10, 0x00, 0}, {1, 0x10, 0x00, 0}});
    SetColumn(image.BankImage[0].WaveDescriptor[0], 7, {7, 0x00, 0x01, 0x3F});
    const std::unique_ptr<Design> d = Load(image);
    const TWform& wf = d->Banks.Wform(0, 0);
    EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 2}));
    EXPECT_EQ(Rec(wf, 0).IntTrigger, 1);
    EXPECT_EQ(Rec(wf, 0).Duration, 2);
    EXPECT_EQ(Rec(wf, 1).IntTrigger, 0);
}

TEST(RestoreStateTiming, NinthPanelTakesNothingFromTheImage) {
    DataImage image = BlankImage();
    TARVWaveDescriptor& desc = image.BankImage[0].WaveDescriptor[3];
    // Every column begins a state (CTL0 toggles) and triggers the interrupt; column 7 decides.
    for (int k = 0; k < 8; ++k) {
        SetColumn(desc, k,
                  {1, static_cast<std::uint8_t>(k == 7 ? 0x11 : 0x10),
                   static_cast<std::uint8_t>(k & 1), 0});
    }
    const std::unique_ptr<Design> d = Load(image);
    const TWform& wf = d->Banks.Wform(0, 3);
    ASSERT_EQ(wf.States().size(), 9u);
    EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(Rec(wf, i).IntTrigger, 1) << "panel " << i;
        EXPECT_EQ(Rec(wf, i).Decision, i == 7 ? 1 : 0) << "panel " << i;
    }
    EXPECT_EQ(Rec(wf, 8), TStateRec{}); // IDLE as derived
}

// ---- Any image --------------------------------------------------------------------------------

// What every rebuilt design must satisfy, whatever the image held.
void ExpectSoundDesign(const Design& d, const DataImage& image, const std::string& what) {
    SCOPED_TRACE(what);
    const bool ryn2 = GetChipFamily(image) != 0;
    const bool tri = (image.InitData[InitCtlOutCfg] & 0x80) != 0;
    EXPECT_EQ(d.Config.ChipIndex(), ryn2 ? 5 : 2);
    for (int w = 0; w < WformsPerBank; ++w) {
        const TWform& wf = d.Banks.Wform(0, w);
        for (const TActPt* pt : wf.ActPts()) {
            const int column = ColumnOfLeft(pt->Left);
            ASSERT_EQ(pt->Left, ApLeft(column));
            ASSERT_GE(column, 0);
            ASSERT_LE(column, pt->IsTerminator() ? CycleCount : CycleCount - 1);
            if (const TDataActPt* data = pt->AsData()) {
                EXPECT_GE(data->DataCode, 1);
                EXPECT_LE(data->DataCode, ryn2 ? 8 : 4);
            } else if (const TCtrlActPt* c = pt->AsCtrl()) {
                EXPECT_TRUE(CtlLevels::IsValid(c->Level));
                EXPECT_FALSE(tri && c->BandIndex() >= Ctrl0 + 4);
            } else if (const TStatusActPt* s = pt->AsStatus()) {
                EXPECT_TRUE(ryn2 || s->ReExecute == 0);
            }
        }
        // Column 0 always begins a state; at most eight positions and the Terminator.
        ASSERT_FALSE(wf.States().empty());
        EXPECT_LE(wf.States().size(), 9u);
        EXPECT_EQ(wf.States().back()->Caption, "IDLE");
        EXPECT_EQ(wf.States().front()->Left, ApLeft(0) + StateLeftOffset);
    }
}

TEST(LoaderAnyImage, RandomImages) {
    std::mt19937 rng(20261221);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 300; ++n) {
        DataImage image;
        auto* raw = reinterpret_cast<std::uint8_t*>(&image);
        for (std::size_t i = 0; i < sizeof image; ++i) {
            raw[i] = static_cast<std::uint8_t>(byte(rng));
        }
        if (n % 2 == 0) {
            SetChipFamily(image, 0);
        }
        const std::unique_ptr<Design> d = Load(image);
        ExpectSoundDesign(*d, image, "random image " + std::to_string(n));
    }
}

TEST(LoaderAnyImage, Extremes) {
    DataImage allFF;
    std::memset(&allFF, 0xFF, sizeof allFF);
    {
        // A decision in every column: eight one-cycle states, a Terminator and a ninth panel.
        const std::unique_ptr<Design> d = Load(allFF);
        ExpectSoundDesign(*d, allFF, "all 0xFF");
        const TWform& wf = d->Banks.Wform(0, 0);
        EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(d->Banks.GetWformName(2, 1), std::string(ImageNameSize, '\xFF'));
    }

    DataImage decisions = BlankImage(0);
    DataImage allZeroLenBr = BlankImage(1);
    for (int w = 0; w < WformsPerBank; ++w) {
        for (int k = 0; k < 8; ++k) {
            SetColumn(decisions.BankImage[0].WaveDescriptor[w], k, {0xC0, 0x01, 0x00, 0xFF});
            SetColumn(allZeroLenBr.BankImage[0].WaveDescriptor[w], k,
                      {0, 0x00, static_cast<std::uint8_t>(k & 1), 0});
        }
    }
    {
        const std::unique_ptr<Design> d = Load(decisions);
        ExpectSoundDesign(*d, decisions, "decision in every column");
        const TWform& wf = d->Banks.Wform(0, 1);
        EXPECT_EQ(wf.Band(StatusBand).ActPts().size(), 8u);
        EXPECT_EQ(wf.States().size(), 9u);
    }
    {
        // Every state is 256 cycles long and drawn one cycle wide.
        const std::unique_ptr<Design> d = Load(allZeroLenBr);
        ExpectSoundDesign(*d, allZeroLenBr, "all LenBr 0");
        const TWform& wf = d->Banks.Wform(0, 2);
        EXPECT_EQ(PanelColumns(wf), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(Rec(wf, i).Duration, 256) << "panel " << i;
            EXPECT_EQ(Rec(wf, i).LongDuration, 1) << "panel " << i;
            EXPECT_EQ(Rec(wf, i).Cycles, 1) << "panel " << i;
        }
    }
}

// ---- Compiled images ----------------------------------------------------------------------------

// A point of a drawn design: band, column and DataCode or Level (0 for the others).
struct DrawnPt {
    int Band;
    int Column;
    std::uint8_t Value = 0;
};

void AddDrawn(TWform& wf, const DrawnPt& p) {
    std::unique_ptr<TActPt> pt = MakeActPt(p.Band);
    pt->Left = ApLeft(p.Column);
    if (TDataActPt* data = pt->AsData()) {
        data->DataCode = p.Value;
    } else if (TCtrlActPt* ctrl = pt->AsCtrl()) {
        ctrl->Level = p.Value;
    }
    wf.AddActPt(std::move(pt));
}

void AddDrawnDecision(TWform& wf, int column, int termA, int lfunc, int termB, int branchOn1,
                      int branchOn0, std::uint8_t reExecute) {
    std::unique_ptr<TActPt> pt = MakeActPt(StatusBand);
    pt->Left = ApLeft(column);
    TStatusActPt& s = *pt->AsStatus();
    s.TermA = termA;
    s.LFunc = lfunc;
    s.TermB = termB;
    s.BranchOn1 = branchOn1;
    s.BranchOn0 = branchOn0;
    s.ReExecute = reExecute;
    wf.AddActPt(std::move(pt));
}

TStateRec& RecOfState(TWform& wf, std::size_t state) {
    return wf.States().at(state)->Rec;
}

TInterfaceConfig DesignConfig(TChipType chip, bool tri) {
    TInterfaceConfig config;
    config.FirstShow();
    config.SetChipType(chip);
    config.CommitChipChange();
    config.Ctl().SetTristatable(tri);
    return config;
}

// What the export path writes. Bank 0's descriptors are written before its IDLE check, so they
// are compared also when the four waveforms disagree on IDLE.
DataImage CompileDesign(const TWformBankMgr& banks, const TInterfaceConfig& config) {
    DataImage image;
    ClearImage(image);
    FillImageConfig(image, banks, config, false);
    CompileWaveforms(image, banks, config);
    return image;
}

std::string DescText(const TARVWaveDescriptor& d) {
    std::string out;
    const auto row = [&out](const char* name, const std::uint8_t(&bytes)[ImageStateColumns]) {
        static const char* hex = "0123456789ABCDEF";
        out += name;
        for (std::uint8_t b : bytes) {
            out += ' ';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += '\n';
    };
    row("LenBr ", d.LenBr);
    row("Opcode", d.Opcode);
    row("Output", d.Output);
    row("LFun  ", d.LFun);
    return out;
}

// Bank 0 imported and exported again.
DataImage ImportExport(const DataImage& image) {
    const std::unique_ptr<Design> d = Load(image);
    return CompileDesign(d->Banks, d->Config);
}

struct CompiledCase {
    const char* What;
    std::vector<DrawnPt> Points;
    // Decision points at these columns (terms 1 and 2, THEN s0, ELSE IDLE).
    std::vector<int> Decisions;
    // State 0's duration when it is set long.
    int LongS0 = 0;
    // The panels of the imported waveform.
    std::vector<int> Panels;
};

TEST(CompiledImages, ImportThenExportGivesTheSameDescriptors) {
    const CompiledCase cases[] = {
        // IDLE from column 2 after a two-cycle s0: the padding columns 2..6 add nothing to s0.
        {"s0 of 2 cycles", {{Ctrl0, 2, CtlLevels::High}}, {}, 0, {0, 2}},
        {"only IDLE", {}, {}, 0, {0}},
        {"IDLE right after a decision",
         {{DataBand, 1, DataCodes::ActivateSame}},
         {3},
         0,
         {0, 1, 3, 4}},
        {"decision, then IDLE with points",
         {{Ctrl0, 4, CtlLevels::High}, {DataBand, 4, DataCodes::ActivateSame}},
         {2},
         0,
         {0, 2, 3}},
        // A state or an IDLE whose column repeats the one before still begins where it did.
        {"IDLE repeats the state before",
         {{Ctrl0, 3, CtlLevels::High}, {Ctrl0, 5, CtlLevels::High}},
         {},
         0,
         {0, 3, 5}},
        {"state repeats the state before",
         {{Ctrl0, 2, CtlLevels::Low}, {Ctrl0, 5, CtlLevels::High}},
         {},
         0,
         {0, 2, 5}},
        {"long s0", {{Ctrl0 + 1, 1, CtlLevels::High}}, {}, 40, {0, 1}},
        // Seven states and IDLE: column 7 is IDLE's own, nothing is padding.
        {"seven states and IDLE",
         {{Ctrl0, 1, CtlLevels::High},
          {Ctrl0, 2, CtlLevels::Low},
          {Ctrl0, 3, CtlLevels::High},
          {Ctrl0, 4, CtlLevels::Low},
          {Ctrl0, 5, CtlLevels::High},
          {Ctrl0, 6, CtlLevels::Low},
          {Ctrl0, 8, CtlLevels::High}},
         {},
         0,
         {0, 1, 2, 3, 4, 5, 6, 8}},
        {"seven states and IDLE, s3 repeating s2",
         {{Ctrl0, 1, CtlLevels::High},
          {Ctrl0, 2, CtlLevels::Low},
          {Ctrl0, 3, CtlLevels::Low},
          {Ctrl0, 4, CtlLevels::High},
          {Ctrl0, 5, CtlLevels::Low},
          {Ctrl0, 6, CtlLevels::High},
          {Ctrl0, 7, CtlLevels::High}},
         {},
         0,
         {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const CompiledCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TInterfaceConfig config = DesignConfig(ctRyn2_128, false);
        TWformBankMgr banks;
        for (int w = 0; w < WformsPerBank; ++w) {
            TWform& wf = banks.Wform(0, w);
            wf.PrepareForShow(AllBandsMask);
            for (const DrawnPt& p : c.Points) {
                AddDrawn(wf, p);
            }
            for (const int column : c.Decisions) {
                AddDrawnDecision(wf, column, 1, 0, 2, 0, 7, 1);
            }
            wf.DeriveStates();
            if (c.LongS0 != 0) {
                RecOfState(wf, 0).Duration = c.LongS0;
                RecOfState(wf, 0).LongDuration = 1;
                wf.LabelStates();
            }
        }
        const DataImage image = CompileDesign(banks, config);
        const TARVWaveDescriptor& desc = image.BankImage[0].WaveDescriptor[0];

        const std::unique_ptr<Design> d = Load(image);
        const TWform& wf = d->Banks.Wform(0, 0);
        EXPECT_EQ(PanelColumns(wf), c.Panels);
        // Twice round: nothing grows.
        const DataImage once = ImportExport(image);
        const DataImage twice = ImportExport(once);
        EXPECT_EQ(DescText(once.BankImage[0].WaveDescriptor[0]), DescText(desc));
        EXPECT_EQ(DescText(twice.BankImage[0].WaveDescriptor[0]), DescText(desc));
    }
}

// A compiled waveform: s0 of 2 cycles with the outputs `s0Out`, then IDLE with `idleOut`; column
// 1 is s0 put back and columns 2..6 carry it on.
DataImage PaddedImage(std::uint32_t family, bool tri, std::uint8_t s0Out, std::uint8_t idleOut) {
    DataImage image = BlankImage(family, tri ? 0x80 : 0x00);
    SetWave(image, 0, {{2, 0x00, s0Out, 0}, {1, 0x00, s0Out, 0}});
    SetColumn(image.BankImage[0].WaveDescriptor[0], 7, {7, 0x00, idleOut, 0x3F});
    return image;
}

struct PaddingCase {
    const char* What;
    std::uint32_t Family;
    bool Tri;
    void (*Change)(TARVWaveDescriptor&);
    std::vector<int> Panels;
};

TEST(CompiledImages, PaddingIsRecognisedOnlyAsTheCompilerWritesIt) {
    // Read as compiled, IDLE starts in column 2; read column by column, after s0 and the six
    // one-cycle columns 1..6, in column 8.
    const PaddingCase cases[] = {
        {"as compiled", 0, false, [](TARVWaveDescriptor&) {}, {0, 2}},
        {"IDLE LenBr 6", 0, false, [](TARVWaveDescriptor& d) { d.LenBr[7] = 6; }, {0, 8}},
        {"IDLE LFun 0x3E", 1, false, [](TARVWaveDescriptor& d) { d.LFun[7] = 0x3E; }, {0, 8}},
        // A decision is drawn where it stands, with the Terminator after it.
        {"IDLE decides", 1, false, [](TARVWaveDescriptor& d) { d.Opcode[7] |= 0x01; }, {0, 8, 9}},
        {"IDLE opcode bit 7", 1, false, [](TARVWaveDescriptor& d) { d.Opcode[7] |= 0x80; }, {0, 8}},
        {"IDLE output bit 6", 0, false, [](TARVWaveDescriptor& d) { d.Output[7] |= 0x40; }, {0, 8}},
        // Tri-state: bit 6 enables CTL2, which IDLE's point can do.
        {"IDLE output bit 6, tri-state",
         0,
         true,
         [](TARVWaveDescriptor& d) { d.Output[7] |= 0x40; },
         {0, 2}},
        // Only the RYN2 family sets the single-data bit.
        {"IDLE single data, RYN",
         0,
         false,
         [](TARVWaveDescriptor& d) { d.Opcode[7] |= 0x20; },
         {0, 8}},
        {"IDLE single data, RYN2",
         1,
         false,
         [](TARVWaveDescriptor& d) { d.Opcode[7] |= 0x20; },
         {0, 2}},
        {"put-back column of 2 cycles",
         0,
         false,
         [](TARVWaveDescriptor& d) { d.LenBr[1] = 2; },
         {0, 2, 4}},
        // An address increment in column 4: what s0..s4 and IDLE at index 5 compile to.
        {"address bit in column 4",
         0,
         false,
         [](TARVWaveDescriptor& d) { d.Opcode[4] = 0x08; },
         {0, 2, 3, 4, 5, 6}},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(c.What);
        DataImage image = PaddedImage(c.Family, c.Tri, c.Tri ? 0x11 : 0x01, c.Tri ? 0x10 : 0x00);
        c.Change(image.BankImage[0].WaveDescriptor[0]);
        const std::unique_ptr<Design> d = Load(image);
        const TWform& wf = d->Banks.Wform(0, 0);
        EXPECT_EQ(PanelColumns(wf), c.Panels);
        EXPECT_EQ(Rec(wf, 0).Duration, c.Panels[1]); // s0 lasts until the next panel
        ExpectSoundDesign(*d, image, c.What);
    }
}

// A random design of 1..8 positions, drawn as the editor draws it: default points, points in
// distinct columns (some of them changing nothing), decision points anywhere before IDLE, and
// state properties: interrupt triggers and long durations up to 256 cycles.
void DrawRandomWform(TWform& wf, std::mt19937& rng, bool ryn2) {
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    wf.PrepareForShow(AllBandsMask);
    const int positions = 1 + below(8);
    // With the last state a decision and no point after it, IDLE begins at its Terminator.
    const bool idleAtTerminator = positions >= 2 && below(3) == 0;
    const int drawn = idleAtTerminator ? positions - 1 : positions;
    std::vector<int> columns(18);
    std::iota(columns.begin(), columns.end(), 1);
    std::shuffle(columns.begin(), columns.end(), rng);
    columns.resize(static_cast<std::size_t>(drawn - 1));
    columns.insert(columns.begin(), 0);
    std::sort(columns.begin(), columns.end());

    for (int j = 0; j < drawn; ++j) {
        const int column = columns[static_cast<std::size_t>(j)];
        const bool last = j == drawn - 1;
        const bool idle = last && !idleAtTerminator;
        const bool decision = !idle && ((last && idleAtTerminator) || below(4) == 0);
        if (decision) {
            AddDrawnDecision(wf, column, below(8), below(4), below(8), below(8), below(8),
                             ryn2 ? static_cast<std::uint8_t>(below(2)) : 0);
        }
        const int extra = (j == 0 ? 0 : 1) + below(3); // column 0 holds the default points
        for (int e = 0; e < extra; ++e) {
            switch (below(3)) {
            case 0:
                AddDrawn(wf, {DataBand, column, static_cast<std::uint8_t>(1 + below(8))});
                break;
            case 1:
                AddDrawn(wf, {AddrBand, column});
                break;
            default:
                AddDrawn(wf, {Ctrl0 + below(CtrlBandCount), column,
                              static_cast<std::uint8_t>(1 + below(3))});
            }
        }
    }
    wf.DeriveStates();
    const auto& states = wf.States();
    ASSERT_EQ(states.size(), static_cast<std::size_t>(positions));
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        TStateRec& rec = states[i]->Rec;
        rec.IntTrigger = below(3) == 0 ? 1 : 0;
        if (rec.Decision == 0 && below(4) == 0) {
            rec.Duration = 1 + below(256);
            rec.LongDuration = 1;
        }
    }
    wf.LabelStates();
}

TEST(CompiledImages, RandomDesignsComeBackUnchanged) {
    // The RYN family has no re-execute flag, so its decision points are drawn without it.
    const TChipType chips[] = {ctRyn52, ctRyn80, ctRyn128, ctRyn2_56, ctRyn2_100, ctRyn2_128};
    std::mt19937 rng(4417);
    for (int n = 0; n < 100 && !HasFailure(); ++n) {
        const TChipType chip = chips[rng() % std::size(chips)];
        const bool tri = rng() % 2 == 0;
        const TInterfaceConfig config = DesignConfig(chip, tri);
        TWformBankMgr banks;
        for (int w = 0; w < WformsPerBank; ++w) {
            DrawRandomWform(banks.Wform(0, w), rng, config.IsRyn2Chip());
        }
        const DataImage image = CompileDesign(banks, config);
        const DataImage back = ImportExport(image);
        for (int w = 0; w < WformsPerBank; ++w) {
            EXPECT_EQ(DescText(back.BankImage[0].WaveDescriptor[w]),
                      DescText(image.BankImage[0].WaveDescriptor[w]))
                << "design " << n << " waveform " << w << " chip " << int(chip) << " tri " << tri
                << " states " << banks.Wform(0, w).States().size();
        }
    }
}

} // namespace
} // namespace tarv
