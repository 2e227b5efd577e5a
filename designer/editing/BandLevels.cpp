/*
 * Turns a band's points into the level segments the editor paints, and chooses the colours of
 * panels and rows and the pictures of points. BandLevels sorts borrowed pointers into the caller's
 * scratch list, takes the IDLE lead from the right-most point, then chains one segment per point,
 * each starting where the one before ended. RedrawBand sorts the model's own list first and then
 * counts the segments to learn which control points were drawn and so take their output bit.
 */
#include "BandLevels.h"

#include "EditorGeometry.h"
#include "SortByLeft.h"

namespace tarv {

namespace {

using G = TEditorGeometry;

constexpr int RowRight = G::BandRowWidth;

// The high or low line of a level at the given colour.
TLevelSegment LevelLine(bool high, TEditorColour colour) {
    TLevelSegment s;
    s.Y = high ? G::LevelHighY : G::LevelLowY;
    s.Thickness = G::LevelPenWidth;
    s.Shape = TLevelShape::Line;
    s.Colour = colour;
    return s;
}

// The segment of a control level; false for a level outside 1..3.
bool CtrlLevel(std::uint8_t level, TLevelSegment& s) {
    switch (level) {
    case CtlLevels::High:
    case CtlLevels::Low:
        s = LevelLine(level == CtlLevels::High, TEditorColour::Blue);
        return true;
    case CtlLevels::TriState:
        s = TLevelSegment{};
        s.Y = G::TriStateBarTop;
        s.Thickness = G::TriStateBarHeight;
        s.Shape = TLevelShape::Bar;
        s.Colour = TEditorColour::Gray;
        return true;
    default:
        return false;
    }
}

bool StartsNewDataItem(std::uint8_t code) {
    return code >= DataCodes::ActivateNext && code <= DataCodes::DeactivateCrc;
}

// Where a point's level ends: the centre of the next point, or the row's right end.
int SegmentEnd(const std::vector<const TActPt*>& order, std::size_t i) {
    // Left is in editor pixels and segments are relative to the row, so BandRowLeft is taken off:
    // a next point at Left 200 gives 200 + 7 - 56 = 151.
    if (i + 1 < order.size()) {
        return order[i + 1]->Left + G::PointCentre - G::BandRowLeft;
    }
    return RowRight;
}

} // namespace

void BandLevels(const TWformBand& band, TBandLevels& out) {
    out.Segments.clear();
    out.Error = nullptr;
    const int index = band.Index();
    const bool data = index == DataBand;
    if (!data && !IsCtrlBand(index)) {
        return;
    }
    // Returning here also guards the order.back() below, which needs at least one point.
    if (band.Empty()) {
        TLevelSegment s = LevelLine(false, data ? TEditorColour::Fuchsia : TEditorColour::Blue);
        s.X1 = RowRight;
        out.Segments.push_back(s);
        return;
    }
    std::vector<const TActPt*>& order = out.Order;
    order.clear();
    for (const auto& pt : band.ActPts()) {
        order.push_back(pt.get());
    }
    detail::SortByLeft(order, [](const TActPt* pt) { return pt->Left; });

    // A point's level: data high for a driving code, in the current colour; control as CtrlLevel.
    TEditorColour colour = TEditorColour::Fuchsia;
    // The colour is captured by reference, so a change made in the loop below reaches the next
    // call.
    const auto levelOf = [data, &colour](const TActPt& pt, TLevelSegment& s) {
        if (data) {
            s = LevelLine(DataCodes::IsActive(pt.AsData()->DataCode), colour);
            return true;
        }
        return CtrlLevel(pt.AsCtrl()->Level, s);
    };

    // The IDLE level before cycle 0, then each point's; data items alternate their colour.
    TLevelSegment s;
    // The right-most point is tested first, so a bad level there leaves no segments at all, even
    // when the points to its left are good.
    if (!levelOf(*order.back(), s)) {
        out.Error = TBandLevels::BadCtrlLevel;
        return;
    }
    s.X0 = 0;
    s.X1 = G::IdleLeadWidth;
    out.Segments.push_back(s);
    int x = s.X1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The colour flips before the level is taken, so the starting point itself has the new
        // colour. The IDLE lead is fuchsia, the first new item yellow, the second fuchsia; a point
        // with another code keeps the current colour.
        if (data && StartsNewDataItem(order[i]->AsData()->DataCode)) {
            colour =
                colour == TEditorColour::Fuchsia ? TEditorColour::Yellow : TEditorColour::Fuchsia;
        }
        if (!levelOf(*order[i], s)) {
            out.Error = TBandLevels::BadCtrlLevel;
            return;
        }
        // The ends are set after levelOf, which replaces the whole segment and would clear them.
        // Of two points with equal Left, the first in order gets no width unless it starts the
        // chain.
        s.X0 = x;
        s.X1 = SegmentEnd(order, i);
        out.Segments.push_back(s);
        x = s.X1;
    }
}

void RedrawBand(TWform& wform, int band, TBandLevels& out) {
    TWformBand& row = wform.Band(band);
    // Sorting the row itself makes ActPts()[i] the point behind segment i + 1, which the loop
    // below relies on.
    row.SortByLeft();
    BandLevels(row, out);
    // Empty segments mean the IDLE level was bad; without this test size() - 1 would wrap round to
    // a huge count.
    if (!IsCtrlBand(band) || out.Segments.empty()) {
        return;
    }
    // Each point drawn takes its output bit (the first segment is the IDLE lead).
    const std::size_t drawn = out.Segments.size() - 1;
    for (std::size_t i = 0; i < drawn && i < row.ActPts().size(); ++i) {
        row.ActPts()[i]->AsCtrl()->UpdateOutputBit();
    }
}

TEditorColour StatePanelColour(const TWform& wform, std::size_t index) {
    const auto& states = wform.States();
    // Adding to the index instead of subtracting from the size keeps this right for a waveform
    // without states; an index past the end also gets the IDLE colour and reads no panel.
    if (index + 1 >= states.size()) {
        return TEditorColour::SkyBlue;
    }
    const TStateRec& rec = states[index]->Rec;
    if (rec.Decision != 0 && rec.IsFlowState()) {
        return TEditorColour::Yellow;
    }
    return index % 2 == 0 ? TEditorColour::White : TEditorColour::Silver;
}

TEditorColour BandRowColour(int band) {
    switch (band) {
    case AddrBand:
        return TEditorColour::MediumGray;
    case StatusBand:
        return TEditorColour::MoneyGreen;
    default:
        return TEditorColour::Silver;
    }
}

TPointPicture PointPicture(const TActPt& pt, bool moving) {
    switch (pt.Kind()) {
    case TActPtKind::Data:
    case TActPtKind::Ctrl:
        return moving ? TPointPicture::ActPtUnFix : TPointPicture::ActPtFixed;
    case TActPtKind::Addr:
        return moving ? TPointPicture::AdrPtUnFix : TPointPicture::AdrPtFixed;
    case TActPtKind::Status:
        return moving ? TPointPicture::DecPtUnFix : TPointPicture::DecPtFixed;
    case TActPtKind::Terminator:
        break;
    }
    return TPointPicture::None;
}

} // namespace tarv
