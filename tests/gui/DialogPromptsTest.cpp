// TDialogPrompts: its dialogs are made once, belong to the main window, and the Save dialog asks
// before it creates a new project file.

#include "DialogPrompts.h"
#include "ChipPropForm.h"
#include "DblCheckForm.h"
#include "ModalDriver.h"
#include "ProjectFileDialog.h"
#include "VnAboutForm.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarv;
using tarv::test::TModalDriver;

// Checks that the prompts object hands out one instance per dialog, sets up the open and save
// dialogs differently, and returns a new file name only once it has been confirmed. Each test slot
// builds its own prompts, so no state passes from one to the next. The last slot has to answer
// dialogs while SaveProjectName is still running, so it queues its answers in a driver first and
// checks the driver's report and the returned name afterwards.
class DialogPromptsTest : public QObject {
    Q_OBJECT

private slots:
    void dialogsAreMadeOnceAndOwnedByTheWindow() {
        auto window = std::make_unique<QWidget>();
        auto prompts = std::make_unique<TDialogPrompts>(window.get(), nullptr);
        TDblCheckForm* first = &prompts->DblCheckForm();
        QCOMPARE(&prompts->DblCheckForm(), first);
        QCOMPARE(first->parentWidget(), window.get());
        QVERIFY(first->isWindow());
        // A QPointer turns null when its dialog is destroyed, so it can still be tested after the
        // owner is gone, where a raw pointer would dangle.
        QPointer<QDialog> chip = &prompts->ChipPropForm();
        QPointer<QDialog> save = &prompts->SaveAsDlg();
        QVERIFY(save != &prompts->OpenProjDlg());

        // Either may go first: the prompts take the dialogs along, or the window has.
        prompts.reset();
        QVERIFY(chip.isNull() && save.isNull());
        prompts = std::make_unique<TDialogPrompts>(window.get(), nullptr);
        chip = &prompts->ChipPropForm();
        // The window goes first here and takes its child dialog along, so the later reset of the
        // prompts meets a dialog that is already deleted.
        window.reset();
        QVERIFY(chip.isNull());
        prompts.reset();
    }

    void fileDialogs() {
        TDialogPrompts prompts(nullptr, nullptr);
        QFileDialog& open = prompts.OpenProjDlg();
        QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(open.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(open.nameFilters(), QStringList{QStringLiteral("TARV Project ( *.tvp )")});
        QCOMPARE(open.defaultSuffix(), QStringLiteral("tvp"));
        QVERIFY(open.isSizeGripEnabled());
        QFileDialog& save = prompts.SaveAsDlg();
        QCOMPARE(save.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(save.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(save.nameFilters(), QStringList{QStringLiteral("TARV Project (*.tvp)")});
        QCOMPARE(save.defaultSuffix(), QStringLiteral("tvp"));
        QVERIFY(!save.testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(save.isSizeGripEnabled());
    }

    // A new name is created only after Yes; No goes back to the dialog.
    void saveAsksBeforeCreatingANewFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QWidget window;
        window.resize(500, 400);
        window.show();
        TDialogPrompts prompts(&window, nullptr);
        const QString chosen = dir.filePath(QStringLiteral("new.tvp"));
        const QString question = TProjectFileDialog::CreatePromptText(chosen);
        QString startFolder;
        TModalDriver driver;
        // Shared by both showings of the save dialog. The start folder is overwritten each time,
        // so the check at the end sees the one from the last showing.
        const auto typeName = [&](QFileDialog* dialog) {
            startFolder = dialog->directory().absolutePath();
            // The name goes in as "new" while the expected path ends in "new.tvp"; the dialog's
            // default suffix makes up the difference.
            const QString why = tarv::test::EnterFileName(dialog, dir.filePath("new"), chosen);
            driver.AcceptLater(dialog);
            return why;
        };
        // The steps must be queued before the call below, which does not return until the dialogs
        // are answered.
        driver.Expect<QFileDialog>("the save dialog", typeName)
            .Expect<QMessageBox>("the create question",
                                 [&](QMessageBox* box) {
                                     return tarv::test::ClickIfSays(box, question, QMessageBox::No);
                                 })
            .Expect<QFileDialog>("the save dialog again", typeName)
            .Expect<QMessageBox>("the create question again", [&](QMessageBox* box) {
                return tarv::test::ClickIfSays(box, question, QMessageBox::Yes);
            });
        const std::optional<std::string> name =
            prompts.SaveProjectName(QFile::encodeName(dir.path()).toStdString());
        // Checked before the results, so a step that went wrong is reported by the driver and not
        // as a puzzling mismatch further down.
        QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
        QVERIFY(name.has_value());
        QCOMPARE(QFile::decodeName(QByteArray::fromStdString(*name)), chosen);
        QVERIFY(!QFile::exists(chosen)); // asking creates nothing; the save does
        QCOMPARE(question, QStringLiteral("new.tvp does not exist.\nDo you want to create it?"));
    }
};

QTEST_MAIN(DialogPromptsTest)
#include "DialogPromptsTest.moc"
