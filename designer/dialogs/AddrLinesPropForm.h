#pragma once

#include "AddrLinesConfig.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace tarv {

// "Config ADR Lines": a check list of the chip's ADR lines, usable only where the chip lets the
// user choose them, and "Enable All" / "Disable All", which work also while it is not. It edits a
// copy of the lines.
class TAddrLinesPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TAddrLinesPropForm(QWidget* parent = nullptr);

    void Load(const TAddrLinesConfig& lines);
    const TAddrLinesConfig& Result() const { return Lines; }
    // Load, then modally: the edited lines on OK, none on Cancel.
    std::optional<TAddrLinesConfig> Execute(const TAddrLinesConfig& lines);

private:
    // The list from the lines: one item per line, its tick, the list usable or not.
    void ShowLines();

    TAddrLinesConfig Lines;
    QListWidget* AdrLinesChkList;
    QPushButton* EnableAllBtn;
    QPushButton* DisableAllBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
};

} // namespace tarv
