/*
 * Compiles waveforms into descriptor columns and fills the configuration part of a data image, the
 * inverse of the image loader. CompileWaveforms reads the chip and control line settings once,
 * then runs CompileWform on the waveforms bank by bank. CompileWform carries each column on from
 * the one before, lays the state's action points over it through Apply, and places IDLE in column
 * 7. The IDLE columns of a bank must agree, or the compile stops there with an error.
 * FillImageConfig separately writes the names, chip family, enabled banks and configuration bytes.
 */
#include "WformCompiler.h"

#include "ImageBits.h"

#include "ActPt.h"
#include "ImageFields.h"
#include "InterfaceConfig.h"
#include "TarvError.h"
#include "WformBankMgr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace tarv {

namespace {

// Stand in for the empty names of CTL and RDY lines in FillImageConfig.
constexpr std::string_view kCtlNoOpName = "Ctl-NoOp";
constexpr std::string_view kRdyNoOpName = "Rdy-NoOp";

using namespace imagebits;

// The configuration values an action point needs, read from the configuration once. Nothing
// changes the configuration during a compile, so this is what reading it for every point gives.
struct TPointContext {
    bool Ryn2 = false;
    bool Tri = false;
    std::array<std::uint8_t, kCtlConfigBytes> CtlConfig{}; // 0 for lines the chip lacks
};

TPointContext ReadPointContext(const TInterfaceConfig& config) {
    TPointContext ctx;
    ctx.Ryn2 = config.IsRyn2Chip();
    ctx.Tri = config.Ctl().IsTristatable();
    config.Ctl().GetCtlLineConfig(ctx.CtlConfig);
    return ctx;
}

// Clearing matters as much as setting, because a column starts with bits carried over from the one
// before.
void SetBits(std::uint8_t& byte, std::uint8_t mask, bool on) {
    byte = static_cast<std::uint8_t>(on ? byte | mask : byte & ~mask);
}

// A code outside the range leaves the carried bits as they are. Code 7 gives kind 2, so active and
// next data are both set, and the RYN2 family also gets the single-data bit; on other chips codes
// 5 to 8 compile like 1 to 4.
void ApplyData(TARVWaveDescriptor& d, const TDataActPt& pt, int k, bool ryn2) {
    const std::uint8_t code = pt.DataCode;
    if (code < DataCodes::ActivateSame || code > DataCodes::DeactivateCrc) {
        return;
    }
    std::uint8_t& op = d.Opcode[k];
    // 1/5: active, same data; 2/6: released, same data; 3/7: active, next; 4/8: released, next.
    const int kind = (code - 1) % 4;
    SetBits(op, OpDataActive, kind == 0 || kind == 2);
    SetBits(op, OpNextData, kind == 2 || kind == 3);
    if (ryn2) {
        SetBits(op, OpSingleData, code >= DataCodes::ActivateSgl);
    }
}

// LenBr holds the branches here instead of a cycle count, which is why CompileWform must not store
// a duration in a decision column.
void ApplyDecision(TARVWaveDescriptor& d, const TStatusActPt& pt, int k) {
    d.Opcode[k] |= OpDecision;
    d.LFun[k] = PackLogic(static_cast<unsigned>(pt.LFunc), static_cast<unsigned>(pt.TermA),
                          static_cast<unsigned>(pt.TermB));
    d.LenBr[k] = static_cast<std::uint8_t>((d.LenBr[k] & LenBrKept) |
                                           PackBranch(static_cast<unsigned>(pt.ReExecute),
                                                      static_cast<unsigned>(pt.BranchOn1),
                                                      static_cast<unsigned>(pt.BranchOn0)));
}

// The band must be a control band, as it indexes the line configuration. With tri-state the output
// byte holds both a level and an enable bit for each line.
void ApplyCtrl(TARVWaveDescriptor& d, const TCtrlActPt& pt, int band, int k,
               const TPointContext& ctx) {
    const int n = band - FirstCtrlBand;
    if (ctx.Tri && n >= static_cast<int>(TristateCtlLines)) {
        return; // CTL4 and CTL5 do not exist on tri-statable lines
    }
    std::uint8_t& out = d.Output[k];
    const bool enabled = (ctx.CtlConfig[n] & kCtlEnabledBit) != 0;
    const unsigned line = static_cast<unsigned>(n);
    // A high level on a line that is not enabled compiles as low. A tri-state point clears both
    // the level bit here and the enable bit below.
    SetBits(out, OutLevel(line), pt.Level == CtlLevels::High && enabled);
    if (ctx.Tri) {
        SetBits(out, OutEnable(line), pt.Level != CtlLevels::TriState);
    }
}

// Returns true only when a decision was applied. A data, status or control band point that is not
// of the matching type changes nothing.
bool Apply(TARVWaveDescriptor& d, const TActPt& pt, int k, const TPointContext& ctx) {
    const int band = BandIndexOf(pt);
    if (band == DataBand) {
        if (const TDataActPt* data = pt.AsData()) {
            ApplyData(d, *data, k, ctx.Ryn2);
        }
        return false;
    }
    if (band == AddrBand) {
        d.Opcode[k] |= OpIncAddr;
        return false;
    }
    if (band == StatusBand) {
        if (const TStatusActPt* status = pt.AsStatus()) {
            ApplyDecision(d, *status, k);
            return true;
        }
        return false;
    }
    if (IsCtrlBand(band)) {
        if (const TCtrlActPt* ctrl = pt.AsCtrl()) {
            ApplyCtrl(d, *ctrl, band, k, ctx);
        }
    }
    return false;
}

bool LeftOrder(const TActPt* a, const TActPt* b) {
    return a->Left < b->Left;
}

bool LeftBelow(const TActPt* pt, std::int32_t left) {
    return pt->Left < left;
}

// State i goes to column i, and panels past the eighth are not read. Without states no column is
// the last one, so column 7 keeps the plain starting values instead of the IDLE ones.
void CompileWform(TARVWaveDescriptor& d, std::uint8_t (&f)[ImageFlowStateBytes], const TWform& wf,
                  const TPointContext& ctx) {
    const std::vector<TActPt*>& points = wf.ActPts();
    const std::vector<std::unique_ptr<TStatePanel>>& states = wf.States();
    const int stateCount = static_cast<int>(states.size());
    const int last = stateCount - 1; // the IDLE state; -1 without states

    // The list is kept in horizontal order, so the points of a state are found by a binary
    // search; a list out of order is searched whole. Either way they act in list order.
    const bool sorted = std::is_sorted(points.begin(), points.end(), LeftOrder);

    const std::uint8_t initialOutput = ctx.Tri ? OutAllDrivenLow : 0x00;
    // All columns are set up before the main loop, since column 7 may receive the IDLE values
    // while the loop is still at an earlier column.
    for (int k = 0; k < ImageStateColumns; ++k) {
        d.LenBr[k] = 1;
        d.Opcode[k] = 0;
        d.Output[k] = initialOutput;
        d.LFun[k] = 0;
    }
    for (std::uint8_t& byte : f) {
        byte = 0;
    }

    for (int k = 0; k < ImageStateColumns; ++k) {
        // Column 7 is carried on only when IDLE is compiled in place there. Otherwise it already
        // holds the moved IDLE values, and a carry would overwrite them.
        if (k > 0 && (k < IdleColumn || last == IdleColumn)) {
            d.Opcode[k] = static_cast<std::uint8_t>(d.Opcode[k - 1] & ~OpNoCarry);
            d.Output[k] = d.Output[k - 1];
        }
        if (k < stateCount) {
            const TStatePanel& st = *states[k];
            const TStateRec& rec = st.Rec;
            // A point belongs to the state only if its Left equals this position exactly.
            const std::int32_t position = st.Left - StateLeftOffset;
            bool hasDecision = false;
            auto it = sorted ? std::lower_bound(points.begin(), points.end(), position, LeftBelow)
                             : points.begin();
            for (; it != points.end(); ++it) {
                const TActPt& pt = **it;
                if (pt.Left == position) {
                    // Apply stands first so that it runs for every point; the other way round, a
                    // decision would keep later points at this position from being applied.
                    hasDecision = Apply(d, pt, k, ctx) || hasDecision;
                } else if (sorted) {
                    break; // past the points at this position
                }
            }
            if (!hasDecision && k != last) {
                d.LenBr[k] = static_cast<std::uint8_t>(rec.Duration & 0xFF); // 256 cycles: 0
            }
            // Cleared as well as set, since the carry keeps this bit and would repeat the previous
            // state's interrupt.
            SetBits(d.Opcode[k], OpIntTrigger, (rec.IntTrigger & 1) != 0);
            // A waveform has one set of flow bytes, so a later flow state replaces an earlier one.
            if (hasDecision && rec.IsFlowState()) {
                f[FlowStateByte] = rec.FlowState;
                f[FlowLogicByte] = rec.FlowLogic;
                f[FlowEq0CtlByte] = rec.FlowEq0Ctl;
                f[FlowEq1CtlByte] = rec.FlowEq1Ctl;
                f[FlowHoldOffByte] = rec.FlowHoldOff;
                f[FlowStbByte] = rec.FlowStb;
                f[FlowStbEdgeByte] = static_cast<std::uint8_t>(rec.FlowStbEdge & FlowStbEdgeMask);
                f[FlowStbHPeriodByte] = rec.FlowStbHPeriod();
                f[FlowHoldTimeByte] =
                    static_cast<std::uint8_t>(rec.FlowStbEdge >> FlowHoldTimeShift);
            }
        }
        // With three states, last is 2: IDLE's points were laid over column 2, the result moves to
        // column 7, column 2 goes back to column 1's values, and columns 3 to 6 carry those on.
        if (k == last) {
            if (k < IdleColumn) {
                // The IDLE values go to column 7; column k is again the state before IDLE.
                d.Output[IdleColumn] = d.Output[k];
                d.Opcode[IdleColumn] = d.Opcode[k];
                if (k > 0) {
                    // The single-data bit stays here but is dropped by the carry: 0x26 in column k
                    // - 1 gives 0x22 in column k and 0x02 in the next. The loader looks for
                    // exactly this pattern to find IDLE's index.
                    d.Opcode[k] = static_cast<std::uint8_t>(d.Opcode[k - 1] & ~OpNextData);
                    d.Output[k] = d.Output[k - 1];
                }
            }
            // For k = 0 there is no earlier state, so column 0 keeps IDLE's own values less these
            // bits. For k = 7 they are cleared in the IDLE column itself.
            d.Opcode[k] &= static_cast<std::uint8_t>(~OpIdleCleared);
            d.LenBr[IdleColumn] = IdleLenBr;
            d.LFun[IdleColumn] = IdleLFun;
        }
    }
}

// LenBr and LFun differ when just one of the waveforms has no states.
bool SameIdle(const TARVWaveDescriptor& a, const TARVWaveDescriptor& b) {
    return a.LenBr[IdleColumn] == b.LenBr[IdleColumn] &&
           a.Opcode[IdleColumn] == b.Opcode[IdleColumn] &&
           a.Output[IdleColumn] == b.Output[IdleColumn] && a.LFun[IdleColumn] == b.LFun[IdleColumn];
}

} // namespace

// The bank index counts from 0 and the message from 1, so bank 0 is reported as #1.
std::string IdleErrorMessage(int bank) {
    return "Inconsistent IDLE states were found in the waveforms of bank #" +
           std::to_string(bank + 1) + ".";
}

// The IDLE output byte of InitData is not set here, as it comes from the compiled columns in
// CompileWaveforms.
void FillImageConfig(DataImage& image, const TWformBankMgr& banks, const TInterfaceConfig& config,
                     bool debugOutput) {
    for (int b = 0; b < ImageBankCount; ++b) {
        TARVBankImage& bank = image.BankImage[b];
        for (int w = 0; w < ImageWformCount; ++w) {
            SetImageName(bank.WaveName[w], banks.GetWformName(b, w));
        }
    }

    std::uint8_t wfSelect = 0;
    for (int kind = 0; kind < WformsPerBank; ++kind) {
        wfSelect |= WfSelectBits(static_cast<unsigned>(kind),
                                 static_cast<unsigned>(banks.GetWfSelect(kind)));
    }
    image.InitData[InitWfSelect] = wfSelect;

    SetChipFamily(image, config.IsRyn2Chip() ? 1 : 0);
    image.EnabledBanks = static_cast<std::uint8_t>(banks.GetEnabledBanks());

    const TCtrlLinesConfig& ctl = config.Ctl();
    std::array<std::uint8_t, kCtlConfigBytes> ctlConfig{}; // 0 for lines the chip lacks
    ctl.GetCtlLineConfig(ctlConfig);
    std::uint8_t ctlOut = ctl.IsTristatable() ? CtlCfgTristatable : 0x00;
    for (int n = 0; n < kMaxCtlLines; ++n) {
        if ((ctlConfig[n] & kCtlOpenDrainBit) != 0) {
            ctlOut |= CtlCfgOpenDrain(static_cast<unsigned>(n));
        }
    }
    image.InitData[InitCtlOutCfg] = ctlOut;

    for (int n = 0; n < ImageCtlNameCount; ++n) {
        const std::string& name = ctl.CtlName(n);
        SetImageName(image.CtlName[n], name.empty() ? kCtlNoOpName : std::string_view(name));
    }

    const TRdyLinesConfig& rdy = config.Rdy();
    for (int n = 0; n < ImageRdyNameCount; ++n) {
        const std::string& name = rdy.RdyNameOfTerm(n);
        SetImageName(image.RdyName[n], name.empty() ? kRdyNoOpName : std::string_view(name));
    }
    // These two names get no substitute when empty, unlike the line names above.
    SetImageName(image.FifoFlagName, rdy.RdyNameOfTerm(kFifoFlagTerm));
    SetImageName(image.IntReadyName, rdy.RdyNameOfTerm(kIntReadyTerm));

    image.InitData[InitReady] = static_cast<std::uint8_t>(
        (rdy.IntReadyInit() ? ReadyIntReadyInit : 0) | (rdy.SyncRdy() ? ReadySyncRdy : 0) |
        (rdy.Rdy5IsTcx() ? ReadyRdy5IsTcx : 0));

    const TClkSettings clk = config.GetClkSettings();
    // An internal 48 MHz clock with output, not inverted and without debug output, gives 0x02 +
    // 0x88 + 0x40 + 0x20 = 0xEA.
    std::uint8_t ifconfig = IfcIfCfg;
    if (clk.IntClk != 0) {
        ifconfig |= IfcIntClk | IfcAsync; // ASYNC follows IFCLKSRC
    }
    if ((clk.ClkFreqIdx & 1) != 0) {
        ifconfig |= IfcFreq48;
    }
    if (clk.IfClkOut != 0) {
        ifconfig |= IfcClkOut;
    }
    if (clk.InvertIfClk != 0) {
        ifconfig |= IfcInvert;
    }
    if (debugOutput) {
        ifconfig |= IfcGState;
    }
    image.InitData[InitIfConfig] = ifconfig;
}

// On an error the banks up to the failing one have already been written, while later banks and the
// IDLE output byte are left untouched.
TCompileResult CompileWaveforms(DataImage& image, const TWformBankMgr& banks,
                                const TInterfaceConfig& config) {
    const TPointContext ctx = ReadPointContext(config);
    for (int b = 0; b < ImageBankCount; ++b) {
        TARVBankImage& bank = image.BankImage[b];
        for (int w = 0; w < ImageWformCount; ++w) {
            CompileWform(bank.WaveDescriptor[w], bank.FlowStates[w], banks.Wform(b, w), ctx);
        }
        const TARVWaveDescriptor& first = bank.WaveDescriptor[0];
        for (int w = 1; w < ImageWformCount; ++w) {
            if (!SameIdle(first, bank.WaveDescriptor[w])) {
                return TCompileResult{b, IdleErrorMessage(b)};
            }
        }
    }
    // Agreement is checked within a bank, not between banks, so bank 0 decides this byte.
    image.InitData[InitIdleCtlOut] = image.BankImage[0].WaveDescriptor[0].Output[IdleColumn];
    return TCompileResult{};
}

int BandIndexOf(const TActPt& pt) {
    return pt.BandIndex();
}

// Changes only the given column and does no carry or IDLE placement, so the column must already
// hold its starting values. The configuration is read again on each call.
bool ApplyActionPoint(TARVWaveDescriptor& d, const TActPt& pt, int column,
                      const TInterfaceConfig& config) {
    if (column < 0 || column >= ImageStateColumns) {
        throw TTarvError("Descriptor column out of range.");
    }
    return Apply(d, pt, column, ReadPointContext(config));
}

} // namespace tarv
