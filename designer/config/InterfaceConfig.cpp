/*
 * Joins the chip, clock, bus, ADR, CTL and RDY settings into one configuration and keeps them in
 * line with the selected chip. The chip code is looked up in the chip table and the resulting line
 * counts are pushed into each group. Setting a count puts ADR and CTL lines back to defaults, so
 * saved values must be loaded after it. GetHeader flattens the whole state into one record, and
 * ApplyHeader rebuilds it in dependency order, starting with the chip.
 */
#include "InterfaceConfig.h"

#include "NameText.h"
#include "TarvError.h"

namespace tarv {

// Code 5, for example, gives 0 ADR, 3 CTL and 2 RDY lines. A code outside 2..7 finds kNoChip and
// gives 0 for each group.
int ChipLineCount(TSigGroup group, std::uint8_t code) {
    const TChipInfo& info = ChipInfoOf(code);
    switch (group) {
    case TSigGroup::Adr:
        return info.AdrLines;
    case TSigGroup::Ctl:
        return info.CtlLines;
    case TSigGroup::Rdy:
        return info.RdyLines;
    }
    return 0;
}

// Clock's constructor argument reads ChipSel, so ChipSel must be declared ahead of Clock. The
// initial index 4 is a RYN2 chip.
TInterfaceConfig::TInterfaceConfig() : Clock(ChipSel.IsRyn2Chip()) {}

void TInterfaceConfig::SetupForChip(TSigGroup group) {
    const TChipType code = GetChipType();
    const int count = ChipLineCount(group, code);
    switch (group) {
    case TSigGroup::Adr:
        AdrLines.SetAdrLineCount(count, ChipInfoOf(code).AdrSelectable);
        break;
    case TSigGroup::Ctl:
        CtlLines.SetCtlLineCount(count);
        break;
    case TSigGroup::Rdy:
        RdyLines.SetRdyLineCount(count);
        break;
    }
}

TLineStates TInterfaceConfig::LineStates(TSigGroup group) const {
    TLineStates states;
    // Zeroed because the ADR and CTL getters write only the bytes below their count.
    std::array<std::uint8_t, kLineSlots> bytes{};
    switch (group) {
    case TSigGroup::Adr:
        states.Count = AdrLines.GetAdrLineEnables(std::span<std::uint8_t, kMaxAdrLines>(bytes));
        break;
    case TSigGroup::Ctl:
        states.Count = CtlLines.GetCtlLineConfig(
            std::span<std::uint8_t, kCtlConfigBytes>(bytes.data(), kCtlConfigBytes));
        break;
    case TSigGroup::Rdy:
        RdyLines.GetRdyLineConfig(
            std::span<std::uint8_t, kRdyConfigBytes>(bytes.data(), kRdyConfigBytes));
        states.Count = RdyLines.GetRdyLineCount();
        break;
    default:
        throw TTarvError("Unrecognized Signal Group Designation.");
    }
    for (int i = 0; i < states.Count; ++i) {
        // The mask drops the open-drain bit of a CTL byte: 0x11 counts as enabled, while 0x10,
        // open drain but unticked, does not.
        states.Enabled[i] = (bytes[i] & 0x0F) != 0;
    }
    return states;
}

TClockLine TInterfaceConfig::ClockLine() const {
    const TClkSettings clk = GetClkSettings();
    // The output tick survives a switch to the external source, so the second value also requires
    // the internal clock.
    return {clk.IntClk == 1, clk.IntClk == 1 && clk.IfClkOut != 0};
}

void TInterfaceConfig::SetSlaveLabel(std::string_view text) {
    SlaveLabel = CleanName(text);
}

void TInterfaceConfig::EditSlaveLabel(std::string_view text) {
    SlaveLabel = TypedName(text, kSlaveLabelMaxLen);
}

void TInterfaceConfig::SetBusLayout(std::uint8_t code) {
    // Only the 52-pin RYN lacks the upper bus; with no chip selected (code 0) it counts as
    // present, as in kNoChip. The user's choice is reset to match.
    UpperBusPresent = code != ctRyn52;
    UseUpper = UpperBusPresent;
}

void TInterfaceConfig::ApplyChipToClock() {
    ApplyClkLayouts();
    Clock.ApplySourceCaption(IsRyn2Chip());
}

// Leaves the clock alone; CommitChipChange adds that part through ApplyChipToClock.
void TInterfaceConfig::ApplyChipSelection() {
    SetBusLayout(GetChipType());
    SetupForChip(TSigGroup::Ctl);
    SetupForChip(TSigGroup::Rdy);
    SetupForChip(TSigGroup::Adr);
}

void TInterfaceConfig::CommitChipChange() {
    ApplyChipToClock();
    ApplyChipSelection();
}

void TInterfaceConfig::FirstShow() {
    ApplyChipSelection();
    SetSlaveLabel(kSlaveLabelUnnamed);
}

void TInterfaceConfig::NewProject() {
    // The flag must be set before ApplyChipSelection, since SetCtlLineCount reads it to restore
    // the default names and then clears it.
    CtlLines.SetResetCtlNames(true);
    RdyLines.SetResetRdyNames(true);
    ApplyChipSelection();
    SetClkSettings(kNewProjectClkSettings);
    // The settings record ticks "IFCLK Output"; a RYN chip offers no clock output, so its
    // internal-clock rules are put back in force.
    ApplyClkLayouts();
    SetSlaveLabel(kSlaveLabelUnnamed);
}

TConfigHeader TInterfaceConfig::GetHeader() const {
    TConfigHeader h;
    h.SlaveLabel = SlaveLabel;
    h.ChipIndex = ChipIndex();
    const TClkSettings clk = GetClkSettings();
    h.IntClk = clk.IntClk;
    h.IfClkOut = clk.IfClkOut;
    h.InvertIfClk = clk.InvertIfClk;
    // The record stores the two source buttons separately, so this is the complement of IntClk.
    h.ExtClk = clk.IntClk ? 0 : 1;
    // Written for the record only; ApplyHeader takes the inversion from InvertIfClk.
    h.InvertIfClkCopy = clk.InvertIfClk;
    h.ClkFreqIdx = clk.ClkFreqIdx;
    h.ExtClkMHz = clk.ExtClkMHz;
    h.UseUpperBus = UseUpper ? 1 : 0;
    AdrLines.GetAdrLineEnables(h.AdrEnables);
    h.Rdy5IsTcx = RdyLines.Rdy5IsTcx() ? 1 : 0;
    h.SyncRdy = RdyLines.SyncRdy() ? 1 : 0;
    RdyLines.GetRdyLineConfig(h.RdyConfig);
    h.RdyNames = RdyLines.GetRdyNames();
    h.Tristatable = CtlLines.IsTristatable() ? 1 : 0;
    CtlLines.GetCtlLineConfig(h.CtlConfig);
    h.CtlNames = CtlLines.GetCtlNames();
    return h;
}

void TInterfaceConfig::ApplyHeader(const TConfigHeader& h) {
    SetSlaveLabel(h.SlaveLabel);
    // The chip comes before everything below, which depends on its family or its code.
    SetChipIndex(h.ChipIndex);

    const bool ryn2 = IsRyn2Chip();
    Clock.SetClkSourceButtons(h.IntClk != 0, h.ExtClk != 0, ryn2);
    Clock.SetIfClkOut(h.IfClkOut != 0);
    Clock.SetInvertClk(h.InvertIfClk != 0);
    Clock.SetClkFreqIdx(h.ClkFreqIdx);
    Clock.SetExtClkMHz(h.ExtClkMHz);
    Clock.ApplySourceCaption(ryn2);
    // Runs after the stored values are loaded, so on a RYN chip a stored 30 MHz, clock output or
    // inversion is reset here, whichever source is selected.
    Clock.ApplyBothClkLayouts(ryn2);

    SetBusLayout(GetChipType());
    // Must follow SetBusLayout, which overwrites the choice with the chip's default.
    SetUseUpperBus(h.UseUpperBus != 0);

    SetupForChip(TSigGroup::Adr);
    // The setup has just ticked every line, so the stored enables can only go in now.
    AdrLines.SetAdrLineEnables(h.AdrEnables);

    SetupForChip(TSigGroup::Rdy);
    RdyLines.SetRdy5IsTcx(h.Rdy5IsTcx != 0);
    RdyLines.SetSyncRdy(h.SyncRdy != 0);
    RdyLines.SetRdyLineConfig(h.RdyConfig, h.RdyNames);

    SetupForChip(TSigGroup::Ctl);
    // Goes before the row bytes: a change to "Yes" sets all drives to CMOS and unticks rows 4 and
    // 5, which would wipe values already loaded from the header.
    CtlLines.SetTristatable(h.Tristatable != 0);
    CtlLines.SetCtlLineConfig(h.CtlConfig, h.CtlNames);
}

} // namespace tarv
