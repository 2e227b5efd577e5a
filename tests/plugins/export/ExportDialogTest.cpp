// The built export plug-in driven through its real save dialog: the exported TARV_PlugInExecute
// is looked up with the platform loader and run with a host window as owner.

#include "SourceGenerator.h"
#include "TestImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <dlfcn.h>
#include <functional>

namespace {

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Calls `step` with the active modal widget every few milliseconds until it returns true.
void DriveModal(std::function<bool(QWidget*)> step) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && step(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

void AcceptLater(QFileDialog* dialog) {
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

} // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Library = ::dlopen(TARV_EXPORT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(Library != nullptr, ::dlerror());
        Execute =
            reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(Library, TARV_PLUGIN_EXECUTE_NAME));
        QVERIFY(Execute != nullptr);
        Owner.resize(400, 300);
        Owner.show();
    }

    void cleanupTestCase() {
        if (Library != nullptr) {
            ::dlclose(Library);
        }
    }

    // The dialog as the user meets it; a name typed without extension gets ".c".
    void acceptWritesTheChosenFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        bool checked = false;
        DriveModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                return false;
            }
            checked =
                dialog->windowTitle() == QLatin1String("Select a File to Export...") &&
                dialog->acceptMode() == QFileDialog::AcceptSave &&
                dialog->nameFilters() == QStringList({"C Source Files (*.c)", "AllFiles (*.*)"}) &&
                dialog->defaultSuffix() == QLatin1String("c") &&
                !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                dialog->parentWidget() == &Owner && dialog->isModal();
            dialog->selectFile(dir.filePath("TARV"));
            AcceptLater(dialog);
            return true;
        });
        auto image = tarv::test::RynImage();
        QCOMPARE(Execute(&Owner, image.get()), 1);
        QVERIFY(checked);
        QCOMPARE(ReadAll(dir.filePath("TARV.c")), tarv::GenerateSource(*image));
    }

    void cancelWritesNothing() {
        QTemporaryDir dir;
        DriveModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                return false;
            }
            dialog->selectFile(dir.filePath("TARV.c"));
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return true;
        });
        auto image = tarv::test::RynImage();
        QCOMPARE(Execute(nullptr, image.get()), 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // An existing file is replaced only after the user confirms; "No" keeps the dialog open.
    void overwriteAsksFirst() {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.c");
        WriteAll(path, QByteArray(50000, 'x'));
        int step = 0;
        bool keptAfterNo = false;
        DriveModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (dialog != nullptr && (step == 0 || step == 2)) {
                if (step == 2) {
                    keptAfterNo = ReadAll(path) == std::string(50000, 'x');
                }
                dialog->selectFile(path);
                AcceptLater(dialog);
                ++step;
            } else if (box != nullptr && (step == 1 || step == 3)) {
                box->button(step == 1 ? QMessageBox::No : QMessageBox::Yes)->click();
                ++step;
            }
            return step == 4;
        });
        auto image = tarv::test::RynImage();
        TARV_SetU32(image->ChipFamily, 1);
        QCOMPARE(Execute(&Owner, image.get()), 1);
        QCOMPARE(step, 4);
        QVERIFY(keptAfterNo);
        QCOMPARE(ReadAll(path), tarv::GenerateSource(*image));
    }

private:
    void* Library = nullptr;
    TARV_PlugInExecuteFunc Execute = nullptr;
    QWidget Owner;
};

QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
