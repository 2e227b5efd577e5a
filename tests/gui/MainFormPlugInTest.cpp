// The main window's plug-in commands with the real plug-ins of the program folder: the Tools
// items they give, an export that writes what tarvc writes, an import that leaves the design
// tarvc rebuilds, and an IDLE error that keeps the plug-in from being called. The plug-ins' own
// file dialogs are answered by the modal driver.

#include "DesignerApp.h"
#include "FakePrompts.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ModalDriver.h"
#include "SampleDesign.h"
#include "TarvcRun.h"
#include "WholeFile.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;

// A designed project file for the chip item `chipIndex`, bank `broken` (if any) with a control
// line whose IDLE level disagrees between its waveforms.
std::string ProjectBytes(int chipIndex, int broken = -1) {
    TDesignDoc doc;
    BuildSampleDesign(doc, {.Banks = 3, .ChipIndex = chipIndex});
    if (broken >= 0) {
        doc.BankMgr().Wform(broken, 1).Band(FirstCtrlBand).RightMost()->AsCtrl()->Level =
            CtlLevels::High;
    }
    const auto bytes = doc.ProjectBytes();
    return std::string(bytes.begin(), bytes.end());
}

// What the test plug-in library at `path`, already loaded, was last run with: the number of runs
// and the owner and image of the last one.
struct TTestPlugInRun {
    int Calls = -1;
    void* Owner = nullptr;
    DataImage* Image = nullptr;
};
TTestPlugInRun LastRunOf(const fs::path& path) {
    TTestPlugInRun run;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return run;
    }
    using TLastExecute = int (*)(void**, DataImage**);
    if (auto last = reinterpret_cast<TLastExecute>(::dlsym(library, "TestPlugIn_LastExecute"))) {
        run.Calls = last(&run.Owner, &run.Image);
    }
    ::dlclose(library);
    return run;
}

} // namespace

class TMainFormPlugInTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    // A window of the program folder that holds the built plug-ins, started with `project`.
    void Start(const fs::path& project) {
        MakeForm({project.string()}, TARV_BIN_DIR);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }

private slots:
    void init() { QVERIFY(BeginTest()); }
    void cleanup() { EndTest(); }

    // Both plug-ins of the program folder, in name order, at the end of the Tools menu.
    void plugInsBecomeToolsItems() {
        MakeForm({}, TARV_BIN_DIR);
        QCOMPARE(Form->PlugInMgr().Count(), 2);
        const auto& items = Form->PlugInMenuItems();
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0]->text(), QStringLiteral("Export to TARV.c file"));
        QCOMPARE(items[1]->text(), QStringLiteral("Import older HALO-USB RYN TARV.c file"));
        QCOMPARE(items[0]->data().toInt(), 1);
        QCOMPARE(items[1]->data().toInt(), 2);
        const auto* tools = Form->findChild<QMenu*>(QStringLiteral("Tools1"));
        const auto actions = tools->actions();
        QCOMPARE(actions.mid(actions.size() - 3),
                 QList<QAction*>({Form->findChild<QAction*>(QStringLiteral("PlugInMenuItem")),
                                  items[0], items[1]}));

        // A program folder without plug-ins gives no items.
        MakeForm();
        QVERIFY(Form->PlugInMenuItems().empty());
    }

    // Three libraries of which the second is no plug-in: two items, tags 1 and 2 in name order,
    // each running its own library with the main window as the owner; the import after the
    // offer to save.
    void aFailingLibraryUsesUpNoTag() {
        const fs::path plugIns = Dir / "PlugIns";
        fs::create_directories(plugIns);
        fs::copy_file(TARV_TEST_PLUGIN_EXPORT, plugIns / "a.so");
        fs::copy_file(TARV_TEST_PLUGIN_NO_EXPORTS, plugIns / "b.so");
        fs::copy_file(TARV_TEST_PLUGIN_IMPORT, plugIns / "c.so");
        MakeForm({(Dir / "none.tvp").string()});
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        const auto& items = Form->PlugInMenuItems();
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0]->data().toInt(), 1);
        QCOMPARE(items[1]->data().toInt(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Test plug-in"));

        void* const owner = static_cast<QWidget*>(Form.get());
        items[0]->trigger();
        CheckScript();
        TTestPlugInRun exported = LastRunOf(plugIns / "a.so");
        QCOMPARE(exported.Calls, 1);
        QCOMPARE(exported.Owner, owner);
        QCOMPARE(static_cast<const DataImage*>(exported.Image), &Form->Doc().Image());
        QCOMPARE(LastRunOf(plugIns / "c.so").Calls, 0);

        Prompts->ExpectSaveChanges(false);
        items[1]->trigger();
        CheckScript();
        const TTestPlugInRun imported = LastRunOf(plugIns / "c.so");
        QCOMPARE(imported.Calls, 1);
        QCOMPARE(imported.Owner, owner);
        QCOMPARE(LastRunOf(plugIns / "a.so").Calls, 1);
    }

    // The export item writes the C file tarvc exports for the same project.
    void exportWritesWhatTarvcWrites() {
        const fs::path project = Dir / "p.tvp";
        WriteWholeFile(project, ProjectBytes(4));
        Start(project);
        const QString target = QString::fromStdString((Dir / "TARV.c").string());
        TModalDriver driver;
        driver.Expect<QFileDialog>("the export's save dialog", [&](QFileDialog* dialog) {
            if (dialog->parentWidget() != Form.get()) {
                return QStringLiteral("the dialog is not parented to the main window");
            }
            const QString why = EnterFileName(dialog, target, target);
            driver.AcceptLater(dialog);
            return why;
        });
        PlugInItem("Export to TARV.c file")->trigger();
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        CheckScript();
        QVERIFY(Tarvc({"export", project.string(), "-o", (Dir / "ref.c").string()}));
        const std::string written = ReadWholeFile(Dir / "TARV.c");
        QVERIFY(!written.empty());
        QVERIFY(written == ReadWholeFile(Dir / "ref.c"));
    }

    // Inconsistent IDLE states: the error dialog with the compiler's message, and no plug-in
    // dialog at all.
    void idleErrorKeepsTheExportFromRunning() {
        const fs::path project = Dir / "p.tvp";
        WriteWholeFile(project, ProjectBytes(4, 2));
        Start(project);
        TModalDriver driver; // expects nothing: a dialog that shows fails the test
        Prompts->ExpectIdleError();
        PlugInItem("Export to TARV.c file")->trigger();
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        CheckScript();
        QCOMPARE(Prompts->TextsOf("IdleError"),
                 std::vector<std::string>{
                     "Inconsistent IDLE states were found in the waveforms of bank #3."});
    }

    // The import item: the offer to save, the plug-in's open dialog, then the design tarvc
    // rebuilds from the same source, unnamed; a cancelled import changes nothing.
    void importLeavesWhatTarvcRebuilds() {
        const fs::path project = Dir / "p.tvp";
        WriteWholeFile(project, ProjectBytes(2)); // a RYN chip: the importer reads the RYN template
        QVERIFY(Tarvc({"export", project.string(), "-o", (Dir / "src.c").string()}));
        QVERIFY(Tarvc({"import", (Dir / "src.c").string(), "-o", (Dir / "img.bin").string()}));
        QVERIFY(Tarvc({"rebuild", (Dir / "img.bin").string(), "-o", (Dir / "ref.tvp").string()}));

        WriteWholeFile(Dir / "other.tvp", ProjectBytes(4));
        Start(Dir / "other.tvp");
        const auto before = Form->Doc().ProjectBytes();
        {
            TModalDriver driver;
            driver.Expect<QFileDialog>("the import's open dialog", [&](QFileDialog* dialog) {
                dialog->reject();
                return QString();
            });
            Prompts->ExpectSaveChanges(false);
            PlugInItem("Import older HALO-USB RYN TARV.c file")->trigger();
            QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
            CheckScript();
            QVERIFY(Form->Doc().ProjectBytes() == before);
            QCOMPARE(Form->Doc().ProjectPath(), (Dir / "other.tvp").string());
        }

        // The import as a freshly started Designer runs it, which is what tarvc rebuild models.
        Start(Dir / "none.tvp");
        const QString source = QString::fromStdString((Dir / "src.c").string());
        TModalDriver driver;
        driver.Expect<QFileDialog>("the import's open dialog", [&](QFileDialog* dialog) {
            const QString why = EnterFileName(dialog, source, source);
            driver.AcceptLater(dialog);
            return why;
        });
        Prompts->ExpectSaveChanges(false);
        PlugInItem("Import older HALO-USB RYN TARV.c file")->trigger();
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        CheckScript();
        QCOMPARE(Prompts->TextsOf("SaveChanges"),
                 (std::vector<std::string>{"other.tvp", "none.tvp"}));
        QVERIFY(Form->Doc().ProjectPath().empty());
        QCOMPARE(Form->windowTitle(), QStringLiteral("Varnel TARV Designer"));
        QVERIFY(Form->findChild<QAction*>(QStringLiteral("PrimaryBank"))->isChecked());

        Prompts->ExpectSaveName((Dir / "mine.tvp").string());
        Form->FileSaveAsClick();
        CheckScript();
        QVERIFY(ReadWholeFile(Dir / "mine.tvp") == ReadWholeFile(Dir / "ref.tvp"));
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormPlugInTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormPlugInTest.moc"
