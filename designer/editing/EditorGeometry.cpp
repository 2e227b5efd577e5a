/*
 * Maps pointer positions to what lies under them, and from there to the numbers and texts of the
 * read-outs. HitTest tries the targets from the topmost down and returns a THit, whose pointers
 * are borrowed from the waveform; At turns that hit into a TReadout that keeps, shows or hides
 * each value. The layout and hit-testing are static and hold no state. Only the clock is stored
 * per object: SetClock must run before DeltaTText can give times other than 0.
 */
#include "EditorGeometry.h"

#include "ClkConfig.h"

#include <cstdio>

namespace tarv {

namespace {

// The editor's rows lie where the grid says.
static_assert(TEditorGeometry::ClockCell(0).Left == GraticuleLineX(0));
// With cells 29 pixels wide the last one ends at 85 + 20 * 29 = 665, within the row's right end at
// 668.
static_assert(TEditorGeometry::ClockCell(CycleCount - 1).Right() <=
              TEditorGeometry::ClockRow.Right());
static_assert(TEditorGeometry::Graticule(0).Left == GridLeft);
static_assert(TEditorGeometry::BandRow(BandCount - 1).Bottom() <=
              TEditorGeometry::GraticuleTop + TEditorGeometry::GraticuleHeight);
static_assert(TEditorGeometry::SettingsStrip.Top == 364);

constexpr int NoCell = -1;

} // namespace

std::string IndicatorText(int cycle) {
    // The longest int takes 11 characters, so with the letter and the closing NUL 13 of the 16
    // bytes are used and n is the full length.
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%c%d", 't', cycle);
    return std::string(buf, static_cast<std::size_t>(n));
}

const char* TEditorGeometry::DefaultBandLabel(int band) {
    static constexpr const char* labels[BandCount] = {" Data", " Addr", "Status", "Ctrl0", "Ctrl1",
                                                      "Ctrl2", "Ctrl3", "Ctrl4",  "Ctrl5"};
    return IsValidBand(band) ? labels[band] : "";
}

// ---- Hit-testing

int TEditorGeometry::BandAtY(int y) {
    for (int band = 0; band < BandCount; ++band) {
        if (y >= BandTop(band) && y < BandTop(band) + BandHeight) {
            return band;
        }
    }
    return NoBand;
}

int TEditorGeometry::GraticuleColumnAt(int x) {
    // The range is checked before dividing because integer division rounds towards zero: an x just
    // left of GridLeft would otherwise land in column 0.
    if (x < GridLeft || x >= ColumnLeft(CycleCount)) {
        return NoCell;
    }
    return (x - GridLeft) / CycleWidth;
}

int TEditorGeometry::ClockCellAt(int x, int y) {
    const int first = ClockCell(0).Left;
    // The row is wider than its cells: x 80..84 and 665..667 lie in it but in no cell. Inside, x =
    // 142 gives (142 - 85) / 29 = cell 1.
    if (!ClockRow.Contains(x, y) || x < first || x >= ClockCell(CycleCount - 1).Right()) {
        return NoCell;
    }
    return (x - first) / CycleWidth;
}

bool TEditorGeometry::PointShown(const TActPt& pt, TBandMask rows) {
    // The band is checked before the shift, since a negative or too large shift count is
    // undefined.
    return pt.Visible && IsValidBand(pt.BandIndex()) && (rows >> pt.BandIndex() & 1) != 0;
}

TActPt* TEditorGeometry::PointAt(const TWform& wform, int x, int y, TBandMask rows) {
    TActPt* hit = nullptr;
    for (int band = 0; band < BandCount; ++band) {
        if ((rows >> band & 1) == 0) {
            continue;
        }
        for (const auto& pt : wform.Band(band).ActPts()) {
            // The search goes on after a match so that the point painted last wins. A disabled
            // point may be drawn but is passed over here, leaving one beneath it to be hit.
            if (pt->Enabled && PointShown(*pt, rows) && PointRect(*pt).Contains(x, y)) {
                hit = pt.get();
            }
        }
    }
    return hit;
}

TStatePanel* TEditorGeometry::PanelAt(const TWform& wform, int x) {
    TStatePanel* hit = nullptr;
    for (const auto& panel : wform.States()) {
        if (x >= panel->Left && x < panel->Left + panel->Width) {
            hit = panel.get();
        }
    }
    return hit;
}

THit TEditorGeometry::HitTest(const TWform* wform, TBandMask rows, bool graticuleShown, int x,
                              int y) {
    THit hit;
    // This has to come first: band rows reach to x = 673, past the client width of 668, and would
    // otherwise be hit outside the editor.
    if (!Client.Contains(x, y)) {
        return hit;
    }
    if (wform != nullptr) {
        if (TActPt* pt = PointAt(*wform, x, y, rows)) {
            hit.Kind = THitKind::Point;
            hit.Point = pt;
            return hit;
        }
        if (y >= StatesRowTop && y < StatesRowTop + StatePanelHeight) {
            // An x beside the panels falls through, so the IDLE marker or the States row can still
            // be hit.
            if (TStatePanel* panel = PanelAt(*wform, x)) {
                hit.Kind = THitKind::StatePanel;
                hit.Panel = panel;
                return hit;
            }
        }
    }
    const int band = BandAtY(y);
    // A hidden row is skipped, which lets the graticule behind it take the hit.
    if (band != NoBand && (rows >> band & 1) != 0 && BandRow(band).Contains(x, y)) {
        hit.Kind = THitKind::BandRow;
        hit.Index = band;
        return hit;
    }
    if (LeftIdleMarker.Contains(x, y)) {
        hit.Kind = THitKind::IdleMarker;
        return hit;
    }
    if (StatesRow.Contains(x, y)) {
        hit.Kind = THitKind::StatesRow;
        return hit;
    }
    if (graticuleShown && y >= GraticuleTop && y < GraticuleTop + GraticuleHeight) {
        const int column = GraticuleColumnAt(x);
        if (column != NoCell) {
            hit.Kind = THitKind::Graticule;
            hit.Index = column;
            return hit;
        }
    }
    if (ClockRow.Contains(x, y)) {
        // Index stays -1 on the parts of the row without a cell, and that value selects ClockRow.
        hit.Index = ClockCellAt(x, y);
        hit.Kind = hit.Index != NoCell ? THitKind::ClockCell : THitKind::ClockRow;
        return hit;
    }
    if (Indicator.Contains(x, y)) {
        hit.Kind = THitKind::Indicator;
        return hit;
    }
    hit.Kind = SettingsStrip.Contains(x, y) ? THitKind::SettingsStrip : THitKind::Background;
    return hit;
}

// ---- Read-outs

int TEditorGeometry::BandRowCycle(int x) {
    const int column = ColumnOf(x);
    // In column 3, 13 pixels in still counts as cycle 2 and 14 pixels in as cycle 3. The first
    // pixels of column 0 would give -1, which is raised to 0.
    const int cycle = x < ColumnLeft(column) + BandRowCountFrom ? column - 1 : column;
    return cycle < 0 ? 0 : cycle;
}

TReadout TEditorGeometry::OverBandRow(const TWform& wform, int x) {
    return {TReadoutChange::Show, BandRowCycle(x), TReadoutChange::Show, wform.CyclesSinceLeft(x)};
}

TReadout TEditorGeometry::AtColumn(const TWform& wform, int column) {
    TReadout r;
    r.Indicator = TReadoutChange::Show;
    r.Cycle = column;
    r.DeltaT = TReadoutChange::Show;
    // Measuring from the column's point position rather than the pointer keeps Delta T steady
    // while the pointer moves within one column.
    r.DeltaTCycles = wform.CyclesSinceLeft(ApLeft(column));
    return r;
}

TReadout TEditorGeometry::OverClockCell(int cell) {
    TReadout r;
    r.Indicator = TReadoutChange::Show;
    r.Cycle = cell;
    return r;
}

TReadout TEditorGeometry::OverGraticule(int x) {
    TReadout r;
    const int column = GraticuleColumnAt(x);
    if (column == NoCell) {
        return r;
    }
    const int cycle = x - ColumnLeft(column) < GraticuleCountFrom ? column - 1 : column;
    // Unlike over a band row, a count below 0 is not raised to 0: 10 pixels into column 0 hides
    // the indicator.
    if (cycle < 0) {
        r.Indicator = TReadoutChange::Hide;
        return r;
    }
    r.Indicator = TReadoutChange::Show;
    r.Cycle = cycle;
    return r;
}

TReadout TEditorGeometry::OverBackground() {
    TReadout r;
    r.Indicator = TReadoutChange::Hide;
    r.DeltaT = TReadoutChange::Hide;
    return r;
}

TReadout TEditorGeometry::At(const THit& hit, const TWform* wform, int x) {
    switch (hit.Kind) {
    case THitKind::BandRow:
        if (wform != nullptr) {
            return OverBandRow(*wform, x);
        }
        // HitTest reports band rows without a waveform too, so Delta T shows 0 cycles here.
        return {TReadoutChange::Show, BandRowCycle(x), TReadoutChange::Show, 0};
    case THitKind::Graticule:
        return OverGraticule(x);
    case THitKind::ClockCell:
        return OverClockCell(hit.Index);
    case THitKind::Background:
        return OverBackground();
    default:
        return {};
    }
}

// ---- Clock

std::int32_t TEditorGeometry::ClockPeriodPs(int mhz) {
    const int f = CheckedExtClkMHz(mhz);
    // Adding half the divisor rounds to the nearest picosecond: 29 MHz gives 1,000,014 / 29 =
    // 34483, where plain division would give 34482.
    return (1'000'000 + f / 2) / f;
}

void TEditorGeometry::SetClock(std::uint32_t word) {
    // The period is computed before any member is written, so a refused frequency leaves the
    // previous clock whole. The word 0x00300100 means 48 MHz, inverted, with a period of 20833 ps.
    const std::int32_t period = ClockPeriodPs(static_cast<int>(word >> 16));
    PeriodPs_ = period;
    Inverted_ = (word >> 8 & 0xFF) != 0;
    for (int i = 0; i < CycleCount; ++i) {
        // Multiples of the rounded period, so these agree with TimeOfCyclesPs: cycle 2 at 48 MHz
        // is 41666 ps.
        CycleTimes_[static_cast<std::size_t>(i)] = i * period;
    }
}

std::string TEditorGeometry::DeltaTText(int cycles) const {
    char buf[32];
    // The text is padded on the left to at least five characters: 3 cycles at 48 MHz are 62499 ps,
    // shown as 62 after three spaces.
    const int n = std::snprintf(buf, sizeof buf, "%5.0f",
                                static_cast<double>(TimeOfCyclesPs(cycles)) * 0.001);
    return std::string(buf, static_cast<std::size_t>(n));
}

} // namespace tarv
