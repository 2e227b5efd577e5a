#include "DesignerApp.h"

#include "DesignDoc.h"
#include "UserPrompts.h"

#include <QMessageBox>

#include <cstdio>
#include <exception>

namespace tarv {

TDesignerApp::TDesignerApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kAppTitle));
    setApplicationDisplayName(QString::fromLatin1(kAppTitle));
}

bool TDesignerApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowHandlerError(error.what());
    } catch (...) {
        ShowHandlerError("Unknown error.");
    }
    return false;
}

void TDesignerApp::ShowHandlerError(const std::string& message) {
    if (ShowingError_) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    ShowingError_ = true;
    try {
        if (ErrorPrompts_ != nullptr) {
            ErrorPrompts_->ShowError(message);
        } else {
            QMessageBox::critical(nullptr, applicationDisplayName(),
                                  QString::fromLocal8Bit(message.c_str()));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n%s\n", message.c_str(), error.what());
    }
    ShowingError_ = false;
}

} // namespace tarv
