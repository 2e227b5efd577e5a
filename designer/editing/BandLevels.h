#pragma once

#include "Wform.h"

#include <cstdint>
#include <vector>

// What the waveform editor draws that follows from the model rather than from taste: the level
// lines of a band row, the colour of a state panel, the colour of a band row and the picture a
// point shows. The widget only maps the named colours and pictures to pixels.
namespace tarv {

// The named colours of the editor.
enum class TEditorColour : std::uint8_t {
    Blue,       // control levels, the bottom line of a control row
    Gray,       // the tri-state bar, band row frames
    Fuchsia,    // data levels (every other data item)
    Yellow,     // data levels of the next data item; a flow state's panel
    White,      // even states
    Silver,     // odd states; the Data and control rows
    SkyBlue,    // IDLE
    MediumGray, // the Addr row
    MoneyGreen, // the Status row
};

enum class TLevelShape : std::uint8_t {
    Line, // a horizontal line of Thickness pixels at y = Y
    Bar,  // a filled bar from y = Y, Thickness pixels high
};

// One horizontal piece of a band row's level line, in pixels relative to the row: from X0 to X1
// (no vertical transitions are drawn).
struct TLevelSegment {
    int X0 = 0;
    int X1 = 0;
    int Y = 0;
    int Thickness = 0;
    TLevelShape Shape = TLevelShape::Line;
    TEditorColour Colour = TEditorColour::Blue;

    bool operator==(const TLevelSegment&) const = default;
};

// The level lines of one band row. Drawing stops at a control point whose Level is outside 1..3:
// the segments before it stay and Error holds the message to show.
struct TBandLevels {
    static constexpr const char* BadCtrlLevel = "Unrecognized CtrlActPt Property.";

    std::vector<TLevelSegment> Segments;
    const char* Error = nullptr;

    // Scratch: the band's points in horizontal order.
    std::vector<const TActPt*> Order;
};

// The level lines of a band, in the order they are drawn: the IDLE level (the band's right-most
// point's) over the time before cycle 0, then each point's level, by Left, up to the centre of the
// next point, the last one to the row's right end. Data levels are high for a driving code and low
// otherwise, and the colour changes between fuchsia and yellow at every point that starts a new
// data item (codes 3..8). Control levels: high and low lines, a gray bar for tri-state. An empty
// band gets one line along its bottom edge; the Addr and Status rows have no level lines. `out`
// keeps its storage between calls.
void BandLevels(const TWformBand& band, TBandLevels& out);

// Redrawing a band in the editor: the band's points are put in horizontal order, the level lines
// are those of BandLevels, and each control point drawn gets its OutputBit from its Level (none
// from a bad level on, where the drawing stops).
void RedrawBand(TWform& wform, int band, TBandLevels& out);

// State panel `index` of the waveform: white for an even state, silver for an odd one, yellow for a
// decision state that is the flow state, sky blue for IDLE (the last panel).
TEditorColour StatePanelColour(const TWform& wform, std::size_t index);

// The fill of a band row: silver for the Data and control rows, medium gray for Addr, money green
// for Status.
TEditorColour BandRowColour(int band);

// The pictures of the points.
enum class TPointPicture : std::uint8_t {
    None, // not drawn (the Terminator)
    ActPtUnFix,
    ActPtFixed,
    AdrPtUnFix,
    AdrPtFixed,
    DecPtUnFix,
    DecPtFixed,
};

// The picture of a point: its kind's "UnFix" picture while it is being placed or dragged
// (`moving`), the "Fixed" one otherwise.
TPointPicture PointPicture(const TActPt& pt, bool moving);

} // namespace tarv
