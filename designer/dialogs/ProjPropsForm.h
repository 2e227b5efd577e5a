#pragma once

#include "DesignDoc.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace tarv {

// "Properties": the grid and debug-output choices and the number of enabled banks. Its controls
// keep their values between uses; a cancelled showing puts back what they held when it was
// loaded.
class TProjPropsForm : public QDialog {
    Q_OBJECT

public:
    explicit TProjPropsForm(QWidget* parent = nullptr);

    // The controls show `props` (the bank count brought into 1..8).
    void Load(const TProjectProperties& props);
    TProjectProperties Result() const;
    // Load, then modally: the edited properties on OK, none on Cancel.
    std::optional<TProjectProperties> Execute(const TProjectProperties& props);

    void done(int result) override;

private:
    QCheckBox* ShowGridCheckBox;
    QCheckBox* GSTATEChkBox;
    QSpinBox* EnabledBanks;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    TProjectProperties Loaded;
};

} // namespace tarv
