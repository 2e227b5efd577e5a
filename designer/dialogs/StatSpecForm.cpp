/*
 * Edits the condition, the two branch targets and the loop flag of a state in a modal dialog.
 * Unlike a form that keeps its edit, this one stores no copy: the controls are the only state
 * between Load and Result. Execute loads the edit, places the window and returns the values on OK.
 */
#include "StatSpecForm.h"

#include "StateFormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TStatSpecForm::TStatSpecForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatSpecForm"));
    setWindowTitle(DesignText(TStatSpecEdit::Caption));
    auto* layout = new QVBoxLayout(this);

    auto* condition = new QHBoxLayout;
    condition->addWidget(PlainLabel(QStringLiteral("IF ("), QStringLiteral("IfLabel"), this));
    TermAComBox = PickList(QStringLiteral("TermAComBox"), this);
    LfuncComBox = PickList(QStringLiteral("LfuncComBox"), this);
    TermBComBox = PickList(QStringLiteral("TermBComBox"), this);
    // The function entries, like the branch entries below, don't depend on the loaded edit and are
    // filled once. The term lists are left to Load.
    SetEntries(LfuncComBox, TStatSpecEdit::LFuncEntries);
    condition->addWidget(TermAComBox);
    condition->addWidget(LfuncComBox);
    condition->addWidget(TermBComBox);
    condition->addWidget(PlainLabel(QStringLiteral("= 1"), QStringLiteral("IsOneLabel"), this));
    condition->addWidget(PlainLabel(QStringLiteral(")"), QStringLiteral("CloseLabel"), this));
    condition->addStretch(1);
    layout->addLayout(condition);

    auto* branches = new QHBoxLayout;
    Br1ComBox = PickList(QStringLiteral("Br1ComBox"), this);
    Br0ComBox = PickList(QStringLiteral("Br0ComBox"), this);
    SetEntries(Br1ComBox, TStatSpecEdit::BranchEntries);
    SetEntries(Br0ComBox, TStatSpecEdit::BranchEntries);
    branches->addWidget(PlainLabel(QStringLiteral("THEN"), QStringLiteral("ThenLabel"), this));
    branches->addWidget(PlainLabel(QStringLiteral("GOTO"), QStringLiteral("ThenGotoLabel"), this));
    branches->addWidget(Br1ComBox);
    branches->addSpacing(16);
    branches->addWidget(PlainLabel(QStringLiteral("ELSE"), QStringLiteral("ElseLabel"), this));
    branches->addWidget(PlainLabel(QStringLiteral("GOTO"), QStringLiteral("ElseGotoLabel"), this));
    branches->addWidget(Br0ComBox);
    branches->addStretch(1);
    layout->addLayout(branches);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    LoopChkBox =
        NamedCheckBox(QStringLiteral("LOOP  ( Re-Execute )"), QStringLiteral("LoopChkBox"), this);
    layout->addWidget(LoopChkBox);

    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TStatSpecForm::Load(const TStatSpecEdit& edit) {
    // Both term lists are refilled on each load, before their indexes are set, because the indexes
    // refer to the new entries.
    SetEntries(TermAComBox, edit.TermList());
    SetEntries(TermBComBox, edit.TermList());
    const TStatSpecValues& v = edit.Values;
    TermAComBox->setCurrentIndex(v.TermA);
    LfuncComBox->setCurrentIndex(v.LFunc);
    TermBComBox->setCurrentIndex(v.TermB);
    Br1ComBox->setCurrentIndex(v.BranchOn1);
    Br0ComBox->setCurrentIndex(v.BranchOn0);
    LoopChkBox->setChecked(v.Loop);
    OkBtn->setFocus();
}

TStatSpecValues TStatSpecForm::Result() const {
    // The values are matched to the members of TStatSpecValues by position. The first five are all
    // int, so two in the wrong order would still compile and quietly swap fields.
    return {TermAComBox->currentIndex(), LfuncComBox->currentIndex(), TermBComBox->currentIndex(),
            Br1ComBox->currentIndex(),   Br0ComBox->currentIndex(),   LoopChkBox->isChecked()};
}

// After a Cancel the controls still hold the abandoned values, which does no harm here because
// each showing begins with a Load.
std::optional<TStatSpecValues> TStatSpecForm::Execute(const TStatSpecEdit& edit, const QPoint& at) {
    Load(edit);
    // Moved before exec, so that the window opens at `at` and doesn't jump there. For a top-level
    // window Qt takes this as a screen position.
    move(at);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

} // namespace tarv
