// A user's way through the Designer: a new project, a FIFO read waveform drawn with the mouse on
// its tab, a decision point and a flow state set in their dialogs, the export through the real
// export plug-in, and the file compared with what tarvc exports for the saved project; then every
// edit undone from the Edit menu.

#include "DesignerApp.h"
#include "EditorPointer.h"
#include "FakePrompts.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ModalDriver.h"
#include "TarvcRun.h"
#include "WformDisplayMgrFrame.h"
#include "WholeFile.h"

#include <QAction>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
constexpr int Ctrl0 = FirstCtrlBand;
constexpr int FifoRead = 2; // the waveform of the "FIFO Read" tab

} // namespace

class TMainFormFlowTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Form->WformFrame(FifoRead), button, {}, at);
    }

private slots:
    void init() { QVERIFY(BeginTest()); }
    void cleanup() { EndTest(); }

    void drawExportAndUndo() {
        MakeForm({(Dir / "none.tvp").string()}, TARV_BIN_DIR);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));

        TChipSelection chip;
        chip.SetChipIndex(4);
        Prompts->ExpectConfirm(true).ExpectChip(chip);
        Item("FileNew")->trigger();
        CheckScript();
        Form->PageCtrl()->setCurrentIndex(FifoRead + 1);
        QCOMPARE(Form->PageCtrl()->tabText(FifoRead + 1), QStringLiteral("FIFO Read"));
        TWformDisplayMgrFrame* frame = Form->WformFrame(FifoRead);
        QVERIFY(frame->isVisible());
        const TWform& wform = *frame->Wform();
        const TWformSnapshot fresh(wform);

        // The read strobe low from column 0 and high again from column 5; the data taken from
        // column 1, the next FIFO word at column 3, released at column 5.
        Click(At(Ctrl0, 5));
        Click(At(DataBand, 1));
        Click(At(DataBand, 5));
        Click(At(DataBand, 3));
        Prompts->ExpectPopupItem("Next FIFO Data ");
        Click(At(DataBand, 3), Qt::RightButton);
        CheckScript();
        QCOMPARE(wform.Band(Ctrl0).FindAt(ApLeft(5))->AsCtrl()->Level, CtlLevels::High);
        const std::pair<int, int> codes[] = {{1, 1}, {3, 3}, {5, 2}};
        for (const auto& [column, code] : codes) {
            QCOMPARE(int(wform.Band(DataBand).FindAt(ApLeft(column))->AsData()->DataCode), code);
        }

        // A decision point at column 2: go on while the FIFO flag says so, else back to IDLE.
        Prompts->ExpectDecision([](const TStatSpecEdit& edit) {
            TStatSpecValues values = edit.Values;
            values.TermA = static_cast<int>(edit.TermList().size()) - 2; // the FIFO flag
            values.TermB = values.TermA;
            values.LFunc = 1;
            values.BranchOn1 = 3;
            values.BranchOn0 = 7;
            return std::optional(values);
        });
        Click(At(StatusBand, 2));
        CheckScript();
        const TActPt* decision = wform.Band(StatusBand).FindAt(ApLeft(2));
        QVERIFY(decision != nullptr);
        QCOMPARE(int(decision->AsStatus()->BranchOn0), 7);

        // The decision state becomes the waveform's flow state.
        Prompts->ExpectStateProps([](const TStatePropsEdit& edit, const TInterfaceConfig&) {
            TStatePropsEdit changed = edit;
            if (changed.FlowStateEnabled) {
                changed.SetFlowStateChecked(true);
            }
            return std::optional(changed);
        });
        Click(AtState(2));
        CheckScript();
        const int flowIndex = wform.StateIndexAt(ApLeft(2) + StateLeftOffset);
        QVERIFY((wform.States()[static_cast<std::size_t>(flowIndex)]->Rec.FlowState & 0x80) != 0);

        const QByteArray shot = qgetenv("TARV_FLOW_SCREENSHOT");
        if (!shot.isEmpty()) {
            QVERIFY(Form->grab().save(QString::fromLocal8Bit(shot)));
        }

        // The export through the real plug-in, its save dialog answered with a deadline.
        const QString target = QString::fromStdString((Dir / "TARV.c").string());
        TModalDriver driver;
        driver.Expect<QFileDialog>("the export's save dialog", [&](QFileDialog* dialog) {
            const QString why = EnterFileName(dialog, target, target);
            driver.AcceptLater(dialog);
            return why;
        });
        PlugInItem("Export to TARV.c file")->trigger();
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        CheckScript();

        const fs::path project = Dir / "fifo.tvp";
        Prompts->ExpectSaveName(project.string());
        Item("FileSave")->trigger();
        CheckScript();
        QVERIFY(Tarvc({"export", project.string(), "-o", (Dir / "ref.c").string()}));
        const std::string written = ReadWholeFile(Dir / "TARV.c");
        QVERIFY(!written.empty());
        QVERIFY(written == ReadWholeFile(Dir / "ref.c"));

        // Every edit undone, newest first, gives back the waveform of the new project.
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Edit State Properties"));
        while (Item("EditUndo")->isEnabled()) {
            Item("EditUndo")->trigger();
        }
        QVERIFY(TWformSnapshot(wform) == fresh);
        QCOMPARE(Form->UndoStack().count(), 7);
        CheckScript();
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormFlowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormFlowTest.moc"
