// The main window as a user meets it: its menus, tabs and titles, the bank items and the tab
// popup, the clock label, and the project commands answered through the scripted prompts.

#include "MainForm.h"
#include "BlkDiagRender.h"
#include "DesignerApp.h"
#include "FakePrompts.h"
#include "MainFormFixture.h"
#include "SampleDesign.h"
#include "WholeFile.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;

// The project file of the sample design with `banks` banks; its current bank is `current`.
std::string SampleProjectBytes(int banks, int current = 0) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = banks});
    doc.SelectBank(current);
    const auto bytes = doc.ProjectBytes();
    return std::string(bytes.begin(), bytes.end());
}

TChipSelection ChipItem(int index) {
    TChipSelection chip;
    chip.SetChipIndex(index);
    return chip;
}

} // namespace

class TMainFormTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    QMenu* Menu(const char* name) const {
        auto* menu = Form->findChild<QMenu*>(QString::fromLatin1(name));
        if (menu == nullptr) {
            qFatal("no menu %s", name);
        }
        return menu;
    }
    QStringList Captions(const QMenu* menu) const {
        QStringList captions;
        for (const QAction* action : menu->actions()) {
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return captions;
    }
    QStringList TabTexts() const {
        QStringList texts;
        for (int tab = 0; tab < Form->PageCtrl()->count(); ++tab) {
            texts << Form->PageCtrl()->tabText(tab);
        }
        return texts;
    }
    // Runs a menu item as the event loop runs it, so that an error it raises reaches the
    // application's error box.
    void TriggerQueued(const char* name) {
        QAction* action = Item(name);
        QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }
    // The clock label's text, and the colour drawn at its top left corner.
    QString ClockText() const { return QString::fromStdString(Form->Doc().ClockLabel()); }
    QColor ClockLabelBackground() const {
        const TRect label = Form->BlockDiagram()->State().ClockLabel;
        return RenderBlkDiag(*Form->BlockDiagram()).pixelColor(label.Left + 1, label.Top + 1);
    }

private slots:
    void init() {
        QVERIFY(BeginTest());
        MakeForm();
    }

    void cleanup() { EndTest(); }

    void menusHoldTheirItems() {
        QCOMPARE(Form->menuBar()->actions().size(), 4); // File, Edit, Tools, Help
        QCOMPARE(Menu("File1")->title(), QStringLiteral("&File"));
        QCOMPARE(Captions(Menu("File1")),
                 QStringList({"&New . . .", "&Open . . .", "&Save", "Save &As . . .", "-",
                              "Properties . . .", "-", "E&xit"}));
        QCOMPARE(Menu("Tools1")->title(), QStringLiteral("&Tools"));
        QCOMPARE(Captions(Menu("Tools1")),
                 QStringList({"Select Waveform Bank ", "Map Waveforms to WFSELECT . . .", "-",
                              "PlugIn 1"}));
        QVERIFY(!Item("PlugInMenuItem")->isVisible());
        QCOMPARE(Captions(Menu("SelectWaveformBank1")),
                 QStringList({"Primary Bank", "Aux Bank", "Bank 3", "Bank 4", "Bank 5", "Bank 6",
                              "Bank 7", "Bank 8"}));
        QCOMPARE(Menu("Help1")->title(), QStringLiteral("&Help"));
        QCOMPARE(Captions(Menu("Help1")),
                 QStringList({"This &Tool", "This &Project", "General &TARV", "-", "About . . ."}));

        // The standard shortcuts beside the File items; Ctrl+F belongs to the menu's title.
        const std::pair<const char*, QKeySequence::StandardKey> keys[] = {
            {"FileNew", QKeySequence::New},
            {"FileOpen", QKeySequence::Open},
            {"FileSave", QKeySequence::Save},
            {"FileSaveAs", QKeySequence::SaveAs},
            {"FileExit", QKeySequence::Quit}};
        for (const auto& [name, key] : keys) {
            const QList<QKeySequence> standard = QKeySequence::keyBindings(key);
            QVERIFY2(!Item(name)->shortcut().isEmpty(), name);
            if (!standard.isEmpty()) {
                QCOMPARE(Item(name)->shortcuts(), standard);
            }
        }
        auto* fileShortcut = Form->findChild<QShortcut*>(QStringLiteral("FileMenuShortcut"));
        QVERIFY(fileShortcut != nullptr);
        QCOMPARE(fileShortcut->key(), QKeySequence(QStringLiteral("Ctrl+F")));

        // Eight radio items, "Primary Bank" checked, only the enabled banks choosable.
        QActionGroup* group = Item("PrimaryBank")->actionGroup();
        QVERIFY(group != nullptr);
        QVERIFY(group->isExclusive());
        QCOMPARE(group->actions().size(), 8);
        QVERIFY(Item("PrimaryBank")->isChecked());
        for (int bank = 0; bank < BankCount; ++bank) {
            QCOMPARE(group->actions()[bank]->isEnabled(), bank == 0);
            QCOMPARE(group->actions()[bank]->data().toInt(), bank);
        }
    }

    void fileShortcutOpensTheFileMenu() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        QTest::keyClick(Form.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(Menu("File1")->isVisible(), "the File menu did not open", 5000);
        Menu("File1")->close();
    }

    void windowAtStart() {
        QCOMPARE(Form->windowTitle(), QStringLiteral("Varnel TARV Designer"));
        QCOMPARE(Form->height(), 540);
        QCOMPARE(Form->minimumSize(), Form->maximumSize());
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((Form->geometry().center() - centre).manhattanLength() <= 2);
        QCOMPARE(TabTexts(), QStringList({"Block Diagram", "Single Read", "Single Write",
                                          "FIFO Read", "FIFO Write"}));
        for (int tab = 0; tab < 5; ++tab) {
            QCOMPARE(Form->PageCtrl()->tabBar()->tabData(tab).toInt(), tab);
        }
        QCOMPARE(Form->PageCtrl()->currentIndex(), 1);
        QVERIFY(Form->IsTabPopupAttached());
        QCOMPARE(Captions(Form->TabPopup()),
                 QStringList({"Set Tab Label ...", "Clear waveform", "Copy waveform . . ."}));
        QCOMPARE(ClockText(), QStringLiteral("Clk 48 Mhz."));
    }

    // The clock label on the Block Diagram page: black on the button colour, or the button
    // colour on black when inverted.
    void clockLabelColours() {
        const QColor face = Form->BlockDiagram()->palette().color(QPalette::Button);
        QCOMPARE(ClockLabelBackground(), face);

        TClkConfig clk = Form->Doc().Config().Clk();
        clk.SetClkFreqIdx(0);
        clk.SetInvertClk(true);
        Form->Doc().CommitClockDialog(clk);
        QCOMPARE(ClockText(), QStringLiteral("nClk 30 Mhz."));
        QCOMPARE(ClockLabelBackground(), QColor(Qt::black));
    }

    // A bank chosen from the Tools menu is shown; the popup follows the active tab, also when
    // the bank is chosen while the Block Diagram tab is active.
    void bankChoiceAndTabPopup() {
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(3));
        Form->Doc().OpenProjectFile((Dir / "p.tvp").string());
        QVERIFY(Item("Bank3")->isEnabled());
        QVERIFY(!Item("Bank4")->isEnabled());

        Item("Bank3")->trigger();
        QVERIFY(Item("Bank3")->isChecked());
        QVERIFY(!Item("PrimaryBank")->isChecked());
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 2);
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            QCOMPARE(Form->PageCtrl()->tabText(wf + 1),
                     QString::fromStdString(Form->Doc().BankMgr().GetWformName(2, wf)));
        }
        QVERIFY(Form->IsTabPopupAttached());

        Form->PageCtrl()->setCurrentIndex(0);
        QCOMPARE(Form->Doc().ActiveTab(), 0);
        QVERIFY(!Form->IsTabPopupAttached());
        Item("AuxBank")->trigger();
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 1);
        QVERIFY(!Form->IsTabPopupAttached());
        QCOMPARE(Form->PageCtrl()->currentIndex(), 0);

        Form->PageCtrl()->setCurrentIndex(4);
        QCOMPARE(Form->Doc().ActiveTab(), 4);
        QVERIFY(Form->IsTabPopupAttached());

        // An import from a waveform tab of another bank: "Primary Bank" checked, the block
        // diagram in front and no popup.
        TDesignDoc source;
        BuildSampleDesign(source, {.Banks = 3});
        QVERIFY(source.CompileImage().Ok());
        Form->Doc().LoadFromImage(source.Image());
        QVERIFY(Item("PrimaryBank")->isChecked());
        QVERIFY(!Item("AuxBank")->isChecked());
        QCOMPARE(Form->PageCtrl()->currentIndex(), 0);
        QVERIFY(!Form->IsTabPopupAttached());
        CheckScript();
    }

    void newProject_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("chipOk");
        QTest::newRow("OK twice") << true << true;
        QTest::newRow("cancel at the question") << false << false;
        QTest::newRow("cancel at the chip") << true << false;
    }
    void newProject() {
        QFETCH(bool, confirm);
        QFETCH(bool, chipOk);
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(3, 2));
        Form->Doc().Open((Dir / "p.tvp").string());
        const auto before = Form->Doc().ProjectBytes();
        const QString titleBefore = Form->windowTitle();

        Prompts->ExpectConfirm(confirm);
        if (confirm) {
            Prompts->ExpectChip(chipOk ? std::optional(ChipItem(1)) : std::nullopt);
        }
        Item("FileNew")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("Confirm"),
                 std::vector<std::string>{"CAUTION!  This action will clear the current project."});
        if (!(confirm && chipOk)) {
            QVERIFY(Form->Doc().ProjectBytes() == before);
            QCOMPARE(Form->windowTitle(), titleBefore);
            return;
        }
        QCOMPARE(Form->windowTitle(), QStringLiteral("Varnel TARV Designer"));
        QVERIFY(Form->Doc().ProjectPath().empty());
        QCOMPARE(Form->Doc().Config().Chip().ChipIndex(), 1);
        QCOMPARE(ClockText(), QStringLiteral("Clk 48 Mhz."));
        QVERIFY(Item("PrimaryBank")->isChecked());
        QVERIFY(!Item("AuxBank")->isEnabled());
        QCOMPARE(TabTexts(), QStringList({"Block Diagram", "Single Read", "Single Write",
                                          "FIFO Read", "FIFO Write"}));
    }

    // Open: the "Save?" offer with the file name only, the dialog in the program folder, the
    // file's current bank checked and shown, the project title.
    void openShowsTheFilesBank() {
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(8, 3));
        Form->show();
        QCOMPARE(Form->OpenDialogFolder(), Dir.string());
        Prompts->ExpectSaveChanges(false).ExpectOpenName((Dir / "p.tvp").string());
        Item("FileOpen")->trigger();
        CheckScript();
        // The start-up named the missing sample project of the program folder.
        QCOMPARE(Prompts->TextsOf("SaveChanges"), std::vector<std::string>{"fifo.tvp"});
        QCOMPARE(Prompts->TextsOf("OpenName"), std::vector<std::string>{Dir.string()});
        QVERIFY(Item("Bank4")->isChecked());
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 3);
        QCOMPARE(Form->windowTitle(), QString::fromStdString("Varnel TARV Designer  [ " +
                                                             (Dir / "p.tvp").string() + " ]"));

        // "Yes - Save" saves first; cancelling the Open dialog then changes nothing more.
        Form->Doc().SetTabLabel(1, "Saved first");
        Prompts->ExpectSaveChanges(true).ExpectOpenName(std::nullopt);
        Item("FileOpen")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("SaveChanges").back(), std::string("p.tvp"));
        const auto bytes = Form->Doc().ProjectBytes();
        QVERIFY(ReadWholeFile(Dir / "p.tvp") == std::string(bytes.begin(), bytes.end()));
        QCOMPARE(Form->PageCtrl()->tabText(1), QStringLiteral("Saved first"));
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 3);

        // A file that disappeared before it was read: nothing is loaded, yet it names the
        // project and the title shows it.
        Prompts->ExpectSaveChanges(false).ExpectOpenName((Dir / "gone.tvp").string());
        Item("FileOpen")->trigger();
        CheckScript();
        QVERIFY(Form->Doc().ProjectBytes() == bytes);
        QCOMPARE(Form->Doc().ProjectPath(), (Dir / "gone.tvp").string());
        QCOMPARE(Form->windowTitle(), QString::fromStdString("Varnel TARV Designer  [ " +
                                                             (Dir / "gone.tvp").string() + " ]"));
    }

    // A damaged file: the reader's message in the error box, through the event loop, and the
    // design, path and title as they were.
    void openDamagedFileChangesNothing() {
        WriteWholeFile(Dir / "good.tvp", SampleProjectBytes(2, 1));
        Form->Doc().Open((Dir / "good.tvp").string());
        const auto before = Form->Doc().ProjectBytes();
        const QString title = Form->windowTitle();
        const std::string bytes = SampleProjectBytes(2);
        WriteWholeFile(Dir / "bad.tvp", bytes.substr(0, bytes.size() / 2));

        Prompts->ExpectSaveChanges(false).ExpectOpenName((Dir / "bad.tvp").string()).ExpectError();
        TriggerQueued("FileOpen");
        CheckScript();
        QVERIFY(!Prompts->TextsOf("Error").front().empty());
        QVERIFY(Form->Doc().ProjectBytes() == before);
        QCOMPARE(Form->windowTitle(), title);
        QCOMPARE(Form->Doc().ProjectPath(), (Dir / "good.tvp").string());
    }

    // Save with a path writes there and keeps the title; without one it is Save As, whose dialog
    // starts in the project's folder.
    void saveAndSaveAs() {
        Prompts->ExpectSaveName((Dir / "a.tvp").string());
        Item("FileSave")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("SaveName"), std::vector<std::string>{""});
        QVERIFY(fs::exists(Dir / "a.tvp"));
        const QString title =
            QString::fromStdString("Varnel TARV Designer  [ " + (Dir / "a.tvp").string() + " ]");
        QCOMPARE(Form->windowTitle(), title);

        Form->Doc().SetTabLabel(1, "Renamed");
        Item("FileSave")->trigger();
        CheckScript();
        QCOMPARE(Form->windowTitle(), title);
        const auto written = ReadWholeFile(Dir / "a.tvp");
        const auto bytes = Form->Doc().ProjectBytes();
        QVERIFY(written == std::string(bytes.begin(), bytes.end()));

        fs::create_directories(Dir / "sub");
        Prompts->ExpectSaveName((Dir / "sub" / "b.tvp").string());
        Item("FileSaveAs")->trigger();
        Prompts->ExpectSaveName(std::nullopt);
        Item("FileSaveAs")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("SaveName"),
                 (std::vector<std::string>{"", Dir.string(), (Dir / "sub").string()}));
        QCOMPARE(Form->Doc().ProjectPath(), (Dir / "sub" / "b.tvp").string());
    }

    // A failed save shows the reason and leaves the old file whole. The failed Save As has
    // already named the project, while the title still shows the old name.
    void failedSaveShowsTheReason() {
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(1));
        Form->Doc().Open((Dir / "p.tvp").string());
        const QString title = Form->windowTitle();
        const std::string before = ReadWholeFile(Dir / "p.tvp");
        Prompts->ExpectSaveName((Dir / "missing" / "q.tvp").string()).ExpectError();
        TriggerQueued("FileSaveAs");
        CheckScript();
        QVERIFY(!fs::exists(Dir / "missing"));
        QCOMPARE(ReadWholeFile(Dir / "p.tvp"), before);
        QCOMPARE(Form->Doc().ProjectPath(), (Dir / "missing" / "q.tvp").string());
        QCOMPARE(Form->windowTitle(), title);
    }

    // Exit: "Save?" for a named project, the Save dialog for an unnamed one; "No - Exit" and a
    // cancelled dialog still end the program.
    void exitFlows_data() {
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("save");
        QTest::newRow("named, Yes - Save") << true << true;
        QTest::newRow("named, No - Exit") << true << false;
        QTest::newRow("unnamed, saved") << false << true;
        QTest::newRow("unnamed, cancelled") << false << false;
    }
    void exitFlows() {
        QFETCH(bool, named);
        QFETCH(bool, save);
        const fs::path path = Dir / "p.tvp";
        Form->show();
        Form->Doc().SetProjectPath({});
        if (named) {
            WriteWholeFile(path, SampleProjectBytes(1));
            Form->Doc().Open(path.string());
            Prompts->ExpectSaveChanges(save);
        } else {
            Prompts->ExpectSaveName(save ? std::optional(path.string()) : std::nullopt);
        }
        Form->Doc().SetTabLabel(2, "Edited");
        QSignalSpy ended(Form.get(), &TMainForm::ProgramEnded);
        Item("FileExit")->trigger();
        CheckScript();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!Form->isVisible());
        const bool written = save && fs::exists(path);
        QCOMPARE(written, save);
        if (save) {
            const auto bytes = Form->Doc().ProjectBytes();
            QVERIFY(ReadWholeFile(path) == std::string(bytes.begin(), bytes.end()));
        }
    }

    // When the save that Exit or the close started fails, the error is shown and the program
    // goes on with the design as it was.
    void failedSaveAtExitKeepsRunning_data() {
        QTest::addColumn<bool>("byClose");
        QTest::newRow("Exit") << false;
        QTest::newRow("close") << true;
    }
    void failedSaveAtExitKeepsRunning() {
        QFETCH(bool, byClose);
        Form->show();
        Form->Doc().SetProjectPath({});
        Form->Doc().SetTabLabel(1, "Keep me");
        QSignalSpy ended(Form.get(), &TMainForm::ProgramEnded);
        Prompts->ExpectSaveName((Dir / "gone" / "p.tvp").string()).ExpectError();
        if (byClose) {
            QVERIFY(!Form->close());
        } else {
            TriggerQueued("FileExit");
        }
        CheckScript();
        QCOMPARE(ended.count(), 0);
        QVERIFY(Form->isVisible());
        QCOMPARE(Form->PageCtrl()->tabText(1), QStringLiteral("Keep me"));

        // The failed Save As named the project; the next close offers to save it, and "No - Exit"
        // ends the program.
        Prompts->ExpectSaveChanges(false);
        QVERIFY(Form->close());
        CheckScript();
        QCOMPARE(Prompts->TextsOf("SaveChanges"), std::vector<std::string>{"p.tvp"});
        QCOMPARE(ended.count(), 1);
    }

    // Properties: the dialog shows the project's values; OK applies the bank count (the shown
    // bank falls back to bank 0 when it is no longer enabled), Cancel changes nothing.
    void properties() {
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(8, 5));
        Form->Doc().Open((Dir / "p.tvp").string());
        QVERIFY(Item("Bank6")->isChecked());
        Prompts->ExpectProperties(std::nullopt);
        Item("Properties")->trigger();
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 5);

        Prompts->ExpectProperties(TProjectProperties{false, false, 3});
        Item("Properties")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("Properties"),
                 (std::vector<std::string>{"8 grid debug", "8 grid debug"}));
        QCOMPARE(Form->Doc().BankMgr().GetCurrentBank(), 0);
        QVERIFY(Item("PrimaryBank")->isChecked());
        QVERIFY(Item("Bank3")->isEnabled());
        for (const char* name : {"Bank4", "Bank5", "Bank6", "Bank7", "Bank8"}) {
            QVERIFY2(!Item(name)->isEnabled(), name);
        }
        QVERIFY(!Form->Doc().ShowGrid());
    }

    // WFSELECT lists the current tab captions with the map; OK commits the chosen map.
    void mapWfSelect() {
        Form->Doc().SetTabLabel(1, "Relabelled");
        Prompts->ExpectWfSelect(std::nullopt).ExpectWfSelect(std::array<int, 4>{0, 0, 3, 2});
        Item("ConfigureWFSELECT1")->trigger();
        QCOMPARE(Form->Doc().BankMgr().GetWfSelect(1), 1);
        Item("ConfigureWFSELECT1")->trigger();
        CheckScript();
        QCOMPARE(Prompts->TextsOf("WfSelect").front(),
                 std::string("Relabelled=0,Single Write=1,FIFO Read=2,FIFO Write=3"));
        const int expected[] = {0, 0, 3, 2};
        for (int kind = 0; kind < 4; ++kind) {
            QCOMPARE(Form->Doc().BankMgr().GetWfSelect(kind), expected[kind]);
        }
    }

    // The tab popup's items act on the active tab of the current bank.
    void tabPopupCommands() {
        WriteWholeFile(Dir / "p.tvp", SampleProjectBytes(3, 2));
        Form->Doc().Open((Dir / "p.tvp").string());
        TWformBankMgr& banks = Form->Doc().BankMgr();
        const QString bank0Caption = QString::fromStdString(banks.GetWformName(0, 1));

        // Set Tab Label on tab 2 of bank 3: the label belongs to that bank only.
        Form->PageCtrl()->setCurrentIndex(2);
        const std::string shown = banks.GetWformName(2, 1);
        Prompts->ExpectTabLabel(std::nullopt).ExpectTabLabel("New label");
        Item("ChangeTabLabel1")->trigger();
        QCOMPARE(banks.GetWformName(2, 1), shown);
        Item("ChangeTabLabel1")->trigger();
        QCOMPARE(Prompts->TextsOf("TabLabel"), (std::vector<std::string>{shown, shown}));
        QCOMPARE(Form->PageCtrl()->tabText(2), QStringLiteral("New label"));
        Item("PrimaryBank")->trigger();
        QCOMPARE(Form->PageCtrl()->tabText(2), bank0Caption);
        Item("Bank3")->trigger();
        QCOMPARE(Form->PageCtrl()->tabText(2), QStringLiteral("New label"));

        // Copy from tab 3: the list skips the source; the third entry is waveform 3.
        Form->PageCtrl()->setCurrentIndex(3);
        Prompts->ExpectCopyDestination(2);
        Item("CopyWaveformItem")->trigger();
        QCOMPARE(Prompts->TextsOf("CopyDestination"),
                 std::vector<std::string>{"Copy " + banks.GetWformName(2, 2) + ": " +
                                          banks.GetWformName(2, 0) + "; New label; " +
                                          banks.GetWformName(2, 3) + ";"});
        QCOMPARE(banks.Wform(2, 3).ActPts().size(), banks.Wform(2, 2).ActPts().size());

        // Clear waveform needs no answer.
        QVERIFY(!banks.Wform(2, 2).ActPts().empty());
        Item("ClearWaveformItem")->trigger();
        CheckScript();
        const TDesignDoc fresh; // an empty waveform as shown: its default points only
        QCOMPARE(banks.Wform(2, 2).ActPts().size(), fresh.BankMgr().Wform(0, 2).ActPts().size());
        QVERIFY(banks.Wform(2, 3).ActPts().size() > banks.Wform(2, 2).ActPts().size());
    }

    // An error of any kind raised inside a handler is shown once and the program goes on.
    void handlerErrorsAreShownAndTheProgramGoesOn() {
        struct TThrower : QObject {
            int Seen = 0;
            bool event(QEvent* e) override {
                if (e->type() == QEvent::User) {
                    ++Seen;
                    throw std::runtime_error("out of range");
                }
                return QObject::event(e);
            }
        } thrower;
        Prompts->ExpectError().ExpectError();
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        CheckScript();
        QCOMPARE(thrower.Seen, 2);
        QCOMPARE(Prompts->TextsOf("Error"),
                 (std::vector<std::string>{"out of range", "out of range"}));
    }

    // The start-up project: a missing file names the project and loads nothing, silently; a
    // damaged one shows the reader's message and leaves the new design unnamed.
    void startUpProject_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("missing") << false;
        QTest::newRow("damaged") << true;
    }
    void startUpProject() {
        QFETCH(bool, damaged);
        const fs::path path = Dir / "start.tvp";
        if (damaged) {
            WriteWholeFile(path, SampleProjectBytes(1).substr(0, 100));
            Prompts->ExpectError();
        }
        MakeForm({path.string()});
        Form->show();
        TDesignDoc fresh; // a design started and shown, no project read
        fresh.FirstShow();
        CheckScript();
        QCOMPARE(Form->windowTitle(), QStringLiteral("Varnel TARV Designer"));
        QCOMPARE(Form->Doc().ProjectPath(), damaged ? std::string() : path.string());
        QVERIFY(Form->Doc().ProjectBytes() == fresh.ProjectBytes());
        QVERIFY(Form->isVisible());
    }

    void aboutBox() {
        Prompts->ExpectAbout();
        Item("HelpAbout")->trigger();
        CheckScript();
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormTest.moc"
