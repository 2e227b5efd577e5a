// The Designer program: the command line, the application object, the main window and the event
// loop.

#include "DesignerApp.h"
#include "MainForm.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
            std::printf("%s\n", PROJECT_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (const int code = AnswerInfoOptions(argc, argv); code >= 0) {
        return code;
    }
    tarv::TDesignerApp app(argc, argv);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/tarv-designer-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);

    tarv::TMainFormOptions options;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        options.Args.push_back(QFile::encodeName(args[i]).toStdString());
    }
    options.ProgramFolder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();

    tarv::TMainForm form(std::move(options), nullptr);
    // The window has run the end steps already: leave the event loop without asking again.
    QObject::connect(
        &form, &tarv::TMainForm::ProgramEnded, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    TQuitAfterFirstPaint quitAfterPaint;
    if (qEnvironmentVariable("TARV_DESIGNER_EXIT_AFTER_PAINT") == QLatin1String("1")) {
        form.installEventFilter(&quitAfterPaint);
    }
    form.show();
    return app.exec();
}
