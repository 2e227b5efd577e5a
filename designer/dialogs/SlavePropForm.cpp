/*
 * Shows one label in a line edit and returns the text as typed once OK is pressed. Execute ties
 * the steps together: Load fills the edit, the dialog runs modally, and Result reads the edit
 * back.
 */
#include "SlavePropForm.h"

#include "ConfigDialogParts.h"
#include "DialogParts.h"
#include "HintTime.h"
#include "NameText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kMaxLen = static_cast<int>(kSlaveLabelMaxLen);

} // namespace

TSlavePropForm::TSlavePropForm(QWidget* parent) : QDialog(parent, kClosableConfigDialogFlags) {
    setObjectName(QStringLiteral("SlavePropForm"));
    setWindowTitle(QStringLiteral("Slave Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = PlainLabel(QStringLiteral("Label"), QStringLiteral("Label1"), this);
    DevLabelEdit = NameEdit(kMaxLen, QStringLiteral("DevLabelEdit"), this);
    DevLabelEdit->setToolTip(QStringLiteral("Device Label"));
    DevLabelEdit->setToolTipDuration(kHintShowMs);
    label->setBuddy(DevLabelEdit);
    row->addWidget(label);
    row->addWidget(DevLabelEdit, 1);
    layout->addLayout(row);

    OkBtn = DialogButton(QStringLiteral("OK"), QStringLiteral("OkBtn"), this);
    OkBtn->setDefault(true);
    AddButtonRow(layout, {OkBtn});
    // OK is the only button; Escape and closing the window go through QDialog's own reject.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSlavePropForm::Load(const std::string& label) {
    DevLabelEdit->setText(TypableText(DesignText(label), kMaxLen));
    // With the old label selected and focused, typing replaces it at once.
    DevLabelEdit->selectAll();
    DevLabelEdit->setFocus();
}

std::string TSlavePropForm::Result() const {
    return NameOfEdit(*DevLabelEdit, kMaxLen);
}

std::string TSlavePropForm::Execute(const std::string& label) {
    Load(label);
    if (exec() != Accepted) {
        // Returns the argument and not the edit's text, so a label that had to be adapted for the
        // edit comes back unaltered.
        return label;
    }
    return Result();
}

} // namespace tarv
