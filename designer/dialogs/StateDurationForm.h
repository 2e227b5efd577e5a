#pragma once

#include "StateEdit.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace tarv {

// "State Duration" ("s3 Duration" in use): "Calculate Duration from Waveform Diagram", or a
// duration of 1..256 clock cycles entered by hand.
class TStateDurationForm : public QDialog {
    Q_OBJECT

public:
    explicit TStateDurationForm(QWidget* parent = nullptr);

    void Load(const TStateDurationEdit& edit);
    // What the controls hold, as the edit that Store writes into the state record.
    TStateDurationEdit Result() const;

private:
    void CalcDurationBoxClick(bool checked);

    TStateDurationEdit Edit;
    QCheckBox* CalcDurationBox;
    QSpinBox* DurationSpinEdit;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
