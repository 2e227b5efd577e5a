/*
 * Builds the editor's context menus as plain values and runs the item chosen from one. Opening
 * picks a target point, copies the fixed item list of its kind and adjusts visibility, use and
 * check marks to that point and the editor's flags. Running tests the choice against that same
 * menu value, then sets the point's code or level at once, or hands a delete or dialog back as an
 * outcome. The session overload carries that outcome out and turns it into redraw and model flags.
 * A menu holds a bare pointer to its target, so the waveform must still own that point when an
 * item runs.
 */
#include "WformMenus.h"

#include <algorithm>

namespace tarv {

namespace {

using Id = TMenuItemId;

// Group numbers only matter inside one menu, so LevelGroup can reuse 1: its items never stand
// beside the data items.
constexpr int DataGroup = 1;     // "Activate Data" / "De-activate Data"
constexpr int TransferGroup = 2; // "Same Data" .. "UDMA_CRCH/L"
constexpr int LevelGroup = 1;

constexpr TMenuItem Sep{};

// Nine entries fill TWformMenu::MaxItems exactly; a longer list needs a larger MaxItems, because
// MakeMenu copies it into ItemStore unchecked.
constexpr std::array<TMenuItem, 9> DataLayout{{
    {Id::Activate, "Activate Data", "", DataGroup},
    {Id::Deactivate, "De-activate Data", "", DataGroup},
    Sep,
    {Id::SameData, "Same Data", "", TransferGroup},
    {Id::NextFifoData, "Next FIFO Data ", "", TransferGroup},
    {Id::SglData, "SGLDATAH/L", "Single Data Transaction", TransferGroup},
    {Id::CrcData, "UDMA_CRCH/L", "CRC Data Transaction", TransferGroup},
    Sep,
    {Id::DataDelete, "Delete", "", 0},
}};

constexpr std::array<TMenuItem, 5> CtrlLayout{{
    {Id::High, "High (1)", "", LevelGroup},
    {Id::Low, "Low (0)", "", LevelGroup},
    {Id::TriState, "Tri-State (z)", "", LevelGroup},
    Sep,
    {Id::CtrlDelete, "&Delete", "", 0},
}};

constexpr std::array<TMenuItem, 1> AddrLayout{{{Id::AddrDelete, "Delete", "", 0}}};

constexpr std::array<TMenuItem, 3> StatusLayout{{
    {Id::Edit, "&Edit...", "", 0},
    Sep,
    {Id::StatusDelete, "&Delete", "", 0},
}};

// The transfer items in DataCode order: codes 1-2, 3-4, 5-6, 7-8.
constexpr std::array<Id, 4> TransferItems{Id::SameData, Id::NextFifoData, Id::SglData, Id::CrcData};

// Used both to check the current level and to set a new one. Every control item except the delete
// must be listed, since RunCtrlItem uses the entry it finds without testing for a miss.
constexpr std::array<std::pair<Id, std::uint8_t>, 3> LevelItems{{
    {Id::High, CtlLevels::High},
    {Id::Low, CtlLevels::Low},
    {Id::TriState, CtlLevels::TriState},
}};

// Gives null for an id the menu lacks, and callers dereference the result, so ask only for ids in
// that kind's layout.
TMenuItem* FindItem(TWformMenu& menu, Id id) {
    return const_cast<TMenuItem*>(menu.Item(id));
}

// A point in column 0 has Left 78: only points right of it may be deleted from their menu, and
// never from a band row's menu.
bool DeleteOffered(const TWformMenu& menu) {
    return menu.Owner == TMenuOwner::Point && menu.Target->Left > ApLeft(0);
}

void ApplyDataRules(const TWform& wform, TWformMenu& menu, const TMenuFlags& flags) {
    const std::uint8_t code = menu.Target->AsData()->DataCode;
    FindItem(menu, Id::Activate)->Checked = DataCodes::IsActive(code);
    FindItem(menu, Id::Deactivate)->Checked = !DataCodes::IsActive(code);
    const bool atIdle = wform.AtIdle(*menu.Target);
    for (std::size_t kind = 0; kind < TransferItems.size(); ++kind) {
        TMenuItem& item = *FindItem(menu, TransferItems[kind]);
        // Two codes share an item: 5 and 6 both give (code - 1) / 2 = 2, the third transfer item.
        // The range test matters for code 0, where -1 / 2 truncates to 0 and would check "Same
        // Data".
        item.Checked = code >= 1 && code <= 8 && static_cast<std::size_t>((code - 1) / 2) == kind;
        item.Enabled = !atIdle;
    }
    // Hiding leaves Checked alone. With Ryn2 off, a point of code 5 still has its hidden item
    // checked, so "De-activate Data" gives 6 and keeps the transfer kind.
    FindItem(menu, Id::SglData)->Visible = flags.Ryn2;
    FindItem(menu, Id::CrcData)->Visible = flags.Ryn2;
    FindItem(menu, Id::DataDelete)->Visible = DeleteOffered(menu);
}

void ApplyCtrlRules(TWformMenu& menu, const TMenuFlags& flags) {
    const std::uint8_t level = menu.Target->AsCtrl()->Level;
    for (const auto& [id, value] : LevelItems) {
        FindItem(menu, id)->Checked = level == value;
    }
    FindItem(menu, Id::TriState)->Visible = flags.Tristatable;
    FindItem(menu, Id::CtrlDelete)->Visible = DeleteOffered(menu);
}

TWformMenu MakeMenu(const TWform& wform, TMenuKind kind, TMenuOwner owner, TActPt& target,
                    const TMenuFlags& flags) {
    TWformMenu menu;
    menu.Kind = kind;
    menu.Owner = owner;
    menu.Target = &target;
    const std::span<const TMenuItem> layout = MenuLayout(kind);
    std::copy(layout.begin(), layout.end(), menu.ItemStore.begin());
    // Must be set before the rules run: Item searches only the first Count entries, so with 0
    // every lookup would return null.
    menu.Count = layout.size();
    if (kind == TMenuKind::Data) {
        ApplyDataRules(wform, menu, flags);
    } else if (kind == TMenuKind::Ctrl) {
        ApplyCtrlRules(menu, flags);
    }
    return menu;
}

bool Owns(const TWform& wform, const TActPt* pt) {
    if (pt == nullptr || !IsValidBand(pt->BandIndex())) {
        return false;
    }
    return wform.Band(pt->BandIndex()).Holds(pt);
}

// Works from the check marks of the menu as it was opened, not from the point's present DataCode.
// A delete changes nothing here; it only asks the caller for it and for the Data band's redraw.
TMenuOutcome RunDataItem(const TWformMenu& menu, Id id) {
    TMenuOutcome out;
    out.Target = menu.Target;
    out.RedrawBand = DataBand;
    if (id == Id::DataDelete) {
        out.Action = TMenuAction::Delete;
        return out;
    }
    // The chosen item becomes the checked one of its group; the other group stays as it was.
    bool active = menu.Item(Id::Activate)->Checked;
    std::size_t kind = 0; // no transfer item checked (a code outside 1..8): "Same Data"
    for (std::size_t k = 0; k < TransferItems.size(); ++k) {
        if (menu.Item(TransferItems[k])->Checked) {
            kind = k;
        }
    }
    if (id == Id::Activate || id == Id::Deactivate) {
        active = id == Id::Activate;
    } else {
        kind = static_cast<std::size_t>(std::find(TransferItems.begin(), TransferItems.end(), id) -
                                        TransferItems.begin());
    }
    TDataActPt& pt = *menu.Target->AsData();
    // Odd codes are active, even ones not. Code 3 has kind 1, so de-activating gives 1 * 2 + 2 =
    // 4; choosing the CRC item on an active point gives 3 * 2 + 1 = 7.
    const auto code = static_cast<std::uint8_t>(kind * 2 + (active ? 1 : 2));
    out.Action = TMenuAction::SetValue;
    out.ValueChanged = pt.DataCode != code;
    pt.DataCode = code;
    return out;
}

TMenuOutcome RunCtrlItem(TWform& wform, const TWformMenu& menu, Id id) {
    TMenuOutcome out;
    out.Target = menu.Target;
    out.RedrawBand = menu.Target->BandIndex();
    if (id == Id::CtrlDelete) {
        out.Action = TMenuAction::Delete;
        out.DeleteRedrawsBand = true;
        return out;
    }
    const auto level = std::find_if(LevelItems.begin(), LevelItems.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    TCtrlActPt& pt = *menu.Target->AsCtrl();
    out.Action = TMenuAction::SetValue;
    out.ValueChanged = pt.Level != level->second;
    pt.Level = level->second;
    // Runs after Level is stored so that the bits follow the new value, and also when the level
    // did not differ.
    wform.UpdateOutputBits(pt.BandIndex());
    return out;
}

} // namespace

// The pointer refers into this menu's own ItemStore, so it lasts no longer than the menu.
const TMenuItem* TWformMenu::Item(TMenuItemId id) const {
    const auto items = Items();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [id](const TMenuItem& item) { return item.Id == id; });
    return it == items.end() ? nullptr : &*it;
}

std::span<const TMenuItem> MenuLayout(TMenuKind kind) {
    switch (kind) {
    case TMenuKind::Data:
        return DataLayout;
    case TMenuKind::Ctrl:
        return CtrlLayout;
    case TMenuKind::Addr:
        return AddrLayout;
    case TMenuKind::Status:
        return StatusLayout;
    }
    return {};
}

std::optional<TMenuKind> MenuKindOf(const TActPt& pt) {
    switch (pt.Kind()) {
    case TActPtKind::Data:
        return TMenuKind::Data;
    case TActPtKind::Addr:
        return TMenuKind::Addr;
    case TActPtKind::Status:
        return TMenuKind::Status;
    case TActPtKind::Ctrl:
        return TMenuKind::Ctrl;
    case TActPtKind::Terminator:
        break;
    }
    return std::nullopt;
}

// One pass keeps three candidates. With points at 78, 138 and 198, a click x of 150 picks 138, 78
// picks the first point because nothing lies strictly left of it, and 77 picks 198. All three stay
// null for an empty band.
TActPt* BandRowMenuTarget(const TWformBand& band, int rightClickX) {
    // Of equal Lefts the one last in list order counts as further right, as in a stable sort.
    TActPt* first = nullptr;
    TActPt* rightMost = nullptr;
    TActPt* leftOfClick = nullptr;
    for (const auto& p : band.ActPts()) {
        TActPt* pt = p.get();
        if (first == nullptr || pt->Left < first->Left) {
            first = pt;
        }
        if (rightMost == nullptr || pt->Left >= rightMost->Left) {
            rightMost = pt;
        }
        if (pt->Left < rightClickX && (leftOfClick == nullptr || pt->Left >= leftOfClick->Left)) {
            leftOfClick = pt;
        }
    }
    if (rightClickX < ApLeft(0)) {
        return rightMost;
    }
    return leftOfClick != nullptr ? leftOfClick : first;
}

std::optional<TWformMenu> OpenBandRowMenu(const TWformEditSession& session, int band,
                                          const TMenuFlags& flags) {
    if (session.Wform() == nullptr) {
        return std::nullopt;
    }
    return OpenBandRowMenu(*session.Wform(), band, session.RightClickX(), flags);
}

std::optional<TWformMenu> OpenActPtMenu(const TWform& wform, TActPt& pt, const TMenuFlags& flags) {
    const std::optional<TMenuKind> kind = MenuKindOf(pt);
    if (!kind) {
        return std::nullopt;
    }
    return MakeMenu(wform, *kind, TMenuOwner::Point, pt, flags);
}

std::optional<TWformMenu> OpenBandRowMenu(const TWform& wform, int band, int rightClickX,
                                          const TMenuFlags& flags) {
    if (band != DataBand && !IsCtrlBand(band)) {
        return std::nullopt;
    }
    TActPt* target = BandRowMenuTarget(wform.Band(band), rightClickX);
    if (target == nullptr) {
        return std::nullopt;
    }
    const TMenuKind kind = band == DataBand ? TMenuKind::Data : TMenuKind::Ctrl;
    return MakeMenu(wform, kind, TMenuOwner::BandRow, *target, flags);
}

TMenuOutcome RunMenuItem(TWform& wform, const TWformMenu& menu, TMenuItemId item) {
    const TMenuItem* chosen = item == Id::Separator ? nullptr : menu.Item(item);
    // Separators are ruled out above because Item would find the first one. Owns comes before
    // MenuKindOf, which needs a non-null target.
    if (chosen == nullptr || !chosen->Visible || !chosen->Enabled || !Owns(wform, menu.Target) ||
        MenuKindOf(*menu.Target) != menu.Kind) {
        return {};
    }
    switch (menu.Kind) {
    case TMenuKind::Data:
        return RunDataItem(menu, item);
    case TMenuKind::Ctrl:
        return RunCtrlItem(wform, menu, item);
    case TMenuKind::Addr: {
        TMenuOutcome out;
        out.Action = TMenuAction::Delete;
        out.Target = menu.Target;
        return out;
    }
    case TMenuKind::Status: {
        TMenuOutcome out;
        out.Target = menu.Target;
        if (item == Id::Edit) {
            out.Action = TMenuAction::EditDecision;
        } else {
            out.Action = TMenuAction::Delete;
            out.RemarkClockRow = true;
        }
        return out;
    }
    }
    return {};
}

TEditOutcome RunMenuItem(TWformEditSession& session, const TWformMenu& menu, TMenuItemId item) {
    TEditOutcome out;
    TWform* wform = session.Wform();
    if (wform == nullptr || session.Placing() || session.Dragging() || session.AnswerPending()) {
        return out;
    }
    // A new code or level is already in the model when this returns; deletes and the decision
    // dialog are still to be done.
    const TMenuOutcome done = RunMenuItem(*wform, menu, item);
    switch (done.Action) {
    case TMenuAction::None:
        return out;
    case TMenuAction::SetValue:
        out.ModelChanged = done.ValueChanged;
        break;
    case TMenuAction::Delete:
        out = session.DeleteActPt(*done.Target, done.DeleteRedrawsBand);
        if (done.RemarkClockRow) {
            // Marks are redone after the delete, so the removed decision point no longer counts
            // for its column. Append keeps the delete's own results.
            out.Append(session.RemarkClockRow());
        }
        break;
    case TMenuAction::EditDecision:
        session.SetMenuPt(done.Target->AsStatus());
        out.DecisionDialogPt = done.Target->AsStatus();
        break;
    }
    if (IsValidBand(done.RedrawBand)) {
        // Adds one bit per band, band 3 giving 8, to those a delete already named. A chosen value
        // asks for this redraw even when it equals the old one.
        out.RedrawBands |= static_cast<TBandMask>(1U << done.RedrawBand);
    }
    return out;
}

} // namespace tarv
