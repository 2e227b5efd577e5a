#pragma once

#include "Wform.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tarv::test {

// Adds a point of the band's kind in a column. `value` is the DataCode or Level where it applies.
inline TActPt* AddPt(TWform& wf, int band, int column, std::uint8_t value = 0) {
    std::unique_ptr<TActPt> pt = MakeActPt(band);
    pt->Left = ApLeft(column);
    if (TDataActPt* d = pt->AsData(); d != nullptr && value != 0) {
        d->DataCode = value;
    }
    if (TCtrlActPt* c = pt->AsCtrl(); c != nullptr && value != 0) {
        c->Level = value;
    }
    return wf.AddActPt(std::move(pt));
}

// A waveform as the editor shows it at first: IDLE panel, default points, derived states.
inline void Show(TWform& wf) {
    wf.PrepareForShow(AllBandsMask);
}

// A busy waveform as the editor shows it: eight positions (s0..s6 and IDLE) over data, address,
// decision and control points, derived. Returns the control point of the last position.
inline TActPt* PopulateBusy(TWform& wf) {
    wf.PrepareForShow(AllBandsMask);
    AddPt(wf, DataBand, 1)->AsData()->DataCode = DataCodes::ActivateSame;
    AddPt(wf, AddrBand, 2);
    AddPt(wf, FirstCtrlBand, 2);
    AddPt(wf, FirstCtrlBand + 1, 3);
    AddPt(wf, StatusBand, 5);
    AddPt(wf, FirstCtrlBand + 2, 7);
    AddPt(wf, DataBand, 9);
    TActPt* last = AddPt(wf, FirstCtrlBand, 12);
    wf.DeriveStates();
    return last;
}

// What a state looks like, in columns and cycles.
struct StateView {
    std::string Caption;
    int Column = 0; // column of the action point position that begins it
    int Cycles = 0; // panel width in cycles
    bool Decision = false;
    std::string Hint;

    bool operator==(const StateView&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const StateView& s) {
    return os << "{" << s.Caption << " col " << s.Column << " " << s.Cycles << " cyc"
              << (s.Decision ? " decision" : "") << " \"" << s.Hint << "\"}";
}

inline std::vector<StateView> ViewStates(const TWform& wf) {
    std::vector<StateView> out;
    for (const auto& p : wf.States()) {
        const int pos = p->Left - StateLeftOffset;
        out.push_back({p->Caption, (pos - ApLeftOffset) / CycleWidth, p->Width / CycleWidth,
                       p->Rec.Decision != 0, p->Hint});
    }
    return out;
}

// Every panel's record field that derivation leaves alone, used to follow records around.
inline std::vector<int> Markers(const TWform& wf) {
    std::vector<int> out;
    for (const auto& p : wf.States()) {
        out.push_back(p->Rec.StartCycle);
    }
    return out;
}

inline void SetMarkers(TWform& wf, const std::vector<int>& markers) {
    for (std::size_t i = 0; i < markers.size() && i < wf.States().size(); ++i) {
        wf.States()[i]->Rec.StartCycle = markers[i];
    }
}

} // namespace tarv::test
