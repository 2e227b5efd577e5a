#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tarv {

// "Are you sure?": the caller's question, OK or Cancel.
class TDblCheckForm : public QDialog {
    Q_OBJECT

public:
    explicit TDblCheckForm(QWidget* parent = nullptr);

    void Load(const std::string& question);
    // Load, then modally: true for OK.
    bool Execute(const std::string& question);

private:
    QLabel* Question;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Cancel
};

} // namespace tarv
