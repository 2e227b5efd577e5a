#pragma once

#include "AddrLinesConfig.h"
#include "ChipSelection.h"
#include "ChipTable.h"
#include "ClkConfig.h"
#include "CtrlLinesConfig.h"
#include "RdyLinesConfig.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarv {

// The three line groups of the block diagram, numbered as their Tags.
enum class TSigGroup : int { Adr = 0, Ctl = 1, Rdy = 2 };

inline constexpr int kLineSlots = 9;

// The number of lines of a group for a chip code (0 for a code outside 2..7 or another group).
int ChipLineCount(TSigGroup group, std::uint8_t code);

// Which line slots of a group are drawn and whether each is enabled.
struct TLineStates {
    int Count = 0;                          // slots 0..Count-1 carry a line
    std::array<bool, kLineSlots> Enabled{}; // for those slots: the line is enabled
};

// The clock line of the block diagram, as the clock dialog's settings draw it.
struct TClockLine {
    bool Internal = true; // the internal-clock line; else the external-clock line
    bool Output = false;  // the internal clock is driven out: the line runs three quarters of the
                          // way, with its arrowhead; else half way, without one
};

inline constexpr std::string_view kSlaveLabelAtCreation = "FIFO";
inline constexpr std::string_view kSlaveLabelUnnamed = "Un-named";

// The configuration fields of a project file header, in file order.
struct TConfigHeader {
    std::string SlaveLabel;
    std::int32_t ChipIndex = 0;
    std::uint8_t IntClk = 0;
    std::uint8_t IfClkOut = 0;
    std::uint8_t InvertIfClk = 0;
    std::uint8_t ExtClk = 0;          // the "External" button, normally the complement of IntClk
    std::uint8_t InvertIfClkCopy = 0; // written again; not applied when reading
    std::int32_t ClkFreqIdx = 0;
    std::int32_t ExtClkMHz = 0;
    std::uint8_t UseUpperBus = 0;
    std::array<std::uint8_t, kMaxAdrLines> AdrEnables{};
    std::int32_t Rdy5IsTcx = 0;
    std::int32_t SyncRdy = 0;
    std::array<std::uint8_t, kRdyConfigBytes> RdyConfig{};
    TRdyNameList RdyNames;
    std::int32_t Tristatable = 0;
    std::array<std::uint8_t, kCtlConfigBytes> CtlConfig{};
    TCtlNameList CtlNames;

    bool operator==(const TConfigHeader&) const = default;
};

// The whole interface configuration: chip, clock, ADR, RDY and CTL lines, slave label and the
// upper data bus. A plain value: an editor works on a copy and assigns it back to commit.
class TInterfaceConfig {
public:
    // Creation state: item 4 ("VN RYN2 (100 pin)"), the clock's creation state, no lines laid
    // out, both name reset flags set, tri-state "No", slave label "FIFO".
    TInterfaceConfig();

    // ---- parts ---------------------------------------------------------------------------------
    const TChipSelection& Chip() const { return ChipSel; }
    TChipSelection& Chip() { return ChipSel; }
    // The clock controls; their family-dependent operations take IsRyn2Chip().
    const TClkConfig& Clk() const { return Clock; }
    TClkConfig& Clk() { return Clock; }
    const TAddrLinesConfig& Adr() const { return AdrLines; }
    TAddrLinesConfig& Adr() { return AdrLines; }
    const TRdyLinesConfig& Rdy() const { return RdyLines; }
    TRdyLinesConfig& Rdy() { return RdyLines; }
    const TCtrlLinesConfig& Ctl() const { return CtlLines; }
    TCtrlLinesConfig& Ctl() { return CtlLines; }

    // ---- chip ----------------------------------------------------------------------------------
    TChipType GetChipType() const { return ChipSel.GetChipType(); }
    void SetChipType(std::uint8_t code) { ChipSel.SetChipType(code); }
    bool IsRyn2Chip() const { return ChipSel.IsRyn2Chip(); }
    std::string_view GetChipName() const { return ChipSel.GetChipName(); }
    std::string_view GetPartNumber() const { return ChipSel.GetPartNumber(); }
    std::int32_t ChipIndex() const { return ChipSel.ChipIndex(); }
    void SetChipIndex(std::int32_t index) { ChipSel.SetChipIndex(index); }

    // ---- clock ---------------------------------------------------------------------------------
    TClkSettings GetClkSettings() const { return Clock.GetClkSettings(IsRyn2Chip()); }
    void SetClkSettings(const TClkSettings& settings) {
        Clock.SetClkSettings(settings, IsRyn2Chip());
    }
    void SelectClkSource(TClkSource source) { Clock.SelectClkSource(source, IsRyn2Chip()); }
    // Both layouts for the current chip, the selected source's last.
    void ApplyClkLayouts() { Clock.ApplyBothClkLayouts(IsRyn2Chip()); }

    // ---- lines ---------------------------------------------------------------------------------
    // Applies the current chip's line count to one group.
    void SetupForChip(TSigGroup group);
    // The count and per-slot enable state of a group, as the block diagram draws it. Throws
    // TTarvError "Unrecognized Signal Group Designation." for a value that is no group.
    TLineStates LineStates(TSigGroup group) const;
    // The clock line: internal or external by the selected source, the output by "IFCLK Output".
    TClockLine ClockLine() const;

    // ---- slave label and upper bus -------------------------------------------------------------
    const std::string& GetSlaveLabel() const { return SlaveLabel; }
    // Sets the title as given (a project restores its own).
    void SetSlaveLabel(std::string_view text);
    // What the slave-label dialog commits: at most 19 characters.
    void EditSlaveLabel(std::string_view text);

    // The upper data bus "Data [15:8]" exists on every chip except code 2.
    bool IsUpperBusPresent() const { return UpperBusPresent; }
    bool UseUpperBus() const { return UseUpper; }
    void SetUseUpperBus(bool on) { UseUpper = on; }
    // Lays the busses out for a chip: the upper bus exists and is in use exactly when code != 2.
    void SetBusLayout(std::uint8_t code);

    // ---- sequences -----------------------------------------------------------------------------
    // What accepting a new chip does to the clock: both layouts for the chip, the selected
    // source's last, and the source caption "IFCLK" or "XCLK".
    void ApplyChipToClock();
    // Applies the chip to everything that depends on it: the bus layout, then the CTL, RDY and
    // ADR line counts, in that order.
    void ApplyChipSelection();
    // A chip change accepted by the user: ApplyChipToClock, then ApplyChipSelection.
    void CommitChipChange();
    // The first showing of the main window: ApplyChipSelection and the slave label "Un-named".
    void FirstShow();
    // A new project for the selected chip: the default line names, the chip applied, the clock
    // reset to kNewProjectClkSettings under the chip's clock rules, the slave label "Un-named".
    // ADR selection, the other RDY and CTL options are as the chip application leaves them.
    // It follows the acceptance of the chip (ApplyChipToClock), which sets the source caption.
    // The committed clock record is GetClkSettings() afterwards, not kNewProjectClkSettings:
    // a RYN chip reports no clock output.
    void NewProject();

    // ---- project file header -------------------------------------------------------------------
    // The header values of the current configuration; bytes of lines the chip lacks are 0.
    TConfigHeader GetHeader() const;
    // Applies header values as opening a project does: slave label, chip, clock (with its layouts
    // and caption), bus layout and upper bus, ADR, RDY and CTL lines, each rebuilt for the chip
    // before its stored values are applied.
    void ApplyHeader(const TConfigHeader& header);

    bool operator==(const TInterfaceConfig&) const = default;

private:
    TChipSelection ChipSel;
    TClkConfig Clock;
    TAddrLinesConfig AdrLines;
    TRdyLinesConfig RdyLines;
    TCtrlLinesConfig CtlLines;
    std::string SlaveLabel{kSlaveLabelAtCreation};
    bool UpperBusPresent = true;
    bool UseUpper = true;
};

} // namespace tarv
