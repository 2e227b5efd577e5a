#pragma once

#include "StateEdit.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QPoint;
class QPushButton;

namespace tarv {

// "Specify Decision Point": IF ( TermA LFunc TermB = 1 ) THEN GOTO Br1 ELSE GOTO Br0, and
// "LOOP  ( Re-Execute )". Pick-only lists; the term lists come from the edit at every use.
class TStatSpecForm : public QDialog {
    Q_OBJECT

public:
    explicit TStatSpecForm(QWidget* parent = nullptr);

    // Fills the term lists from `edit` and selects its values (-1: no selection).
    void Load(const TStatSpecEdit& edit);
    TStatSpecValues Result() const;
    // Load, place the dialog's top-left corner at `at` (global pixels), then modally: the values
    // on OK, none on Cancel.
    std::optional<TStatSpecValues> Execute(const TStatSpecEdit& edit, const QPoint& at);

private:
    QComboBox* TermAComBox;
    QComboBox* LfuncComBox;
    QComboBox* TermBComBox;
    QComboBox* Br1ComBox;
    QComboBox* Br0ComBox;
    QCheckBox* LoopChkBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
