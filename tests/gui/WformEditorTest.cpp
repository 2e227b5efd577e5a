// The painted waveform editor driven as a user drives it: mouse presses, moves and releases at
// editor pixels taken from the geometry, the menus and dialogs answered through the scripted
// prompts, and pixels of the rendered editor.

#include "WformDisplayMgrFrame.h"

#include "EditorPointer.h"
#include "FakePrompts.h"
#include "ModelTestUtil.h"
#include "TarvError.h"
#include "WformPaintParams.h"

#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tarv::test {
namespace {

using G = TEditorGeometry;
using S = TWformEditSession;
constexpr int Ctrl0 = FirstCtrlBand;
constexpr int Ctrl1 = FirstCtrlBand + 1;
constexpr int Ctrl2 = FirstCtrlBand + 2;

QColor Rgb(TEditorColour colour) {
    return TWformPaintParams::Get().Colour(colour);
}

std::vector<int> Columns(const TWform& wf, int band) {
    std::vector<int> out;
    for (const auto& pt : wf.Band(band).ActPts()) {
        out.push_back(pt->Column());
    }
    std::sort(out.begin(), out.end());
    return out;
}

const TPopupItem* FindItem(const std::vector<TPopupItem>& items, const std::string& caption) {
    for (const TPopupItem& item : items) {
        if (item.Caption == caption) {
            return &item;
        }
    }
    return nullptr;
}

// Prompts whose error dialog takes the activation from the editor's window while it is up, as the
// real modal dialog does.
class TActivatingPrompts : public TFakePrompts {
public:
    bool Activated = false; // the stand-in dialog became the active window

    TErrAnswer ShowActPtError(const std::string& message, bool undoButton) override {
        QDialog dialog;
        dialog.show();
        dialog.activateWindow();
        Activated = QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); }, 2000);
        return TFakePrompts::ShowActPtError(message, undoButton);
    }
};

} // namespace

class TWformEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TDesignDoc> Doc;
    std::unique_ptr<TFakePrompts> Prompts;
    std::unique_ptr<QUndoStack> Undo;
    std::unique_ptr<TWformDisplayMgrFrame> Frame;

    TWform& Wf() { return Doc->BankMgr().CurrentWform(0); }

    // Adds points besides the default column-0 ones, as a project read would, and shows them.
    void Start(const std::vector<std::pair<int, int>>& bandColumns) {
        for (const auto& [band, column] : bandColumns) {
            AddPt(Wf(), band, column);
        }
        Wf().DeriveStates();
        Frame->WformReplaced();
    }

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

    bool PromptsDone() const { return Prompts->Done(); }

private slots:
    void init() {
        Doc = std::make_unique<TDesignDoc>();
        Prompts = std::make_unique<TFakePrompts>();
        Undo = std::make_unique<QUndoStack>();
        Frame = std::make_unique<TWformDisplayMgrFrame>(*Doc, 0);
        Frame->SetPrompts(Prompts.get());
        Frame->SetUndoStack(Undo.get());
        Frame->SetTristatable(true);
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

    // ---- Drawing

    // A fresh waveform: the data and control lines low, the left 29 pixels at the IDLE level;
    // the clock row's pulses; the IDLE marker sky blue.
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
        // Hiding the graticule takes its dotted line away between the rows.
        const QPoint dot(GraticuleLineX(4), BandTop(AddrBand) - 4);
        const QColor maroon = TWformPaintParams::Get().Maroon;
        QVERIFY(image.pixelColor(dot) == maroon ||
                image.pixelColor(dot.x(), dot.y() + 1) == maroon);
        Frame->HideGraticule();
        const QImage hidden = Render();
        QCOMPARE(hidden.pixelColor(dot), TWformPaintParams::Get().ButtonFace);
        QCOMPARE(hidden.pixelColor(dot.x(), dot.y() + 1), TWformPaintParams::Get().ButtonFace);
    }

    // The busy waveform of the benchmarks, looked at as a user sees it, with a tri-state control
    // point and a flow state.
    void BusyWaveformPixels() {
        PopulateBusy(Wf());
        Wf().Band(Ctrl0).FindAt(ApLeft(2))->AsCtrl()->Level = CtlLevels::High;
        Wf().Band(Ctrl1).FindAt(ApLeft(3))->AsCtrl()->Level = CtlLevels::TriState;
        TStatePanel* decision = nullptr;
        for (const auto& panel : Wf().States()) {
            if (panel->Rec.Decision != 0) {
                decision = panel.get();
            }
        }
        QVERIFY(decision != nullptr);
        decision->Rec.FlowState = TStateRec::FlowStateBit;
        Frame->WformReplaced();
        const QImage image = Render();
        const QByteArray path = qgetenv("TARV_EDITOR_SCREENSHOT");
        if (!path.isEmpty()) {
            QVERIFY(image.save(QString::fromLocal8Bit(path)));
        }
        // The decision point of column 5 marks its clock cell: a slope instead of the pulse.
        const TRect cell = G::ClockCell(5);
        QCOMPARE(image.pixelColor(cell.Left + 14, cell.Top + 6), QColor(Qt::black));
        QCOMPARE(image.pixelColor(cell.Left + 20, cell.Top + 11),
                 TWformPaintParams::Get().ButtonFace);
        // Ctrl0 high from column 2: blue at y 1 right of the point.
        const int afterPt = ApLeft(2) + ActPtSize + 4;
        QCOMPARE(image.pixelColor(afterPt, BandTop(Ctrl0) + G::LevelHighY),
                 Rgb(TEditorColour::Blue));
        // Ctrl1 tri-stated from column 3: the gray bar.
        QCOMPARE(image.pixelColor(ApLeft(3) + ActPtSize + 4, BandTop(Ctrl1) + G::TriStateBarTop),
                 Rgb(TEditorColour::Gray));
        // The flow state's panel is yellow.
        QCOMPARE(image.pixelColor(decision->Left + 3, StatesRowTop + 3),
                 Rgb(TEditorColour::Yellow));
    }

    // A control level no file should hold: one error, shown after the paint, and the other
    // rows still drawn.
    void BadControlLevelReportedOnce() {
        Start({{Ctrl1, 4}});
        Wf().Band(Ctrl1).FindAt(ApLeft(4))->AsCtrl()->Level = 7;
        Frame->WformReplaced();
        Prompts->ExpectError();
        const QImage image = Render();
        QVERIFY(Prompts->Asked.empty()); // never from inside the paint
        QTRY_VERIFY_WITH_TIMEOUT(PromptsDone(), 5000);
        QCOMPARE(Prompts->TextsOf("Error"), std::vector<std::string>{TBandLevels::BadCtrlLevel});
        Render();
        QCoreApplication::processEvents();
        QCOMPARE(Prompts->Asked.size(), std::size_t{1});
        QCOMPARE(image.pixelColor(G::BandRowLeft + 5, BandTop(Ctrl0) + G::LevelLowY),
                 Rgb(TEditorColour::Blue));
    }

    // ---- Placing

    void PlaceLevelAndAddressPoints_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("value"); // DataCode or Level of the new point
        QTest::newRow("data after a low line drives") << DataBand << int(DataCodes::ActivateSame);
        QTest::newRow("control after low is high") << Ctrl0 << int(CtlLevels::High);
        QTest::newRow("address") << int(AddrBand) << 0;
    }
    void PlaceLevelAndAddressPoints() {
        QFETCH(int, band);
        QFETCH(int, value);
        Start({{Ctrl2, 6}}); // the new points stand left of IDLE
        const auto before = Doc->ProjectBytes();
        Press(At(band, 3) + QPoint(3, 0));
        QCOMPARE(Frame->IndicatorText(), QStringLiteral("t3"));
        Move(At(band, 4));
        Release(At(band, 4));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        const TActPt* placed = Wf().Band(band).FindAt(ApLeft(4));
        QVERIFY(placed != nullptr);
        if (const TDataActPt* d = placed->AsData()) {
            QCOMPARE(int(d->DataCode), value);
        } else if (const TCtrlActPt* c = placed->AsCtrl()) {
            QCOMPARE(int(c->Level), value);
        }
        QCOMPARE(Wf().States().size(), std::size_t{3}); // s0, s1 (col 4), IDLE (col 6)
        QVERIFY(Frame->IndicatorText().isEmpty());
        QCOMPARE(Undo->count(), 1);
        QCOMPARE(Undo->undoText(), QStringLiteral("Place Action Point"));
        Undo->undo();
        QVERIFY(Doc->ProjectBytes() == before);
    }

    // Placing a decision point opens the decision dialog at its fixed place on the screen with
    // both branches on the state it begins; OK stores the terms. Place and dialog are one command.
    void PlaceDecisionPointOpensDialog() {
        Frame->move(150, 100);
        QTRY_VERIFY(Frame->mapToGlobal(QPoint(0, 0)).x() >= 150);
        Start({{Ctrl0, 2}});
        int shownBranch = -1;
        Prompts->ExpectDecision([&](const TStatSpecEdit& edit) {
            shownBranch = edit.Values.BranchOn1;
            TStatSpecValues v = edit.Values;
            v.TermA = 1;
            v.Loop = false;
            return std::optional<TStatSpecValues>(v);
        });
        Click(At(StatusBand, 4));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        // At the screen position of the Status row's Left + 280, Top + 220, wherever the editor
        // stands on the screen.
        QCOMPARE(Prompts->LastDecisionAt.X, 56 + 280);
        QCOMPARE(Prompts->LastDecisionAt.Y, 123 + 220);
        const TStatusActPt* decision = Wf().Band(StatusBand).FindAt(ApLeft(4))->AsStatus();
        QVERIFY(decision != nullptr);
        QCOMPARE(shownBranch, 2); // s0, s1 (col 2), s2 (col 4)
        QCOMPARE(decision->BranchOn0, 2);
        QCOMPARE(decision->TermA, 1);
        QCOMPARE(int(decision->ReExecute), 0);
        QVERIFY(Frame->Session().ClockMarks().Marked(4));
        QCOMPARE(Undo->count(), 1);
    }

    // The refusals of placing: each deletes the new point after its message, and nothing is left
    // to undo.
    void PlacingRefused_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("full"); // eight positions before the click
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // Column 0 right of its point's picture.
        QTest::newRow("data in column 0") << DataBand << ApLeft(0) + ActPtSize + 3 << false
                                          << "Warning" << QString::fromLatin1(S::RedundantActPt);
        QTest::newRow("address at IDLE") << int(AddrBand) << GraticuleLineX(9) << false << "Warning"
                                         << QString::fromLatin1(S::AddrAtIdleDeleted);
        QTest::newRow("a ninth position") << Ctrl2 << GraticuleLineX(10) << true << "ActPtError"
                                          << QString::fromLatin1(S::TooManyStates);
    }
    void PlacingRefused() {
        QFETCH(int, band);
        QFETCH(int, x);
        QFETCH(bool, full);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        std::vector<std::pair<int, int>> points{{Ctrl0, 3}};
        for (int column = 1; full && column <= 7; ++column) {
            points.emplace_back(Ctrl1, column);
        }
        Start(points);
        const auto before = Doc->ProjectBytes();
        if (kind == QLatin1String("Warning")) {
            Prompts->ExpectWarning();
        } else {
            Prompts->ExpectActPtError(TErrAnswer::Undo); // counts as Delete: no Undo offered
        }
        Click(QPoint(x, BandTop(band) + 8));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QCOMPARE(QString::fromStdString(Prompts->Asked.back().Text), text);
        if (kind == QLatin1String("ActPtError")) {
            QVERIFY(!Prompts->LastErrorUndo);
        }
        QVERIFY(Doc->ProjectBytes() == before);
        QCOMPARE(Undo->count(), 0);
    }

    // ---- Dragging

    // A control point dragged across another position: it follows the column under the pointer,
    // the states are derived on release, and one command undoes the whole drag.
    void DragAcrossAPosition() {
        Start({{Ctrl1, 3}, {Ctrl0, 5}});
        const auto before = Doc->ProjectBytes();
        Press(At(Ctrl1, 3));
        for (int column = 4; column <= 7; ++column) {
            Move(At(Ctrl1, column));
            QCOMPARE(Frame->IndicatorText(), QStringLiteral("t%1").arg(column));
        }
        QCOMPARE(Frame->Session().MovingPt()->Column(), 7);
        QCOMPARE(Wf().States()[1]->Left, ApLeft(3) + StateLeftOffset); // derived on release
        Release(At(Ctrl1, 7));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QCOMPARE(Columns(Wf(), Ctrl1), (std::vector<int>{0, 7}));
        QCOMPARE(Wf().States().size(), std::size_t{3}); // s0, s1 (col 5), IDLE (col 7)
        QCOMPARE(Wf().States()[1]->Caption, std::string("s1"));
        QCOMPARE(Wf().States()[1]->Left, ApLeft(5) + StateLeftOffset);
        QCOMPARE(Undo->count(), 1);
        QCOMPARE(Undo->undoText(), QStringLiteral("Move Action Point"));
        Undo->undo();
        QVERIFY(Doc->ProjectBytes() == before);
        // The frame noticed the waveform replaced under it and draws the restored point.
        QCOMPARE(
            Render().pixelColor(ApLeft(3) + 7, BandTop(Ctrl1) + 8),
            TWformPaintParams::Get().Picture(TPointPicture::ActPtFixed).toImage().pixelColor(7, 7));
        Undo->redo();
        QCOMPARE(Columns(Wf(), Ctrl1), (std::vector<int>{0, 7}));
    }

    // A refused drag: onto another point of its band, or to a ninth position. The error dialog
    // offers Undo, which puts the point back; Delete removes it, as one undo command also when
    // the dialog took the activation from the editor's window.
    void DragRefused_data() {
        QTest::addColumn<bool>("full"); // eight positions, column 3 used by Ctrl0 as well
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("activating");
        const QString onto = QString::fromLatin1(S::CannotMove);
        const QString ninth = QString::fromLatin1(S::TooManyStates);
        QTest::newRow("onto a point, undo") << false << 5 << onto << true << false;
        QTest::newRow("onto a point, delete") << false << 5 << onto << false << false;
        QTest::newRow("ninth position, undo") << true << 9 << ninth << true << false;
        QTest::newRow("ninth position, delete") << true << 9 << ninth << false << false;
        QTest::newRow("onto a point, delete, window inactive")
            << false << 5 << onto << false << true;
        QTest::newRow("ninth position, delete, window inactive")
            << true << 9 << ninth << false << true;
    }
    void DragRefused() {
        QFETCH(bool, full);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(bool, undo);
        QFETCH(bool, activating);
        TActivatingPrompts* modal = nullptr;
        if (activating) {
            auto prompts = std::make_unique<TActivatingPrompts>();
            modal = prompts.get();
            Prompts = std::move(prompts);
            Frame->SetPrompts(Prompts.get());
            Frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Frame.get()));
        }
        std::vector<std::pair<int, int>> points{{Ctrl1, 3}, {Ctrl1, 5}};
        for (const int column : {1, 2, 3, 4, 6, 7}) {
            if (full) {
                points.emplace_back(Ctrl0, column);
            }
        }
        Start(points);
        const auto before = Doc->ProjectBytes();
        Prompts->ExpectActPtError(undo ? TErrAnswer::Undo : TErrAnswer::Delete);
        Drag(At(Ctrl1, 3), At(Ctrl1, to));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QCOMPARE(QString::fromStdString(Prompts->TextsOf("ActPtError").at(0)), text);
        QVERIFY(Prompts->LastErrorUndo);
        QVERIFY(modal == nullptr || modal->Activated);
        if (undo) {
            QCOMPARE(Columns(Wf(), Ctrl1), (std::vector<int>{0, 3, 5}));
            QVERIFY(Doc->ProjectBytes() == before);
            QCOMPARE(Undo->count(), 0);
        } else {
            QCOMPARE(Columns(Wf(), Ctrl1), (std::vector<int>{0, 5}));
            QCOMPARE(Undo->undoText(), QStringLiteral("Delete Action Point"));
            Undo->undo();
            QVERIFY(Doc->ProjectBytes() == before);
        }
    }

    // A column-0 point stays where it is; Escape, another bank shown and the tab left during a
    // gesture give the model back.
    void GesturesThatChangeNothing() {
        Start({{Ctrl1, 3}});
        const auto before = Doc->ProjectBytes();
        Drag(At(Ctrl0, 0), At(Ctrl0, 4));
        Press(At(Ctrl1, 3));
        Move(At(Ctrl1, 6));
        QTest::keyClick(Frame.get(), Qt::Key_Escape);
        QVERIFY(!Frame->Session().Dragging());
        Release(At(Ctrl1, 6));
        Press(At(Ctrl0, 8));
        Move(At(Ctrl0, 9));
        Frame->ShowWform(); // another bank shown during the gesture
        QVERIFY(!Frame->Session().Placing());
        Release(At(Ctrl0, 9));
        Press(At(Ctrl1, 3));
        Move(At(Ctrl1, 9));
        Frame->hide(); // the tab left during the gesture
        QVERIFY(!Frame->Session().Dragging());
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(Doc->ProjectBytes() == before);
        QCOMPARE(Undo->count(), 0);
    }

    // The waveform replaced under a drag (an undo by shortcut while the button is held): the
    // gesture is forgotten, nothing dangles, and the release changes nothing.
    void WaveformReplacedDuringDrag() {
        Start({{Ctrl1, 3}});
        const TWformSnapshot snapshot(Wf());
        const auto before = Doc->ProjectBytes();
        Press(At(Ctrl1, 3));
        Move(At(Ctrl1, 6));
        Doc->RestoreWform(0, 0, snapshot); // no WformReplaced: the frame notices by itself
        Move(At(Ctrl1, 7));
        Release(At(Ctrl1, 7));
        Render();
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(!Frame->Session().Dragging());
        QVERIFY(Doc->ProjectBytes() == before);
        QCOMPARE(Undo->count(), 0);
    }

    // ---- Menus

    // What each menu offers, as the flags and the point decide.
    void MenuVisibility_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ryn2");
        QTest::addColumn<bool>("tristatable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("data point, RYN2")
            << DataBand << 3 << true << false
            << "Activate Data|De-activate Data|Same Data|Next FIFO Data |SGLDATAH/L|UDMA_CRCH/L|"
               "Delete";
        QTest::newRow("data point, no RYN2")
            << DataBand << 3 << false << false
            << "Activate Data|De-activate Data|Same Data|Next FIFO Data |Delete";
        QTest::newRow("data point in column 0")
            << DataBand << 0 << false << false
            << "Activate Data|De-activate Data|Same Data|Next FIFO Data ";
        QTest::newRow("control point, tri-state")
            << Ctrl0 << 3 << true << true << "High (1)|Low (0)|Tri-State (z)|&Delete";
        QTest::newRow("control point, no tri-state")
            << Ctrl0 << 3 << true << false << "High (1)|Low (0)|&Delete";
        QTest::newRow("control point in column 0")
            << Ctrl0 << 0 << true << true << "High (1)|Low (0)|Tri-State (z)";
        QTest::newRow("address point") << int(AddrBand) << 3 << true << true << "Delete";
        QTest::newRow("decision point")
            << int(StatusBand) << 3 << true << true << "&Edit...|&Delete";
    }
    void MenuVisibility() {
        QFETCH(int, band);
        QFETCH(int, column);
        QFETCH(bool, ryn2);
        QFETCH(bool, tristatable);
        QFETCH(QString, shown);
        Start({{DataBand, 3}, {AddrBand, 3}, {StatusBand, 3}, {Ctrl0, 3}, {Ctrl1, 6}});
        Frame->SetRyn2(ryn2);
        Frame->SetTristatable(tristatable);
        Prompts->ExpectPopupClosed();
        RightClick(At(band, column));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QCOMPARE(QString::fromStdString(Prompts->TextsOf("Popup").at(0)), shown);
        // Radio items are checkable and the point's value is checked.
        if (band == Ctrl0) {
            const TPopupItem* low = FindItem(Prompts->LastPopup, "Low (0)");
            QVERIFY(low != nullptr && low->Checkable && low->Checked);
        }
        QCOMPARE(Undo->count(), 0);
    }

    // A band row's menu works on the point left of the click; left of column 0 on the band's
    // right-most point.
    void BandRowMenuTarget_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("changedColumn");
        QTest::newRow("between two points") << GraticuleLineX(4) << 2;
        QTest::newRow("left of column 0") << G::BandRowLeft + 4 << 6;
    }
    void BandRowMenuTarget() {
        QFETCH(int, x);
        QFETCH(int, changedColumn);
        Start({{DataBand, 2}, {DataBand, 6}});
        for (const auto& pt : Wf().Band(DataBand).ActPts()) {
            pt->AsData()->DataCode = DataCodes::DeactivateSame;
        }
        Prompts->ExpectPopupItem("Activate Data");
        RightClick(QPoint(x, BandTop(DataBand) + 8));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(FindItem(Prompts->LastPopup, "Delete") != nullptr);
        QVERIFY(!FindItem(Prompts->LastPopup, "Delete")->Visible); // a band row's menu
        for (const auto& pt : Wf().Band(DataBand).ActPts()) {
            const bool changed = pt->Column() == changedColumn;
            QCOMPARE(int(pt->AsData()->DataCode),
                     int(changed ? DataCodes::ActivateSame : DataCodes::DeactivateSame));
        }
        QCOMPARE(Undo->undoText(), QStringLiteral("Change Action Point"));
    }

    // Delete through each point's menu; a decision point's column loses its clock mark.
    void DeleteThroughMenu_data() {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("item");
        QTest::newRow("data") << DataBand << "Delete";
        QTest::newRow("control") << Ctrl0 << "&Delete";
        QTest::newRow("address") << int(AddrBand) << "Delete";
        QTest::newRow("decision") << int(StatusBand) << "&Delete";
    }
    void DeleteThroughMenu() {
        QFETCH(int, band);
        QFETCH(QString, item);
        Start({{band, 4}, {Ctrl1, 6}});
        const auto before = Doc->ProjectBytes();
        QCOMPARE(Frame->Session().ClockMarks().Marked(4), band == StatusBand);
        Prompts->ExpectPopupItem(item.toStdString());
        RightClick(At(band, 4));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(Wf().Band(band).FindAt(ApLeft(4)) == nullptr);
        QVERIFY(!Frame->Session().ClockMarks().Marked(4));
        QCOMPARE(Undo->undoText(), QStringLiteral("Delete Action Point"));
        Undo->undo();
        QVERIFY(Doc->ProjectBytes() == before);
    }

    // "&Edit..." on a decision point: OK stores the dialog's values as one command, Cancel
    // changes nothing.
    void EditDecisionThroughMenu() {
        Start({{StatusBand, 4}, {Ctrl0, 6}});
        Prompts->ExpectPopupItem("&Edit...").ExpectDecision([](const TStatSpecEdit&) {
            return std::optional<TStatSpecValues>();
        });
        RightClick(At(StatusBand, 4));
        QCOMPARE(Undo->count(), 0);
        Prompts->ExpectPopupItem("&Edit...").ExpectDecision([](const TStatSpecEdit& edit) {
            TStatSpecValues v = edit.Values;
            v.LFunc = 2;
            v.BranchOn0 = 7; // IDLE
            return std::optional<TStatSpecValues>(v);
        });
        RightClick(At(StatusBand, 4));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        const TStatusActPt* decision = Wf().Band(StatusBand).FindAt(ApLeft(4))->AsStatus();
        QCOMPARE(decision->LFunc, 2);
        QCOMPARE(decision->BranchOn0, 7);
        QCOMPARE(Undo->count(), 1);
        QCOMPARE(Undo->undoText(), QStringLiteral("Edit Decision Point"));
    }

    // A waveform replaced while the decision dialog or a point's menu is up (the objects of its
    // points are taken again for the restored ones): the answer is dropped, the waveform stays as
    // restored and no command is pushed.
    void AnswerAfterTheWaveformWasReplaced() {
        // Restored: a decision point in column 2, and Ctrl0 points in columns 3 and 5.
        TWform other;
        Show(other);
        AddPt(other, StatusBand, 2);
        AddPt(other, Ctrl0, 3);
        AddPt(other, Ctrl0, 5);
        other.DeriveStates();
        const TWformSnapshot restored(other);

        Start({{StatusBand, 4}, {Ctrl0, 6}, {Ctrl1, 3}});
        Prompts->ExpectPopupItem("&Edit...").ExpectDecision([&](const TStatSpecEdit& edit) {
            Doc->RestoreWform(0, 0, restored);
            TStatSpecValues v = edit.Values;
            v.LFunc = 2;
            return std::optional<TStatSpecValues>(v);
        });
        RightClick(At(StatusBand, 4));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(TWformSnapshot(Wf()) == restored);
        QCOMPARE(Undo->count(), 0);

        Start({{Ctrl1, 3}});
        Prompts->ExpectPopup([&](std::span<const TPopupItem> items) {
            Doc->RestoreWform(0, 0, restored);
            for (std::size_t k = 0; k < items.size(); ++k) {
                if (items[k].Caption == "High (1)") {
                    return std::optional<std::size_t>(k);
                }
            }
            return std::optional<std::size_t>();
        });
        RightClick(At(Ctrl1, 3));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QVERIFY(TWformSnapshot(Wf()) == restored);
        QCOMPARE(Undo->count(), 0);
    }

    // ---- State panels and read-outs

    // A release over a state panel opens its properties; IDLE has none.
    void StatePanelOpensProperties() {
        Start({{Ctrl0, 2}, {Ctrl0, 5}});
        Click(QPoint(ApLeft(8) + 20, StatesRowTop + 8)); // IDLE: nothing asked
        QVERIFY(Prompts->Asked.empty());
        // The panel's hint is its tool tip.
        const QPoint s1(ApLeft(3) + 20, StatesRowTop + 8);
        QHelpEvent help(QEvent::ToolTip, s1, Frame->mapToGlobal(s1));
        QCoreApplication::sendEvent(Frame.get(), &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("3 cycles"));
        QCOMPARE(Frame->toolTipDuration(), 5000); // the program's hint time
        Prompts->ExpectStateProps([](const TStatePropsEdit& edit, const TInterfaceConfig&) {
            TStatePropsEdit out = edit;
            out.IntTrigger = true;
            return std::optional<TStatePropsEdit>(out);
        });
        Click(QPoint(ApLeft(3) + 20, StatesRowTop + 8));
        QVERIFY2(PromptsDone(), Prompts->Report().c_str());
        QCOMPARE(Prompts->TextsOf("StateProps"), std::vector<std::string>{"s1 Properties"});
        QCOMPARE(int(Wf().States()[1]->Rec.IntTrigger), 1);
        QCOMPARE(Undo->undoText(), QStringLiteral("Edit State Properties"));
    }

    // The read-outs follow the pointer: at 48 MHz three columns from the nearest point on the
    // left the Delta T box shows 62 ns.
    void ReadoutsFollowThePointer() {
        Start({{Ctrl0, 2}});
        Move(At(Ctrl1, 5) + QPoint(2, 0)); // right of the line: column 5 itself
        QCOMPARE(Frame->DeltaTText(), QStringLiteral("   62"));
        QCOMPARE(Frame->IndicatorText(), QStringLiteral("t5"));
        Move(QPoint(300, G::SettingsStrip.Top - 10)); // the background below the rows
        QVERIFY(Frame->IndicatorText().isEmpty());
        QVERIFY(Frame->DeltaTText().isEmpty());

        // Leaving the editor, and the waveform replaced under the pointer (Clear, Copy, undo),
        // take them away as well.
        Move(At(Ctrl1, 5) + QPoint(2, 0));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(Frame.get(), &leave);
        QVERIFY(Frame->IndicatorText().isEmpty());
        QVERIFY(Frame->DeltaTText().isEmpty());
        Move(At(Ctrl1, 4) + QPoint(2, 0));
        QVERIFY(!Frame->DeltaTText().isEmpty());
        Frame->WformReplaced();
        QVERIFY(Frame->IndicatorText().isEmpty());
        QVERIFY(Frame->DeltaTText().isEmpty());
    }

    // The clock word sets the cycle times; a frequency out of range changes nothing; an
    // inverted clock draws the indicator red.
    void ClockWord() {
        Start({{Ctrl0, 2}});
        Frame->SetClock((11u << 16) | 0x100u); // 11 MHz, inverted
        Move(At(Ctrl1, 3) + QPoint(2, 0));
        QCOMPARE(Frame->DeltaTText(), QStringLiteral("   91"));
        QVERIFY_THROWS_EXCEPTION(TTarvError, Frame->SetClock(49u << 16));
        QCOMPARE(Frame->Geometry().PeriodPs(), 90909);
        const QImage image = Render();
        bool red = false;
        for (int x = G::Indicator.Left; x < G::Indicator.Right(); ++x) {
            for (int y = G::Indicator.Top; y < G::Indicator.Bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                red = red || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
            }
        }
        QVERIFY(red);
    }
};

} // namespace tarv::test

QTEST_MAIN(tarv::test::TWformEditorTest)
#include "WformEditorTest.moc"
