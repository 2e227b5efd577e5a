/*
 * Shows help pages in a window with Back and Forward buttons and a check box for the start-up
 * setting. ShowTopic resolves a topic to a page file, loads it into the browser and brings the
 * window to the front, and the browser puts a generated notice in place of a page it cannot read.
 * The check box is the inverse of the stored HelpAutoShow, and toggling it writes the setting at
 * once.
 */
#include "HelpForm.h"

#include "AppSettings.h"
#include "HelpTopics.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarv {

namespace {

constexpr int HelpWidth = 800;
constexpr int HelpHeight = 600;

// Gives the path in the file system's own encoding; TopicPage turns the result back with
// decodeName, so names with accented letters survive the round trip.
std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // Links with a scheme other than file or qrc are handed to the desktop instead of being loaded
    // here.
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name) {
    // Only pages get the notice; a missing image or style sheet is left to the base class.
    const bool page =
        type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
    if (page && name.isLocalFile()) {
        const QFileInfo file(name.toLocalFile());
        // A folder fails the isFile test too, so a link to one also ends in the notice.
        if (!file.isFile() || !file.isReadable()) {
            return NotFoundHtml(file.filePath());
        }
    }
    return QTextBrowser::loadResource(type, name);
}

// The path is escaped so that a & or < in a folder name shows as text instead of being read as
// HTML.
QString THelpBrowser::NotFoundHtml(const QString& path) {
    return QStringLiteral("<html><head><title>Page not found</title></head><body>"
                          "<h2>Page not found</h2><p>The help page %1 could not be found.</p>"
                          "</body></html>")
        .arg(path.toHtmlEscaped());
}

// CustomizeWindowHint drops the default title bar buttons, leaving those listed, so there is no
// maximise button. The settings are held by reference and must outlive the form.
THelpForm::THelpForm(TThisAppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      Settings_(settings) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("TARV Designer Help"));
    resize(HelpWidth, HelpHeight);

    // The controls get this window as parent, which deletes them, so the raw pointers own nothing.
    BackBtn_ = new QToolButton(this);
    BackBtn_->setObjectName(QStringLiteral("BackBtn"));
    BackBtn_->setText(QStringLiteral("Back"));
    BackBtn_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BackBtn_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BackBtn_->setAutoRaise(true);
    // Disabled until the browser's history signals, connected below, say there is a page to go
    // back to; the Forward button works alike.
    BackBtn_->setEnabled(false);

    ForwardBtn_ = new QToolButton(this);
    ForwardBtn_->setObjectName(QStringLiteral("ForwardBtn"));
    ForwardBtn_->setText(QStringLiteral("Forward"));
    ForwardBtn_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    ForwardBtn_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ForwardBtn_->setAutoRaise(true);
    ForwardBtn_->setEnabled(false);

    NoAutoShowChkBox_ = new QCheckBox(QStringLiteral("Don't show this at start-up"), this);
    NoAutoShowChkBox_->setObjectName(QStringLiteral("NoAutoShowChkBox"));
    // Set before toggled is connected, so that filling in the stored choice does not write it
    // back.
    NoAutoShowChkBox_->setChecked(!Settings_.GetHelpAutoShow());

    HtmlView_ = new THelpBrowser(this);
    HtmlView_->setObjectName(QStringLiteral("HtmlView"));

    auto* topBar = new QHBoxLayout;
    topBar->setContentsMargins(4, 2, 4, 2);
    topBar->addWidget(BackBtn_);
    topBar->addWidget(ForwardBtn_);
    topBar->addSpacing(16);
    topBar->addWidget(NoAutoShowChkBox_);
    topBar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(topBar);
    layout->addWidget(HtmlView_, 1);

    connect(BackBtn_, &QToolButton::clicked, HtmlView_, &QTextBrowser::backward);
    connect(ForwardBtn_, &QToolButton::clicked, HtmlView_, &QTextBrowser::forward);
    connect(HtmlView_, &QTextBrowser::backwardAvailable, BackBtn_, &QToolButton::setEnabled);
    connect(HtmlView_, &QTextBrowser::forwardAvailable, ForwardBtn_, &QToolButton::setEnabled);
    connect(NoAutoShowChkBox_, &QCheckBox::toggled, this, &THelpForm::NoAutoShowToggled);
}

QString THelpForm::TopicPage(int topic, const QString& projectPath) const {
    const THelpFolders folders{NativePath(Settings_.GetHelpDir()),
                               NativePath(Settings_.GetAppDir()), CurrentWorkingFolder()};
    return QFile::decodeName(HelpTopicPage(topic, folders, NativePath(projectPath)).c_str());
}

void THelpForm::ShowTopic(int topic, const QString& projectPath) {
    const QFileInfo page(TopicPage(topic, projectPath));
    // Made absolute because the browser would resolve a relative address against the page it is
    // showing.
    HtmlView_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    HtmlView_->setVisible(true);
    // Placed only while hidden, so that a window the user has moved stays put when the topic
    // changes.
    if (!isVisible()) {
        PlaceOnScreen();
    }
    // A minimised window would take the topic without the user seeing anything.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    // show changes nothing for a window already open, so it is raised and activated separately.
    raise();
    activateWindow();
}

void THelpForm::PlaceOnScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    const auto place = HelpWindowPlace(area.width(), area.height(), width(), height());
    // The place is computed from sizes alone and so is relative to the screen's corner: on a
    // screen starting at x 1920, a Left of 100 becomes 2020.
    move(area.left() + place.Left, area.top() + place.Top);
}

void THelpForm::NoAutoShowToggled(bool checked) {
    if (Settings_.SetHelpAutoShow(!checked)) {
        return;
    }
    // The box goes back to what is stored, so that it never shows a choice that was not kept.
    TThisAppSettings::ReportUnwritten();
    // Without the blocker, resetting the box would emit toggled, enter this method again and
    // attempt another write.
    const QSignalBlocker blocker(NoAutoShowChkBox_);
    NoAutoShowChkBox_->setChecked(!Settings_.GetHelpAutoShow());
    emit SettingWriteFailed();
}

} // namespace tarv
