/*
 * Keeps a waveform's action points and the states derived from them in step. AddActPt hands a
 * point to its band, which owns it, and lists a plain pointer in ActPts_; RemoveActPt undoes both.
 * Neither touches the states: DeriveStates sorts ActPts_, relists the Terminator and turns the
 * distinct positions into panels, with IDLE last. It needs a panel to exist already, so
 * PrepareForShow creates IDLE first. Cleared points and released panels wait in spare lists and
 * are reset before they serve again. The observer hears of additions once they are complete and of
 * removals while the contents can still be read.
 */
#include "Wform.h"

#include "SortByLeft.h"
#include "TarvError.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace tarv {

namespace {

constexpr std::size_t ExpectedPositions = 16; // 8 are allowed; room for refused placements

// Writes prefix + number + suffix into `out` without a temporary string.
void SetNumbered(std::string& out, const char* prefix, int number, const char* suffix) {
    // Prefix and suffix must be short: the number has to end within the first 24 characters, an
    // int can take 11 of them ("-2147483648"), and the suffix has the other 24.
    char buf[48];
    char* p = buf;
    for (const char* s = prefix; *s != '\0'; ++s) {
        *p++ = *s;
    }
    p = std::to_chars(p, buf + 24, number).ptr;
    for (const char* s = suffix; *s != '\0'; ++s) {
        *p++ = *s;
    }
    out.assign(buf, p);
}

// Sets a panel's place and its decision flag together, because a change of kind also changes what
// some record bytes mean. Label reads the width and the flag afterwards, so this runs first.
void LayOut(TStatePanel& panel, std::int32_t position, std::int32_t width, bool decision) {
    panel.Left = position + StateLeftOffset;
    panel.Width = width;
    TStateRec& rec = panel.Rec;
    if (!decision) {
        // Rec.Decision still holds the old kind here. A state that stops being a decision had the
        // strobe half period in byte 53; left there, it would now read as a nonzero LongDuration
        // and freeze Duration in Label.
        if (rec.Decision != 0) {
            rec.LongDuration = 0;
        }
        // Only a decision state can be a flow state, so bit 7 goes; the other bits, with the
        // state's index, stay.
        rec.FlowState &= static_cast<std::uint8_t>(~TStateRec::FlowStateBit);
    }
    rec.Decision = decision ? 1 : 0;
}

// Derives the caption, index, cycle count and hint from the panel's width and record. With
// 29-pixel cycles, a width of 87 at index 1 gives "s1", Cycles 3 and "3 cycles".
void Label(TStatePanel& panel, int index) {
    TStateRec& rec = panel.Rec;
    SetNumbered(panel.Caption, "s", index, "");
    panel.Index = index;
    rec.Cycles = panel.Width / CycleWidth;
    // A decision state has no fixed length. Its Duration is left alone, since that field carries
    // TermA for the loader.
    if (rec.Decision != 0) {
        panel.Hint = "Indefinite";
        return;
    }
    // With LongDuration set, Duration was chosen apart from the drawn width and must survive a new
    // layout; otherwise it follows the width.
    if (rec.LongDuration == 0) {
        rec.Duration = rec.Cycles;
    }
    if (rec.Duration == 1) {
        panel.Hint = "1 cycle";
    } else {
        SetNumbered(panel.Hint, "", rec.Duration, " cycles");
    }
}

} // namespace

TWform::TWform() {
    // Each band's index equals its place in the array, which the point methods rely on when they
    // use a point's BandIndex() as the subscript.
    for (int b = 0; b < BandCount; ++b) {
        Bands_[b].Index_ = b;
    }
    Positions_.reserve(ExpectedPositions);
    PosDecision_.reserve(ExpectedPositions);
    States_.reserve(ExpectedPositions);
}

// The observer is not called from here; Clear is the way to drop the contents and have each
// removal reported.
TWform::~TWform() = default;

TWformBand& TWform::Band(int band) {
    if (!IsValidBand(band)) {
        throw TTarvError("Band index out of range.");
    }
    return Bands_[band];
}

const TWformBand& TWform::Band(int band) const {
    if (!IsValidBand(band)) {
        throw TTarvError("Band index out of range.");
    }
    return Bands_[band];
}

// ---- Points

void TWform::InsertSorted(TActPt* pt) {
    // After the last point whose Left is not greater: equal positions keep their arrival order.
    auto it = ActPts_.end();
    // Needs ActPts_ to be sorted already. Searching from the end makes adding points from left to
    // right cheap.
    while (it != ActPts_.begin() && (*(it - 1))->Left > pt->Left) {
        --it;
    }
    ActPts_.insert(it, pt);
}

TActPt* TWform::AddActPt(std::unique_ptr<TActPt> pt) {
    if (pt == nullptr || !IsValidBand(pt->BandIndex())) {
        throw TTarvError("Action point belongs to no band.");
    }
    // The plain pointer is taken before the move empties pt. Both lists hold the point before the
    // observer is told, and a refused point has changed nothing. The states are not derived here.
    TActPt* raw = pt.get();
    Bands_[raw->BandIndex()].ActPts_.push_back(std::move(pt));
    InsertSorted(raw);
    if (Observer_ != nullptr) {
        Observer_->OnActPtAdded(*this, *raw);
    }
    return raw;
}

// Expects a non-null point with a valid band index. It neither lists the point in ActPts_ nor
// tells the observer.
TActPt& TWform::AppendToBand(std::unique_ptr<TActPt> pt) {
    auto& owned = Bands_[static_cast<std::size_t>(pt->BandIndex())].ActPts_;
    owned.push_back(std::move(pt));
    return *owned.back();
}

TActPt* TWform::AddActPtFromRecord(const TActionPoint& rec) {
    if (!IsValidBand(rec.BandIndex)) {
        return nullptr;
    }
    std::unique_ptr<TActPt> pt = TakeActPt(rec.BandIndex);
    ApplyActPtRecord(*pt, rec);
    // Runs after the record is applied, so that the fixed size overrides the recorded one.
    if (pt->IsDecision()) {
        pt->Width = DecisionPtWidth;
        pt->Height = DecisionPtHeight;
    }
    return AddActPt(std::move(pt));
}

void TWform::AddDefaultActPts(TBandMask visibleBands) {
    for (int band = 0; band < BandCount; ++band) {
        // Address and Status bands stay empty, as do bands that already hold a point. This makes a
        // second call harmless to existing points.
        if ((band != DataBand && !IsCtrlBand(band)) || !Bands_[band].Empty()) {
            continue;
        }
        TActionPoint rec;
        rec.BandIndex = band;
        rec.Left = ApLeft(0);
        rec.Top = ActPtTop(band);
        rec.Width = ActPtSize;
        rec.Height = ActPtSize;
        rec.Enabled = true;
        // The shift binds tighter than the &, so this tests bit `band`: with mask 5, band 2 gives
        // 5 >> 2 = 1 and is visible, while band 1 gives 2 & 1 = 0 and is not.
        rec.Visible = (visibleBands >> band & 1) != 0;
        rec.Transparent = false;
        rec.Value = band == DataBand ? DataCodes::DeactivateSame : CtlLevels::Low;
        rec.OutputBit = 0;
        AddActPtFromRecord(rec);
    }
}

// The point must still exist when this is called, because its band index is read before the band
// is searched.
bool TWform::RemoveActPt(TActPt* pt) {
    if (pt == nullptr || !IsValidBand(pt->BandIndex())) {
        return false;
    }
    auto& owned = Bands_[pt->BandIndex()].ActPts_;
    auto own = std::find_if(owned.begin(), owned.end(),
                            [pt](const std::unique_ptr<TActPt>& p) { return p.get() == pt; });
    if (own == owned.end()) {
        return false;
    }
    // Told first, while the point is alive and in both lists. The erase from the band below
    // destroys it, so the plain pointer leaves ActPts_ before that and `pt` must not be used
    // afterwards.
    if (Observer_ != nullptr) {
        Observer_->OnActPtRemoving(*this, *pt);
    }
    auto listed = std::find(ActPts_.begin(), ActPts_.end(), pt);
    if (listed != ActPts_.end()) {
        ActPts_.erase(listed);
    }
    owned.erase(own);
    return true;
}

TDeleteResult TWform::DeleteActPt(TActPt* pt) {
    TDeleteResult result;
    result.Found = RemoveActPt(pt);
    if (result.Found) {
        SortActPts();
        DeriveStates();
        // DeriveStates returns early when there is no panel or no point; this call keeps the
        // Terminator right in that case too, before AtIdle measures against the list.
        RebuildTerminator();
    }
    result.Idle = ApplyIdleRules();
    return result;
}

void TWform::MoveActPt(TActPt& pt, std::int32_t left) {
    pt.Left = left;
    SortActPts();
}

void TWform::SortActPts() {
    detail::SortByLeft(ActPts_, [](const TActPt* pt) { return pt->Left; });
}

// Takes the Terminator off the list but keeps the object, so that the next listing reuses it.
void TWform::UnlistTerminator() {
    if (!TerminatorListed_) {
        return;
    }
    auto it = std::find(ActPts_.begin(), ActPts_.end(), Terminator_.get());
    if (it != ActPts_.end()) {
        ActPts_.erase(it);
    }
    TerminatorListed_ = false;
}

void TWform::RebuildTerminator() {
    // Must come before the greatest Left is read: a Terminator still listed would itself be the
    // last point and hide the decision point before it.
    UnlistTerminator();
    SortActPts();
    if (ActPts_.empty()) {
        return;
    }
    const std::int32_t last = ActPts_.back()->Left;
    bool decisionLast = false;
    // Several points can share the last position in any order, so all of them are checked for a
    // decision. One at Left 58 puts the Terminator at 87, which keeps the list sorted when it is
    // appended.
    for (auto it = ActPts_.rbegin(); it != ActPts_.rend() && (*it)->Left == last; ++it) {
        decisionLast = decisionLast || (*it)->IsDecision();
    }
    if (!decisionLast) {
        return;
    }
    TerminatorPt().Left = last + CycleWidth;
    ActPts_.push_back(Terminator_.get());
    TerminatorListed_ = true;
}

TActPt& TWform::TerminatorPt() {
    if (Terminator_ == nullptr) {
        Terminator_.reset(new TActPt(TActPtKind::Terminator, NoBand));
        Terminator_->Top = ActPtTop(StatusBand);
        Terminator_->Enabled = false;
        Terminator_->Visible = false;
    }
    return *Terminator_;
}

// Points are moved to the spare list of their kind instead of being destroyed, so an address held
// from before the call may later belong to a different point.
void TWform::Clear() {
    for (TWformBand& band : Bands_) {
        while (!band.ActPts_.empty()) {
            // ActPts_ is emptied only after this loop, so during these calls it still lists points
            // that have already left their bands.
            if (Observer_ != nullptr) {
                Observer_->OnActPtRemoving(*this, *band.ActPts_.back());
            }
            std::unique_ptr<TActPt> pt = std::move(band.ActPts_.back());
            band.ActPts_.pop_back();
            SparePts_[static_cast<std::size_t>(pt->Kind())].push_back(std::move(pt));
        }
    }
    ActPts_.clear();
    TerminatorListed_ = false;
    ClearStates();
}

void TWform::ClearStates() {
    while (!States_.empty()) {
        std::unique_ptr<TStatePanel> panel = std::move(States_.back());
        States_.pop_back();
        ReleasePanel(std::move(panel));
    }
}

std::unique_ptr<TActPt> TWform::TakeActPt(int band) {
    if (!IsValidBand(band)) {
        throw TTarvError("Band index out of range.");
    }
    const TActPtKind kind = band == DataBand     ? TActPtKind::Data
                            : band == AddrBand   ? TActPtKind::Addr
                            : band == StatusBand ? TActPtKind::Status
                                                 : TActPtKind::Ctrl;
    // All control bands share one spare list, so a reused point may come from another band; its
    // band index and Top are therefore set anew below.
    auto& spare = SparePts_[static_cast<std::size_t>(kind)];
    if (spare.empty()) {
        return MakeActPt(band);
    }
    std::unique_ptr<TActPt> pt = std::move(spare.back());
    spare.pop_back();
    // Back to the values MakeActPt gives.
    pt->BandIndex_ = band;
    pt->Left = ApLeft(0);
    pt->Top = ActPtTop(band);
    pt->Width = ActPtSize;
    pt->Height = ActPtSize;
    pt->Enabled = true;
    pt->Visible = true;
    pt->Transparent = false;
    if (TDataActPt* d = pt->AsData()) {
        d->DataCode = DataCodes::DeactivateSame;
    } else if (TCtrlActPt* c = pt->AsCtrl()) {
        c->Level = CtlLevels::Low;
        c->OutputBit = 0;
    } else if (TStatusActPt* st = pt->AsStatus()) {
        // Status points have the decision size, which replaces the common size set above.
        st->Width = DecisionPtWidth;
        st->Height = DecisionPtHeight;
        st->TermA = 0;
        st->LFunc = 0;
        st->TermB = 0;
        st->BranchOn1 = 0;
        st->BranchOn0 = 0;
        st->ReExecute = 1;
    }
    return pt;
}

// ---- State panels

std::unique_ptr<TStatePanel> TWform::TakePanel() {
    if (SparePanels_.empty()) {
        return std::make_unique<TStatePanel>();
    }
    std::unique_ptr<TStatePanel> panel = std::move(SparePanels_.back());
    SparePanels_.pop_back();
    return panel;
}

void TWform::ReleasePanel(std::unique_ptr<TStatePanel> panel) {
    // The observer is called before the fields are reset, so it can still read the panel's place,
    // caption and record.
    if (Observer_ != nullptr) {
        Observer_->OnStatePanelRemoving(*this, *panel);
    }
    // A destroyed panel's contents are gone; only its storage is kept for the next new panel.
    panel->Left = 0;
    panel->Width = 0;
    panel->Caption.clear();
    panel->Index = 0;
    panel->Hint.clear();
    panel->Rec = TStateRec{};
    SparePanels_.push_back(std::move(panel));
}

// The last panel appended counts as IDLE, because IdlePanel() takes the back of States_.
TStatePanel& TWform::AppendStatePanel(std::int32_t left, std::int32_t width, const TStateRec& rec) {
    return AppendPanel(left, width, rec, nullptr);
}

TStatePanel& TWform::AppendPanel(std::int32_t left, std::int32_t width, const TStateRec& rec,
                                 const char* caption) {
    std::unique_ptr<TStatePanel> panel = TakePanel();
    panel->Left = left;
    panel->Width = width;
    panel->Rec = rec;
    if (caption != nullptr) {
        panel->Caption = caption;
    }
    States_.push_back(std::move(panel));
    TStatePanel& added = *States_.back();
    if (Observer_ != nullptr) {
        Observer_->OnStatePanelAdded(*this, added);
    }
    return added;
}

void TWform::CreateIdlePanel() {
    if (!States_.empty()) {
        return;
    }
    AppendPanel(StatesRowLeft, StatesRowWidth, TStateRec{}, "IDLE");
}

void TWform::PrepareForShow(TBandMask visibleBands) {
    // The order matters: DeriveStates does nothing without a panel and a point. For an empty
    // waveform all default points share column 0, which is a single position, so the result is
    // IDLE alone.
    CreateIdlePanel();
    AddDefaultActPts(visibleBands);
    DeriveStates();
}

// Points at Left 0, 29 and 87 give s0 (width 29, 1 cycle), s1 (width 58, 2 cycles) and IDLE from
// 87. If a decision point stands at 87, the Terminator at 116 makes 87 a state of its own, s2, and
// IDLE begins at 116.
void TWform::DeriveStates() {
    if (States_.empty() || ActPts_.empty()) {
        return;
    }
    // The points in order of position, the Terminator after a closing decision point.
    RebuildTerminator();

    // Each distinct position begins a state; note the ones a decision point stands at.
    Positions_.clear();
    PosDecision_.clear();
    for (const TActPt* pt : ActPts_) {
        // Comparing with the last noted position is enough because the list is sorted.
        // PosDecision_ grows in step, one entry for each position.
        if (Positions_.empty() || Positions_.back() != pt->Left) {
            Positions_.push_back(pt->Left);
            PosDecision_.push_back(0);
        }
        if (pt->IsDecision()) {
            PosDecision_.back() = 1;
        }
    }

    // One panel per position: panels are added or released at the end of the non-IDLE states,
    // so every state keeps the record of its index and IDLE keeps its own.
    const std::size_t states = Positions_.size() - 1; // non-IDLE states wanted
    const std::size_t before = States_.size() - 1;    // non-IDLE states there were
    if (states < before) {
        // With 4 states before and 2 wanted, this releases 3 and then 2, and the erase closes the
        // gap so that IDLE moves from index 4 to 2. Until that erase, the emptied slots are null
        // entries in States_, also while the observer is being called.
        for (std::size_t k = before; k-- > states;) {
            ReleasePanel(std::move(States_[k]));
        }
        States_.erase(States_.begin() + static_cast<std::ptrdiff_t>(states),
                      States_.begin() + static_cast<std::ptrdiff_t>(before));
    } else {
        for (std::size_t k = before; k < states; ++k) {
            // Inserting before the last element keeps IDLE at the back, with its record.
            States_.insert(States_.end() - 1, TakePanel());
        }
    }

    // Place and size each panel from its position, then caption it.
    for (std::size_t k = 0; k < states; ++k) {
        TStatePanel& panel = *States_[k];
        LayOut(panel, Positions_[k], Positions_[k + 1] - Positions_[k], PosDecision_[k] != 0);
        Label(panel, static_cast<int>(k));
    }
    TStatePanel& idle = *States_.back();
    // IDLE runs from the last position to a fixed right edge. It does not go through Label, so its
    // cycles, duration and hint stay as they were.
    LayOut(idle, Positions_.back(), IdleWidthBase - Positions_.back(), PosDecision_.back() != 0);
    idle.Caption = "IDLE";
    idle.Index = static_cast<int>(states);

    // Added panels are reported only now, when every panel is placed and captioned. The loop runs
    // zero times when panels were released instead.
    if (Observer_ != nullptr) {
        for (std::size_t k = before; k < states; ++k) {
            Observer_->OnStatePanelAdded(*this, *States_[k]);
        }
        Observer_->OnStatesChanged(*this);
    }
}

void TWform::LabelStates() {
    // Writing k + 1 < size() skips IDLE and also avoids an unsigned wrap when there are no panels.
    for (std::size_t k = 0; k + 1 < States_.size(); ++k) {
        Label(*States_[k], static_cast<int>(k));
    }
    if (Observer_ != nullptr) {
        Observer_->OnStatesChanged(*this);
    }
}

// ---- Queries

int TWform::CountPositions() const {
    int count = 0;
    for (std::size_t i = 0; i < ActPts_.size(); ++i) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            seen = ActPts_[j]->Left == ActPts_[i]->Left;
        }
        count += seen ? 0 : 1;
    }
    return count;
}

bool TWform::IsDecisionAt(int x) const {
    return std::any_of(ActPts_.begin(), ActPts_.end(), [x](const TActPt* pt) {
        return pt->IsDecision() && pt->Left + StateLeftOffset == x;
    });
}

bool TWform::HasActPtAt(int x) const {
    return std::any_of(ActPts_.begin(), ActPts_.end(),
                       [x](const TActPt* pt) { return pt->Left + StateLeftOffset == x; });
}

// The result 0 can mean the first panel or no match at all.
int TWform::StateIndexAt(int x) const {
    for (std::size_t i = 0; i < States_.size(); ++i) {
        if (States_[i]->Left == x) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

int TWform::CyclesSinceLeft(int x) const {
    // The search starts from 1000 pixels, which stands for "no point": a point that far away
    // counts as none.
    constexpr long long None = 1000;
    long long nearest = None;
    for (const TActPt* pt : ActPts_) {
        // A point exactly at x does not count. For x = 100 with points at 0 and 29 the nearest
        // distance is 71, and 71 / 29 gives 2 whole cycles. The subtraction is done in long long
        // so that it cannot overflow.
        if (pt->Left < x) {
            nearest = std::min(nearest, static_cast<long long>(x) - pt->Left);
        }
    }
    return nearest == None ? 0 : static_cast<int>(nearest / CycleWidth);
}

// The Terminator counts too: while it is listed, points in the column of the closing decision
// point are not at IDLE. The full scan works on an unsorted list.
bool TWform::AtIdle(const TActPt& pt) const {
    std::int32_t greatest = INT32_MIN;
    for (const TActPt* p : ActPts_) {
        greatest = std::max(greatest, p->Left);
    }
    return pt.Left >= greatest;
}

// ---- IDLE

void TWform::NotifyBandChanged(int band) {
    if (Observer_ != nullptr) {
        Observer_->OnBandChanged(*this, band);
    }
}

// A band without points leaves its default value in the result.
TIdleConfig TWform::GetIdleConfig() const {
    TIdleConfig config;
    if (const TActPt* data = Bands_[DataBand].RightMost()) {
        config.DataCode = data->AsData()->DataCode;
    }
    for (int n = 0; n < CtrlBandCount; ++n) {
        if (const TActPt* ctrl = Bands_[FirstCtrlBand + n].RightMost()) {
            config.CtlLevel[n] = ctrl->AsCtrl()->Level;
        }
    }
    return config;
}

void TWform::ApplyIdleConfig(const TIdleConfig& config) {
    if (TActPt* data = Bands_[DataBand].RightMost()) {
        TDataActPt& d = *data->AsData();
        d.DataCode = DataCodes::WithActivity(d.DataCode, DataCodes::IsActive(config.DataCode));
        NotifyBandChanged(DataBand);
    }
    for (int n = 0; n < CtrlBandCount; ++n) {
        const int band = FirstCtrlBand + n;
        if (TActPt* ctrl = Bands_[band].RightMost()) {
            ctrl->AsCtrl()->Level = config.CtlLevel[n];
            // Runs before the notification, so the observer sees output bits that match the new
            // level.
            UpdateOutputBits(band);
            NotifyBandChanged(band);
        }
    }
}

// Each further pass follows the deletion of one address point, so the loop ends. With data at Left
// 29 set to DeactivateNext and an address point at 58, the first pass deletes the address point;
// the second finds the data point at IDLE and changes it to DeactivateSame.
TIdleRulesResult TWform::ApplyIdleRules() {
    TIdleRulesResult result;
    for (;;) {
        TActPt* data = Bands_[DataBand].RightMost();
        if (data != nullptr && AtIdle(*data)) {
            TDataActPt& d = *data->AsData();
            if (d.DataCode == DataCodes::DeactivateNext) {
                d.DataCode = DataCodes::DeactivateSame;
                result.DataCodeChanged = true;
            } else if (d.DataCode == DataCodes::ActivateNext) {
                d.DataCode = DataCodes::ActivateSame;
                result.DataCodeChanged = true;
            }
            // Sent whenever the data point is at IDLE, even if its code did not change.
            NotifyBandChanged(DataBand);
        }
        TActPt* addr = Bands_[AddrBand].RightMost();
        if (addr == nullptr || !AtIdle(*addr)) {
            break;
        }
        // Deleting it moves IDLE left, so the rules are applied again afterwards.
        RemoveActPt(addr);
        SortActPts();
        DeriveStates();
        // Needed when there are no panels and DeriveStates returned early, because AtIdle in the
        // next pass depends on the Terminator.
        RebuildTerminator();
        ++result.AddrPtsDeleted;
        result.Warning = AddrDeletedWarning;
    }
    return result;
}

void TWform::UpdateOutputBits(int band) {
    if (!IsCtrlBand(band)) {
        return;
    }
    for (const auto& pt : Bands_[band].ActPts_) {
        pt->AsCtrl()->UpdateOutputBit();
    }
}

} // namespace tarv
