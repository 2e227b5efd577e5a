/*
 * Edits a private copy of a state's properties, taken by Load together with the interface
 * configuration. Each button builds a temporary edit from the copy's record, loads it into a child
 * dialog created once with this form, runs that through RunSubDialog and stores the answer in the
 * record if accepted. Result adds the check boxes to the copy, and Execute returns it only when
 * the form itself is accepted.
 */
#include "StatePropsForm.h"

#include "FlowStateForm.h"
#include "StateDurationForm.h"
#include "StateFormParts.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

int RunModally(QDialog& dialog) {
    return dialog.exec();
}

} // namespace

TStatePropsForm::TStatePropsForm(QWidget* parent)
    : QDialog(parent), RunSubDialog(RunModally), StateDuration(new TStateDurationForm(this)),
      FlowState(new TFlowStateForm(this)) {
    setObjectName(QStringLiteral("StatePropsForm"));
    setWindowTitle(QStringLiteral("State Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    IntTriggerChkBox = NamedCheckBox(QStringLiteral("Generate Interrupt"),
                                     QStringLiteral("IntTriggerChkBox"), this);
    DurationBtn =
        DialogButton(QStringLiteral("Set State Duration"), QStringLiteral("DurationBtn"), this);
    FlowStateChkBox = NamedCheckBox(QStringLiteral("Use as the Flow State"),
                                    QStringLiteral("FlowStateChkBox"), this);
    FlowStateParamsBtn = DialogButton(QStringLiteral("Configure Flow State"),
                                      QStringLiteral("FlowStateParamsBtn"), this);
    grid->addWidget(IntTriggerChkBox, 0, 0);
    grid->addWidget(DurationBtn, 0, 1);
    grid->addWidget(FlowStateChkBox, 1, 0);
    grid->addWidget(FlowStateParamsBtn, 1, 1);
    layout->addLayout(grid);
    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(FlowStateChkBox, &QCheckBox::toggled, this, &TStatePropsForm::FlowStateChkBoxClick);
    connect(DurationBtn, &QPushButton::clicked, this, &TStatePropsForm::DurationBtnClick);
    connect(FlowStateParamsBtn, &QPushButton::clicked, this,
            &TStatePropsForm::FlowStateParamsBtnClick);
    // Passes the members to a method that assigns them to themselves, so the controls match the
    // default edit before a caller loads a real one.
    Load(Edit, Config);
}

void TStatePropsForm::SetSubDialogRunner(TSubDialogRunner runner) {
    // Calling an empty std::function throws std::bad_function_call, so an empty runner brings back
    // the modal default instead of failing at the next button click.
    RunSubDialog = runner ? std::move(runner) : TSubDialogRunner(RunModally);
}

void TStatePropsForm::Load(const TStatePropsEdit& edit, const TInterfaceConfig& config) {
    Edit = edit;
    Config = config;
    if (!Edit.Caption.empty()) {
        setWindowTitle(DesignText(Edit.Caption));
    }
    IntTriggerChkBox->setChecked(Edit.IntTrigger);
    {
        // Keeps setChecked from emitting toggled, which would run FlowStateChkBoxClick and apply
        // SetFlowStateChecked to the freshly loaded edit as if the user had clicked.
        const QSignalBlocker quiet(FlowStateChkBox);
        FlowStateChkBox->setChecked(Edit.FlowStateChecked);
    }
    FlowStateChkBox->setEnabled(Edit.FlowStateEnabled);
    // The blocked signal cannot update this button, so its state is set here.
    FlowStateParamsBtn->setEnabled(Edit.FlowParamsEnabled());
    DurationBtn->setEnabled(Edit.DurationEnabled);
    OkBtn->setFocus();
}

void TStatePropsForm::FlowStateChkBoxClick(bool checked) {
    Edit.SetFlowStateChecked(checked);
    FlowStateParamsBtn->setEnabled(Edit.FlowParamsEnabled());
}

void TStatePropsForm::DurationBtnClick() {
    TStateDurationEdit duration;
    // Starts from the record in the copy, so reopening the dialog shows a duration accepted
    // earlier, even before this form's own OK.
    duration.Show(Edit.StateName, Edit.EditRec);
    StateDuration->Load(duration);
    if (RunSubDialog(*StateDuration) == Accepted) {
        StateDuration->Result().Store(Edit.EditRec);
    }
}

void TStatePropsForm::FlowStateParamsBtnClick() {
    TFlowStateEdit flow;
    flow.SetFlowLists(Config.Rdy(), Config.Ctl());
    flow.Show(Edit.EditRec, Config.Rdy());
    FlowState->Load(flow);
    // On any other answer the temporary edit is dropped and the record keeps its flow settings.
    if (RunSubDialog(*FlowState) == Accepted) {
        FlowState->Result().Store(Edit.EditRec, Config.Rdy());
    }
}

TStatePropsEdit TStatePropsForm::Result() const {
    TStatePropsEdit edit = Edit;
    // This box has no click handler, so its value reaches the edit only here.
    edit.IntTrigger = IntTriggerChkBox->isChecked();
    edit.SetFlowStateChecked(FlowStateChkBox->isChecked());
    return edit;
}

std::optional<TStatePropsEdit> TStatePropsForm::Execute(const TStatePropsEdit& edit,
                                                        const TInterfaceConfig& config) {
    Load(edit, config);
    // Escape and the window's close button also end a QDialog as rejected, so they discard the
    // changes the sub-dialogs stored.
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

} // namespace tarv
