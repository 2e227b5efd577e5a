/*
 * Finds the version of a program file by scanning its bytes for a version record and returns it as
 * text. GetVersionString settles which file is meant and calls GetNumericalFileVerInfo, which
 * reads and scans it and throws on failure; the overload with a path turns that into an empty
 * string. With `showErrors` set, a failed scan is shown twice, once by each method.
 */
#include "Version.h"

#include "DesignDoc.h"
#include "FileIo.h"
#include "TarvError.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

namespace tarv {

namespace {

// Program files are a few tens of megabytes with their debugging data; a larger file is not
// scanned.
constexpr std::size_t MaxScannedFileSize = std::size_t(512) << 20;

// Gives, for example, "TVersion::GetVersionString(): File does not exist." A null or empty `what`
// becomes "Unknown Exc.".
void ShowFailure(const TMessageSink& show, const char* where, const char* what) {
    show(QString::fromLatin1(where) + QStringLiteral("(): ") +
         QString::fromUtf8(what && *what ? what : "Unknown Exc."));
}

} // namespace

// The way out is chosen at each message, not when the sink is made. A message box needs a
// QApplication; without one the text goes to standard error.
TMessageSink DefaultMessageSink() {
    return [](const QString& message) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
            return;
        }
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kAppTitle), message,
                        QMessageBox::Ok);
        box.exec();
    };
}

// An empty sink is replaced here, so the methods can call Show_ without a check.
TVersion::TVersion(TMessageSink showMessage)
    : Show_(showMessage ? std::move(showMessage) : DefaultMessageSink()) {}

// Qt knows the path only while an application object exists; before that the /proc link is read.
// If that fails the result is empty, which GetVersionString treats as a missing file.
QString TVersion::ProgramPath() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? QString() : QFile::decodeName(self.c_str());
}

QString TVersion::GetVersionString() {
    try {
        return GetVersionString(ProgramPath(), true);
    } catch (const TTarvError&) {
        throw;
    } catch (...) {
        throw TTarvError("GetVersionString (void)");
    }
}

QString TVersion::GetVersionString(const QString& path, bool showErrors) {
    // An empty path stands for the running program.
    const QString file = path.isEmpty() ? ProgramPath() : path;
    try {
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            throw TTarvError("File does not exist.");
        }
        return QString::fromStdString(VersionText(GetNumericalFileVerInfo(file, showErrors)));
    } catch (const std::exception& e) {
        if (showErrors) {
            ShowFailure(Show_, "TVersion::GetVersionString", e.what());
        }
    } catch (...) {
        if (showErrors) {
            ShowFailure(Show_, "TVersion::GetVersionString", nullptr);
        }
    }
    return {};
}

TFixedFileVersion TVersion::GetNumericalFileVerInfo(const QString& path, bool showErrors) {
    // Each way past the switch sets this text, so it is not null at the throw. An unreadable or
    // oversized file gives the same text as one without a record.
    const char* failure = nullptr;
    TFixedFileVersion version;
    try {
        std::vector<std::uint8_t> bytes;
        std::string reason;
        if (!ReadRegularFile(QFile::encodeName(path).toStdString(), MaxScannedFileSize, bytes,
                             reason)) {
            failure = "Version Info Size is 0";
        } else {
            switch (FindVersionRecord(bytes, version)) {
            case TVersionScan::Found:
                return version;
            case TVersionScan::None:
                failure = "Version Info Size is 0";
                break;
            case TVersionScan::Damaged:
                failure = "VerQueryValue returned FALSE.";
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        failure = "Allocation error";
    }
    if (showErrors) {
        ShowFailure(Show_, "TVersion::GetNumericalFileVerInfo", failure);
    }
    throw TTarvError(failure);
}

} // namespace tarv
