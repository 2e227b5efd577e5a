#pragma once

#include "StateEdit.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarv {

// "Flow State Parameters": the flow logic with the CTL levels of either outcome, the strobe and
// the hold-off of a flow state, on three tabs. Lists, captions and which boxes are shown come from
// the edit it is loaded with; SLAVE switches the strobe pin list as the edit says.
class TFlowStateForm : public QDialog {
    Q_OBJECT

public:
    explicit TFlowStateForm(QWidget* parent = nullptr);

    // Shows the edit's lists and values (SetFlowLists and Show have filled it).
    void Load(const TFlowStateEdit& edit);
    // The loaded edit with the values of the controls: its Store writes them into the record.
    TFlowStateEdit Result() const;

private:
    // The boxes of one outcome: the six CTL levels and the four output enables.
    struct TOutcomeBoxes {
        std::array<QCheckBox*, kMaxCtlLines> Ctl{};
        std::array<QCheckBox*, 4> Ts{};
    };

    QWidget* MakeFlowLogicTab();
    QWidget* MakeStrobeTab();
    QWidget* MakeHoldOffTab();
    QWidget* MakeOutcome(const QString& title, const QString& prefix, TOutcomeBoxes& boxes,
                         QWidget* parent);
    void SlaveChkBoxClick(bool checked);
    // The strobe pin list and the boxes SLAVE enables or disables, from Edit.
    void ShowStrobePins();

    TFlowStateEdit Edit;
    QTabWidget* Tabs;
    // Flow Logic
    QComboBox* TermAComBox;
    QComboBox* LfuncComBox;
    QComboBox* TermBComBox;
    TOutcomeBoxes Eq1;
    TOutcomeBoxes Eq0;
    // Strobe
    QCheckBox* SlaveChkBox;
    QCheckBox* RDYAsyncChkBox;
    QCheckBox* CTLTOGLChkBox;
    QCheckBox* SUSTAINChkBox;
    QCheckBox* RISINGChkBox;
    QCheckBox* FALLINGChkBox;
    QComboBox* StrobePinComboBox;
    QSpinBox* StrobeHalfPerSpinEdit;
    // Hold-Off
    QCheckBox* HOSTATEChkBox;
    QComboBox* HOCTLComboBox;
    QSpinBox* HOPeriodSpinEdit;
    QComboBox* HoldTimeComBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
