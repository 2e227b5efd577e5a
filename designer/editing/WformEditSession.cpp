/*
 * Turns presses, pointer moves and releases into edits of the bound waveform, and keeps the
 * clock-row marks in step with its decision points. A press starts placing or dragging, moves
 * shift only the point's Left, and the release does the costly part: it looks for a clash,
 * rebuilds the Terminator, counts positions and derives the states. If the count is too high or a
 * dragged point lands on another, Pending_ is set and the drag fields stay alive until
 * AnswerErrorDialog settles the edit. Private helpers add their effects to one TEditOutcome, so a
 * step can report several changes together.
 */
#include "WformEditSession.h"

#include <utility>

namespace tarv {

namespace {

// At most 7 states and IDLE: 8 distinct positions, the Terminator included.
constexpr int MaxPositions = 8;

// Pointer x far outside the editor is kept where the grid arithmetic cannot overflow.
constexpr int ClampX(int x) {
    constexpr int Limit = 1 << 20;
    return x < -Limit ? -Limit : (x > Limit ? Limit : x);
}

// An invalid band gives 0, so OR-ing it into a mask adds nothing and the shift stays in range;
// band 2 gives 1 << 2 = 4.
constexpr TBandMask BandBit(int band) {
    return IsValidBand(band) ? static_cast<TBandMask>(1u << band) : 0;
}

// Address and decision points are not held by this rule: they can be dragged out of column 0.
bool IsFixedInColumn0(const TActPt& pt) {
    const bool levelPoint = pt.Kind() == TActPtKind::Data || pt.Kind() == TActPtKind::Ctrl;
    return levelPoint && pt.Column() == 0;
}

// BandName returns a reference, so its answer for an invalid band has to be an object that
// outlives the call.
const std::string NoBandName;

} // namespace

void TEditOutcome::Append(TEditOutcome&& later) {
    for (TEditPrompt& p : later.Prompts) {
        Prompts.push_back(std::move(p));
    }
    RedrawBands |= later.RedrawBands;
    StatesChanged = StatesChanged || later.StatesChanged;
    ClockMarksChanged = ClockMarksChanged || later.ClockMarksChanged;
    ModelChanged = ModelChanged || later.ModelChanged;
    MovingPtChanged = MovingPtChanged || later.MovingPtChanged;
    // Keep means the later step has no say, so it must not overwrite an earlier value. The
    // indicator and Delta T merge separately: a later Hide of the indicator leaves an earlier
    // Delta T standing.
    if (later.Readout.Indicator != TReadoutChange::Keep) {
        Readout.Indicator = later.Readout.Indicator;
        Readout.Cycle = later.Readout.Cycle;
    }
    if (later.Readout.DeltaT != TReadoutChange::Keep) {
        Readout.DeltaT = later.Readout.DeltaT;
        Readout.DeltaTCycles = later.Readout.DeltaTCycles;
    }
    if (later.DecisionDialogPt != nullptr) {
        DecisionDialogPt = later.DecisionDialogPt;
    }
}

TWformEditSession::TWformEditSession() {
    for (int band = 0; band < BandCount; ++band) {
        BandNames_[band] = TEditorGeometry::DefaultBandLabel(band);
    }
}

TWformEditSession::~TWformEditSession() = default;

// ---- Binding

void TWformEditSession::Bind(TWform* wform) {
    // Set before Reset, which marks the clock row from whatever waveform is bound by then.
    // RightClickX_ is cleared here because Reset alone keeps it.
    Wform_ = wform;
    RightClickX_ = 0;
    Reset();
}

TEditOutcome TWformEditSession::Reset() {
    // Only drops the pointers and does not look through them, which matters when the waveform's
    // old points are already gone.
    EndGesture();
    MenuPt_ = nullptr;
    return RemarkClockRow();
}

void TWformEditSession::EndGesture() {
    Placing_ = false;
    Dragging_ = false;
    Snapped_ = false;
    Pending_ = TPending::None;
    // Destroys a point still being placed. Once the release has handed it to the waveform this
    // pointer is already null, so the added point is untouched. StartLeft_ and UndoDataCode_ keep
    // stale values; a new drag and a new "Too Many States." wait set them again before use.
    NewPt_.reset();
    DragPt_ = nullptr;
    DragBand_ = NoBand;
    UndoDataPt_ = nullptr;
}

void TWformEditSession::SetBandName(int band, std::string name) {
    if (IsValidBand(band)) {
        BandNames_[band] = std::move(name);
    }
}

const std::string& TWformEditSession::BandName(int band) const {
    return IsValidBand(band) ? BandNames_[band] : NoBandName;
}

// ---- Helpers

void TWformEditSession::Prompt(TEditOutcome& out, TEditPromptKind kind, std::string text,
                               bool undo) {
    out.Prompts.push_back(TEditPrompt{kind, std::move(text), undo});
}

void TWformEditSession::Derive(TEditOutcome& out) {
    Wform_->DeriveStates();
    out.StatesChanged = true;
}

void TWformEditSession::AddIdleRules(TEditOutcome& out, const TIdleRulesResult& idle) {
    if (idle.DataCodeChanged) {
        out.RedrawBands |= BandBit(DataBand);
        out.ModelChanged = true;
    }
    if (idle.AddrPtsDeleted > 0) {
        out.RedrawBands |= BandBit(AddrBand);
        out.ModelChanged = true;
        out.StatesChanged = true;
    }
    // One warning for each deleted point: two deleted address points give two identical prompts.
    for (int i = 0; i < idle.AddrPtsDeleted; ++i) {
        Prompt(out, TEditPromptKind::Warning, TWform::AddrDeletedWarning);
    }
}

void TWformEditSession::SetMark(TEditOutcome& out, int column, bool marked) {
    if (Marks_.Set(column, marked)) {
        out.ClockMarksChanged = true;
    }
}

bool TWformEditSession::DecisionInColumn(int column) const {
    for (const TActPt* pt : Wform_->ActPts()) {
        if (pt->IsDecision() && pt->Column() == column) {
            return true;
        }
    }
    return false;
}

// Finds the drag point by its pointer in its band. Callers ask this before using *DragPt_, and the
// band is checked before it indexes the waveform.
bool TWformEditSession::DragPtInBand() const {
    return Wform_ != nullptr && DragPt_ != nullptr && IsValidBand(DragBand_) &&
           Wform_->Band(DragBand_).Holds(DragPt_);
}

// ---- Deleting and the clock row

TEditOutcome TWformEditSession::DeleteActPt(TActPt& pt, bool redrawBand) {
    TEditOutcome out;
    // A gesture holds points of the waveform; the editor's menus never open during one.
    if (Wform_ == nullptr || Placing_ || Dragging_ || Pending_ != TPending::None) {
        return out;
    }
    DeleteInto(out, pt, redrawBand);
    Redrawn(out);
    return out;
}

void TWformEditSession::DeleteInto(TEditOutcome& out, TActPt& pt, bool redrawBand) {
    // Band, kind, column and the menu match are all read before the delete, since pt must not be
    // used after it.
    const int band = pt.BandIndex();
    const bool decision = pt.IsDecision();
    const int column = pt.Column();
    const bool wasMenuPt = MenuPt_ != nullptr && static_cast<TActPt*>(MenuPt_) == &pt;
    const TDeleteResult result = Wform_->DeleteActPt(&pt);
    if (!result.Found) {
        Prompt(out, TEditPromptKind::Message, std::string(NotInBand) + BandName(band));
    } else {
        if (redrawBand) {
            out.RedrawBands |= BandBit(band);
        }
        out.StatesChanged = true;
        out.ModelChanged = true;
        if (wasMenuPt) {
            MenuPt_ = nullptr;
        }
        // Another decision point may stand in the column (a dragged one deleted on top of it).
        if (decision) {
            SetMark(out, column, DecisionInColumn(column));
        }
    }
    AddIdleRules(out, result.Idle);
}

// Builds a fresh set and compares it with the old one, so a change is reported only when some mark
// differs. With no waveform bound the set stays empty and all marks go.
TEditOutcome TWformEditSession::RemarkClockRow() {
    TEditOutcome out;
    TClockMarks marks;
    if (Wform_ != nullptr) {
        for (const TActPt* pt : Wform_->ActPts()) {
            if (pt->IsDecision()) {
                marks.Set(pt->Column(), true);
            }
        }
    }
    if (marks != Marks_) {
        Marks_ = marks;
        out.ClockMarksChanged = true;
    }
    return out;
}

// ---- Placing

TEditOutcome TWformEditSession::PressBand(int band, int x) {
    TEditOutcome out;
    if (Wform_ == nullptr || !IsValidBand(band) || Placing_ || Dragging_ ||
        Pending_ != TPending::None) {
        return out;
    }
    x = ClampX(x);
    std::unique_ptr<TActPt> pt = MakeActPt(band);
    // The new point starts as the opposite of the band's rightmost point, wherever x is. After a
    // High control point it is Low; after a Low one, or in an empty band, it is High. Data codes
    // alternate between activate and deactivate in the same way.
    const TActPt* right = Wform_->Band(band).RightMost();
    if (TCtrlActPt* ctrl = pt->AsCtrl()) {
        const bool high = right != nullptr && right->AsCtrl()->Level == CtlLevels::High;
        ctrl->Level = high ? CtlLevels::Low : CtlLevels::High;
    } else if (TDataActPt* data = pt->AsData()) {
        const bool active = right != nullptr && DataCodes::IsActive(right->AsData()->DataCode);
        data->DataCode = active ? DataCodes::DeactivateSame : DataCodes::ActivateSame;
    }
    // Not on the grid yet: with the offset of 8, a press at x = 108 gives Left = 100. Snapped_
    // stays false until the first Move.
    pt->Left = x - StateLeftOffset;
    NewPt_ = std::move(pt);
    Placing_ = true;
    Snapped_ = false;
    out.MovingPtChanged = true;
    out.Readout.Indicator = TReadoutChange::Show;
    out.Readout.Cycle = NewPt_->Column();
    return out;
}

TEditOutcome TWformEditSession::ReleasePlacing() {
    TEditOutcome out;
    out.Readout.Indicator = TReadoutChange::Hide;
    out.MovingPtChanged = true;
    TActPt& pt = *NewPt_;
    // A press and release without a Move between them. Left = 100 is looked up as 102 and then set
    // to the left edge of that column.
    if (!Snapped_) {
        pt.Left = ApLeft(ColumnOf(pt.Left + 2));
    }
    const int band = pt.BandIndex();
    // The new point is not in the band yet, so whatever is found here is another point. EndGesture
    // then destroys the new one and the waveform stays as it was.
    if (Wform_->Band(band).FindAt(pt.Left) != nullptr) {
        Prompt(out, TEditPromptKind::Warning, pt.IsDecision() ? RedundantDecision : RedundantActPt);
        EndGesture();
        return out;
    }
    pt.Visible = true;
    // Ownership passes to the waveform here; from now on removing the point takes a delete, not a
    // reset of NewPt_.
    TActPt* added = Wform_->AddActPt(std::move(NewPt_));
    Placing_ = false;
    out.ModelChanged = true;
    out.RedrawBands |= BandBit(band);
    // The count needs the Terminator as the new point leaves it: a point right of a trailing
    // decision point ends the decision state itself.
    Wform_->RebuildTerminator();
    if (Wform_->CountPositions() > MaxPositions) {
        Prompt(out, TEditPromptKind::ErrorDialog, TooManyStates, false);
        // The ninth position triggers this. The point stays in the waveform with the states not
        // yet derived, and DragPt_ and DragBand_ let the answer find it for deletion.
        Pending_ = TPending::PlaceTooMany;
        DragPt_ = added;
        DragBand_ = band;
        return out;
    }
    if (TStatusActPt* decision = added->AsStatus()) {
        SetMark(out, added->Column(), true);
        // Must come before StateIndexAt, which would otherwise search states that do not know the
        // new point. Both branches get the same state, so the condition decides nothing until the
        // dialog changes one.
        Derive(out);
        const int state = Wform_->StateIndexAt(added->Left + StateLeftOffset);
        decision->BranchOn1 = state;
        decision->BranchOn0 = state;
        out.DecisionDialogPt = decision;
        MenuPt_ = nullptr;
    } else {
        // After DeleteInto the pointer `added` is dead, and nothing below uses it.
        if (added->Kind() == TActPtKind::Addr && Wform_->AtIdle(*added)) {
            DeleteInto(out, *added, true);
            Prompt(out, TEditPromptKind::Warning, AddrAtIdleDeleted);
        }
        Derive(out);
    }
    EndGesture();
    return out;
}

// ---- Dragging

TEditOutcome TWformEditSession::PressPoint(TActPt& pt) {
    TEditOutcome out;
    if (Wform_ == nullptr || Placing_ || Dragging_ || Pending_ != TPending::None) {
        return out;
    }
    // Set before the test because DragPtInBand reads these members; a refusal clears them again.
    DragPt_ = &pt;
    DragBand_ = pt.BandIndex();
    // Only a point of the bound waveform can be dragged, and the column-0 level points never.
    if (!DragPtInBand() || IsFixedInColumn0(pt)) {
        DragPt_ = nullptr;
        DragBand_ = NoBand;
        return out;
    }
    Dragging_ = true;
    // A dragged point starts on its own column, so a release without a Move leaves it in place.
    Snapped_ = true;
    StartLeft_ = pt.Left;
    out.MovingPtChanged = true;
    out.Readout.Indicator = TReadoutChange::Show;
    out.Readout.Cycle = pt.Column();
    // The mark is off while the point travels. The release, the cancel or the dialog's answer sets
    // the marks right again.
    if (pt.IsDecision()) {
        SetMark(out, pt.Column(), false);
    }
    return out;
}

TEditOutcome TWformEditSession::Move(int x) {
    TEditOutcome out;
    if (Pending_ != TPending::None || (!Placing_ && !Dragging_)) {
        return out;
    }
    const int column = ColumnOf(ClampX(x));
    const std::int32_t left = ApLeft(column);
    if (Placing_) {
        // Set even if Left does not change, so that the release takes Left as it is.
        Snapped_ = true;
        if (NewPt_->Left != left) {
            NewPt_->Left = left;
            out.MovingPtChanged = true;
        }
    } else if (DragPt_->Left != left) {
        Wform_->MoveActPt(*DragPt_, left);
        out.MovingPtChanged = true;
    }
    out.Readout = TEditorGeometry::AtColumn(*Wform_, column);
    return out;
}

TEditOutcome TWformEditSession::Release(int x) {
    TEditOutcome out;
    if (Pending_ != TPending::None) {
        return out;
    }
    if (Placing_) {
        out = ReleasePlacing();
    } else if (Dragging_) {
        out = ReleaseDragging(ClampX(x));
    }
    // Runs even when an error dialog now waits, as the bands named so far have already changed.
    Redrawn(out);
    return out;
}

void TWformEditSession::Redrawn(const TEditOutcome& out) {
    // Drawing a band puts its list in horizontal order (the order the project file keeps) and
    // sets a control band's output bits from the levels drawn.
    for (int band = 0; band < BandCount; ++band) {
        if ((out.RedrawBands & BandBit(band)) != 0) {
            RedrawBand(*Wform_, band, Levels_);
        }
    }
}

TEditOutcome TWformEditSession::ReleaseDragging(int x) {
    TEditOutcome out;
    out.Readout.Indicator = TReadoutChange::Hide;
    out.MovingPtChanged = true;
    if (!DragPtInBand()) {
        Prompt(out, TEditPromptKind::Message, MovedNotFound);
        EndGesture();
        return out;
    }
    TActPt& pt = *DragPt_;
    if (!Snapped_) {
        Wform_->MoveActPt(pt, ApLeft(ColumnOf(x)));
    }
    const int band = DragBand_;
    const bool moved = pt.Left != StartLeft_;
    // Passing &pt leaves the dragged point out of the search; it would otherwise find itself and
    // no column would ever count as free.
    if (Wform_->Band(band).FindAt(pt.Left, &pt) == nullptr) {
        // Letting go at the starting place is no change, unless the point was invisible and is now
        // shown.
        out.ModelChanged = moved || !pt.Visible;
        pt.Visible = true;
        out.RedrawBands |= BandBit(band);
        // Counted with the Terminator as the move leaves it, for every kind of point: a point
        // moved off a trailing decision point adds one.
        Wform_->RebuildTerminator();
        // The IDLE rules come before the count: an address point moved past every other point
        // is deleted by them and adds no position. Undo gives back a data code they changed.
        TActPt* data = Wform_->Band(DataBand).RightMost();
        // Read before ApplyIdleRules can overwrite it. The 0 for a band without data points is
        // never restored, because UndoDataPt_ is then null.
        const std::uint8_t code = data != nullptr ? data->AsData()->DataCode : 0;
        const TIdleRulesResult idle = Wform_->ApplyIdleRules();
        AddIdleRules(out, idle);
        // pt may be gone after the IDLE rules, so this test comes before any further use of it.
        if (!DragPtInBand()) {
            EndGesture();
            return out; // the rules deleted the point itself, and derived the states
        }
        if (Wform_->CountPositions() > MaxPositions) {
            Prompt(out, TEditPromptKind::ErrorDialog, TooManyStates, true);
            Pending_ = TPending::DragTooMany;
            // Kept only if the rules changed the code, so Undo does not write to a data point they
            // left alone.
            UndoDataPt_ = idle.DataCodeChanged ? data : nullptr;
            UndoDataCode_ = code;
            return out;
        }
        if (pt.IsDecision()) {
            SetMark(out, pt.Column(), true);
        }
        Derive(out);
    } else if (!pt.IsDecision()) {
        // Move has already written the new Left into the model, so the change is real even though
        // Undo may take it back.
        out.ModelChanged = moved;
        Prompt(out, TEditPromptKind::ErrorDialog, CannotMove, true);
        Pending_ = TPending::DragCannotMove;
        return out;
    } else {
        Prompt(out, TEditPromptKind::Warning, RedundantDecision);
        // The decision point that already stood here survives, so DeleteInto finds it in the
        // column and marks the cell.
        DeleteInto(out, pt, true);
    }
    EndGesture();
    return out;
}

TEditOutcome TWformEditSession::CancelGesture() {
    TEditOutcome out;
    if (Pending_ != TPending::None || (!Placing_ && !Dragging_)) {
        return out;
    }
    out.Readout.Indicator = TReadoutChange::Hide;
    out.MovingPtChanged = true;
    if (Dragging_ && DragPtInBand()) {
        TActPt& pt = *DragPt_;
        if (pt.Left != StartLeft_) {
            // Moves neither derived nor rebuilt the Terminator: the place is all there is to undo.
            Wform_->MoveActPt(pt, StartLeft_);
            out.RedrawBands |= BandBit(DragBand_);
        }
        // Needed even if the point never moved, since the press took the mark off.
        if (pt.IsDecision()) {
            SetMark(out, pt.Column(), true);
        }
    }
    EndGesture();
    return out;
}

TEditOutcome TWformEditSession::AnswerErrorDialog(TErrAnswer answer) {
    TEditOutcome out;
    if (Pending_ == TPending::None) {
        Prompt(out, TEditPromptKind::Message, NotRelocating);
        return out;
    }
    if (!DragPtInBand()) {
        Prompt(out, TEditPromptKind::Message, MovedNotFound);
        EndGesture();
        return out;
    }
    TActPt& pt = *DragPt_;
    const int band = DragBand_;
    // A placed point has no location to go back to: its dialog offers Delete only.
    const bool undo = answer == TErrAnswer::Undo && Pending_ != TPending::PlaceTooMany;
    if (undo) {
        // The pointer is compared with the band's present rightmost point before it is used, so a
        // data point that has left that place is not written to.
        if (UndoDataPt_ != nullptr && Wform_->Band(DataBand).RightMost() == UndoDataPt_) {
            UndoDataPt_->AsData()->DataCode = UndoDataCode_;
            out.RedrawBands |= BandBit(DataBand);
        }
        Wform_->MoveActPt(pt, StartLeft_);
        pt.Visible = true;
        out.ModelChanged = true;
        out.RedrawBands |= BandBit(band);
        // The release returned before deriving, so the states are brought up to date here, after
        // both the data code and the place are back.
        Derive(out);
        if (pt.IsDecision()) {
            SetMark(out, pt.Column(), true);
        }
    } else {
        // Removes the dragged or newly placed point itself, not the one it overlaps. A data code
        // changed by the IDLE rules is not given back on this path.
        DeleteInto(out, pt, true);
    }
    EndGesture();
    Redrawn(out);
    return out;
}

} // namespace tarv
