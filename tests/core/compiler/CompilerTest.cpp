#include "ImageFields.h"
#include "InterfaceConfig.h"
#include "ModelTestUtil.h"
#include "TarvError.h"
#include "WformBankMgr.h"
#include "WformCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace tarv {
namespace {

constexpr int Ctrl0 = FirstCtrlBand;
constexpr int Ctrl1 = FirstCtrlBand + 1;
constexpr int Ctrl2 = FirstCtrlBand + 2;
constexpr int Ctrl3 = FirstCtrlBand + 3;
constexpr int Ctrl4 = FirstCtrlBand + 4;
constexpr int Ctrl5 = FirstCtrlBand + 5;

using test::AddPt;

using Row = std::array<std::uint8_t, ImageStateColumns>;

// The four rows of a descriptor, comparable and printable.
struct Desc {
    Row LenBr{};
    Row Opcode{};
    Row Output{};
    Row LFun{};

    bool operator==(const Desc&) const = default;
};

void PrintRow(std::ostream& os, const char* name, const Row& row) {
    os << name << " {";
    for (std::uint8_t b : row) {
        os << " 0x" << std::hex << static_cast<int>(b) << std::dec;
    }
    os << " }";
}

void PrintTo(const Desc& d, std::ostream* os) {
    PrintRow(*os, "LenBr", d.LenBr);
    PrintRow(*os, " Opcode", d.Opcode);
    PrintRow(*os, " Output", d.Output);
    PrintRow(*os, " LFun", d.LFun);
}

Desc View(const TARVWaveDescriptor& d) {
    Desc v;
    for (int k = 0; k < ImageStateColumns; ++k) {
        v.LenBr[k] = d.LenBr[k];
        v.Opcode[k] = d.Opcode[k];
        v.Output[k] = d.Output[k];
        v.LFun[k] = d.LFun[k];
    }
    return v;
}

// A row whose columns 0..6 hold `states` and whose column 7 holds `idle`.
Row Fill(std::uint8_t states, std::uint8_t idle) {
    Row r;
    r.fill(states);
    r[7] = idle;
    return r;
}

struct Decision {
    int TermA = 0;
    int LFunc = 0;
    int TermB = 0;
    int BranchOn1 = 0;
    int BranchOn0 = 0;
    std::uint8_t ReExecute = 1;
};

TStatusActPt* AddDecision(TWform& wf, int column, const Decision& v) {
    std::unique_ptr<TActPt> pt = MakeActPt(StatusBand);
    pt->Left = ApLeft(column);
    TStatusActPt* s = pt->AsStatus();
    s->TermA = v.TermA;
    s->LFunc = v.LFunc;
    s->TermB = v.TermB;
    s->BranchOn1 = v.BranchOn1;
    s->BranchOn0 = v.BranchOn0;
    s->ReExecute = v.ReExecute;
    wf.AddActPt(std::move(pt));
    return s;
}

// The waveform as the editor shows it at first (IDLE panel, default points, states), with the
// given points added and the states derived again.
struct PointAt {
    int Band;
    int Column;
    std::uint8_t Value = 0;
};

void Draw(TWform& wf, const std::vector<PointAt>& points) {
    wf.PrepareForShow(AllBandsMask);
    for (const PointAt& p : points) {
        AddPt(wf, p.Band, p.Column, p.Value);
    }
    wf.DeriveStates();
}

TStateRec& RecOf(TWform& wf, int state) {
    return wf.States().at(static_cast<std::size_t>(state))->Rec;
}

// The configuration after the first show of the main window: the RYN2 100-pin chip, six RDY and
// six CTL lines, all enabled and CMOS, not tri-statable.
TInterfaceConfig Ryn2Config() {
    TInterfaceConfig c;
    c.FirstShow();
    return c;
}

TInterfaceConfig ConfigFor(TChipType code) {
    TInterfaceConfig c;
    c.SetChipType(code);
    c.CommitChipChange();
    return c;
}

DataImage ClearedImage() {
    DataImage image;
    ClearImage(image);
    return image;
}

DataImage Compile(const TWformBankMgr& banks, const TInterfaceConfig& config,
                  TCompileResult& result) {
    DataImage image = ClearedImage();
    result = CompileWaveforms(image, banks, config);
    return image;
}

DataImage CompileOk(const TWformBankMgr& banks, const TInterfaceConfig& config) {
    TCompileResult result;
    DataImage image = Compile(banks, config, result);
    EXPECT_TRUE(result.Ok()) << result.Message;
    return image;
}

const TARVWaveDescriptor& DescOf(const DataImage& image, int bank, int wf) {
    return image.BankImage[bank].WaveDescriptor[wf];
}

// Every waveform of the bank drawn alike.
void DrawBank(TWformBankMgr& banks, int bank, const std::vector<PointAt>& points) {
    for (int w = 0; w < WformsPerBank; ++w) {
        Draw(banks.Wform(bank, w), points);
    }
}

bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0) {
            return false;
        }
    }
    return true;
}

// ---- Whole waveforms

TEST(CompileWaveforms, NeverShownWaveformsKeepTheInitialColumns) {
    for (const bool tri : {false, true}) {
        SCOPED_TRACE(tri ? "tri-statable" : "not tri-statable");
        TInterfaceConfig config = ConfigFor(ctRyn2_56);
        config.Ctl().SetTristatable(tri);
        TWformBankMgr banks;
        const DataImage image = CompileOk(banks, config);

        const std::uint8_t out = tri ? 0xF0 : 0x00;
        const Desc expected{Fill(1, 1), Fill(0, 0), Fill(out, out), Fill(0, 0)};
        for (int b = 0; b < ImageBankCount; ++b) {
            for (int w = 0; w < ImageWformCount; ++w) {
                EXPECT_EQ(View(DescOf(image, b, w)), expected) << "bank " << b << " wf " << w;
                EXPECT_TRUE(AllZero(image.BankImage[b].FlowStates[w], ImageFlowStateBytes));
            }
        }
        EXPECT_EQ(image.InitData[InitIdleCtlOut], out);
    }
}

TEST(CompileWaveforms, OnlyIdleStateActsOnColumnZeroAndCopiesItToColumnSeven) {
    TWformBankMgr banks;
    // The IDLE points drive the data bus and CTL0 high; an address point at the IDLE position (a
    // file can hold one) sets bit 3, which column 0 then loses and column 7 keeps.
    DrawBank(banks, 0, {{AddrBand, 0}});
    for (int w = 0; w < WformsPerBank; ++w) {
        TWform& wf = banks.Wform(0, w);
        wf.Band(DataBand).ActPts().front()->AsData()->DataCode = DataCodes::ActivateSame;
        wf.Band(Ctrl0).RightMost()->AsCtrl()->Level = CtlLevels::High;
    }
    ASSERT_EQ(banks.Wform(0, 0).States().size(), 1u);

    const DataImage image = CompileOk(banks, Ryn2Config());
    const Desc expected{Fill(1, 7), Fill(0x02, 0x0A), Fill(0x01, 0x01), Fill(0, 0x3F)};
    EXPECT_EQ(View(DescOf(image, 0, 0)), expected);
    EXPECT_EQ(image.InitData[InitIdleCtlOut], 0x01);
}

TEST(CompileWaveforms, StatesCarryAndIdleMovesToColumnSeven) {
    TWformBankMgr banks;
    TWform& wf = banks.Wform(0, 0);
    // s0 (cols 0..1): active, next FIFO data, address increment; s1 (2..4): CTL0 high, interrupt;
    // s2 (col 5): CTL1 high, active, CRC data (next data and single data); IDLE from col 6: data
    // released, CTL0 and CTL1 low.
    Draw(wf, {{AddrBand, 0},
              {Ctrl0, 2, CtlLevels::High},
              {Ctrl1, 5, CtlLevels::High},
              {DataBand, 5, DataCodes::ActivateCrc},
              {DataBand, 6, DataCodes::DeactivateSame},
              {Ctrl0, 6, CtlLevels::Low},
              {Ctrl1, 6, CtlLevels::Low}});
    wf.Band(DataBand).ActPts().front()->AsData()->DataCode = DataCodes::ActivateNext;
    ASSERT_EQ(wf.States().size(), 4u);
    RecOf(wf, 1).IntTrigger = 1;

    TCompileResult result;
    const DataImage image = Compile(banks, Ryn2Config(), result);
    // Column 1 keeps data active (bit 1) but neither next data (bit 2) nor the address bit. Every
    // state sets the interrupt bit from its own record. Column 3 is put back to s2 less next data
    // but with its single-data bit 5; the columns after it carry that without bit 5.
    const Desc expected{
        {2, 3, 1, 1, 1, 1, 1, 7},
        {0x0E, 0x12, 0x26, 0x22, 0x02, 0x02, 0x02, 0x00},
        {0x00, 0x01, 0x03, 0x03, 0x03, 0x03, 0x03, 0x00},
        Fill(0, 0x3F),
    };
    EXPECT_EQ(View(DescOf(image, 0, 0)), expected);
}

TEST(CompileWaveforms, EightStatesComputeColumnSevenInPlace) {
    TWformBankMgr banks;
    std::vector<PointAt> points;
    for (int c = 1; c <= 7; ++c) {
        points.push_back({AddrBand, c});
    }
    points.push_back({DataBand, 6, DataCodes::ActivateSame});
    points.push_back({Ctrl0, 7, CtlLevels::High});
    DrawBank(banks, 0, points);
    ASSERT_EQ(banks.Wform(0, 0).States().size(), 8u);

    const DataImage image = CompileOk(banks, Ryn2Config());
    // Column 7 takes data active from column 6 and loses its own address bit.
    const Desc expected{
        Fill(1, 7),
        {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0A, 0x02},
        Fill(0x00, 0x01),
        Fill(0, 0x3F),
    };
    EXPECT_EQ(View(DescOf(image, 0, 0)), expected);
}

TEST(CompileWaveforms, DurationIsTheLowByteOfTheStateLength) {
    struct Case {
        std::int32_t Duration;
        std::uint8_t LenBr;
    };
    for (const Case c : {Case{255, 255}, Case{256, 0}, Case{300, 44}}) {
        TWformBankMgr banks;
        TWform& wf = banks.Wform(0, 0);
        Draw(wf, {{Ctrl0, 3}});
        RecOf(wf, 0).Duration = c.Duration;
        RecOf(wf, 0).LongDuration = 1;
        TCompileResult result;
        const DataImage image = Compile(banks, Ryn2Config(), result);
        EXPECT_EQ(DescOf(image, 0, 0).LenBr[0], c.LenBr) << c.Duration;
    }
}

TEST(CompileWaveforms, DecisionPointAndFlowState) {
    TWformBankMgr banks;
    TWform& wf = banks.Wform(0, 0);
    Draw(wf, {});
    AddDecision(wf, 2, {5, 3, 6, 2, 7, 1});
    // A point listed after the decision point at its position still acts on the decision state.
    AddPt(wf, Ctrl0, 2, CtlLevels::High);
    wf.DeriveStates();
    ASSERT_EQ(wf.States().size(), 3u); // s0, s1 (decision), IDLE behind the Terminator
    TStateRec& rec = RecOf(wf, 1);
    rec.FlowState = 0x81;
    rec.FlowLogic = 0x11;
    rec.FlowEq0Ctl = 0x22;
    rec.FlowEq1Ctl = 0x33;
    rec.FlowStb = 0x44;
    rec.FlowHoldOff = 0x55;
    rec.FlowStbEdge = (2 << 2) | 3; // hold time index 2, both edges
    rec.FlowStbHPeriod() = 0x66;
    // A non-decision state marked as a flow state gives no flow state.
    RecOf(wf, 0).FlowState = 0x80;

    TCompileResult result;
    const DataImage image = Compile(banks, Ryn2Config(), result);
    const Desc expected{
        {2, 0x97, 1, 1, 1, 1, 1, 7},
        {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
        {0x00, 0xEE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F},
    };
    EXPECT_EQ(View(DescOf(image, 0, 0)), expected);
    const std::uint8_t* f = image.BankImage[0].FlowStates[0];
    const std::vector<std::uint8_t> flow(f, f + ImageFlowStateBytes);
    // Hold-off before strobe; edge bits, half period, then the hold time.
    EXPECT_EQ(flow, (std::vector<std::uint8_t>{0x81, 0x11, 0x22, 0x33, 0x55, 0x44, 0x03, 0x66, 2}));

    // Without bit 7 the decision state is no flow state.
    rec.FlowState = 0x01;
    const DataImage plain = Compile(banks, Ryn2Config(), result);
    EXPECT_TRUE(AllZero(plain.BankImage[0].FlowStates[0], ImageFlowStateBytes));
}

TEST(CompileWaveforms, PointsOutOfListOrderStillActOnTheirState) {
    TWformBankMgr banks;
    TWform& wf = banks.Wform(0, 0);
    Draw(wf, {{Ctrl0, 2, CtlLevels::High}, {Ctrl1, 5, CtlLevels::High}});
    ASSERT_EQ(wf.States().size(), 3u); // s0, s1, IDLE from column 5
    // CTL2's column-0 point moved to the IDLE position without sorting the list again.
    TActPt* moved = wf.Band(Ctrl2).ActPts().front().get();
    moved->Left = ApLeft(5);
    moved->AsCtrl()->Level = CtlLevels::High;
    ASSERT_FALSE(
        std::is_sorted(wf.ActPts().begin(), wf.ActPts().end(),
                       [](const TActPt* a, const TActPt* b) { return a->Left < b->Left; }));

    TCompileResult result;
    const DataImage image = Compile(banks, Ryn2Config(), result);
    EXPECT_EQ(View(DescOf(image, 0, 0)).Output,
              (Row{0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x07}));
}

TEST(CompileWaveforms, MoreThanEightStatePanelsCompileTheFirstEight) {
    // Ten positions (a damaged file can hold them): s0..s8 and IDLE. Columns 0..7 are s0..s7;
    // column 7 is an ordinary state, so it takes no carry (data active in s6 stays there) and no
    // IDLE values.
    std::vector<PointAt> points;
    for (int c = 1; c <= 9; ++c) {
        points.push_back({Ctrl0, c, c % 2 == 1 ? CtlLevels::High : CtlLevels::Low});
    }
    points.push_back({DataBand, 6, DataCodes::ActivateSame});
    TWformBankMgr banks;
    DrawBank(banks, 0, points);
    ASSERT_EQ(banks.Wform(0, 0).States().size(), 10u);

    DataImage image = ClearedImage();
    const TCompileResult result = CompileWaveforms(image, banks, Ryn2Config());
    EXPECT_TRUE(result.Ok());
    const Desc expected{
        Fill(1, 1),
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
        {0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01},
        Fill(0, 0),
    };
    EXPECT_EQ(View(DescOf(image, 0, 0)), expected);
    EXPECT_TRUE(AllZero(image.BankImage[0].FlowStates, sizeof image.BankImage[0].FlowStates));
}

// ---- The IDLE check

struct IdleCase {
    const char* Name;
    int Wf; // the waveform of the third bank that differs from the other three
    void (*Spoil)(TWform&);
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << c.Name;
}

class IdleCheck : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleCheck, ThirdBankMismatchStopsTheCompile) {
    TWformBankMgr banks;
    // Banks 1 and 2 agree; so would bank 3 but for one waveform. Their IDLE from column 2 has the
    // Opcode and Output of a never-shown waveform (tri-statable lines, all driven low, data
    // released), so only LenBr and LFun tell that one apart.
    for (int b = 0; b < 3; ++b) {
        DrawBank(banks, b, {{Ctrl0, 2, CtlLevels::Low}, {DataBand, 2, DataCodes::DeactivateSame}});
    }
    GetParam().Spoil(banks.Wform(2, GetParam().Wf));
    TInterfaceConfig config = Ryn2Config();
    config.Ctl().SetTristatable(true);

    TCompileResult result;
    const DataImage image = Compile(banks, config, result);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.FailedBank, 2);
    EXPECT_EQ(result.Message, "Inconsistent IDLE states were found in the waveforms of bank #3.");
    EXPECT_EQ(result.Message, IdleErrorMessage(2));
    // Banks 1..3 were compiled, banks 4..8 and InitData[3] stay as cleared.
    EXPECT_EQ(DescOf(image, 0, 0).Output[7], 0xF0);
    EXPECT_EQ(DescOf(image, 2, 0).LFun[7], 0x3F);
    for (int b = 3; b < ImageBankCount; ++b) {
        EXPECT_TRUE(AllZero(&image.BankImage[b], sizeof image.BankImage[b])) << "bank " << b;
    }
    EXPECT_EQ(image.InitData[InitIdleCtlOut], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mismatches, IdleCheck,
    ::testing::Values(
        IdleCase{"OutputLevel", 3,
                 [](TWform& wf) { wf.Band(Ctrl0).RightMost()->AsCtrl()->Level = CtlLevels::High; }},
        // Same data activity, other transfer kind: the IDLE Opcode differs in bit 5 on RYN2.
        IdleCase{"TransferKind", 1,
                 [](TWform& wf) {
                     wf.Band(DataBand).RightMost()->AsData()->DataCode = DataCodes::DeactivateSgl;
                 }},
        IdleCase{"IdleInterrupt", 2, [](TWform& wf) { wf.IdlePanel()->Rec.IntTrigger = 1; }},
        IdleCase{"NeverShown", 3, [](TWform& wf) { wf.Clear(); }}),
    [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.Name); });

// ---- ApplyActionPoint

TEST(ApplyActionPoint, DataCodes) {
    struct Case {
        std::uint8_t Code;
        bool Ryn2;
        std::uint8_t Before;
        std::uint8_t After;
    };
    const Case cases[] = {
        {1, true, 0x04, 0x02}, {2, true, 0x26, 0x00},  {3, false, 0x20, 0x26},
        {4, true, 0x02, 0x04}, {5, true, 0x00, 0x22},  {6, true, 0x06, 0x20},
        {7, true, 0x00, 0x26}, {8, false, 0x00, 0x04}, {8, true, 0x00, 0x24},
        {0, true, 0x3F, 0x3F}, {9, true, 0x3F, 0x3F},  {255, false, 0x00, 0x00},
    };
    const TInterfaceConfig ryn2 = Ryn2Config();
    const TInterfaceConfig ryn = ConfigFor(ctRyn128);
    for (const Case& c : cases) {
        std::unique_ptr<TActPt> pt = MakeActPt(DataBand);
        pt->AsData()->DataCode = c.Code;
        TARVWaveDescriptor d{};
        d.Opcode[3] = c.Before;
        EXPECT_FALSE(ApplyActionPoint(d, *pt, 3, c.Ryn2 ? ryn2 : ryn));
        EXPECT_EQ(d.Opcode[3], c.After) << "code " << int(c.Code) << (c.Ryn2 ? " RYN2" : " RYN");
        d.Opcode[3] = 0;
        EXPECT_TRUE(AllZero(&d, sizeof d)) << "only Opcode[3] may change";
    }
}

TEST(ApplyActionPoint, ControlLevels) {
    struct Case {
        bool Tri;
        int Band;
        std::uint8_t Level;
        bool LineEnabled;
        std::uint8_t Before;
        std::uint8_t After;
    };
    const Case cases[] = {
        {true, Ctrl0, CtlLevels::TriState, true, 0xFF, 0xEE},
        {true, Ctrl0, CtlLevels::Low, true, 0x00, 0x10},
        {true, Ctrl2, CtlLevels::High, true, 0x00, 0x44},
        {true, Ctrl3, CtlLevels::High, false, 0x00, 0x80},
        {true, Ctrl4, CtlLevels::High, true, 0xF0, 0xF0},
        {true, Ctrl5, CtlLevels::Low, true, 0xFF, 0xFF},
        {false, Ctrl1, CtlLevels::High, true, 0x00, 0x02},
        {false, Ctrl1, CtlLevels::High, false, 0x00, 0x00},
        {false, Ctrl4, CtlLevels::High, true, 0x00, 0x10},
        {false, Ctrl5, CtlLevels::TriState, true, 0xFF, 0xDF},
        {false, Ctrl5, CtlLevels::High, true, 0x00, 0x20},
    };
    for (const Case& c : cases) {
        TInterfaceConfig config = ConfigFor(ctRyn128);
        const int line = c.Band - FirstCtrlBand;
        ASSERT_TRUE(config.Ctl().SetCtlLineEnabled(line, c.LineEnabled));
        config.Ctl().SetTristatable(c.Tri);
        TCtrlActPt pt(c.Band);
        pt.Level = c.Level;
        TARVWaveDescriptor d{};
        d.Output[5] = c.Before;
        EXPECT_FALSE(ApplyActionPoint(d, pt, 5, config));
        EXPECT_EQ(d.Output[5], c.After) << "CTL" << line << " level " << int(c.Level)
                                        << (c.Tri ? " tri" : "") << (c.LineEnabled ? "" : " off");
    }
}

TEST(ApplyActionPoint, LineTheChipLacksIsNeverDrivenHigh) {
    const TInterfaceConfig config = ConfigFor(ctRyn2_56); // CTL0..CTL2 only
    TCtrlActPt pt(Ctrl3);
    pt.Level = CtlLevels::High;
    TARVWaveDescriptor d{};
    ApplyActionPoint(d, pt, 0, config);
    EXPECT_EQ(d.Output[0], 0x00);
}

TEST(ApplyActionPoint, AddressDecisionTerminatorAndColumnRange) {
    const TInterfaceConfig config = Ryn2Config();
    TARVWaveDescriptor d{};
    std::unique_ptr<TActPt> addr = MakeActPt(AddrBand);
    EXPECT_FALSE(ApplyActionPoint(d, *addr, 4, config));
    EXPECT_EQ(d.Opcode[4], 0x08);

    // Bit 6 of LenBr keeps its value; every field is cut to its bits.
    TStatusActPt decision;
    decision.TermA = 9;  // & 7 = 1
    decision.LFunc = -1; // & 3 = 3
    decision.TermB = 2;
    decision.BranchOn1 = 2;
    decision.BranchOn0 = 15; // & 7 = 7
    decision.ReExecute = 1;
    d.LenBr[1] = 0x7F;
    EXPECT_TRUE(ApplyActionPoint(d, decision, 1, config));
    EXPECT_EQ(d.LenBr[1], 0xD7);
    EXPECT_EQ(d.Opcode[1], 0x01);
    EXPECT_EQ(d.LFun[1], 0xCA);

    TWform wf;
    Draw(wf, {});
    AddDecision(wf, 3, {});
    wf.DeriveStates();
    ASSERT_NE(wf.Terminator(), nullptr);
    EXPECT_EQ(BandIndexOf(*wf.Terminator()), NoBand);
    const TARVWaveDescriptor before = d;
    EXPECT_FALSE(ApplyActionPoint(d, *wf.Terminator(), 2, config));
    EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);

    EXPECT_THROW(ApplyActionPoint(d, *addr, 8, config), TTarvError);
    EXPECT_THROW(ApplyActionPoint(d, *addr, -1, config), TTarvError);
}

// ---- FillImageConfig

TEST(FillImageConfig, WaveformNamesOfAllBanks) {
    TWformBankMgr banks;
    const std::string exactly24(24, 'x');
    banks.SetWformName(0, 0, exactly24);
    banks.SetWformName(7, 3, "abcdefghijklmnopqrstuvwxyz0123");
    banks.SetWformName(4, 1, "");
    DataImage image = ClearedImage();
    FillImageConfig(image, banks, Ryn2Config(), false);

    EXPECT_EQ(std::memcmp(image.BankImage[0].WaveName[0], exactly24.data(), 24), 0);
    EXPECT_EQ(image.BankImage[0].WaveName[0][24], '\0');
    EXPECT_EQ(ImageNameText(image.BankImage[7].WaveName[3]), "abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(AllZero(image.BankImage[4].WaveName[1], ImageNameSize));
    EXPECT_EQ(ImageNameText(image.BankImage[3].WaveName[2]), "FIFO Read");
    EXPECT_EQ(ImageNameText(image.BankImage[7].WaveName[0]), "Single Read");
    EXPECT_EQ(GetImageLength(image), static_cast<std::uint32_t>(ImageSize));
}

TEST(FillImageConfig, HeaderBytes) {
    TWformBankMgr banks;
    banks.SetWfSelect(0, 1);
    banks.SetWfSelect(1, 2);
    banks.SetWfSelect(2, 3);
    banks.SetWfSelect(3, 0);
    banks.SetEnabledBanks(5);

    TInterfaceConfig ryn = ConfigFor(ctRyn128);
    ASSERT_TRUE(ryn.Ctl().SetCtlDrive(1, TCtlDrive::OpenDrain));
    ASSERT_TRUE(ryn.Ctl().SetCtlDrive(5, TCtlDrive::OpenDrain));
    ryn.Rdy().SetIntReadyInit(false);
    ryn.Rdy().SetSyncRdy(true);
    ryn.Rdy().SetRdy5IsTcx(true);

    DataImage image = ClearedImage();
    FillImageConfig(image, banks, ryn, false);
    EXPECT_EQ(image.InitData[InitWfSelect], 0x93);
    EXPECT_EQ(GetChipFamily(image), 0u);
    EXPECT_EQ(image.EnabledBanks, 5);
    EXPECT_EQ(image.InitData[InitCtlOutCfg], 0x22);
    EXPECT_EQ(image.InitData[InitReady], 0x60);
    for (const int untouched : {InitIdleCs, InitIdleCtlOut, InitAbSetup}) {
        EXPECT_EQ(image.InitData[untouched], 0) << untouched;
    }
    EXPECT_TRUE(AllZero(image.BankImage, sizeof image.BankImage[0].WaveDescriptor));

    // RYN2, 3 CTL lines, tri-statable: only the tri-state bit; default RDY options.
    TInterfaceConfig small = ConfigFor(ctRyn2_56);
    small.Ctl().SetTristatable(true);
    DataImage image2 = ClearedImage();
    FillImageConfig(image2, banks, small, false);
    EXPECT_EQ(GetChipFamily(image2), 1u);
    EXPECT_EQ(image2.InitData[InitCtlOutCfg], 0x80);
    EXPECT_EQ(image2.InitData[InitReady], 0xA0); // a 2-line chip always substitutes RDY5
}

TEST(FillImageConfig, LineNames) {
    TInterfaceConfig config = Ryn2Config();
    config.Ctl().SetCtlName(0, "CS");
    config.Ctl().SetCtlName(2, "");
    config.Rdy().SetRdyName(1, "");
    config.Rdy().SetRdyName(5, "Ready5");
    config.Rdy().SetFifoFlagName("");
    TWformBankMgr banks;
    DataImage image = ClearedImage();
    FillImageConfig(image, banks, config, false);

    const std::vector<std::string> ctl{"CS", "CTL1", "Ctl-NoOp", "CTL3", "CTL4", "CTL5"};
    for (int n = 0; n < ImageCtlNameCount; ++n) {
        EXPECT_EQ(ImageNameText(image.CtlName[n]), ctl[n]) << n;
    }
    const std::vector<std::string> rdy{"RDY0", "Rdy-NoOp", "RDY2", "RDY3", "RDY4", "Ready5"};
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        EXPECT_EQ(ImageNameText(image.RdyName[n]), rdy[n]) << n;
    }
    EXPECT_TRUE(AllZero(image.FifoFlagName, ImageNameSize)); // copied as it is, even empty
    EXPECT_EQ(ImageNameText(image.IntReadyName), "IntReady");
}

TEST(FillImageConfig, IfConfigFromTheClockSettings) {
    struct Case {
        TClkSettings Clk;
        bool Debug;
        std::uint8_t IfConfig;
    };
    const Case cases[] = {
        // internal, clock out, 48 MHz: IFCLKSRC, xMHz, IFCLKOE, ASYNC, IFCFG 10
        {{1, 1, 0, 1, 5, 0}, false, 0xEA},
        // external, inverted, 30 MHz, debug output: IFCLKPOL, GSTATE, IFCFG 10
        {{0, 0, 1, 0, 12, 1}, true, 0x16},
        // internal, no clock out, 30 MHz, inverted, debug output
        {{1, 0, 1, 0, 5, 1}, true, 0x9E},
    };
    TWformBankMgr banks;
    for (const Case& c : cases) {
        TInterfaceConfig config = Ryn2Config();
        config.SetClkSettings(c.Clk);
        ASSERT_EQ(config.GetClkSettings().IntClk, c.Clk.IntClk);
        DataImage image = ClearedImage();
        FillImageConfig(image, banks, config, c.Debug);
        EXPECT_EQ(image.InitData[InitIfConfig], c.IfConfig)
            << "expected 0x" << std::hex << int(c.IfConfig);
    }
}

} // namespace
} // namespace tarv
