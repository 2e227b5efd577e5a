#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace tarv {

// "Slave Properties": the slave's label in one edit, and OK. Closing the window or Escape leaves
// the label as it was.
class TSlavePropForm : public QDialog {
    Q_OBJECT

public:
    explicit TSlavePropForm(QWidget* parent = nullptr);

    void Load(const std::string& label);
    // The label as typed: at most 19 characters a design name can hold.
    std::string Result() const;
    // Load, then modally: the label as typed on OK, `label` unchanged otherwise.
    std::string Execute(const std::string& label);

private:
    QLineEdit* DevLabelEdit;
    QPushButton* OkBtn;
};

} // namespace tarv
