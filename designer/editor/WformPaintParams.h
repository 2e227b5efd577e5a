#pragma once

#include "BandLevels.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QStaticText>

#include <array>
#include <string_view>

namespace tarv {

// Everything the waveform editors paint with: the named colours as RGB, the pens and fonts, the
// six point pictures and the pre-drawn graticule column. Built once, on first use (after the
// application object exists), and shared by every editor and every row.
class TWformPaintParams {
public:
    static const TWformPaintParams& Get();

    const QColor& Colour(TEditorColour colour) const {
        return Colours[static_cast<std::size_t>(colour)];
    }
    // The picture of a point; a null pixmap for TPointPicture::None.
    const QPixmap& Picture(TPointPicture picture) const {
        return Pictures[static_cast<std::size_t>(picture)];
    }
    // A state caption "s0".."s7" or "IDLE" ready to draw; null for any other text.
    const QStaticText* StateCaption(std::string_view caption) const;

    QColor ButtonFace;
    QColor Maroon;
    QColor Black;
    QColor Red;
    QColor White;
    QColor DarkGray; // the sunken edges of the indicator and the Delta T box

    QPen ClockPen;       // 1-pixel black
    QPen MarkedClockPen; // 2-pixel black slope of a marked cell
    QPen FramePen;       // band row frames and panel edges
    QFont LabelFont;     // band labels, captions, read-outs
    QFont BoldFont;      // the bank label

    QPixmap GraticuleColumn; // one column: button face with its dotted maroon line
    QStaticText StatesLabel;
    QStaticText DeltaTTitle;

private:
    TWformPaintParams();

    std::array<QColor, 9> Colours;
    std::array<QPixmap, 7> Pictures;
    std::array<QStaticText, 9> Captions; // s0..s7, IDLE
};

} // namespace tarv
