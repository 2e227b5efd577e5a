#pragma once

#include "ActionPoint.h"
#include "CycleGrid.h"
#include "StatePanel.h"
#include "Wform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarv {

// What a project file stores of a waveform, in file order, handed to `sink` as it is found:
// sink.Name(name), sink.StateCount(n) and sink.State(panel) for each state panel, then for each
// band sink.BandCount(band, m) and sink.Point(record) for each of its points in list order.
// Nothing is copied on the way. Snapshots and SaveWform both walk a waveform through this, so a
// snapshot holds exactly what a save writes.
template <class TSink> void WalkStoredWform(const TWform& wform, TSink& sink) {
    sink.Name(wform.Name);
    const auto& states = wform.States();
    sink.StateCount(states.size());
    for (const auto& panel : states) {
        sink.State(*panel);
    }
    for (int band = 0; band < BandCount; ++band) {
        const auto& pts = wform.Band(band).ActPts();
        sink.BandCount(band, pts.size());
        for (const auto& pt : pts) {
            sink.Point(SnapshotActPt(*pt, band));
        }
    }
}

// Everything a waveform holds, as values: its name, its state panels (place, record, caption,
// index and hint), each band's points in list order, and the order of ActPts() with the
// Terminator where it stood. Restoring puts the waveform back exactly, so a save afterwards writes
// the same bytes, and the editor shows the same captions and hints; no pointer into the waveform
// is kept, so a snapshot outlives the points it was taken from.
class TWformSnapshot {
public:
    TWformSnapshot() = default;
    explicit TWformSnapshot(const TWform& wform) { Take(wform); }

    // Takes the waveform's contents, reusing this snapshot's storage.
    void Take(const TWform& wform);

    // Gives `wform` the contents taken: it is cleared (its observer learns of every point and
    // panel that goes), then the panels, the points and ActPts() are rebuilt as they were (the
    // observer learns of each, then of every band and of the states). The observer stays.
    void Restore(TWform& wform) const;

    const std::string& Name() const { return Name_; }
    const std::vector<TStatePanel>& States() const { return States_; }
    // The records of band `band`'s points, in list order.
    const std::vector<TActionPoint>& BandPoints(int band) const;
    // Whether ActPts() listed the Terminator.
    bool HasTerminator() const;

    bool operator==(const TWformSnapshot& other) const;

private:
    // One entry of ActPts(): a point by its band and place in that band's list; the Terminator
    // with band NoBand.
    struct TListed {
        std::int32_t Band = NoBand;
        std::int32_t Index = 0;
        bool operator==(const TListed&) const = default;
    };
    // A band point and where it is listed, for finding the entries of ActPts().
    struct TPlace {
        const TActPt* Pt = nullptr;
        TListed At;
    };
    class TTaker;

    std::string Name_;
    std::vector<TStatePanel> States_;
    std::array<std::vector<TActionPoint>, BandCount> Bands_;
    std::vector<TListed> Order_;
    TActionPoint Terminator_;    // the Terminator's fields while it is listed, else zero
    std::vector<TPlace> Places_; // scratch of Take, not part of the contents
};

} // namespace tarv
