/*
 * Asks whether to save a named project before going on. The widgets are built once; Load puts in
 * the file name and returns the focus to the save button, and Execute reduces the outcome to a
 * bool.
 */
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
    // A changed copy of the label's own font keeps its family and size and alters only the weight.
    QFont bold = FNameLabel->font();
    bold.setBold(true);
    FNameLabel->setFont(bold);
    line->addWidget(FNameLabel);
    line->addStretch(1);
    // The caption already ends in a space, so layout spacing would widen the gap before the name.
    line->setSpacing(0);
    layout->addLayout(line);
    const TDialogButtons buttons = AddAcceptRejectRow(
        this, layout, this, {QStringLiteral("Yes - Save"), QStringLiteral("YesBtn")},
        {QStringLiteral("No - Exit"), QStringLiteral("NoBtn")});
    YesBtn = buttons.Accept;
    NoBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TSaveChangesDlg::Load(const std::string& fileName) {
    // The name is in the file system's encoding, not the design's Latin-1, hence decodeName and
    // not DesignText.
    FNameLabel->setText(QFile::decodeName(QByteArray::fromStdString(fileName)));
    YesBtn->setFocus();
}

bool TSaveChangesDlg::Execute(const std::string& fileName) {
    Load(fileName);
    return exec() == Accepted;
}

} // namespace tarv
