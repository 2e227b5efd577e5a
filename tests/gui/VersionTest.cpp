// TVersion: texts of files with and without a version record, and the messages it shows.

#include "Version.h"
#include "TarvError.h"
#include "VersionRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using tarv::TFixedFileVersion;
using tarv::TVersion;

// Exercises TVersion through its return values and through the messages it reports. Each test gets
// its object from Version(), which sends messages to Messages_, and then compares the returned
// text with the complete list of messages. A test on the success path therefore also has to leave
// that list empty.
class VersionTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir Dir_;
    QStringList Messages_;

    // The callback keeps this object's address and appends to Messages_, so a TVersion made here
    // must not outlive the test object.
    TVersion Version() {
        return TVersion([this](const QString& m) { Messages_ << m; });
    }

    // Creates or replaces a file in the temporary folder and returns its full path. It ends the
    // program on failure because QVERIFY works by a plain return, which a function with a result
    // cannot use. The file is closed on return, so its bytes are on disk before a test reads them.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = Dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    static QByteArray Record(const TFixedFileVersion& v) {
        const auto r = tarv::EncodeVersionRecord(v);
        return QByteArray(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
    }

private slots:
    // Qt Test runs this before each test function and before each data row. One object serves them
    // all, so without it messages would pile up from row to row.
    void init() { Messages_.clear(); }

    void fileWithARecordGivesItsText() {
        const auto v = TFixedFileVersion::FromWords(10, 0, 0, 0);
        // The record starts at offset 4096 and has bytes after it, so it must be found by
        // searching and not at either end of the file.
        const QString path = WriteFile("ten.bin", QByteArray(4096, '\x7f') + Record(v) + "tail");
        TVersion version = Version();
        QCOMPARE(version.GetVersionString(path, true), QStringLiteral("10.0.0.0"));
        QCOMPARE(version.GetNumericalFileVerInfo(path, true), v);
        QVERIFY2(Messages_.isEmpty(), qPrintable(Messages_.join('\n')));
    }

    void runningProgramCarriesTheProjectVersion() {
        TVersion version = Version();
        QCOMPARE(version.GetVersionString(), QStringLiteral(TARV_PROJECT_VERSION));
        // An empty path means the running program, just as leaving the argument out does.
        QCOMPARE(version.GetVersionString(QString(), true), QStringLiteral(TARV_PROJECT_VERSION));
        QCOMPARE(TVersion::ProgramPath(), QCoreApplication::applicationFilePath());
        QVERIFY2(Messages_.isEmpty(), qPrintable(Messages_.join('\n')));
    }

    void failuresShowTheirMessages_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("messages");
        const QString size0 = QStringLiteral("Version Info Size is 0");
        const QString numerical = QStringLiteral("TVersion::GetNumericalFileVerInfo(): ");
        const QString text = QStringLiteral("TVersion::GetVersionString(): ");
        // The order matters: the record query reports first, then the text query that called it
        // adds its own line.
        QTest::newRow("no record") << "plain" << QStringList{numerical + size0, text + size0};
        QTest::newRow("empty file") << "empty" << QStringList{numerical + size0, text + size0};
        QTest::newRow("a folder") << "folder" << QStringList{numerical + size0, text + size0};
        QTest::newRow("a pipe") << "fifo" << QStringList{numerical + size0, text + size0};
        const QString damaged = QStringLiteral("VerQueryValue returned FALSE.");
        QTest::newRow("damaged record")
            << "damaged" << QStringList{numerical + damaged, text + damaged};
        // A missing file is reported by the text query alone, so the list has one entry.
        QTest::newRow("missing file")
            << "missing" << QStringList{text + QStringLiteral("File does not exist.")};
    }
    void failuresShowTheirMessages() {
        QFETCH(QString, kind);
        QFETCH(QStringList, messages);
        QString path = Dir_.filePath(kind);
        if (kind == "plain") {
            // The literal is split because E is a hex digit and would otherwise be read as part of
            // the \x7f escape.
            WriteFile(kind, "\x7f"
                            "ELF no version here");
        } else if (kind == "empty") {
            WriteFile(kind, QByteArray());
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "fifo") {
            // A plain open for reading waits until a pipe has a writer, and this one has none. The
            // row can finish only if the lookup does not wait for it.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "damaged") {
            QByteArray bytes = Record(TFixedFileVersion::FromWords(1, 2, 3, 4));
            // Flips a single bit inside the record. The expected message is then the one for a
            // damaged record, not the one for no record.
            bytes[10] = char(bytes[10] ^ 0x40);
            WriteFile(kind, bytes);
        }

        TVersion version = Version();
        // The text query does not let the failure out as an exception; it returns an empty string.
        QCOMPARE(version.GetVersionString(path, true), QString());
        QCOMPARE(Messages_, messages);

        // Without showErrors the same failure is silent.
        Messages_.clear();
        QCOMPARE(version.GetVersionString(path, false), QString());
        QVERIFY(Messages_.isEmpty());

        // The record query passes its failure on.
        if (kind != "missing") {
            // A missing file is left out because its only message comes from the text query. For
            // the other kinds the list is empty at this point, so it must end with just the first
            // message.
            QVERIFY_THROWS_EXCEPTION(tarv::TTarvError, version.GetNumericalFileVerInfo(path, true));
            QCOMPARE(Messages_, QStringList{messages.first()});
        }
    }
};

// Creates a QCoreApplication without a GUI, which applicationFilePath() needs.
QTEST_GUILESS_MAIN(VersionTest)
#include "VersionTest.moc"
