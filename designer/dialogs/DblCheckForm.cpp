/*
 * A modal yes-or-no question whose text is set anew for each Execute call, with the answer
 * returned as a bool.
 */
#include "DblCheckForm.h"

#include "DialogParts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TDblCheckForm::TDblCheckForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DblCheckForm"));
    setWindowTitle(QStringLiteral("Are you sure?"));
    auto* layout = new QVBoxLayout(this);
    Question = PlainLabel(QString(), QStringLiteral("Question"), this);
    Question->setAlignment(Qt::AlignCenter);
    layout->addWidget(Question);
    const TDialogButtons buttons =
        AddAcceptRejectRow(this, layout, this, {QStringLiteral("OK"), QStringLiteral("BitBtn1")},
                           {QStringLiteral("Cancel"), QStringLiteral("BitBtn2")});
    BitBtn1 = buttons.Accept;
    BitBtn2 = buttons.Reject;
    // The label is still empty here; this constraint lets the window follow the size of whatever
    // question is loaded later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDblCheckForm::Load(const std::string& question) {
    Question->setText(MessageText(question));
    BitBtn1->setFocus();
}

bool TDblCheckForm::Execute(const std::string& question) {
    Load(question);
    // Closing the window or pressing Escape rejects the dialog, so both count as no.
    return exec() == Accepted;
}

} // namespace tarv
