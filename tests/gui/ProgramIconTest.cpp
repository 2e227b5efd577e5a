// The program icon: every PNG size offered, each read as it is, other sizes scaled from the next
// larger one and never enlarged.

#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// A missing resource gives a null image, which stays null through the conversion. Png and Shown
// both convert to one format because QImage counts images of different formats as unequal, even
// where they look alike.
QImage Png(int side) {
    return QImage(QStringLiteral(":/icons/tarv-designer-%1.png").arg(side))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Shown(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(side, side), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void offersEveryPngAsItIs() {
        const QIcon icon = tarv::ProgramIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        // The count is pinned because the loop alone would pass on an empty list; a PNG size added
        // or dropped changes this number.
        QCOMPARE(sizes.size(), 6);
        for (const QSize& size : sizes) {
            const QImage png = Png(size.width());
            QVERIFY2(!png.isNull(), qPrintable(QString::number(size.width())));
            QCOMPARE(png.size(), size);
            QCOMPARE(Shown(icon, size.width()), png);
        }
    }

    void otherSizes() {
        const QIcon icon = tarv::ProgramIcon();
        QCOMPARE(icon.actualSize(QSize(20, 20)), QSize(20, 20));
        QCOMPARE(Shown(icon, 20).size(), QSize(20, 20));
        // Beyond the largest PNG the icon stays at 256, so a request for 512 gives the 256 picture
        // unscaled.
        QCOMPARE(icon.actualSize(QSize(512, 512)), QSize(256, 256));
        QCOMPARE(Shown(icon, 512), Png(256));
        // A 64 by 32 request gives a square with the shorter side, 32.
        QCOMPARE(icon.actualSize(QSize(64, 32)), QSize(32, 32));
        QVERIFY(icon.pixmap(QSize(0, 0)).isNull());
        // A detached copy, the engine cloned, still reads its own pixmaps.
        QIcon copy = icon;
        copy.detach();
        QCOMPARE(Shown(copy, 48), Png(48));
    }

    void disabledLooksDisabled() {
        const QIcon icon = tarv::ProgramIcon();
        const QImage disabled = Shown(icon, 32, QIcon::Disabled);
        QCOMPARE(disabled.size(), QSize(32, 32));
        // Only a difference from the normal picture is required; the look itself is left open.
        QVERIFY(disabled != Png(32));
    }
};

QTEST_MAIN(ProgramIconTest)
#include "ProgramIconTest.moc"
