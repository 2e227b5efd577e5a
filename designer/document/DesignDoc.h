#pragma once

// The design document: everything the main window owns that is not a widget, and the GUI-free
// half of every main-window sequence (creation, first show, New, Open, Save, Save As, showing a
// bank, the enabled-bank count, the clock summary, which band rows are shown, the IDLE
// propagation of leaving a tab, the export path up to the plug-in call and the import path after
// it). The Qt main window and tarvc both drive this class, so they cannot disagree.

#include "CycleGrid.h"
#include "InterfaceConfig.h"
#include "ProjectFile.h"
#include "TARVPlugIn.h"
#include "WformBankMgr.h"
#include "WformCompiler.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tarv {

inline constexpr const char* kAppTitle = "Varnel TARV Designer";

// Tabs of the main page control: 0 the block diagram, 1..4 the waveform tabs of waveforms 0..3.
inline constexpr int BlockDiagramTab = 0;
inline constexpr int FirstWformTab = 1;
inline constexpr int TabCount = 5;

// Project files are a few kilobytes; anything far larger is no project file.
inline constexpr std::size_t MaxProjectFileBytes = 16u * 1024u * 1024u;

// The band rows an editor shows for a configuration: Data and Status always, Addr when the chip is
// not the 52-pin package and has ADR lines in use, each control row when its line is enabled.
TBandMask ConfiguredBandRows(const TInterfaceConfig& config);

class TDesignDoc {
public:
    // The main window's creation state: clock summary internal 48 MHz, ClockConfig IntClk 1 and
    // ClkFreqIdx 1, the bank manager, the grid shown, one enabled bank, bank 0 shown as
    // "Primary Bank", the "Single Read" tab active, no project path.
    TDesignDoc();
    TDesignDoc(const TDesignDoc&) = delete;
    TDesignDoc& operator=(const TDesignDoc&) = delete;

    // ---- What the document holds

    TWformBankMgr& BankMgr() { return Banks_; }
    const TWformBankMgr& BankMgr() const { return Banks_; }
    // The interface configuration; a dialog edits a copy and assigns it back on OK.
    TInterfaceConfig& Config() { return Config_; }
    const TInterfaceConfig& Config() const { return Config_; }
    DataImage& Image() { return Image_; }
    const DataImage& Image() const { return Image_; }

    const std::string& ProjectPath() const { return ProjectPath_; }
    void SetProjectPath(std::string path) { ProjectPath_ = std::move(path); }
    // "Varnel TARV Designer", or with "  [ " path " ]" once a project was opened or saved as.
    const std::string& Title() const { return Title_; }

    // Project properties: the grid choice (stored; the editors follow it when the Properties
    // dialog is accepted or a project is made) and the debug-output check box.
    bool ShowGrid() const { return ShowGrid_; }
    void SetShowGrid(bool on) { ShowGrid_ = on; }
    bool DebugOutput() const { return DebugOutput_; }
    void SetDebugOutput(bool on) { DebugOutput_ = on; }

    // ---- Clock

    // The committed clock configuration.
    const TClkSettings& ClockConfig() const { return ClockConfig_; }
    // Commits the configuration's clock settings (after the clock or chip dialog).
    void CommitClock();
    // Recomputes the clock summary and the label from ClockConfig.
    void UpdateClockLabel();
    const std::string& ClockLabel() const { return ClockLabel_; }
    bool ClockInternal() const { return ClockInternal_ != 0; }
    bool ClockInverted() const { return ClockInverted_ != 0; }
    int ClockMHz() const { return ClockMHz_; }
    // The editors' clock word: byte 0 internal, byte 1 inverted, bytes 2..3 the MHz.
    std::uint32_t ClockWord() const;

    // ---- Banks and tabs

    // Makes `bank` current (ignored when it is not enabled) with `caption`, and shows the four
    // waveforms of the current bank: IDLE panel, default points, derivation.
    void ShowBank(int bank, const std::string& caption);
    // Stores the enabled-bank count (bounded into 1..8) and shows bank 0 as "Primary Bank" when
    // the current bank is no longer enabled.
    void ApplyEnabledBanks(int count);
    // The bank menu item that is checked: the current bank after ShowBank.
    int CheckedBank() const { return CheckedBank_; }

    // Shows one waveform of the current bank in its editor (`wf` 0..3): the waveform the editor
    // showed before is hidden (all its points Visible off), then the IDLE panel, the default
    // points, the derivation, and the points of the shown band rows Visible on.
    void ShowWform(int wf);
    // Which band rows editor `wf` shows (bit i = band i).
    TBandMask BandRows(int wf) const;
    // Band rows of all four editors from the configuration (after a chip, ADR or CTL change).
    void UpdateBandRows();
    // After the chip dialog (and in New): the clock label, the chip applied to the busses and the
    // CTL, RDY and ADR lines, then the band rows.
    void ApplyChipSelection();

    int ActiveTab() const { return ActiveTab_; }
    // Switches the page control to `tab`: the tab left runs its hide handler, the tab entered its
    // enter handler.
    void SetActiveTab(int tab);
    // Entering a waveform tab: the ADR and CTL rows of its editor follow the configuration.
    void TabbedPgOnEnterHandler(int tab);
    // Leaving waveform tab `tab` gives its waveform's IDLE configuration to the other three
    // waveforms of the current bank; nothing for the block diagram.
    void TabbedPgOnHideHandler(int tab);
    // The IDLE commit of Save and export: the active tab, or "Single Read" on the block diagram.
    void CommitIdleOfActiveTab();

    // ---- Start-up and project commands

    // The one-time initialisation of the first show, up to opening the start-up project: the
    // chip applied to the busses and lines and the slave label "Un-named".
    void FirstShow();

    // New, after the user confirmed and accepted a chip (already in Config()): name reset flags,
    // the chip applied, the new project's clock, slave "Un-named", no project path, every bank
    // reset, one enabled bank, grid shown, bank 0 shown, plain title.
    void NewProject();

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
    // The Open command once the user chose `path`: a file that has disappeared still becomes the
    // project path (and the title shows it), as the command sets the path before reading.
    void Open(const std::string& path);
    // Start-up: a missing file leaves the design as it is and makes `path` the project path (a
    // later Save writes the project there); the title stays plain.
    void OpenStartupProject(const std::string& path);
    // The path the start-up opens: the first command-line argument when there is one, else the
    // last project path (empty when none is stored); when that is empty, "fifo/fifo.tvp" in the
    // program folder.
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

    // The import path after the plug-in returned `image`: ResetAll, the image loader (its last
    // step brings the block diagram to the front), bank 0 shown as "Primary Bank", no project
    // path, plain title, slave "Un-named". The image is kept as the document's image; `image` may
    // be Image() itself, filled by the plug-in.
    void LoadFromImage(const DataImage& image);

private:
    void SetPlainTitle();
    void SetProjectTitle();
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
};

} // namespace tarv
