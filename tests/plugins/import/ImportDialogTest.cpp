// Drives the built TARVImportPlugIn.so through its real file-open dialog (offscreen): the library
// is loaded with the platform loader and its TARV_PlugInExecute export is called as the host calls
// it.

#include "ModalDriver.h"
#include "RynFixture.h"
#include "TARVPlugIn.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <cstring>
#include <fstream>

#include <dlfcn.h>

using tarv::test::TModalDriver;

namespace {

// Zeroes the whole object, padding included, because cancellingLeavesTheImageAlone compares two of
// these images with memcmp.
DataImage ClearedImage() {
    DataImage image;
    std::memset(&image, 0, sizeof image);
    TARV_SetU32(image.ImageLength, ImageSize);
    return image;
}

// What the dialog looked like when it showed.
struct TSeenDialog {
    // Stays false if Note did not run, which tells a dialog that never showed apart from one with
    // default properties.
    bool shown = false;
    QString title;
    QStringList filters;
    QString suffix;
    QWidget* parent = nullptr;
    bool modal = false;
    // This default and the file mode below start at values the tests do not expect, so a check
    // cannot pass on a field that was left unfilled.
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

// Notes how the dialog looks, for the checks after the call has returned.
void Note(TSeenDialog& seen, const QFileDialog* dialog) {
    // The values are copied out now, since the dialog need not exist any longer when the checks
    // read them.
    seen.shown = true;
    seen.title = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.suffix = dialog->defaultSuffix();
    seen.parent = dialog->parentWidget();
    seen.modal = dialog->isModal();
    seen.acceptMode = dialog->acceptMode();
    seen.fileMode = dialog->fileMode();
}

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, so the tests between them share one
// loaded library, one resolved entry point and one source file. The class is defined in a .cpp,
// which is why its .moc file is included at the end.
class TImportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
        // load with a message instead of ending the process in the middle of a test.
        library_ = ::dlopen(TARV_IMPORT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library_ != nullptr, ::dlerror());
        execute_ =
            reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(library_, TARV_PLUGIN_EXECUTE_NAME));
        QVERIFY(execute_ != nullptr);
        QVERIFY(dir_.isValid());
        // The stream's destructor flushes and closes the file when this slot returns, before a
        // test opens it through the dialog.
        source_ = dir_.filePath(QStringLiteral("TARV.c"));
        std::ofstream out(QFile::encodeName(source_).constData(), std::ios::binary);
        out << tarv::test::RynFixture;
    }

    void chosenFileIsImportedThroughAModalOpenDialogOnTheOwner() {
        QWidget owner;
        TSeenDialog seen;
        TModalDriver driver;
        // The handler has to be registered before execute_ is called: the dialog opens and closes
        // inside that call, so nothing after it could still reach the dialog.
        driver.Expect<QFileDialog>("the open dialog", [&](QFileDialog* dialog) {
            Note(seen, dialog);
            const QString why = tarv::test::EnterFileName(dialog, source_, source_);
            driver.AcceptLater(dialog); // QFileDialog::accept checks the choice
            return why;
        });
        DataImage image = ClearedImage();
        const int32_t result = execute_(&owner, &image);
        // The driver is asked first, so that a problem in the handler is reported in its own words
        // and not as a wrong return value.
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(result, 1);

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
        // The fixture codes a descriptor byte as (wave << 5) | (row << 3) | column, so wave 3,
        // LFun row 3, column 7 gives 0x60 | 0x18 | 0x07 = 0x7F, the last byte of the array.
        QCOMPARE(int(image.BankImage[0].WaveDescriptor[3].LFun[7]), 0x7F);
        QCOMPARE(int(image.InitData[6]), 0x02);
        QCOMPARE(int(image.EnabledBanks), 1);
    }

    void cancellingLeavesTheImageAlone() {
        TSeenDialog seen;
        TModalDriver driver;
        driver.Expect<QFileDialog>("the open dialog", [&](QFileDialog* dialog) {
            Note(seen, dialog);
            dialog->reject();
            return QString();
        });
        DataImage image = ClearedImage();
        // A length above ImageSize is accepted and set back to ImageSize even when the user
        // cancels. That is why the expected image is a plain cleared one and not a copy holding
        // 3000.
        TARV_SetU32(image.ImageLength, 3000);
        DataImage expected = ClearedImage();
        const int32_t result = execute_(nullptr, &image); // no owner: the dialog has no parent
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(result, 0);
        QVERIFY(seen.shown);
        QCOMPARE(seen.parent, nullptr);
        QVERIFY(std::memcmp(&image, &expected, sizeof image) == 0);
    }

    void shortImageIsRefusedWithoutADialog() {
        TModalDriver driver; // expects nothing: a dialog that shows fails and is closed
        DataImage image = ClearedImage();
        // One byte below 2478, the smallest length that ImportPlugInCoreTest sees accepted.
        TARV_SetU32(image.ImageLength, 2477);
        const int32_t shortImage = execute_(nullptr, &image);
        const int32_t noImage = execute_(nullptr, nullptr);
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(shortImage, 0);
        QCOMPARE(noImage, 0);
        // A refused image keeps its length; it is not set to ImageSize as an accepted one is.
        QCOMPARE(TARV_GetU32(image.ImageLength), 2477u);
    }

    void cleanupTestCase() {
        // Null when dlopen failed in initTestCase. After dlclose the pointer in execute_ must not
        // be called.
        if (library_ != nullptr) {
            ::dlclose(library_);
        }
    }

private:
    void* library_ = nullptr;
    TARV_PlugInExecuteFunc execute_ = nullptr;
    // Deletes the directory, and the source file in it, when the test object is destroyed.
    QTemporaryDir dir_;
    QString source_;
};

QTEST_MAIN(TImportDialogTest)
#include "ImportDialogTest.moc"
