#pragma once

#include <cstdint>

// The editor's cycle grid. Every position in the model, in project files and for the compiler is
// an editor pixel of this grid; nothing here is ever scaled.
namespace tarv {

// ---- Bands

constexpr int DataBand = 0;
constexpr int AddrBand = 1;
constexpr int StatusBand = 2;
constexpr int FirstCtrlBand = 3; // Ctrl0; Ctrl5 is band 8
constexpr int CtrlBandCount = 6;
constexpr int BandCount = 9;
constexpr int NoBand = -1; // the Terminator belongs to no band

// Bit i of a band mask stands for band i.
using TBandMask = std::uint16_t;
constexpr TBandMask AllBandsMask = 0x1FF;

constexpr bool IsValidBand(int band) {
    return band >= 0 && band < BandCount;
}
constexpr bool IsCtrlBand(int band) {
    return band >= FirstCtrlBand && band < BandCount;
}

constexpr int BandHeight = 16;

// The States row of the editor; a waveform's first IDLE panel spans it. The band rows hang below
// it.
constexpr int StatesRowLeft = 85;
constexpr int StatesRowTop = 25;
constexpr int StatesRowWidth = 617;
constexpr int StatesRowHeight = 16;

// Top of a band row in the editor: 10 pixels below the States row, then each band's own offset.
constexpr int BandTop(int band) {
    constexpr int below = StatesRowTop + StatesRowHeight + 10;
    constexpr int offsets[BandCount] = {13, 43, 72, 102, 132, 162, 192, 222, 252};
    return IsValidBand(band) ? below + offsets[band] : 0;
}

// Top of an action point placed on a band.
constexpr int ActPtTop(int band) {
    return BandTop(band) + 1;
}

// Sizes of the point pictures: data, address and control points are square, a decision point
// takes the size of its picture.
constexpr int ActPtSize = 15;
constexpr int DecisionPtWidth = 14;
constexpr int DecisionPtHeight = 16;

// ---- Columns

constexpr int CycleWidth = 29;
constexpr int CycleCount = 20;
constexpr int GridLeft = 72;       // left end of column 0
constexpr int ApLeftOffset = 78;   // Left of an action point in column 0
constexpr int StateLeftOffset = 8; // a state's Left is its action point position + 8
constexpr int GridRightEnd = 666;  // right end of the last column's state area
constexpr int IdleWidthBase = GridRightEnd - StateLeftOffset; // IDLE Width = 658 - position

// Left end of column c, and its graticule line, on which a point of the column is centred.
constexpr int ColumnLeft(int column) {
    return GridLeft + CycleWidth * column;
}
constexpr int GraticuleLineOffset = 13;
constexpr int GraticuleLineX(int column) {
    return ColumnLeft(column) + GraticuleLineOffset;
}

// Left edge of an action point placed in column c.
constexpr int ApLeft(int column) {
    return ApLeftOffset + CycleWidth * column;
}
static_assert(ApLeft(0) + ActPtSize / 2 == GraticuleLineX(0));

// Column c spans x = 72 + 29c .. 101 + 29c, both ends included; the column of x is the first one
// containing it. Anything left of column 1 is column 0, anything right of the grid column 19.
constexpr int ColumnOf(int x) {
    constexpr int firstRight = GridLeft + CycleWidth; // right end of column 0
    if (x <= firstRight) {
        return 0;
    }
    const int c = (x - firstRight + CycleWidth - 1) / CycleWidth;
    return c < CycleCount ? c : CycleCount - 1;
}

// The column of an action point is the column of its Left + 8.
constexpr int ActPtColumn(int left) {
    return ColumnOf(left + StateLeftOffset);
}

} // namespace tarv
