/*
 * Lets the user assign a waveform to each of the four transactions through four drop-down lists.
 * The lists stand on screen in the order of their bit fields, while the map is indexed by
 * transaction; Lists translates between the two, and Load, Result and done all go through it.
 * Loaded remembers the map passed in, both to undo a cancelled showing and to preserve entries
 * that no list can show.
 */
#include "GlobWformPropForm.h"

#include "DialogParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

// The group box belongs to `parent` and the list to the group box, so neither needs deleting. Each
// call appends to `row`, which makes the order of calls the order on screen.
QComboBox* FieldList(QHBoxLayout* row, const QString& caption, const QString& groupName,
                     const QString& listName, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(groupName);
    auto* layout = new QVBoxLayout(group);
    auto* list = new QComboBox(group);
    list->setObjectName(listName);
    list->setEditable(false);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(list);
    row->addWidget(group);
    return list;
}

} // namespace

// These flags give a title bar without a close button, which leaves the two buttons and Escape as
// the dialog's own ways out.
TGlobWformPropForm::TGlobWformPropForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("GlobWformPropForm"));
    setWindowTitle(QStringLiteral("Map Waveforms to WFSELECT"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    SingleWrComBox = FieldList(row, QStringLiteral("SINGLEWR (7:6)"), QStringLiteral("SingleWrGrp"),
                               QStringLiteral("SingleWrComBox"), this);
    SingleRdComBox = FieldList(row, QStringLiteral("SINGLERD (5:4)"), QStringLiteral("SingleRdGrp"),
                               QStringLiteral("SingleRdComBox"), this);
    FifoWrComBox = FieldList(row, QStringLiteral("FIFOWR (3:2)"), QStringLiteral("FifoWrGrp"),
                             QStringLiteral("FifoWrComBox"), this);
    FifoRdComBox = FieldList(row, QStringLiteral("FIFORD (1:0)"), QStringLiteral("FifoRdGrp"),
                             QStringLiteral("FifoRdComBox"), this);
    layout->addLayout(row);
    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    // The dialog follows its size hint, so it grows or shrinks when Load brings captions of
    // another width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Position in this array is the map index, not the place on screen: entry 0 is the second list
// shown. Reordering it would silently assign waveforms to the wrong transactions.
std::array<QComboBox*, WformsPerBank> TGlobWformPropForm::Lists() const {
    return {SingleRdComBox, SingleWrComBox, FifoRdComBox, FifoWrComBox};
}

void TGlobWformPropForm::Load(const TWformCaptions& captions, const TWfSelectMap& map) {
    QStringList items;
    for (const std::string& caption : captions) {
        items.append(DesignText(caption));
    }
    const auto lists = Lists();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        lists[k]->clear();
        lists[k]->addItems(items);
        // Filling an empty list selects its first item, so the index is set afterwards, even for
        // "nothing". A map of {2, 5, 0, -1} selects the third caption for Single Read, none for
        // Single Write, the first for FIFO Read and none for FIFO Write.
        lists[k]->setCurrentIndex(map[k] >= 0 && map[k] < WformsPerBank ? map[k] : -1);
    }
    Loaded = map;
    SingleWrComBox->setFocus();
}

TWfSelectMap TGlobWformPropForm::Result() const {
    // Starting from the loaded map keeps entries whose list has no selection: {2, 5, 0, -1}
    // accepted untouched comes back the same, 5 and -1 included.
    TWfSelectMap map = Loaded;
    const auto lists = Lists();
    for (std::size_t k = 0; k < lists.size(); ++k) {
        if (lists[k]->currentIndex() >= 0) {
            map[k] = lists[k]->currentIndex();
        }
    }
    return map;
}

std::optional<TWfSelectMap> TGlobWformPropForm::Execute(const TWformCaptions& captions,
                                                        const TWfSelectMap& map) {
    Load(captions, map);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

void TGlobWformPropForm::done(int result) {
    // Cancel and Escape put back the selections the lists had when the dialog was loaded.
    if (result != Accepted) {
        const auto lists = Lists();
        for (std::size_t k = 0; k < lists.size(); ++k) {
            // Checked against the list's own count because the lists are empty until the first
            // Load, and then every entry must give -1.
            lists[k]->setCurrentIndex(Loaded[k] >= 0 && Loaded[k] < lists[k]->count() ? Loaded[k]
                                                                                      : -1);
        }
    }
    QDialog::done(result);
}

} // namespace tarv
