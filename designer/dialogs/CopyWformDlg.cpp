/*
 * Asks which waveform tab should receive a copy and reports the answer as a position in the
 * offered list, not as a tab number or caption. The widgets are built once, and Load refills them
 * for each source tab before Execute enters the modal loop. The caller has to map the returned
 * position back through the same choice it passed in.
 */
#include "CopyWformDlg.h"

#include "DialogParts.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TCopyWformDlg::TCopyWformDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("CopyWformDlg"));
    setWindowTitle(QStringLiteral("Copy Waveform"));
    auto* layout = new QVBoxLayout(this);
    Label1 = PlainLabel(QString(), QStringLiteral("Label1"), this);
    layout->addWidget(Label1);
    layout->addWidget(PlainLabel(QStringLiteral("TO:"), QStringLiteral("Label2"), this));
    WformLabelsBox = new QListWidget(this);
    WformLabelsBox->setObjectName(QStringLiteral("WformLabelsBox"));
    WformLabelsBox->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rowHeight = WformLabelsBox->fontMetrics().height() + 4;
    // The height fits all destinations without scrolling. With a font height of 16 and a frame
    // width of 1, three entries take 3 * 20 + 2 + 4 = 66 pixels.
    WformLabelsBox->setFixedHeight(rowHeight *
                                       static_cast<int>(TCopyWformChoice{}.Destinations.size()) +
                                   2 * WformLabelsBox->frameWidth() + 4);
    layout->addWidget(WformLabelsBox);
    const TDialogButtons buttons =
        AddAcceptRejectRow(this, layout, this, {QStringLiteral("OK"), QStringLiteral("CloseBtn")},
                           {QStringLiteral("Cancel"), QStringLiteral("CancelBtn")});
    CloseBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TCopyWformDlg::Load(const TCopyWformChoice& choice) {
    Label1->setText(DesignText(choice.Label));
    // Without clearing, a second Load would append to the earlier entries and shift the positions.
    WformLabelsBox->clear();
    for (const std::string& caption : choice.Destinations) {
        WformLabelsBox->addItem(DesignText(caption));
    }
    WformLabelsBox->setCurrentRow(0);
    WformLabelsBox->setFocus();
}

int TCopyWformDlg::Result() const {
    const QList<QListWidgetItem*> selected = WformLabelsBox->selectedItems();
    // Single selection leaves at most one item, so the first is the answer. Accepting with nothing
    // selected makes Execute return a value of -1, which differs from the empty result of Cancel.
    return selected.isEmpty() ? -1 : WformLabelsBox->row(selected.front());
}

std::optional<int> TCopyWformDlg::Execute(const TCopyWformChoice& choice) {
    Load(choice);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

} // namespace tarv
