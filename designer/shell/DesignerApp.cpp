/*
 * Catches errors that event handlers let through and shows them, so that the event loop goes on.
 * notify delivers each event inside RunHandler, which passes an exception's text to
 * ReportHandlerError, and from there it reaches ShowHandlerError of the running application.
 */
#include "DesignerApp.h"

#include "DesignDoc.h"
#include "UserPrompts.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace tarv {

TDesignerApp::TDesignerApp(int& argc, char** argv) : QApplication(argc, argv) {
    // No display name: the window system would add it to every window title.
    setApplicationName(QString::fromLatin1(kAppTitle));
}

bool TDesignerApp::notify(QObject* receiver, QEvent* event) {
    // Stays false when the handler throws, so the caller sees the event as not handled.
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void ReportHandlerError(const std::string& message) noexcept {
    if (auto* app = dynamic_cast<TDesignerApp*>(QCoreApplication::instance())) {
        app->ShowHandlerError(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void TDesignerApp::ShowHandlerError(const std::string& message) noexcept {
    // A message box runs its own event loop, so further handlers can fail while it is open.
    if (ShowingError_) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    ShowingError_ = true;
    try {
        if (ErrorPrompts_ != nullptr) {
            ErrorPrompts_->ShowError(message);
        } else {
            QMessageBox::critical(nullptr, QString::fromLatin1(kAppTitle),
                                  QString::fromLocal8Bit(message.c_str()));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n%s\n", message.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    // Both catch blocks swallow the error, so the flag is cleared even when showing the box fails;
    // left set, it would send later errors to standard error only.
    ShowingError_ = false;
}

} // namespace tarv
