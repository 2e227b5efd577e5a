// The export plug-in library: the two exports, and the save dialog that asks for the file.

#include "ExportPlugIn.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

#define TARV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The modal save dialog, parented to the host's window when it passes one. Without a running
// Qt application there is nothing to show a dialog in, which counts as a cancel.
std::optional<std::string> ChooseExportFile(void* owner) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    QFileDialog dialog(static_cast<QWidget*>(owner), QString::fromLatin1(tarv::ExportDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(
        {QStringLiteral("C Source Files (*.c)"), QStringLiteral("AllFiles (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("c"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(files.front()).toStdString();
}

} // namespace

TARV_EXPORT int32_t TARV_PlugInGetIdentity(PlugInIdentity* identity) {
    return tarv::GetExportIdentity(identity);
}

TARV_EXPORT int32_t TARV_PlugInExecute(void* owner, DataImage* image) {
    // Nothing may unwind into the host, which may not even be C++: out of memory is a failed run.
    try {
        return tarv::ExecuteExport(image, [owner] { return ChooseExportFile(owner); });
    } catch (...) {
        return 0;
    }
}
