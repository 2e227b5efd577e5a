#pragma once

// The Designer's application object and the one place where an error raised inside an event
// handler (the project error or any standard exception) is shown: in a message box through the
// prompts, after which the program goes on with the state the handler had reached.

#include <QApplication>

#include <exception>
#include <string>

namespace tarv {

class TUserPrompts;

class TDesignerApp : public QApplication {
public:
    TDesignerApp(int& argc, char** argv);

    // Where handler errors are shown; null shows them in a plain message box.
    void SetErrorPrompts(TUserPrompts* prompts) { ErrorPrompts_ = prompts; }

    // The last stop of an error that a handler let through.
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows `message` as an error, through the prompts when there are some.
    void ShowHandlerError(const std::string& message) noexcept;

private:
    TUserPrompts* ErrorPrompts_ = nullptr;
    // An error box is open: an error raised while it is shown goes to standard error instead of
    // opening a second box on top of it.
    bool ShowingError_ = false;
};

// Shows a handler's error as the application shows it (standard error without a TDesignerApp).
void ReportHandlerError(const std::string& message) noexcept;

// Runs an event handler of the program. An error it raises is reported here, before it could
// unwind through the toolkit's frames: those are built without exception support and would skip
// their own clean-ups (guards of the signal being emitted, the widget being closed).
template <typename Handler> void RunHandler(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ReportHandlerError(error.what());
    } catch (...) {
        ReportHandlerError("Unknown error.");
    }
}

} // namespace tarv
