/*
 * Copies a waveform into plain values and rebuilds it from them. Take walks the waveform through
 * TTaker for the name, panels and band points, then translates the pointer list ActPts() into band
 * and index pairs, with the Terminator's record kept apart. Restore recreates the panels and band
 * points first, because the pairs are resolved against them, and announces the new objects only
 * once the waveform is whole again.
 */
#include "WformSnapshot.h"

#include "TarvError.h"

#include <algorithm>
#include <functional>

namespace tarv {

// Copies what WalkStoredWform hands over into the snapshot's storage.
class TWformSnapshot::TTaker {
public:
    explicit TTaker(TWformSnapshot& snap) : Snap_(snap) {}

    void Name(const std::string& name) { Snap_.Name_ = name; }
    void StateCount(std::size_t n) {
        // Sized up front so that State can assign in place, which lets a repeated Take reuse the
        // storage.
        Snap_.States_.resize(n);
        NextState_ = 0;
    }
    void State(const TStatePanel& panel) { Snap_.States_[NextState_++] = panel; }
    void BandCount(int band, std::size_t n) {
        // Point is not told its band, so the walk must announce the band here before handing over
        // its points.
        Points_ = &Snap_.Bands_[static_cast<std::size_t>(band)];
        Points_->clear();
        Points_->reserve(n);
    }
    void Point(const TActionPoint& rec) { Points_->push_back(rec); }

private:
    TWformSnapshot& Snap_;
    std::size_t NextState_ = 0;
    std::vector<TActionPoint>* Points_ = nullptr;
};

void TWformSnapshot::Take(const TWform& wform) {
    TTaker taker(*this);
    WalkStoredWform(wform, taker);

    // Where each entry of ActPts() stands in its band: looked up by address, so that any order
    // of any number of points costs n log n.
    Places_.clear();
    for (int band = 0; band < BandCount; ++band) {
        const auto& pts = wform.Band(band).ActPts();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            Places_.push_back({pts[i].get(), {band, static_cast<std::int32_t>(i)}});
        }
    }
    // std::less gives a total order even for pointers to separately allocated objects, which a
    // plain < does not guarantee.
    const auto byAddress = [](const TPlace& a, const TPlace& b) {
        return std::less<const TActPt*>()(a.Pt, b.Pt);
    };
    std::sort(Places_.begin(), Places_.end(), byAddress);

    Order_.clear();
    Order_.reserve(wform.ActPts().size());
    // Reset so that a reused snapshot whose new waveform lists no Terminator does not keep the old
    // record and compare unequal.
    Terminator_ = TActionPoint{};
    for (const TActPt* pt : wform.ActPts()) {
        if (pt->IsTerminator()) {
            Order_.push_back({NoBand, 0});
            Terminator_ = SnapshotActPt(*pt, NoBand);
            continue;
        }
        const auto it = std::lower_bound(Places_.begin(), Places_.end(), TPlace{pt, {}}, byAddress);
        // lower_bound gives the first address not below the one sought, so the match must be
        // confirmed. A point at index 2 of band 1 is then recorded as {1, 2}.
        if (it != Places_.end() && it->Pt == pt) {
            Order_.push_back(it->At);
        }
    }
}

void TWformSnapshot::Restore(TWform& wform) const {
    wform.Clear();
    wform.Name = Name_;
    for (const TStatePanel& stored : States_) {
        std::unique_ptr<TStatePanel> panel = wform.TakePanel();
        *panel = stored;
        wform.States_.push_back(std::move(panel));
    }
    for (int band = 0; band < BandCount; ++band) {
        for (const TActionPoint& rec : Bands_[static_cast<std::size_t>(band)]) {
            std::unique_ptr<TActPt> pt = wform.TakeActPt(band);
            ApplyActPtRecord(*pt, rec);
            // Appending in stored order gives each point the index it had when taken, which the
            // entries of Order_ rely on.
            wform.AppendToBand(std::move(pt));
        }
    }
    wform.ActPts_.reserve(Order_.size());
    for (const TListed& at : Order_) {
        if (at.Band == NoBand) {
            TActPt& terminator = wform.TerminatorPt();
            ApplyActPtRecord(terminator, Terminator_);
            wform.ActPts_.push_back(&terminator);
            wform.TerminatorListed_ = true;
        } else {
            const auto& owned = wform.Band(at.Band).ActPts();
            wform.ActPts_.push_back(owned[static_cast<std::size_t>(at.Index)].get());
        }
    }

    TWformObserver* observer = wform.Observer();
    if (observer == nullptr) {
        return;
    }
    for (const auto& panel : wform.States_) {
        observer->OnStatePanelAdded(wform, *panel);
    }
    // Goes through the bands, so the Terminator, which is put straight into ActPts(), is not
    // announced as an added point.
    for (int band = 0; band < BandCount; ++band) {
        for (const auto& pt : wform.Band(band).ActPts()) {
            observer->OnActPtAdded(wform, *pt);
        }
    }
    for (int band = 0; band < BandCount; ++band) {
        observer->OnBandChanged(wform, band);
    }
    observer->OnStatesChanged(wform);
}

const std::vector<TActionPoint>& TWformSnapshot::BandPoints(int band) const {
    if (!IsValidBand(band)) {
        throw TTarvError("Band index out of range.");
    }
    return Bands_[static_cast<std::size_t>(band)];
}

bool TWformSnapshot::HasTerminator() const {
    return std::any_of(Order_.begin(), Order_.end(),
                       [](const TListed& at) { return at.Band == NoBand; });
}

bool TWformSnapshot::operator==(const TWformSnapshot& other) const {
    // Places_ holds addresses, so comparing it would make equal contents taken from two waveforms
    // differ.
    return Name_ == other.Name_ && States_ == other.States_ && Bands_ == other.Bands_ &&
           Order_ == other.Order_ && Terminator_ == other.Terminator_;
}

} // namespace tarv
