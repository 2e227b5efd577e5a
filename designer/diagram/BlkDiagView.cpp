/*
 * Paints the block diagram and turns mouse positions on it into hints and commands. Painting,
 * tooltips and clicks each ask State() for a fresh state built from the document, and the same
 * geometry rectangles place what is drawn and what answers the mouse. A position goes through
 * HitTest to an element and through ActionOf to its hint and its left and right commands. A
 * command leaves as a signal, so a click changes nothing in the document here. The two fonts are
 * set up once in the constructor and serve both measuring and drawing.
 */
#include "BlkDiagView.h"

#include "DesignDoc.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <string_view>

namespace tarv {
namespace {

using namespace blkdiag;

QColor ToColor(TRgb rgb) {
    return QColor(rgb.R, rgb.G, rgb.B);
}
QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width, r.Height);
}
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Added on both sides of the text, so a text 80 px wide gives a label 88 px wide.
constexpr int kClockLabelMargin = 4;

// One line slot at `slot`, as DrawLine draws it: the line, then its arrowheads.
void PaintLine(QPainter& p, const TRect& slot, int kind, bool ifClkOut) {
    const TLineShape shape = LineShapeOf(kind, slot.Width, slot.Height, ifClkOut);
    if (!shape.Drawn) {
        return;
    }
    // The shape is given in slot pixels, so the origin moves to the slot: ADR slot 2 starts at
    // (250, 112). Without the restore the shifts would add up from slot to slot, and the arrow's
    // pen and brush would stay set for later drawing.
    p.save();
    p.translate(slot.Left, slot.Top);
    // A flat cap ends the line at EndX; a square or round one would add half the pen width at each
    // end.
    QPen pen(ToColor(shape.Colour), shape.PenWidth, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(0, shape.Y, shape.EndX, shape.Y);
    p.setPen(QPen(ToColor(kArrowOutline), 1));
    p.setBrush(ToColor(kArrowFill));
    for (const TArrow& arrow : shape.Arrows) {
        const auto corners = arrow.Corners();
        const QPoint points[3] = {QPoint(corners[0][0], corners[0][1]),
                                  QPoint(corners[1][0], corners[1][1]),
                                  QPoint(corners[2][0], corners[2][1])};
        p.drawPolygon(points, 3);
    }
    p.restore();
}

// The text colour stays set on the painter afterwards, so code that draws next must choose its own
// pen.
void PaintBus(QPainter& p, const TRect& bar, int kind, bool inUse) {
    const TBusLook look = BusLookOf(kind, inUse);
    if (!look.Shown) {
        return;
    }
    p.fillRect(ToQRect(bar), ToColor(look.Bar));
    p.setPen(ToColor(look.TextColour));
    p.drawText(QRect(bar.Left, bar.Top + kBusTextTop, bar.Width, bar.Height - kBusTextTop),
               Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(look.Text));
}

} // namespace

TBlkDiagView::TBlkDiagView(const TDesignDoc& doc, QWidget* parent) : QWidget(parent), Doc_(doc) {
    setObjectName(QStringLiteral("BlkDiagSheet"));
    // Right clicks are commands of their own; no context menu travels on to the window.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Qt fills the widget with its palette background before paintEvent, which therefore draws
    // only the elements.
    setAutoFillBackground(true);
    LabelFont_ = font();
    // A size in pixels keeps the text in proportion to the layout, whose rectangles are fixed in
    // pixels too.
    LabelFont_.setPixelSize(kLabelPixelSize);
    TitleFont_ = font();
    TitleFont_.setPixelSize(kTitlePixelSize);
    TitleFont_.setBold(true);
}

QSize TBlkDiagView::sizeHint() const {
    return QSize(kViewWidth, kViewHeight);
}

void TBlkDiagView::SetChipShown(bool shown) {
    if (ChipShown_ != shown) {
        ChipShown_ = shown;
        update();
    }
}

int TBlkDiagView::ClockLabelWidth() const {
    // Measured in the font that paintEvent draws the label with. The width also sets the label's
    // click area, so the two fonts must stay the same.
    return QFontMetrics(LabelFont_).horizontalAdvance(Latin1(Doc_.ClockLabel())) +
           2 * kClockLabelMargin;
}

QFont TBlkDiagView::TitleFontFor(const QString& title) const {
    QFont font = TitleFont_;
    const int room = kSlaveTitle.Width - 2 * kTitleInset;
    // Goes down from 14 px one pixel at a time until the title fits into 180 - 2 * 4 = 172 px. At
    // 7 px it stops even if the title is still too wide. The font must be sized in pixels, since
    // pixelSize() gives -1 for one sized in points.
    while (font.pixelSize() > kMinTitlePixelSize &&
           QFontMetrics(font).horizontalAdvance(title) > room) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

TBlkDiagState TBlkDiagView::State() const {
    return DiagramStateOf(Doc_.Config(), ChipShown_, Doc_.ClockInternal(), ClockLabelWidth());
}

bool TBlkDiagView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const TElementAction& action = ActionOf(HitTest(State(), help->pos().x(), help->pos().y()));
        if (*action.Hint != '\0') {
            QToolTip::showText(help->globalPos(), QString::fromLatin1(action.Hint), this, QRect(),
                               kHintMs);
        } else {
            // Takes down a hint left over from another element. Ignoring the event lets Qt offer
            // the tooltip request to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TBlkDiagView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const TElementAction& action = ActionOf(HitTest(State(), pos.x(), pos.y()));
    TBlkDiagCommand command = TBlkDiagCommand::None;
    if (event->button() == Qt::LeftButton) {
        command = action.Left;
    } else if (event->button() == Qt::RightButton) {
        command = action.Right;
    }
    // Reached by other mouse buttons as well as by elements without a command for the button
    // pressed.
    if (command == TBlkDiagCommand::None) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    emit CommandRequested(command, event->globalPosition().toPoint());
}

void TBlkDiagView::paintEvent(QPaintEvent*) {
    const TInterfaceConfig& config = Doc_.Config();
    const TBlkDiagState state = State();
    QPainter p(this);
    p.setFont(LabelFont_);

    // Chip block: navy body, the two designation texts, the blue picture, the group panels and
    // the two internal status labels.
    if (state.ChipShown) {
        p.fillRect(ToQRect(kChip), ToColor(kNavy));
        p.setPen(ToColor(kWhite));
        p.drawText(ToQRect(kPartNumberText), Qt::AlignCenter, Latin1(config.GetPartNumber()));
        p.drawText(ToQRect(kPackageText), Qt::AlignCenter, Latin1(config.GetChipName()));
        p.fillRect(ToQRect(kChipPicture), ToColor(kBlue));
        // The panels must follow the picture: it spans x 76 to 244 and they start at x 214, so it
        // would cover most of each one.
        const std::pair<TSigGroup, const char*> panels[] = {
            {TSigGroup::Adr, "ADR"}, {TSigGroup::Rdy, "RDY"}, {TSigGroup::Ctl, "CTL"}};
        for (const auto& [group, text] : panels) {
            const QRect panel = ToQRect(PanelRect(group));
            p.fillRect(panel, ToColor(kNavy));
            p.drawText(panel, Qt::AlignCenter, QString::fromLatin1(text));
        }
        p.drawText(ToQRect(kFifoFlagLabel), Qt::AlignRight | Qt::AlignVCenter,
                   Latin1(config.Rdy().FifoFlagName()));
        p.drawText(ToQRect(kIntReadyLabel), Qt::AlignRight | Qt::AlignVCenter,
                   Latin1(config.Rdy().IntReadyName()));
    }

    // Clock line and its label.
    const TClockLine clock = config.ClockLine();
    PaintLine(p, kClockLine, clock.Internal ? ltIntClk : ltExtClk, clock.Output);
    // The label is filled over the line already painted and hides the stretch behind it. An
    // inverted clock swaps the colours of text and background.
    const QRect label = ToQRect(state.ClockLabel);
    const QColor face = palette().color(QPalette::Button);
    const bool inverted = Doc_.ClockInverted();
    p.fillRect(label, inverted ? QColor(Qt::black) : face);
    p.setPen(inverted ? face : QColor(Qt::black));
    p.drawText(label, Qt::AlignCenter, Latin1(Doc_.ClockLabel()));

    // Busses: the lower one always in use, the upper one absent on a chip without it.
    PaintBus(p, kLowerBus, bkLower, true);
    PaintBus(p, kUpperBus, state.UpperBusPresent ? bkUpper : bkHidden, state.UseUpperBus);

    // Line groups.
    for (const TSigGroup group : {TSigGroup::Adr, TSigGroup::Rdy, TSigGroup::Ctl}) {
        // Indexed by group number, not by place on the screen: RDY is entry 2, yet it is drawn
        // between ADR and CTL.
        const TLineStates& lines = state.Groups[static_cast<std::size_t>(group)];
        for (int slot = 0; slot < lines.Count && slot < kLineSlots; ++slot) {
            PaintLine(p, SlotRect(group, slot), SlotKind(group, lines, slot), false);
        }
    }

    // Slave block: title and the pin labels of the enabled lines.
    p.fillRect(ToQRect(kSlave), ToColor(kNavy));
    p.setPen(ToColor(kWhite));
    const QString title = Latin1(config.GetSlaveLabel());
    p.setFont(TitleFontFor(title));
    p.drawText(ToQRect(kSlaveTitle), Qt::AlignCenter, title);
    // The title may have used a smaller or larger font, and the pin names need the label font
    // again.
    p.setFont(LabelFont_);
    // A pin name is level with the slot of the same number: RDY pin 2 lies at y 211 + 2 * 13 =
    // 237.
    for (int pin = 0; pin < kSlavePins; ++pin) {
        const auto i = static_cast<std::size_t>(pin);
        if (state.RdyPinShown[i]) {
            p.drawText(ToQRect(PinLabelRect(TSigGroup::Rdy, pin)), Qt::AlignLeft | Qt::AlignVCenter,
                       Latin1(config.Rdy().RdyName(pin)));
        }
        if (state.CtlPinShown[i]) {
            p.drawText(ToQRect(PinLabelRect(TSigGroup::Ctl, pin)), Qt::AlignLeft | Qt::AlignVCenter,
                       Latin1(config.Ctl().CtlName(pin)));
        }
    }
}

} // namespace tarv
