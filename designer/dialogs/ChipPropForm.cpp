/*
 * Builds a frameless modal dialog with one radio button per entry of the chip table and turns the
 * checked button into a chip selection. Each button's group id is its table index, and this links
 * Load, which checks a button by chip index, to Result, which reads the index back. Execute runs
 * Load, the modal loop and Result in that order, and drops the choice on Cancel. The caller's
 * selection is never modified.
 */
#include "ChipPropForm.h"

#include "DialogParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kColumns = 2;
// Division rounded up, so an odd item count still gets a row for its last item: 6 items give 7 / 2
// = 3 rows.
constexpr int kRows = (kChipItemCount + kColumns - 1) / kColumns;
constexpr int kEdge = 1; // the window's own border, in pixels

} // namespace

TChipPropForm::TChipPropForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ChipPropForm"));
    setWindowTitle(DesignText(kChipDialogCaption));

    // Without a caption bar the window manager draws no border either: paintEvent draws it.
    auto* outer = new QVBoxLayout(this);
    // The margin keeps child widgets off the outermost pixels, where paintEvent draws the border.
    outer->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    auto* frame = new QWidget(this);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    DeviceRadGrp = new QGroupBox(DesignText(kChipGroupCaption), frame);
    DeviceRadGrp->setObjectName(QStringLiteral("DeviceRadGrp"));
    auto* grid = new QGridLayout(DeviceRadGrp);
    DeviceItems = new QButtonGroup(this);
    for (int i = 0; i < kChipItemCount; ++i) {
        auto* item = new QRadioButton(DesignText(kChipTable[i].ItemText), DeviceRadGrp);
        item->setObjectName(QStringLiteral("DeviceItem%1").arg(i));
        DeviceItems->addButton(item, i);
        // Fills column by column: with 3 rows, item 4 lands in row 1, column 1.
        grid->addWidget(item, i % kRows, i / kRows);
    }
    layout->addWidget(DeviceRadGrp);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, frame);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void TChipPropForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Shadow), kEdge));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by the pen width to stay inside the window.
    painter.drawRect(rect().adjusted(0, 0, -kEdge, -kEdge));
}

void TChipPropForm::Load(const TChipSelection& chip) {
    const int index = chip.ChipIndex();
    if (QAbstractButton* item = DeviceItems->button(index)) {
        item->setChecked(true);
        item->setFocus();
        return;
    }
    // An exclusive group keeps one button checked; clearing needs it lifted for a moment.
    DeviceItems->setExclusive(false);
    for (QAbstractButton* item : DeviceItems->buttons()) {
        item->setChecked(false);
    }
    DeviceItems->setExclusive(true);
}

TChipSelection TChipPropForm::Result() const {
    TChipSelection chip;
    // checkedId is -1 when no button is checked, and that value is passed on as the index.
    chip.SetChipIndex(DeviceItems->checkedId());
    return chip;
}

std::optional<TChipSelection> TChipPropForm::Execute(const TChipSelection& chip) {
    Load(chip);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

} // namespace tarv
