#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace tarv::test {

namespace {

QString Describe(QWidget* widget) {
    if (widget == nullptr) {
        return QStringLiteral("none");
    }
    QString text =
        QStringLiteral("%1 \"%2\"")
            .arg(QLatin1String(widget->metaObject()->className()), widget->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    }
    if (!widget->isVisible()) {
        text += QStringLiteral(" (not visible)");
    } else if (!widget->isActiveWindow()) {
        text += QStringLiteral(" (not active)");
    }
    return text;
}

} // namespace

TModalDriver::TModalDriver(std::chrono::milliseconds deadline) : Deadline(deadline) {
    Ticker.setInterval(10);
    QObject::connect(&Ticker, &QTimer::timeout, [this] { Poll(); });
    Ticker.start();
}

TModalDriver::~TModalDriver() = default;

QString TModalDriver::Report() const {
    if (!Failure.isEmpty()) {
        return Failure;
    }
    if (Next < Steps.size()) {
        return QStringLiteral("the call returned before %1 showed").arg(Steps[Next].What);
    }
    return {};
}

void TModalDriver::AcceptLater(QDialog* dialog) {
    // Queued, because accepting may open a nested modal widget (a question) whose answer needs
    // this driver's timer; the guard drops the call when the dialog or the driver is gone.
    QueuedCallPending = true;
    const int call = ++QueuedCall;
    QTimer::singleShot(0, &Ticker, [this, call, guarded = QPointer<QDialog>(dialog)] {
        if (guarded != nullptr) {
            guarded->accept();
        }
        if (call == QueuedCall) {
            QueuedCallPending = false;
        }
    });
}

void TModalDriver::Poll() {
    if (!Failure.isEmpty()) {
        CloseModalWidgets(); // whatever shows after a failure, so that every call returns
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    const bool answeredAll = Next == Steps.size();
    if (Deadline.hasExpired() && !(answeredAll && modal == nullptr)) {
        Fail(QStringLiteral("deadline passed waiting for %1; modal widget up: %2")
                 .arg(answeredAll ? QStringLiteral("the call to return") : Steps[Next].What,
                      Describe(modal)));
        return;
    }
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    if (!modal->isActiveWindow()) {
        // A dialog uncovered by a closed question is not activated again by every platform.
        modal->activateWindow();
        return;
    }
    if (modal == LastAnswered) {
        // Its queued answer has not run yet, or it ran and left the widget open with nothing new.
        if (!QueuedCallPending) {
            Fail(QStringLiteral("%1 stayed open after it was answered as %2")
                     .arg(Describe(modal), Steps[Next - 1].What));
        }
        return;
    }
    if (answeredAll || !Steps[Next].Matches(modal)) {
        Fail(QStringLiteral("unexpected %1 %2")
                 .arg(Describe(modal),
                      answeredAll ? QStringLiteral("after the last expected widget")
                                  : QStringLiteral("while waiting for ") + Steps[Next].What));
        return;
    }
    const TStep& step = Steps[Next++];
    LastAnswered = modal;
    QueuedCallPending = false;
    const QString why = step.Answer(modal);
    if (!why.isEmpty()) {
        Fail(QStringLiteral("%1: %2").arg(step.What, why));
    }
}

void TModalDriver::Fail(const QString& why) {
    Failure = why;
    CloseModalWidgets();
}

void TModalDriver::CloseModalWidgets() {
    // Closing the top widget first lets each nested exec() return in turn.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            break;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
}

QString EnterFileName(QFileDialog* dialog, const QString& path, const QString& expected) {
    // selectFile() leaves the box alone while it has the focus, so the box is written directly.
    // In the file's own folder the bare name is what the box shows even when the dialog's
    // selection rewrites it.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) {
        return QStringLiteral("the dialog has no file-name box");
    }
    const QFileInfo file(path);
    dialog->setDirectory(file.absolutePath());
    edit->setText(file.fileName());
    const QStringList chosen = dialog->selectedFiles();
    if (chosen != QStringList{expected}) {
        return QStringLiteral("the dialog would choose \"%1\", not \"%2\"")
            .arg(chosen.join(QStringLiteral("\", \"")), expected);
    }
    return {};
}

QString ClickIfSays(QMessageBox* box, const QString& expected, QMessageBox::StandardButton button) {
    if (!box->text().contains(expected)) {
        return QStringLiteral("the box says \"%1\", not \"%2\"").arg(box->text(), expected);
    }
    QAbstractButton* target = box->button(button);
    if (target == nullptr) {
        return QStringLiteral("the box has no button %1").arg(int(button));
    }
    target->click();
    return {};
}

} // namespace tarv::test
