// What the main window reads from and stores in the settings: the start-up help, the last
// project at start-up, the keys written at Exit (also when they cannot be written), and the
// help topics of the Help menu. The settings files live in temporary folders.

#include "AppSettings.h"
#include "DesignerApp.h"
#include "FakePrompts.h"
#include "HelpForm.h"
#include "MainForm.h"
#include "SettingsTestFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace tarv::test {
namespace {

QByteArray SettingsIni(int firstInvoc, int helpAutoShow, int startDocType,
                       const QByteArray& projDir = {}) {
    QByteArray ini =
        "[Software/Varnel/TARV Designer/Settings]\nFirstInvoc=" + QByteArray::number(firstInvoc) +
        "\nHelpAutoShow=" + QByteArray::number(helpAutoShow) + "\n";
    if (!projDir.isEmpty()) {
        ini += "ProjDir=" + projDir + "\n";
    }
    return ini + "\n[Software/Varnel/TARV Designer/Settings/Defaults]\nStartDocType=" +
           QByteArray::number(startDocType) + "\n";
}

} // namespace

class TMainFormSettingsTest : public QObject {
    Q_OBJECT

public:
    explicit TMainFormSettingsTest(TSettingsFolders& folders) : Folders(folders) {}

private:
    TSettingsFolders& Folders;
    std::unique_ptr<TThisAppSettings> Settings;
    std::unique_ptr<TFakePrompts> Prompts;
    std::unique_ptr<TMainForm> Form;

    void MakeForm(std::vector<std::string> args = {}) {
        Form = std::make_unique<TMainForm>(
            TMainFormOptions{std::move(args), Folders.ProgramDir().toStdString(), Settings.get()},
            Prompts.get());
    }
    QAction* Item(const char* name) const {
        return Form->findChild<QAction*>(QString::fromLatin1(name));
    }
    // The page the help window shows, as a file name.
    QString HelpPage() const {
        return QFileInfo(Form->HelpWindow()->HtmlView()->source().toLocalFile()).fileName();
    }
    QByteArray UserIni() const { return TSettingsFolders::Read(Folders.UserFile()); }
    void CheckScript() { QVERIFY2(Prompts->Done(), Prompts->Report().c_str()); }

private slots:
    void initTestCase() { QVERIFY(Folders.InUse()); }
    void init() {
        Folders.Clear();
        Settings = std::make_unique<TThisAppSettings>(TMessageSink{}, Folders.ProgramDir());
        Prompts = std::make_unique<TFakePrompts>();
        static_cast<TDesignerApp*>(QCoreApplication::instance())->SetErrorPrompts(Prompts.get());
    }
    void cleanup() {
        static_cast<TDesignerApp*>(QCoreApplication::instance())->SetErrorPrompts(nullptr);
        Form.reset();
        Prompts.reset();
        Settings.reset();
    }

    // The first invocation opens the start page a moment after the window shows, whatever the
    // other two values say.
    void firstInvocationShowsTheStartPageAfterADelay() {
        Folders.Write(Folders.UserFile(), SettingsIni(1, 0, 2));
        MakeForm();
        Form->show();
        QVERIFY(Form->IsHelpDelayPending());
        QVERIFY(Form->HelpWindow() == nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(Form->HelpWindow() != nullptr && Form->HelpWindow()->isVisible(),
                                  "the start-up help did not open", 5000);
        QCOMPARE(HelpPage(), QStringLiteral("main_hlp.htm"));
        QVERIFY(!Form->IsHelpDelayPending());
    }

    // Later starts: the stored start page when HelpAutoShow is set, at once; none otherwise.
    void laterStartsShowTheStoredPage_data() {
        QTest::addColumn<int>("autoShow");
        QTest::addColumn<int>("startDocType");
        QTest::addColumn<QString>("page"); // empty: no help window
        QTest::newRow("type 0") << 1 << 0 << "main.htm";
        QTest::newRow("type 2") << 1 << 2 << "tarv_hlp.htm";
        QTest::newRow("type 7") << 1 << 7 << "main.htm";
        QTest::newRow("not shown") << 0 << 2 << "";
    }
    void laterStartsShowTheStoredPage() {
        QFETCH(int, autoShow);
        QFETCH(int, startDocType);
        QFETCH(QString, page);
        Folders.Write(Folders.UserFile(), SettingsIni(0, autoShow, startDocType));
        MakeForm();
        Form->show();
        QVERIFY(!Form->IsHelpDelayPending());
        if (page.isEmpty()) {
            QVERIFY(Form->HelpWindow() == nullptr);
            return;
        }
        QVERIFY(Form->HelpWindow() != nullptr && Form->HelpWindow()->isVisible());
        QCOMPARE(HelpPage(), page);
    }

    // The Help menu's three topics; "This Project" looks beside the project.
    void helpMenuTopics() {
        Folders.Write(Folders.UserFile(), SettingsIni(0, 0, 0));
        const QString projectDir = Folders.Path(QStringLiteral("proj"));
        QDir().mkpath(projectDir);
        Folders.Write(projectDir + QStringLiteral("/app_note.htm"), "<html>note</html>");
        MakeForm();
        Form->Doc().SetProjectPath((projectDir + QStringLiteral("/p.tvp")).toStdString());
        const std::pair<const char*, QString> topics[] = {
            {"HelpBramble", Folders.ProgramDir() + QStringLiteral("/Help/main.htm")},
            {"HelpAppNote", projectDir + QStringLiteral("/app_note.htm")},
            {"HelpTARV", Folders.ProgramDir() + QStringLiteral("/Help/tarv_hlp.htm")}};
        for (const auto& [name, page] : topics) {
            Item(name)->trigger();
            QVERIFY(Form->HelpWindow()->isVisible());
            QCOMPARE(Form->HelpWindow()->HtmlView()->source().toLocalFile(),
                     QFileInfo(page).absoluteFilePath());
        }
        CheckScript();
    }

    // The help window's start-up box that cannot store its choice says so.
    void unwritableStartUpChoiceIsReported() {
        QDir().mkpath(Folders.UserFile()); // a folder where the file belongs
        MakeForm();
        Item("HelpBramble")->trigger();
        auto* box = Form->HelpWindow()->findChild<QCheckBox*>(QStringLiteral("NoAutoShowChkBox"));
        QVERIFY(box != nullptr);
        Prompts->ExpectError();
        box->click();
        CheckScript();
        QVERIFY(Prompts->TextsOf("Error").front().find("could not be written") !=
                std::string::npos);
    }

    // Without an argument the last project opens; an argument wins over it.
    void startUpProjectFromTheSettings() {
        const QString last = Folders.Path(QStringLiteral("last.tvp"));
        Folders.Write(Folders.UserFile(), SettingsIni(0, 0, 0, QFile::encodeName(last)));
        MakeForm();
        Form->show();
        QCOMPARE(QString::fromStdString(Form->Doc().ProjectPath()), last);
        // A relative argument names a file in the working folder; the project keeps its full path.
        MakeForm({"given.tvp"});
        Form->show();
        QCOMPARE(Form->Doc().ProjectPath(),
                 (std::filesystem::current_path() / "given.tvp").string());
    }

    // Exit stores FirstInvoc 0 and the project path, the empty one too.
    void exitStoresTheKeys_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("named") << true;
        QTest::newRow("unnamed") << false;
    }
    void exitStoresTheKeys() {
        QFETCH(bool, named);
        Folders.Write(Folders.UserFile(), SettingsIni(1, 1, 0));
        MakeForm();
        const QString path = Folders.Path(QStringLiteral("p.tvp"));
        if (named) {
            Form->Doc().SetProjectPath(path.toStdString());
            Prompts->ExpectSaveChanges(false);
        } else {
            Prompts->ExpectSaveName(std::nullopt);
        }
        Form->FileExitClick();
        CheckScript();
        QVERIFY(!Settings->GetFirstInvoc());
        const QByteArray ini = UserIni();
        QVERIFY2(ini.contains("FirstInvoc=0"), ini.constData());
        QVERIFY2(ini.contains(named ? "ProjDir=" + QFile::encodeName(path) : "ProjDir=\n"),
                 ini.constData());
    }

    // Settings that cannot be written do not keep the program from ending.
    void unwritableSettingsStillEnd() {
        QDir().mkpath(Folders.UserFile()); // a folder where the file belongs
        MakeForm();
        QSignalSpy ended(Form.get(), &TMainForm::ProgramEnded);
        Prompts->ExpectSaveName(std::nullopt);
        const QString errFile = Folders.Path(QStringLiteral("stderr.txt"));
        std::fflush(stderr);
        const int savedErr = ::dup(2);
        const int errFd =
            ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errFd, 2);
        Form->FileExitClick();
        std::fflush(stderr);
        ::dup2(savedErr, 2);
        ::close(savedErr);
        ::close(errFd);
        CheckScript();
        QCOMPARE(ended.count(), 1);
        const QByteArray said = TSettingsFolders::Read(errFile);
        QVERIFY2(said.contains("the settings could not be written to " +
                               QFile::encodeName(Folders.UserFile())),
                 said.constData());
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    // Before anything reads the settings: Qt takes its settings folders once.
    tarv::test::TSettingsFolders folders;
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormSettingsTest test(folders);
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormSettingsTest.moc"
