/*
 * Builds a three-tab dialog and moves the values of a flow state between its controls and an edit
 * object. The constructor creates the widgets and then calls Load, which keeps a copy in Edit and
 * fills the lists, captions, visibility and values from it. While the dialog is open, a SLAVE
 * toggle is the one change written back to Edit at once, because it exchanges the strobe pin list.
 * The other controls hold their own state until Result copies Edit and lays the widget values over
 * it. Load can be called again on the same form to show another edit.
 */
#include "FlowStateForm.h"

#include "StateFormParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace tarv {

namespace {

// A design name as a button caption: an '&' in it is shown, not taken as a mnemonic.
QString CaptionText(const std::string& name) {
    // Doubling each '&' makes Qt draw one: "A&B" becomes "A&&B" and appears as A&B, with no
    // shortcut on B.
    QString text = DesignText(name);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

// Replaces the whole list, then selects by position, so the index must belong to the `pins` passed
// in the same call. An index of -1 leaves nothing selected.
void SetPinEntries(QComboBox* list, const std::vector<TPinEntry>& pins, int selected) {
    // Clearing a combo box and adding its first item both change the current index. The blocker
    // keeps these passing states from being signalled as if the user had picked something.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const TPinEntry& pin : pins) {
        list->addItem(DesignText(pin.Name));
    }
    // Comes after the loop because Qt selects entry 0 by itself when the first item goes into an
    // empty list.
    list->setCurrentIndex(selected);
}

QLabel* Text(const QString& text, const QString& objectName, QWidget* parent) {
    return PlainLabel(text, objectName, parent);
}

} // namespace

TFlowStateForm::TFlowStateForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FlowStateForm"));
    setWindowTitle(DesignText(TFlowStateEdit::Caption));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("FlowStatePages"));
    // The Make functions also assign the control members, so all three tabs must exist before the
    // connect and the Load below use them.
    Tabs->addTab(MakeFlowLogicTab(), QStringLiteral("Flow Logic"));
    Tabs->addTab(MakeStrobeTab(), QStringLiteral("Strobe"));
    Tabs->addTab(MakeHoldOffTab(), QStringLiteral("Hold-Off"));
    layout->addWidget(Tabs);
    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    // The dialog follows its layout's size hint and can't be resized by hand, so it adapts when
    // Load hides or shows boxes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(SlaveChkBox, &QCheckBox::toggled, this, &TFlowStateForm::SlaveChkBoxClick);
    // Shows the default-constructed Edit, so that the controls agree with it before a caller loads
    // anything. It needs OkBtn, which receives the focus at the end of Load.
    Load(Edit);
}

QWidget* TFlowStateForm::MakeFlowLogicTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("FlowLogicTab"));
    auto* layout = new QVBoxLayout(page);
    auto* condition = new QHBoxLayout;
    TermAComBox = PickList(QStringLiteral("TermAComBox"), page);
    LfuncComBox = PickList(QStringLiteral("LfuncComBox"), page);
    TermBComBox = PickList(QStringLiteral("TermBComBox"), page);
    // The function entries are fixed and are filled once here. The two term lists depend on the
    // edit and stay empty until Load.
    SetEntries(LfuncComBox, TFlowStateEdit::LFuncEntries);
    condition->addWidget(Text(QStringLiteral("IF ("), QStringLiteral("IfLabel"), page));
    condition->addWidget(TermAComBox);
    condition->addWidget(Text(QStringLiteral("=1"), QStringLiteral("TermAIsOneLabel"), page));
    condition->addWidget(LfuncComBox);
    condition->addWidget(TermBComBox);
    condition->addWidget(Text(QStringLiteral("=1)"), QStringLiteral("TermBIsOneLabel"), page));
    condition->addStretch(1);
    layout->addLayout(condition);
    auto* outcomes = new QHBoxLayout;
    outcomes->addWidget(MakeOutcome(QStringLiteral("THEN"), QStringLiteral("FlowEq1"), Eq1, page));
    outcomes->addWidget(MakeOutcome(QStringLiteral("ELSE"), QStringLiteral("FlowEq0"), Eq0, page));
    layout->addLayout(outcomes);
    layout->addStretch(1);
    return page;
}

// Creates the boxes of one branch and stores them in `boxes`, which is how Load and Result reach
// them later. The prefix keeps object names apart between the branches: "FlowEq0" with n = 2 gives
// "FlowEq0CTL2".
QWidget* TFlowStateForm::MakeOutcome(const QString& title, const QString& prefix,
                                     TOutcomeBoxes& boxes, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(prefix + QStringLiteral("Grp"));
    auto* grid = new QGridLayout(group);
    for (int n = 0; n < kMaxCtlLines; ++n) {
        // This caption is only a placeholder that Load replaces with the one from the edit.
        boxes.Ctl[n] = NamedCheckBox(QStringLiteral("CTL%1").arg(n),
                                     prefix + QStringLiteral("CTL%1").arg(n), group);
        grid->addWidget(boxes.Ctl[n], n, 0);
    }
    // The output enables share the grid rows of the CTL boxes with the same index, in column 1.
    // There are fewer of them, so the last CTL rows have nothing beside them.
    for (int n = 0; n < static_cast<int>(boxes.Ts.size()); ++n) {
        boxes.Ts[n] = NamedCheckBox(QStringLiteral("Enable output"),
                                    prefix + QStringLiteral("TS%1").arg(n), group);
        grid->addWidget(boxes.Ts[n], n, 1);
    }
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget* TFlowStateForm::MakeStrobeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("StrobeTab"));
    auto* layout = new QVBoxLayout(page);
    auto* flags = new QGridLayout;
    SlaveChkBox = NamedCheckBox(QStringLiteral("SLAVE"), QStringLiteral("SlaveChkBox"), page);
    RDYAsyncChkBox =
        NamedCheckBox(QStringLiteral("RDYASYNC"), QStringLiteral("RDYAsyncChkBox"), page);
    CTLTOGLChkBox = NamedCheckBox(QStringLiteral("CTLTOGL"), QStringLiteral("CTLTOGLChkBox"), page);
    SUSTAINChkBox = NamedCheckBox(QStringLiteral("SUSTAIN"), QStringLiteral("SUSTAINChkBox"), page);
    flags->addWidget(SlaveChkBox, 0, 0);
    flags->addWidget(RDYAsyncChkBox, 1, 0);
    flags->addWidget(CTLTOGLChkBox, 2, 0);
    flags->addWidget(SUSTAINChkBox, 3, 0);
    auto* xfer = new QGroupBox(QStringLiteral("DATA XFER"), page);
    xfer->setObjectName(QStringLiteral("DataXferGrp"));
    auto* edges = new QVBoxLayout(xfer);
    RISINGChkBox =
        NamedCheckBox(QStringLiteral("RISING EDGE"), QStringLiteral("RISINGChkBox"), xfer);
    FALLINGChkBox =
        NamedCheckBox(QStringLiteral("FALLING EDGE"), QStringLiteral("FALLINGChkBox"), xfer);
    edges->addWidget(RISINGChkBox);
    edges->addWidget(FALLINGChkBox);
    // Starts at row 0, column 1 and spans four rows, which puts the group beside the four flag
    // boxes. Another flag row would need a larger span.
    flags->addWidget(xfer, 0, 1, 4, 1);
    flags->setColumnStretch(2, 1);
    layout->addLayout(flags);

    auto* fields = new QGridLayout;
    StrobePinComboBox = PickList(QStringLiteral("StrobePinComboBox"), page);
    StrobeHalfPerSpinEdit =
        SpinEdit(QStringLiteral("StrobeHalfPerSpinEdit"), TFlowStateEdit::MinHalfPeriod,
                 TFlowStateEdit::MaxHalfPeriod, page);
    fields->addWidget(
        Text(QStringLiteral("Master Strobe Pin"), QStringLiteral("StrobePinLabel"), page), 0, 0);
    fields->addWidget(StrobePinComboBox, 0, 1);
    fields->addWidget(Text(QStringLiteral("Master Strobe Half Period"),
                           QStringLiteral("StrobeHalfPerLabel"), page),
                      1, 0);
    fields->addWidget(StrobeHalfPerSpinEdit, 1, 1);
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    layout->addStretch(1);
    return page;
}

QWidget* TFlowStateForm::MakeHoldOffTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("HoldOffTab"));
    auto* layout = new QVBoxLayout(page);
    HOSTATEChkBox = NamedCheckBox(QStringLiteral("HOCTL pin is asserted when Not Ready (HOSTATE)"),
                                  QStringLiteral("HOSTATEChkBox"), page);
    layout->addWidget(HOSTATEChkBox);
    auto* fields = new QGridLayout;
    // Left empty here, since the pins on offer come from the edit in Load. The hold times below
    // are fixed entries.
    HOCTLComboBox = PickList(QStringLiteral("HOCTLComboBox"), page);
    HOPeriodSpinEdit = SpinEdit(QStringLiteral("HOPeriodSpinEdit"), TFlowStateEdit::MinHoPeriod,
                                TFlowStateEdit::MaxHoPeriod, page);
    HoldTimeComBox = PickList(QStringLiteral("HoldTimeComBox"), page);
    SetEntries(HoldTimeComBox, TFlowStateEdit::HoldTimeEntries);
    fields->addWidget(Text(QStringLiteral("CTL Pin Used to indicate Hold-Off"),
                           QStringLiteral("HOCTLLabel"), page),
                      0, 0);
    fields->addWidget(HOCTLComboBox, 0, 1);
    fields->addWidget(
        Text(QStringLiteral("Hold-Off Period (clocks)"), QStringLiteral("HOPeriodLabel"), page), 1,
        0);
    fields->addWidget(HOPeriodSpinEdit, 1, 1);
    fields->addWidget(
        Text(QStringLiteral("Hold Time (clocks) "), QStringLiteral("HoldTimeLabel"), page), 2, 0);
    fields->addWidget(HoldTimeComBox, 2, 1);
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    layout->addStretch(1);
    return page;
}

void TFlowStateForm::Load(const TFlowStateEdit& edit) {
    // Stored first, because everything below, ShowStrobePins included, reads from the member and
    // not from the argument.
    Edit = edit;
    const TFlowStateValues& v = Edit.Values;
    // The term lists are filled before their indexes are set, as an index means nothing until its
    // entry exists.
    SetEntries(TermAComBox, Edit.TermList());
    SetEntries(TermBComBox, Edit.TermList());
    TermAComBox->setCurrentIndex(v.TermA);
    LfuncComBox->setCurrentIndex(v.LFunc);
    TermBComBox->setCurrentIndex(v.TermB);
    for (TOutcomeBoxes* boxes : {&Eq1, &Eq0}) {
        // The address tells the branches apart: Eq1 takes the Eq1 values (THEN), Eq0 the Eq0
        // values (ELSE).
        const bool then = boxes == &Eq1;
        for (int n = 0; n < kMaxCtlLines; ++n) {
            boxes->Ctl[n]->setText(CaptionText(Edit.CtlCaption(n)));
            // Hidden boxes still receive their value in the next step, so Result returns it
            // unchanged.
            boxes->Ctl[n]->setHidden(!Edit.CtlBoxVisible(n));
            boxes->Ctl[n]->setChecked(then ? v.Eq1Ctl[n] : v.Eq0Ctl[n]);
        }
        for (int n = 0; n < static_cast<int>(boxes->Ts.size()); ++n) {
            boxes->Ts[n]->setHidden(!Edit.TsBoxVisible(n));
            boxes->Ts[n]->setEnabled(Edit.TsBoxEnabled());
            boxes->Ts[n]->setChecked(then ? v.Eq1Ts[n] : v.Eq0Ts[n]);
        }
    }

    {
        // The box shows the edit's state; its click rule runs only for the user's clicks.
        const QSignalBlocker quiet(SlaveChkBox);
        // Unblocked, a changed tick would run SlaveChkBoxClick, which would read the index of the
        // strobe list still filled from the previous load and write it over the StrobePin just
        // loaded.
        SlaveChkBox->setChecked(v.Slave);
    }
    RDYAsyncChkBox->setChecked(v.RdyAsync);
    CTLTOGLChkBox->setChecked(v.CtlTogl);
    SUSTAINChkBox->setChecked(v.Sustain);
    ShowStrobePins();
    RISINGChkBox->setChecked(v.Rising);
    FALLINGChkBox->setChecked(v.Falling);
    StrobeHalfPerSpinEdit->setValue(v.StrobeHalfPeriod);

    HOSTATEChkBox->setChecked(v.HoState);
    SetPinEntries(HOCTLComboBox, Edit.HoCtlList(), v.HoCtl);
    HOPeriodSpinEdit->setValue(v.HoPeriod);
    HoldTimeComBox->setCurrentIndex(v.HoldTime);
    OkBtn->setFocus();
}

// Runs on a user's toggle. The order matters: the selection is saved while the list still shows
// the old pins, SetSlave then changes the edit, and ShowStrobePins rebuilds the list from it.
// Saving later would lose the user's last pick, because the combo box doesn't report it to Edit by
// itself.
void TFlowStateForm::SlaveChkBoxClick(bool checked) {
    Edit.Values.StrobePin = StrobePinComboBox->currentIndex();
    Edit.SetSlave(checked);
    ShowStrobePins();
}

// Shared by Load and the SLAVE toggle. It changes which boxes are usable but leaves their ticks
// alone, so a greyed box keeps its value and Result still reads it.
void TFlowStateForm::ShowStrobePins() {
    SetPinEntries(StrobePinComboBox, Edit.StrobePinList(), Edit.Values.StrobePin);
    SUSTAINChkBox->setEnabled(Edit.SustainEnabled());
    CTLTOGLChkBox->setEnabled(Edit.CtlToglEnabled());
    RDYAsyncChkBox->setEnabled(Edit.RdyAsyncEnabled());
}

TFlowStateEdit TFlowStateForm::Result() const {
    // Starting from a copy carries over whatever the edit holds besides the values read below, and
    // leaves the form's own Edit untouched.
    TFlowStateEdit edit = Edit;
    TFlowStateValues& v = edit.Values;
    v.TermA = TermAComBox->currentIndex();
    v.LFunc = LfuncComBox->currentIndex();
    v.TermB = TermBComBox->currentIndex();
    // Reads every box, whether shown or not; the hidden ones give back what Load put in them.
    for (int n = 0; n < kMaxCtlLines; ++n) {
        v.Eq1Ctl[n] = Eq1.Ctl[n]->isChecked();
        v.Eq0Ctl[n] = Eq0.Ctl[n]->isChecked();
    }
    for (int n = 0; n < static_cast<int>(v.Eq1Ts.size()); ++n) {
        v.Eq1Ts[n] = Eq1.Ts[n]->isChecked();
        v.Eq0Ts[n] = Eq0.Ts[n]->isChecked();
    }
    v.Slave = SlaveChkBox->isChecked();
    v.RdyAsync = RDYAsyncChkBox->isChecked();
    v.CtlTogl = CTLTOGLChkBox->isChecked();
    v.Sustain = SUSTAINChkBox->isChecked();
    v.Rising = RISINGChkBox->isChecked();
    v.Falling = FALLINGChkBox->isChecked();
    // A position in the list now shown, which depends on SLAVE, so it has to be read together with
    // v.Slave. A combo box with no selection gives -1.
    v.StrobePin = StrobePinComboBox->currentIndex();
    v.StrobeHalfPeriod = StrobeHalfPerSpinEdit->value();
    v.HoState = HOSTATEChkBox->isChecked();
    v.HoCtl = HOCTLComboBox->currentIndex();
    v.HoPeriod = HOPeriodSpinEdit->value();
    v.HoldTime = HoldTimeComBox->currentIndex();
    return edit;
}

} // namespace tarv
