#pragma once

// The help window: the help pages in an HTML view with Back and Forward buttons, and the
// "Don't show this at start-up" box over the HelpAutoShow setting.

#include <QTextBrowser>
#include <QWidget>

class QCheckBox;
class QToolButton;

namespace tarv {

class TThisAppSettings;

// The HTML view of the help window. A page that is not there shows a short text naming its
// path instead of an empty view; links to anything but local files open in the desktop's
// browser.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit THelpBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // The text shown for a page that cannot be read.
    static QString NotFoundHtml(const QString& path);
};

class THelpForm : public QWidget {
    Q_OBJECT
public:
    // Created once and kept; `settings` must outlive the window.
    explicit THelpForm(TThisAppSettings& settings, QWidget* parent = nullptr);

    // Shows the page of a help topic (0 start-up, 1 this tool, 2 the project's note page,
    // 3 the general TARV page, others the tool's page) in the window, which opens beside the
    // caller without blocking it. `projectPath` is the current project file, used by topic 2.
    void ShowTopic(int topic, const QString& projectPath = {});

    // The page a topic opens, for the current project path.
    QString TopicPage(int topic, const QString& projectPath) const;

    THelpBrowser* HtmlView() const { return HtmlView_; }

signals:
    // The "Don't show this at start-up" choice could not be written to the settings file (said
    // on standard error too); the box shows the stored choice again.
    void SettingWriteFailed();

private:
    void NoAutoShowToggled(bool checked);
    void PlaceOnScreen();

    TThisAppSettings& Settings_;
    QToolButton* BackBtn_ = nullptr;
    QToolButton* ForwardBtn_ = nullptr;
    QCheckBox* NoAutoShowChkBox_ = nullptr;
    THelpBrowser* HtmlView_ = nullptr;
};

} // namespace tarv
