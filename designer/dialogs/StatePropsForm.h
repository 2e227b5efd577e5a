#pragma once

#include "InterfaceConfig.h"
#include "StateEdit.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;

namespace tarv {

class TFlowStateForm;
class TStateDurationForm;

// The state properties dialog ("s2 Properties" in use): "Generate Interrupt", "Set State
// Duration", "Use as the Flow State" and "Configure Flow State". It works on its own copy of the
// state's record: the duration and flow-state dialogs it opens write into the copy on their OK,
// and only this dialog's OK hands the copy back.
class TStatePropsForm : public QDialog {
    Q_OBJECT

public:
    // Runs one of the sub-dialogs (already loaded) and gives its result; by default modally.
    using TSubDialogRunner = std::function<int(QDialog&)>;

    explicit TStatePropsForm(QWidget* parent = nullptr);

    // Shows `edit`; `config` gives the lines the flow-state dialog lists.
    void Load(const TStatePropsEdit& edit, const TInterfaceConfig& config);
    // The edit with the controls' values and the copy as the sub-dialogs left it.
    TStatePropsEdit Result() const;
    // Load, then modally: the edited copy on OK, none on Cancel.
    std::optional<TStatePropsEdit> Execute(const TStatePropsEdit& edit,
                                           const TInterfaceConfig& config);

    // Replaces how the sub-dialogs are run (tests answer them without a nested event loop).
    void SetSubDialogRunner(TSubDialogRunner runner);

    // The buttons' handlers: each runs its dialog on the copy.
    void DurationBtnClick();
    void FlowStateParamsBtnClick();

private:
    void FlowStateChkBoxClick(bool checked);

    TStatePropsEdit Edit;
    TInterfaceConfig Config;
    TSubDialogRunner RunSubDialog;
    TStateDurationForm* StateDuration;
    TFlowStateForm* FlowState;
    QCheckBox* IntTriggerChkBox;
    QPushButton* DurationBtn;
    QCheckBox* FlowStateChkBox;
    QPushButton* FlowStateParamsBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
