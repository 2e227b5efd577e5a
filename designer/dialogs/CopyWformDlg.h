#pragma once

#include "DesignDoc.h"

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarv {

// "Copy Waveform": "Copy " and the source tab's caption, "TO:" and the list of the other three
// waveform tabs. Only a system menu and a close button in the title bar.
class TCopyWformDlg : public QDialog {
    Q_OBJECT

public:
    explicit TCopyWformDlg(QWidget* parent = nullptr);

    // The label and the list from `choice`, the first entry selected.
    void Load(const TCopyWformChoice& choice);
    // The selected list position (0..2), or -1 when no entry is selected.
    int Result() const;
    // Load, then modally: the position on OK, none on Cancel.
    std::optional<int> Execute(const TCopyWformChoice& choice);

private:
    QLabel* Label1;
    QListWidget* WformLabelsBox;
    QPushButton* CloseBtn; // OK
    QPushButton* CancelBtn;
};

} // namespace tarv
