#pragma once

#include "CycleGrid.h"
#include "PixelRect.h"
#include "Wform.h"

#include <array>
#include <cstdint>
#include <string>

// The waveform editor's layout in editor pixels, its hit-testing and the read-outs that follow the
// pointer (the cycle-number indicator and the Delta T box). Painting and hit-testing both use
// these, so what is drawn is what is hit. Positions of points and states come from the model,
// which holds them in the same pixels (CycleGrid.h).
namespace tarv {

struct TPixel {
    int X = 0;
    int Y = 0;
    bool operator==(const TPixel&) const = default;
};

// What lies under the pointer, the topmost thing first: a point, a state panel, a band row, the
// left IDLE marker, the States row, a graticule column, a clock cell or the rest of the clock
// row, the cycle-number indicator, the bottom settings strip, else the editor's background.
enum class THitKind : std::uint8_t {
    Outside, // not in the editor's client area
    Point,
    StatePanel,
    BandRow,
    IdleMarker,
    StatesRow,
    Graticule,
    ClockCell,
    ClockRow,
    Indicator,
    SettingsStrip,
    Background,
};

struct THit {
    THitKind Kind = THitKind::Outside;
    int Index = -1;               // BandRow: the band; Graticule: the column; ClockCell: the cell
    TActPt* Point = nullptr;      // Point
    TStatePanel* Panel = nullptr; // StatePanel
};

// How a read-out changes: left as it is, shown with a new value, or hidden (the Delta T box is
// emptied).
enum class TReadoutChange : std::uint8_t { Keep, Show, Hide };

// What the indicator and the Delta T box show after a pointer move. Numbers only; the texts come
// from IndicatorText and TEditorGeometry::DeltaTText.
struct TReadout {
    TReadoutChange Indicator = TReadoutChange::Keep;
    int Cycle = 0; // the number the indicator shows
    TReadoutChange DeltaT = TReadoutChange::Keep;
    int DeltaTCycles = 0; // the Delta T box shows the time of this many cycles

    bool operator==(const TReadout&) const = default;
};

// The indicator's text: "t" followed by the cycle number.
std::string IndicatorText(int cycle);

class TEditorGeometry {
public:
    // ---- Layout (editor pixels, x to the right, y downwards)

    static constexpr int ClientWidth = 668;
    static constexpr int ClientHeight = 429;
    static constexpr TRect Client{0, 0, ClientWidth, ClientHeight};

    // Clock row: one cell per cycle, cell i under graticule line i.
    static constexpr TRect ClockRow{80, 5, 588, 16};
    static constexpr int ClockCellOffset = 5; // cell 0 within the row
    static constexpr TRect ClockCell(int cell) {
        return {ClockRow.Left + ClockCellOffset + CycleWidth * cell, ClockRow.Top, CycleWidth,
                ClockRow.Height};
    }
    // A cell's pulse, relative to the cell: up at 0, down at 14, up again at 28 (the last cell
    // ends low, without the rise).
    static constexpr std::array<TPixel, 5> ClockPulse{
        {{0, 1}, {14, 1}, {14, 11}, {28, 11}, {28, 0}}};
    // A marked cell (its column begins with a decision point): a 2-pixel slope, then a 1-pixel
    // line down.
    static constexpr std::array<TPixel, 3> MarkedCell{{{0, 11}, {29, 0}, {29, 12}}};

    // Graticule column i, under clock cell i, with its dotted line at GraticuleLineX(i).
    static constexpr int GraticuleTop = 21;
    static constexpr int GraticuleHeight = 310;
    static constexpr TRect Graticule(int column) {
        return {ColumnLeft(column), GraticuleTop, CycleWidth, GraticuleHeight};
    }
    // The indicator counts a column from this x within it: over the graticule, and over a band
    // row.
    static constexpr int GraticuleCountFrom = 15;
    static constexpr int BandRowCountFrom = 14;

    // States row, its label, the left IDLE marker (the IDLE time before cycle 0) and the panels.
    static constexpr TRect StatesRow{StatesRowLeft, StatesRowTop, StatesRowWidth, StatesRowHeight};
    static constexpr TPixel StatesLabel{14, StatesRowTop};
    static constexpr TRect LeftIdleMarker{56, StatesRowTop, 31, 17};
    static constexpr int StatePanelHeight = 17;
    static constexpr TRect PanelRect(const TStatePanel& panel) {
        return {panel.Left, StatesRowTop, panel.Width, StatePanelHeight};
    }

    // Band rows and their labels.
    static constexpr int BandRowLeft = 56;
    static constexpr int BandRowWidth = 617;
    static constexpr TRect BandRow(int band) {
        return {BandRowLeft, BandTop(band), BandRowWidth, BandHeight};
    }
    static constexpr int BandLabelX = 10;
    static constexpr TPixel BandLabel(int band) { return {BandLabelX, BandTop(band)}; }
    // " Data", " Addr", "Status", "Ctrl0" .. "Ctrl5"; the control rows later show the configured
    // CTL names. Empty outside 0..8.
    static const char* DefaultBandLabel(int band);

    // Level lines of a band row, relative to the row: the IDLE level is drawn over the first
    // IdleLeadWidth pixels, each point's level runs to the centre of the next point (its Left +
    // PointCentre), high at y 1, low at y Height - 1, tri-state a bar from Height - 8 down.
    static constexpr int IdleLeadWidth = CycleWidth;
    static constexpr int PointCentre = ActPtSize / 2;
    static constexpr int LevelPenWidth = 2;
    static constexpr int LevelHighY = 1;
    static constexpr int LevelLowY = BandHeight - 1;
    static constexpr int TriStateBarTop = BandHeight - 8;
    static constexpr int TriStateBarHeight = 8;
    static constexpr int CtrlBaseLineWidth = 2; // the blue line along a control row's bottom

    // A point's picture: data, address and control points 15 x 15, a decision point its own size.
    static constexpr TRect PointRect(const TActPt& pt) {
        return {pt.Left, pt.Top, pt.Width, pt.Height};
    }

    // Cycle-number indicator, and the bottom settings strip with the Delta T box and the bank
    // label.
    static constexpr TRect Indicator{56, 4, 24, 17};
    static constexpr int SettingsStripHeight = 65;
    static constexpr int SettingsStripMargin = 4;
    static constexpr TRect SettingsStrip{SettingsStripMargin, ClientHeight - SettingsStripHeight,
                                         ClientWidth - 2 * SettingsStripMargin,
                                         SettingsStripHeight};
    static constexpr TRect DeltaTGroup{8, 368, 105, 48};
    static constexpr TRect DeltaTEdit{16, 386, 89, 21};
    static constexpr TRect BankLabel{130, 388, 200, 17};

    // The decision point dialog opens at the Status row's Left + 280, Top + 220, taken as a
    // position on the screen.
    static constexpr TPixel DecisionDialogAt{BandRowLeft + 280, BandTop(StatusBand) + 220};

    // ---- Hit-testing

    // The band whose row contains y; NoBand when none does.
    static int BandAtY(int y);
    // The graticule column containing x (its 29 pixels, left end included); -1 outside the grid.
    static int GraticuleColumnAt(int x);
    // The clock cell at (x, y); -1 when there is none.
    static int ClockCellAt(int x, int y);

    // Whether a point is drawn: it is visible and its band row is shown (bit `band` of `rows`).
    static bool PointShown(const TActPt& pt, TBandMask rows);
    // The shown, enabled point whose picture contains (x, y); of overlapping pictures the one
    // painted last (bands in order, each in list order). Null when none; the Terminator is never
    // shown.
    static TActPt* PointAt(const TWform& wform, int x, int y, TBandMask rows = AllBandsMask);
    // The state panel whose span contains x (the last of overlapping ones); null when none.
    static TStatePanel* PanelAt(const TWform& wform, int x);

    // Everything under (x, y), topmost first. `wform` (null: none bound) gives the points and the
    // panels; `rows` the band rows shown; a hidden graticule is not hit.
    static THit HitTest(const TWform* wform, TBandMask rows, bool graticuleShown, int x, int y);

    // ---- Read-outs

    // Over a band row at x: Delta T of CyclesSinceLeft(x), and the indicator the column under x,
    // one less left of that column's Left + 14, never below 0.
    static TReadout OverBandRow(const TWform& wform, int x);
    // The indicator's number over a band row at x.
    static int BandRowCycle(int x);
    // While a point is placed or dragged in `column`: its column, and Delta T from its place.
    static TReadout AtColumn(const TWform& wform, int column);
    // Over clock cell `cell`: its number; Delta T stays.
    static TReadout OverClockCell(int cell);
    // Over the graticule at x: the column, one less left of x = 15 within it, hidden below 0;
    // Delta T stays.
    static TReadout OverGraticule(int x);
    // Over the background: Delta T emptied, the indicator hidden.
    static TReadout OverBackground();
    // The read-out of a pointer move that is no gesture, by what lies under the pointer; over
    // anything but a band row, the graticule, a clock cell or the background nothing changes.
    static TReadout At(const THit& hit, const TWform* wform, int x);

    // ---- Clock

    // Takes the clock word: bits 16..31 the interface clock in MHz, bits 8..15 non-zero when it
    // is inverted. Recomputes the period and the cycle times. Throws TTarvError
    // "Clk Frequency Out of Range." for a frequency outside 5..48, changing nothing.
    void SetClock(std::uint32_t word);
    // The period in picoseconds of f MHz: 1,000,000 / f rounded. Throws as SetClock.
    static std::int32_t ClockPeriodPs(int mhz);

    // The indicator is drawn red while the clock is inverted.
    bool ClockInverted() const { return Inverted_; }
    // 0 until a clock is set.
    std::int32_t PeriodPs() const { return PeriodPs_; }
    // Time of i cycles in picoseconds for i = 0..19: what clock cell i knows.
    const std::array<std::int32_t, CycleCount>& CycleTimes() const { return CycleTimes_; }
    // Time of any number of cycles (a pointer right of the grid is 20 cycles from column 0).
    std::int64_t TimeOfCyclesPs(int cycles) const {
        return static_cast<std::int64_t>(cycles) * PeriodPs_;
    }
    // The Delta T box's text for `cycles` cycles: nanoseconds, "%5.0f".
    std::string DeltaTText(int cycles) const;

private:
    std::int32_t PeriodPs_ = 0;
    bool Inverted_ = false;
    std::array<std::int32_t, CycleCount> CycleTimes_{};
};

} // namespace tarv
