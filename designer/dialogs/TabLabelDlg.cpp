/*
 * Edits one tab label in a line edit. The text passes through TypableText on its way in, while it
 * is edited and on its way out, so the result fits a design name whatever the label held before.
 */
#include "TabLabelDlg.h"

#include "DesignDoc.h"
#include "DialogParts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int kMaxLen = static_cast<int>(kTabLabelMaxLen);

} // namespace

TTabLabelDlg::TTabLabelDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TabLabelDlg"));
    setWindowTitle(QStringLiteral("Set Tab Label"));
    auto* layout = new QVBoxLayout(this);
    TabLabel = new QLineEdit(this);
    TabLabel->setObjectName(QStringLiteral("TabLabel"));
    TabLabel->setMaxLength(kMaxLen);
    // The validator is a child of the line edit and is destroyed with it.
    TabLabel->setValidator(new TDesignTextValidator(kMaxLen, TabLabel));
    TabLabel->setMinimumWidth(TabLabel->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    layout->addWidget(TabLabel);
    const TDialogButtons buttons = AddOkCancelRow(this, layout, this);
    OkBtn = buttons.Accept;
    CancelBtn = buttons.Reject;
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TTabLabelDlg::Load(const std::string& current) {
    TabLabel->setText(TypableText(DesignText(current), kMaxLen));
    // With the old label selected, the first key typed replaces it.
    TabLabel->selectAll();
    TabLabel->setFocus();
}

std::string TTabLabelDlg::Result() const {
    // After the filter each character is one byte, so the result has at most kMaxLen bytes. An
    // emptied field gives an empty string, which Execute keeps distinct from Cancel.
    return DesignBytes(TypableText(TabLabel->text(), kMaxLen));
}

std::optional<std::string> TTabLabelDlg::Execute(const std::string& current) {
    Load(current);
    if (exec() != Accepted) {
        return std::nullopt;
    }
    return Result();
}

} // namespace tarv
