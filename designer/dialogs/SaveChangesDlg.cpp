#include "SaveChangesDlg.h"

#include "DialogParts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

TSaveChangesDlg::TSaveChangesDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SaveChangesDlg"));
    setWindowTitle(QStringLiteral("Save?"));
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(
        PlainLabel(QStringLiteral("Save changes to: "), QStringLiteral("Label1"), this));
    FNameLabel = PlainLabel(QString(), QStringLiteral("FNameLabel"), this);
    QFont bold = FNameLabel->font();
    bold.setBold(true);
    FNameLabel->setFont(bold);
    line->addWidget(FNameLabel);
    line->addStretch(1);
    line->setSpacing(0);
    layout->addLayout(line);
    YesBtn = DialogButton(QStringLiteral("Yes - Save"), QStringLiteral("YesBtn"), this);
    NoBtn = DialogButton(QStringLiteral("No - Exit"), QStringLiteral("NoBtn"), this);
    YesBtn->setDefault(true);
    AddButtonRow(layout, {YesBtn, NoBtn});
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(YesBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(NoBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSaveChangesDlg::Load(const std::string& fileName) {
    FNameLabel->setText(QFile::decodeName(QByteArray::fromStdString(fileName)));
    YesBtn->setFocus();
}

bool TSaveChangesDlg::Execute(const std::string& fileName) {
    Load(fileName);
    return exec() == Accepted;
}

} // namespace tarv
