#pragma once

#include "ChipSelection.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace tarv {

// "Select Chip (Package)": the "Device" radio group of the six packages in two columns, filled
// column by column. A fixed-size tool window without a caption bar, drawing its own border, and
// centred on its owner.
class TChipPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TChipPropForm(QWidget* parent = nullptr);

    // Checks the item of `chip` (none for a chip without an item).
    void Load(const TChipSelection& chip);
    // The chip of the checked item (nothing selected when no item is checked).
    TChipSelection Result() const;
    // Load, then modally: the chosen chip on OK, none on Cancel.
    std::optional<TChipSelection> Execute(const TChipSelection& chip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGroupBox* DeviceRadGrp;
    QButtonGroup* DeviceItems;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
