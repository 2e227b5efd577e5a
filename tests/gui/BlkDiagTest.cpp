// The block diagram: the shapes of the line kinds and what the mouse finds where (headless), and
// the painted view checked pixel by pixel where colours and arrowheads are fixed, for RYN and
// RYN2 chips, one and two busses, tri-state and not.

#include "BlkDiagRender.h"
#include "BlkDiagView.h"
#include "DesignDoc.h"
#include "NameText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <string>

namespace tarv::test {
namespace {

using namespace blkdiag;

TChipSelection ChipWithCode(int code) {
    TChipSelection chip;
    chip.SetChipIndex(code - 2);
    return chip;
}

QColor Rgb(TRgb c) {
    return QColor(c.R, c.G, c.B);
}

// The centre of a rectangle, as the mouse would point at it.
std::pair<int, int> Mid(const TRect& r) {
    return {CentreX(r), CentreY(r)};
}

} // namespace

class TBlkDiagTest : public QObject {
    Q_OBJECT

private:
    // A document for chip `code` as the main window has it after its first show, and its view
    // with the chip block shown.
    struct TFixture {
        TDesignDoc Doc;
        TBlkDiagView View{Doc};
        explicit TFixture(int code) {
            Doc.FirstShow();
            Doc.CommitChipDialog(ChipWithCode(code));
            View.SetChipShown(true);
        }
        QImage Image() { return RenderBlkDiag(View); }
        QColor Background() const { return View.palette().color(QPalette::Window); }
    };

private slots:
    // Colour, pen, length and arrowheads of each line kind in a 300 x 13 slot.
    void lineShapes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ifClkOut");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("endX");
        // Arrowheads as (tip x, direction: -1 left, 1 right), all at y 6.
        QTest::addColumn<QList<QPoint>>("arrows");
        const QColor none;
        QTest::newRow("blank") << 1 << false << false << none << 0 << 0 << QList<QPoint>{};
        QTest::newRow("disabled") << 2 << false << true << QColor(128, 128, 128) << 1 << 300
                                  << QList<QPoint>{};
        QTest::newRow("rdy") << 3 << false << true << QColor(128, 0, 0) << 2 << 300
                             << QList<QPoint>{{0, -1}};
        QTest::newRow("ctl") << 4 << false << true << QColor(0, 128, 0) << 2 << 300
                             << QList<QPoint>{{300, 1}};
        QTest::newRow("adr") << 5 << false << true << QColor(0, 0, 255) << 2 << 300
                             << QList<QPoint>{{300, 1}};
        QTest::newRow("both") << 6 << false << true << QColor(0, 0, 0) << 2 << 300
                              << QList<QPoint>{{0, -1}, {300, 1}};
        QTest::newRow("internal clock, no output")
            << 7 << false << true << QColor(128, 0, 128) << 2 << 150 << QList<QPoint>{};
        QTest::newRow("internal clock, output")
            << 7 << true << true << QColor(128, 0, 128) << 2 << 225 << QList<QPoint>{{225, 1}};
        QTest::newRow("external clock")
            << 8 << true << true << QColor(255, 0, 0) << 2 << 225 << QList<QPoint>{{34, -1}};
        QTest::newRow("unknown kind")
            << 9 << false << true << QColor(128, 128, 128) << 2 << 300 << QList<QPoint>{};
    }
    void lineShapes() {
        QFETCH(int, kind);
        QFETCH(bool, ifClkOut);
        const TLineShape shape = LineShapeOf(kind, 300, kSlotHeight, ifClkOut);
        QTEST(shape.Drawn, "drawn");
        if (!shape.Drawn) {
            return;
        }
        QTEST(Rgb(shape.Colour), "colour");
        QTEST(shape.PenWidth, "pen");
        QCOMPARE(shape.Y, 6);
        QTEST(shape.EndX, "endX");
        QList<QPoint> arrows;
        for (const TArrow& arrow : shape.Arrows) {
            QCOMPARE(arrow.TipY, 6);
            arrows << QPoint(arrow.TipX, arrow.Dir == TArrowDir::Left ? -1 : 1);
        }
        QTEST(arrows, "arrows");
    }

    void arrowCorners() {
        using TCorners = std::array<std::array<int, 2>, 3>;
        QCOMPARE((TArrow{34, 6, TArrowDir::Left}.Corners()),
                 (TCorners{{{34, 6}, {44, 1}, {44, 11}}}));
        QCOMPARE((TArrow{225, 6, TArrowDir::Right}.Corners()),
                 (TCorners{{{225, 6}, {215, 1}, {215, 11}}}));
    }

    // What each element answers: the hint, the left and the right click.
    void hitTesting_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        using E = TBlkDiagElement;
        using C = TBlkDiagCommand;
        const auto row = [](const char* name, std::pair<int, int> at, E element, const char* hint,
                            C left, C right) {
            QTest::newRow(name) << at.first << at.second << int(element)
                                << QString::fromLatin1(hint) << int(left) << int(right);
        };
        const char* chip = "Right-click to select chip";
        const char* adr = "Right-click to select ADR lines";
        const char* rdy = "Right-click to configure RDY lines";
        const char* ctl = "Right-click to configure CTL lines";
        const char* clock = "Right-click to configure clock";
        row("chip picture", Mid(kChipPicture), E::ChipBlock, chip, C::None, C::Chip);
        row("part number", Mid(kPartNumberText), E::ChipBlock, chip, C::None, C::Chip);
        row("ADR panel", Mid(PanelRect(TSigGroup::Adr)), E::AdrPanel, adr, C::None, C::AdrLines);
        row("ADR lines", Mid(SlotRect(TSigGroup::Adr, 8)), E::AdrLines, adr, C::AdrLines,
            C::AdrLines);
        row("RDY panel", Mid(PanelRect(TSigGroup::Rdy)), E::RdyPanel, rdy, C::None, C::RdyLines);
        row("FIFO flag", Mid(kFifoFlagLabel), E::FifoFlagLabel, rdy, C::RdyLines, C::RdyLines);
        row("internal ready", Mid(kIntReadyLabel), E::IntReadyLabel, rdy, C::None, C::RdyLines);
        row("RDY lines", Mid(SlotRect(TSigGroup::Rdy, 0)), E::RdyLines, rdy, C::RdyLines,
            C::RdyLines);
        row("slave RDY pin", Mid(PinLabelRect(TSigGroup::Rdy, 0)), E::SlaveRdyPin, rdy, C::None,
            C::RdyLines);
        row("CTL panel", Mid(PanelRect(TSigGroup::Ctl)), E::CtlPanel, ctl, C::None, C::CtlLines);
        row("CTL lines", Mid(SlotRect(TSigGroup::Ctl, 5)), E::CtlLines, ctl, C::CtlLines,
            C::CtlLines);
        row("slave CTL pin", Mid(PinLabelRect(TSigGroup::Ctl, 5)), E::SlaveCtlPin, ctl, C::None,
            C::CtlLines);
        row("clock line", {kClockLine.Right() - 2, CentreY(kClockLine)}, E::ClockLine, clock,
            C::Clock, C::Clock);
        row("clock label", {kClockLine.Left + kClockLabelInternalOffset + 2, CentreY(kClockLine)},
            E::ClockLabel, clock, C::None, C::Clock);
        row("lower bus", Mid(kLowerBus), E::LowerBus, "", C::None, C::None);
        row("upper bus", Mid(kUpperBus), E::UpperBus, "Right-click to enable/disable", C::None,
            C::UpperBus);
        row("slave title", Mid(kSlaveTitle), E::SlaveBlock, "Right-click to set Slave label",
            C::None, C::SlaveLabel);
        row("beside the slave", {kSlave.Right() + 5, CentreY(kSlave)}, E::None, "", C::None,
            C::None);
    }
    void hitTesting() {
        QFETCH(int, x);
        QFETCH(int, y);
        TInterfaceConfig config;
        config.FirstShow(); // RYN2 100 pin: 9 ADR, 6 RDY, 6 CTL lines, both busses
        const TBlkDiagState state = DiagramStateOf(config, true, true, 60);
        const TBlkDiagElement element = HitTest(state, x, y);
        QTEST(int(element), "element");
        const TElementAction& action = ActionOf(element);
        QTEST(QString::fromLatin1(action.Hint), "hint");
        QTEST(int(action.Left), "left");
        QTEST(int(action.Right), "right");
    }

    // Elements that are not drawn answer nothing: a hidden chip block, the missing upper bus
    // and ADR group of the 52-pin chip, the pin label of a disabled line; the external clock's
    // label two label widths into the line.
    void hiddenElementsAnswerNothing() {
        TInterfaceConfig config;
        config.FirstShow();
        QCOMPARE(HitTest(DiagramStateOf(config, false, true, 60), CentreX(kChip), CentreY(kChip)),
                 TBlkDiagElement::None);

        config.SetChipIndex(0);
        config.ApplyChipSelection();
        TRdyLinesConfig rdy = config.Rdy();
        QVERIFY(rdy.SetRdyLineEnabled(2, false));
        config.Rdy() = rdy;
        const TBlkDiagState state = DiagramStateOf(config, true, false, 60);
        QCOMPARE(HitTest(state, CentreX(kUpperBus), CentreY(kUpperBus)), TBlkDiagElement::None);
        const TRect adr = SlotRect(TSigGroup::Adr, 0);
        QCOMPARE(HitTest(state, CentreX(adr), CentreY(adr)), TBlkDiagElement::None);
        const TRect pin = PinLabelRect(TSigGroup::Rdy, 2);
        QCOMPARE(HitTest(state, CentreX(pin), CentreY(pin)), TBlkDiagElement::SlaveBlock);
        QVERIFY(state.RdyPinShown[1]);
        QVERIFY(!state.RdyPinShown[2]);
        QCOMPARE(state.ClockLabel,
                 (TRect{kClockLine.Left + 120, kClockLabelY, 60, kClockLabelHeight}));
        QCOMPARE(HitTest(state, kClockLine.Left + 125, CentreY(kClockLine)),
                 TBlkDiagElement::ClockLabel);
        QCOMPARE(HitTest(state, kClockLine.Left + 20, CentreY(kClockLine)),
                 TBlkDiagElement::ClockLine);
    }

    // RYN2 100 pin: navy chip body, blue picture, maroon RDY line with its left arrowhead,
    // green CTL and blue ADR lines, both busses black; a disabled RDY line turns grey.
    void ryn2Drawing() {
        TFixture f(6);
        QImage image = f.Image();
        QCOMPARE(image.pixelColor(kChip.Left + 2, kChip.Top + 2), Rgb(kNavy));
        QCOMPARE(image.pixelColor(kChipPicture.Left + 4, CentreY(kChipPicture)), Rgb(kBlue));
        QCOMPARE(image.pixelColor(kSlave.Left + kSlave.Width - 3, CentreY(kSlave)), Rgb(kNavy));

        const TRect rdy0 = SlotRect(TSigGroup::Rdy, 0);
        QCOMPARE(image.pixelColor(CentreX(rdy0), rdy0.Top + 6), Rgb(kMaroon));
        QCOMPARE(image.pixelColor(CentreX(rdy0), rdy0.Top + 5), Rgb(kMaroon)); // 2 px pen
        QCOMPARE(image.pixelColor(rdy0.Left + 7, rdy0.Top + 6), Rgb(kArrowFill));
        QCOMPARE(image.pixelColor(rdy0.Left + 10, rdy0.Top + 6), Rgb(kArrowOutline));
        QCOMPARE(image.pixelColor(rdy0.Left + 7, rdy0.Top + 1), f.Background()); // outside the head
        const TRect ctl0 = SlotRect(TSigGroup::Ctl, 0);
        QCOMPARE(image.pixelColor(CentreX(ctl0), ctl0.Top + 6), Rgb(kGreen));
        QCOMPARE(image.pixelColor(ctl0.Right() - 6, ctl0.Top + 6), Rgb(kArrowFill));
        const TRect adr8 = SlotRect(TSigGroup::Adr, 8);
        QCOMPARE(image.pixelColor(CentreX(adr8), adr8.Top + 6), Rgb(kBlue));
        QCOMPARE(image.pixelColor(kLowerBus.Left + 4, CentreY(kLowerBus)), Rgb(kBlack));
        QCOMPARE(image.pixelColor(kUpperBus.Left + 4, CentreY(kUpperBus)), Rgb(kBlack));

        TRdyLinesConfig rdy = f.Doc.Config().Rdy();
        QVERIFY(rdy.SetRdyLineEnabled(0, false));
        f.Doc.CommitRdyLinesDialog(rdy);
        image = f.Image();
        QCOMPARE(image.pixelColor(CentreX(rdy0), rdy0.Top + 6), Rgb(kGrey));
        QCOMPARE(image.pixelColor(CentreX(rdy0), rdy0.Top + 5), f.Background()); // 1 px pen
        QCOMPARE(image.pixelColor(rdy0.Left + 7, rdy0.Top + 6), Rgb(kGrey)); // the line, no head
        QCOMPARE(image.pixelColor(rdy0.Left + 10, rdy0.Top + 5), f.Background());
        QVERIFY(!f.View.State().RdyPinShown[0]);
        QVERIFY(f.View.State().RdyPinShown[1]);
    }

    // RYN2 56 pin: no ADR lines, two RDY and three CTL lines; tri-state "Yes" on the 100-pin
    // package turns CTL4 and CTL5 into disabled lines.
    void lineCountsAndTristate() {
        TFixture f(5);
        QImage image = f.Image();
        const auto lineAt = [&](TSigGroup group, int slot) {
            const TRect r = SlotRect(group, slot);
            return image.pixelColor(CentreX(r), r.Top + 6);
        };
        QCOMPARE(lineAt(TSigGroup::Adr, 0), f.Background());
        QCOMPARE(lineAt(TSigGroup::Rdy, 1), Rgb(kMaroon));
        QCOMPARE(lineAt(TSigGroup::Rdy, 2), f.Background());
        QCOMPARE(lineAt(TSigGroup::Ctl, 2), Rgb(kGreen));
        QCOMPARE(lineAt(TSigGroup::Ctl, 3), f.Background());

        f.Doc.CommitChipDialog(ChipWithCode(6));
        TCtrlLinesConfig ctl = f.Doc.Config().Ctl();
        ctl.SetTristatable(true);
        f.Doc.CommitCtrlLinesDialog(ctl);
        image = f.Image();
        QCOMPARE(lineAt(TSigGroup::Ctl, 3), Rgb(kGreen));
        QCOMPARE(lineAt(TSigGroup::Ctl, 4), Rgb(kGrey));
        QCOMPARE(lineAt(TSigGroup::Ctl, 5), Rgb(kGrey));
        QVERIFY(f.View.State().CtlPinShown[3]);
        QVERIFY(!f.View.State().CtlPinShown[4]);
    }

    // The longest slave title, in wide letters, is drawn whole inside the slave block: nothing
    // of it beside the block, and its white text clear of the block's edges.
    void slaveTitleFitsItsBlock() {
        TFixture f(6);
        f.Doc.CommitSlaveLabel("");
        const QImage untitled = f.Image();
        f.Doc.CommitSlaveLabel(std::string(kSlaveLabelMaxLen, 'W'));
        QCOMPARE(f.Doc.Config().GetSlaveLabel().size(), kSlaveLabelMaxLen);
        const QImage titled = f.Image();
        int first = kViewWidth;
        int last = -1;
        for (int y = kSlaveTitle.Top; y < kSlaveTitle.Bottom(); ++y) {
            for (int x = 0; x < kViewWidth; ++x) {
                if (!kSlave.Contains(x, y)) {
                    QVERIFY2(titled.pixel(x, y) == untitled.pixel(x, y),
                             qPrintable(QStringLiteral("title drawn at %1,%2").arg(x).arg(y)));
                } else if (titled.pixelColor(x, y) == Rgb(kWhite)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        QVERIFY2(last >= 0, "no title drawn");
        QVERIFY2(first > kSlave.Left + 1 && last < kSlave.Right() - 2, "title cut at the edges");
    }

    // The longest name a label can show, in the widest Latin-1 letter, fits the label (a name
    // is cut at its label's edge, and the label is what a click finds).
    void namesFitTheirLabels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxLen");
        const auto w = [](const TRect& r) { return r.Width; };
        QTest::newRow("slave RDY pin")
            << w(PinLabelRect(TSigGroup::Rdy, 0)) << static_cast<int>(kRdyNameMaxLen);
        QTest::newRow("slave CTL pin")
            << w(PinLabelRect(TSigGroup::Ctl, 0)) << static_cast<int>(kCtlNameMaxLen);
        QTest::newRow("FIFO flag") << w(kFifoFlagLabel) << static_cast<int>(kRdyNameMaxLen);
        QTest::newRow("internal ready") << w(kIntReadyLabel) << static_cast<int>(kRdyNameMaxLen);
    }
    void namesFitTheirLabels() {
        QFETCH(int, width);
        QFETCH(int, maxLen);
        TFixture f(6);
        QFont font = f.View.font();
        font.setPixelSize(kLabelPixelSize);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (int c = 0x20; c <= 0xFF; ++c) {
            if (c < 0x7F || c >= 0xA0) {
                widest = std::max(widest, metrics.horizontalAdvance(QString(maxLen, QChar(c))));
            }
        }
        QVERIFY2(widest <= width, qPrintable(QStringLiteral("%1 px of name").arg(widest)));
    }

    // The clock line: purple half line without a head, three quarters with one when the clock
    // is driven out, and the external clock's red line with its head's tip at x 34.
    void clockLine() {
        TFixture f(6);
        const int y = kClockLine.Top + 6;
        const int x0 = kClockLine.Left;
        TClkConfig clk = f.Doc.Config().Clk();
        clk.SetIfClkOut(false);
        f.Doc.CommitClockDialog(clk);
        QImage image = f.Image();
        QCOMPARE(image.pixelColor(x0 + 140, y), Rgb(kPurple));
        QCOMPARE(image.pixelColor(x0 + 145, y - 3), f.Background()); // no head at the end
        QCOMPARE(image.pixelColor(x0 + 155, y), f.Background());

        clk.SetIfClkOut(true);
        f.Doc.CommitClockDialog(clk);
        image = f.Image();
        QCOMPARE(image.pixelColor(x0 + 200, y), Rgb(kPurple));
        QCOMPARE(image.pixelColor(x0 + 220, y), Rgb(kArrowFill));
        QCOMPARE(image.pixelColor(x0 + 215, y - 3), Rgb(kArrowOutline));
        QCOMPARE(image.pixelColor(x0 + 230, y), f.Background());

        clk.SelectClkSource(TClkSource::External, true);
        clk.SetExtClkMHz(5);
        f.Doc.CommitClockDialog(clk);
        QCOMPARE(f.Doc.ClockLabel(), "Clk 5 Mhz.");
        image = f.Image();
        QCOMPARE(image.pixelColor(x0 + 20, y), Rgb(kRed));
        QCOMPARE(image.pixelColor(x0 + 38, y), Rgb(kArrowFill));
        QCOMPARE(image.pixelColor(x0 + 44, y), Rgb(kArrowOutline));
        QCOMPARE(image.pixelColor(x0 + 220, y), Rgb(kRed));
        QCOMPARE(image.pixelColor(x0 + 230, y), f.Background());
        const TRect label = f.View.State().ClockLabel;
        QCOMPARE(label.Left, x0 + 2 * label.Width);
    }

    // The upper bus: grey while not in use, black again after the next chip, absent on the
    // 52-pin RYN where only the lower bus is drawn. The chip block waits to be shown.
    void bussesAndChipShown() {
        TFixture f(4);
        const auto upper = [&] {
            return f.Image().pixelColor(kUpperBus.Left + 4, CentreY(kUpperBus));
        };
        QCOMPARE(upper(), Rgb(kBlack));
        f.Doc.SetUseUpperBus(false);
        QCOMPARE(upper(), Rgb(kGrey));
        f.Doc.CommitChipDialog(ChipWithCode(3));
        QCOMPARE(upper(), Rgb(kBlack));
        f.Doc.CommitChipDialog(ChipWithCode(2));
        QCOMPARE(upper(), f.Background());
        QCOMPARE(f.Image().pixelColor(kLowerBus.Left + 4, CentreY(kLowerBus)), Rgb(kBlack));

        f.View.SetChipShown(false);
        QCOMPARE(f.Image().pixelColor(kChip.Left + 2, kChip.Top + 2), f.Background());
    }

    // A hint is the element's text; where there is none no hint stays up.
    void hints() {
        TFixture f(6);
        f.View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.View));
        const auto hintAt = [&](std::pair<int, int> at) {
            const QPoint pos(at.first, at.second);
            QHelpEvent event(QEvent::ToolTip, pos, f.View.mapToGlobal(pos));
            QApplication::sendEvent(&f.View, &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(hintAt(Mid(kChipPicture)), QStringLiteral("Right-click to select chip"));
        QCOMPARE(hintAt(Mid(SlotRect(TSigGroup::Rdy, 1))),
                 QStringLiteral("Right-click to configure RDY lines"));
        hintAt(Mid(kLowerBus));
        QTRY_VERIFY2_WITH_TIMEOUT(!QToolTip::isVisible(), "the hint stayed up", 5000);
    }
};

} // namespace tarv::test

QTEST_MAIN(tarv::test::TBlkDiagTest)
#include "BlkDiagTest.moc"
