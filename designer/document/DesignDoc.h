#pragma once

// The design document: everything the main window owns that is not a widget, and the GUI-free
// half of every main-window sequence (creation, first show, New, Open, Save, Save As, showing a
// bank, the enabled-bank count, the clock summary, which band rows are shown, the IDLE
// propagation of leaving a tab, the commits of the configuration and project dialogs with what
// each implies, the tab commands, the export path up to the plug-in call and the import path
// after it). The Qt main window and tarvc both drive this class, so they cannot disagree; the
// window redraws from what TDesignDocObserver reports.

#include "CycleGrid.h"
#include "DesignDocObserver.h"
#include "InterfaceConfig.h"
#include "ProjectFile.h"
#include "TARVPlugIn.h"
#include "WformBankMgr.h"
#include "WformCompiler.h"
#include "WformSnapshot.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarv {

inline constexpr const char* kAppTitle = "Varnel TARV Designer";

// Tabs of the main page control: 0 the block diagram, 1..4 the waveform tabs of waveforms 0..3.
inline constexpr int BlockDiagramTab = 0;
inline constexpr int FirstWformTab = 1;
inline constexpr int TabCount = 5;
inline constexpr const char* kBlockDiagramCaption = "Block Diagram";
// A tab label (the waveform's name) holds at most 24 characters.
inline constexpr std::size_t kTabLabelMaxLen = 24;

// Project files are a few kilobytes; anything far larger is no project file.
inline constexpr std::size_t MaxProjectFileBytes = 16u * 1024u * 1024u;

// The band rows an editor shows for a configuration: Data and Status always, Addr when the chip is
// not the 52-pin package and has ADR lines in use, each control row when its line is enabled.
TBandMask ConfiguredBandRows(const TInterfaceConfig& config);

// What the Properties dialog edits.
struct TProjectProperties {
    bool ShowGrid = true;    // the vertical grid of the waveform diagrams
    bool DebugOutput = true; // the compiled configuration switches the debug output on
    int EnabledBanks = 1;    // 1..8; other counts are brought to the nearest bound

    bool operator==(const TProjectProperties&) const = default;
};

// What the Copy dialog offers for the active tab: "Copy " and the tab's caption, and the captions
// of the other three waveform tabs in tab order (position p of the list is the CopyWaveform
// argument).
struct TCopyWformChoice {
    std::string Label;
    std::array<std::string, WformsPerBank - 1> Destinations;
};

class TDesignDoc {
public:
    // The main window's creation state: clock summary internal 48 MHz, ClockConfig IntClk 1 and
    // ClkFreqIdx 1, the bank manager, the grid shown, one enabled bank, bank 0 shown as
    // "Primary Bank", the "Single Read" tab active, no project path.
    TDesignDoc();
    TDesignDoc(const TDesignDoc&) = delete;
    TDesignDoc& operator=(const TDesignDoc&) = delete;

    // The observer told of every change (null detaches it). The document does not own it.
    void SetObserver(TDesignDocObserver* observer) { Observer_ = observer; }

    // ---- What the document holds

    TWformBankMgr& BankMgr() { return Banks_; }
    const TWformBankMgr& BankMgr() const { return Banks_; }
    // The interface configuration. A dialog edits a copy of its part and commits it with the
    // operation below that runs everything the change implies.
    const TInterfaceConfig& Config() const { return Config_; }
    DataImage& Image() { return Image_; }
    const DataImage& Image() const { return Image_; }

    const std::string& ProjectPath() const { return ProjectPath_; }
    void SetProjectPath(std::string path) { ProjectPath_ = std::move(path); }
    // "Varnel TARV Designer", or with "  [ " path " ]" once a project was opened or saved as.
    const std::string& Title() const { return Title_; }
    // The file-name part of the project path, as the "Save?" prompt shows it; empty while the
    // project is unnamed.
    std::string ProjectFileName() const;

    // Project properties: the grid choice, the debug-output choice and the enabled-bank count.
    TProjectProperties ProjectProperties() const;
    bool ShowGrid() const { return ShowGrid_; }
    bool DebugOutput() const { return DebugOutput_; }
    // The Properties dialog's OK: the enabled banks applied (ApplyEnabledBanks), then the grid
    // and debug-output choices stored.
    void CommitProjectProperties(const TProjectProperties& props);

    // ---- Clock

    // The committed clock configuration.
    const TClkSettings& ClockConfig() const { return ClockConfig_; }
    const std::string& ClockLabel() const { return ClockLabel_; }
    bool ClockInternal() const { return ClockInternal_ != 0; }
    bool ClockInverted() const { return ClockInverted_ != 0; }
    int ClockMHz() const { return ClockMHz_; }
    // The editors' clock word: byte 0 internal, byte 1 inverted, bytes 2..3 the MHz.
    std::uint32_t ClockWord() const;

    // ---- Configuration dialogs of the block diagram

    // The chip dialog's OK with the chip chosen: the clock's layouts and caption for the chip,
    // the clock committed, the chip applied (clock label, busses, CTL, RDY and ADR lines, band
    // rows), the band rows again and the current bank shown.
    void CommitChipDialog(const TChipSelection& chip);
    // The clock dialog's OK: the clock committed, the clock label, the current bank shown.
    void CommitClockDialog(const TClkConfig& clock);
    // The ADR line dialog's OK: the band rows, the current bank shown. The three line commits
    // throw TTarvError, changing nothing, for lines laid out for another line count.
    void CommitAddrLinesDialog(const TAddrLinesConfig& adr);
    // The RDY line dialog's OK (lines, names, "Subst TC for RDY5", "Sync RDY to IFCLK", the
    // internal-ready initial value): nothing beyond the configuration changes.
    void CommitRdyLinesDialog(const TRdyLinesConfig& rdy);
    // The CTL line dialog's OK (lines, names, drives, tri-state choice): the band rows, the
    // current bank shown.
    void CommitCtrlLinesDialog(const TCtrlLinesConfig& ctl);
    // The slave-label dialog: the title as typed, at most 19 characters.
    void CommitSlaveLabel(std::string_view text);
    // "Use This Bus" on the upper data bus; ignored on a chip without that bus.
    void SetUseUpperBus(bool on);

    // ---- Banks and tabs

    // Makes `bank` current (ignored when it is not enabled) with `caption`, and shows the four
    // waveforms of the current bank: IDLE panel, default points, derivation.
    void ShowBank(int bank, const std::string& caption);
    // The Tools menu's bank item `bank`: checked, the bank shown with its caption, then the four
    // waveform tabs refreshed as entering each does. Ignored for a bank that is not enabled.
    void SelectBank(int bank);
    // Stores the enabled-bank count (bounded into 1..8) and shows bank 0 as "Primary Bank" when
    // the current bank is no longer enabled.
    void ApplyEnabledBanks(int count);
    // The bank menu item that is checked.
    int CheckedBank() const { return CheckedBank_; }
    // Bank item `bank` can be chosen: "Primary Bank" always, the others while enabled.
    bool IsBankItemEnabled(int bank) const {
        return bank == 0 || (bank > 0 && bank < Banks_.GetEnabledBanks());
    }
    // The WFSELECT map's OK: entry k (Single Read, Single Write, FIFO Read, FIFO Write) is the
    // waveform serving that transaction. Throws TTarvError, changing nothing, for an entry
    // outside 0..3.
    void CommitWfSelect(const std::array<int, WformsPerBank>& map);

    // Which band rows editor `wf` shows (bit i = band i).
    TBandMask BandRows(int wf) const;

    int ActiveTab() const { return ActiveTab_; }
    // Switches the page control to `tab`: the tab left runs its hide handler (a waveform tab
    // gives its IDLE configuration to the other three waveforms), the tab entered its enter
    // handler (a waveform tab's ADR and CTL rows follow the configuration).
    void SetActiveTab(int tab);
    // The tab strip offers "Set Tab Label ...", "Clear waveform" and "Copy waveform . . ." only
    // while a waveform tab is active.
    bool HasTabPopup() const { return IsWformTab(ActiveTab_); }
    // "Block Diagram" for tab 0; for tabs 1..4 the name of that waveform of the current bank.
    std::string_view TabCaption(int tab) const;
    // Set Tab Label's OK: the caption of waveform tab `tab` (1..4) and the name of that waveform
    // of the current bank become `text`, cut to 24 characters. Throws TTarvError for another tab.
    void SetTabLabel(int tab, std::string_view text);

    // Clear waveform on the active tab: every point and state of its waveform removed, the
    // waveform shown again and the tab entered again. False, doing nothing, on the block diagram.
    bool ClearWaveform();
    // What the Copy dialog lists for the active tab; nothing on the block diagram.
    std::optional<TCopyWformChoice> CopyWaveformChoice() const;
    // Copy waveform from the active tab to entry `destPosition` (0..2) of the Copy dialog's list:
    // waveform p when p is below the source's index, else p + 1, so the source is skipped. The
    // destination is shown again and keeps its name. False, copying nothing, for a position
    // outside 0..2 (no entry selected) or on the block diagram.
    bool CopyWaveform(int destPosition);
    // The waveform CopyWaveform(destPosition) writes to on the active tab; nothing where it
    // would copy nothing.
    std::optional<int> CopyWaveformDest(int destPosition) const;

    // Puts waveform `wf` of `bank` back as `snapshot` holds it (an undo or redo step), name
    // included; a waveform of the current bank is then shown again in its editor.
    void RestoreWform(int bank, int wf, const TWformSnapshot& snapshot);

    // ---- Start-up and project commands

    // The one-time initialisation of the first show, up to opening the start-up project: the
    // chip applied to the busses and lines and the slave label "Un-named". Only the first call
    // does it and returns true; the window may be shown again (restored after being minimised),
    // and the start-up project is opened only when this returned true.
    bool FirstShow();

    // New, after the user confirmed and accepted `chip` in the chip dialog: the chip's clock
    // layouts, name reset flags, the chip applied, the new project's clock, slave "Un-named", no
    // project path, every bank reset, one enabled bank, grid shown, bank 0 shown, plain title.
    void NewProject(const TChipSelection& chip);

    // Reads the project at `path` and shows its current bank; the path becomes the project path
    // and the title the project title. Returns false, doing nothing, when no file exists there
    // (a folder is no file).
    // A file that cannot be read or is damaged throws TTarvError and changes nothing: design,
    // project path and title stay as they were.
    bool OpenProjectFile(const std::string& path);
    // What opening does with the bytes of a project file once they are read: parse them whole
    // (throws TTarvError for a damaged file, changing nothing), apply the header and the bank
    // section, show the current bank. The project path and the title are not touched.
    void ReadProjectBytes(std::span<const std::uint8_t> bytes);
    // What OpenProjectFile does once it has read the file at `path`: ReadProjectBytes, then the
    // path becomes the project path and the title the project title.
    void OpenProjectBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    // The Open command once the user chose `path`: a file that has disappeared still becomes the
    // project path (and the title shows it), as the command sets the path before reading.
    void Open(const std::string& path);
    // Start-up: a missing file leaves the design as it is and makes `path` the project path (a
    // later Save writes the project there); the title stays plain.
    void OpenStartupProject(const std::string& path);
    // The path the start-up opens: the first command-line argument when there is one, else the
    // last project path (empty when none is stored); when that is empty, "fifo/fifo.tvp" in the
    // program folder. A relative path is made full against the working folder.
    static std::string StartupProjectPath(std::span<const std::string> args,
                                          const std::string& lastProjectPath,
                                          const std::string& programFolder);

    // The project file bytes of the current design.
    std::vector<std::uint8_t> ProjectBytes() const;
    // Save: IDLE commit of the tab in use, then the file at ProjectPath. Returns false without
    // writing when there is no project path (the caller runs Save As). Throws TTarvError when the
    // file cannot be written; the old file then stays whole.
    bool Save();
    // Save As to `path` (no IDLE commit): the path becomes the project path first; the title
    // becomes the project title once the file is written. Throws TTarvError on failure.
    void SaveAs(const std::string& path);

    // ---- Plug-in paths

    // The export path up to the plug-in call: the image cleared, FillImageConfig, the IDLE commit
    // of the tab in use, CompileWaveforms. The plug-in may be called when the result is Ok().
    TCompileResult CompileImage();

    // The import path before the plug-in call: the image cleared (ImageLength 2478), for the
    // plug-in to fill. LoadFromImage(Image()) follows when it succeeds.
    DataImage& ImageForImport();

    // The import path after the plug-in returned `image`: ResetAll, the image loader (its last
    // step brings the block diagram to the front), bank 0 shown as "Primary Bank", no project
    // path, plain title, slave "Un-named". The image is kept as the document's image; `image` may
    // be Image() itself, filled by the plug-in.
    void LoadFromImage(const DataImage& image);

private:
    // What the operations in progress changed, reported when the outermost one ends.
    struct TPending {
        bool Replaced = false;
        bool Title = false;
        bool EnabledBanks = false;
        TConfigParts Config = 0;
        bool Clock = false;
        bool Grid = false;
        std::uint8_t BandRows = 0; // bit wf
        bool Bank = false;
        std::uint32_t Wforms = 0;   // bit bank * 4 + wf
        std::uint8_t TabLabels = 0; // bit tab
        bool ActiveTab = false;
    };
    // Every public operation that changes something holds one: the outermost reports.
    class TNotifyScope {
    public:
        explicit TNotifyScope(TDesignDoc& doc);
        ~TNotifyScope() noexcept(false);
        TNotifyScope(const TNotifyScope&) = delete;
        TNotifyScope& operator=(const TNotifyScope&) = delete;

    private:
        TDesignDoc& Doc_;
        int Uncaught_;
    };
    void Notify();

    static constexpr bool IsWformTab(int tab) { return tab >= FirstWformTab && tab < TabCount; }

    // Shows one waveform of the current bank in its editor (`wf` 0..3): the waveform the editor
    // showed before is hidden (all its points Visible off), then the IDLE panel, the default
    // points, the derivation, and the points of the shown band rows Visible on.
    void ShowWform(int wf);
    void ShowCurrentBank();
    void SetBandRows(int wf, TBandMask rows);
    // Band rows of all four editors from the configuration (after a chip, ADR or CTL change).
    void UpdateBandRows();
    // After the chip dialog (and in New): the clock label, the chip applied to the busses and the
    // CTL, RDY and ADR lines, then the band rows.
    void ApplyChipSelection();
    // Commits the configuration's clock settings and rebuilds the label.
    void CommitClock();
    // Recomputes the clock summary and the label from ClockConfig.
    void UpdateClockLabel();
    // Entering a waveform tab: the ADR and CTL rows of its editor follow the configuration.
    void TabbedPgOnEnterHandler(int tab);
    // Leaving waveform tab `tab` gives its waveform's IDLE configuration to the other three
    // waveforms of the current bank; nothing for the block diagram.
    void TabbedPgOnHideHandler(int tab);
    // The IDLE commit of Save and export: the active tab, or "Single Read" on the block diagram.
    void CommitIdleOfActiveTab();
    void SetPlainTitle();
    void SetProjectTitle();
    void SetTitle(std::string title);
    void ApplyProjectData(const TProjectData& data);

    TWformBankMgr Banks_;
    // What the last project read parsed; kept so that its storage serves the next read.
    TProjectData ReadScratch_;
    TInterfaceConfig Config_;
    DataImage Image_{};
    std::string ProjectPath_;
    std::string Title_;
    bool ShowGrid_ = true;
    bool DebugOutput_ = true;
    TClkSettings ClockConfig_{};
    std::uint8_t ClockInternal_ = 1;
    std::uint8_t ClockInverted_ = 0;
    std::uint16_t ClockMHz_ = 48;
    std::string ClockLabel_;
    std::array<TBandMask, WformsPerBank> BandRows_{};
    // The bank whose waveform each editor shows; -1 before its first show.
    std::array<int, WformsPerBank> ShownBank_{-1, -1, -1, -1};
    int ActiveTab_ = FirstWformTab;
    int CheckedBank_ = 0;
    bool FirstShowPending_ = true;

    TDesignDocObserver* Observer_ = nullptr;
    int NotifyDepth_ = 0;
    TPending Pending_;
};

} // namespace tarv
