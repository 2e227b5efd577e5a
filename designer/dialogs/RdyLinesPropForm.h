#pragma once

#include "RdyLinesConfig.h"

#include <QDialog>

#include <array>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarv {

class TSigLinePropFrame;

// "Config RDY Lines": six rows (enable box and name), the FIFO-flag and internal-ready names, the
// internal ready's initial value, "Sync RDY to IFCLK" and "Subst TC for RDY5". It edits a copy of
// the lines; every row and box is shown, hidden, usable or greyed as the lines say after each
// change.
class TRdyLinesPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TRdyLinesPropForm(QWidget* parent = nullptr);

    void Load(const TRdyLinesConfig& lines);
    const TRdyLinesConfig& Result() const { return Lines; }
    // Load, then modally: the edited lines on OK, none on Cancel.
    std::optional<TRdyLinesConfig> Execute(const TRdyLinesConfig& lines);

private:
    void ShowLines();

    TRdyLinesConfig Lines;
    std::array<TSigLinePropFrame*, kMaxRdyLines> Rows{};
    QLineEdit* FifoFlagEdit;
    QLineEdit* IntReadyEdit;
    QGroupBox* IntRdyInitRadGrp;
    QButtonGroup* IntRdyInitItems;
    QCheckBox* SyncRdyChkBox;
    QCheckBox* Rdy5IsTcxChkBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
