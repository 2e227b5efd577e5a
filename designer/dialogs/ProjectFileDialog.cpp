/*
 * Picks a project file to open or save, taking and returning paths as bytes in the file system's
 * encoding. Execute runs the dialog, and accept decides whether the user's choice may close it: in
 * the Save dialog a name that does not exist yet needs a Yes first.
 */
#include "ProjectFileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

namespace tarv {

TProjectFileDialog::TProjectFileDialog(TKind kind, QWidget* parent)
    : QFileDialog(parent), Kind(kind) {
    // accept can keep the dialog open after a No only when Qt draws the dialog itself.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // A name typed without an extension gets this one, so "design" becomes "design.tvp", and
    // accept checks for that full name.
    setDefaultSuffix(QStringLiteral("tvp"));
    setSizeGripEnabled(true);
    if (kind == TKind::Open) {
        setObjectName(QStringLiteral("OpenProjDlg"));
        setWindowTitle(QStringLiteral("Open"));
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        setNameFilter(QStringLiteral("TARV Project ( *.tvp )"));
    } else {
        setObjectName(QStringLiteral("SaveAsDlg"));
        setWindowTitle(QStringLiteral("Save As"));
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(QStringLiteral("TARV Project (*.tvp)"));
        // Leaves the question about replacing an existing file to Qt, while accept asks about new
        // ones, so a name gets one question or the other.
        setOption(QFileDialog::DontConfirmOverwrite, false);
    }
}

std::optional<std::string> TProjectFileDialog::Execute(const std::string& folder) {
    if (!folder.empty()) {
        setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    }
    if (exec() != Accepted) {
        return std::nullopt;
    }
    const QStringList files = selectedFiles();
    // An accepted dialog without a usable name counts as cancelled, so callers never receive an
    // empty path.
    if (files.isEmpty() || files.front().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(files.front()).toStdString();
}

QString TProjectFileDialog::CreatePromptText(const QString& path) {
    // Only the last part of the path is shown: "/work/new.tvp" asks about "new.tvp".
    return QStringLiteral("%1 does not exist.\nDo you want to create it?")
        .arg(QFileInfo(path).fileName());
}

void TProjectFileDialog::accept() {
    // A name that exists is a folder to enter or a file to replace: Qt's dialog handles both and
    // asks before replacing. A new file is created only once the user agrees; No stays in the
    // dialog.
    if (Kind == TKind::Save) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !files.front().isEmpty() && !QFileInfo::exists(files.front())) {
            QMessageBox ask(QMessageBox::Question, windowTitle(), CreatePromptText(files.front()),
                            QMessageBox::Yes | QMessageBox::No, this);
            ask.setTextFormat(Qt::PlainText);
            ask.setDefaultButton(QMessageBox::Yes);
            // Escape and closing the box count as No. Returning without the base call leaves exec
            // running, with the typed name still in place.
            if (ask.exec() != QMessageBox::Yes) {
                return;
            }
        }
    }
    QFileDialog::accept();
}

} // namespace tarv
