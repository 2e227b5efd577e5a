// The import plug-in's two exports. The host passes its main window as `owner` (a QWidget*, may be
// null); the file-open dialog is parented to it and modal.

#include "ImportPlugInCore.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

namespace {

std::optional<std::string> ChooseSourceFile(QWidget* owner) {
    // Without a GUI application there is nobody to ask: treated as a cancelled dialog.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    QFileDialog dialog(owner, QString::fromLatin1(tarv::ImportDialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("C Source Files (*.c)"), QStringLiteral("AllFiles (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("c"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return std::string(QFile::encodeName(files.first()).constData());
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t TARV_PlugInGetIdentity(PlugInIdentity* identity) {
    return tarv::FillImportIdentity(identity);
}

__attribute__((visibility("default"))) int32_t TARV_PlugInExecute(void* owner, DataImage* image) {
    try {
        QWidget* parent = static_cast<QWidget*>(owner);
        return tarv::ExecuteImport(image, [parent] { return ChooseSourceFile(parent); });
    } catch (...) {
        return 0;
    }
}

} // extern "C"
