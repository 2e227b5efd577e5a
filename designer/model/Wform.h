#pragma once

#include "ActPt.h"
#include "ActionPoint.h"
#include "CycleGrid.h"
#include "IdleConfig.h"
#include "StatePanel.h"
#include "WformBand.h"
#include "WformObserver.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarv {

// What the IDLE rules did. The editor shows `Warning` (with OK and Cancel, the answer unused)
// once for each deleted address point.
struct TIdleRulesResult {
    bool DataCodeChanged = false; // the right-most data point stopped fetching the next FIFO data
    int AddrPtsDeleted = 0;
    std::optional<std::string> Warning;
};

// What deleting a point did.
struct TDeleteResult {
    bool Found = false; // false: the point was not in its band's list and nothing was removed
    TIdleRulesResult Idle;
};

// One timing diagram: nine bands of action points, the list of every point (plus the Terminator)
// and the states derived from them.
//
// Ownership: each band owns its points; ActPts() lists them without owning, in horizontal order
// once sorted. The waveform owns its state panels and its Terminator. Points and panels keep their
// addresses while they exist.
class TWform {
public:
    static constexpr const char* DefaultName = "Un-named";
    static constexpr const char* AddrDeletedWarning =
        "Address Action Point Deleted; Can't Locate Address Action Point Adjacent to Idle State.";

    TWform();
    ~TWform();
    TWform(const TWform&) = delete;
    TWform& operator=(const TWform&) = delete;

    std::string Name = DefaultName;

    // ---- Contents

    TWformBand& Band(int band);
    const TWformBand& Band(int band) const;
    const std::vector<TActPt*>& ActPts() const { return ActPts_; }
    const std::vector<std::unique_ptr<TStatePanel>>& States() const { return States_; }
    TStatePanel* IdlePanel() const { return States_.empty() ? nullptr : States_.back().get(); }
    // The Terminator while it is listed in ActPts(), else null.
    TActPt* Terminator() const { return TerminatorListed_ ? Terminator_.get() : nullptr; }

    TWformObserver* Observer() const { return Observer_; }
    void SetObserver(TWformObserver* observer) { Observer_ = observer; }

    // ---- Points

    // Adds a point to the band it belongs to and to ActPts() at its horizontal place, and tells the
    // observer. Throws TTarvError for a null point or a point of no band.
    TActPt* AddActPt(std::unique_ptr<TActPt> pt);

    // Makes a point of the record's band with the recorded place and values and adds it; a
    // decision point keeps its own fixed size whatever the record says. Returns null, adding
    // nothing, for a BandIndex outside 0..8.
    TActPt* AddActPtFromRecord(const TActionPoint& rec);

    // Gives the Data band and each control band that holds no point a point in column 0: Data with
    // DataCode 2, control with Level 3 and OutputBit 0; Visible from bit `band` of the mask.
    void AddDefaultActPts(TBandMask visibleBands);

    // Removes a point from its band and from ActPts() and destroys it. Returns false, changing
    // nothing, when the point is not in its band (the Terminator never is).
    bool RemoveActPt(TActPt* pt);

    // The model's half of the editor's delete: RemoveActPt, sort, derive the states, rebuild the
    // Terminator, then the IDLE rules (which run even when the point was not found).
    TDeleteResult DeleteActPt(TActPt* pt);

    // Sets a point's Left and keeps ActPts() sorted. The states are not derived.
    void MoveActPt(TActPt& pt, std::int32_t left);

    // Sorts ActPts() by Left, keeping the order of equal positions.
    void SortActPts();

    // Removes the Terminator, sorts ActPts(), and lists the Terminator again 29 pixels right of
    // the greatest Left when a decision point stands there.
    void RebuildTerminator();

    // Deletes every point of the nine bands, empties ActPts() and destroys every state panel.
    // The name stays. (The storage of the points and panels is kept for the next ones.)
    void Clear();

    // ---- State panels

    // Appends a panel with the given place and record (the project reader's way in).
    TStatePanel& AppendStatePanel(std::int32_t left, std::int32_t width, const TStateRec& rec);

    // Destroys every state panel; the points stay (the image loader derives the states anew).
    void ClearStates();

    // When the waveform has no state panel, creates the IDLE panel spanning the States row.
    void CreateIdlePanel();

    // What showing a waveform in an editor does to the model: the IDLE panel when there is no
    // panel, the default points, and a derivation.
    void PrepareForShow(TBandMask visibleBands);

    // Rebuilds the state panels from the points: one state per distinct position, IDLE at the
    // last. Records stay with their state index, so an edit keeps durations and flow settings.
    // Does nothing while the waveform has no state panel or no point.
    void DeriveStates();

    // Captions, indexes, cycles, durations and hints of the non-IDLE states again, from their
    // current places and records (after the state properties were edited).
    void LabelStates();

    // ---- Queries

    // Number of distinct Left values in ActPts(), the Terminator included.
    int CountPositions() const;
    // A decision point has Left + 8 = x.
    bool IsDecisionAt(int x) const;
    // Some point of ActPts() has Left + 8 = x.
    bool HasActPtAt(int x) const;
    // Index of the state panel whose Left is x; 0 when none.
    int StateIndexAt(int x) const;
    // Whole cycles from the nearest point left of x; 0 when there is none within 1000 pixels.
    int CyclesSinceLeft(int x) const;
    // The point stands at or right of the greatest Left in ActPts().
    bool AtIdle(const TActPt& pt) const;

    // ---- IDLE

    TIdleConfig GetIdleConfig() const;

    // Takes another waveform's IDLE configuration: the right-most Data point drives or releases
    // the data bus as the configuration's code does, keeping its own transfer kind; the right-most
    // point of each non-empty control band takes the configuration's level.
    void ApplyIdleConfig(const TIdleConfig& config);

    // At the IDLE position the right-most data point cannot fetch the next FIFO data (4 becomes 2,
    // 3 becomes 1) and an address point is deleted.
    TIdleRulesResult ApplyIdleRules();

    // Sets OutputBit of every point of a control band from its Level, as drawing the band does.
    void UpdateOutputBits(int band);

private:
    // A snapshot puts back exactly what it took: lists, panels and the Terminator.
    friend class TWformSnapshot;

    void InsertSorted(TActPt* pt);
    // The Terminator object, made on first use (invisible, disabled, on the Status row).
    TActPt& TerminatorPt();
    // Appends a point to its band's list only (ActPts() is the caller's to set).
    TActPt& AppendToBand(std::unique_ptr<TActPt> pt);
    void UnlistTerminator();
    // Appends a panel and tells the observer once it is complete; a null caption leaves it empty.
    TStatePanel& AppendPanel(std::int32_t left, std::int32_t width, const TStateRec& rec,
                             const char* caption);
    std::unique_ptr<TStatePanel> TakePanel();
    // A point for `band` with a freshly made point's values, from the cleared points when one of
    // its kind is there (a project read rebuilds every waveform), else new.
    std::unique_ptr<TActPt> TakeActPt(int band);
    void ReleasePanel(std::unique_ptr<TStatePanel> panel);
    void NotifyBandChanged(int band);

    std::array<TWformBand, BandCount> Bands_;
    std::vector<TActPt*> ActPts_;
    std::vector<std::unique_ptr<TStatePanel>> States_;
    std::vector<std::unique_ptr<TStatePanel>> SparePanels_; // destroyed panels, reused
    // Points removed by Clear, by kind (Data, Addr, Status, Ctrl), reused by AddActPtFromRecord.
    std::array<std::vector<std::unique_ptr<TActPt>>, 4> SparePts_;
    std::unique_ptr<TActPt> Terminator_;
    bool TerminatorListed_ = false;
    std::vector<std::int32_t> Positions_;   // scratch for DeriveStates
    std::vector<std::uint8_t> PosDecision_; // scratch for DeriveStates
    TWformObserver* Observer_ = nullptr;
};

} // namespace tarv
