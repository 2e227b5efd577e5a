// The waveform editor widget on a busy waveform (eight positions, points in all nine bands): a
// full repaint rendered offscreen, one drag step (a mouse move and the repaint of the point and
// the read-outs), and one release (the derivation, the undo command and the repaint that follow).
#include "WformDisplayMgrFrame.h"

#include "AllocationCount.h"
#include "ModelTestUtil.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace tarv {
namespace {

using bench::AllocationCounter;

// Counts the paints of the editor, so that a benchmark can tell that the repaint it asked for
// ran.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

// An editor, shown offscreen, on the busy waveform.
struct TBusyEditor {
    TDesignDoc Doc;
    QUndoStack Undo;
    TWformDisplayMgrFrame Frame{Doc, 0};
    TPaintCounter Counter;
    TActPt* Moving = nullptr; // the control point of the last position

    TBusyEditor() {
        Undo.setUndoLimit(50);
        Frame.SetUndoStack(&Undo);
        Frame.SetBandRows(AllBandsMask);
        Frame.ShowWform();
        Moving = test::PopulateBusy(Doc.BankMgr().CurrentWform(0));
        Frame.WformReplaced();
        Frame.installEventFilter(&Counter);
        Frame.show();
        Settle();
    }

    // Runs what is posted, the repaint included.
    static void Settle() { QCoreApplication::processEvents(); }

    void Send(QEvent::Type type, int column, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF pos(GraticuleLineX(column) + 2, BandTop(Moving->BandIndex()) + 8);
        QMouseEvent event(type, pos, Frame.mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame, &event);
    }
    void Press(int column) {
        Send(QEvent::MouseButtonPress, column, Qt::LeftButton, Qt::LeftButton);
    }
    void Move(int column) { Send(QEvent::MouseMove, column, Qt::NoButton, Qt::LeftButton); }
    void Release(int column) {
        Send(QEvent::MouseButtonRelease, column, Qt::LeftButton, Qt::NoButton);
    }
};

// The whole editor painted into an image.
void BM_Editor_FullRepaint(benchmark::State& state) {
    TBusyEditor editor;
    QImage image(editor.Frame.size(), QImage::Format_ARGB32_Premultiplied);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        editor.Frame.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Editor_FullRepaint)->Unit(benchmark::kMicrosecond);

// One mouse move of a drag: the point follows to the next column, the point's old and new places
// and the read-outs are repainted.
void BM_Editor_DragStep(benchmark::State& state) {
    TBusyEditor editor;
    editor.Press(12);
    TBusyEditor::Settle();
    const int paintsBefore = editor.Counter.Paints;
    int step = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        editor.Move((step++ & 1) != 0 ? 12 : 14);
        TBusyEditor::Settle();
    }
    if (editor.Counter.Paints == paintsBefore || !editor.Frame.Session().Dragging()) {
        state.SkipWithError("the drag step did not repaint");
    }
}
BENCHMARK(BM_Editor_DragStep)->Unit(benchmark::kMicrosecond);

// The release of a drag to a free column: derivation, IDLE rules, undo command, repaint. The press
// and the move before it are not timed.
void BM_Editor_Release(benchmark::State& state) {
    TBusyEditor editor;
    int step = 0;
    int moved = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        state.PauseTiming();
        const int from = (step & 1) != 0 ? 14 : 12;
        const int to = (step & 1) != 0 ? 12 : 14;
        ++step;
        editor.Press(from);
        editor.Move(to);
        TBusyEditor::Settle();
        state.ResumeTiming();
        editor.Release(to);
        TBusyEditor::Settle();
        moved += editor.Moving->Column() == to ? 1 : 0;
    }
    if (moved != step || editor.Undo.count() == 0) {
        state.SkipWithError("the release did not move the point");
    }
}
BENCHMARK(BM_Editor_Release)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarv

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
