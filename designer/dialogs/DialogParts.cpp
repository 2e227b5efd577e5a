/*
 * Converts text between the design's Latin-1 bytes and Qt strings, filters what a user may type,
 * and builds labels and button rows for the small dialogs. TypableText is the one filter: the
 * validator applies it to each edit, and TTabLabelDlg applies it again before DesignBytes. The
 * widgets built here belong to the parent passed in.
 */
#include "DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>

#include <algorithm>

namespace tarv {

namespace {

// A printable Latin-1 character: no C0 control, DEL or C1 control, nothing beyond U+00FF.
bool Typable(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u <= 0xFF && !(u >= 0x7F && u <= 0x9F);
}

} // namespace

QString DesignText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters above U+00FF have no Latin-1 byte and do not survive this conversion, so typed text
// goes through TypableText first.
std::string DesignBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString MessageText(std::string_view text) {
    // Stateless makes a sequence cut off at the end an error instead of a wait for more bytes. A
    // lone 0xE9 thus fails as UTF-8 and is shown as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError can only be asked after it.
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return utf8.hasError() ? DesignText(text) : decoded;
}

QString TypableText(const QString& text, int maxLen) {
    QString kept;
    kept.reserve(std::min<qsizetype>(text.size(), maxLen));
    for (const QChar c : text) {
        // The limit counts kept characters, not those read: with maxLen 3, "a", a tab and "bcd"
        // give "abc".
        if (kept.size() >= maxLen) {
            break;
        }
        if (Typable(c)) {
            kept.append(c);
        }
    }
    return kept;
}

TDesignTextValidator::TDesignTextValidator(int maxLen, QObject* parent)
    : QValidator(parent), MaxLen(maxLen) {}

QValidator::State TDesignTextValidator::validate(QString& input, int& pos) const {
    // The line edit takes the corrected text when the state is not Invalid; the cursor keeps its
    // place among the characters that stay.
    const QString kept = TypableText(input, MaxLen);
    if (kept != input) {
        // The filtered length of the text before the cursor is its new place: for "ab", a tab and
        // "cd" with pos 4, the first four characters shrink to "abc" and pos becomes 3. This needs
        // the old input, so it precedes the assignment.
        pos = static_cast<int>(TypableText(input.left(pos), MaxLen).size());
        input = kept;
    }
    return Acceptable;
}

void TDesignTextValidator::fixup(QString& input) const {
    input = TypableText(input, MaxLen);
}

QLabel* PlainLabel(const QString& text, const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QPushButton* DialogButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

void AddButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    layout->addLayout(row);
}

TDialogButtons AddAcceptRejectRow(QDialog* dialog, QBoxLayout* layout, QWidget* parent,
                                  const TButtonSpec& accept, const TButtonSpec& reject) {
    const TDialogButtons buttons{DialogButton(accept.Text, accept.Name, parent),
                                 DialogButton(reject.Text, reject.Name, parent)};
    buttons.Accept->setDefault(true);
    AddButtonRow(layout, {buttons.Accept, buttons.Reject});
    QObject::connect(buttons.Accept, &QPushButton::clicked, dialog, &QDialog::accept);
    // QDialog::reject ends in the virtual done, so a dialog's own done override runs for this
    // button too.
    QObject::connect(buttons.Reject, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

TDialogButtons AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QWidget* parent) {
    return AddAcceptRejectRow(dialog, layout, parent,
                              {QStringLiteral("OK"), QStringLiteral("OkBtn")},
                              {QStringLiteral("Cancel"), QStringLiteral("CancelBtn")});
}

} // namespace tarv
