// Drives the built TARVImportPlugIn.so through its real file-open dialog (offscreen): the library
// is loaded with the platform loader and its TARV_PlugInExecute export is called as the host calls
// it.

#include "RynFixture.h"
#include "TARVPlugIn.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstring>
#include <fstream>
#include <functional>

#include <dlfcn.h>

namespace {

DataImage ClearedImage() {
    DataImage image;
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
    return image;
}

// What the dialog looked like when it showed.
struct TSeenDialog {
    bool shown = false;
    QString title;
    QStringList filters;
    QString suffix;
    QWidget* parent = nullptr;
    bool modal = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// Waits for the plug-in's modal file dialog, notes how it looks and lets `act` close it. A dialog
// that never shows ends the wait after five seconds.
void WhenDialogShows(TSeenDialog& seen, std::function<void(QFileDialog*)> act) {
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, &seen, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            if (waited->elapsed() > 5000) {
                timer->stop();
                timer->deleteLater();
                delete waited;
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete waited;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.filters = dialog->nameFilters();
        seen.suffix = dialog->defaultSuffix();
        seen.parent = dialog->parentWidget();
        seen.modal = dialog->isModal();
        seen.acceptMode = dialog->acceptMode();
        seen.fileMode = dialog->fileMode();
        act(dialog);
    });
    timer->start(10);
}

} // namespace

class TImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        library_ = ::dlopen(TARV_IMPORT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library_ != nullptr, ::dlerror());
        execute_ =
            reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(library_, TARV_PLUGIN_EXECUTE_NAME));
        QVERIFY(execute_ != nullptr);
        QVERIFY(dir_.isValid());
        source_ = dir_.filePath(QStringLiteral("TARV.c"));
        std::ofstream out(QFile::encodeName(source_).constData(), std::ios::binary);
        out << tarv::test::RynFixture;
    }

    void chosenFileIsImportedThroughAModalOpenDialogOnTheOwner() {
        QWidget owner;
        TSeenDialog seen;
        WhenDialogShows(seen, [this](QFileDialog* dialog) {
            dialog->selectFile(source_);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the choice
        });
        DataImage image = ClearedImage();
        QCOMPARE(execute_(&owner, &image), 1);

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Select the HALO-USB RYN TARV.c File to Import..."));
        QCOMPARE(seen.filters, QStringList({QStringLiteral("C Source Files (*.c)"),
                                            QStringLiteral("AllFiles (*.*)")}));
        QCOMPARE(seen.suffix, QStringLiteral("c"));
        QCOMPARE(seen.parent, &owner);
        QVERIFY(seen.modal);
        QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
        QCOMPARE(seen.fileMode, QFileDialog::ExistingFile);

        QCOMPARE(QByteArray(image.BankImage[0].WaveName[0]), QByteArray("SnglRd"));
        QCOMPARE(QByteArray(image.CtlName[1]), QByteArray("nRD"));
        QCOMPARE(int(image.BankImage[0].WaveDescriptor[3].LFun[7]), 0x7F);
        QCOMPARE(int(image.InitData[6]), 0x02);
        QCOMPARE(int(image.EnabledBanks), 1);
    }

    void cancellingLeavesTheImageAlone() {
        TSeenDialog seen;
        WhenDialogShows(seen, [](QFileDialog* dialog) { dialog->reject(); });
        DataImage image = ClearedImage();
        TARV_SetU32(image.ImageLength, 3000);
        DataImage expected = ClearedImage();
        QCOMPARE(execute_(nullptr, &image), 0); // no owner: the dialog has no parent
        QVERIFY(seen.shown);
        QCOMPARE(seen.parent, nullptr);
        QVERIFY(std::memcmp(&image, &expected, sizeof image) == 0);
    }

    void shortImageIsRefusedWithoutADialog() {
        TSeenDialog seen;
        WhenDialogShows(seen, [](QFileDialog* dialog) { dialog->reject(); });
        DataImage image = ClearedImage();
        TARV_SetU32(image.ImageLength, 2477);
        QCOMPARE(execute_(nullptr, &image), 0);
        QCOMPARE(execute_(nullptr, nullptr), 0);
        QCoreApplication::processEvents();
        QVERIFY(!seen.shown);
        QCOMPARE(TARV_GetU32(image.ImageLength), 2477u);
    }

    void cleanupTestCase() {
        if (library_ != nullptr) {
            ::dlclose(library_);
        }
    }

private:
    void* library_ = nullptr;
    TARV_PlugInExecuteFunc execute_ = nullptr;
    QTemporaryDir dir_;
    QString source_;
};

QTEST_MAIN(TImportDialogTest)
#include "ImportDialogTest.moc"
