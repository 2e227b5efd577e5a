#pragma once

// What the configuration dialogs of the block diagram share: their window look and the signal-line
// row (an enable box and a name edit) of the RDY and CTL dialogs.

#include <QWidget>

#include <string>
#include <string_view>

class QCheckBox;
class QDialog;
class QLineEdit;

namespace tarv {

// A tool window with a caption and no border icons, sized by its contents (the user cannot resize
// it); Qt centres it on its parent when it is shown.
inline constexpr Qt::WindowFlags kConfigDialogFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
// The same with a close button, for dialogs where closing the window means Cancel.
inline constexpr Qt::WindowFlags kClosableConfigDialogFlags =
    kConfigDialogFlags | Qt::WindowCloseButtonHint;

// A name edit that lets the user type only what a design name of `maxLen` characters can hold.
QLineEdit* NameEdit(int maxLen, const QString& objectName, QWidget* parent);
// What a name edit holds as a design name: characters it cannot hold left out, cut to `maxLen`
// (text set by code bypasses the edit's validator).
std::string NameOfEdit(const QLineEdit& edit, int maxLen);
// `name` as a name edit of `maxLen` characters holds it: what the edit cannot hold left out, cut
// to `maxLen`. A name restored from a file or an image may be longer than its edit; a dialog
// shows it, and gives it back, like this.
std::string NameForEdit(std::string_view name, int maxLen);
// Puts `name` into `edit` unless it already shows it, so the cursor stays where the user left it.
void ShowName(QLineEdit& edit, std::string_view name);

// One signal-line row: the enable box ("SigEnableChkBox") and the name edit ("SigLblEdit").
class TSigLinePropFrame : public QWidget {
    Q_OBJECT

public:
    TSigLinePropFrame(int maxLen, const QString& objectName, QWidget* parent);

    QCheckBox* EnableBox() const { return SigEnableChkBox; }
    QLineEdit* Edit() const { return SigLblEdit; }
    std::string Name() const;

signals:
    // The user (or a test) changed the tick or the text.
    void TickChanged(bool on);
    void NameChanged();

private:
    int MaxLen;
    QCheckBox* SigEnableChkBox;
    QLineEdit* SigLblEdit;
};

} // namespace tarv
