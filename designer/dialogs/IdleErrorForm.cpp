/*
 * Shows a critical-error box made of a style icon, a fixed line and a message line that Load
 * replaces before each showing. Execute returns nothing, since OK, Escape and closing the window
 * all just end it.
 */
#include "IdleErrorForm.h"

#include "DialogParts.h"
#include "WformCompiler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tarv {

TIdleErrorForm::TIdleErrorForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("IdleErrorForm"));
    setWindowTitle(QString::fromLatin1(kIdleErrorCaption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IconImage"));
    // Size and picture both come from the current style, so the icon matches the one in the
    // platform style's message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(size));
    // Keeps the icon level with the fixed line when the message runs over several lines.
    icon->setAlignment(Qt::AlignTop);
    text->addWidget(icon);
    auto* lines = new QVBoxLayout;
    FixedLabel =
        PlainLabel(QString::fromLatin1(kIdleErrorFixedLine), QStringLiteral("FixedLabel"), this);
    MessageLabel = PlainLabel(QString(), QStringLiteral("MessageLabel"), this);
    lines->addWidget(FixedLabel);
    lines->addWidget(MessageLabel);
    text->addLayout(lines);
    layout->addLayout(text);
    OkBtn = DialogButton(QStringLiteral("OK"), QStringLiteral("OkBtn"), this);
    OkBtn->setDefault(true);
    AddButtonRow(layout, {OkBtn});
    // The size is fixed for the user only; the layout still refits the dialog to each new message.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TIdleErrorForm::Load(const std::string& message) {
    // MessageText accepts UTF-8 as well as Latin-1 bytes, so the message may mix in either paths
    // or design names.
    MessageLabel->setText(MessageText(message));
    OkBtn->setFocus();
}

void TIdleErrorForm::Execute(const std::string& message) {
    Load(message);
    exec();
}

} // namespace tarv
