#pragma once

// What the small dialogs share: text between the design and the widgets, and their buttons.
// Names in the design are Latin-1 bytes, so a field that edits one lets the user type only what
// such a name can hold.

#include <QString>
#include <QValidator>

#include <initializer_list>
#include <string>
#include <string_view>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace tarv {

// A design text (Latin-1 bytes) for a widget, and a widget's text back as Latin-1 bytes.
QString DesignText(std::string_view text);
std::string DesignBytes(const QString& text);

// A message for the user: UTF-8 when the bytes are valid UTF-8 (file-system paths in error
// texts), Latin-1 otherwise (design names).
QString MessageText(std::string_view text);

// `text` with every character a design name cannot hold left out (anything outside Latin-1 and
// every control character), then cut to `maxLen` characters.
QString TypableText(const QString& text, int maxLen);

// Lets a line edit hold only what TypableText keeps: typed or pasted characters that do not fit
// are dropped instead of refusing the whole change.
class TDesignTextValidator : public QValidator {
    Q_OBJECT

public:
    TDesignTextValidator(int maxLen, QObject* parent);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int MaxLen;
};

// A label that shows its text as given: a file name or a design name is never read as markup.
QLabel* PlainLabel(const QString& text, const QString& objectName, QWidget* parent);

// A push button named `objectName` (`text` may carry a mnemonic).
QPushButton* DialogButton(const QString& text, const QString& objectName, QWidget* parent);
// A row of `buttons`, right-aligned, added to `layout`.
void AddButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons);

// A dialog's two closing buttons, each named by its (text, object name) pair: the first the
// default button, accepting `dialog`, the second rejecting it; made children of `parent` and
// added to `layout` as a right-aligned row.
struct TButtonSpec {
    QString Text;
    QString Name;
};
struct TDialogButtons {
    QPushButton* Accept;
    QPushButton* Reject;
};
TDialogButtons AddAcceptRejectRow(QDialog* dialog, QBoxLayout* layout, QWidget* parent,
                                  const TButtonSpec& accept, const TButtonSpec& reject);
// The usual pair: "OK" (OkBtn) and "Cancel" (CancelBtn).
TDialogButtons AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QWidget* parent);

} // namespace tarv
