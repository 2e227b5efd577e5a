#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tarv {

// What the about box shows besides the program's icon: the product name (the application
// title), the version text and the notice.
struct TAboutTexts {
    QString Title;
    QString Version;
    QString Notice;
};

// "About": white, centred on its owner, modal. From top to bottom the program's icon, the product
// name, "Version: " and the version text, the notice, and "&Close".
class TVnAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TVnAboutForm(QWidget* parent = nullptr);

    // Refills the labels, and the picture from the application's window icon.
    void Load(const TAboutTexts& texts);
    // Load, then modally until closed.
    void Execute(const TAboutTexts& texts);

private:
    QLabel* LogoImage;
    QLabel* ProductName;
    QLabel* VersionLabel;
    QLabel* NoticeLabel;
    QPushButton* CloseBtn;
};

} // namespace tarv
