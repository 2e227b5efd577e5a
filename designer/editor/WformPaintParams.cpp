/*
 * Builds the painting resources shared by the waveform editors once, so that painting only looks
 * them up. Get() constructs the single instance on its first call, and the lookups return
 * references or pointers into it. The constructor fills its members in dependency order: colours
 * before the pens that use them, and LabelFont before the bold font and the captions laid out with
 * it.
 */
#include "WformPaintParams.h"

#include "CycleGrid.h"
#include "EditorGeometry.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

namespace tarv {
namespace {

// The pictures: a round level point, a square address point, a diamond decision point; "Fixed"
// ones navy, "UnFix" ones (being placed or dragged) red with a white centre.
QPixmap MakePicture(TPointPicture picture) {
    if (picture == TPointPicture::None) {
        return {};
    }
    const bool decision =
        picture == TPointPicture::DecPtFixed || picture == TPointPicture::DecPtUnFix;
    const bool fixed = picture == TPointPicture::ActPtFixed ||
                       picture == TPointPicture::AdrPtFixed || picture == TPointPicture::DecPtFixed;
    const int w = decision ? DecisionPtWidth : ActPtSize;
    const int h = decision ? DecisionPtHeight : ActPtSize;
    QPixmap pixmap(w, h);
    // A new pixmap has undefined content, so the area around the shape must be cleared to
    // transparent first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor fill = fixed ? QColor(0, 0, 128) : QColor(255, 0, 0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    switch (picture) {
    case TPointPicture::ActPtFixed:
    case TPointPicture::ActPtUnFix:
        // The half-pixel inset puts the 1-pixel outline on whole pixels: it spans 1 to w - 1,
        // leaving one clear pixel at each side.
        p.drawEllipse(QRectF(1.5, 1.5, w - 3.0, h - 3.0));
        break;
    case TPointPicture::AdrPtFixed:
    case TPointPicture::AdrPtUnFix:
        p.drawRect(QRectF(2.5, 2.5, w - 5.0, h - 5.0));
        break;
    // Only the two decision pictures arrive here, because None has already returned.
    default: {
        const QPointF diamond[] = {
            {w / 2.0, 0.5}, {w - 0.5, h / 2.0}, {w / 2.0, h - 0.5}, {0.5, h / 2.0}};
        p.drawPolygon(diamond, 4);
        break;
    }
    }
    if (!fixed) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(w / 2.0, h / 2.0), 2.0, 2.0);
    }
    return pixmap;
}

} // namespace

const TWformPaintParams& TWformPaintParams::Get() {
    static const TWformPaintParams params;
    return params;
}

TWformPaintParams::TWformPaintParams()
    : ButtonFace(240, 240, 240), Maroon(128, 0, 0), Black(0, 0, 0), Red(255, 0, 0),
      White(255, 255, 255), DarkGray(128, 128, 128) {
    // Colour() indexes by enumerator value and the array has nine slots, so a further colour needs
    // a larger array as well as an entry here.
    Colours[static_cast<std::size_t>(TEditorColour::Blue)] = QColor(0, 0, 255);
    Colours[static_cast<std::size_t>(TEditorColour::Gray)] = QColor(128, 128, 128);
    Colours[static_cast<std::size_t>(TEditorColour::Fuchsia)] = QColor(255, 0, 255);
    Colours[static_cast<std::size_t>(TEditorColour::Yellow)] = QColor(255, 255, 0);
    Colours[static_cast<std::size_t>(TEditorColour::White)] = QColor(255, 255, 255);
    Colours[static_cast<std::size_t>(TEditorColour::Silver)] = QColor(192, 192, 192);
    Colours[static_cast<std::size_t>(TEditorColour::SkyBlue)] = QColor(166, 202, 240);
    Colours[static_cast<std::size_t>(TEditorColour::MediumGray)] = QColor(160, 160, 164);
    Colours[static_cast<std::size_t>(TEditorColour::MoneyGreen)] = QColor(192, 220, 192);

    ClockPen = QPen(Black, 1);
    MarkedClockPen = QPen(Black, 2);
    FramePen = QPen(Colour(TEditorColour::Gray), 1);

    LabelFont = QApplication::font();
    LabelFont.setPixelSize(11);
    BoldFont = LabelFont;
    BoldFont.setBold(true);

    // Slot k must hold the picture whose enumerator value is k, since Picture() indexes the same
    // way; the None slot gets a null pixmap.
    for (int k = 0; k < static_cast<int>(Pictures.size()); ++k) {
        Pictures[static_cast<std::size_t>(k)] = MakePicture(static_cast<TPointPicture>(k));
    }

    GraticuleColumn = QPixmap(CycleWidth, TEditorGeometry::GraticuleHeight);
    GraticuleColumn.fill(ButtonFace);
    {
        QPainter p(&GraticuleColumn);
        p.setPen(QPen(Maroon, 1));
        // Painting every second row gives the dots: y = 0, 2, 4 and so on.
        for (int y = 0; y < TEditorGeometry::GraticuleHeight; y += 2) {
            p.drawPoint(GraticuleLineOffset, y);
        }
    }

    // Laying a text out ahead pays off only when it is later drawn with the same font and a
    // matching transform; otherwise Qt computes the layout again.
    const auto prepare = [this](QStaticText& text, const QString& s, const QFont& font) {
        text.setText(s);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
    };
    prepare(StatesLabel, QStringLiteral("States"), LabelFont);
    prepare(DeltaTTitle, QStringLiteral(" Delta T (nS.) "), LabelFont);
    for (int k = 0; k < 8; ++k) {
        prepare(Captions[static_cast<std::size_t>(k)], QStringLiteral("s%1").arg(k), LabelFont);
    }
    prepare(Captions[8], QStringLiteral("IDLE"), LabelFont);
}

const QStaticText* TWformPaintParams::StateCaption(std::string_view caption) const {
    if (caption == "IDLE") {
        return &Captions[8];
    }
    // "s3" gives '3' - '0' = slot 3, while "s8" and "s10" fail the test and return null.
    if (caption.size() == 2 && caption[0] == 's' && caption[1] >= '0' && caption[1] <= '7') {
        return &Captions[static_cast<std::size_t>(caption[1] - '0')];
    }
    return nullptr;
}

} // namespace tarv
