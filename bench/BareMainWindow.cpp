// The baseline of the startup benchmark: a bare QMainWindow that shows itself and quits once it
// has been painted, so that a run is the whole cost of starting Qt, showing and painting a window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

class TBareWindow : public QMainWindow {
protected:
    void paintEvent(QPaintEvent* event) override {
        QMainWindow::paintEvent(event);
        if (!Painted) {
            Painted = true;
            // Leave the event loop once this paint has reached the screen, as the Designer does
            // under TARV_DESIGNER_EXIT_AFTER_PAINT.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
    }

private:
    bool Painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TBareWindow window;
    window.setWindowTitle("Bare QMainWindow");
    window.setFixedSize(800, 540); // the Designer's window size
    window.show();
    return app.exec();
}
