#include "ImageLoader.h"

#include "ImageBits.h"

#include "ImageFields.h"
#include "InterfaceConfig.h"
#include "NameText.h"
#include "TarvError.h"
#include "WformBankMgr.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace tarv {

namespace {

using namespace imagebits;

// What the compiler clears when it puts the IDLE state's own column back to the state before
// IDLE.
constexpr std::uint8_t OpNoPutBack = OpNextData | OpIdleCleared;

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
    if (ryn2 && Bit(opcode, OpSingleData)) {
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
// whose level changed (so every line in use gets one in column 0). With `beginsState`, a column
// that would get no point this way gets its data point all the same, so that the state it begins
// is not drawn as part of the one before.
void AddStateChanges(const TWfState& prev, const TWfState& cur, TWform& wform, bool beginsState) {
    const TStateRec& p = prev.Rec;
    const TStateRec& c = cur.Rec;
    const int cycle = c.StartCycle;

    const bool parityDiffers = DataCodes::IsActive(p.DataMode) != DataCodes::IsActive(c.DataMode);
    const bool plainMode =
        c.DataMode == DataCodes::ActivateSame || c.DataMode == DataCodes::DeactivateSame;
    bool dataPoint = parityDiffers || !plainMode || p.DataMode == 0;
    bool ctlChanged = false;
    for (int n = 0; n < CtrlBandCount && !ctlChanged; ++n) {
        ctlChanged = c.CtlLevel[n] != p.CtlLevel[n];
    }
    if (beginsState && !ctlChanged && c.IncAddr == 0 && c.Decision == 0) {
        dataPoint = true; // the data mode as it is: compiles to the same opcode bits
    }
    if (dataPoint) {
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

// Column k (1..6) as the compiler fills it after the IDLE state: the column before carried on,
// LenBr 1, no logic function.
bool IsCarry(const TARVWaveDescriptor& d, int k) {
    return d.LenBr[k] == 1 && d.LFun[k] == 0 && d.Output[k] == d.Output[k - 1] &&
           d.Opcode[k] == (d.Opcode[k - 1] & static_cast<std::uint8_t>(~OpNoCarry));
}

// Column 7 as the compiler leaves it for an IDLE state of index k: IDLE's values, which are the
// column IDLE starts from (column k - 1 carried on, or the initial column for k = 0) changed only
// where IDLE's action points can change it. IDLE never begins with a decision point (the
// derivation ends a trailing decision state with the Terminator); bits 7..6 of the opcode, the
// single-data bit of the RYN family and, without tri-state, the outputs above CTL5 are set by no
// point; and an IDLE compiled in place (k = 7) has its address bit cleared.
bool IsIdleColumnAfter(const TARVWaveDescriptor& d, int k, bool ryn2, bool tri) {
    if (d.LenBr[IdleColumn] != IdleLenBr || d.LFun[IdleColumn] != IdleLFun) {
        return false;
    }
    const std::uint8_t fromOpcode =
        k > 0 ? static_cast<std::uint8_t>(d.Opcode[k - 1] & ~OpNoCarry) : 0;
    const std::uint8_t fromOutput = k > 0 ? d.Output[k - 1] : (tri ? OutAllDrivenLow : 0x00);
    const std::uint8_t fixedOpcode =
        OpUnused | OpDecision | (ryn2 ? 0 : OpSingleData) | (k == IdleColumn ? OpIncAddr : 0);
    const std::uint8_t fixedOutput = tri ? 0x00 : 0xC0;
    return (d.Opcode[IdleColumn] & fixedOpcode) == (fromOpcode & fixedOpcode) &&
           (d.Output[IdleColumn] & fixedOutput) == (fromOutput & fixedOutput);
}

// The index k of the IDLE state of a waveform as the compiler compiled it: the smallest k in
// 0..6 for which columns k..7 hold exactly what the compiler writes after an IDLE state of index
// k, else 7 when column 7 is an IDLE column compiled in place after seven states. For k < 7 IDLE's
// values are in column 7; column k is the state before IDLE put back (its opcode less the
// decision, next-data and address bits) and the columns after it carry it on, or, for k = 0,
// column 0 holds IDLE's own values less the decision and address bits. None for a descriptor no
// compiler wrote.
std::optional<int> CompiledIdleIndex(const TARVWaveDescriptor& d, bool ryn2, bool tri) {
    // Columns firstCarry..6 each carry the column before them on.
    int firstCarry = IdleColumn;
    while (firstCarry > 1 && IsCarry(d, firstCarry - 1)) {
        --firstCarry;
    }
    for (int k = std::max(firstCarry - 1, 0); k < IdleColumn; ++k) {
        if (d.LenBr[k] != 1 || d.LFun[k] != 0) {
            continue;
        }
        const bool placed = k == 0 ? d.Output[0] == d.Output[IdleColumn] &&
                                         d.Opcode[0] == (d.Opcode[IdleColumn] & ~OpIdleCleared)
                                   : d.Output[k] == d.Output[k - 1] &&
                                         d.Opcode[k] == (d.Opcode[k - 1] & ~OpNoPutBack);
        if (placed && IsIdleColumnAfter(d, k, ryn2, tri)) {
            return k;
        }
    }
    if (IsIdleColumnAfter(d, IdleColumn, ryn2, tri)) {
        return IdleColumn;
    }
    return std::nullopt;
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
    r.SglBit = Bit(opcode, OpSingleData) ? 1 : 0;
    r.IntTrigger = Bit(opcode, OpIntTrigger) ? 1 : 0;
    r.Duration = static_cast<std::int32_t>(TermAOf(lfun));
    r.LFunc = static_cast<std::int32_t>(LFuncOf(lfun));
    r.TermB = static_cast<std::int32_t>(TermBOf(lfun));
    r.BranchOn1 = static_cast<std::int32_t>(BranchOn1Of(lenBr));
    r.BranchOn0 = static_cast<std::int32_t>(BranchOn0Of(lenBr));
    r.ReExecute = ryn2 ? static_cast<std::uint8_t>(ReExecuteOf(lenBr)) : 0;
    if (!tri) {
        for (unsigned n = 0; n < static_cast<unsigned>(CtrlBandCount); ++n) {
            r.CtlLevel[n] = Bit(output, OutLevel(n)) ? CtlLevels::High : CtlLevels::Low;
        }
    } else {
        // CTL4 and CTL5 do not exist on tri-statable lines.
        for (unsigned n = 0; n < TristateCtlLines; ++n) {
            const bool enabled = Bit(output, OutEnable(n));
            const bool high = Bit(output, OutLevel(n));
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

    debugOutput = Bit(ifCfg, IfcGState);

    for (int b = 0; b < BankCount; ++b) {
        for (int w = 0; w < WformsPerBank; ++w) {
            banks.SetWformName(b, w, WformNameOf(image.BankImage[b].WaveName[w], w));
        }
    }

    for (int kind = 0; kind < WformsPerBank; ++kind) {
        banks.SetWfSelect(kind,
                          static_cast<int>(WfSelectOf(wfSelect, static_cast<unsigned>(kind))));
    }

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
        const bool openDrain = Bit(ctlCfg, CtlCfgOpenDrain(static_cast<unsigned>(n)));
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
    clk.IntClk = Bit(ifCfg, IfcIntClk) ? 1 : 0;
    clk.IfClkOut = Bit(ifCfg, IfcClkOut) ? 1 : 0;
    clk.InvertIfClk = Bit(ifCfg, IfcInvert) ? 1 : 0;
    clk.ClkFreqIdx = Bit(ifCfg, IfcFreq48) ? 1 : 0;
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
        // A compiled waveform: its columns before IDLE's index are states, and IDLE is drawn
        // from column 7 where its own column starts; the compiler's padding between them adds
        // nothing. Any other descriptor is drawn column by column.
        const std::optional<int> idle = CompiledIdleIndex(d, ryn2, tri);
        const bool compiled = idle.has_value();
        const int stateColumns = compiled ? *idle : ImageStateColumns;
        TWfState prev; // all zero: every line and the data band get a point in column 0
        int cycle = 0;
        // A column starts at most 12 cycles after its index (the long-state rule below), so
        // every position stays on the grid: column 7 starts by cycle 19.
        for (int k = 0; k < stateColumns; ++k) {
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
            AddStateChanges(prev, cur, wform, compiled);
            cycle += c.Decision != 0 ? 1 : c.Cycles;
            prev = cur;
        }
        if (compiled) {
            // IDLE is the last state: its length does not matter.
            TWfState cur = DecodeColumn(d, IdleColumn, ryn2, tri);
            cur.Rec.StartCycle = cycle;
            AddStateChanges(prev, cur, wform, true);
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
