#pragma once

// The Designer's application object. An error raised inside any event handler (the project
// error or any standard exception) is shown in one place, here, in a message box through the
// prompts, and the program goes on with the state the handler had reached.

#include <QApplication>

#include <string>

namespace tarv {

class TUserPrompts;

class TDesignerApp : public QApplication {
public:
    TDesignerApp(int& argc, char** argv);

    // Where handler errors are shown; null shows them in a plain message box.
    void SetErrorPrompts(TUserPrompts* prompts) { ErrorPrompts_ = prompts; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows `message` as an error, through the prompts when there are some.
    void ShowHandlerError(const std::string& message);

private:
    TUserPrompts* ErrorPrompts_ = nullptr;
    // An error box is open: an error raised while it is shown goes to standard error instead of
    // opening a second box on top of it.
    bool ShowingError_ = false;
};

} // namespace tarv
