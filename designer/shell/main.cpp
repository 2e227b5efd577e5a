// The Designer program: the command line, the application object, the main window and the event
// loop.

#include "AppSettings.h"
#include "DesignerApp.h"
#include "DialogPrompts.h"
#include "MainForm.h"
#include "ProgramIcon.h"
#include "Version.h"

#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: Designer [PROJECT.tvp]\n"
    "       Designer --version | --help\n"
    "\n"
    "Opens PROJECT.tvp, else the project open when the program last ended, else the sample\n"
    "project fifo/fifo.tvp in the program folder.\n";

// TARV_DESIGNER_EXIT_AFTER_PAINT=1 ends the program right after the main window's first paint.
// The startup benchmark uses it to time a whole start, from the process to a painted window.
class TQuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // exit(), not quit(): quit() first asks the windows to close, which offers to save.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

// --version and --help are answered before anything needs a display. Returns the exit code, or
// -1 to go on.
int AnswerInfoOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            // Read from the program file's version record, as the about box reads it.
            const QString version = tarv::TVersion().GetVersionString();
            if (version.isEmpty()) {
                return 1; // the reason is on standard error
            }
            std::printf("%s\n", qPrintable(version));
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return -1;
}

int RunDesigner(int argc, char** argv);

} // namespace

int main(int argc, char** argv) {
    try {
        return RunDesigner(argc, argv);
    } catch (const std::exception& error) {
        // An error before the event loop runs, or after it ended: shown, and the program ends.
        if (QApplication::instance() != nullptr) {
            QMessageBox::critical(nullptr, QString::fromLatin1(tarv::kAppTitle),
                                  QString::fromLocal8Bit(error.what()));
        }
        std::fprintf(stderr, "Designer: %s\n", error.what());
        return 1;
    }
}

namespace {

int RunDesigner(int argc, char** argv) {
    if (const int code = AnswerInfoOptions(argc, argv); code >= 0) {
        return code;
    }
    tarv::TDesignerApp app(argc, argv);

    std::unique_ptr<tarv::TThisAppSettings> settings;
    try {
        settings = std::make_unique<tarv::TThisAppSettings>();
    } catch (const std::exception&) {
        QMessageBox::critical(nullptr, QString::fromLatin1(tarv::kAppTitle),
                              QStringLiteral("Can't allocate instance."));
        return 1;
    }

    tarv::TMainFormOptions options;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        options.Args.push_back(QFile::encodeName(args[i]).toStdString());
    }
    options.ProgramFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    options.Settings = settings.get();

    tarv::TMainForm form(std::move(options), nullptr);
    // Declared after the window, so destroyed before it: its dialogs are the window's children.
    tarv::TDialogPrompts prompts(&form, [&settings] {
        return tarv::TAboutTexts{settings->GetAppTitle(), settings->GetVersion(),
                                 settings->GetNotice()};
    });
    form.SetPrompts(&prompts);
    app.SetErrorPrompts(&prompts);
    // The window has run the end steps already: leave the event loop without asking again.
    QObject::connect(
        &form, &tarv::TMainForm::ProgramEnded, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    TQuitAfterFirstPaint quitAfterPaint;
    if (qEnvironmentVariable("TARV_DESIGNER_EXIT_AFTER_PAINT") == QLatin1String("1")) {
        form.installEventFilter(&quitAfterPaint);
    }
    form.show();
    // The icon follows the first paint: the first image read starts the image-format plug-ins,
    // which costs more than building the whole window.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(tarv::ProgramIcon()); });
    const int code = app.exec();
    app.SetErrorPrompts(nullptr);
    return code;
}

} // namespace
