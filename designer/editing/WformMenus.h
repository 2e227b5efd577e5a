#pragma once

#include "Wform.h"
#include "WformEditSession.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The context menus of the waveform editor as data: which items a menu has, which of them are
// shown, usable and checked for the point it refers to, and what choosing one does. The widget
// only builds the popup from a TWformMenu and reports the item chosen.
namespace tarv {

enum class TMenuKind : std::uint8_t {
    Data,   // DataActPtPropPopup: data points and the Data band row
    Ctrl,   // CtrlActPtPropPopup: control points and the six control band rows
    Addr,   // AddrApPopup: address points
    Status, // StatusActStPopup: decision points
};

// Whether the menu was opened on a point or on the empty part of a band row.
enum class TMenuOwner : std::uint8_t { Point, BandRow };

enum class TMenuItemId : std::uint8_t {
    Separator,
    Activate,     // "Activate Data"
    Deactivate,   // "De-activate Data"
    SameData,     // "Same Data"
    NextFifoData, // "Next FIFO Data "
    SglData,      // "SGLDATAH/L"
    CrcData,      // "UDMA_CRCH/L"
    DataDelete,   // "Delete"
    High,         // "High (1)"
    Low,          // "Low (0)"
    TriState,     // "Tri-State (z)"
    CtrlDelete,   // "&Delete"
    AddrDelete,   // "Delete"
    Edit,         // "&Edit..."
    StatusDelete, // "&Delete"
};

struct TMenuItem {
    TMenuItemId Id = TMenuItemId::Separator;
    std::string_view Caption; // empty for a separator
    std::string_view Hint;
    int RadioGroup = 0; // items of one non-zero group are checked one at a time
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;

    bool IsSeparator() const { return Id == TMenuItemId::Separator; }
    bool operator==(const TMenuItem&) const = default;
};

// The editor's flags that change what the menus offer.
struct TMenuFlags {
    bool Ryn2 = true;         // data codes 5..8 are offered
    bool Tristatable = false; // control points may be tri-stated
};

// One opened menu: its items as they are shown, and the point it acts on.
struct TWformMenu {
    static constexpr std::size_t MaxItems = 9;

    TMenuKind Kind = TMenuKind::Data;
    TMenuOwner Owner = TMenuOwner::Point;
    TActPt* Target = nullptr;
    std::array<TMenuItem, MaxItems> ItemStore{};
    std::size_t Count = 0;

    std::span<const TMenuItem> Items() const { return {ItemStore.data(), Count}; }
    // The item with this id (the first one for a separator); null when the menu has none.
    const TMenuItem* Item(TMenuItemId id) const;
};

// The items every menu of a kind has, in order, before the rules for a target apply: captions,
// separators, hints and radio groups.
std::span<const TMenuItem> MenuLayout(TMenuKind kind);

// The menu kind of a point; none for the Terminator.
std::optional<TMenuKind> MenuKindOf(const TActPt& pt);

// The point a band row's menu refers to: the right-most point whose Left is less than the right
// click's x (TWformEditSession::RightClickX), or the band's first point when there is none; left of
// column 0 the band's right-most point. Null for an empty band.
TActPt* BandRowMenuTarget(const TWformBand& band, int rightClickX);

// The menu of a point (the point's own menu). None for the Terminator.
std::optional<TWformMenu> OpenActPtMenu(const TWform& wform, TActPt& pt, const TMenuFlags& flags);

// The menu of a band row, on the point BandRowMenuTarget picks. Only the Data and control rows
// have a menu; none for the other rows or an empty band.
std::optional<TWformMenu> OpenBandRowMenu(const TWform& wform, int band, int rightClickX,
                                          const TMenuFlags& flags);
// The same for the session's waveform and its last right click.
std::optional<TWformMenu> OpenBandRowMenu(const TWformEditSession& session, int band,
                                          const TMenuFlags& flags);

// What choosing a menu item asks for.
enum class TMenuAction : std::uint8_t {
    None,         // a separator, or an item that is hidden or disabled: nothing happened
    SetValue,     // the target's DataCode or Level was set (ValueChanged says whether it differs)
    Delete,       // delete the target (the caller runs the editor's delete)
    EditDecision, // open the decision point dialog for the target
};

struct TMenuOutcome {
    TMenuAction Action = TMenuAction::None;
    TActPt* Target = nullptr;
    bool ValueChanged = false;
    // Delete: whether the delete itself redraws the target's band.
    bool DeleteRedrawsBand = false;
    // Delete: afterwards mark the clock cell of every column a decision point stands in and
    // unmark the others.
    bool RemarkClockRow = false;
    // The band to redraw once the action is done; NoBand for none.
    int RedrawBand = NoBand;

    bool operator==(const TMenuOutcome&) const = default;
};

// Runs a chosen item on the menu's target. A new DataCode follows the two radio groups with the
// chosen item checked; a control item sets its Level and the band's OutputBits follow it, as its
// redraw does. Deleting and the decision dialog are left to the caller, as the outcome says.
TMenuOutcome RunMenuItem(TWform& wform, const TWformMenu& menu, TMenuItemId item);

// Runs a chosen item in an editor: as above, then a delete goes through the session's delete (with
// or without the band redraw, re-marking the clock row after a decision point), a new value asks
// for its band's redraw, and "&Edit..." makes the point the menu point and asks for the decision
// dialog. Nothing happens while a gesture runs or waits for an answer.
TEditOutcome RunMenuItem(TWformEditSession& session, const TWformMenu& menu, TMenuItemId item);

} // namespace tarv
