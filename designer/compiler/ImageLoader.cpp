#include "ImageLoader.h"

#include "ImageFields.h"
#include "InterfaceConfig.h"
#include "NameText.h"
#include "TarvError.h"
#include "WformBankMgr.h"

#include <algorithm>
#include <array>
#include <string>

namespace tarv {

namespace {

// Opcode bits.
constexpr std::uint8_t OpDecision = 0x01;
constexpr std::uint8_t OpDataActive = 0x02;
constexpr std::uint8_t OpNextData = 0x04;
constexpr std::uint8_t OpIncAddr = 0x08;
constexpr std::uint8_t OpIntTrigger = 0x10;
constexpr std::uint8_t OpSglData = 0x20;

// InitData bits.
constexpr std::uint8_t ReadyIntReadyInit = 0x80;
constexpr std::uint8_t ReadySyncRdy = 0x40;
constexpr std::uint8_t ReadyRdy5IsTcx = 0x20;
constexpr std::uint8_t CtlCfgTristatable = 0x80;
constexpr std::uint8_t IfCfgIntClk = 0x80;
constexpr std::uint8_t IfCfgFreqIdx = 0x40;
constexpr std::uint8_t IfCfgClkOut = 0x20;
constexpr std::uint8_t IfCfgInvert = 0x10;
constexpr std::uint8_t IfCfgGState = 0x04;

constexpr std::int32_t Ryn128Item = 2;  // "VN RYN (128 pin)"
constexpr std::int32_t Ryn2128Item = 5; // "VN RYN2 (128 pin)"
constexpr std::int16_t LoadedExtClkMHz = 5;

// A non-decision state's LenBr of 0 stands for this many cycles.
constexpr int LongestState = 256;
// A state starting in column k that would end after cycle k + 13 is drawn one cycle wide.
constexpr int LongStateSlack = 13;

bool IsRyn2Image(const DataImage& image) {
    return GetChipFamily(image) != 0;
}

bool IsTristateImage(const DataImage& image) {
    return (image.InitData[InitCtlOutCfg] & CtlCfgTristatable) != 0;
}

bool Bit(std::uint8_t byte, std::uint8_t mask) {
    return (byte & mask) != 0;
}

// The cycle count a column stands for: its LenBr, with 0 meaning 256 unless it is a decision.
int ColumnCycles(std::uint8_t lenBr, bool decision) {
    return lenBr == 0 && !decision ? LongestState : lenBr;
}

std::uint8_t DataModeOf(std::uint8_t opcode, bool ryn2) {
    const bool active = Bit(opcode, OpDataActive);
    const bool next = Bit(opcode, OpNextData);
    std::uint8_t mode = 0;
    if (active) {
        mode = next ? DataCodes::ActivateNext : DataCodes::ActivateSame;
    } else {
        mode = next ? DataCodes::DeactivateNext : DataCodes::DeactivateSame;
    }
    if (ryn2 && Bit(opcode, OpSglData)) {
        mode = static_cast<std::uint8_t>(mode + 4);
    }
    return mode;
}

// A visible, enabled point of `band` at the action point position of `cycle`.
TActionPoint PointRecord(int band, int cycle) {
    TActionPoint rec;
    rec.BandIndex = band;
    rec.Left = ApLeft(cycle);
    rec.Top = ActPtTop(band);
    rec.Width = ActPtSize; // a decision point takes its picture's size when it is added
    rec.Height = ActPtSize;
    rec.Enabled = true;
    rec.Visible = true;
    rec.Transparent = false;
    return rec;
}

// The action points for one column, at the position of cur's first cycle: the data point when
// the data mode needs one, the address and decision points, and a point for every control line
// whose level changed (so every line in use gets one in column 0).
void AddStateChanges(const TWfState& prev, const TWfState& cur, TWform& wform) {
    const TStateRec& p = prev.Rec;
    const TStateRec& c = cur.Rec;
    const int cycle = c.StartCycle;

    const bool parityDiffers = DataCodes::IsActive(p.DataMode) != DataCodes::IsActive(c.DataMode);
    const bool plainMode =
        c.DataMode == DataCodes::ActivateSame || c.DataMode == DataCodes::DeactivateSame;
    if (parityDiffers || !plainMode || p.DataMode == 0) {
        TActionPoint rec = PointRecord(DataBand, cycle);
        rec.Value = c.DataMode;
        wform.AddActPtFromRecord(rec);
    }
    if (c.IncAddr != 0) {
        wform.AddActPtFromRecord(PointRecord(AddrBand, cycle));
    }
    if (c.Decision != 0) {
        TActionPoint rec = PointRecord(StatusBand, cycle);
        rec.TermA = c.Duration; // a decision column's Duration holds its term A
        rec.LFunc = c.LFunc;
        rec.TermB = c.TermB;
        rec.BranchOn1 = c.BranchOn1;
        rec.BranchOn0 = c.BranchOn0;
        rec.ReExecute = c.ReExecute;
        wform.AddActPtFromRecord(rec);
    }
    for (int n = 0; n < CtrlBandCount; ++n) {
        if (c.CtlLevel[n] == p.CtlLevel[n]) {
            continue;
        }
        TActionPoint rec = PointRecord(FirstCtrlBand + n, cycle);
        rec.Value = c.CtlLevel[n];
        rec.OutputBit = c.CtlLevel[n] == CtlLevels::Low ? 0 : 1;
        wform.AddActPtFromRecord(rec);
    }
}

// A waveform whose right-most position holds a decision point ends it one cycle later.
void AddTerminatorIfNeeded(TWform& wform) {
    wform.RebuildTerminator();
}

// The waveform name a field holds, or the default name of waveform `wf` when the field is empty.
std::string WformNameOf(const char (&field)[ImageNameSize], int wf) {
    std::string name = CleanName(ImageNameText(field));
    if (name.empty()) {
        name = DefaultWformName(wf);
    }
    return name;
}

} // namespace

TWfState DecodeColumn(const TARVWaveDescriptor& d, int column, bool ryn2, bool tri) {
    if (column < 0 || column >= ImageStateColumns) {
        throw TTarvError("Descriptor column " + std::to_string(column) + " is outside 0..7.");
    }
    const std::uint8_t lenBr = d.LenBr[column];
    const std::uint8_t opcode = d.Opcode[column];
    const std::uint8_t output = d.Output[column];
    const std::uint8_t lfun = d.LFun[column];

    TWfState state;
    TStateRec& r = state.Rec;
    r.Decision = Bit(opcode, OpDecision) ? 1 : 0;
    r.Cycles = ColumnCycles(lenBr, r.Decision != 0);
    r.DataMode = DataModeOf(opcode, ryn2);
    r.IncAddr = Bit(opcode, OpIncAddr) ? 1 : 0;
    r.SglBit = Bit(opcode, OpSglData) ? 1 : 0;
    r.IntTrigger = Bit(opcode, OpIntTrigger) ? 1 : 0;
    r.Duration = (lfun >> 3) & 7;
    r.LFunc = lfun >> 6;
    r.TermB = lfun & 7;
    r.BranchOn1 = (lenBr >> 3) & 7;
    r.BranchOn0 = lenBr & 7;
    r.ReExecute = ryn2 ? static_cast<std::uint8_t>(lenBr >> 7) : 0;
    if (!tri) {
        for (int n = 0; n < CtrlBandCount; ++n) {
            r.CtlLevel[n] =
                Bit(output, static_cast<std::uint8_t>(1u << n)) ? CtlLevels::High : CtlLevels::Low;
        }
    } else {
        // Levels in bits 3..0, output enables in bits 7..4; CTL4 and CTL5 do not exist.
        for (int n = 0; n < 4; ++n) {
            const bool enabled = Bit(output, static_cast<std::uint8_t>(0x10u << n));
            const bool high = Bit(output, static_cast<std::uint8_t>(1u << n));
            r.CtlLevel[n] = !enabled ? CtlLevels::TriState
                            : high   ? CtlLevels::High
                                     : CtlLevels::Low;
        }
        r.CtlLevel[4] = 0;
        r.CtlLevel[5] = 0;
    }
    return state;
}

void LoadImageConfig(const DataImage& image, TWformBankMgr& banks, TInterfaceConfig& config,
                     bool& debugOutput) {
    const std::uint8_t ready = image.InitData[InitReady];
    const std::uint8_t ctlCfg = image.InitData[InitCtlOutCfg];
    const std::uint8_t ifCfg = image.InitData[InitIfConfig];
    const std::uint8_t wfSelect = image.InitData[InitWfSelect];

    debugOutput = Bit(ifCfg, IfCfgGState);

    for (int b = 0; b < BankCount; ++b) {
        for (int w = 0; w < WformsPerBank; ++w) {
            banks.SetWformName(b, w, WformNameOf(image.BankImage[b].WaveName[w], w));
        }
    }

    banks.SetWfSelect(0, (wfSelect >> 4) & 3);
    banks.SetWfSelect(1, (wfSelect >> 6) & 3);
    banks.SetWfSelect(2, wfSelect & 3);
    banks.SetWfSelect(3, (wfSelect >> 2) & 3);

    // The chip, and everything its line counts decide.
    config.SetChipIndex(IsRyn2Image(image) ? Ryn2128Item : Ryn128Item);
    config.ApplyChipSelection();

    // CTL lines: open drain from the image, every line enabled except CTL4 and CTL5, which do
    // not exist while the lines can be tri-stated.
    const bool tri = Bit(ctlCfg, CtlCfgTristatable);
    config.Ctl().SetTristatable(tri);
    std::array<std::uint8_t, kCtlConfigBytes> ctlBytes{};
    TCtlNameList ctlNames;
    for (int n = 0; n < kCtlConfigBytes; ++n) {
        const bool openDrain = Bit(ctlCfg, static_cast<std::uint8_t>(1u << n));
        ctlBytes[n] = openDrain ? (kCtlEnabledBit | kCtlOpenDrainBit) : kCtlEnabledBit;
        ctlNames[n] = ImageNameText(image.CtlName[n]);
    }
    if (tri) {
        ctlBytes[4] &= static_cast<std::uint8_t>(~kCtlEnabledBit);
        ctlBytes[5] &= static_cast<std::uint8_t>(~kCtlEnabledBit);
    }
    config.Ctl().SetCtlLineConfig(ctlBytes, ctlNames);

    // RDY lines: all six enabled; the two options are set first, so that the names from the image
    // replace what the TCX rule names RDY5.
    std::array<std::uint8_t, kRdyConfigBytes> rdyBytes{1, 1, 1, 1, 1, 1, 1, 0};
    rdyBytes[7] = Bit(ready, ReadyIntReadyInit) ? 1 : 0;
    TRdyNameList rdyNames;
    for (int term = 0; term < kRdyNameCount; ++term) {
        rdyNames[term] = ImageRdyListName(image, static_cast<unsigned>(term));
    }
    config.Rdy().SetRdy5IsTcx(Bit(ready, ReadyRdy5IsTcx));
    config.Rdy().SetSyncRdy(Bit(ready, ReadySyncRdy));
    config.Rdy().SetRdyLineConfig(rdyBytes, rdyNames);

    // The clock, then the chip family's clock rules and source caption, as accepting a chip
    // applies them: a RYN chip's internal clock runs at 48 MHz without output or inversion.
    TClkSettings clk;
    clk.IntClk = Bit(ifCfg, IfCfgIntClk) ? 1 : 0;
    clk.IfClkOut = Bit(ifCfg, IfCfgClkOut) ? 1 : 0;
    clk.InvertIfClk = Bit(ifCfg, IfCfgInvert) ? 1 : 0;
    clk.ClkFreqIdx = Bit(ifCfg, IfCfgFreqIdx) ? 1 : 0;
    clk.ExtClkMHz = LoadedExtClkMHz;
    clk.InvertExtClk = clk.InvertIfClk;
    config.SetClkSettings(clk);
    config.ApplyChipToClock();
}

void RebuildWaveforms(const DataImage& image, TWformBankMgr& banks) {
    const bool ryn2 = IsRyn2Image(image);
    const bool tri = IsTristateImage(image);
    const TARVBankImage& bank = image.BankImage[0];
    for (int w = 0; w < WformsPerBank; ++w) {
        const TARVWaveDescriptor& d = bank.WaveDescriptor[w];
        TWform& wform = banks.Wform(0, w);
        TWfState prev; // all zero: every line and the data band get a point in column 0
        int cycle = 0;
        // A column starts at most 12 cycles after its index (the long-state rule below), so
        // every position stays on the grid: column 7 starts by cycle 19.
        for (int k = 0; k < ImageStateColumns; ++k) {
            TWfState cur = DecodeColumn(d, k, ryn2, tri);
            TStateRec& c = cur.Rec;
            c.StartCycle = cycle;
            if (k + LongStateSlack < cycle + c.Cycles) {
                if (c.Decision == 0) {
                    c.LongDuration = 1;
                    c.Duration = c.Cycles;
                }
                c.Cycles = 1;
            }
            AddStateChanges(prev, cur, wform);
            cycle += c.Decision != 0 ? 1 : c.Cycles;
            prev = cur;
        }
        AddTerminatorIfNeeded(wform);
    }
}

void RestoreStateTiming(const DataImage& image, TWformBankMgr& banks) {
    const TARVBankImage& bank = image.BankImage[0];
    for (int w = 0; w < WformsPerBank; ++w) {
        const TARVWaveDescriptor& d = bank.WaveDescriptor[w];
        TWform& wform = banks.Wform(0, w);
        wform.ClearStates();
        wform.CreateIdlePanel();
        wform.DeriveStates();

        const auto& states = wform.States();
        // A derivation may give a ninth panel (eight columns that each begin a state, the last a
        // decision, and the Terminator); the descriptor has no column for it.
        constexpr std::size_t columns = ImageStateColumns;
        const std::size_t timed = std::min(states.size(), columns);
        int total = 0;
        for (std::size_t i = 0; i < timed; ++i) {
            TStateRec& rec = states[i]->Rec;
            const std::uint8_t lenBr = d.LenBr[i];
            const std::uint8_t opcode = d.Opcode[i];
            const bool decision = Bit(opcode, OpDecision);
            // IDLE's column is the state before IDLE put back; IDLE triggers no interrupt.
            if (i + 1 != states.size()) {
                rec.IntTrigger = Bit(opcode, OpIntTrigger) ? 1 : 0;
            }
            rec.Decision = decision ? 1 : 0;
            const int cycles = ColumnCycles(lenBr, decision);
            rec.Cycles = cycles;
            total += decision ? 1 : cycles;
            if (static_cast<int>(i) + LongStateSlack < total) {
                rec.Cycles = 1;
                if (!decision) {
                    // A LenBr of 0 is 256 cycles here as well: Duration 256 compiles back to 0.
                    rec.Duration = cycles;
                    rec.LongDuration = 1;
                    total = total - cycles + 1;
                }
            }
        }
    }
}

} // namespace tarv
