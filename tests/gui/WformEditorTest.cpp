// The painted waveform editor driven as a user drives it: mouse presses, moves and releases at
// editor pixels taken from the geometry, the menus and dialogs answered through the scripted
// prompts, and pixels of the rendered editor.

#include "WformDisplayMgrFrame.h"

#include "FakePrompts.h"
#include "ModelTestUtil.h"
#include "WformPaintParams.h"

#include <QImage>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace tarv::test {
namespace {

using G = TEditorGeometry;
constexpr int Ctrl0 = FirstCtrlBand;
constexpr int Ctrl1 = FirstCtrlBand + 1;

// Pointer on the graticule line of a column, in the middle of a band row.
QPoint At(int band, int column) {
    return {GraticuleLineX(column), BandTop(band) + BandHeight / 2};
}

QColor Rgb(TEditorColour colour) {
    return TWformPaintParams::Get().Colour(colour);
}

} // namespace

class TWformEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TDesignDoc> Doc;
    std::unique_ptr<TFakePrompts> Prompts;
    std::unique_ptr<QUndoStack> Undo;
    std::unique_ptr<TWformDisplayMgrFrame> Frame;

    TWform& Wf() { return Doc->BankMgr().CurrentWform(0); }

    QImage Render() {
        QImage image(Frame->size(), QImage::Format_RGB32);
        Frame->render(&image);
        return image;
    }

    void Press(QPoint p) { QTest::mousePress(Frame.get(), Qt::LeftButton, {}, p); }
    void Move(QPoint p) { QTest::mouseMove(Frame.get(), p); }
    void Release(QPoint p) { QTest::mouseRelease(Frame.get(), Qt::LeftButton, {}, p); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        Move(to);
        Release(to);
    }
    void Click(QPoint p) {
        Press(p);
        Release(p);
    }
    void RightClick(QPoint p) { QTest::mouseClick(Frame.get(), Qt::RightButton, {}, p); }

    void ExpectPromptsDone() { QVERIFY2(Prompts->Done(), Prompts->Report().c_str()); }

private slots:
    void init() {
        Doc = std::make_unique<TDesignDoc>();
        Prompts = std::make_unique<TFakePrompts>();
        Undo = std::make_unique<QUndoStack>();
        Frame = std::make_unique<TWformDisplayMgrFrame>(*Doc, 0);
        Frame->SetPrompts(Prompts.get());
        Frame->SetUndoStack(Undo.get());
        Frame->SetBandRows(Doc->BandRows(0));
        Frame->ShowWform();
        Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(Frame.get()));
    }

    void cleanup() {
        Frame.reset();
        Undo.reset();
        Prompts.reset();
        Doc.reset();
    }

    // A fresh waveform: IDLE only, the data and control lines low, the left 29 pixels at the
    // IDLE level; the clock row's pulses; the IDLE marker sky blue.
    void FreshWaveformPixels() {
        const QImage image = Render();
        const int ctrlLow = BandTop(Ctrl0) + G::LevelLowY;
        QCOMPARE(image.pixelColor(G::BandRowLeft + 5, ctrlLow), Rgb(TEditorColour::Blue));
        QCOMPARE(image.pixelColor(G::BandRowLeft + 5, BandTop(Ctrl0) + G::LevelHighY),
                 Rgb(TEditorColour::Silver));
        QCOMPARE(image.pixelColor(G::BandRowLeft + 5, BandTop(DataBand) + G::LevelLowY),
                 Rgb(TEditorColour::Fuchsia));
        QCOMPARE(image.pixelColor(G::LeftIdleMarker.Left + 3, G::LeftIdleMarker.Top + 3),
                 Rgb(TEditorColour::SkyBlue));
        // Clock cell 3: high at y 1 left of its middle, low at y 11 right of it.
        const TRect cell = G::ClockCell(3);
        QCOMPARE(image.pixelColor(cell.Left + 5, cell.Top + 1), QColor(Qt::black));
        QCOMPARE(image.pixelColor(cell.Left + 20, cell.Top + 11), QColor(Qt::black));
        QCOMPARE(image.pixelColor(cell.Left + 20, cell.Top + 1),
                 TWformPaintParams::Get().ButtonFace);
    }

    // The busy waveform of the benchmarks, looked at as a user sees it.
    void BusyWaveformScreenshot() {
        PopulateBusy(Wf());
        Wf().Band(Ctrl0).FindAt(ApLeft(2))->AsCtrl()->Level = CtlLevels::High;
        Frame->WformReplaced();
        const QImage image = Render();
        const QByteArray path = qgetenv("TARV_EDITOR_SCREENSHOT");
        if (!path.isEmpty()) {
            QVERIFY(image.save(QString::fromLocal8Bit(path)));
        }
        // The decision point of column 5 marks its clock cell: a slope instead of the pulse,
        // black mid-way up where a pulse is low.
        const TRect cell = G::ClockCell(5);
        QCOMPARE(image.pixelColor(cell.Left + 14, cell.Top + 6), QColor(Qt::black));
        QCOMPARE(image.pixelColor(cell.Left + 20, cell.Top + 11),
                 TWformPaintParams::Get().ButtonFace);
        // Ctrl0 goes high at column 2: blue at y 1 right of the point.
        QCOMPARE(image.pixelColor(ApLeft(2) + 7 + 12, BandTop(Ctrl0) + G::LevelHighY),
                 Rgb(TEditorColour::Blue));
    }

    void DragMovesPointAndPushesOneCommand() {
        AddPt(Wf(), Ctrl1, 3);
        Wf().DeriveStates();
        Frame->WformReplaced();
        const auto before = Doc->ProjectBytes();
        Press(At(Ctrl1, 3));
        Move(At(Ctrl1, 4));
        Move(At(Ctrl1, 5));
        Release(At(Ctrl1, 5));
        ExpectPromptsDone();
        QVERIFY(Wf().Band(Ctrl1).FindAt(ApLeft(5)) != nullptr);
        QCOMPARE(Undo->count(), 1);
        QCOMPARE(Undo->undoText(), QStringLiteral("Move Action Point"));
        Undo->undo();
        Frame->WformReplaced();
        QVERIFY(Doc->ProjectBytes() == before);
    }
};

} // namespace tarv::test

QTEST_MAIN(tarv::test::TWformEditorTest)
#include "WformEditorTest.moc"
