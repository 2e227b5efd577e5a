#pragma once

// Drives the modal widgets a plug-in shows from inside its own exec(): a script of expected
// widgets, each answered once it is visible and active, with one deadline for the whole script.
// Any surprise (another widget, a widget left open after its answer, the deadline) fails the
// script with a message and closes every modal widget then and later, so the call under test
// returns.

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace tarv::test {

class TModalDriver {
public:
    // An answer returns the reason it could not be given, or an empty string.
    using TAnswer = std::function<QString(QWidget*)>;

    explicit TModalDriver(std::chrono::milliseconds deadline = std::chrono::seconds(15));
    ~TModalDriver();
    TModalDriver(const TModalDriver&) = delete;
    TModalDriver& operator=(const TModalDriver&) = delete;

    // Expects a widget of type T next (`what` names it in messages) and answers it.
    template <typename T>
    TModalDriver& Expect(const QString& what, std::function<QString(T*)> answer) {
        Steps.push_back({what, [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                         [answer](QWidget* w) { return answer(qobject_cast<T*>(w)); }});
        return *this;
    }

    // Accepts `dialog` from the event loop, once this answer has returned. Until that queued
    // call has returned, seeing `dialog` again is not yet a failure.
    void AcceptLater(QDialog* dialog);

    // Every expected widget was answered and nothing else showed. Call after the call under test
    // has returned; Report() then says what went wrong.
    bool Passed() const { return Failure.isEmpty() && Next == Steps.size(); }
    QString Report() const;

private:
    struct TStep {
        QString What;
        std::function<bool(QWidget*)> Matches;
        TAnswer Answer;
    };

    void Poll();
    void Fail(const QString& why);
    static void CloseModalWidgets();

    std::vector<TStep> Steps;
    std::size_t Next = 0;
    QString Failure;
    QDeadlineTimer Deadline;
    QTimer Ticker;
    QPointer<QWidget> LastAnswered;
    bool QueuedCallPending = false;
    int QueuedCall = 0; // numbers the queued calls, so that only the latest clears the flag
};

// Types `path`'s file name into the dialog's file-name box after moving the dialog to its folder,
// whatever has the focus, and checks that the dialog now chooses `expected`.
QString EnterFileName(QFileDialog* dialog, const QString& path, const QString& expected);

// Clicks the box's `button`; fails when the box does not say `expected` or has no such button.
QString ClickIfSays(QMessageBox* box, const QString& expected, QMessageBox::StandardButton button);

} // namespace tarv::test
