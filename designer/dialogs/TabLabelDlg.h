#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace tarv {

// "Set Tab Label": one field of at most 24 characters that takes only what a waveform name can
// hold (Latin-1, no control characters).
class TTabLabelDlg : public QDialog {
    Q_OBJECT

public:
    explicit TTabLabelDlg(QWidget* parent = nullptr);

    // The field shows `current` (what it cannot hold left out), all of it selected.
    void Load(const std::string& current);
    std::string Result() const;
    // Load, then modally: the text on OK, none on Cancel.
    std::optional<std::string> Execute(const std::string& current);

private:
    QLineEdit* TabLabel;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
