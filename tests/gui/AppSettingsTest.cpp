// The settings store: key paths and value forms in the written file, the user -> system ->
// shipped defaults chain, errors read as the documented values, failed writes reported.

#include "AppSettings.h"
#include "SettingsTestFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

using tarv::TAppParams;
using tarv::TThisAppSettings;

namespace {

// Header for hand-written files: the whole key path stands in the brackets, with a plain blank.
// The writer's own form differs, as the checks on the user file show, and both forms must read
// back as the same keys.
const QByteArray Section = "[Software/Varnel/TARV Designer/Settings]\n";
const QByteArray DefaultsSection = "[Software/Varnel/TARV Designer/Settings/Defaults]\n";

} // namespace

// Each test puts files in some of the three places (user, system, shipped defaults) and compares
// what the getters return, or calls setters and inspects the raw text of the file. The folder set
// lives for the whole run; its contents last for one test.
class AppSettingsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarv::test::TSettingsFolders> Folders_;
    // Filled by the callback that Settings() hands to each object, so a test can assert that
    // nothing was reported.
    QStringList Messages_;

    // The callback captures this fixture, so the returned object must not outlive it. The program
    // folder is the test one, which keeps an installed defaults file out of the results.
    TThisAppSettings Settings() {
        return TThisAppSettings([this](const QString& m) { Messages_ << m; },
                                Folders_->ProgramDir());
    }

private slots:
    // A failure here makes Qt Test skip all the tests, so none of them writes to a user file
    // outside the test folders. The path in use is printed as the reason.
    void initTestCase() {
        Folders_ = std::make_unique<tarv::test::TSettingsFolders>();
        QVERIFY2(Folders_->InUse(), qPrintable(TThisAppSettings::GetUserFile()));
    }

    // Qt Test calls this before each test and each data row, so no row sees files left by the one
    // before.
    void init() {
        Folders_->Clear();
        Messages_.clear();
    }

    void nothingStoredReadsAsNoFirstStartAndNoProject() {
        TThisAppSettings s = Settings();
        QCOMPARE(s.GetFirstInvoc(), false);
        QCOMPARE(s.GetProjDir(), QString());
        QCOMPARE(s.GetHelpAutoShow(), true);
        QCOMPARE(s.GetStartDocType(), 1);
        QVERIFY(!QFile::exists(Folders_->UserFile())); // reading writes nothing
    }

    // The system file starts with values that differ from those written, so a write to the wrong
    // file or a read that passes over the user file shows up. The flag is stored inverted: done =
    // true writes FirstInvoc=0, done = false writes 1.
    void writesGoToTheUserFileAsIntegersAndAString() {
        Folders_->Write(Folders_->SystemFile(), Section + "HelpAutoShow=1\nProjDir=/sys.tvp\n");
        TThisAppSettings s = Settings();
        QVERIFY(s.MarkFirstInvocDone(true));
        QVERIFY(s.SetHelpAutoShow(false));
        QVERIFY(s.SetProjDir(QStringLiteral("/home/u/fifo/fifo.tvp")));

        const QString text = QString::fromUtf8(Folders_->Read(Folders_->UserFile()));
        QVERIFY2(text.contains(QLatin1String("Settings\\FirstInvoc=0")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Settings\\HelpAutoShow=0")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Settings\\ProjDir=/home/u/fifo/fifo.tvp")),
                 qPrintable(text));
        // QSettings puts only the first part of the key path in brackets; the rest becomes a key
        // prefix with backslashes, and the blank is escaped as %20.
        QVERIFY2(text.contains(QLatin1String("Varnel\\TARV%20Designer\\Settings\\")),
                 qPrintable(text));
        QCOMPARE(Folders_->Read(Folders_->SystemFile()),
                 Section + "HelpAutoShow=1\nProjDir=/sys.tvp\n");

        QCOMPARE(s.GetFirstInvoc(), false);
        QCOMPARE(s.GetHelpAutoShow(), false);
        QCOMPARE(s.GetProjDir(), QStringLiteral("/home/u/fifo/fifo.tvp"));

        QVERIFY(s.MarkFirstInvocDone(false));
        QVERIFY(s.SetHelpAutoShow(true));
        const QString again = QString::fromUtf8(Folders_->Read(Folders_->UserFile()));
        QVERIFY2(again.contains(QLatin1String("Settings\\FirstInvoc=1")), qPrintable(again));
        QVERIFY2(again.contains(QLatin1String("Settings\\HelpAutoShow=1")), qPrintable(again));
        QCOMPARE(s.GetFirstInvoc(), true);

        // An empty path is stored as such and hides the system file's path.
        QVERIFY(s.SetProjDir(QString()));
        // The line break right after the equals sign proves that the value is empty. The key
        // itself must stay, or the read would fall through to /sys.tvp.
        QVERIFY(QString::fromUtf8(Folders_->Read(Folders_->UserFile()))
                    .contains(QLatin1String("Settings\\ProjDir=\n")));
        QCOMPARE(s.GetProjDir(), QString());
    }

    // Several of these characters have a meaning in INI text: a bare comma splits a list, a
    // semicolon starts a comment, a backslash starts an escape and a line break ends the entry.
    void projectPathsSurviveTheFile_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("comma and blank") << QStringLiteral("/home/u/a, b/x.tvp");
        QTest::newRow("semicolon and quotes") << QStringLiteral("/p;q/\"r\"/x.tvp");
        QTest::newRow("leading at sign") << QStringLiteral("@Variant(x).tvp");
        QTest::newRow("backslash and equals") << QStringLiteral("/a\\b=c/x.tvp");
        QTest::newRow("non-ASCII") << QStringLiteral("/home/j\u00fcrgen/\u00e9t\u00e9.tvp");
        QTest::newRow("edge blanks") << QStringLiteral("  /x.tvp  ");
        QTest::newRow("line break") << QStringLiteral("/a\nb.tvp");
        QTest::newRow("relative") << QStringLiteral("sub/x.tvp");
    }
    // A relative path is stored as the full path it names from the working folder.
    void projectPathsSurviveTheFile() {
        QFETCH(QString, path);
        TThisAppSettings s = Settings();
        QVERIFY(s.SetProjDir(path));
        const QString full = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + '/' + path;
        QCOMPARE(s.GetProjDir(), full);
    }

    // One object serves all three stages although the files appear after it is built, so the
    // getters must pick up files as they change.
    void readsFallBackFromUserToSystemToShippedDefaults() {
        TThisAppSettings s = Settings();
        // The shipped file alone: what an installation stores.
        QVERIFY(
            QFile::copy(QStringLiteral(TARV_SETTINGS_DEFAULTS_SOURCE), Folders_->DefaultsFile()));
        QCOMPARE(s.GetFirstInvoc(), true);
        QCOMPARE(s.GetHelpAutoShow(), true);
        QCOMPARE(s.GetStartDocType(), 1);

        // A system file overrides the values it holds.
        Folders_->Write(Folders_->SystemFile(),
                        Section + "HelpAutoShow=0\n" + DefaultsSection + "StartDocType=2\n");
        // The fallback works key by key: the system file has no FirstInvoc, so the shipped value
        // still shows through.
        QCOMPARE(s.GetFirstInvoc(), true);
        QCOMPARE(s.GetHelpAutoShow(), false);
        QCOMPARE(s.GetStartDocType(), 3);

        // The user's file overrides both.
        Folders_->Write(Folders_->UserFile(), Section + "FirstInvoc=0\nHelpAutoShow=1\n" +
                                                  DefaultsSection + "StartDocType=1\n");
        QCOMPARE(s.GetFirstInvoc(), false);
        QCOMPARE(s.GetHelpAutoShow(), true);
        QCOMPARE(s.GetStartDocType(), 2);
    }

    void firstInvocIsFalseOnEveryError_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("first");
        QTest::newRow("1") << QByteArray("FirstInvoc=1\n") << true;
        QTest::newRow("other non-zero") << QByteArray("FirstInvoc=7\n") << true;
        QTest::newRow("0") << QByteArray("FirstInvoc=0\n") << false;
        QTest::newRow("missing") << QByteArray("HelpAutoShow=1\n") << false;
        QTest::newRow("empty") << QByteArray("FirstInvoc=\n") << false;
        QTest::newRow("text") << QByteArray("FirstInvoc=yes\n") << false;
        // QSettings reads an unquoted comma as a list, which does not convert to a number.
        QTest::newRow("list") << QByteArray("FirstInvoc=1, 1\n") << false;
        QTest::newRow("too large") << QByteArray("FirstInvoc=123456789012345678901\n") << false;
    }
    void firstInvocIsFalseOnEveryError() {
        QFETCH(QByteArray, user);
        QFETCH(bool, first);
        Folders_->Write(Folders_->UserFile(), Section + user);
        QCOMPARE(Settings().GetFirstInvoc(), first);
    }

    // Both lower files say 1, so false can only come from the user file. A missing user file falls
    // through to them, but an unreadable one ends the search.
    void firstInvocIsFalseWhenTheUserFileCannotBeRead() {
        Folders_->Write(Folders_->SystemFile(), Section + "FirstInvoc=1\n");
        Folders_->Write(Folders_->DefaultsFile(), Section + "FirstInvoc=1\n");
        TThisAppSettings s = Settings();
        QCOMPARE(s.GetFirstInvoc(), true);
        QVERIFY(QDir().mkpath(Folders_->UserFile())); // a folder where the file should be
        QCOMPARE(s.GetFirstInvoc(), false);
        // The folder has to go before a file can be written under the same name.
        QDir(Folders_->UserFile()).removeRecursively();
        Folders_->Write(Folders_->UserFile(), "[Software/Varnel\nFirstInvoc=1\n"); // damaged
        QCOMPARE(s.GetFirstInvoc(), false);
    }

    // The stored number counts from 0 and the topic from 1, so 2 gives 3. Numbers out of range,
    // such as 5 and -1, give topic 1, as do missing and non-numeric values.
    void startDocTypeGivesTopics_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("topic");
        QTest::newRow("0") << QByteArray("StartDocType=0\n") << 1;
        QTest::newRow("1") << QByteArray("StartDocType=1\n") << 2;
        QTest::newRow("2") << QByteArray("StartDocType=2\n") << 3;
        QTest::newRow("5") << QByteArray("StartDocType=5\n") << 1;
        QTest::newRow("-1") << QByteArray("StartDocType=-1\n") << 1;
        QTest::newRow("missing") << QByteArray() << 1;
        QTest::newRow("text") << QByteArray("StartDocType=two\n") << 1;
    }
    void startDocTypeGivesTopics() {
        QFETCH(QByteArray, stored);
        QFETCH(int, topic);
        Folders_->Write(Folders_->SystemFile(), DefaultsSection + stored);
        QCOMPARE(Settings().GetStartDocType(), topic);
    }

    // Bad text falls to the opposite side from FirstInvoc: even "no" reads as true, and only a
    // valid 0 here turns the help off.
    void helpAutoShowReadsMalformedAsShown_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("show");
        QTest::newRow("0") << QByteArray("HelpAutoShow=0\n") << false;
        QTest::newRow("1") << QByteArray("HelpAutoShow=1\n") << true;
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("HelpAutoShow=no\n") << true;
    }
    void helpAutoShowReadsMalformedAsShown() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, show);
        Folders_->Write(Folders_->UserFile(), Section + stored);
        QCOMPARE(Settings().GetHelpAutoShow(), show);
    }

    // A folder at the file's path blocks writing whatever the user's permissions are.
    void writesThatCannotReachTheFileSaySo() {
        QVERIFY(QDir().mkpath(Folders_->UserFile()));
        TThisAppSettings s = Settings();
        QVERIFY(!s.MarkFirstInvocDone(true));
        QVERIFY(!s.SetHelpAutoShow(false));
        QVERIFY(!s.SetProjDir(QStringLiteral("/x.tvp")));
    }

    void identityAndFolders() {
        TThisAppSettings s = Settings();
        QCOMPARE(s.GetAppPath(), QCoreApplication::applicationFilePath());
        // Without a folder argument the object falls back to the folder of the running program.
        QCOMPARE(TThisAppSettings().GetAppDir(), QCoreApplication::applicationDirPath());
        QCOMPARE(TThisAppSettings().GetHelpDir(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Help"));
        QCOMPARE(s.GetHelpDir(), Folders_->ProgramDir() + QStringLiteral("/Help"));
        QCOMPARE(s.GetDefaultsFile(), Folders_->DefaultsFile());
        QCOMPARE(TThisAppSettings::GetSettingsKey(),
                 QStringLiteral("Software/Varnel/TARV Designer/Settings"));
        QCOMPARE(s.GetAppTitle(), QStringLiteral("Varnel TARV Designer"));
        QVERIFY(!s.GetNotice().isEmpty());

        // The version comes from this program file's own record, without a message.
        QCOMPARE(s.GetVersion(), QStringLiteral(TARV_PROJECT_VERSION));
        QVERIFY2(Messages_.isEmpty(), qPrintable(Messages_.join('\n')));

        // Code that holds only the base type must get the same title; a plain base object has an
        // empty notice.
        TAppParams& base = s;
        QCOMPARE(base.GetAppTitle(), QStringLiteral("Varnel TARV Designer"));
        TAppParams plain([](const QString&) {});
        QCOMPARE(plain.GetNotice(), QString());
    }
};

// Creates a QCoreApplication, which the application path calls need, and requires no display.
QTEST_GUILESS_MAIN(AppSettingsTest)
#include "AppSettingsTest.moc"
