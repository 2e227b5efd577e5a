/*
 * Builds the about box with empty labels and fills it from the caller's texts at each showing. The
 * constructor settles the widgets, their order, the colours and the fixed-size layout; Load puts
 * in the texts and the icon, and Execute runs Load before the modal loop, so one box can be shown
 * again with other texts.
 */
#include "VnAboutForm.h"

#include "DialogParts.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kLogoSize = 64;

} // namespace

TVnAboutForm::TVnAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VnAboutForm"));
    setWindowTitle(QStringLiteral("About"));
    // White whatever the desktop theme, with dark text on it.
    QPalette white = palette();
    // Set for the active, inactive and disabled colour groups alike, so the box stays white when
    // it loses the focus.
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    LogoImage = new QLabel(this);
    LogoImage->setObjectName(QStringLiteral("LogoImage"));
    LogoImage->setAlignment(Qt::AlignCenter);
    layout->addWidget(LogoImage);
    ProductName = PlainLabel(QString(), QStringLiteral("ProductName"), this);
    QFont title = ProductName->font();
    title.setBold(true);
    // A 10 point dialog font gives a 14 point title.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    ProductName->setFont(title);
    VersionLabel = PlainLabel(QString(), QStringLiteral("VersionLabel"), this);
    NoticeLabel = PlainLabel(QString(), QStringLiteral("NoticeLabel"), this);
    NoticeLabel->setWordWrap(true);
    for (QLabel* label : {ProductName, VersionLabel, NoticeLabel}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    CloseBtn = DialogButton(QStringLiteral("&Close"), QStringLiteral("CloseBtn"), this);
    CloseBtn->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CloseBtn);
    row->addStretch(1);
    layout->addLayout(row);
    // The box follows its contents' size hint and cannot be resized by hand, so a longer notice
    // loaded later makes it grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TVnAboutForm::Load(const TAboutTexts& texts) {
    const QIcon icon = QApplication::windowIcon();
    // Without an icon the empty pixmap drops an earlier picture, and the hidden label takes no
    // room in the layout.
    LogoImage->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kLogoSize, kLogoSize));
    LogoImage->setVisible(!icon.isNull());
    ProductName->setText(texts.Title);
    VersionLabel->setText(QStringLiteral("Version: ") + texts.Version);
    NoticeLabel->setText(texts.Notice);
    // A wrapping label could otherwise settle on a narrow column; at 7 pixels a character this
    // gives 280.
    NoticeLabel->setMinimumWidth(NoticeLabel->fontMetrics().averageCharWidth() * 40);
    CloseBtn->setFocus();
}

void TVnAboutForm::Execute(const TAboutTexts& texts) {
    Load(texts);
    exec();
}

} // namespace tarv
