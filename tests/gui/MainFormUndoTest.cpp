// Undo and redo in the main window: the tab commands recorded as commands whose undo gives back
// the project bytes of before, the Edit menu's captions and keys, and the stack cleared when the
// design is replaced.

#include "CmdWformEdit.h"
#include "DesignerApp.h"
#include "FakePrompts.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "SampleDesign.h"
#include "WformDisplayMgrFrame.h"
#include "WholeFile.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;

using TBytes = std::vector<std::uint8_t>;

} // namespace

class TMainFormUndoTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    // The window showing the sample design with three banks, bank 2 current.
    void OpenSample() {
        TDesignDoc source;
        BuildSampleDesign(source, {.Banks = 3});
        source.SelectBank(2);
        const TBytes bytes = source.ProjectBytes();
        WriteWholeFile(Dir / "p.tvp", std::string(bytes.begin(), bytes.end()));
        Doc().Open((Dir / "p.tvp").string());
        QCOMPARE(Doc().BankMgr().GetCurrentBank(), 2);
    }

private slots:
    void init() {
        QVERIFY(BeginTest());
        MakeForm();
    }

    void cleanup() { EndTest(); }

    // The Edit menu sits between File and Tools; with nothing done its items are disabled.
    void editMenu() {
        QStringList titles;
        for (const QAction* menu : Form->menuBar()->actions()) {
            titles << menu->text();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Tools", "&Help"}));
        auto* edit = Form->findChild<QMenu*>(QStringLiteral("Edit1"));
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->actions(), (QList<QAction*>{Item("EditUndo"), Item("EditRedo")}));
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo"));
        QCOMPARE(Item("EditRedo")->text(), QStringLiteral("Redo"));
        QVERIFY(!Item("EditUndo")->isEnabled());
        QVERIFY(!Item("EditRedo")->isEnabled());
        QVERIFY(Item("EditUndo")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z"))));
        for (const char* key : {"Ctrl+Shift+Z", "Ctrl+Y"}) {
            QVERIFY2(Item("EditRedo")->shortcuts().contains(QKeySequence(QString::fromLatin1(key))),
                     key);
        }
    }

    // Each tab command is one command: undo gives back the project bytes of before, redo those
    // of after, and the Edit items name it.
    void tabCommandsUndoAndRedo_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("changed"); // the waveform the command changes
        QTest::newRow("clear") << "ClearWaveformItem" << 3 << "Clear Waveform" << 2;
        QTest::newRow("copy") << "CopyWaveformItem" << 3 << "Copy Waveform" << 3;
        QTest::newRow("tab label") << "ChangeTabLabel1" << 2 << "Set Tab Label" << 1;
    }
    void tabCommandsUndoAndRedo() {
        QFETCH(QString, item);
        QFETCH(int, tab);
        QFETCH(QString, command);
        QFETCH(int, changed);
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(tab);
        const TBytes before = Doc().ProjectBytes();
        const QString caption = Form->PageCtrl()->tabText(changed + 1);

        if (item == "CopyWaveformItem") {
            Prompts->ExpectCopyDestination(2);
        } else if (item == "ChangeTabLabel1") {
            Prompts->ExpectTabLabel("Relabelled");
        }
        Item(item.toLatin1().constData())->trigger();
        const TBytes after = Doc().ProjectBytes();
        QVERIFY(after != before);
        QCOMPARE(Form->UndoStack().count(), 1);
        QCOMPARE(Item("EditUndo")->text(), "Undo " + command);
        QVERIFY(!Item("EditRedo")->isEnabled());

        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);
        QCOMPARE(Form->PageCtrl()->tabText(changed + 1), caption);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo"));
        QCOMPARE(Item("EditRedo")->text(), "Redo " + command);
        QVERIFY(!Item("EditUndo")->isEnabled());

        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == after);
        QCOMPARE(Item("EditUndo")->text(), "Undo " + command);
        if (item == "ChangeTabLabel1") {
            QCOMPARE(Form->PageCtrl()->tabText(changed + 1), QStringLiteral("Relabelled"));
        }
    }

    // A command that changes nothing (a cancelled dialog, the same label again, a cleared
    // waveform cleared again) leaves nothing to undo.
    void unchangedWaveformRecordsNothing() {
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(2);
        const std::string shown = Form->PageCtrl()->tabText(2).toStdString();
        Prompts->ExpectTabLabel(std::nullopt)
            .ExpectTabLabel(shown)
            .ExpectCopyDestination(std::nullopt);
        Item("ChangeTabLabel1")->trigger();
        Item("ChangeTabLabel1")->trigger();
        Item("CopyWaveformItem")->trigger();
        CheckScript();
        QCOMPARE(Form->UndoStack().count(), 0);
        Item("ClearWaveformItem")->trigger();
        Item("ClearWaveformItem")->trigger();
        QCOMPARE(Form->UndoStack().count(), 1);
    }

    // Several commands are undone newest first and redone oldest first; a command after an undo
    // drops the commands undone.
    void commandsUndoInTurn() {
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(1);
        std::vector<TBytes> states{Doc().ProjectBytes()};
        Prompts->ExpectTabLabel("First").ExpectCopyDestination(0).ExpectTabLabel("Third");
        for (const char* item : {"ChangeTabLabel1", "CopyWaveformItem", "ClearWaveformItem"}) {
            Item(item)->trigger();
            states.push_back(Doc().ProjectBytes());
        }
        QCOMPARE(Form->UndoStack().count(), 3);
        for (std::size_t at = states.size() - 1; at-- > 0;) {
            Item("EditUndo")->trigger();
            QVERIFY2(Doc().ProjectBytes() == states[at], std::to_string(at).c_str());
        }
        QVERIFY(!Item("EditUndo")->isEnabled());
        Item("EditRedo")->trigger();
        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == states[2]);

        Item("ChangeTabLabel1")->trigger();
        CheckScript();
        QCOMPARE(Form->UndoStack().count(), 3);
        QVERIFY(!Item("EditRedo")->isEnabled());
        QCOMPARE(Form->PageCtrl()->tabText(1), QStringLiteral("Third"));
    }

    // Undo of an edit of another bank shows that bank first; the edit of a bank no longer
    // enabled is still put back, in the project that stores every bank.
    void undoInAnotherBank() {
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(3);
        Item("ClearWaveformItem")->trigger();
        const TWformSnapshot cleared(Doc().BankMgr().Wform(2, 2));
        Item("AuxBank")->trigger();
        QCOMPARE(Doc().BankMgr().GetCurrentBank(), 1);

        Item("EditUndo")->trigger();
        QCOMPARE(Doc().BankMgr().GetCurrentBank(), 2);
        QVERIFY(Item("Bank3")->isChecked());
        QVERIFY(!Doc().BankMgr().Wform(2, 2).Band(StatusBand).ActPts().empty());
        Item("EditRedo")->trigger();
        QVERIFY(TWformSnapshot(Doc().BankMgr().Wform(2, 2)) == cleared);

        TProjectProperties props = Doc().ProjectProperties();
        props.EnabledBanks = 1;
        Doc().CommitProjectProperties(props);
        QCOMPARE(Doc().BankMgr().GetCurrentBank(), 0);
        const TBytes oneBank = Doc().ProjectBytes();
        Item("EditUndo")->trigger();
        QCOMPARE(Doc().BankMgr().GetCurrentBank(), 0);
        QVERIFY(!Doc().BankMgr().Wform(2, 2).Band(StatusBand).ActPts().empty());
        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == oneBank);
    }

    // Leaving the tab and Save give the cleared waveform's IDLE levels to the other three; the
    // Clear command takes those changes in, so its undo gives back the bytes of before the clear
    // and no waveform keeps levels of the cleared one.
    void idleLevelsGoWithTheCommand_data() {
        QTest::addColumn<QString>("then");
        QTest::newRow("leave the tab") << "leave";
        QTest::newRow("save") << "save";
    }
    void idleLevelsGoWithTheCommand() {
        QFETCH(QString, then);
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(3);
        const TBytes before = Doc().ProjectBytes();
        Item("ClearWaveformItem")->trigger();
        const TBytes cleared = Doc().ProjectBytes();
        if (then == "leave") {
            Form->PageCtrl()->setCurrentIndex(1);
        } else {
            Item("FileSave")->trigger();
        }
        const TBytes propagated = Doc().ProjectBytes();
        QVERIFY(propagated != cleared); // the other waveforms took the cleared one's levels
        QCOMPARE(Form->UndoStack().count(), 1);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Clear Waveform"));

        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);
        Item("EditRedo")->trigger();
        QVERIFY(Doc().ProjectBytes() == propagated);
        Item("EditUndo")->trigger();
        // The waveforms agree on IDLE again: leaving and saving change nothing.
        Form->PageCtrl()->setCurrentIndex(2);
        Item("FileSave")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);
        QCOMPARE(Form->UndoStack().count(), 1);
        QVERIFY(Item("EditRedo")->isEnabled());
        CheckScript();
    }

    // With nothing recorded before (a file whose waveforms disagree on IDLE, or the edit of
    // another bank before), the levels given away are a command of their own.
    void idleCopyOnItsOwn() {
        TDesignDoc source;
        BuildSampleDesign(source, {.Banks = 3});
        source.SelectBank(2);
        source.SetActiveTab(1);
        TCtrlActPt& idlePoint =
            *source.BankMgr().CurrentWform(0).Band(FirstCtrlBand).RightMost()->AsCtrl();
        idlePoint.Level = idlePoint.Level == CtlLevels::High ? CtlLevels::Low : CtlLevels::High;
        const TBytes disagreeing = source.ProjectBytes();
        WriteWholeFile(Dir / "p.tvp", std::string(disagreeing.begin(), disagreeing.end()));
        Doc().Open((Dir / "p.tvp").string());
        QCOMPARE(Doc().ActiveTab(), 1);
        const TBytes before = Doc().ProjectBytes();

        Form->PageCtrl()->setCurrentIndex(2);
        QVERIFY(Doc().ProjectBytes() != before);
        QCOMPARE(Form->UndoStack().count(), 1);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Copy IDLE Levels"));
        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == before);

        // An edit of another bank takes in no copy of this one.
        Item("AuxBank")->trigger();
        Item("ClearWaveformItem")->trigger();
        Item("Bank3")->trigger();
        const TBytes otherBank = Doc().ProjectBytes();
        Form->PageCtrl()->setCurrentIndex(3);
        QCOMPARE(Form->UndoStack().count(), 2);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Copy IDLE Levels"));
        Item("EditUndo")->trigger();
        QVERIFY(Doc().ProjectBytes() == otherBank);
        QCOMPARE(Item("EditUndo")->text(), QStringLiteral("Undo Clear Waveform"));
    }

    // New, Open and an import replace the design: nothing recorded before can be undone.
    void replacingTheDesignClearsTheStack_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
        QTest::newRow("import") << "import";
        QTest::newRow("open of a missing file") << "missing";
    }
    void replacingTheDesignClearsTheStack() {
        QFETCH(QString, how);
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(1);
        Item("ClearWaveformItem")->trigger();
        Item("EditUndo")->trigger();
        Item("ClearWaveformItem")->trigger(); // the redo lost, a fresh undo
        Form->PageCtrl()->setCurrentIndex(2);
        Item("ClearWaveformItem")->trigger();
        Item("EditUndo")->trigger();
        QVERIFY(Item("EditUndo")->isEnabled());
        QVERIFY(Item("EditRedo")->isEnabled());

        if (how == "new") {
            TChipSelection chip;
            chip.SetChipIndex(1);
            Prompts->ExpectConfirm(true).ExpectChip(chip);
            Item("FileNew")->trigger();
        } else if (how == "open") {
            Prompts->ExpectSaveChanges(false).ExpectOpenName((Dir / "p.tvp").string());
            Item("FileOpen")->trigger();
        } else if (how == "import") {
            TDesignDoc source;
            BuildSampleDesign(source, {.Banks = 2});
            QVERIFY(source.CompileImage().Ok());
            Doc().LoadFromImage(source.Image());
        } else {
            // Nothing is read: the design and its edits stay.
            Prompts->ExpectSaveChanges(false).ExpectOpenName((Dir / "gone.tvp").string());
            Item("FileOpen")->trigger();
        }
        CheckScript();
        const bool replaced = how != "missing";
        QCOMPARE(Form->UndoStack().count(), replaced ? 0 : 2);
        QCOMPARE(Item("EditUndo")->isEnabled(), !replaced);
        QCOMPARE(Item("EditRedo")->isEnabled(), !replaced);
        QCOMPARE(Item("EditUndo")->text(),
                 replaced ? QStringLiteral("Undo") : QStringLiteral("Undo Clear Waveform"));
    }

    // The keys reach the items from the window.
    void keysReachTheItems() {
        OpenSample();
        Form->PageCtrl()->setCurrentIndex(1);
        const TBytes before = Doc().ProjectBytes();
        Item("ClearWaveformItem")->trigger();
        const TBytes after = Doc().ProjectBytes();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));

        // From the window and from the editor that has the focus.
        for (QWidget* target :
             {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(Form->WformFrame(0))}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(Doc().ProjectBytes() == before);
            QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
            QVERIFY(Doc().ProjectBytes() == after);
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(Doc().ProjectBytes() == after);
        }
    }

    // An undo step that fails is shown in the error box and the program goes on.
    void undoErrorIsShown() {
        TWformSnapshot snapshot(Doc().BankMgr().Wform(0, 0));
        Form->UndoStack().push(
            new TCmdWformEdit(Doc(), BankCount, 0, snapshot, snapshot, QStringLiteral("Broken")));
        Prompts->ExpectError();
        QMetaObject::invokeMethod(Item("EditUndo"), &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        CheckScript();
        QVERIFY(Form->isEnabled());
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormUndoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormUndoTest.moc"
