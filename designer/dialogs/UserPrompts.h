#pragma once

// Every question the main window asks the user goes through this interface: the program answers
// with the real dialogs (TDialogPrompts), the tests with a scripted fake, so that no test of the
// main window waits for a modal widget. Texts are the design's 8-bit (Latin-1) texts; paths are
// file-system paths as the document keeps them.

#include "ChipSelection.h"
#include "DesignDoc.h"

#include <array>
#include <optional>
#include <string>

namespace tarv {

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
};

} // namespace tarv
