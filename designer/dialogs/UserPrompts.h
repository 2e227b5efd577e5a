#pragma once

// Every question the main window asks the user goes through this interface: the program answers
// with the real dialogs (TDialogPrompts), the tests with a scripted fake, so that no test of the
// main window waits for a modal widget. Texts are the design's 8-bit (Latin-1) texts; paths are
// file-system paths as the document keeps them.

#include "ChipSelection.h"
#include "DesignDoc.h"
#include "StateEdit.h"
#include "WformEditSession.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace tarv {

// A point on the screen, in global pixels.
struct TScreenPos {
    int X = 0;
    int Y = 0;
};

// One item of a popup menu as it is shown.
struct TPopupItem {
    std::string Caption; // empty: a separator
    std::string Hint;
    bool Visible = true;
    bool Enabled = true;
    bool Checkable = false;
    bool Checked = false;
    int RadioGroup = 0; // the checkable items of one non-zero group are checked one at a time
};

class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;

    // "Are you sure?" showing `question`: true for OK.
    virtual bool Confirm(const std::string& question) = 0;
    // "Save?": "Save changes to: " and `fileName` in bold (empty for an unnamed project): true for
    // "Yes - Save", false for "No - Exit".
    virtual bool AskSaveChanges(const std::string& fileName) = 0;
    // The Open dialog for project files, starting in `folder`: the chosen file, none on Cancel.
    virtual std::optional<std::string> OpenProjectName(const std::string& folder) = 0;
    // The Save dialog for project files, starting in `folder` (empty: where it last was): the
    // chosen file, once the user has agreed to replace an existing file or to create a new one;
    // none on Cancel.
    virtual std::optional<std::string> SaveProjectName(const std::string& folder) = 0;
    // The chip dialog with `current` selected: the chosen chip on OK, none on Cancel.
    virtual std::optional<TChipSelection> ChooseChip(const TChipSelection& current) = 0;
    // The Properties dialog showing `current`: the edited properties on OK, none on Cancel.
    virtual std::optional<TProjectProperties> EditProperties(const TProjectProperties& current) = 0;
    // "Map Waveforms to WFSELECT": every list holds `captions` (the four waveform tabs in tab
    // order); entry k of `map` is selected for transaction k (Single Read, Single Write, FIFO
    // Read, FIFO Write). The new map on OK, none on Cancel.
    virtual std::optional<std::array<int, WformsPerBank>>
    MapWfSelect(const std::array<std::string, WformsPerBank>& captions,
                const std::array<int, WformsPerBank>& map) = 0;
    // "Set Tab Label" showing `current`: the text typed (at most 24 characters) on OK.
    virtual std::optional<std::string> TabLabel(const std::string& current) = 0;
    // "Copy Waveform" for `choice`: on OK the selected list position (0..2, or -1 when none is
    // selected); none on Cancel.
    virtual std::optional<int> CopyDestination(const TCopyWformChoice& choice) = 0;
    // "IDLE State Error" with its fixed line and `message`.
    virtual void ShowIdleError(const std::string& message) = 0;
    // A message box with an error; the program goes on afterwards.
    virtual void ShowError(const std::string& message) = 0;
    // The about box, modal.
    virtual void ShowAbout() = 0;

    // ---- Block diagram

    // "Clock Properties" showing the clock of `config` under its chip's rules: the edited clock
    // on OK, none on Cancel.
    virtual std::optional<TClkConfig> EditClock(const TInterfaceConfig& config) = 0;
    // "Config ADR Lines", "Config RDY Lines", "Config CTL Lines" showing `current`: the edited
    // lines on OK, none on Cancel.
    virtual std::optional<TAddrLinesConfig> EditAdrLines(const TAddrLinesConfig& current) = 0;
    virtual std::optional<TRdyLinesConfig> EditRdyLines(const TRdyLinesConfig& current) = 0;
    virtual std::optional<TCtrlLinesConfig> EditCtrlLines(const TCtrlLinesConfig& current) = 0;
    // "Slave Properties" showing `current` (it has only OK): the label as typed.
    virtual std::string EditSlaveLabel(const std::string& current) = 0;

    // ---- Popup menus (the block diagram's bus menu, the waveform editor's menus)

    // `items` as a popup menu at `at`: the position in `items` of the item chosen, none when
    // the menu closed without a choice.
    virtual std::optional<std::size_t> PopupMenu(std::span<const TPopupItem> items,
                                                 TScreenPos at) = 0;

    // ---- Waveform editor

    // A warning box with OK and Cancel; the answer changes nothing.
    virtual void ShowWarning(const std::string& text) = 0;
    // A plain message box.
    virtual void ShowMessage(const std::string& text) = 0;
    // The action-point error dialog "Error" with `message`; "Undo (Restore Action Point
    // Location)" is offered only when `undoButton`. Closing it any other way counts as Delete.
    virtual TErrAnswer ShowActPtError(const std::string& message, bool undoButton) = 0;
    // "Specify Decision Point" at `at`, showing `edit` (its term list and values): the values
    // chosen on OK, none on Cancel.
    virtual std::optional<TStatSpecValues> EditDecision(const TStatSpecEdit& edit,
                                                        TScreenPos at) = 0;
    // The state properties dialog showing `edit`; its "Set State Duration" and "Configure Flow
    // State" buttons run the duration and flow-state dialogs on the copy, with the lists of
    // `config`'s lines. The edited copy on OK, none on Cancel.
    virtual std::optional<TStatePropsEdit> EditStateProps(const TStatePropsEdit& edit,
                                                          const TInterfaceConfig& config) = 0;
};

} // namespace tarv
