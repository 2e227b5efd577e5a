// The decision point, state properties, duration and flow-state dialogs and the action-point
// error dialog, shown without blocking (open()) and answered by clicking their buttons: what they
// show for the values loaded, what OK gives back, and what Cancel leaves behind. The state
// properties dialog's own dialogs are answered through its sub-dialog runner.

#include "DialogPrompts.h"
#include "ErrDisplayForm.h"
#include "FlowStateForm.h"
#include "InterfaceConfig.h"
#include "ModelTestUtil.h"
#include "StatSpecForm.h"
#include "StateDurationForm.h"
#include "StatePropsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace tarv;

namespace {

constexpr int Ryn52Index = 0;   // 6 RDY, 6 CTL lines
constexpr int Ryn2_56Index = 3; // 2 RDY lines (and TCXpire), 3 CTL lines

// The chip is chosen and committed here, and callers change RDY and CTL lines only on the
// configuration returned, after the commit.
TInterfaceConfig WithChip(int index) {
    TInterfaceConfig cfg;
    cfg.FirstShow();
    cfg.SetChipIndex(index);
    cfg.CommitChipChange();
    return cfg;
}

// A 6-line chip with only RDY0 and RDY1 enabled.
TInterfaceConfig TwoRdyLines() {
    TInterfaceConfig cfg = WithChip(Ryn52Index);
    // With rows 2 and up off, the term lists hold RDY0, RDY1, FIFOFlag and IntReady. List
    // positions and term numbers then differ: FIFOFlag is term 6 but entry 2, which the tests
    // below rely on.
    for (int row = 2; row < kMaxRdyLines; ++row) {
        cfg.Rdy().SetRdyLineEnabled(row, false);
    }
    return cfg;
}

// Finds a control by object name and type at any depth; a control of the right name but another
// type counts as missing. It ends the program with qFatal, so callers use the pointer unchecked.
// QVERIFY would not do here, as it returns without a value. The dialog keeps ownership of the
// control.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    T* child = dialog.findChild<T*>(QLatin1String(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return child;
}

QStringList Entries(const QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.append(list->itemText(i));
    }
    return entries;
}

// With TARV_DIALOG_SCREENSHOTS set to a folder, the dialogs are saved there as pictures.
void Snap(QWidget& dialog, const QString& name) {
    // An unset variable reads as an empty array, so an ordinary run writes no pictures.
    const QByteArray folder = qgetenv("TARV_DIALOG_SCREENSHOTS");
    if (!folder.isEmpty()) {
        dialog.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name + ".png"));
    }
}

// Shows `dialog` without a nested loop, lets `script` work its controls, clicks `button` and
// returns the dialog's result; -1 when it did not close.
int Answer(QDialog& dialog, const char* button,
           const std::function<void(QDialog&)>& script = nullptr) {
    // open() returns at once where exec() would block until the dialog closes, so the script and
    // the click can follow in this same function.
    dialog.open();
    if (!dialog.isVisible()) {
        return -1;
    }
    // A failed check inside a script returns from the script only; the button is still clicked
    // afterwards and the dialog does not stay open.
    if (script) {
        script(dialog);
    }
    // A disabled button ignores the click, the dialog stays visible and the result below is -1.
    QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
    // -1 cannot be mistaken for an answer, since QDialog::Rejected is 0 and QDialog::Accepted is
    // 1.
    return dialog.isVisible() ? -1 : dialog.result();
}

// s0, s1, s2 (decision), s3, s4 (decision, two columns), IDLE from column 6.
void BuildDecisionWform(TWform& wf) {
    test::Show(wf);
    // The points at columns 1 to 4 begin s1 to s4, and the one at column 6 ends s4, which so
    // covers columns 4 and 5. The two points in the status band, at columns 2 and 4, make s2 and
    // s4 the decision states.
    test::AddPt(wf, FirstCtrlBand, 1, CtlLevels::High);
    test::AddPt(wf, StatusBand, 2);
    test::AddPt(wf, FirstCtrlBand, 3, CtlLevels::Low);
    test::AddPt(wf, StatusBand, 4);
    test::AddPt(wf, FirstCtrlBand, 6, CtlLevels::High);
    // The states are derived once all points are placed; the tests then index States() by state
    // number.
    wf.DeriveStates();
}

} // namespace

// Every dialog here gets the one Owner window as its parent. The forms are locals of the test
// functions, so they are destroyed before Owner and it never deletes a form on the stack.
class StateDialogsTest : public QObject {
    Q_OBJECT

    QWidget Owner;

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps them from running.
    // Owner has a fixed place and is really shown because errorDialog compares the dialog's centre
    // with its centre.
    void initTestCase() {
        Owner.setGeometry(100, 80, 700, 500);
        Owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Owner));
    }

    void decisionPoint() {
        const TInterfaceConfig cfg = TwoRdyLines();
        TStatSpecEdit edit;
        // The edit carries both the list entries and the values: the term lists are set first,
        // then the point is shown in it, and form.Load takes over both.
        edit.SetTermLists(cfg.Rdy());
        TStatusActPt pt;
        pt.TermA = 6; // the FIFO flag
        pt.LFunc = 2;
        pt.TermB = 1;
        pt.BranchOn1 = 4;
        pt.BranchOn0 = 7;
        pt.ReExecute = 1;
        edit.Show(pt, cfg.Rdy());

        TStatSpecForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("Specify Decision Point"));
        form.Load(edit);
        auto* termA = Child<QComboBox>(form, "TermAComBox");
        auto* lfunc = Child<QComboBox>(form, "LfuncComBox");
        auto* termB = Child<QComboBox>(form, "TermBComBox");
        auto* br1 = Child<QComboBox>(form, "Br1ComBox");
        auto* br0 = Child<QComboBox>(form, "Br0ComBox");
        auto* loop = Child<QCheckBox>(form, "LoopChkBox");
        const QStringList terms{"RDY0", "RDY1", "FIFOFlag", "IntReady"};
        QCOMPARE(Entries(termA), terms);
        QCOMPARE(Entries(termB), terms);
        QCOMPARE(Entries(lfunc), (QStringList{"= 1   AND", "= 1   OR", "= 1   XOR", "= 0   AND"}));
        QCOMPARE(Entries(br1), (QStringList{"S0", "S1", "S2", "S3", "S4", "S5", "S6", "IDLE"}));
        QCOMPARE(Entries(br0), Entries(br1));
        QCOMPARE(loop->text(), QStringLiteral("LOOP  ( Re-Execute )"));
        // As the lists cannot be typed into, a result is an entry of the list or no entry at all.
        for (QComboBox* list : {termA, lfunc, termB, br1, br0}) {
            QVERIFY(!list->isEditable());
        }
        // TermA 6 comes out as 2, the place of FIFOFlag behind the two RDY names. TermB 1 stays 1,
        // since RDY1 is also entry 1, and ReExecute 1 becomes true. Branch 7 is the entry IDLE.
        QCOMPARE(form.Result(), (TStatSpecValues{2, 2, 1, 4, 7, true}));
        form.open();
        Snap(form, "StatSpecForm");
        form.close();

        // "IF (" A LFunc B "= 1" ")" reads left to right on one line, the branches below it.
        const auto x = [&](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).x(); };
        // mapTo gives positions relative to the form, whichever widget a control is laid out in.
        // The check comes after the form has been opened once, as the layout places the controls
        // when the form is shown.
        QVERIFY(x(termA) < x(lfunc) && x(lfunc) < x(termB));
        QVERIFY(br1->mapTo(&form, QPoint(0, 0)).y() > termA->mapTo(&form, QPoint(0, 0)).y());
        QVERIFY(x(br1) < x(br0));

        // OK: "= 0   AND" is (not A) AND B, LFunc 3.
        const int ok = Answer(form, "OkBtn", [&](QDialog&) {
            termA->setCurrentIndex(0);
            lfunc->setCurrentIndex(3);
            br0->setCurrentIndex(1);
            loop->click();
        });
        QCOMPARE(ok, int(QDialog::Accepted));
        // The form only hands back values. The point changes when they are put into the edit and
        // Store writes them, turning list entries back into term numbers.
        edit.Values = form.Result();
        QVERIFY(edit.Store(pt, cfg.Rdy()));
        QCOMPARE(pt.TermA, 0);
        QCOMPARE(pt.LFunc, 3);
        QCOMPARE(pt.TermB, 1);
        QCOMPARE(pt.BranchOn1, 4);
        QCOMPARE(pt.BranchOn0, 1);
        // The box was loaded checked from ReExecute 1, so the one click in the script clears it.
        QCOMPARE(pt.ReExecute, 0);

        // Cancel; the next use shows the values given again, not what was left in the lists.
        edit.Show(pt, cfg.Rdy());
        form.Load(edit);
        const int cancel = Answer(form, "CancelBtn", [&](QDialog&) {
            termB->setCurrentIndex(3);
            br1->setCurrentIndex(7);
        });
        QCOMPARE(cancel, int(QDialog::Rejected));
        form.Load(edit);
        // These are the stored values: TermB is 1 and BranchOn1 is 4, not the 3 and 7 the
        // cancelled round left in the lists.
        QCOMPARE(form.Result(), (TStatSpecValues{0, 3, 1, 4, 1, false}));

        // A term the lists do not have shows no entry.
        pt.TermA = 3; // RDY3 is not enabled
        edit.Show(pt, cfg.Rdy());
        form.Load(edit);
        // -1 is QComboBox's index for no selection, so an unlisted term is not passed off as some
        // other entry.
        QCOMPARE(termA->currentIndex(), -1);
    }

    void stateProperties_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("flowEnabled");
        QTest::addColumn<bool>("flowChecked");
        QTest::addColumn<bool>("durationEnabled");
        // s2 is the flow state of the waveform; s2 and s4 begin with a decision point.
        QTest::newRow("the flow state") << 2 << "s2 Properties" << true << true << false;
        // s4 begins with a decision point too, but its flow box is off while s2 holds the flow
        // state.
        QTest::newRow("another decision state") << 4 << "s4 Properties" << false << false << false;
        // Without a decision point it is the other way round: the duration can be set and the flow
        // box is off.
        QTest::newRow("no decision") << 3 << "s3 Properties" << false << false << true;
    }

    void stateProperties() {
        QFETCH(int, state);
        QFETCH(QString, caption);
        QFETCH(bool, flowEnabled);
        QFETCH(bool, flowChecked);
        QFETCH(bool, durationEnabled);
        TWform wf;
        BuildDecisionWform(wf);
        // The flow state is marked by hand before the edit is opened, because Open reads the
        // waveform as it is at that moment.
        wf.States()[2]->Rec.FlowState = TStateRec::FlowStateBit | 2;
        const auto edit = TStatePropsEdit::Open(wf, state);
        // Guards the dereferences of edit below.
        QVERIFY(edit);

        TStatePropsForm form(&Owner);
        form.Load(*edit, TwoRdyLines());
        QCOMPARE(form.windowTitle(), caption);
        auto* interrupt = Child<QCheckBox>(form, "IntTriggerChkBox");
        auto* flow = Child<QCheckBox>(form, "FlowStateChkBox");
        auto* params = Child<QPushButton>(form, "FlowStateParamsBtn");
        auto* duration = Child<QPushButton>(form, "DurationBtn");
        QCOMPARE(interrupt->text(), QStringLiteral("Generate Interrupt"));
        QCOMPARE(flow->text(), QStringLiteral("Use as the Flow State"));
        QCOMPARE(params->text(), QStringLiteral("Configure Flow State"));
        QCOMPARE(duration->text(), QStringLiteral("Set State Duration"));
        QVERIFY(interrupt->isEnabled());
        QCOMPARE(flow->isEnabled(), flowEnabled);
        QCOMPARE(flow->isChecked(), flowChecked);
        // The parameters button goes by the checked box, not by whether the box can be clicked.
        QCOMPARE(params->isEnabled(), flowChecked);
        QCOMPARE(duration->isEnabled(), durationEnabled);
        if (state == 2) {
            form.open();
            Snap(form, "StatePropsForm");
            form.close();
        }

        // The parameters button follows the box; OK gives the edit with both boxes.
        const int ok = Answer(form, "OkBtn", [&](QDialog&) {
            interrupt->click();
            // A click on a disabled box would do nothing, so only the s2 row toggles it. There the
            // box goes from checked to unchecked and the parameters button must go off with it.
            if (flowEnabled) {
                flow->click();
                QCOMPARE(params->isEnabled(), !flowChecked);
            }
        });
        QCOMPARE(ok, int(QDialog::Accepted));
        const TStatePropsEdit result = form.Result();
        QVERIFY(result.IntTrigger);
        // For s2 the box went from true to false; for s4 and s3 it was never clicked and stays
        // false.
        QCOMPARE(result.FlowStateChecked, flowEnabled ? !flowChecked : flowChecked);
        // The two boxes are held beside the record, so clicking them leaves EditRec as it was
        // loaded.
        QCOMPARE(result.EditRec, edit->EditRec);
        // The waveform is written here and not when OK is clicked.
        result.Accept(wf);
        QCOMPARE(wf.States()[state]->Rec.IntTrigger, std::uint8_t{1});

        // Cancel: nothing comes back, and the next use shows the state again.
        form.Load(*edit, TwoRdyLines());
        QCOMPARE(Answer(form, "CancelBtn", [&](QDialog&) { interrupt->click(); }),
                 int(QDialog::Rejected));
        form.Load(*edit, TwoRdyLines());
        // edit is const and was opened before Accept set the interrupt in the waveform. It still
        // has the interrupt off, so an unchecked box shows that Load replaced the state left by
        // the cancelled click.
        QVERIFY(!interrupt->isChecked());
    }

    // The duration and flow-state dialogs work on the properties dialog's copy: their OK writes
    // into it, their Cancel leaves it, and only the properties' OK hands it back.
    void subDialogsEditTheCopy() {
        TWform wf;
        BuildDecisionWform(wf);
        const TInterfaceConfig cfg = TwoRdyLines();
        TStatePropsForm form(&Owner);
        std::function<void(QDialog&)> script;
        const char* closeWith = "OkBtn";
        QStringList ran;
        // The runner stands in for showing a sub-dialog in a blocking way. It holds script and
        // closeWith by reference, so each step below sets them anew before opening the next
        // sub-dialog, without installing the runner again.
        form.SetSubDialogRunner([&](QDialog& sub) {
            ran.append(sub.objectName());
            return Answer(sub, closeWith, script);
        });

        // s3 set to 40 cycles by hand.
        const std::int32_t drawn = wf.States()[3]->Rec.Duration;
        // The edit passed in lives only for this statement, while form.Result() is read long after
        // it; the form works on a copy of its own.
        form.Load(*TStatePropsEdit::Open(wf, 3), cfg);
        script = [&](QDialog& sub) {
            QCOMPARE(sub.windowTitle(), QStringLiteral("s3 Duration"));
            auto* calc = Child<QCheckBox>(sub, "CalcDurationBox");
            auto* spin = Child<QSpinBox>(sub, "DurationSpinEdit");
            // A checked box means the duration comes from the diagram, and the number is locked
            // until the box is cleared.
            QVERIFY(calc->isChecked() && !spin->isEnabled());
            calc->click();
            QVERIFY(spin->isEnabled());
            spin->setValue(40);
            Snap(sub, "StateDurationForm");
        };
        QTest::mouseClick(Child<QPushButton>(form, "DurationBtn"), Qt::LeftButton);
        QCOMPARE(ran, QStringList{"StateDurationForm"});
        QCOMPARE(form.Result().EditRec.Duration, 40);
        // LongDuration 1 marks a duration entered by hand; durationRange shows it going back to 0
        // when the box is checked.
        QCOMPARE(form.Result().EditRec.LongDuration, std::uint8_t{1});
        QCOMPARE(wf.States()[3]->Rec.Duration, drawn);

        // Opened again it shows the copy; Cancel after changes keeps it.
        closeWith = "CancelBtn";
        script = [&](QDialog& sub) {
            auto* calc = Child<QCheckBox>(sub, "CalcDurationBox");
            auto* spin = Child<QSpinBox>(sub, "DurationSpinEdit");
            QVERIFY(!calc->isChecked());
            // The 40 comes from the form's copy, as the waveform still has the drawn duration at
            // this point.
            QCOMPARE(spin->value(), 40);
            spin->setValue(7);
            calc->click();
        };
        // Calls the button's handler directly instead of clicking; the sub-dialog goes through the
        // runner all the same.
        form.DurationBtnClick();
        QCOMPARE(form.Result().EditRec.Duration, 40);
        QCOMPARE(form.Result().EditRec.LongDuration, std::uint8_t{1});
        QCOMPARE(Answer(form, "OkBtn"), int(QDialog::Accepted));
        // Changed reports that the accepted copy differed from the waveform; from here on s3 has
        // the 40 cycles.
        QVERIFY(form.Result().Accept(wf).Changed);
        QCOMPARE(wf.States()[3]->Rec.Duration, 40);
        QCOMPARE(wf.States()[3]->Rec.LongDuration, std::uint8_t{1});

        // The flow state of s2: "(~A) AND B" is logic function 3 in FlowLogic bits 7..6.
        form.Load(*TStatePropsEdit::Open(wf, 2), cfg);
        // No flow state is marked in this waveform, so the box starts unchecked. It has to be
        // clicked first, or the click on the parameters button further down would be ignored.
        QVERIFY(!Child<QPushButton>(form, "FlowStateParamsBtn")->isEnabled());
        Child<QCheckBox>(form, "FlowStateChkBox")->click();
        closeWith = "OkBtn";
        script = [&](QDialog& sub) {
            QCOMPARE(sub.windowTitle(), QStringLiteral("Flow State Parameters"));
            auto* lfunc = Child<QComboBox>(sub, "LfuncComBox");
            // Entry 0 matches the FlowLogic of 0 that s2 starts with.
            QCOMPARE(lfunc->currentIndex(), 0);
            lfunc->setCurrentIndex(3);
            Child<QComboBox>(sub, "TermAComBox")->setCurrentIndex(1); // RDY1
            Child<QComboBox>(sub, "TermBComBox")->setCurrentIndex(2); // FIFOFlag
        };
        QTest::mouseClick(Child<QPushButton>(form, "FlowStateParamsBtn"), Qt::LeftButton);
        QCOMPARE(ran.last(), QStringLiteral("FlowStateForm"));
        // Function 3 gives 192, term A RDY1 gives 1 << 3 = 8, and term B FIFOFlag gives its term
        // number 6, not its entry 2. Together that is 206, or 0xCE.
        QCOMPARE(form.Result().EditRec.FlowLogic, std::uint8_t((3 << 6) | (1 << 3) | 6));
        closeWith = "CancelBtn";
        script = [&](QDialog& sub) { Child<QComboBox>(sub, "LfuncComBox")->setCurrentIndex(1); };
        form.FlowStateParamsBtnClick();
        QCOMPARE(form.Result().EditRec.FlowLogic, std::uint8_t((3 << 6) | (1 << 3) | 6));

        // Cancel of the properties drops what the sub-dialogs wrote.
        QCOMPARE(Answer(form, "CancelBtn"), int(QDialog::Rejected));
        // Accept was not called for this round, so s2 in the waveform keeps its FlowLogic of 0,
        // though the flow-state dialog had been closed with OK.
        QCOMPARE(wf.States()[2]->Rec.FlowLogic, std::uint8_t{0});
    }

    void durationRange() {
        TStateDurationForm form(&Owner);
        QCOMPARE(form.windowTitle(), QStringLiteral("State Duration"));
        auto* calc = Child<QCheckBox>(form, "CalcDurationBox");
        auto* spin = Child<QSpinBox>(form, "DurationSpinEdit");
        QCOMPARE(calc->text(), QStringLiteral("Calculate Duration from Waveform Diagram"));
        QCOMPARE(Child<QLabel>(form, "DurationLabel")->text(),
                 QStringLiteral("Duration (Clock Cycles) :"));
        // Checked before any Load, so a new form already has its box and its number in agreement.
        QVERIFY(calc->isChecked() && !spin->isEnabled()); // as created
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 256);

        // A hand-entered duration beyond the spin's range shows its limit; checking the box
        // stores the calculated duration again.
        TStateRec rec;
        // 300 is above the spin's maximum, and LongDuration 1 makes the box start unchecked, so
        // the number is open to editing.
        rec.Duration = 300;
        rec.LongDuration = 1;
        TStateDurationEdit edit;
        edit.Show("s5", rec);
        form.Load(edit);
        QCOMPARE(form.windowTitle(), QStringLiteral("s5 Duration"));
        QVERIFY(!calc->isChecked() && spin->isEnabled());
        // QSpinBox limits a value set from code to its range, so 300 shows as 256.
        QCOMPARE(spin->value(), 256);
        QCOMPARE(Answer(form, "OkBtn", [&](QDialog&) { calc->click(); }), int(QDialog::Accepted));
        QVERIFY(!spin->isEnabled());
        form.Result().Store(rec);
        // The limited 256 replaces the 300 in the record, and the checked box sets LongDuration to
        // 0.
        QCOMPARE(rec.Duration, 256);
        QCOMPARE(rec.LongDuration, std::uint8_t{0});
    }

    void flowStateLists_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<bool>("tristate");
        QTest::addColumn<int>("ctlShown");
        QTest::addColumn<int>("tsShown");
        QTest::newRow("six lines") << Ryn52Index << false << 6 << 4;
        // Tri-state brings the six CTL boxes down to four. The output boxes number four at most,
        // and no more than the chip has lines, which gives three in the last row.
        QTest::newRow("six lines, tri-state") << Ryn52Index << true << 4 << 4;
        QTest::newRow("three lines, tri-state") << Ryn2_56Index << true << 3 << 3;
    }

    // The CTL boxes carry the line names and show for the lines in use; the "Enable output" boxes
    // show for the lines in use among CTL0..CTL3 and work only with tri-state.
    void flowStateLists() {
        QFETCH(int, chip);
        QFETCH(bool, tristate);
        QFETCH(int, ctlShown);
        QFETCH(int, tsShown);
        TInterfaceConfig cfg = WithChip(chip);
        // The mode and the name are set before SetFlowLists, which takes the lines and their names
        // from the configuration.
        cfg.Ctl().SetTristatable(tristate);
        cfg.Ctl().SetCtlName(1, "R&W");
        TFlowStateEdit edit;
        edit.SetFlowLists(cfg.Rdy(), cfg.Ctl());
        edit.Show(TStateRec{}, cfg.Rdy());
        TFlowStateForm form(&Owner);
        form.Load(edit);
        for (const char* prefix : {"FlowEq1", "FlowEq0"}) {
            for (int n = 0; n < kMaxCtlLines; ++n) {
                auto* box = Child<QCheckBox>(
                    form, qPrintable(QStringLiteral("%1CTL%2").arg(prefix).arg(n)));
                // isHidden tells whether the box itself was hidden. isVisible would be false for
                // every box here, since the form has not been opened yet.
                QCOMPARE(!box->isHidden(), n < ctlShown);
                // In a check box text a single & marks a shortcut key and is not drawn, so it is
                // doubled to show "R&W".
                QCOMPARE(box->text(),
                         n == 1 ? QStringLiteral("R&&W") : QStringLiteral("CTL%1").arg(n));
            }
            for (int n = 0; n < 4; ++n) {
                auto* box =
                    Child<QCheckBox>(form, qPrintable(QStringLiteral("%1TS%2").arg(prefix).arg(n)));
                QCOMPARE(box->text(), QStringLiteral("Enable output"));
                QCOMPARE(!box->isHidden(), n < tsShown);
                QCOMPARE(box->isEnabled(), tristate);
            }
        }
        QStringList pins;
        for (int n = 0; n < ctlShown; ++n) {
            pins.append(n == 1 ? QStringLiteral("R&W") : QStringLiteral("CTL%1").arg(n));
        }
        // A combo box entry shows & as it is, so the pin lists carry the name undoubled. Both
        // lists end at the last CTL box shown: with tri-state on the six-line chip they hold four
        // pins.
        QCOMPARE(Entries(Child<QComboBox>(form, "HOCTLComboBox")), pins);
        QCOMPARE(Entries(Child<QComboBox>(form, "StrobePinComboBox")), pins);
        // One row is enough for the pictures, one for each tab page.
        if (chip == Ryn52Index && tristate) {
            auto* tabs = Child<QTabWidget>(form, "FlowStatePages");
            form.open();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                Snap(form, QStringLiteral("FlowStateForm%1").arg(tab));
            }
            tabs->setCurrentIndex(0);
            form.close();
        }
    }

    // SLAVE makes the strobe pin an RDY line: the list becomes the enabled RDY names and keeps the
    // entry when it fits, else entry 0; SUSTAIN and CTLTOGL give way to RDYASYNC.
    void slaveSwitchesTheStrobePins() {
        const TInterfaceConfig cfg = TwoRdyLines();
        TFlowStateEdit edit;
        edit.SetFlowLists(cfg.Rdy(), cfg.Ctl());
        edit.Show(TStateRec{}, cfg.Rdy());
        TFlowStateForm form(&Owner);
        form.Load(edit);
        auto* slave = Child<QCheckBox>(form, "SlaveChkBox");
        auto* pins = Child<QComboBox>(form, "StrobePinComboBox");
        auto* sustain = Child<QCheckBox>(form, "SUSTAINChkBox");
        auto* togl = Child<QCheckBox>(form, "CTLTOGLChkBox");
        auto* async = Child<QCheckBox>(form, "RDYAsyncChkBox");
        QVERIFY(sustain->isEnabled() && togl->isEnabled() && !async->isEnabled());
        // Without SLAVE the list offers the CTL lines, all six of them here.
        QCOMPARE(pins->count(), 6);

        // Entry 3 is chosen because it fits the six CTL names but not the two RDY names that
        // follow, which forces the fall back to entry 0.
        pins->setCurrentIndex(3);
        slave->click();
        QCOMPARE(Entries(pins), (QStringList{"RDY0", "RDY1"}));
        QCOMPARE(pins->currentIndex(), 0);
        QVERIFY(!sustain->isEnabled() && !togl->isEnabled() && async->isEnabled());
        pins->setCurrentIndex(1);
        QCOMPARE(Answer(form, "OkBtn", [&](QDialog&) { async->click(); }), int(QDialog::Accepted));
        TStateRec rec;
        form.Result().Store(rec, cfg.Rdy());
        // 0x80 and 0x40 come from the two boxes checked, SLAVE and RDYASYNC, and the 1 is the line
        // RDY1; together 0xC1.
        QCOMPARE(rec.FlowStb, std::uint8_t(0x80 | 0x40 | 1));

        // Shown again with SLAVE: RDY1 selected; switching back keeps entry 1, now CTL1.
        edit.Show(rec, cfg.Rdy());
        form.Load(edit);
        QVERIFY(slave->isChecked());
        QCOMPARE(pins->currentText(), QStringLiteral("RDY1"));
        slave->click();
        QCOMPARE(pins->count(), 6);
        // Entry 1 fits the longer list as well, so the position is kept and only its meaning
        // changes from RDY1 to CTL1.
        QCOMPARE(pins->currentText(), QStringLiteral("CTL1"));
        QVERIFY(sustain->isEnabled() && !async->isEnabled());
    }

    void flowStateStoresEveryControl() {
        TInterfaceConfig cfg = TwoRdyLines();
        // The pin lists become CTL0, CTL2, CTL3, CTL4, CTL5, so from entry 1 on an entry is one
        // less than its line number. That lets the checks below tell a stored entry from a stored
        // line.
        cfg.Ctl().SetCtlLineEnabled(1, false); // the pin lists skip CTL1
        TFlowStateEdit edit;
        edit.SetFlowLists(cfg.Rdy(), cfg.Ctl());
        edit.Show(TStateRec{}, cfg.Rdy());
        TFlowStateForm form(&Owner);
        form.Load(edit);
        QCOMPARE(Entries(Child<QComboBox>(form, "LfuncComBox")),
                 (QStringList{"AND", "OR", "XOR", "(~A) AND B"}));
        auto* holdTime = Child<QComboBox>(form, "HoldTimeComBox");
        QCOMPARE(Entries(holdTime), (QStringList{"0", "0.5", "1"}));
        QVERIFY(!holdTime->isEditable());
        QCOMPARE(holdTime->currentIndex(), 0);
        auto* hoPeriod = Child<QSpinBox>(form, "HOPeriodSpinEdit");
        auto* halfPeriod = Child<QSpinBox>(form, "StrobeHalfPerSpinEdit");
        QCOMPARE(hoPeriod->minimum(), 0);
        QCOMPARE(hoPeriod->maximum(), 15); // four bits
        QCOMPARE(halfPeriod->minimum(), 2);
        QCOMPARE(halfPeriod->maximum(), 255); // one byte
        QCOMPARE(Child<QCheckBox>(form, "HOSTATEChkBox")->text(),
                 QStringLiteral("HOCTL pin is asserted when Not Ready (HOSTATE)"));

        const int ok = Answer(form, "OkBtn", [&](QDialog& d) {
            Child<QComboBox>(d, "TermAComBox")->setCurrentIndex(2); // FIFOFlag
            Child<QComboBox>(d, "LfuncComBox")->setCurrentIndex(3);
            Child<QComboBox>(d, "TermBComBox")->setCurrentIndex(1); // RDY1
            Child<QCheckBox>(d, "FlowEq1CTL0")->click();
            Child<QCheckBox>(d, "FlowEq1CTL5")->click();
            Child<QCheckBox>(d, "FlowEq0CTL2")->click();
            Child<QCheckBox>(d, "SUSTAINChkBox")->click();
            Child<QCheckBox>(d, "RISINGChkBox")->click();
            Child<QComboBox>(d, "StrobePinComboBox")->setCurrentIndex(3); // CTL4
            halfPeriod->setValue(200);
            Child<QCheckBox>(d, "HOSTATEChkBox")->click();
            Child<QComboBox>(d, "HOCTLComboBox")->setCurrentIndex(1); // CTL2
            hoPeriod->setValue(9);
            holdTime->setCurrentIndex(1);
        });
        QCOMPARE(ok, int(QDialog::Accepted));
        TStateRec rec;
        form.Result().Store(rec, cfg.Rdy());
        // Term A is FIFOFlag, entry 2 but term 6, so 192 + 48 + 1 = 241, or 0xF1.
        QCOMPARE(rec.FlowLogic, std::uint8_t((3 << 6) | (6 << 3) | 1));
        // One bit for each line by its number: CTL0 gives 0x01 and CTL5 gives 0x20. The check
        // boxes keep the line numbers although CTL1 is disabled.
        QCOMPARE(rec.FlowEq1Ctl, std::uint8_t(0x21));
        QCOMPARE(rec.FlowEq0Ctl, std::uint8_t(0x04));
        QCOMPARE(rec.FlowStb, std::uint8_t(0x10 | 4)); // the CTL line number, not the entry
        QCOMPARE(rec.FlowStbHPeriod(), std::uint8_t{200});
        QCOMPARE(rec.FlowHoldOff, std::uint8_t((9 << 4) | 0x08 | 2));
        QCOMPARE(rec.FlowStbEdge, std::uint8_t((1 << 2) | 1));

        // Shown again, every control holds what was stored; Cancel after changes gives the
        // same record.
        edit.Show(rec, cfg.Rdy());
        form.Load(edit);
        QCOMPARE(Child<QComboBox>(form, "StrobePinComboBox")->currentText(),
                 QStringLiteral("CTL4"));
        QCOMPARE(Child<QComboBox>(form, "HOCTLComboBox")->currentText(), QStringLiteral("CTL2"));
        TStateRec again;
        form.Result().Store(again, cfg.Rdy());
        // again starts from the same default record as rec did, so equality means that every
        // stored value made the way through the controls and back.
        QCOMPARE(again, rec);
        QCOMPARE(Answer(form, "CancelBtn",
                        [&](QDialog& d) { Child<QCheckBox>(d, "FlowEq1CTL0")->click(); }),
                 int(QDialog::Rejected));
    }

    void errorDialog_data() {
        QTest::addColumn<bool>("undoOffered");
        // An empty string stands for the Escape key and "enter" for the Return key; other values
        // are the object name of the button to click.
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("answer");
        // The answers are compared as int, so the enum needs no registration with Qt's meta types.
        const int undo = int(TErrAnswer::Undo);
        const int del = int(TErrAnswer::Delete);
        QTest::newRow("undo") << true << "UndoBtn" << undo;
        QTest::newRow("delete after a drag") << true << "DeleteBtn" << del;
        QTest::newRow("delete after placing") << false << "DeleteBtn" << del;
        // Escape deletes the point even though Undo is offered.
        QTest::newRow("escape") << true << "" << del;
        // Enter answers with the default button: Undo when it is offered.
        QTest::newRow("enter after a drag") << true << "enter" << undo;
        QTest::newRow("enter after placing") << false << "enter" << del;
    }

    void errorDialog() {
        QFETCH(bool, undoOffered);
        QFETCH(QString, close);
        QFETCH(int, answer);
        TErrDisplayForm form(&Owner);
        // The dialog is used again: it was last shown the other way.
        form.Load("Too Many States.", !undoOffered);
        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Closes the first round without a button. The checks that follow then run on a form that
        // last had the other set of buttons and the other default.
        form.done(QDialog::Rejected);
        QCOMPARE(form.windowTitle(), QStringLiteral("Error"));
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        // With no close button and no system menu, the dialog is left through its own buttons or
        // the keyboard.
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinMaxButtonsHint));

        form.Load("Cannot move Action Point to this location.", undoOffered);
        auto* message = Child<QLabel>(form, "MessageLabel");
        QCOMPARE(message->text(), QStringLiteral("Cannot move Action Point to this location."));
        QVERIFY(message->font().bold());
        QCOMPARE(message->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(message->alignment().testFlag(Qt::AlignHCenter));
        auto* undo = Child<QPushButton>(form, "UndoBtn");
        auto* del = Child<QPushButton>(form, "DeleteBtn");
        QCOMPARE(undo->text(), QStringLiteral("Undo (Restore Action Point Location)"));
        QCOMPARE(del->text(), QStringLiteral("Delete Action Point"));

        form.open();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(undo->isVisible(), undoOffered);
        QVERIFY(del->isVisible());
        // The whole-number centres of two rectangles can be off by a pixel in each direction,
        // hence the allowance of 2.
        QVERIFY((form.geometry().center() - Owner.geometry().center()).manhattanLength() <= 2);
        Snap(form, undoOffered ? "ErrDisplayFormUndo" : "ErrDisplayForm");
        if (close.isEmpty()) {
            QTest::keyClick(&form, Qt::Key_Escape);
        } else if (close == "enter") {
            // With both buttons shown exactly one may be the default; with Undo hidden, Delete has
            // to take over or Return would do nothing useful.
            QVERIFY(undoOffered ? undo->isDefault() && !del->isDefault() : del->isDefault());
            QTest::keyClick(&form, Qt::Key_Return);
        } else {
            QTest::mouseClick(Child<QPushButton>(form, qPrintable(close)), Qt::LeftButton);
        }
        QVERIFY(!form.isVisible());
        // Escape makes QDialog reject, so the result is Rejected and AnswerOf has to turn it into
        // Delete.
        QCOMPARE(int(TErrDisplayForm::AnswerOf(form.result())), answer);
    }

    // The prompts make each of these dialogs once, as a window of their own owned by the main
    // window.
    void promptsMakeTheDialogsOnce() {
        TDialogPrompts prompts(&Owner, nullptr);
        QDialog* dialogs[] = {&prompts.ErrDisplayForm(), &prompts.StatSpecForm(),
                              &prompts.StatePropsForm()};
        // The first calls above made the dialogs; asking again must give the same addresses, not
        // new objects.
        QCOMPARE(&prompts.ErrDisplayForm(), dialogs[0]);
        QCOMPARE(&prompts.StatSpecForm(), dialogs[1]);
        QCOMPARE(&prompts.StatePropsForm(), dialogs[2]);
        for (QDialog* dialog : dialogs) {
            QCOMPARE(dialog->parentWidget(), &Owner);
            // A widget with a parent is normally drawn inside it; isWindow confirms that each
            // dialog is a separate window although Owner is its parent.
            QVERIFY(dialog->isWindow());
        }
    }
};

// The main function made here creates the QApplication before the test object, which the QWidget
// member Owner needs.
QTEST_MAIN(StateDialogsTest)
#include "StateDialogsTest.moc"
