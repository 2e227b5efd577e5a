#pragma once

namespace tarv {

class TWform;
class TActPt;
struct TStatePanel;

// What an editor learns from the model. Every waveform may have one observer (null allowed); the
// model calls it whenever it attaches or detaches a point or a panel, or changes a band's values on
// its own. Callbacks must not add or remove points or panels of the waveform that calls them.
class TWformObserver {
public:
    virtual ~TWformObserver() = default;

    // A point has been added to its band and to the waveform's list.
    virtual void OnActPtAdded(TWform& /*wform*/, TActPt& /*pt*/) {}
    // A point is about to be removed from both lists and destroyed.
    virtual void OnActPtRemoving(TWform& /*wform*/, TActPt& /*pt*/) {}
    // A state panel has been created and laid out.
    virtual void OnStatePanelAdded(TWform& /*wform*/, TStatePanel& /*panel*/) {}
    // A state panel is about to be destroyed.
    virtual void OnStatePanelRemoving(TWform& /*wform*/, TStatePanel& /*panel*/) {}
    // The states were derived again: panel positions, captions and hints may have changed.
    virtual void OnStatesChanged(TWform& /*wform*/) {}
    // The model changed values of a band's points (for the IDLE rules and IDLE propagation); the
    // band needs redrawing.
    virtual void OnBandChanged(TWform& /*wform*/, int /*band*/) {}
};

} // namespace tarv
