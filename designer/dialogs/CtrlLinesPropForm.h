#pragma once

#include "CtrlLinesConfig.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tarv {

class TSigLinePropFrame;

// "Config CTL Lines": the tri-state choice and six rows (enable box, name, "CMOS" / "Open Drain").
// It edits a copy of the lines; every row and button is shown, hidden, usable or greyed as the
// lines say after each change.
class TCtrlLinesPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TCtrlLinesPropForm(QWidget* parent = nullptr);

    void Load(const TCtrlLinesConfig& lines);
    const TCtrlLinesConfig& Result() const { return Lines; }
    // Load, then modally: the edited lines on OK, none on Cancel.
    std::optional<TCtrlLinesConfig> Execute(const TCtrlLinesConfig& lines);

private:
    struct TRowControls {
        QWidget* Panel = nullptr;
        TSigLinePropFrame* Line = nullptr;
        QButtonGroup* Drive = nullptr;
        QRadioButton* Cmos = nullptr;
        QRadioButton* OpenDrain = nullptr;
    };

    void ShowLines();

    TCtrlLinesConfig Lines;
    QGroupBox* TristatableRadGrp;
    QButtonGroup* TristatableItems;
    std::array<TRowControls, kMaxCtlLines> Rows{};
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
