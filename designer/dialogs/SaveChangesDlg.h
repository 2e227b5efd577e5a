#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace tarv {

// "Save?": "Save changes to: " and the project's file name in bold. "Yes - Save" accepts (the
// default button); "No - Exit", Escape and closing the window reject.
class TSaveChangesDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSaveChangesDlg(QWidget* parent = nullptr);

    // `fileName` is a file-system name (empty for an unnamed project).
    void Load(const std::string& fileName);
    // Load, then modally: true for "Yes - Save".
    bool Execute(const std::string& fileName);

private:
    QLabel* FNameLabel;
    QPushButton* YesBtn;
    QPushButton* NoBtn;
};

} // namespace tarv
