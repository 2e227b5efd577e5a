#pragma once

#include "ActionPoint.h"
#include "CycleGrid.h"

#include <cstdint>
#include <memory>

namespace tarv {

enum class TActPtKind : std::uint8_t {
    Data,      // band 0, TDataActPt
    Addr,      // band 1: its presence makes its state increment the address; no value
    Status,    // band 2, TStatusActPt (decision point)
    Ctrl,      // bands 3..8, TCtrlActPt
    Terminator // no band: ends a trailing decision state one column after it
};

class TActPt;
class TDataActPt;
class TStatusActPt;
class TCtrlActPt;
class TWform;

// Data codes: odd codes drive the data bus in the state the point begins, even codes release it.
// Pairs by transfer kind: 1/2 same data, 3/4 next FIFO data, 5/6 single transaction, 7/8 CRC.
namespace DataCodes {
constexpr std::uint8_t ActivateSame = 1;
constexpr std::uint8_t DeactivateSame = 2;
constexpr std::uint8_t ActivateNext = 3;
constexpr std::uint8_t DeactivateNext = 4;
constexpr std::uint8_t ActivateSgl = 5;
constexpr std::uint8_t DeactivateSgl = 6;
constexpr std::uint8_t ActivateCrc = 7;
constexpr std::uint8_t DeactivateCrc = 8;

constexpr bool IsActive(std::uint8_t code) {
    return (code & 1) != 0;
}

// The code of the same transfer kind as `code` that drives (`active`) or releases the data bus.
// A code outside 1..8 counts as "Same Data".
constexpr std::uint8_t WithActivity(std::uint8_t code, bool active) {
    const int kind = (code >= 1 && code <= 8) ? (code - 1) / 2 : 0;
    return static_cast<std::uint8_t>(kind * 2 + (active ? 1 : 2));
}
} // namespace DataCodes

// Control levels.
namespace CtlLevels {
constexpr std::uint8_t TriState = 1;
constexpr std::uint8_t High = 2;
constexpr std::uint8_t Low = 3;

constexpr bool IsValid(std::uint8_t level) {
    return level >= TriState && level <= Low;
}
} // namespace CtlLevels

// One action point. Address points and the Terminator are plain TActPt objects; the other kinds
// add their values. Positions are editor pixels (see CycleGrid.h).
class TActPt {
public:
    virtual ~TActPt() = default;

    TActPt(const TActPt&) = delete;
    TActPt& operator=(const TActPt&) = delete;

    TActPtKind Kind() const { return Kind_; }
    int BandIndex() const { return BandIndex_; } // NoBand for the Terminator
    bool IsDecision() const { return Kind_ == TActPtKind::Status; }
    bool IsTerminator() const { return Kind_ == TActPtKind::Terminator; }

    // The column the point stands in.
    int Column() const { return ActPtColumn(Left); }

    TDataActPt* AsData();
    const TDataActPt* AsData() const;
    TStatusActPt* AsStatus();
    const TStatusActPt* AsStatus() const;
    TCtrlActPt* AsCtrl();
    const TCtrlActPt* AsCtrl() const;

    std::int32_t Left = ApLeft(0);
    std::int32_t Top = 0;
    std::int32_t Width = ActPtSize;
    std::int32_t Height = ActPtSize;
    bool Enabled = true;
    bool Visible = true;
    bool Transparent = false;

protected:
    // Kind and band always agree: points are made by their own class, by MakeActPt (address
    // points) or by the waveform (its Terminator).
    TActPt(TActPtKind kind, int bandIndex);

private:
    friend std::unique_ptr<TActPt> MakeActPt(int band);
    friend class TWform;

    TActPtKind Kind_;
    int BandIndex_;
};

class TDataActPt : public TActPt {
public:
    TDataActPt() : TActPt(TActPtKind::Data, DataBand) {}
    std::uint8_t DataCode = DataCodes::DeactivateSame;
};

// A decision point: branches on two ready terms.
class TStatusActPt : public TActPt {
public:
    TStatusActPt();
    std::int32_t TermA = 0;     // index into the eight ready-input names
    std::int32_t LFunc = 0;     // 0 AND, 1 OR, 2 XOR, 3 (~A) AND B
    std::int32_t TermB = 0;     // index into the eight ready-input names
    std::int32_t BranchOn1 = 0; // state index 0..7
    std::int32_t BranchOn0 = 0; // state index 0..7
    std::uint8_t ReExecute = 1; // the "Loop" flag
};

class TCtrlActPt : public TActPt {
public:
    // Throws TTarvError for a band that is not a control band (3..8).
    explicit TCtrlActPt(int bandIndex);
    std::uint8_t Level = CtlLevels::Low;
    std::int32_t OutputBit = 0;

    // OutputBit follows Level: 1 for tri-state or high, 0 for low; other levels leave it alone.
    void UpdateOutputBit();
};

// A new point of the kind that `band` holds, with the defaults of a freshly placed point: Left of
// column 0, Top of the band, its picture's size, enabled, visible, not transparent, DataCode 2,
// Level 3, a decision point with every field 0 but ReExecute 1. Throws TTarvError for a band
// outside 0..8.
std::unique_ptr<TActPt> MakeActPt(int band);

// Fills the snapshot record of a point. The values written follow the point's kind.
TActionPoint SnapshotActPt(const TActPt& pt, int bandIndex);
inline TActionPoint SnapshotActPt(const TActPt& pt) {
    return SnapshotActPt(pt, pt.BandIndex());
}

// The other way: gives a point every field of a record that its kind holds, exactly as recorded
// (the band and the kind stay the point's own).
void ApplyActPtRecord(TActPt& pt, const TActionPoint& rec);

} // namespace tarv
