// The waveform editors in the main window: each on its tab, bound to its waveform of the current
// bank, following bank changes, band rows, CTL names, clock and grid; their questions asked
// through the window's prompts, and each kind of edit undone and redone from the Edit menu.

#include "DesignerApp.h"
#include "EditorPointer.h"
#include "FakePrompts.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "SampleDesign.h"
#include "WformDisplayMgrFrame.h"
#include "WholeFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<std::uint8_t>;
constexpr int Ctrl1 = FirstCtrlBand + 1;

TChipSelection ChipItem(int index) {
    TChipSelection chip;
    chip.SetChipIndex(index);
    return chip;
}

// A project file of the sample design with `banks` enabled banks, bank `current` shown.
void WriteSample(const fs::path& path, const TSampleOptions& options, int current,
                 bool grid = true) {
    TDesignDoc source;
    BuildSampleDesign(source, options);
    source.SelectBank(current);
    TProjectProperties props = source.ProjectProperties();
    props.ShowGrid = grid;
    source.CommitProjectProperties(props);
    const TBytes bytes = source.ProjectBytes();
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Counts the paint events of the widgets it is installed on.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

} // namespace

class TMainFormEditorTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    TWformDisplayMgrFrame* Frame(int wf) const { return Form->WformFrame(wf); }

    // Every editor shows its waveform of the current bank with the bank's caption.
    void CheckBound() {
        const TWformBankMgr& banks = Doc().BankMgr();
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QCOMPARE(Frame(wf)->Wform(), &Doc().BankMgr().CurrentWform(wf));
            QCOMPARE(Frame(wf)->BoundBank(), banks.GetCurrentBank());
            QCOMPARE(Frame(wf)->BankLabel(), banks.GetBankName());
            QCOMPARE(Frame(wf)->BandRows(), Doc().BandRows(wf));
        }
    }

    // The editor in front offers the single-data and CRC data codes only for the RYN2 family,
    // and "Tri-State (z)" only while the CTL lines can be tri-stated.
    void CheckMenusOffered(int wf) {
        QVERIFY(Frame(wf)->isVisible());
        const auto offers = [&](int band, const char* caption) {
            Prompts->ExpectPopupClosed();
            Click(wf, At(band, 0), Qt::RightButton);
            CheckScript();
            return std::any_of(
                Prompts->LastPopup.begin(), Prompts->LastPopup.end(),
                [&](const TPopupItem& item) { return item.Visible && item.Caption == caption; });
        };
        QCOMPARE(offers(DataBand, "SGLDATAH/L"), Doc().Config().IsRyn2Chip());
        QCOMPARE(offers(DataBand, "UDMA_CRCH/L"), Doc().Config().IsRyn2Chip());
        for (int band = FirstCtrlBand; band < BandCount; ++band) {
            if ((Frame(wf)->BandRows() >> band & 1u) != 0) {
                QCOMPARE(offers(band, "Tri-State (z)"), Doc().Config().Ctl().IsTristatable());
                break;
            }
        }
    }

    void OpenSample(int banks, int current, bool grid = true) {
        WriteSample(Dir / "p.tvp", {.Banks = banks}, current, grid);
        Doc().Open((Dir / "p.tvp").string());
    }

    // Every editor in step with the document: bound to its waveform of the current bank, with
    // the configured band rows, the CTL names as row labels, the tri-state and chip-family
    // choices, the clock, the grid, the bank label and the tab caption; every point of a shown
    // row is drawn; each editor paints from the model.
    void CheckInStep() {
        CheckBound();
        const TInterfaceConfig& config = Doc().Config();
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            TWformDisplayMgrFrame* frame = Frame(wf);
            QCOMPARE(frame->BandRows(), ConfiguredBandRows(config));
            QCOMPARE(frame->Tristatable(), config.Ctl().IsTristatable());
            QCOMPARE(frame->Ryn2(), config.IsRyn2Chip());
            QCOMPARE(frame->Geometry().PeriodPs(),
                     TEditorGeometry::ClockPeriodPs(Doc().ClockMHz()));
            QCOMPARE(frame->Geometry().ClockInverted(), Doc().ClockInverted());
            QCOMPARE(frame->GraticuleShown(), Doc().ShowGrid());
            for (int line = 0; line < CtrlBandCount; ++line) {
                QCOMPARE(frame->CtrlBandRow(line)->Label(), config.Ctl().CtlName(line));
            }
            QCOMPARE(Form->PageCtrl()->tabText(wf + 1).toStdString(),
                     std::string(Doc().TabCaption(wf + 1)));
            for (int band = 0; band < BandCount; ++band) {
                if ((frame->BandRows() >> band & 1u) == 0) {
                    continue;
                }
                for (const auto& pt : frame->Wform()->Band(band).ActPts()) {
                    QVERIFY2(pt->Visible, qPrintable(QStringLiteral("editor %1 band %2 point at %3")
                                                         .arg(wf)
                                                         .arg(band)
                                                         .arg(pt->Left)));
                }
            }
            QVERIFY(!frame->grab().isNull());
        }
    }

    // The window shown with waveform tab `tab` in front.
    void ShowTab(int tab) {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        Form->PageCtrl()->setCurrentIndex(tab);
        QVERIFY(Frame(tab - 1)->isVisible());
    }

    void Click(int wf, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Frame(wf), button, {}, at);
    }
    void Drag(int wf, QPoint from, QPoint to) {
        QTest::mousePress(Frame(wf), Qt::LeftButton, {}, from);
        QTest::mouseMove(Frame(wf), to);
        QTest::mouseRelease(Frame(wf), Qt::LeftButton, {}, to);
    }

private slots:
    void init() {
        QVERIFY(BeginTest());
        MakeForm();
    }

    void cleanup() { EndTest(); }

    // One editor per waveform tab, at (0, 4) of its sheet, showing the current bank: at the
    // start, after Open, a bank chosen, Clear, Copy and their undo.
    void editorsShowTheCurrentBank() {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QCOMPARE(Frame(wf)->parentWidget(), Form->PageCtrl()->widget(wf + 1));
            QCOMPARE(Frame(wf)->pos(), QPoint(0, 4));
            QCOMPARE(Frame(wf)->WformIndex(), wf);
        }
        CheckBound();
        QCOMPARE(Frame(0)->BankLabel(), std::string("Primary Bank"));

        OpenSample(3, 2);
        CheckBound();
        QCOMPARE(Frame(3)->BankLabel(), std::string("Bank 3"));
        Item("AuxBank")->trigger();
        CheckBound();
        QCOMPARE(Frame(1)->BankLabel(), std::string("Aux Bank"));

        Form->PageCtrl()->setCurrentIndex(3);
        Item("ClearWaveformItem")->trigger();
        CheckBound();
        QVERIFY(Frame(2)->Wform()->Band(StatusBand).ActPts().empty());
        Prompts->ExpectCopyDestination(0);
        Item("CopyWaveformItem")->trigger();
        Item("EditUndo")->trigger();
        Item("EditUndo")->trigger();
        CheckScript();
        CheckBound();
        QVERIFY(!Frame(2)->Wform()->Band(StatusBand).ActPts().empty());

        // Properties that disable the bank shown bring the editors back to the primary bank.
        TProjectProperties props = Doc().ProjectProperties();
        props.EnabledBanks = 1;
        Doc().CommitProjectProperties(props);
        CheckBound();
        QCOMPARE(Frame(0)->BankLabel(), std::string("Primary Bank"));
    }

    // The band rows, the CTL names as row labels, the tri-state choice and the chip family
    // follow the configuration in all four editors.
    void editorsFollowTheConfiguration() {
        Form->show(); // the chip's lines are laid out at the first show
        TCtrlLinesConfig ctl = Doc().Config().Ctl();
        QVERIFY(ctl.SetCtlLineEnabled(2, false));
        ctl.SetCtlName(0, "RD#");
        ctl.SetTristatable(true);
        Doc().CommitCtrlLinesDialog(ctl);
        CheckBound();
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QCOMPARE(Frame(wf)->CtrlBandRow(0)->Label(), std::string("RD#"));
            QCOMPARE(Frame(wf)->CtrlBandRow(1)->Label(), ctl.CtlName(1));
            QVERIFY(!Frame(wf)->CtrlBandRow(2)->Shown());
            QVERIFY(Frame(wf)->CtrlBandRow(1)->Shown());
            QVERIFY(Frame(wf)->Tristatable());
            QVERIFY(Frame(wf)->Ryn2());
        }

        // New with a chip of the older family and no choice of tri-state.
        TChipSelection chip;
        chip.SetChipIndex(1);
        Prompts->ExpectConfirm(true).ExpectChip(chip);
        Item("FileNew")->trigger();
        CheckScript();
        CheckBound();
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QVERIFY(!Frame(wf)->Ryn2());
            QCOMPARE(Frame(wf)->Tristatable(), Doc().Config().Ctl().IsTristatable());
            QCOMPARE(Frame(wf)->CtrlBandRow(0)->Label(), Doc().Config().Ctl().CtlName(0));
        }
    }

    // The clock word reaches every editor; the grid follows Properties, Open and New.
    void clockAndGrid() {
        TClkConfig clk = Doc().Config().Clk();
        clk.SetClkFreqIdx(0);
        clk.SetInvertClk(true);
        Doc().CommitClockDialog(clk);
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QCOMPARE(Frame(wf)->Geometry().PeriodPs(), 33333);
            QVERIFY(Frame(wf)->Geometry().ClockInverted());
            QVERIFY(Frame(wf)->GraticuleShown());
        }

        TProjectProperties props = Doc().ProjectProperties();
        props.ShowGrid = false;
        Doc().CommitProjectProperties(props);
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QVERIFY(!Frame(wf)->GraticuleShown());
        }
        TChipSelection chip;
        chip.SetChipIndex(4);
        Prompts->ExpectConfirm(true).ExpectChip(chip);
        Item("FileNew")->trigger();
        CheckScript();
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QVERIFY(Frame(wf)->GraticuleShown());
            QCOMPARE(Frame(wf)->Geometry().PeriodPs(),
                     TEditorGeometry::ClockPeriodPs(Doc().ClockMHz()));
            QCOMPARE(Frame(wf)->Geometry().ClockInverted(), Doc().ClockInverted());
        }
        OpenSample(1, 0, false);
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QVERIFY(!Frame(wf)->GraticuleShown());
        }
    }

    // The editors ask through the window's prompts, also once they were replaced.
    void editorsAskThroughTheWindowsPrompts() {
        ShowTab(2);
        Prompts->ExpectPopupClosed();
        Click(1, At(DataBand, 4), Qt::RightButton);
        CheckScript();

        TFakePrompts other;
        Form->SetPrompts(&other);
        other.ExpectPopupClosed();
        Click(1, At(DataBand, 4), Qt::RightButton);
        QVERIFY2(other.Done(), other.Report().c_str());
        QVERIFY(Prompts->Done());
        Form->SetPrompts(Prompts.get());
    }

    // An undo while a point is dragged drops the drag first, also when the undo is about
    // another waveform: the point goes back and the release that follows records nothing.
    void undoDuringADrag() {
        constexpr int wf = 1;
        ShowTab(wf + 1);
        Click(wf, At(Ctrl1, 3));
        const TBytes placed = Doc().ProjectBytes();
        Prompts->ExpectCopyDestination(0); // onto waveform 0
        Item("CopyWaveformItem")->trigger();
        QCOMPARE(Form->UndoStack().count(), 2);

        QTest::mousePress(Frame(wf), Qt::LeftButton, {}, At(Ctrl1, 3));
        QTest::mouseMove(Frame(wf), At(Ctrl1, 4));
        QVERIFY(Frame(wf)->Session().Dragging());
        Item("EditUndo")->trigger();
        QVERIFY(!Frame(wf)->Session().Dragging());
        QTest::mouseRelease(Frame(wf), Qt::LeftButton, {}, At(Ctrl1, 4));
        QCOMPARE(Form->UndoStack().count(), 2);
        QCOMPARE(Form->UndoStack().index(), 1);
        QVERIFY(Doc().ProjectBytes() == placed);
        CheckScript();
    }

    // After every command the editors are in step with the document (CheckInStep). A command
    // repaints the editor in front when what it shows changed, and not otherwise; a cancelled
    // dialog changes nothing and repaints nothing. `repaint`: 1 must, 0 must not, -1 the editor
    // is no longer in front.
    void editorsInStepAfterEachCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("repaint");
        QTest::addColumn<bool>("unchanged");
        const auto row = [](const char* command, int repaint, bool unchanged = false) {
            QTest::newRow(command) << QString::fromLatin1(command) << repaint << unchanged;
        };
        row("chip 56 pin", 1);
        row("chip RYN", 1);
        row("chip cancelled", 0, true);
        row("clock", 1);
        row("clock cancelled", 0, true);
        row("adr", 1);
        row("adr cancelled", 0, true);
        row("rdy", 0);
        row("rdy cancelled", 0, true);
        row("ctl", 1);
        row("ctl cancelled", 0, true);
        row("slave", 0);
        row("new", 1);
        row("new not confirmed", 0, true);
        row("new chip cancelled", 0, true);
        row("open", 1);
        row("open cancelled", 0, true);
        row("import", -1);
        row("bank", 1);
        row("clear", 1);
        row("clear undone", 1);
        row("copy", 0);
        row("copy cancelled", 0, true);
        row("tab label", 0);
        row("tab label cancelled", 0, true);
        row("properties", 1);
        row("properties cancelled", 0, true);
        row("wfselect", 0);
        row("wfselect cancelled", 0, true);
        row("save", 0);
        row("tab change", -1);
    }
    void editorsInStepAfterEachCommand() {
        QFETCH(QString, command);
        QFETCH(int, repaint);
        QFETCH(bool, unchanged);
        OpenSample(3, 2);
        ShowTab(3);
        CheckInStep();
        const TBytes before = Doc().ProjectBytes();
        QCoreApplication::processEvents();
        TPaintCounter painted;
        Frame(2)->installEventFilter(&painted);

        const std::string c = command.toStdString();
        if (c == "chip 56 pin" || c == "chip RYN" || c == "chip cancelled") {
            Prompts->ExpectChip(c == "chip cancelled"
                                    ? std::nullopt
                                    : std::optional(ChipItem(c == "chip RYN" ? 1 : 3)));
            Form->DeviceBtnOnClickHandler();
        } else if (c == "clock" || c == "clock cancelled") {
            Prompts->ExpectClock([&](const TInterfaceConfig& config) -> std::optional<TClkConfig> {
                TClkConfig clk = config.Clk();
                clk.SelectClkSource(TClkSource::External, config.IsRyn2Chip());
                clk.SetExtClkMHz(12);
                clk.SetInvertClk(true);
                return c == "clock" ? std::optional(clk) : std::nullopt;
            });
            Form->ClockPropOnClickHandler();
        } else if (c == "adr" || c == "adr cancelled") {
            Prompts->ExpectAdrLines([&](TAddrLinesConfig adr) -> std::optional<TAddrLinesConfig> {
                adr.EnableAllAdrLines(false);
                return c == "adr" ? std::optional(adr) : std::nullopt;
            });
            Form->AddrLinesPropOnClickHandler();
        } else if (c == "rdy" || c == "rdy cancelled") {
            Prompts->ExpectRdyLines([&](TRdyLinesConfig rdy) -> std::optional<TRdyLinesConfig> {
                rdy.SetRdyLineEnabled(1, false);
                rdy.SetRdyName(0, "EF#");
                return c == "rdy" ? std::optional(rdy) : std::nullopt;
            });
            Form->RdyLinesPropOnClickHandler();
        } else if (c == "ctl" || c == "ctl cancelled") {
            Prompts->ExpectCtlLines([&](TCtrlLinesConfig ctl) -> std::optional<TCtrlLinesConfig> {
                ctl.SetCtlLineEnabled(1, false);
                ctl.SetCtlName(0, "RD#");
                ctl.SetTristatable(true);
                return c == "ctl" ? std::optional(ctl) : std::nullopt;
            });
            Form->CtrlLinesPropOnClickHandler();
        } else if (c == "slave") {
            Prompts->ExpectSlaveLabel([](const std::string&) { return std::string("Sync FIFO"); });
            Form->SlaveChipFrameClick();
        } else if (c == "new" || c == "new not confirmed" || c == "new chip cancelled") {
            Prompts->ExpectConfirm(c != "new not confirmed");
            if (c != "new not confirmed") {
                Prompts->ExpectChip(c == "new" ? std::optional(ChipItem(1)) : std::nullopt);
            }
            Item("FileNew")->trigger();
        } else if (c == "open" || c == "open cancelled") {
            const fs::path other = Dir / "other.tvp";
            WriteSample(other, {.Banks = 2, .ChipIndex = 3, .Tristatable = true}, 1, false);
            Prompts->ExpectSaveChanges(false).ExpectOpenName(
                c == "open" ? std::optional(other.string()) : std::nullopt);
            Item("FileOpen")->trigger();
        } else if (c == "import") {
            TDesignDoc source;
            BuildSampleDesign(source, {.Banks = 1, .ChipIndex = 2});
            QVERIFY(source.CompileImage().Ok());
            Doc().LoadFromImage(source.Image());
        } else if (c == "bank") {
            Item("AuxBank")->trigger();
        } else if (c == "clear" || c == "clear undone") {
            Item("ClearWaveformItem")->trigger();
            if (c == "clear undone") {
                Item("EditUndo")->trigger();
            }
        } else if (c == "copy" || c == "copy cancelled") {
            Prompts->ExpectCopyDestination(c == "copy" ? std::optional(0) : std::nullopt);
            Item("CopyWaveformItem")->trigger();
        } else if (c == "tab label" || c == "tab label cancelled") {
            Prompts->ExpectTabLabel(c == "tab label" ? std::optional<std::string>("Burst Read")
                                                     : std::nullopt);
            Item("ChangeTabLabel1")->trigger();
        } else if (c == "properties" || c == "properties cancelled") {
            TProjectProperties props = Doc().ProjectProperties();
            props.EnabledBanks = 1;
            props.ShowGrid = false;
            Prompts->ExpectProperties(c == "properties" ? std::optional(props) : std::nullopt);
            Item("Properties")->trigger();
        } else if (c == "wfselect" || c == "wfselect cancelled") {
            Prompts->ExpectWfSelect(c == "wfselect"
                                        ? std::optional(std::array<int, WformsPerBank>{3, 2, 1, 0})
                                        : std::nullopt);
            Item("ConfigureWFSELECT1")->trigger();
        } else if (c == "save") {
            Doc().SetProjectPath((Dir / "saved.tvp").string());
            Item("FileSave")->trigger();
        } else if (c == "tab change") {
            Form->PageCtrl()->setCurrentIndex(1);
        } else {
            QFAIL("unknown command");
        }
        CheckScript();
        QCoreApplication::processEvents();
        Frame(2)->removeEventFilter(&painted);
        if (repaint == 1) {
            QVERIFY(painted.Paints > 0);
        } else if (repaint == 0) {
            QCOMPARE(painted.Paints, 0);
        }
        if (unchanged) {
            QVERIFY(Doc().ProjectBytes() == before);
        }
        CheckInStep();
        if (Doc().HasTabPopup()) {
            CheckMenusOffered(Doc().ActiveTab() - 1);
        }
    }

    // A menu command given by its keys while a point is dragged (Save here) drops the drag
    // first: the file holds the point where it was before the press, not a position that the
    // release has not checked yet, and the release that follows changes nothing.
    void commandDuringADragDropsIt() {
        constexpr int wf = 1;
        ShowTab(wf + 1);
        Click(wf, At(Ctrl1, 3));
        const fs::path path = Dir / "p.tvp";
        Doc().SetProjectPath(path.string());
        Item("FileSave")->trigger();
        const TBytes placed = Doc().ProjectBytes();
        const int commands = Form->UndoStack().count();

        QTest::mousePress(Frame(wf), Qt::LeftButton, {}, At(Ctrl1, 3));
        QTest::mouseMove(Frame(wf), At(Ctrl1, 9));
        QVERIFY(Frame(wf)->Session().Dragging());
        QTest::keyClick(Frame(wf), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!Frame(wf)->Session().Dragging());
        const std::string saved = ReadWholeFile(path);
        QVERIFY(TBytes(saved.begin(), saved.end()) == placed);
        QTest::mouseRelease(Frame(wf), Qt::LeftButton, {}, At(Ctrl1, 9));
        QVERIFY(Doc().ProjectBytes() == placed);
        QCOMPARE(Form->UndoStack().count(), commands);
        QVERIFY(Frame(wf)->Wform()->Band(Ctrl1).FindAt(ApLeft(3)) != nullptr);
        CheckScript();
    }

    // Leaving a tab gives its IDLE levels to the other waveforms; the edit that changed them
    // takes those changes in: its undo gives back the project bytes of before, with the other
    // waveforms' levels as they were, and its redo those of after the tab was left.
    void undoAfterTheIdlePropagation() {
        constexpr int wf = 2;
        ShowTab(wf + 1);
        const TBytes before = Doc().ProjectBytes();
        Click(wf, At(Ctrl1, 5)); // the row's IDLE level becomes High
        Form->PageCtrl()->setCurrentIndex(1);
        const TBytes left = Doc().ProjectBytes();
        const auto idleLevel = [&](int w) {
            return Doc().BankMgr().CurrentWform(w).Band(Ctrl1).RightMost()->AsCtrl()->Level;
        };
        QCOMPARE(idleLevel(0), CtlLevels::High);
        QCOMPARE(Form->UndoStack().count(), 1);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Place Action Point"));

        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);
        QCOMPARE(idleLevel(0), CtlLevels::Low);
        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == left);
        // Coming back records nothing more.
        Form->PageCtrl()->setCurrentIndex(wf + 1);
        QCOMPARE(Form->UndoStack().count(), 1);
        CheckScript();
    }

    // Each kind of editor edit is one command: the Edit items name it, undo gives back the
    // project bytes of before, redo those of after.
    void editorEditsUndoFromTheEditMenu_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::newRow("place") << "place"
                               << "Place Action Point";
        QTest::newRow("move") << "move"
                              << "Move Action Point";
        QTest::newRow("delete") << "delete"
                                << "Delete Action Point";
        QTest::newRow("change") << "change"
                                << "Change Action Point";
        QTest::newRow("decision") << "decision"
                                  << "Edit Decision Point";
        QTest::newRow("state") << "state"
                               << "Edit State Properties";
    }
    void editorEditsUndoFromTheEditMenu() {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        constexpr int wf = 2;
        ShowTab(wf + 1);
        // A control point in column 3 and a decision point in column 6 to work on.
        Click(wf, At(Ctrl1, 3));
        Prompts->ExpectDecision([](const TStatSpecEdit& edit) { return edit.Values; });
        Click(wf, At(StatusBand, 6));
        CheckScript();
        QVERIFY(Frame(wf)->Wform()->Band(Ctrl1).FindAt(ApLeft(3)) != nullptr);
        QVERIFY(Frame(wf)->Wform()->Band(StatusBand).FindAt(ApLeft(6)) != nullptr);
        const int setUp = Form->UndoStack().count();

        const TBytes before = Doc().ProjectBytes();
        if (kind == "place") {
            Click(wf, At(Ctrl1, 8));
        } else if (kind == "move") {
            Drag(wf, At(Ctrl1, 3), At(Ctrl1, 4));
        } else if (kind == "delete") {
            Prompts->ExpectPopupItem("&Delete");
            Click(wf, At(Ctrl1, 3), Qt::RightButton);
        } else if (kind == "change") {
            Prompts->ExpectPopupItem("Low (0)");
            Click(wf, At(Ctrl1, 3), Qt::RightButton);
        } else if (kind == "decision") {
            Prompts->ExpectPopupItem("&Edit...").ExpectDecision([](const TStatSpecEdit& edit) {
                TStatSpecValues values = edit.Values;
                values.Loop = !values.Loop;
                values.TermA = 1;
                return std::optional(values);
            });
            Click(wf, At(StatusBand, 6), Qt::RightButton);
        } else {
            Prompts->ExpectStateProps([](const TStatePropsEdit& edit, const TInterfaceConfig&) {
                TStatePropsEdit changed = edit;
                changed.IntTrigger = !changed.IntTrigger;
                return std::optional(changed);
            });
            Click(wf, AtState(3));
        }
        CheckScript();
        const TBytes after = Doc().ProjectBytes();
        QVERIFY(after != before);
        QCOMPARE(Form->UndoStack().count(), setUp + 1);
        QCOMPARE(Item("EditUndo")->text(), "Undo " + command);

        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);
        QCOMPARE(Item("EditRedo")->text(), "Redo " + command);
        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == after);
        // The editor goes on editing the waveform put back.
        Item("EditUndo")->trigger();
        Click(wf, At(Ctrl1, 10));
        CheckScript();
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Place Action Point"));
        QVERIFY(Frame(wf)->Wform()->Band(Ctrl1).FindAt(ApLeft(10)) != nullptr);
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormEditorTest.moc"
