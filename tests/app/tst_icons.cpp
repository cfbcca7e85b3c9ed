// The toolbar icons and the results pane's arrow pictures: none is blank, the
// drawings are all different, and the disabled look is grey.
#include "app/Icons.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// Counts only pixels whose alpha is above 32 of 255, so faint anti-aliased fringes do not count as
// ink. A fully transparent image gives 0.
int visiblePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 32 ? 1 : 0;
    return count;
}

// Renders at size×size with a device pixel ratio of 1.0, then converts to ARGB32. This gives
// qAlpha, pixel() and the raw byte comparison in drawingsAreAllDifferent one fixed pixel layout to
// read.
QImage imageOf(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(size, size), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void everyToolbarIconIsVisible_data();
    void everyToolbarIconIsVisible();
    void drawingsAreAllDifferent();
    void disabledIconsAreGrey();
    void indexOutsideTheListGivesNoIcon();
    void arrowPictures_data();
    void arrowPictures();
    void arrowsPointOppositeWays();
    void applicationIconIsVisible();
};

void TestIcons::everyToolbarIconIsVisible_data()
{
    QTest::addColumn<int>("index");
    // Row labels only; the name at position i must describe toolbar index i.
    const char* names[] = {"cut",          "copy",    "save",        "paste",           "open",
                           "new",          "search",  "search next", "search previous", "replace",
                           "undo",         "redo",    "compile",     "compile and run", "show results",
                           "hide results", "save as", "close",       "save all"};
    // Breaks the build if the names and ToolbarIconCount disagree, so the loop below cannot read
    // past the array. The 19 names here make the count 19.
    static_assert(std::size(names) == Icons::ToolbarIconCount);
    for (int i = 0; i < Icons::ToolbarIconCount; ++i)
        QTest::addRow("%d %s", i, names[i]) << i;
}

void TestIcons::everyToolbarIconIsVisible()
{
    QFETCH(int, index);
    // Both the themed icon and the drawn fallback must hold up at each size.
    for (const QIcon& icon : {Icons::toolbarIcon(index), Icons::fallbackIcon(index)}) {
        QVERIFY(!icon.isNull());
        for (int size : {16, 32}) {
            const QImage image = imageOf(icon, size);
            // At 16 the ink threshold below is 16*16/10 = 25 pixels; at 32 it is 102.
            QCOMPARE(image.size(), QSize(size, size));
            // Enough ink to be seen: at least a tenth of the square.
            QVERIFY2(visiblePixels(image) > size * size / 10, qPrintable(QString::number(size)));
        }
    }
    // Every valid index needs at least one theme name.
    QVERIFY(!Icons::themeNames(index).isEmpty());
}

void TestIcons::drawingsAreAllDifferent()
{
    QSet<QByteArray> seen;
    for (int i = 0; i < Icons::ToolbarIconCount; ++i) {
        const QImage image = imageOf(Icons::fallbackIcon(i), 16);
        // All images come from imageOf at 16 pixels in ARGB32, so equal bytes mean identical
        // drawings and the set catches any repeat.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        QVERIFY2(!seen.contains(bytes), qPrintable(QStringLiteral("icon %1 repeats another").arg(i)));
        seen.insert(bytes);
    }
}

void TestIcons::disabledIconsAreGrey()
{
    for (int i = 0; i < Icons::ToolbarIconCount; ++i) {
        // The fallback drawn in Disabled mode must still show something, and every visible pixel
        // must be near grey.
        const QImage image = imageOf(Icons::fallbackIcon(i), 16, QIcon::Disabled);
        QVERIFY(visiblePixels(image) > 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor color = image.pixelColor(x, y);
                // Pixels at or below alpha 32 are skipped. hsvSaturation runs from 0 to 255, so
                // under 40 is close to grey.
                if (color.alpha() > 32)
                    QVERIFY2(color.hsvSaturation() < 40,
                             qPrintable(QStringLiteral("icon %1 has colour at %2,%3").arg(i).arg(x).arg(y)));
            }
        }
    }
}

void TestIcons::indexOutsideTheListGivesNoIcon()
{
    // -1 and ToolbarIconCount lie just outside 0..Count-1 on each side; 19 is the first index past
    // the end for themeNames.
    QVERIFY(Icons::toolbarIcon(-1).isNull());
    QVERIFY(Icons::toolbarIcon(Icons::ToolbarIconCount).isNull());
    QVERIFY(Icons::fallbackIcon(99).isNull());
    QVERIFY(Icons::themeNames(19).isEmpty());
}

void TestIcons::arrowPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("TABUP") << "TABUP" << true;
    QTest::newRow("TABDOWN") << "TABDOWN" << true;
    // Picture lookup ignores case, so "tabUp" finds TABUP.
    QTest::newRow("resource names ignore case") << "tabUp" << true;
    QTest::newRow("unknown name") << "TABLEFT" << false;
    QTest::newRow("empty name") << "" << false;
}

void TestIcons::arrowPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    const QPixmap picture = Icons::picture(name);
    QCOMPARE(!picture.isNull(), exists);
    if (!exists)
        return;
    // The device-independent size is used, so a pixmap made for a high-density screen still
    // reports 16×16.
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(16, 16));
    // More than 16 of the 256 pixels must be visible.
    QVERIFY(visiblePixels(picture.toImage().convertToFormat(QImage::Format_ARGB32)) > 16);
}

void TestIcons::applicationIconIsVisible()
{
    const QIcon icon = Icons::applicationIcon();
    // More than half the square: over 128 pixels at 16, 512 at 32 and 2048 at 64.
    for (int size : {16, 32, 64})
        QVERIFY(visiblePixels(imageOf(icon, size)) > size * size / 2);
}

void TestIcons::arrowsPointOppositeWays()
{
    const QImage up = Icons::picture("TABUP").toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage down = Icons::picture("TABDOWN").toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(up != down);
    // Turned over, one is the other, but for the rounding of soft edges.
    const QImage turned = up.mirrored(false, true);
    for (int y = 0; y < down.height(); ++y) {
        for (int x = 0; x < down.width(); ++x) {
            const QRgb a = turned.pixel(x, y);
            const QRgb b = down.pixel(x, y);
            // Only alpha and blue are compared, each within 48 of 255.
            QVERIFY2(qAbs(qAlpha(a) - qAlpha(b)) <= 48 && qAbs(qBlue(a) - qBlue(b)) <= 48,
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
