// The built export plug-in driven through its real save dialog: the exported TARV_PlugInExecute
// is looked up with the platform loader and run with a host window as owner.

#include "ModalDriver.h"
#include "SourceGenerator.h"
#include "TestImages.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <dlfcn.h>

using tarv::test::TModalDriver;

namespace {

// A file that cannot be opened reads as an empty string, so a file the plug-in never wrote shows
// up as a mismatch against the generated source. No text mode is set, so the CR LF line ends reach
// the comparison unchanged.
std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// QVERIFY returns only from this helper: the failure is recorded, but the calling test runs on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class ExportDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // RTLD_NOW resolves the plug-in's undefined functions at load time, so a missing one fails
        // here and not in the middle of a dialog. RTLD_LOCAL keeps its symbols out of the lookup
        // of libraries loaded later.
        Library = ::dlopen(TARV_EXPORT_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(Library != nullptr, ::dlerror());
        Execute =
            reinterpret_cast<TARV_PlugInExecuteFunc>(::dlsym(Library, TARV_PLUGIN_EXECUTE_NAME));
        // A failure in initTestCase makes Qt Test skip the test functions, so they can call
        // Execute without checking it.
        QVERIFY(Execute != nullptr);
        Owner.resize(400, 300);
        Owner.show();
    }

    void cleanupTestCase() {
        // Library is still null when dlopen failed.
        if (Library != nullptr) {
            ::dlclose(Library);
        }
    }

    // The dialog as the user meets it; a name typed without extension gets ".c".
    void acceptWritesTheChosenFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Filled in by the answer and checked after Execute returns, because QVERIFY leaves its
        // function with a plain return, which a lambda that returns a QString cannot contain.
        bool looksRight = false;
        TModalDriver driver;
        driver.Expect<QFileDialog>("the save dialog", [&](QFileDialog* dialog) {
            looksRight =
                dialog->windowTitle() == QLatin1String("Select a File to Export...") &&
                dialog->acceptMode() == QFileDialog::AcceptSave &&
                dialog->nameFilters() == QStringList({"C Source Files (*.c)", "AllFiles (*.*)"}) &&
                dialog->defaultSuffix() == QLatin1String("c") &&
                !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                dialog->parentWidget() == &Owner && dialog->isModal();
            // "TARV" is typed and "TARV.c" expected, so this passes only if the dialog itself adds
            // the default suffix.
            const QString why =
                tarv::test::EnterFileName(dialog, dir.filePath("TARV"), dir.filePath("TARV.c"));
            // Accepting is queued because it can open a further modal question, as in
            // overwriteAsksFirst, and that nested event loop should not run inside this answer.
            driver.AcceptLater(dialog);
            return why;
        });
        auto image = tarv::test::RynImage();
        // Blocks until the dialog closes; the driver answers from within the dialog's event loop,
        // so the whole script must be in place before this call.
        const int32_t result = Execute(&Owner, image.get());
        // Checked before the result, so that a failed script is reported with the driver's message
        // and not as a bare wrong return value.
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(result, 1);
        QVERIFY(looksRight);
        QCOMPARE(ReadAll(dir.filePath("TARV.c")), tarv::GenerateSource(*image));
    }

    void cancelWritesNothing() {
        QTemporaryDir dir;
        TModalDriver driver;
        driver.Expect<QFileDialog>("the save dialog", [&](QFileDialog* dialog) {
            const QString path = dir.filePath("TARV.c");
            const QString why = tarv::test::EnterFileName(dialog, path, path);
            // Rejecting opens no further question, so it can be done directly. The name was
            // entered first, so there is a complete choice for the cancel to discard.
            dialog->reject();
            return why;
        });
        auto image = tarv::test::RynImage();
        // Runs without an owner window, unlike the other two tests.
        const int32_t result = Execute(nullptr, image.get());
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(result, 0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // An existing file is replaced only after the user confirms; "No" keeps the dialog open.
    void overwriteAsksFirst() {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.c");
        // Uniform filler makes leftovers visible: if any of these bytes survived the replacement,
        // the last comparison would fail.
        const std::string old(50000, 'x');
        WriteAll(path, QByteArray::fromStdString(old));
        const QString question = QStringLiteral("old.c already exists.");
        bool keptAfterNo = false;
        TModalDriver driver;
        auto chooseOld = [&](QFileDialog* dialog) {
            const QString why = tarv::test::EnterFileName(dialog, path, path);
            driver.AcceptLater(dialog);
            return why;
        };
        driver.Expect<QFileDialog>("the save dialog", chooseOld)
            .Expect<QMessageBox>("the replace question",
                                 [&](QMessageBox* box) {
                                     return tarv::test::ClickIfSays(box, question, QMessageBox::No);
                                 })
            .Expect<QFileDialog>("the save dialog after \"No\"",
                                 [&](QFileDialog* dialog) {
                                     // Read when the dialog is seen again and before it is
                                     // accepted a second time, so this shows the effect of "No"
                                     // alone.
                                     keptAfterNo = ReadAll(path) == old;
                                     return chooseOld(dialog);
                                 })
            .Expect<QMessageBox>("the replace question again", [&](QMessageBox* box) {
                return tarv::test::ClickIfSays(box, question, QMessageBox::Yes);
            });
        auto image = tarv::test::RynImage();
        // A nonzero family selects the other source template, so this test also takes the RYN2
        // output through the plug-in.
        TARV_SetU32(image->ChipFamily, 1);
        const int32_t result = Execute(&Owner, image.get());
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(result, 1);
        QVERIFY(keptAfterNo);
        QCOMPARE(ReadAll(path), tarv::GenerateSource(*image));
    }

private:
    void* Library = nullptr;
    // Points into Library, so it must not be called after dlclose.
    TARV_PlugInExecuteFunc Execute = nullptr;
    QWidget Owner;
};

// Creates the QApplication before the test object, which the QWidget member Owner needs in order
// to be constructed.
QTEST_MAIN(ExportDialogTest)
#include "ExportDialogTest.moc"
