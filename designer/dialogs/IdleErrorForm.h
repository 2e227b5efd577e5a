#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tarv {

// "IDLE State Error": the fixed line about identical IDLE states, the caller's message line and
// OK. Fixed size, centred on its owner.
class TIdleErrorForm : public QDialog {
    Q_OBJECT

public:
    explicit TIdleErrorForm(QWidget* parent = nullptr);

    void Load(const std::string& message);
    // Load, then modally until OK.
    void Execute(const std::string& message);

private:
    QLabel* FixedLabel;
    QLabel* MessageLabel;
    QPushButton* OkBtn;
};

} // namespace tarv
