/*
 * Supplies the program icon through a custom icon engine handed to QIcon. Painting goes through
 * the pixmap request, which picks one PNG by the longer side asked for, takes it from the engine's
 * cache and shrinks it when it does not fit. Size queries are answered from the size table alone,
 * so they decode nothing.
 */
#include "ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace tarv {

namespace {

// Must stay ascending, since the search takes the first entry that is large enough; each entry
// also forms a resource file name.
constexpr std::array<int, 6> kSizes = {16, 32, 48, 64, 128, 256};

class TProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Never larger than asked, never enlarged.
        const int side = kSizes[Chosen(size)];
        const QSize actual(side, side);
        // Asked for 40x20, the 48 px entry is chosen and shrunk to 20x20; asked for 300x300, the
        // answer stays 256x256.
        return actual.boundedTo(size) == actual ? actual : actual.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        if (size.isEmpty()) {
            return QPixmap();
        }
        // A copy, so scaling and the mode's look never alter the cached pixmap.
        QPixmap result = Read(Chosen(size));
        const QSize actual = actualSize(size, mode, QIcon::Off);
        if (!result.isNull() && result.size() != actual) {
            result = result.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // The look the style gives a disabled or selected pixmap of any icon.
            QIcon plain(result);
            result = plain.pixmap(result.size(), mode);
        }
        return result;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : kSizes) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }

    bool isNull() override { return false; }

    QString key() const override { return QStringLiteral("TProgramIconEngine"); }

    // The clone starts with the pixmaps already read.
    QIconEngine* clone() const override { return new TProgramIconEngine(*this); }

private:
    // The smallest PNG at least as large as the asked size, else the largest: its index.
    static std::size_t Chosen(const QSize& size) {
        const int wanted = qMax(size.width(), size.height());
        for (std::size_t i = 0; i < kSizes.size(); ++i) {
            if (kSizes[i] >= wanted) {
                return i;
            }
        }
        return kSizes.size() - 1;
    }

    const QPixmap& Read(std::size_t index) {
        QPixmap& pixmap = Read_[index];
        // Null means not read yet; a failed load stays null and is tried again at the next
        // request.
        if (pixmap.isNull()) {
            pixmap.load(QStringLiteral(":/icons/tarv-designer-%1.png").arg(kSizes[index]));
        }
        return pixmap;
    }

    std::array<QPixmap, kSizes.size()> Read_;
};

} // namespace

QIcon ProgramIcon() {
    // The QIcon takes ownership of the engine.
    return QIcon(new TProgramIconEngine);
}

} // namespace tarv
