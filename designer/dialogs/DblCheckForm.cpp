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
    BitBtn1 = DialogButton(QStringLiteral("OK"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = DialogButton(QStringLiteral("Cancel"), QStringLiteral("BitBtn2"), this);
    BitBtn1->setDefault(true);
    AddButtonRow(layout, {BitBtn1, BitBtn2});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDblCheckForm::Load(const std::string& question) {
    Question->setText(MessageText(question));
    BitBtn1->setFocus();
}

bool TDblCheckForm::Execute(const std::string& question) {
    Load(question);
    return exec() == Accepted;
}

} // namespace tarv
