// The help window: its frame, the start-up box over HelpAutoShow, topics and note pages, the
// Back/Forward state, missing pages, external links and where it opens.

#include "HelpForm.h"
#include "AppSettings.h"
#include "HelpTopics.h"
#include "SettingsTestFolders.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

using tarv::THelpForm;
using tarv::TThisAppSettings;

// Takes the URLs the desktop would open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // QDesktopServices calls this by the name "Open" given to setUrlHandler, so it must stay a
    // slot of that name taking one QUrl.
    void Open(const QUrl& url) { Urls << url; }
};

// The folders, pages and settings are made once and shared by the tests, while each test builds
// its own form. Settings_ is declared after Folders_ and is therefore destroyed first.
class HelpFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarv::test::TSettingsFolders> Folders_;
    std::unique_ptr<TThisAppSettings> Settings_;

    QString Page(const QString& relative) const { return Folders_->Path(relative); }

    void WritePage(const QString& relative, const QString& title, const QString& body = {}) {
        // The title fills both %1 places, so a test can tell pages apart by documentTitle(). The
        // two-argument arg() replaces in a single pass, so a %1 inside the body would stay as it
        // is.
        Folders_->Write(Page(relative), QStringLiteral("<html><head><title>%1</title></head>"
                                                       "<body><h1>%1</h1>%2</body></html>")
                                            .arg(title, body)
                                            .toUtf8());
    }

    static QUrl LocalUrl(const QString& path) { return QUrl::fromLocalFile(path); }

    // Looks the button up by object name, which must match the name the form gives it; findChild
    // returns null otherwise.
    static QToolButton* Button(THelpForm& form, const char* name) {
        return form.findChild<QToolButton*>(QLatin1String(name));
    }
    static QCheckBox* StartupBox(THelpForm& form) {
        return form.findChild<QCheckBox*>(QStringLiteral("NoAutoShowChkBox"));
    }

    // The centre of the link to `href` in the view, in viewport coordinates.
    static QPoint LinkPosition(QTextBrowser& view, const QString& href) {
        // Walks the fragments of each text block, because a link is not an object of its own but a
        // run of text whose character format carries the href. The first fragment with that href
        // wins.
        for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isAnchor() && format.anchorHref() == href) {
                    QTextCursor cursor(view.document());
                    // One character into the link: the cursor then stands at the right edge of the
                    // first letter, inside the link. At the fragment's start it would stand on the
                    // border with the text before it, where a click could miss.
                    cursor.setPosition(it.fragment().position() + 1);
                    return view.cursorRect(cursor).center();
                }
            }
        }
        // A negative x tells ClickLink that the document has no such link.
        return {-1, -1};
    }

    static void ClickLink(THelpForm& form, const QString& href) {
        const QPoint link = LinkPosition(*form.HtmlView(), href);
        QVERIFY2(link.x() >= 0, qPrintable(href));
        // The click goes to the viewport, not to the view itself, because cursorRect() gives
        // viewport coordinates and the viewport receives the mouse events.
        QTest::mouseClick(form.HtmlView()->viewport(), Qt::LeftButton, {}, link);
    }

private slots:
    void initTestCase() {
        Folders_ = std::make_unique<tarv::test::TSettingsFolders>();
        // Checked first: when initTestCase fails, Qt Test runs none of the test functions, so none
        // of them touches settings outside these folders. The message shows the path in use.
        QVERIFY2(Folders_->InUse(), qPrintable(TThisAppSettings::GetUserFile()));
        QVERIFY(QDir().mkpath(Page("prog/Help")));
        QVERIFY(QDir().mkpath(Page("proj")));
        WritePage("prog/Help/main_hlp.htm", "Welcome");
        // The one page with links: an absolute one for the desktop and a relative one, which
        // resolves against this page's own folder.
        WritePage("prog/Help/main.htm", "This Tool",
                  "<p><a href=\"https://example.invalid/tarv\">outside</a> "
                  "<a href=\"tarv_hlp.htm\">TARV</a></p>");
        WritePage("prog/Help/tarv_hlp.htm", "General TARV");
        // Lies in prog itself, not in prog/Help like the topic pages.
        WritePage("prog/no_note.htm", "No Note");
        WritePage("proj/app_note.htm", "Project Note");
        Settings_ =
            std::make_unique<TThisAppSettings>([](const QString&) {}, Folders_->ProgramDir());
    }

    // Runs before each test. The pages written in initTestCase must survive it, as the later tests
    // open them.
    void init() { Folders_->Clear(); }

    void windowAtCreation() {
        THelpForm form(*Settings_);
        QCOMPARE(form.windowTitle(), QStringLiteral("TARV Designer Help"));
        QCOMPARE(form.size(), QSize(800, 600));
        QVERIFY(form.isWindow());
        const Qt::WindowFlags flags = form.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(form.minimumSize() != form.maximumSize()); // sizable
        // Nothing has been shown yet, so there is no history to move through in either direction.
        QVERIFY(!Button(form, "BackBtn")->isEnabled());
        QVERIFY(!Button(form, "ForwardBtn")->isEnabled());
        QVERIFY(Button(form, "BackBtn")->autoRaise());
        QVERIFY(Button(form, "ForwardBtn")->autoRaise());
        // Building the form must not show it; ShowTopic does that.
        QVERIFY(!form.isVisible());
    }

    // The box is the inverse of the setting: checked means HelpAutoShow is false. From true, the
    // first click therefore stores 0 and the second stores 1.
    void startupBoxFollowsAndWritesHelpAutoShow() {
        QVERIFY(Settings_->SetHelpAutoShow(false));
        {
            // A form of its own for each value, since the test is about the state the box takes
            // from the setting when the form is built.
            THelpForm form(*Settings_);
            QVERIFY(StartupBox(form)->isChecked());
        }
        QVERIFY(Settings_->SetHelpAutoShow(true));
        THelpForm form(*Settings_);
        QCheckBox* box = StartupBox(form);
        QCOMPARE(box->text(), QStringLiteral("Don't show this at start-up"));
        QVERIFY(!box->isChecked());

        box->click();
        QCOMPARE(Settings_->GetHelpAutoShow(), false);
        // The file is read straight after the click, while the form is still open, so the choice
        // has to be written at once and not on closing.
        QVERIFY(Folders_->Read(Folders_->UserFile()).contains("Settings\\HelpAutoShow=0"));
        box->click();
        QCOMPARE(Settings_->GetHelpAutoShow(), true);
        QVERIFY(Folders_->Read(Folders_->UserFile()).contains("Settings\\HelpAutoShow=1"));
    }

    void aFailedWriteIsSignalled() {
        THelpForm form(*Settings_);
        QSignalSpy failed(&form, &THelpForm::SettingWriteFailed);
        // A folder at the path of the user file makes the write fail. It is made after the form,
        // so the click is the first thing here to meet it.
        QVERIFY(QDir().mkpath(Folders_->UserFile()));
        StartupBox(form)->click();
        // Exactly one signal: putting the box back must not count as a new choice, which would try
        // to write and fail again.
        QCOMPARE(failed.count(), 1);
        QVERIFY(!StartupBox(form)->isChecked()); // the choice was not kept
    }

    void topicsOpenTheirPages() {
        THelpForm form(*Settings_);
        // Topic 9 stands for an unknown number and falls back to main.htm. Topic 2 depends on the
        // project's folder: proj holds an app_note.htm, prog/Help does not and so leads to
        // no_note.htm. The .tvp files are never created; only their folders matter.
        const struct {
            int Topic;
            QString Project;
            QString Page;
        } cases[] = {
            {0, {}, Page("prog/Help/main_hlp.htm")},
            {1, {}, Page("prog/Help/main.htm")},
            {3, {}, Page("prog/Help/tarv_hlp.htm")},
            {9, {}, Page("prog/Help/main.htm")},
            {2, Page("proj/fifo.tvp"), Page("proj/app_note.htm")},
            {2, Page("prog/Help/x.tvp"), Page("prog/no_note.htm")},
        };
        for (const auto& c : cases) {
            form.ShowTopic(c.Topic, c.Project);
            QCOMPARE(form.HtmlView()->source(), LocalUrl(c.Page));
            QVERIFY(form.isVisible());
            QVERIFY(form.HtmlView()->isVisible());
        }
        // Shows that the page's content was loaded and not just its address set. It refers to the
        // last case, so that one must stay at the end of the table.
        QCOMPARE(form.HtmlView()->documentTitle(), QStringLiteral("No Note"));
    }

    void backAndForwardFollowTheHistory() {
        THelpForm form(*Settings_);
        QToolButton* back = Button(form, "BackBtn");
        QToolButton* forward = Button(form, "ForwardBtn");
        form.ShowTopic(1);
        // The first page has nothing before it, so Back stays disabled until a second topic is
        // shown.
        QVERIFY(!back->isEnabled());
        form.ShowTopic(3);
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());

        back->click();
        QCOMPARE(form.HtmlView()->source(), LocalUrl(Page("prog/Help/main.htm")));
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());

        forward->click();
        QCOMPARE(form.HtmlView()->source(), LocalUrl(Page("prog/Help/tarv_hlp.htm")));
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
    }

    void aMissingPageSaysSoWithItsPath() {
        // Page() only builds a path and no such folder is made, so every help page is missing for
        // these settings.
        TThisAppSettings elsewhere([](const QString&) {}, Page("nowhere"));
        THelpForm form(elsewhere);
        form.ShowTopic(3);
        const QString text = form.HtmlView()->toPlainText();
        QVERIFY2(text.contains(QLatin1String("not found")), qPrintable(text));
        QVERIFY2(text.contains(Page("nowhere/Help/tarv_hlp.htm")), qPrintable(text));
    }

    void linksBetweenPagesStayInTheViewOthersGoToTheDesktop() {
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
        THelpForm form(*Settings_);
        form.ShowTopic(1);
        // The link positions come from the text layout, so the window has to be on screen at its
        // real size before a click is aimed.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ClickLink(form, QStringLiteral("https://example.invalid/tarv"));
        // Removed before the comparisons, because a failing QCOMPARE leaves the function at once.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.Urls, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/tarv"))});
        // The outside link must leave the view on the page it was clicked in.
        QCOMPARE(form.HtmlView()->source(), LocalUrl(Page("prog/Help/main.htm")));

        ClickLink(form, QStringLiteral("tarv_hlp.htm"));
        QCOMPARE(form.HtmlView()->source(), LocalUrl(Page("prog/Help/tarv_hlp.htm")));
        QCOMPARE(form.HtmlView()->documentTitle(), QStringLiteral("General TARV"));
        QVERIFY(form.findChild<QToolButton*>(QStringLiteral("BackBtn"))->isEnabled());
        QCOMPARE(catcher.Urls.size(), 1);
    }

    void opensCentredRightOfTheMiddleAndIsReused() {
        THelpForm form(*Settings_);
        form.ShowTopic(1);
        const QRect screen = form.screen()->geometry();
        const auto place = tarv::HelpWindowPlace(screen.width(), screen.height(), 800, 600);
        // HelpWindowPlace gets only the screen's size, so its result counts from the screen's
        // corner. On a screen that starts at x 1920, a Left of 300 means x 2220 on the desktop.
        QCOMPARE(form.pos(), screen.topLeft() + QPoint(place.Left, place.Top));

        // A second topic reuses the open window where the user left it.
        form.move(form.pos() + QPoint(7, 9));
        // Read back instead of computed, as the window system may place the window differently
        // from what move() asked.
        const QPoint moved = form.pos();
        form.ShowTopic(3);
        QCOMPARE(form.pos(), moved);
        QCOMPARE(form.HtmlView()->source(), LocalUrl(Page("prog/Help/tarv_hlp.htm")));

        // A topic asked for while the window is minimised brings it back.
        form.showMinimized();
        QVERIFY(form.isMinimized());
        form.ShowTopic(1);
        QVERIFY(!form.isMinimized());
        QVERIFY(form.isVisible());
    }
};

// The .moc file has to be included here because the Q_OBJECT classes are declared in this source
// file and not in a header.
QTEST_MAIN(HelpFormTest)
#include "HelpFormTest.moc"
