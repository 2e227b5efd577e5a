// The small dialogs, shown without blocking (open()) and answered by clicking their buttons:
// their texts, what they give back on OK, and what Cancel leaves behind.

#include "ChipPropForm.h"
#include "CopyWformDlg.h"
#include "DblCheckForm.h"
#include "DialogParts.h"
#include "GlobWformPropForm.h"
#include "IdleErrorForm.h"
#include "ProjPropsForm.h"
#include "SaveChangesDlg.h"
#include "TabLabelDlg.h"
#include "VnAboutForm.h"
#include "WformCompiler.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace tarv;

namespace {

// Drives each dialog through its own widgets: a test loads values, finds the child widgets by
// object name, clicks or types, and compares what Result() and the widgets then show. The dialogs
// share one parent window, which is placed and shown before the first test because the centring
// checks measure against it. The application icon is set at the same point, since the about test
// looks for its colour. Tests with a _data partner run once for each row of its table.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    // The search covers all descendants and needs both type and object name to match; otherwise it
    // gives null. The names used in the tests therefore have to follow the object names set in the
    // dialogs.
    return dialog.findChild<T*>(QLatin1String(name));
}

QString LabelText(QWidget& dialog, const char* name) {
    auto* label = Child<QLabel>(dialog, name);
    // A missing label gives a marker text that holds its name, so the comparison fails readably
    // instead of dereferencing null.
    return label != nullptr ? label->text() : QStringLiteral("<no label %1>").arg(name);
}

// With TARV_DIALOG_SCREENSHOTS set to a folder, every dialog shown is saved there as a picture.
void Snap(QWidget& dialog, const char* name) {
    // An unset variable reads as an empty array, so an ordinary run writes no pictures.
    const QByteArray folder = qgetenv("TARV_DIALOG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // The result of save() is ignored: a folder that cannot be written to does not fail a
        // test.
        dialog.grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
    }
}

// Types `text` one key at a time, each key carrying its character as a keyboard layout would.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // With no known key code the widget can go only by the event's text, which lets characters
        // such as the euro sign be sent as well.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    // Shows `dialog` window-modal without a nested loop, clicks `button` and returns the result;
    // -1 when the dialog did not close.
    static int Answer(QDialog& dialog, const char* button) {
        // open() returns at once, so the click below can come from this same function; exec()
        // would block before reaching it.
        dialog.open();
        auto* target = Child<QPushButton>(dialog, button);
        // Accepted is 1 and Rejected is 0, so -1 cannot be mistaken for an answer.
        if (target == nullptr || !dialog.isVisible()) {
            return -1;
        }
        QTest::mouseClick(target, Qt::LeftButton);
        // open() resets the result to 0, which equals Rejected, so a dialog that ignored the click
        // has to be told apart by still being visible.
        return dialog.isVisible() ? -1 : dialog.result();
    }

    // Parent of the dialogs under test. They are locals of the test functions, so they are
    // destroyed before it.
    QWidget Owner;

private slots:
    void initTestCase() {
        Owner.setGeometry(100, 80, 600, 420);
        Owner.show();
        // The window has to be on screen before its geometry can serve as the reference for the
        // centring checks.
        QVERIFY(QTest::qWaitForWindowExposed(&Owner));
        // One plain colour makes the icon easy to recognise: about() reads a single pixel from the
        // middle of the logo and expects this green.
        QPixmap icon(32, 32);
        icon.fill(Qt::darkGreen);
        QApplication::setWindowIcon(QIcon(icon));
    }

    void messageTexts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("Can't open fifo.tvp")
                               << QStringLiteral("Can't open fifo.tvp");
        // C3 BC is the two-byte UTF-8 form of U+00FC, so the two bytes must come out as one
        // character.
        QTest::newRow("UTF-8 path")
            << QByteArray("/home/j\xC3\xBCrgen/a.tvp") << QStringLiteral("/home/j\u00FCrgen/a.tvp");
        // DC would start a two-byte UTF-8 sequence, but nothing follows it. The text is therefore
        // not valid UTF-8 and has to be read as Latin-1, where DC is U+00DC.
        QTest::newRow("Latin-1 name") << QByteArray("Bank \xDC") << QStringLiteral("Bank \u00DC");
    }

    // Error texts carry file-system paths (UTF-8) or design names (Latin-1): both read right.
    void messageTexts() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(MessageText(bytes.toStdString()), shown);
    }

    void confirmation() {
        TDblCheckForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("Are you sure?"));
        form.Load("CAUTION!  This action will clear the current project.");
        QCOMPARE(LabelText(form, "Question"),
                 QStringLiteral("CAUTION!  This action will clear the current project."));
        QCOMPARE(Child<QPushButton>(form, "BitBtn1")->text(), QStringLiteral("OK"));
        QCOMPARE(Child<QPushButton>(form, "BitBtn2")->text(), QStringLiteral("Cancel"));
        Snap(form, "DblCheckForm");
        QCOMPARE(Answer(form, "BitBtn1"), int(QDialog::Accepted));
        // The same form is opened a second time, so this also shows that the earlier OK does not
        // linger.
        QCOMPARE(Answer(form, "BitBtn2"), int(QDialog::Rejected));
        // The caller's text is shown as it is, never read as markup.
        QCOMPARE(Child<QLabel>(form, "Question")->textFormat(), Qt::PlainText);
    }

    void saveChanges() {
        TSaveChangesDlg dlg(&Owner);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Save?"));
        dlg.Load("fifo.tvp");
        QCOMPARE(LabelText(dlg, "Label1"), QStringLiteral("Save changes to: "));
        auto* name = Child<QLabel>(dlg, "FNameLabel");
        QCOMPARE(name->text(), QStringLiteral("fifo.tvp"));
        QVERIFY(name->font().bold());
        QCOMPARE(name->textFormat(), Qt::PlainText);
        auto* yes = Child<QPushButton>(dlg, "YesBtn");
        QCOMPARE(yes->text(), QStringLiteral("Yes - Save"));
        // The default button is the one Enter presses, so Enter saves.
        QVERIFY(yes->isDefault());
        QCOMPARE(Child<QPushButton>(dlg, "NoBtn")->text(), QStringLiteral("No - Exit"));
        Snap(dlg, "SaveChangesDlg");
        QCOMPARE(Answer(dlg, "YesBtn"), int(QDialog::Accepted));
        QCOMPARE(Answer(dlg, "NoBtn"), int(QDialog::Rejected));

        // Closing the window is "No - Exit"; an unnamed project leaves the bold label empty.
        dlg.Load("");
        QCOMPARE(name->text(), QString());
        dlg.open();
        // QDialog turns closing into reject() only while it is visible, so this is made sure of
        // before close().
        QVERIFY(dlg.isVisible());
        dlg.close();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void chipDialog() {
        TChipPropForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("Select Chip (Package)"));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Window types overlap in their bits, so the whole masked type is compared; testing for a
        // single flag could also match a related type.
        QCOMPARE(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        auto* group = Child<QGroupBox>(form, "DeviceRadGrp");
        QCOMPARE(group->title(), QStringLiteral("Device"));

        TChipSelection chip;
        chip.SetChipIndex(1);
        form.Load(chip);
        form.open();
        // The positions compared below are settled only once the layout has been applied to the
        // shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Snap(form, "ChipPropForm");

        // Six items in two columns, filled column by column: items 0..2 on the left from top to
        // bottom, items 3..5 on the right.
        std::array<QRadioButton*, kChipItemCount> items{};
        for (int i = 0; i < kChipItemCount; ++i) {
            items[i] = Child<QRadioButton>(form, qPrintable(QStringLiteral("DeviceItem%1").arg(i)));
            QVERIFY(items[i] != nullptr);
            QCOMPARE(items[i]->text(), QString::fromLatin1(kChipTable[i].ItemText.data()));
        }
        for (int i = 0; i < kChipItemCount; ++i) {
            const QRect at = items[i]->geometry();
            // Integer division gives the top item of the column: for item 4, 4 / 3 * 3 is 3, so
            // items 3 to 5 are all compared with item 3.
            const QRect sameColumn = items[i / 3 * 3]->geometry();
            QCOMPARE(at.x(), sameColumn.x());
            // Items 0 and 3 head their columns and have nothing above them to compare with.
            if (i % 3 != 0) {
                QVERIFY(at.y() > items[i - 1]->geometry().y());
            }
        }
        // The right column starts beyond the right edge of the left one, and both begin at the
        // same height.
        QVERIFY(items[3]->geometry().x() > items[0]->geometry().right());
        QCOMPARE(items[3]->geometry().y(), items[0]->geometry().y());

        // Its own frame stands out from the window's background on every edge.
        const QImage shot = form.grab().toImage();
        const QColor background = form.palette().color(QPalette::Window);
        // The middle of each edge, in the picture's own pixels, so the points stay on the border
        // at any screen scale.
        for (const QPoint at : {QPoint(0, shot.height() / 2), QPoint(shot.width() / 2, 0),
                                QPoint(shot.width() - 1, shot.height() / 2),
                                QPoint(shot.width() / 2, shot.height() - 1)}) {
            // The border must be darker by more than 60 grey levels: on a background of 240 it has
            // to be below 180.
            QVERIFY(qGray(shot.pixel(at)) < qGray(background.rgb()) - 60);
        }

        // Centred on its owner, and a fixed size.
        QVERIFY((form.geometry().center() - Owner.geometry().center()).manhattanLength() <= 2);
        QCOMPARE(form.minimumSize(), form.maximumSize());

        // Index 1 was loaded before the dialog opened and must still be checked; the click then
        // moves the choice to item 5.
        QVERIFY(items[1]->isChecked());
        QTest::mouseClick(items[5], Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.Result().ChipIndex(), 5);
        QCOMPARE(form.Result().GetChipType(), ctRyn2_128);

        // A project without a chip shows no item checked and keeps none.
        form.Load(TChipSelection{});
        // Exclusive buttons in Qt do not let the checked one simply be unchecked, so loading "no
        // item" over an earlier selection is a case of its own.
        chip.SetChipIndex(TChipSelection::kNoItem);
        form.Load(chip);
        for (QRadioButton* item : items) {
            QVERIFY(!item->isChecked());
        }
        QCOMPARE(Answer(form, "CancelBtn"), int(QDialog::Rejected));
        QCOMPARE(form.Result().ChipIndex(), TChipSelection::kNoItem);
        // Checking one again still leaves the items exclusive.
        form.Load(TChipSelection{});
        // If the group were no longer exclusive after being cleared, the loaded item would stay
        // checked beside this one.
        items[0]->click();
        QVERIFY(!items[kInitialChipIndex]->isChecked());
        QCOMPARE(form.Result().ChipIndex(), 0);
    }

    void properties() {
        TProjPropsForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("Properties"));
        auto* grid = Child<QCheckBox>(form, "ShowGridCheckBox");
        auto* debug = Child<QCheckBox>(form, "GSTATEChkBox");
        auto* banks = Child<QSpinBox>(form, "EnabledBanks");
        QCOMPARE(grid->text(), QStringLiteral("Show vertical grid on waveform diagrams"));
        QCOMPARE(debug->text(), QStringLiteral("Enable TARV Debug Output on PE[2:0]"));
        QCOMPARE(LabelText(form, "Label1"), QStringLiteral("Waveform Banks Enabled "));
        QCOMPARE(banks->minimum(), 1);
        QCOMPARE(banks->maximum(), 8);
        // As created: grid and debug output on, one bank.
        QCOMPARE(form.Result(), (TProjectProperties{true, true, 1}));

        form.Load({false, true, 3});
        QCOMPARE(form.Result(), (TProjectProperties{false, true, 3}));
        form.open();
        Snap(form, "ProjPropsForm");
        // Each click flips its box: grid goes from false to true and debug from true to false. Two
        // steps up then take the banks from 3 to 5.
        QTest::mouseClick(grid, Qt::LeftButton);
        QTest::mouseClick(debug, Qt::LeftButton);
        banks->setFocus();
        QTest::keyClick(banks, Qt::Key_Up);
        QTest::keyClick(banks, Qt::Key_Up);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.Result(), (TProjectProperties{true, false, 5}));

        // Cancel after changing all three puts back what was loaded.
        form.Load({true, true, 2});
        form.open();
        grid->click();
        debug->click();
        banks->setValue(7);
        QTest::mouseClick(Child<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(form.Result(), (TProjectProperties{true, true, 2}));
        // The widgets are checked as well as Result(), so a dialog that restored only its stored
        // values would fail.
        QVERIFY(grid->isChecked() && debug->isChecked());
        QCOMPARE(banks->value(), 2);

        // The count stays within 1..8, whatever is loaded or typed.
        form.Load({true, true, 0});
        QCOMPARE(form.Result().EnabledBanks, 1);
        form.Load({true, true, 9});
        QCOMPARE(form.Result().EnabledBanks, 8);
        form.open();
        form.activateWindow();
        // Typed keys need a window with keyboard focus, so the test waits until the form is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        banks->setFocus();
        // The count is already at its maximum of 8 from the load above, so this step must not push
        // it to 9.
        QTest::keyClick(banks, Qt::Key_Up);
        banks->selectAll();
        // The 1 is taken, but the 2 would make 12, which no number up to 8 can begin with, so it
        // is refused and 1 remains.
        QTest::keyClicks(banks, QStringLiteral("12"));
        QTest::keyClick(banks, Qt::Key_Enter);
        QVERIFY(banks->value() >= 1 && banks->value() <= 8);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted)); // Enter: the default button, OK
        QCOMPARE(form.Result().EnabledBanks, 1);

        // A count typed below the range is brought to 1, and so is a field left without a
        // number, instead of the count shown before.
        for (const QString& typed : {QStringLiteral("0"), QString(), QStringLiteral("x")}) {
            // Loading 4 first makes a fall back to the earlier count visible, since it would give
            // 4 and not 1.
            form.Load({true, true, 4});
            form.open();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            banks->setFocus();
            banks->selectAll();
            // Deleting the selection empties the field. For the empty string nothing more is
            // typed, so Enter meets a field without a number.
            QTest::keyClick(banks, Qt::Key_Delete);
            QTest::keyClicks(banks, typed);
            QTest::keyClick(banks, Qt::Key_Enter);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // The typed text goes into the failure message to tell which of the three cases
            // failed.
            QVERIFY2(form.Result().EnabledBanks == 1, qPrintable("typed '" + typed + "'"));
        }
    }

    void wfSelectMap() {
        TGlobWformPropForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("Map Waveforms to WFSELECT"));
        const Qt::WindowFlags flags = form.windowFlags();
        // This hint switches off the default title bar buttons, so only those asked for by name
        // appear; the checks below show that close, system menu and min/max are absent.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));

        const TWformCaptions captions{"Rd", "Single Write", "FIFO Read", "FIFO Write"};
        // Each pair is swapped, so no entry equals its own position and no two are alike. A list
        // wired to the wrong entry then shows a wrong index.
        form.Load(captions, {1, 0, 3, 2});
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Snap(form, "GlobWformPropForm");

        // The four groups left to right, each with a pick-only list of the four captions.
        const char* groups[] = {"SingleWrGrp", "SingleRdGrp", "FifoWrGrp", "FifoRdGrp"};
        const QString titles[] = {"SINGLEWR (7:6)", "SINGLERD (5:4)", "FIFOWR (3:2)",
                                  "FIFORD (1:0)"};
        const char* lists[] = {"SingleWrComBox", "SingleRdComBox", "FifoWrComBox", "FifoRdComBox"};
        int lastX = -1;
        for (int g = 0; g < 4; ++g) {
            auto* group = Child<QGroupBox>(form, groups[g]);
            QCOMPARE(group->title(), titles[g]);
            QVERIFY(group->geometry().x() > lastX);
            lastX = group->geometry().x();
            // The search starts at the group and not at the form, so the list must really sit
            // inside the group with the matching title.
            auto* list = group->findChild<QComboBox*>(QLatin1String(lists[g]));
            QVERIFY(list != nullptr);
            QVERIFY(!list->isEditable());
            QCOMPARE(list->count(), 4);
            QCOMPARE(list->itemText(0), QStringLiteral("Rd"));
            QCOMPARE(list->itemText(3), QStringLiteral("FIFO Write"));
        }
        // Entry 0 (Single Read) in SINGLERD, 1 in SINGLEWR, 2 in FIFORD, 3 in FIFOWR.
        auto* singleWr = Child<QComboBox>(form, "SingleWrComBox");
        auto* singleRd = Child<QComboBox>(form, "SingleRdComBox");
        auto* fifoWr = Child<QComboBox>(form, "FifoWrComBox");
        auto* fifoRd = Child<QComboBox>(form, "FifoRdComBox");
        QCOMPARE(singleRd->currentIndex(), 1);
        QCOMPARE(singleWr->currentIndex(), 0);
        QCOMPARE(fifoRd->currentIndex(), 3);
        QCOMPARE(fifoWr->currentIndex(), 2);

        // Two fields may name the same waveform.
        singleRd->setFocus();
        // Up moves SINGLERD from caption 1 to caption 0, which SINGLEWR already has. The result
        // {0, 0, 3, 2} shows that the duplicate is accepted.
        QTest::keyClick(singleRd, Qt::Key_Up);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.Result(), (TWfSelectMap{0, 0, 3, 2}));

        // Cancel puts the loaded selections back.
        form.Load(captions, {0, 1, 2, 3});
        form.open();
        // Both lists are moved away from their loaded entries, 1 and 2, so that Cancel has
        // something to put back.
        singleWr->setCurrentIndex(3);
        fifoRd->setCurrentIndex(0);
        QTest::mouseClick(Child<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(singleWr->currentIndex(), 1);
        QCOMPARE(fifoRd->currentIndex(), 2);
        QCOMPARE(form.Result(), (TWfSelectMap{0, 1, 2, 3}));

        // An entry no list can show selects nothing and is kept as it was.
        form.Load(captions, {0, 7, 2, 3});
        QCOMPARE(singleWr->currentIndex(), -1);
        QCOMPARE(form.Result(), (TWfSelectMap{0, 7, 2, 3}));
    }

    void tabLabelTexts_data() {
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("typed Latin-1")
            << "" << QStringLiteral("Fifo \u00DC") << QByteArray("Fifo \xDC");
        // U+20AC and U+4E2D lie above U+00FF and have no Latin-1 byte, so they vanish without a
        // replacement character.
        QTest::newRow("outside Latin-1 dropped")
            << "" << QStringLiteral("a\u20ACb\u4E2D") << QByteArray("ab");
        // U+0085 would fit in Latin-1 but is a control character and is dropped too. The literal
        // is split because the d after \x7F would otherwise be read as another hex digit.
        QTest::newRow("controls dropped") << ""
                                          << QStringLiteral("a\tb\nc\x7F"
                                                            "d\u0085")
                                          << QByteArray("abcd");
        QTest::newRow("cut to 24") << "" << QString(30, QLatin1Char('x')) << QByteArray(24, 'x');
        QTest::newRow("full field takes nothing")
            << QString(24, QLatin1Char('y')) << QStringLiteral("z") << QByteArray(24, 'y');
        // Length is limited on loading as well as on typing: 30 characters come back as 24.
        QTest::newRow("loaded too long")
            << QString(30, QLatin1Char('w')) << "" << QByteArray(24, 'w');
        QTest::newRow("loaded with controls")
            << QStringLiteral("Single\rRead\x01") << "" << QByteArray("SingleRead");
    }

    void tabLabelTexts() {
        QFETCH(QString, loaded);
        QFETCH(QString, inserted);
        QFETCH(QByteArray, result);
        TTabLabelDlg dlg(&Owner);
        // Load takes Latin-1 bytes, so the row's text is converted before it is passed on.
        dlg.Load(loaded.toLatin1().toStdString());
        auto* edit = Child<QLineEdit>(dlg, "TabLabel");
        // Moves to the end without selecting. Loading selects the label and insert() replaces a
        // selection, so without this the full field would lose its 24 characters and take the new
        // one.
        edit->end(false);
        edit->insert(inserted); // what a paste does
        QCOMPARE(QByteArray::fromStdString(dlg.Result()), result);
        // The field shows the same text that is returned, so nothing is dropped unseen on the way
        // out.
        QCOMPARE(edit->text().toLatin1(), result);
    }

    void tabLabelDialog() {
        TTabLabelDlg dlg(&Owner);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Set Tab Label"));
        auto* edit = Child<QLineEdit>(dlg, "TabLabel");
        QCOMPARE(edit->maxLength(), 24);
        dlg.Load("Single Read");
        QCOMPARE(edit->text(), QStringLiteral("Single Read"));
        dlg.open();
        Snap(dlg, "TabLabelDlg");
        // The loaded label is selected, so typing replaces it; keys that fit nowhere are ignored.
        edit->setFocus();
        // U+00E9 fits in Latin-1 and stays; the euro sign does not fit and U+0007 is a control
        // character, so both keys leave the text alone.
        TypeText(edit, QStringLiteral("Pr\u00E9fetch\u20AC\u0007"));
        QCOMPARE(edit->text(), QStringLiteral("Pr\u00E9fetch"));
        QTest::mouseClick(Child<QPushButton>(dlg, "OkBtn"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The result is Latin-1, so U+00E9 is the single byte E9. The literal is split because f
        // and e are hex digits and would be drawn into the escape.
        QCOMPARE(dlg.Result(), std::string("Pr\xE9"
                                           "fetch"));
        dlg.Load("x");
        QCOMPARE(Answer(dlg, "CancelBtn"), int(QDialog::Rejected));
    }

    void copyWaveform() {
        TCopyWformDlg dlg(&Owner);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Copy Waveform"));
        const Qt::WindowFlags flags = dlg.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

        // The destinations leave out FIFO Read, the waveform being copied, so the result counts
        // positions in this list of three and not among all four waveforms.
        const TCopyWformChoice choice{"Copy FIFO Read",
                                      {"Single Read", "Single Write", "FIFO Write"}};
        dlg.Load(choice);
        QCOMPARE(LabelText(dlg, "Label1"), QStringLiteral("Copy FIFO Read"));
        QCOMPARE(LabelText(dlg, "Label2"), QStringLiteral("TO:"));
        auto* list = Child<QListWidget>(dlg, "WformLabelsBox");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Single Read"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("FIFO Write"));
        QCOMPARE(dlg.Result(), 0); // the first entry selected
        QCOMPARE(Child<QPushButton>(dlg, "CloseBtn")->text(), QStringLiteral("OK"));
        dlg.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        Snap(dlg, "CopyWformDlg");
        // Every destination is visible without scrolling.
        QVERIFY(list->visualItemRect(list->item(2)).bottom() <= list->viewport()->height());
        // An item view receives its mouse clicks on the viewport, not on the list widget itself,
        // and the item's rectangle uses the same coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(Child<QPushButton>(dlg, "CloseBtn"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.Result(), 2);

        // Loading again selects the first entry; with nothing selected OK gives -1.
        dlg.Load(choice);
        QCOMPARE(dlg.Result(), 0);
        // This leaves the current row in place, so the -1 below shows that Result() goes by the
        // selection and not by the current row.
        list->clearSelection();
        QCOMPARE(dlg.Result(), -1);
        QCOMPARE(Answer(dlg, "CancelBtn"), int(QDialog::Rejected));
    }

    void idleError() {
        TIdleErrorForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("IDLE State Error"));
        // Banks are counted from 0 in the code and from 1 in the message, so 2 is shown as bank
        // #3.
        form.Load(IdleErrorMessage(2));
        QCOMPARE(LabelText(form, "FixedLabel"),
                 QStringLiteral("For any given bank, all the waveforms must have identical IDLE "
                                "states."));
        QCOMPARE(
            LabelText(form, "MessageLabel"),
            QStringLiteral("Inconsistent IDLE states were found in the waveforms of bank #3."));
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Snap(form, "IdleErrorForm");
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY((form.geometry().center() - Owner.geometry().center()).manhattanLength() <= 2);
        QTest::mouseClick(Child<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        // OK has no value to return here, so closing the form is what is checked.
        QVERIFY(!form.isVisible());
    }

    void about() {
        TVnAboutForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("About"));
        form.Load({QStringLiteral("Varnel TARV Designer"), QStringLiteral("1.0.0.0"),
                   QStringLiteral("A notice.")});
        QCOMPARE(LabelText(form, "ProductName"), QStringLiteral("Varnel TARV Designer"));
        QCOMPARE(LabelText(form, "VersionLabel"), QStringLiteral("Version: 1.0.0.0"));
        QCOMPARE(LabelText(form, "NoticeLabel"), QStringLiteral("A notice."));
        auto* close = Child<QPushButton>(form, "CloseBtn");
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        // The picture is the program's icon.
        auto* logo = Child<QLabel>(form, "LogoImage");
        // Checked first, because an empty picture has no middle pixel to read.
        QVERIFY(!logo->pixmap().isNull());
        QCOMPARE(logo->pixmap().toImage().pixelColor(logo->pixmap().width() / 2,
                                                     logo->pixmap().height() / 2),
                 QColor(Qt::darkGreen));

        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Snap(form, "VnAboutForm");
        QVERIFY((form.geometry().center() - Owner.geometry().center()).manhattanLength() <= 2);
        const QImage shot = form.grab().toImage();
        // Two opposite corners, each 2 pixels in from its edges: width - 3 mirrors the 2 on the
        // far side. Both must show the white background.
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(Qt::white));
        // The ampersand in the button's text is what creates Alt+C, so changing the caption can
        // change the shortcut.
        QCOMPARE(close->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!form.isVisible());

        // Refilled on every showing.
        form.Load({QStringLiteral("T"), QStringLiteral(""), QStringLiteral("")});
        // An empty version still leaves the fixed prefix, while an empty notice clears its label,
        // so nothing from the first load remains.
        QCOMPARE(LabelText(form, "VersionLabel"), QStringLiteral("Version: "));
        QCOMPARE(LabelText(form, "NoticeLabel"), QString());
        // Close counts as accepting, even though the dialog has no other button that this test
        // answers with.
        QCOMPARE(Answer(form, "CloseBtn"), int(QDialog::Accepted));
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
