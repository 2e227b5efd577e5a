/*
 * Edits a private copy of the ADR line settings through a check list and two buttons. Each user
 * action changes the copy first, then ShowLines rebuilds the controls from it, so the list never
 * holds state of its own. Execute returns the copy on OK and nothing otherwise, which leaves the
 * caller's settings untouched.
 */
#include "AddrLinesPropForm.h"

#include "ConfigDialogParts.h"
#include "DialogParts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarv {

TAddrLinesPropForm::TAddrLinesPropForm(QWidget* parent)
    : QDialog(parent, kClosableConfigDialogFlags) {
    setObjectName(QStringLiteral("AddrLinesPropForm"));
    setWindowTitle(QStringLiteral("Config ADR Lines"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);

    AdrLinesChkList = new QListWidget(this);
    AdrLinesChkList->setObjectName(QStringLiteral("AdrLinesChkList"));
    // Rows carry only a tick; a selection would have no meaning here.
    AdrLinesChkList->setSelectionMode(QAbstractItemView::NoSelection);
    // Room for all nine lines without a scroll bar.
    const int rowHeight = AdrLinesChkList->fontMetrics().height() + 4;
    AdrLinesChkList->setFixedSize(
        AdrLinesChkList->fontMetrics().horizontalAdvance(QStringLiteral("ADR8")) + 60,
        rowHeight * kMaxAdrLines + 2 * AdrLinesChkList->frameWidth() + 4);
    body->addWidget(AdrLinesChkList);

    auto* side = new QVBoxLayout;
    EnableAllBtn = DialogButton(QStringLiteral("Enable All"), QStringLiteral("EnableAllBtn"), this);
    DisableAllBtn =
        DialogButton(QStringLiteral("Disable All"), QStringLiteral("DisableAllBtn"), this);
    side->addWidget(EnableAllBtn);
    side->addWidget(DisableAllBtn);
    side->addStretch(1);
    body->addLayout(side);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both buttons work on the copy and not on the list items, so they do not depend on the list
    // being enabled.
    connect(EnableAllBtn, &QPushButton::clicked, this, [this] {
        Lines.EnableAllAdrLines(true);
        ShowLines();
    });
    connect(DisableAllBtn, &QPushButton::clicked, this, [this] {
        Lines.EnableAllAdrLines(false);
        ShowLines();
    });
    connect(AdrLinesChkList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The row number is the line number, because ShowLines adds items in line order.
        Lines.SetAdrLineEnabled(AdrLinesChkList->row(item), item->checkState() == Qt::Checked);
        ShowLines();
    });
    ShowLines();
}

void TAddrLinesPropForm::Load(const TAddrLinesConfig& lines) {
    Lines = lines;
    ShowLines();
    OkBtn->setFocus();
}

std::optional<TAddrLinesConfig> TAddrLinesPropForm::Execute(const TAddrLinesConfig& lines) {
    Load(lines);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

void TAddrLinesPropForm::ShowLines() {
    // Setting ticks below would otherwise emit itemChanged, whose handler writes to the lines and
    // calls ShowLines again.
    const QSignalBlocker block(AdrLinesChkList);
    const int count = Lines.GetAdrLineCount();
    while (AdrLinesChkList->count() > count) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete AdrLinesChkList->takeItem(AdrLinesChkList->count() - 1);
    }
    while (AdrLinesChkList->count() < count) {
        // Building the item with the list as parent appends it, which moves count() on. Going from
        // 6 to 9 lines adds rows 6, 7 and 8.
        auto* item = new QListWidgetItem(
            DesignText(TAddrLinesConfig::AdrItemText(AdrLinesChkList->count())), AdrLinesChkList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    for (int i = 0; i < count; ++i) {
        AdrLinesChkList->item(i)->setCheckState(Lines.IsAdrLineEnabled(i) ? Qt::Checked
                                                                          : Qt::Unchecked);
    }
    AdrLinesChkList->setEnabled(Lines.IsAdrLineSelectable());
}

} // namespace tarv
