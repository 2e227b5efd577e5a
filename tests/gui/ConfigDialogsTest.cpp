// The configuration dialogs of the block diagram, shown without blocking (open()) and driven
// through their widgets: what OK gives back, which controls the rules show, hide or grey, and the
// names a user can type. The prompts' modal path runs under a deadline-guarded driver.

#include "AddrLinesPropForm.h"
#include "ClkPropForm.h"
#include "CtrlLinesPropForm.h"
#include "DialogPrompts.h"
#include "InterfaceConfig.h"
#include "ModalDriver.h"
#include "RdyLinesPropForm.h"
#include "SlavePropForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tarv;
using tarv::test::TModalDriver;

namespace {

// Finds by object name through the whole tree below `parent`, not just its direct children. Gives
// nullptr when no widget has both that name and type T.
template <typename T> T* Child(QWidget& parent, const QString& name) {
    return parent.findChild<T*>(name);
}

// For widgets a test cannot do without. qFatal ends the whole test program, so the reference
// returned is never null, and the helper can be used in functions that return a value, where
// QVERIFY cannot.
template <typename T> T& Must(QWidget& parent, const QString& name) {
    T* child = Child<T>(parent, name);
    if (child == nullptr) {
        qFatal("no widget %s in %s", qPrintable(name), qPrintable(parent.objectName()));
    }
    return *child;
}

// With TARV_DIALOG_SCREENSHOTS set to a folder, every dialog shown is saved there as a picture.
void Snap(QWidget& dialog, const char* name) {
    const QByteArray folder = qgetenv("TARV_DIALOG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        dialog.grab().save(
            QDir(QString::fromLocal8Bit(folder)).filePath(name + QStringLiteral(".png")));
    }
}

// Types `text` one key at a time, each key carrying its character as a keyboard layout would.
void TypeText(QWidget& widget, const QString& text) {
    // The character travels as the event's text, so even one outside Latin-1, such as the euro
    // sign, gets to the widget. sendEvent delivers at once, without needing the widget to have
    // focus.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }
}

// Empties `edit` and types `text` into it.
void Retype(QLineEdit& edit, const QString& text) {
    // Deleting first means an empty `text` leaves the field empty. The new text then comes in by
    // key events, so the field's validator judges each character, which setText() would bypass.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// The configuration after accepting the chip of dialog item `chipIndex`.
TInterfaceConfig ConfigForChip(int chipIndex) {
    TInterfaceConfig config;
    // The index has to be set first: the commit takes no argument and works from what the
    // configuration already holds.
    config.SetChipIndex(chipIndex);
    config.CommitChipChange();
    return config;
}

// Chip indexes as used by SetChipIndex. The tests below expect of them: 2 has six ADR lines that
// the user cannot choose; 3 has no ADR, two RDY and three CTL lines; 4 has nine selectable ADR,
// six RDY and six CTL lines.
constexpr int kRyn128 = 2;
constexpr int kRyn2_56 = 3;
constexpr int kRyn2_100 = 4;

// Shown, as the user sees it inside its open dialog.
bool Shown(const QWidget& w) {
    // isVisible() is true only when every parent up to the window is visible too, so the dialog
    // must be open before this is asked. In a dialog not yet opened every control would count as
    // hidden.
    return w.isVisible();
}

// Rows are numbered from 0. A row's frame is found even while it is hidden, which lets the tests
// ask about withdrawn rows.
QWidget& RdyRow(QWidget& form, int row) {
    return Must<QWidget>(form, QStringLiteral("RdyLnPropFrame%1").arg(row));
}
QWidget& CtlRow(QWidget& form, int row) {
    return Must<QWidget>(form, QStringLiteral("CtlLnPropFrame%1").arg(row));
}
// The controls inside a row have the same object names in every row, so the search must start at
// the row's frame. Started at the form, it would give the first match, whichever row that was.
QCheckBox& BoxOf(QWidget& row) {
    return Must<QCheckBox>(row, QStringLiteral("SigEnableChkBox"));
}
QLineEdit& EditOf(QWidget& row) {
    return Must<QLineEdit>(row, QStringLiteral("SigLblEdit"));
}
QRadioButton& CmosOf(QWidget& row) {
    return Must<QRadioButton>(row, QStringLiteral("CmosRadBtn"));
}
QRadioButton& OpenDrainOf(QWidget& row) {
    return Must<QRadioButton>(row, QStringLiteral("OpenDrainRadBtn"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, except initTestCase, which it
// runs once before them, and clockLayouts_data, which only feeds clockLayouts.
class ConfigDialogsTest : public QObject {
    Q_OBJECT

private:
    // Parent of every dialog here. The dialogs are locals or held by unique_ptr, so each is
    // destroyed before Owner and leaves its child list; Owner never deletes one itself.
    QWidget Owner;

private slots:
    void initTestCase() {
        // Owner needs a known place on the screen and must really be shown, because windowLook()
        // measures the dialogs' centring against it.
        Owner.setGeometry(100, 80, 700, 500);
        Owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Owner));
    }

    // Every dialog: its caption, a tool window the user cannot resize, centred on its owner.
    void windowLook() {
        // The lambdas below hold this by reference, so it must live until the loop has ended.
        const TInterfaceConfig config = ConfigForChip(kRyn2_100);
        struct TCase {
            const char* Title;
            // Hides the different form types and Load() arguments behind a plain QDialog. A dialog
            // is built only when its turn comes, so just one exists at a time.
            std::function<std::unique_ptr<QDialog>()> Make;
        };
        const TCase cases[] = {
            {"Clock Properties",
             [&] {
                 auto form = std::make_unique<TClkPropForm>(&Owner);
                 form->Load(config);
                 return std::unique_ptr<QDialog>(std::move(form));
             }},
            {"Config ADR Lines",
             [&] {
                 auto form = std::make_unique<TAddrLinesPropForm>(&Owner);
                 form->Load(config.Adr());
                 return std::unique_ptr<QDialog>(std::move(form));
             }},
            {"Config RDY Lines",
             [&] {
                 auto form = std::make_unique<TRdyLinesPropForm>(&Owner);
                 form->Load(config.Rdy());
                 return std::unique_ptr<QDialog>(std::move(form));
             }},
            {"Config CTL Lines",
             [&] {
                 auto form = std::make_unique<TCtrlLinesPropForm>(&Owner);
                 form->Load(config.Ctl());
                 return std::unique_ptr<QDialog>(std::move(form));
             }},
            {"Slave Properties",
             [&] {
                 auto form = std::make_unique<TSlavePropForm>(&Owner);
                 form->Load("Un-named");
                 return std::unique_ptr<QDialog>(std::move(form));
             }},
        };
        for (const TCase& c : cases) {
            const std::unique_ptr<QDialog> form = c.Make();
            QCOMPARE(form->windowTitle(), QString::fromLatin1(c.Title));
            // The mask drops the hint flags and leaves the window type. The full value must be
            // compared, because Qt::Tool shares its bits with Qt::Dialog and Qt::Popup and a test
            // of single bits would confuse them.
            QCOMPARE(form->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
            form->open();
            // open() returns at once. Waiting for the window to appear lets its size and place
            // settle before they are measured.
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            Snap(*form, qPrintable(form->objectName()));
            // Equal minimum and maximum sizes are what keeps the user from resizing the window.
            QCOMPARE(form->minimumSize(), form->maximumSize());
            // The sum of the horizontal and vertical distances may be 2, which leaves room for
            // integer rounding of the centres: off by 1 and 1 passes, off by 2 and 1 fails.
            QVERIFY2((form->geometry().center() - Owner.geometry().center()).manhattanLength() <= 2,
                     c.Title);
            form->reject();
        }
    }

    // Qt Test calls this before clockLayouts and then runs that test once per row. The names and
    // types of the columns must match the QFETCH lines there.
    void clockLayouts_data() {
        QTest::addColumn<int>("chipIndex");
        QTest::addColumn<bool>("external");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("freqShown");
        QTest::addColumn<bool>("freqUsable");
        QTest::addColumn<bool>("extShown");
        QTest::addColumn<bool>("outShown");
        QTest::addColumn<bool>("invertShown");
        QTest::newRow("RYN internal")
            << kRyn128 << false << "XCLK" << true << false << false << false << false;
        // With the frequency group hidden, the freqUsable value is not looked at; its false here
        // only fills the column.
        QTest::newRow("RYN external")
            << kRyn128 << true << "XCLK" << false << false << true << false << false;
        QTest::newRow("RYN2 internal")
            << kRyn2_100 << false << "IFCLK" << true << true << false << true << true;
        QTest::newRow("RYN2 external")
            << kRyn2_100 << true << "IFCLK" << false << false << true << false << true;
    }

    // Which controls the clock dialog offers follows the chip family and the source clicked.
    void clockLayouts() {
        QFETCH(int, chipIndex);
        QFETCH(bool, external);
        QFETCH(QString, caption);
        QFETCH(bool, freqShown);
        QFETCH(bool, freqUsable);
        QFETCH(bool, extShown);
        QFETCH(bool, outShown);
        QFETCH(bool, invertShown);

        TClkPropForm form(&Owner);
        form.Load(ConfigForChip(chipIndex));
        form.open();
        // Clicking a radio button that is already checked leaves it checked, so both sources can
        // be tested the same way whatever Load() has selected.
        QTest::mouseClick(&Must<QRadioButton>(form, external ? "ExtClkRadBtn" : "IntClkRadBtn"),
                          Qt::LeftButton);
        QCOMPARE(Must<QGroupBox>(form, "ClockSelRadGrp").title(), caption);
        auto& freq = Must<QGroupBox>(form, "ClkFreqRadGrp");
        auto& ext = Must<QGroupBox>(form, "ExtClkGrpBox");
        QCOMPARE(Shown(freq), freqShown);
        // Whether a hidden group is enabled makes no difference to the user, so it is not
        // compared.
        if (freqShown) {
            QCOMPARE(freq.isEnabled(), freqUsable);
        }
        QCOMPARE(Shown(ext), extShown);
        QCOMPARE(Shown(Must<QCheckBox>(form, "EnableIfClkPinChkBox")), outShown);
        QCOMPARE(Shown(Must<QCheckBox>(form, "InvertIfClkPinChkBox")), invertShown);
        // The two frequency groups take turns in one place.
        if (extShown) {
            // geometry() is relative to the parent widget and is kept while a widget is hidden, so
            // the hidden frequency group still tells where it would stand.
            QCOMPARE(ext.geometry().topLeft(), freq.geometry().topLeft());
        }
        if (chipIndex == kRyn128) {
            // The RYN clock runs internally at 48 MHz only, without inversion or output.
            QVERIFY(Must<QRadioButton>(form, "ClkFreqItem1").isChecked());
            // Checked for both RYN rows, so the fixed frequency must hold in the external layout
            // too, where its group cannot be seen. Index 1 is the one of ClkFreqItem1.
            const TClkSettings s = form.Result().GetClkSettings(false);
            QCOMPARE(int(s.InvertIfClk), 0);
            QCOMPARE(int(s.ClkFreqIdx), 1);
        }
        // The data row's name goes into the picture's file name; without it the four layouts would
        // overwrite each other.
        Snap(form, qPrintable(QStringLiteral("ClkPropForm-%1").arg(QTest::currentDataTag())));
        form.reject();
    }

    // OK gives the clock as clicked; the external frequency stays within 5..48; switching the
    // source back and forth keeps the pin ticks.
    void clockEdits() {
        TClkPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_100));
        form.open();
        auto& spin = Must<QSpinBox>(form, "MHzSpinEdit");
        QCOMPARE(spin.minimum(), 5);
        QCOMPARE(spin.maximum(), 48);
        // The frequency must be clicked while the internal source is selected, since the next
        // click hides its group.
        QTest::mouseClick(&Must<QRadioButton>(form, "ClkFreqItem0"), Qt::LeftButton);
        QTest::mouseClick(&Must<QRadioButton>(form, "ExtClkRadBtn"), Qt::LeftButton);
        QTest::mouseClick(&Must<QCheckBox>(form, "InvertIfClkPinChkBox"), Qt::LeftButton);
        // QSpinBox pulls a value set by code into its range: 100 becomes 48 and 1 becomes 5.
        // Result() follows without OK being pressed.
        spin.setValue(100);
        QCOMPARE(form.Result().ExtClkMHz(), 48);
        spin.setValue(1);
        QCOMPARE(form.Result().ExtClkMHz(), 5);
        // Selecting first makes the typed digits replace the 5. The "1" alone is below the
        // minimum, but the spin box lets it stand as an unfinished entry until the "2" makes it
        // 12.
        spin.selectAll();
        QTest::keyClicks(&spin, QStringLiteral("12"));
        QTest::mouseClick(&Must<QRadioButton>(form, "IntClkRadBtn"), Qt::LeftButton);
        // This box was hidden under the external source and never clicked, so its tick is the one
        // Load() gave it. The invert tick comes from the click above.
        QVERIFY(Must<QCheckBox>(form, "EnableIfClkPinChkBox").isChecked());
        QVERIFY(Must<QCheckBox>(form, "InvertIfClkPinChkBox").isChecked());
        // Back to the external source before OK, because the settings expected below hold 12 MHz
        // and the label shows it.
        QTest::mouseClick(&Must<QRadioButton>(form, "ExtClkRadBtn"), Qt::LeftButton);
        QTest::mouseClick(&Must<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        // Two different calls: result() is QDialog's own closing code, Result() the edited data.
        // The form is a local, so its data can still be read after OK has closed it.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Frequency item 0, the inversion and the 12 MHz typed in must all come through together,
        // though they were entered under different sources. The label shows the inversion as the
        // leading "n".
        const TClkSettings expected{0, 1, 1, 0, 12, 1};
        QCOMPARE(form.Result().GetClkSettings(true), expected);
        QCOMPARE(QString::fromStdString(ClkLabelText(expected)), QStringLiteral("nClk 12 Mhz."));
    }

    // The ADR list: usable only where the chip lets the user choose; the two buttons work always.
    void adrLines() {
        for (const int chipIndex : {kRyn2_100, kRyn128}) {
            const TInterfaceConfig config = ConfigForChip(chipIndex);
            const bool selectable = chipIndex == kRyn2_100;
            TAddrLinesPropForm form(&Owner);
            form.Load(config.Adr());
            form.open();
            auto& list = Must<QListWidget>(form, "AdrLinesChkList");
            // Numbering starts at 0, so nine entries end with ADR8 and six with ADR5.
            QCOMPARE(list.count(), selectable ? 9 : 6);
            QCOMPARE(list.item(list.count() - 1)->text(),
                     selectable ? QStringLiteral("ADR8") : QStringLiteral("ADR5"));
            QCOMPARE(list.isEnabled(), selectable);
            if (selectable) {
                // List entries are not widgets with an object name, so the tick is taken away
                // through the item. One of nine gone leaves the 8 expected below.
                list.item(3)->setCheckState(Qt::Unchecked);
                QVERIFY(!form.Result().IsAdrLineEnabled(3));
                QCOMPARE(form.Result().CountEnabledAdrLines(), 8);
                Snap(form, "AddrLinesPropForm-RYN2");
            }
            // From here on both chips take the same steps, so for kRyn128 the buttons must change
            // entries in a list that is itself greyed.
            QTest::mouseClick(&Must<QPushButton>(form, "DisableAllBtn"), Qt::LeftButton);
            QCOMPARE(form.Result().CountEnabledAdrLines(), 0);
            QCOMPARE(list.item(0)->checkState(), Qt::Unchecked);
            QTest::mouseClick(&Must<QPushButton>(form, "EnableAllBtn"), Qt::LeftButton);
            QCOMPARE(form.Result().CountEnabledAdrLines(), list.count());
            // All off again before OK, so that the last count of 0 cannot be mistaken for the full
            // set that was there a moment before.
            QTest::mouseClick(&Must<QPushButton>(form, "DisableAllBtn"), Qt::LeftButton);
            QTest::mouseClick(&Must<QPushButton>(form, "OkBtn"), Qt::LeftButton);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(form.Result().CountEnabledAdrLines(), 0);
        }
        // The 56-pin RYN2 chip has no ADR line: the list is empty, and usable.
        TAddrLinesPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_56).Adr());
        // This form is never opened. The count and the enabled state do not depend on being shown,
        // unlike Shown().
        QCOMPARE(Must<QListWidget>(form, "AdrLinesChkList").count(), 0);
        QVERIFY(Must<QListWidget>(form, "AdrLinesChkList").isEnabled());
    }

    // "Subst TC for RDY5" seen in row 5; a row's name is editable only while it is ticked; OK
    // gives every edit back.
    void rdyLines() {
        TRdyLinesPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_100).Rdy());
        form.open();
        auto& tcx = Must<QCheckBox>(form, "Rdy5IsTcxChkBox");
        QVERIFY(Shown(tcx));
        QVERIFY(!tcx.isChecked());
        for (int i = 0; i < 6; ++i) {
            QVERIFY(Shown(RdyRow(form, i)));
            QCOMPARE(EditOf(RdyRow(form, i)).text(), QStringLiteral("RDY%1").arg(i));
        }
        QWidget& row5 = RdyRow(form, 5);
        // Row 5 is unticked first, so that the tick seen after choosing the substitution can only
        // have been forced by it.
        QTest::mouseClick(&BoxOf(row5), Qt::LeftButton);
        QVERIFY(!EditOf(row5).isEnabled());
        QTest::mouseClick(&tcx, Qt::LeftButton);
        // The substitution renames the row, ticks it and locks the tick, but leaves the name open
        // for editing.
        QCOMPARE(EditOf(row5).text(), QStringLiteral("TCXpire"));
        QVERIFY(BoxOf(row5).isChecked());
        QVERIFY(!BoxOf(row5).isEnabled());
        QVERIFY(EditOf(row5).isEnabled());
        Snap(form, "RdyLinesPropForm-TCX");
        // Taking the substitution back frees the tick box only. The row stays ticked and keeps the
        // name TCXpire, which is why both turn up in the result below.
        QTest::mouseClick(&tcx, Qt::LeftButton);
        QVERIFY(BoxOf(row5).isEnabled());
        QCOMPARE(EditOf(row5).text(), QStringLiteral("TCXpire"));

        Retype(EditOf(RdyRow(form, 0)), QStringLiteral("Empty"));
        // Unticking row 2 clears its byte in the configuration but not its name: RDY2 is still in
        // the list expected below.
        QTest::mouseClick(&BoxOf(RdyRow(form, 2)), Qt::LeftButton);
        Retype(Must<QLineEdit>(form, "FifoFlagEdit"), QStringLiteral("Full"));
        Retype(Must<QLineEdit>(form, "IntReadyEdit"), QString());
        QTest::mouseClick(&Must<QRadioButton>(form, "IntRdyInit0RadBtn"), Qt::LeftButton);
        QTest::mouseClick(&Must<QCheckBox>(form, "SyncRdyChkBox"), Qt::LeftButton);
        QTest::mouseClick(&Must<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const TRdyLinesConfig& r = form.Result();
        // Entries 0 to 5 are the rows; 6 is the FIFO flag's name and 7 the internal ready's, here
        // emptied.
        const TRdyNameList names{"Empty", "RDY1", "RDY2", "RDY3", "RDY4", "TCXpire", "Full", ""};
        QVERIFY(r.GetRdyNames() == names);
        std::array<std::uint8_t, kRdyConfigBytes> cfg{};
        r.GetRdyLineConfig(cfg);
        // The extra parentheses keep the commas of the array type and its values from being taken
        // as separators of macro arguments. The 0 at index 2 is the unticked row; the 0 at index 7
        // follows the emptied internal ready name and the click on IntRdyInit0RadBtn.
        QCOMPARE(cfg, (std::array<std::uint8_t, kRdyConfigBytes>{1, 1, 0, 1, 1, 1, 1, 0}));
        QVERIFY(r.SyncRdy());
        QVERIFY(!r.Rdy5IsTcx());
    }

    // The 2-line chip: rows 0 and 1 only, and the substitution forced with its box hidden.
    void rdyLinesOfTwoLineChip() {
        TRdyLinesPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_56).Rdy());
        form.open();
        for (int i = 0; i < 6; ++i) {
            // All six frames exist in the form for every chip; rows 2 to 5 are merely hidden here.
            QCOMPARE(Shown(RdyRow(form, i)), i < 2);
        }
        QVERIFY(!Shown(Must<QCheckBox>(form, "Rdy5IsTcxChkBox")));
        // The box cannot be clicked on this chip, so the setting has to come from the loaded
        // configuration.
        QVERIFY(form.Result().Rdy5IsTcx());
        Snap(form, "RdyLinesPropForm-2lines");
    }

    // Tri-state "Yes" sets every row to CMOS, greys "Open Drain" and withdraws rows 4 and 5;
    // "No" brings them back. A row's controls are usable only while it is ticked.
    void ctlLines() {
        TCtrlLinesPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_100).Ctl());
        form.open();
        QCOMPARE(Must<QGroupBox>(form, "TristatableRadGrp").title(),
                 QStringLiteral(" Lines Can Be Tri-Stated?  "));
        QVERIFY(Must<QRadioButton>(form, "TristatableItem0").isChecked());
        // One open-drain row that stays in view and one that will be withdrawn, so that the switch
        // to "Yes" has something to change in both kinds.
        QTest::mouseClick(&OpenDrainOf(CtlRow(form, 1)), Qt::LeftButton);
        QTest::mouseClick(&OpenDrainOf(CtlRow(form, 4)), Qt::LeftButton);
        QVERIFY(form.Result().IsCtlOpenDrain(4));

        QTest::mouseClick(&Must<QRadioButton>(form, "TristatableItem1"), Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(Shown(CtlRow(form, i)), i < 4);
            if (i < 4) {
                QVERIFY(CmosOf(CtlRow(form, i)).isChecked());
                QVERIFY(!OpenDrainOf(CtlRow(form, i)).isEnabled());
            }
        }
        Snap(form, "CtrlLinesPropForm-tristate");
        std::array<std::uint8_t, kCtlConfigBytes> cfg{};
        form.Result().GetCtlLineConfig(cfg);
        // Row 1 has lost its open drain and reads 1 like the others. The withdrawn rows 4 and 5
        // read 0, as unticked rows do.
        QCOMPARE(cfg, (std::array<std::uint8_t, kCtlConfigBytes>{1, 1, 1, 1, 0, 0}));

        // Going back to "No" returns rows 4 and 5 ticked. Row 4 comes back as CMOS, not with the
        // open drain it had before; the bytes checked at the end show it as 1.
        QTest::mouseClick(&Must<QRadioButton>(form, "TristatableItem0"), Qt::LeftButton);
        QVERIFY(Shown(CtlRow(form, 4)) && Shown(CtlRow(form, 5)));
        QVERIFY(BoxOf(CtlRow(form, 5)).isChecked());
        QVERIFY(OpenDrainOf(CtlRow(form, 5)).isEnabled());

        QWidget& row2 = CtlRow(form, 2);
        QTest::mouseClick(&BoxOf(row2), Qt::LeftButton);
        QVERIFY(!EditOf(row2).isEnabled());
        QVERIFY(!CmosOf(row2).isEnabled());
        QVERIFY(!OpenDrainOf(row2).isEnabled());
        // Open drain can be clicked again now that "No" is chosen.
        QTest::mouseClick(&OpenDrainOf(CtlRow(form, 0)), Qt::LeftButton);
        Retype(EditOf(CtlRow(form, 3)), QStringLiteral("nOE"));
        QTest::mouseClick(&Must<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        form.Result().GetCtlLineConfig(cfg);
        // A ticked CMOS row gives 1, a ticked open-drain row 0x11 and an unticked row 0. So row 0
        // is open drain, row 2 is off, and rows 1 and 4 no longer carry their first clicks.
        QCOMPARE(cfg, (std::array<std::uint8_t, kCtlConfigBytes>{0x11, 1, 0, 1, 1, 1}));
        QCOMPARE(form.Result().CtlName(3), std::string("nOE"));
        QVERIFY(!form.Result().IsTristatable());
    }

    // On the 3-line chip "Yes" withdraws no row.
    void ctlLinesOfThreeLineChip() {
        TCtrlLinesPropForm form(&Owner);
        form.Load(ConfigForChip(kRyn2_56).Ctl());
        form.open();
        QTest::mouseClick(&Must<QRadioButton>(form, "TristatableItem1"), Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            // "Yes" takes away rows 4 and 5 only, and this chip ends at row 2.
            QCOMPARE(Shown(CtlRow(form, i)), i < 3);
        }
        QVERIFY(form.Result().IsTristatable());
    }

    // Every name field takes only what a design name holds: Latin-1 printable characters, cut
    // to the field's limit.
    void typedNames() {
        const TInterfaceConfig config = ConfigForChip(kRyn2_100);
        // The forms are declared before the cases because the cases keep pointers to their fields
        // and lambdas that refer to them. None is opened: the key events are sent straight to the
        // fields.
        TRdyLinesPropForm rdy(&Owner);
        rdy.Load(config.Rdy());
        TCtrlLinesPropForm ctl(&Owner);
        ctl.Load(config.Ctl());
        TSlavePropForm slave(&Owner);
        slave.Load("FIFO");
        struct TCase {
            const char* What;
            QLineEdit* Edit;
            std::function<std::string()> Result;
            QString Typed;
            QByteArray Kept;
        };
        const QString foreign = QStringLiteral("\u00C4\u20AC\u0007b\u00FFcdefghijklmnopqrstuvwxyz");
        // What is kept shows the limits: 8 characters for RDY names and the FIFO flag, 6 for CTL
        // names, 19 for the slave label. Dropped characters do not count. The literals are split
        // because a \x escape swallows every hex digit after it, and "b" and "c" are hex digits.
        const TCase cases[] = {
            {"RDY row", &EditOf(RdyRow(rdy, 1)), [&] { return rdy.Result().RdyName(1); }, foreign,
             "\xC4"
             "b\xFF"
             "cdefg"},
            {"FIFO flag", &Must<QLineEdit>(rdy, "FifoFlagEdit"),
             [&] { return rdy.Result().FifoFlagName(); }, foreign,
             "\xC4"
             "b\xFF"
             "cdefg"},
            {"CTL row", &EditOf(CtlRow(ctl, 0)), [&] { return ctl.Result().CtlName(0); }, foreign,
             "\xC4"
             "b\xFF"
             "cde"},
            {"slave", &Must<QLineEdit>(slave, "DevLabelEdit"), [&] { return slave.Result(); },
             foreign,
             "\xC4"
             "b\xFF"
             "cdefghijklmnopqr"},
        };
        for (const TCase& c : cases) {
            // The keys are typed one by one, so a refused character is lost alone and the rest of
            // the text still gets in.
            Retype(*c.Edit, c.Typed);
            QVERIFY2(c.Result() == c.Kept.toStdString(), c.What);
            // Text set by code, past the validator, is held to the same rule.
            c.Edit->setText(QStringLiteral("N\u20AC\nm"));
            // The euro sign and the line feed drop out of the four characters set, leaving "Nm".
            QVERIFY2(c.Result() == "Nm", c.What);
        }
    }

    // Names restored longer than their fields (an imported source keeps up to 9 characters, a
    // project file any number) are shown as their fields hold them, and OK gives back what the
    // dialog showed.
    void restoredNamesLongerThanTheirFields() {
        TInterfaceConfig config = ConfigForChip(kRyn2_100);
        // "READY\tNOW!" tells the order of the steps: with the tab dropped first, the cut at 8
        // gives "READYNOW"; cutting first would give "READYNO".
        const TRdyNameList rdyNames{"FIFOEMPTY", "RDY1", "RDY2",       "RDY3",
                                    "RDY4",      "RDY5", "FLAGFULL12", "READY\tNOW!"};
        config.Rdy().SetRdyLineConfig(
            std::array<std::uint8_t, kRdyConfigBytes>{1, 1, 1, 1, 1, 1, 1, 1}, rdyNames);
        // CTL fields hold 6 characters, so the 7 of "SLRDSTB" and the 8 of "PKTEND_N" are both too
        // long.
        const TCtlNameList ctlNames{"SLRDSTB", "CTL1", "CTL2", "CTL3", "CTL4", "PKTEND_N"};
        config.Ctl().SetCtlLineConfig(std::array<std::uint8_t, kCtlConfigBytes>{1, 1, 1, 1, 1, 1},
                                      ctlNames);

        TRdyLinesPropForm rdy(&Owner);
        rdy.Load(config.Rdy());
        rdy.open();
        QCOMPARE(EditOf(RdyRow(rdy, 0)).text(), QStringLiteral("FIFOEMPT"));
        QCOMPARE(Must<QLineEdit>(rdy, "FifoFlagEdit").text(), QStringLiteral("FLAGFULL"));
        QCOMPARE(Must<QLineEdit>(rdy, "IntReadyEdit").text(), QStringLiteral("READYNOW"));
        // OK without touching a field: the names given back must be the shortened ones on show,
        // not the long ones that were loaded.
        QTest::mouseClick(&Must<QPushButton>(rdy, "OkBtn"), Qt::LeftButton);
        QCOMPARE(rdy.result(), int(QDialog::Accepted));
        const TRdyNameList shownRdy{"FIFOEMPT", "RDY1", "RDY2",     "RDY3",
                                    "RDY4",     "RDY5", "FLAGFULL", "READYNOW"};
        QVERIFY(rdy.Result().GetRdyNames() == shownRdy);

        TCtrlLinesPropForm ctl(&Owner);
        ctl.Load(config.Ctl());
        ctl.open();
        QCOMPARE(EditOf(CtlRow(ctl, 0)).text(), QStringLiteral("SLRDST"));
        QCOMPARE(EditOf(CtlRow(ctl, 5)).text(), QStringLiteral("PKTEND"));
        QTest::mouseClick(&Must<QPushButton>(ctl, "OkBtn"), Qt::LeftButton);
        QCOMPARE(ctl.result(), int(QDialog::Accepted));
        const TCtlNameList shownCtl{"SLRDST", "CTL1", "CTL2", "CTL3", "CTL4", "PKTEND"};
        QVERIFY(ctl.Result().GetCtlNames() == shownCtl);
    }

    void slaveLabel() {
        TSlavePropForm form(&Owner);
        form.Load("Un-named");
        form.open();
        QCOMPARE(Must<QLabel>(form, "Label1").text(), QStringLiteral("Label"));
        auto& edit = Must<QLineEdit>(form, "DevLabelEdit");
        QCOMPARE(edit.toolTip(), QStringLiteral("Device Label"));
        QCOMPARE(edit.toolTipDuration(), 5000);
        QCOMPARE(edit.text(), QStringLiteral("Un-named"));
        // Child rather than Must, because the button is meant to be absent and Must would end the
        // program.
        QVERIFY(Child<QPushButton>(form, "CancelBtn") == nullptr);
        // An empty label is accepted: OK closes the dialog and gives back an empty string, not the
        // old label.
        Retype(edit, QString());
        QTest::mouseClick(&Must<QPushButton>(form, "OkBtn"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.Result(), std::string());
    }

    // Through the prompts, modally: OK gives the edit back, Cancel gives nothing, and closing the
    // slave dialog with Escape keeps the label.
    void promptsRunTheDialogs() {
        TDialogPrompts prompts(&Owner, nullptr);
        const TInterfaceConfig config = ConfigForChip(kRyn2_100);
        // Reports a missing button as text instead of using QVERIFY, whose bare return does not
        // fit a lambda that returns a string. An empty string stands for success.
        const auto click = [](QWidget* form, const char* button) {
            auto* target = Child<QPushButton>(*form, QString::fromLatin1(button));
            if (target == nullptr) {
                return QStringLiteral("no %1").arg(QString::fromLatin1(button));
            }
            target->click();
            return QString();
        };
        {
            TModalDriver driver;
            // The step must be registered before the prompt is called, since EditClock() does not
            // return until the dialog has closed; the lambda runs while it is open.
            driver.Expect<TClkPropForm>("the clock dialog", [&](TClkPropForm* form) {
                Must<QRadioButton>(*form, "ExtClkRadBtn").click();
                return click(form, "OkBtn");
            });
            const std::optional<TClkConfig> clock = prompts.EditClock(config);
            // The driver is asked first, so that a step that went wrong is reported in its own
            // words rather than as a missing value.
            QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
            QVERIFY(clock.has_value() && !clock->IsIntClkSelected());
        }
        {
            TModalDriver driver;
            driver.Expect<TRdyLinesPropForm>("the RDY dialog", [&](TRdyLinesPropForm* form) {
                Retype(EditOf(RdyRow(*form, 0)), QStringLiteral("Gone"));
                return click(form, "CancelBtn");
            });
            // Cancel must give an empty optional although a name was typed before it.
            QVERIFY(!prompts.EditRdyLines(config.Rdy()).has_value());
            QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        }
        {
            // Shown again, the dialog shows what it is given, not what was typed last time.
            TModalDriver driver;
            driver.Expect<TRdyLinesPropForm>("the RDY dialog again", [&](TRdyLinesPropForm* form) {
                // "Gone" from the cancelled dialog must not show up here; the row has to read the
                // RDY0 of the configuration passed in.
                if (EditOf(RdyRow(*form, 0)).text() != QStringLiteral("RDY0")) {
                    return QStringLiteral("row 0 reads %1").arg(EditOf(RdyRow(*form, 0)).text());
                }
                return click(form, "OkBtn");
            });
            const std::optional<TRdyLinesConfig> rdy = prompts.EditRdyLines(config.Rdy());
            QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
            // The value is looked at only once it is known to be there. OK with no edits must give
            // back a configuration equal to the one passed in.
            QVERIFY(rdy.has_value() && *rdy == config.Rdy());
        }
        {
            TModalDriver driver;
            driver.Expect<TSlavePropForm>("the slave dialog", [&](TSlavePropForm* form) {
                auto& edit = Must<QLineEdit>(*form, "DevLabelEdit");
                Retype(edit, QStringLiteral("Typed"));
                // The key is sent to the field, as it would be while the user is typing, and has
                // to close the dialog from there.
                QTest::keyClick(&edit, Qt::Key_Escape);
                return QString();
            });
            // This prompt returns a plain string, so a dismissed dialog looks the same as an
            // unchanged label: "Un-named" comes back, not "Typed".
            QCOMPARE(prompts.EditSlaveLabel("Un-named"), std::string("Un-named"));
            QVERIFY2(driver.Passed(), qPrintable(driver.Report()));
        }
    }
};

// Provides main() with a QApplication, which widgets need. The .moc file is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConfigDialogsTest)
#include "ConfigDialogsTest.moc"
