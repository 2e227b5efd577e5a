/*
 * Edits the project properties in two check boxes and a spin box, which themselves hold the
 * current values. Load writes the controls and then records in Loaded what they really show;
 * Result reads them back. done reloads that record unless the user accepted, so a cancelled edit
 * leaves no trace for the next reading of Result.
 */
#include "ProjPropsForm.h"

#include "DialogParts.h"
#include "WformBankMgr.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarv {

TProjPropsForm::TProjPropsForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProjPropsForm"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    ShowGridCheckBox =
        new QCheckBox(QStringLiteral("Show vertical grid on waveform diagrams"), this);
    ShowGridCheckBox->setObjectName(QStringLiteral("ShowGridCheckBox"));
    layout->addWidget(ShowGridCheckBox);
    GSTATEChkBox = new QCheckBox(QStringLiteral("Enable TARV Debug Output on PE[2:0]"), this);
    GSTATEChkBox->setObjectName(QStringLiteral("GSTATEChkBox"));
    layout->addWidget(GSTATEChkBox);

    auto* banks = new QHBoxLayout;
    auto* label =
        PlainLabel(QStringLiteral("Waveform Banks Enabled "), QStringLiteral("Label1"), this);
    EnabledBanks = new QSpinBox(this);
    EnabledBanks->setObjectName(QStringLiteral("EnabledBanks"));
    EnabledBanks->setRange(1, BankCount);
    // A count typed outside 1..8 becomes the nearest bound, a field without a number 1.
    EnabledBanks->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    label->setBuddy(EnabledBanks);
    banks->addWidget(label);
    banks->addWidget(EnabledBanks);
    banks->addStretch(1);
    layout->addLayout(banks);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Brings the controls and Loaded into agreement before the first showing, so it has to follow
    // the creation of all three controls.
    Load(Loaded);
}

void TProjPropsForm::Load(const TProjectProperties& props) {
    ShowGridCheckBox->setChecked(props.ShowGrid);
    GSTATEChkBox->setChecked(props.DebugOutput);
    EnabledBanks->setValue(props.EnabledBanks); // the spin box brings it into its range
    // Loaded takes the values back from the controls, not from `props`: a count of 12 is shown and
    // remembered as 8. The assignment must stay after the last use of `props`, because the
    // constructor and done pass Loaded itself as the argument.
    Loaded = Result();
    ShowGridCheckBox->setFocus();
}

TProjectProperties TProjPropsForm::Result() const {
    // The values are matched by position, so their order has to follow that of TProjectProperties.
    return {ShowGridCheckBox->isChecked(), GSTATEChkBox->isChecked(), EnabledBanks->value()};
}

std::optional<TProjectProperties> TProjPropsForm::Execute(const TProjectProperties& props) {
    Load(props);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

void TProjPropsForm::done(int result) {
    // Cancel, Escape and closing the window all leave the controls as they were loaded.
    if (result != Accepted) {
        // Runs before the base class ends the showing, so the controls are already restored when
        // exec returns.
        Load(Loaded);
    }
    QDialog::done(result);
}

} // namespace tarv
