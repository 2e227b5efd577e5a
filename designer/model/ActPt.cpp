#include "ActPt.h"

#include "TarvError.h"

namespace tarv {

TActPt::TActPt(TActPtKind kind, int bandIndex) : Kind_(kind), BandIndex_(bandIndex) {
    Top = IsValidBand(bandIndex) ? ActPtTop(bandIndex) : 0;
}

TDataActPt* TActPt::AsData() {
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
int CheckedCtrlBand(int band) {
    if (!IsCtrlBand(band)) {
        throw TTarvError("Not a control band.");
    }
    return band;
}
} // namespace

TCtrlActPt::TCtrlActPt(int bandIndex) : TActPt(TActPtKind::Ctrl, CheckedCtrlBand(bandIndex)) {}

void TCtrlActPt::UpdateOutputBit() {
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

TActionPoint SnapshotActPt(const TActPt& pt, int bandIndex) {
    TActionPoint r;
    r.BandIndex = bandIndex;
    r.Left = pt.Left;
    r.Top = pt.Top;
    r.Width = pt.Width;
    r.Height = pt.Height;
    r.Enabled = pt.Enabled;
    r.Visible = pt.Visible;
    r.Transparent = pt.Transparent;
    if (const TDataActPt* d = pt.AsData()) {
        r.Value = d->DataCode;
    } else if (const TCtrlActPt* c = pt.AsCtrl()) {
        r.Value = c->Level;
        r.OutputBit = c->OutputBit;
    } else if (const TStatusActPt* s = pt.AsStatus()) {
        r.TermA = s->TermA;
        r.LFunc = s->LFunc;
        r.TermB = s->TermB;
        r.BranchOn1 = s->BranchOn1;
        r.BranchOn0 = s->BranchOn0;
        r.ReExecute = s->ReExecute;
    }
    return r;
}

void ApplyActPtRecord(TActPt& pt, const TActionPoint& rec) {
    pt.Left = rec.Left;
    pt.Top = rec.Top;
    pt.Width = rec.Width;
    pt.Height = rec.Height;
    pt.Enabled = rec.Enabled;
    pt.Visible = rec.Visible;
    pt.Transparent = rec.Transparent;
    if (TDataActPt* d = pt.AsData()) {
        d->DataCode = rec.Value;
    } else if (TCtrlActPt* c = pt.AsCtrl()) {
        c->Level = rec.Value;
        c->OutputBit = rec.OutputBit;
    } else if (TStatusActPt* s = pt.AsStatus()) {
        s->TermA = rec.TermA;
        s->LFunc = rec.LFunc;
        s->TermB = rec.TermB;
        s->BranchOn1 = rec.BranchOn1;
        s->BranchOn0 = rec.BranchOn0;
        s->ReExecute = rec.ReExecute;
    }
}

} // namespace tarv
