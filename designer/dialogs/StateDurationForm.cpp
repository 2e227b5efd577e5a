/*
 * Shows a state's duration setting in a check box and a spin box and hands back what they hold.
 * Load copies the edit into the form and sets the controls; each toggle of the check box then
 * updates that copy, which decides whether the spin box is enabled. Result reads the controls and
 * leaves the form unchanged.
 */
#include "StateDurationForm.h"

#include "StateFormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TStateDurationForm::TStateDurationForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StateDurationForm"));
    setWindowTitle(QStringLiteral("State Duration"));
    auto* layout = new QVBoxLayout(this);
    CalcDurationBox = NamedCheckBox(QStringLiteral("Calculate Duration from Waveform Diagram"),
                                    QStringLiteral("CalcDurationBox"), this);
    layout->addWidget(CalcDurationBox);
    auto* row = new QHBoxLayout;
    row->addWidget(PlainLabel(QStringLiteral("Duration (Clock Cycles) :"),
                              QStringLiteral("DurationLabel"), this));
    DurationSpinEdit = SpinEdit(QStringLiteral("DurationSpinEdit"), TStateDurationEdit::MinDuration,
                                TStateDurationEdit::MaxDuration, this);
    row->addWidget(DurationSpinEdit);
    row->addStretch(1);
    layout->addLayout(row);
    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(CalcDurationBox, &QCheckBox::toggled, this, &TStateDurationForm::CalcDurationBoxClick);
    Load(Edit);
}

void TStateDurationForm::Load(const TStateDurationEdit& edit) {
    Edit = edit;
    if (!Edit.Caption.empty()) {
        setWindowTitle(DesignText(Edit.Caption));
    }
    // QSpinBox clamps to its range, so with limits of 1..256 a loaded 300 shows, and comes back
    // from Result, as 256.
    DurationSpinEdit->setValue(Edit.Duration);
    CalcDurationBox->setChecked(Edit.CalcDuration);
    // setChecked emits toggled only when the state changes; without this direct call, loading an
    // equal value could leave the spin box enabled or disabled for the previous edit.
    CalcDurationBoxClick(Edit.CalcDuration);
    OkBtn->setFocus();
}

void TStateDurationForm::CalcDurationBoxClick(bool checked) {
    Edit.SetCalcDuration(checked);
    DurationSpinEdit->setEnabled(Edit.DurationSpinEnabled());
}

TStateDurationEdit TStateDurationForm::Result() const {
    TStateDurationEdit edit = Edit;
    edit.SetCalcDuration(CalcDurationBox->isChecked());
    edit.Duration = DurationSpinEdit->value();
    return edit;
}

} // namespace tarv
