#pragma once

// Temporary settings folders for a Qt Test program: the user's ($XDG_CONFIG_HOME), the system's
// ($XDG_CONFIG_DIRS) and a program folder. Qt reads the two variables once, at the first use
// of QSettings, so a test program makes one of these before anything touches the settings.

#include "AppSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tarv::test {

class TSettingsFolders {
public:
    TSettingsFolders() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root_.filePath(QStringLiteral("home"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Root_.filePath(QStringLiteral("sys"))));
        for (const char* sub : {"home/Varnel", "sys/Varnel", "prog"}) {
            QDir(Root_.path()).mkpath(QString::fromLatin1(sub));
        }
    }

    // False when Qt had already taken its settings folders from elsewhere.
    bool InUse() const { return Root_.isValid() && TThisAppSettings::GetUserFile() == UserFile(); }

    QString UserFile() const {
        return Root_.filePath(QStringLiteral("home/Varnel/TARV Designer.ini"));
    }
    QString SystemFile() const {
        return Root_.filePath(QStringLiteral("sys/Varnel/TARV Designer.ini"));
    }
    QString ProgramDir() const { return Root_.filePath(QStringLiteral("prog")); }
    QString DefaultsFile() const { return ProgramDir() + QStringLiteral("/settings-defaults.ini"); }
    QString Path(const QString& relative) const { return Root_.filePath(relative); }

    // Removes the three settings files (a folder in a file's place too).
    void Clear() const {
        for (const QString& file : {UserFile(), SystemFile(), DefaultsFile()}) {
            QDir(file).removeRecursively();
            QFile::remove(file);
        }
    }

    // Writes a settings file. Each file gets a modification time of its own, so that Qt, which
    // tells a changed file by its size and time, never takes a rewritten file for the old one.
    void Write(const QString& path, const QByteArray& contents) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        QCOMPARE(file.write(contents), contents.size());
        file.close();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-100000 + ++Stamp_),
                                 QFileDevice::FileModificationTime));
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir Root_;
    int Stamp_ = 0;
};

} // namespace tarv::test
