/*
 * Builds the name edits and the signal-line row, and converts between design names and what an
 * edit shows. Names go in through DesignText(); on the way out TypableText() filters and cuts
 * before DesignBytes() converts, so Name() fits the row's MaxLen however the text was set.
 */
#include "ConfigDialogParts.h"

#include "DialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace tarv {

QLineEdit* NameEdit(int maxLen, const QString& objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLen);
    edit->setValidator(new TDesignTextValidator(maxLen, edit));
    // Room for the longest name, in the widest character.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * maxLen);
    return edit;
}

std::string NameOfEdit(const QLineEdit& edit, int maxLen) {
    return DesignBytes(TypableText(edit.text(), maxLen));
}

std::string NameForEdit(std::string_view name, int maxLen) {
    return DesignBytes(TypableText(DesignText(name), maxLen));
}

void ShowName(QLineEdit& edit, std::string_view name) {
    const QString text = DesignText(name);
    // setText() moves the cursor to the end and clears the selection and undo history, even for
    // equal text.
    if (edit.text() != text) {
        edit.setText(text);
    }
}

TSigLinePropFrame::TSigLinePropFrame(int maxLen, const QString& objectName, QWidget* parent)
    : QWidget(parent), MaxLen(maxLen) {
    setObjectName(objectName);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SigEnableChkBox = new QCheckBox(this);
    SigEnableChkBox->setObjectName(QStringLiteral("SigEnableChkBox"));
    SigLblEdit = NameEdit(maxLen, QStringLiteral("SigLblEdit"), this);
    layout->addWidget(SigEnableChkBox);
    layout->addWidget(SigLblEdit, 1);
    // Signals are chained to signals, so blocking the box or the edit also silences TickChanged or
    // NameChanged. textChanged fires for text set by code too.
    connect(SigEnableChkBox, &QCheckBox::toggled, this, &TSigLinePropFrame::TickChanged);
    connect(SigLblEdit, &QLineEdit::textChanged, this, &TSigLinePropFrame::NameChanged);
}

std::string TSigLinePropFrame::Name() const {
    return NameOfEdit(*SigLblEdit, MaxLen);
}

} // namespace tarv
