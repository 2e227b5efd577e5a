// Draws the Designer's program icon: a chip with pins on four sides and a timing waveform on its
// body. `MakeIcon DIR` writes tarv-designer-<size>.png for every size into DIR; `MakeIcon --check
// DIR` draws them again and compares them with the files there (exit 1 when one differs).
// The two smallest sizes are drawn on the pixel grid without antialiasing so they stay crisp.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::array<int, 6> kSizes{16, 32, 48, 64, 128, 256};

const QColor kBody(0x22, 0x33, 0x55);
const QColor kBodyEdge(0x10, 0x1a, 0x2e);
const QColor kPin(0x8a, 0x94, 0xa6);
const QColor kGrid(0x4a, 0x5e, 0x86);
const QColor kTrace(0x4c, 0xe0, 0x9a);
const QColor kStrobe(0xff, 0xb3, 0x40);

QString IconFileName(int size) {
    return QStringLiteral("tarv-designer-%1.png").arg(size);
}

// Hand-placed pixels for 16 and 32 px: solid body, a few pins, one square wave.
void DrawSmall(QPainter& p, int s) {
    const bool tiny = s == 16;
    const int lo = tiny ? 2 : 4;
    const int hi = s - lo; // exclusive
    const int pinLen = tiny ? 2 : 3;
    const int pinW = 2;
    const std::array<int, 2> pins16{5, 9};
    const std::array<int, 3> pins32{9, 15, 21};

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kPin);
    auto pin = [&](int at) {
        p.drawRect(lo - pinLen, at, pinLen, pinW); // left
        p.drawRect(hi, at, pinLen, pinW);          // right
        p.drawRect(at, lo - pinLen, pinW, pinLen); // top
        p.drawRect(at, hi, pinW, pinLen);          // bottom
    };
    if (tiny) {
        for (int at : pins16) {
            pin(at);
        }
    } else {
        for (int at : pins32) {
            pin(at);
        }
    }
    p.setBrush(kBodyEdge);
    p.drawRect(lo, lo, hi - lo, hi - lo);
    p.setBrush(kBody);
    p.drawRect(lo + 1, lo + 1, hi - lo - 2, hi - lo - 2);

    // The square wave as filled rectangles: low, rise, high, fall, low.
    const int t = tiny ? 1 : 2; // line width
    const int x0 = tiny ? 4 : 6;
    const int x1 = tiny ? 12 : 26; // exclusive
    const int rise = tiny ? 6 : 11;
    const int fall = tiny ? 9 : 19;
    const int yHigh = tiny ? 5 : 10;
    const int yLow = tiny ? 10 : 20;
    p.setBrush(kTrace);
    p.drawRect(x0, yLow, rise - x0 + t, t);
    p.drawRect(rise, yHigh, t, yLow - yHigh + t);
    p.drawRect(rise, yHigh, fall - rise + t, t);
    p.drawRect(fall, yHigh, t, yLow - yHigh + t);
    p.drawRect(fall, yLow, x1 - fall, t);
}

// Drawn in a 256-unit square, scaled: pins, a rounded body with a pin-1 mark, the clock-cycle
// grid, a data trace and a strobe beneath it.
void DrawLarge(QPainter& p, int s) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(s / 256.0, s / 256.0);

    const bool detailed = s >= 64;
    const int pinCount = detailed ? 5 : 4;
    const double bodyLo = 34, bodyHi = 222, pinLen = 26, pinW = detailed ? 14 : 18;
    const double span = bodyHi - bodyLo;
    p.setPen(Qt::NoPen);
    p.setBrush(kPin);
    for (int i = 0; i < pinCount; ++i) {
        const double c = bodyLo + span * (i + 1) / (pinCount + 1);
        p.drawRoundedRect(QRectF(bodyLo - pinLen, c - pinW / 2, pinLen + 8, pinW), 3, 3);
        p.drawRoundedRect(QRectF(bodyHi - 8, c - pinW / 2, pinLen + 8, pinW), 3, 3);
        p.drawRoundedRect(QRectF(c - pinW / 2, bodyLo - pinLen, pinW, pinLen + 8), 3, 3);
        p.drawRoundedRect(QRectF(c - pinW / 2, bodyHi - 8, pinW, pinLen + 8), 3, 3);
    }

    p.setPen(QPen(kBodyEdge, 6));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(bodyLo, bodyLo, span, span), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(kGrid);
    p.drawEllipse(QPointF(bodyLo + 24, bodyLo + 24), 8, 8);

    // Clock-cycle grid: dashed vertical lines.
    const double gx0 = bodyLo + 22, gx1 = bodyHi - 22;
    if (detailed) {
        QPen grid(kGrid, 3, Qt::DashLine);
        p.setPen(grid);
        for (int i = 1; i < 6; ++i) {
            const double x = gx0 + (gx1 - gx0) * i / 6;
            p.drawLine(QPointF(x, bodyLo + 44), QPointF(x, bodyHi - 18));
        }
    }

    const double step = (gx1 - gx0) / 6;
    auto wave = [&](double yHigh, double yLow, std::initializer_list<int> highs) {
        QPainterPath path;
        bool high = false;
        path.moveTo(gx0, yLow);
        for (int cell = 0; cell < 6; ++cell) {
            const bool want = std::find(highs.begin(), highs.end(), cell) != highs.end();
            const double x = gx0 + step * cell;
            if (want != high) {
                path.lineTo(x, high ? yHigh : yLow);
                path.lineTo(x, want ? yHigh : yLow);
                high = want;
            }
        }
        path.lineTo(gx1, high ? yHigh : yLow);
        return path;
    };

    QPen trace(kTrace, detailed ? 11 : 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(trace);
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave(78, 128, {1, 2, 4}));
    QPen strobe(kStrobe, detailed ? 11 : 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(strobe);
    p.drawPath(wave(200, 158, {0, 3, 5}));
}

QImage DrawIcon(int s) {
    QImage img(s, s, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (s <= 32) {
        DrawSmall(p, s);
    } else {
        DrawLarge(p, s);
    }
    p.end();
    return img;
}

// Pixels may differ by rounding between builds; a channel off by more than a few steps is a
// different picture.
bool SamePicture(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32);
    const QImage cb = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ca.height(); ++y) {
        for (int x = 0; x < ca.width(); ++x) {
            const QRgb pa = ca.pixel(x, y), pb = cb.pixel(x, y);
            if (std::abs(qRed(pa) - qRed(pb)) > 8 || std::abs(qGreen(pa) - qGreen(pb)) > 8 ||
                std::abs(qBlue(pa) - qBlue(pb)) > 8 || std::abs(qAlpha(pa) - qAlpha(pb)) > 8) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing into images needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool check = args.size() == 3 && args[1] == QLatin1String("--check");
    if (!check && args.size() != 2) {
        std::fprintf(stderr, "usage: MakeIcon DIR | MakeIcon --check DIR\n");
        return 2;
    }
    const QDir dir(args.last());
    int failures = 0;
    for (int s : kSizes) {
        const QString path = dir.filePath(IconFileName(s));
        const QImage img = DrawIcon(s);
        if (check) {
            const QImage kept(path);
            if (kept.isNull() || !SamePicture(img, kept)) {
                std::fprintf(stderr, "%s: missing, or differs from what MakeIcon draws\n",
                             qPrintable(path));
                ++failures;
            }
        } else if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
