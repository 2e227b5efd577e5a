/*
 * Edits a copy of the RDY line configuration, held in Lines, which is the single source for what
 * the dialog shows. Each control's change signal calls a setter on Lines and then ShowLines, which
 * writes the whole configuration back to the controls with their signals blocked. This lets one
 * change affect other rows and boxes without the handlers knowing about it. Load replaces the
 * copy, and Execute returns it after OK.
 */
#include "RdyLinesPropForm.h"

#include "ConfigDialogParts.h"
#include "DialogParts.h"
#include "NameText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kMaxLen = static_cast<int>(kRdyNameMaxLen);

} // namespace

TRdyLinesPropForm::TRdyLinesPropForm(QWidget* parent)
    : QDialog(parent, kClosableConfigDialogFlags) {
    setObjectName(QStringLiteral("RdyLinesPropForm"));
    setWindowTitle(QStringLiteral("Config RDY Lines"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);

    auto* rows = new QVBoxLayout;
    for (int i = 0; i < kMaxRdyLines; ++i) {
        auto* row = new TSigLinePropFrame(kMaxLen, QStringLiteral("RdyLnPropFrame%1").arg(i), this);
        Rows[i] = row;
        rows->addWidget(row);
        // `i` is captured by value, so each handler keeps its own row number after the loop has
        // ended.
        connect(row, &TSigLinePropFrame::TickChanged, this, [this, i](bool on) {
            Lines.SetRdyLineEnabled(i, on);
            ShowLines();
        });
        connect(row, &TSigLinePropFrame::NameChanged, this, [this, i] {
            Lines.SetRdyName(i, Rows[i]->Name());
            ShowLines();
        });
    }
    rows->addStretch(1);
    body->addLayout(rows);

    auto* side = new QVBoxLayout;
    auto* names = new QFormLayout;
    FifoFlagEdit = NameEdit(kMaxLen, QStringLiteral("FifoFlagEdit"), this);
    IntReadyEdit = NameEdit(kMaxLen, QStringLiteral("IntReadyEdit"), this);
    auto* fifoLabel =
        PlainLabel(QStringLiteral("FIFO Flag"), QStringLiteral("FifoFlagLabel"), this);
    auto* intLabel =
        PlainLabel(QStringLiteral("Internal Rdy"), QStringLiteral("IntReadyLabel"), this);
    fifoLabel->setBuddy(FifoFlagEdit);
    intLabel->setBuddy(IntReadyEdit);
    names->addRow(fifoLabel, FifoFlagEdit);
    names->addRow(intLabel, IntReadyEdit);
    side->addLayout(names);

    IntRdyInitRadGrp = new QGroupBox(QStringLiteral("Init val of Internal Rdy"), this);
    IntRdyInitRadGrp->setObjectName(QStringLiteral("IntRdyInitRadGrp"));
    auto* init = new QHBoxLayout(IntRdyInitRadGrp);
    IntRdyInitItems = new QButtonGroup(this);
    for (int value = 0; value < 2; ++value) {
        auto* item = new QRadioButton(QString::number(value), IntRdyInitRadGrp);
        item->setObjectName(QStringLiteral("IntRdyInit%1RadBtn").arg(value));
        // The button id is the value itself, 0 or 1, which the idToggled handler and ShowLines
        // both rely on.
        IntRdyInitItems->addButton(item, value);
        init->addWidget(item);
    }
    init->addStretch(1);
    side->addWidget(IntRdyInitRadGrp);

    SyncRdyChkBox = new QCheckBox(QStringLiteral("Sync RDY to IFCLK"), this);
    SyncRdyChkBox->setObjectName(QStringLiteral("SyncRdyChkBox"));
    Rdy5IsTcxChkBox = new QCheckBox(QStringLiteral("Subst TC for RDY5"), this);
    Rdy5IsTcxChkBox->setObjectName(QStringLiteral("Rdy5IsTcxChkBox"));
    side->addWidget(SyncRdyChkBox);
    side->addWidget(Rdy5IsTcxChkBox);
    side->addStretch(1);
    body->addLayout(side);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // textChanged also fires when code sets the text, so ShowLines has to block this edit while it
    // writes to it.
    connect(FifoFlagEdit, &QLineEdit::textChanged, this, [this] {
        Lines.SetFifoFlagName(NameOfEdit(*FifoFlagEdit, kMaxLen));
        ShowLines();
    });
    connect(IntReadyEdit, &QLineEdit::textChanged, this, [this] {
        Lines.SetIntReadyName(NameOfEdit(*IntReadyEdit, kMaxLen));
        ShowLines();
    });
    connect(IntRdyInitItems, &QButtonGroup::idToggled, this, [this](int value, bool on) {
        // Switching from 0 to 1 reports both buttons: id 0 going off and id 1 going on. Only the
        // one going on carries the new value, so the other is ignored.
        if (on) {
            Lines.SetIntReadyInit(value == 1);
            ShowLines();
        }
    });
    connect(SyncRdyChkBox, &QCheckBox::toggled, this, [this](bool on) {
        Lines.SetSyncRdy(on);
        ShowLines();
    });
    // The substitution renames and locks row 5 when ticked, and unlocks it when unticked.
    connect(Rdy5IsTcxChkBox, &QCheckBox::toggled, this, [this](bool on) {
        Lines.SetRdy5IsTcx(on);
        ShowLines();
    });
    ShowLines();
}

// Takes over the configuration and passes its names through the edits' rules before showing them.
// A name the edits can't hold as it stands is therefore changed in the copy even if the user types
// nothing.
void TRdyLinesPropForm::Load(const TRdyLinesConfig& lines) {
    Lines = lines;
    // The names as their edits hold them, so that OK gives back what the dialog shows.
    for (int i = 0; i < kMaxRdyLines; ++i) {
        Lines.SetRdyName(i, NameForEdit(Lines.RdyName(i), kMaxLen));
    }
    Lines.SetFifoFlagName(NameForEdit(Lines.FifoFlagName(), kMaxLen));
    Lines.SetIntReadyName(NameForEdit(Lines.IntReadyName(), kMaxLen));
    ShowLines();
    OkBtn->setFocus();
}

// Cancel returns nothing, but Lines keeps the abandoned changes until the next Load, so Result is
// meant for use after OK.
std::optional<TRdyLinesConfig> TRdyLinesPropForm::Execute(const TRdyLinesConfig& lines) {
    Load(lines);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

// Brings every control in line with Lines. It must not trigger the change handlers, since each of
// them ends by calling this function again.
void TRdyLinesPropForm::ShowLines() {
    for (int i = 0; i < kMaxRdyLines; ++i) {
        const TRdyLnRow& r = Lines.Row(i);
        TSigLinePropFrame& row = *Rows[i];
        // The blockers last until the end of this pass of the loop, covering the tick and the name
        // of one row.
        const QSignalBlocker blockBox(row.EnableBox());
        const QSignalBlocker blockEdit(row.Edit());
        row.EnableBox()->setChecked(r.Ticked);
        row.EnableBox()->setVisible(r.BoxVisible);
        row.EnableBox()->setEnabled(r.BoxUsable);
        ShowName(*row.Edit(), r.Name);
        row.Edit()->setVisible(r.NameVisible);
        row.Edit()->setEnabled(r.NameEditable());
        // Hiding the row also hides the box and the edit inside it, whatever their own visibility
        // was set to above.
        row.setVisible(r.Visible);
    }
    const QSignalBlocker blockFifo(FifoFlagEdit);
    const QSignalBlocker blockInt(IntReadyEdit);
    // idToggled belongs to the group, so blocking the group silences it for both radio buttons.
    const QSignalBlocker blockInit(IntRdyInitItems);
    const QSignalBlocker blockSync(SyncRdyChkBox);
    const QSignalBlocker blockTcx(Rdy5IsTcxChkBox);
    ShowName(*FifoFlagEdit, Lines.FifoFlagName());
    ShowName(*IntReadyEdit, Lines.IntReadyName());
    // Checking one button is enough: the group is exclusive and unchecks the other.
    IntRdyInitItems->button(Lines.IntReadyInit() ? 1 : 0)->setChecked(true);
    SyncRdyChkBox->setChecked(Lines.SyncRdy());
    Rdy5IsTcxChkBox->setChecked(Lines.Rdy5IsTcx());
    Rdy5IsTcxChkBox->setVisible(Lines.IsTcxBoxVisible());
}

} // namespace tarv
