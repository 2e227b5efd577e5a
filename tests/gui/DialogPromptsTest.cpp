// TDialogPrompts: its dialogs are made once, belong to the main window, and the Save dialog asks
// before it creates a new project file.

#include "DialogPrompts.h"
#include "ChipPropForm.h"
#include "DblCheckForm.h"
#include "ModalDriver.h"
#include "ProjectFileDialog.h"
#include "VnAboutForm.h"

#include <QActionGroup>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tarv;
using tarv::test::TModalDriver;

namespace {

// Answers the next popup menu from the event loop: `answer` sees it once it is up and acts on it.
// A menu that does not show within the deadline, or is still up after the answer, is closed and
// the reason kept, so the call under test always returns.
class TPopupAnswer {
public:
    explicit TPopupAnswer(std::function<void(QMenu*)> answer) : Answer(std::move(answer)) {
        Ticker.setInterval(10);
        QObject::connect(&Ticker, &QTimer::timeout, [this] { Poll(); });
        Ticker.start();
    }
    QString Failure;
    bool Answered = false;

private:
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (Answered) {
            if (Shown != nullptr && Shown->isVisible()) {
                Failure = QStringLiteral("the menu stayed up after its answer");
                Shown->close();
            }
            Ticker.stop();
            return;
        }
        if (Deadline.hasExpired()) {
            Failure = QStringLiteral("no menu showed");
            Ticker.stop();
            return;
        }
        if (menu != nullptr && menu->isVisible()) {
            Answered = true;
            Shown = menu;
            Answer(menu);
        }
    }

    std::function<void(QMenu*)> Answer;
    QPointer<QMenu> Shown;
    QDeadlineTimer Deadline{5000};
    QTimer Ticker;
};

// The items of a point's control menu as the editor hands them over.
std::vector<TPopupItem> ControlMenu() {
    const auto item = [](const char* caption) {
        TPopupItem it;
        it.Caption = caption;
        return it;
    };
    std::vector<TPopupItem> items{item("High (1)"), item("Low (0)"), item("Tri-State"),
                                  TPopupItem(),     item("Edit"),    item("&Delete")};
    for (std::size_t i = 0; i < 3; ++i) {
        items[i].Checkable = true;
        items[i].RadioGroup = 1;
    }
    items[1].Checked = true;
    items[2].Visible = false;
    items[4].Enabled = false;
    items[5].Hint = "Delete this point";
    return items;
}

} // namespace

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

    // A popup menu shows the items as they are given, at the place asked for, and answers with
    // the index of the item chosen; closed without a choice, with none.
    void popupMenuShowsTheItemsAsData() {
        QWidget window;
        window.resize(500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TDialogPrompts prompts(&window, nullptr);
        const std::vector<TPopupItem> items = ControlMenu();

        // The menu's answer, and why the answer could not be given (empty when it was).
        const auto run = [&](std::function<void(QMenu*)> answer) {
            TPopupAnswer driver(std::move(answer));
            const std::optional<std::size_t> chosen = prompts.PopupMenu(items, {120, 90});
            return std::make_pair(chosen, driver.Answered && driver.Failure.isEmpty()
                                              ? QString()
                                              : driver.Failure + QStringLiteral(" (unanswered)"));
        };
        const auto click = [](QMenu* menu, int index) {
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(menu->actions().at(index)).center());
        };

        QStringList seen;
        QPoint shownAt;
        const auto [chosen, why] = run([&](QMenu* menu) {
            shownAt = menu->pos();
            for (const QAction* action : menu->actions()) {
                seen << QStringLiteral("%1%2%3%4%5%6")
                            .arg(action->isSeparator() ? QStringLiteral("-") : action->text())
                            .arg(action->isVisible() ? "" : " hidden")
                            .arg(action->isEnabled() ? "" : " disabled")
                            .arg(action->isChecked() ? " checked" : "")
                            .arg(action->actionGroup() != nullptr ? " radio" : "")
                            .arg(action->toolTip() == QLatin1String("Delete this point") ? " hint"
                                                                                         : "");
            }
            click(menu, 5);
        });
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(chosen, std::optional<std::size_t>(5));
        // A hidden item is never enabled in a menu.
        QCOMPARE(seen, QStringList({"High (1) radio", "Low (0) checked radio",
                                    "Tri-State hidden disabled radio", "-", "Edit disabled",
                                    "&Delete hint"}));
        QCOMPARE(shownAt, QPoint(120, 90));

        const auto escaped = run([](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        QVERIFY2(escaped.second.isEmpty(), qPrintable(escaped.second));
        QCOMPARE(escaped.first, std::nullopt);

        // A click on a disabled item chooses nothing and leaves the menu up.
        const auto disabled = run([&](QMenu* menu) {
            click(menu, 4);
            QVERIFY(menu->isVisible());
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QVERIFY2(disabled.second.isEmpty(), qPrintable(disabled.second));
        QCOMPARE(disabled.first, std::nullopt);
    }
};

QTEST_MAIN(DialogPromptsTest)
#include "DialogPromptsTest.moc"
