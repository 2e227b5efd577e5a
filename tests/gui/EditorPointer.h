#pragma once

// Where the tests put the pointer on a waveform editor, from the editor's geometry constants.

#include "EditorGeometry.h"

#include <QPoint>

namespace tarv::test {

// On the graticule line of a column, in the middle of a band row.
inline QPoint At(int band, int column) {
    return {GraticuleLineX(column), BandTop(band) + BandHeight / 2};
}

// Over the state panel that a point of `column` begins.
inline QPoint AtState(int column) {
    return {ApLeft(column) + StateLeftOffset + 6, StatesRowTop + StatesRowHeight / 2};
}

} // namespace tarv::test
