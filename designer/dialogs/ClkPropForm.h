#pragma once

#include "ClkConfig.h"
#include "InterfaceConfig.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarv {

// "Clock Properties": the clock source, the internal frequency or, in the same place, the
// external frequency, and the two pin options. It edits a copy of the clock under the rules of
// the chip family it was loaded with; which controls are shown and usable is the clock's own
// layout, read back after every change.
class TClkPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TClkPropForm(QWidget* parent = nullptr);

    // Shows the clock of `config` under its chip's family.
    void Load(const TInterfaceConfig& config);
    // The clock as edited.
    const TClkConfig& Result() const { return Clock; }
    // Load, then modally: the edited clock on OK, none on Cancel.
    std::optional<TClkConfig> Execute(const TInterfaceConfig& config);

private:
    // The controls from the clock: values, captions, shown and usable state.
    void ShowClock();

    TClkConfig Clock{true};
    bool Ryn2 = true;

    QGroupBox* ClockSelRadGrp;
    QRadioButton* IntClkRadBtn;
    QRadioButton* ExtClkRadBtn;
    QGroupBox* ClkFreqRadGrp;
    QButtonGroup* ClkFreqItems;
    QGroupBox* ExtClkGrpBox;
    QSpinBox* MHzSpinEdit;
    QCheckBox* InvertIfClkPinChkBox;
    QCheckBox* EnableIfClkPinChkBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
