/*
 * Builds action points and copies their values to and from flat records. MakeActPt picks the class
 * from the band, and the constructors fix the kind that the As... casts later rely on.
 * SnapshotActPt and ApplyActPtRecord run the same field list in opposite directions, so a field
 * added there is both saved and restored.
 */
#include "ActPt.h"

#include "TarvError.h"

namespace tarv {

TActPt::TActPt(TActPtKind kind, int bandIndex) : Kind_(kind), BandIndex_(bandIndex) {
    // Band 0 gives 25 + 16 + 10 + 13 + 1 = 65; a point without a band, such as the Terminator with
    // -1, gets 0.
    Top = IsValidBand(bandIndex) ? ActPtTop(bandIndex) : 0;
}

TDataActPt* TActPt::AsData() {
    // The cast is unchecked, so it holds only while a point of kind Data really is a TDataActPt;
    // the other casts depend on their kinds in the same way.
    return Kind_ == TActPtKind::Data ? static_cast<TDataActPt*>(this) : nullptr;
}
const TDataActPt* TActPt::AsData() const {
    return Kind_ == TActPtKind::Data ? static_cast<const TDataActPt*>(this) : nullptr;
}
TStatusActPt* TActPt::AsStatus() {
    return Kind_ == TActPtKind::Status ? static_cast<TStatusActPt*>(this) : nullptr;
}
const TStatusActPt* TActPt::AsStatus() const {
    return Kind_ == TActPtKind::Status ? static_cast<const TStatusActPt*>(this) : nullptr;
}
TCtrlActPt* TActPt::AsCtrl() {
    return Kind_ == TActPtKind::Ctrl ? static_cast<TCtrlActPt*>(this) : nullptr;
}
const TCtrlActPt* TActPt::AsCtrl() const {
    return Kind_ == TActPtKind::Ctrl ? static_cast<const TCtrlActPt*>(this) : nullptr;
}

TStatusActPt::TStatusActPt() : TActPt(TActPtKind::Status, StatusBand) {
    Width = DecisionPtWidth;
    Height = DecisionPtHeight;
}

namespace {
// Runs while the base constructor's arguments are evaluated, so a wrong band throws before any
// part of the point is built.
int CheckedCtrlBand(int band) {
    if (!IsCtrlBand(band)) {
        throw TTarvError("Not a control band.");
    }
    return band;
}
} // namespace

TCtrlActPt::TCtrlActPt(int bandIndex) : TActPt(TActPtKind::Ctrl, CheckedCtrlBand(bandIndex)) {}

void TCtrlActPt::UpdateOutputBit() {
    // Tri-state and high share the bit 1, so Level cannot be recovered from OutputBit alone.
    if (Level == CtlLevels::TriState || Level == CtlLevels::High) {
        OutputBit = 1;
    } else if (Level == CtlLevels::Low) {
        OutputBit = 0;
    }
}

std::unique_ptr<TActPt> MakeActPt(int band) {
    switch (band) {
    case DataBand:
        return std::make_unique<TDataActPt>();
    case AddrBand:
        // The constructor is protected and open to this function as a friend; make_unique could
        // not call it.
        return std::unique_ptr<TActPt>(new TActPt(TActPtKind::Addr, AddrBand));
    case StatusBand:
        return std::make_unique<TStatusActPt>();
    default:
        if (IsCtrlBand(band)) {
            return std::make_unique<TCtrlActPt>(band);
        }
        throw TTarvError("Band index out of range.");
    }
}

namespace {

// The fields a point and its record share, in one list for both directions: `copy` is called with
// each pair as (point field, record field) and copies one way or the other.
template <class TPt, class TRec, class TCopy>
void EachRecordedField(TPt& pt, TRec& rec, TCopy copy) {
    copy(pt.Left, rec.Left);
    copy(pt.Top, rec.Top);
    copy(pt.Width, rec.Width);
    copy(pt.Height, rec.Height);
    copy(pt.Enabled, rec.Enabled);
    copy(pt.Visible, rec.Visible);
    copy(pt.Transparent, rec.Transparent);
    // Address points and the Terminator match no branch, so only the seven common fields are
    // copied for them.
    if (auto* d = pt.AsData()) {
        copy(d->DataCode, rec.Value);
    } else if (auto* c = pt.AsCtrl()) {
        // Value holds Level here but DataCode for a data point, so a record makes sense only
        // together with its point's kind.
        copy(c->Level, rec.Value);
        copy(c->OutputBit, rec.OutputBit);
    } else if (auto* s = pt.AsStatus()) {
        copy(s->TermA, rec.TermA);
        copy(s->LFunc, rec.LFunc);
        copy(s->TermB, rec.TermB);
        copy(s->BranchOn1, rec.BranchOn1);
        copy(s->BranchOn0, rec.BranchOn0);
        copy(s->ReExecute, rec.ReExecute);
    }
}

} // namespace

TActionPoint SnapshotActPt(const TActPt& pt, int bandIndex) {
    TActionPoint r;
    // The band comes from the caller and may differ from the point's own; it is outside the shared
    // list, which is why applying a record never changes a point's band.
    r.BandIndex = bandIndex;
    EachRecordedField(pt, r, [](const auto& from, auto& to) { to = from; });
    return r;
}

void ApplyActPtRecord(TActPt& pt, const TActionPoint& rec) {
    // Nothing is range-checked or derived here: OutputBit is taken from the record, not worked out
    // again from Level.
    EachRecordedField(pt, rec, [](auto& to, const auto& from) { to = from; });
}

} // namespace tarv
