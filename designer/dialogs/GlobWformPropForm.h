#pragma once

#include "WformBank.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QPushButton;

namespace tarv {

using TWfSelectMap = std::array<int, WformsPerBank>;
using TWformCaptions = std::array<std::string, WformsPerBank>;

// "Map Waveforms to WFSELECT": for each WFSELECT field, left to right SINGLEWR, SINGLERD, FIFOWR
// and FIFORD, a pick-only list of the four waveform captions. Map entry k is the waveform of
// transaction k: 0 Single Read (SINGLERD list), 1 Single Write (SINGLEWR), 2 FIFO Read (FIFORD),
// 3 FIFO Write (FIFOWR). A cancelled showing puts the loaded selections back.
class TGlobWformPropForm : public QDialog {
    Q_OBJECT

public:
    explicit TGlobWformPropForm(QWidget* parent = nullptr);

    // Every list holds `captions` in tab order; entry k of `map` is selected in the list of
    // transaction k (an entry outside 0..3 selects nothing and is kept as it is).
    void Load(const TWformCaptions& captions, const TWfSelectMap& map);
    TWfSelectMap Result() const;
    // Load, then modally: the new map on OK, none on Cancel.
    std::optional<TWfSelectMap> Execute(const TWformCaptions& captions, const TWfSelectMap& map);

    void done(int result) override;

private:
    // The list of each map entry, in map order.
    std::array<QComboBox*, WformsPerBank> Lists() const;

    QComboBox* SingleWrComBox;
    QComboBox* SingleRdComBox;
    QComboBox* FifoWrComBox;
    QComboBox* FifoRdComBox;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    TWfSelectMap Loaded{0, 1, 2, 3};
};

} // namespace tarv
