// Drawing of the splash picture and of the program's quill. The layout keeps
// the places of the splash window's controls free: the version at the top
// right of the dark header, the subtitle and the description on white, the
// contact address on white just above the footer band.
#include "app/SplashPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

const QColor HeaderDark(58, 24, 6);
const QColor HeaderWarm(128, 50, 8);
const QColor Gold(211, 132, 1);
const QColor GoldLight(247, 196, 82);
const QColor Rust(197, 68, 5);
const QColor RustDark(120, 44, 6);
const QColor Cream(255, 240, 212);

constexpr qreal HeaderHeight = 68;
constexpr qreal FooterTop = 250;

// The bow of the feather's shaft and the half-widths of its vane, as
// fractions of the quill's length, for a position `s` (0 nib, 1 tip).
qreal shaftBow(qreal s)
{
    return 0.022 * std::sin(std::numbers::pi * s);
}

constexpr qreal VaneStart = 0.30;

qreal vaneWidth(qreal s, qreal widest, qreal notchAt)
{
    if (s <= VaneStart || s >= 1.0)
        return 0;
    const qreal u = (s - VaneStart) / (1.0 - VaneStart);
    qreal w = widest * std::sin(std::numbers::pi * std::pow(u, 0.8));
    // A split in the vane, as real feathers have.
    const qreal d = std::abs(u - notchAt);
    if (d < 0.035)
        w *= 0.62 + 0.38 * (d / 0.035);
    return w;
}

void paintSpark(QPainter& p, const QPointF& centre, qreal radius, int alpha)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 236, 160, alpha));
    glow.setColorAt(0.35, QColor(247, 170, 40, alpha * 3 / 4));
    glow.setColorAt(1, QColor(220, 90, 10, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
}

void paintHeader(QPainter& p)
{
    const QRectF band(0, 0, SplashPicture::Size.width(), HeaderHeight);
    QLinearGradient dusk(band.topLeft(), band.topRight());
    dusk.setColorAt(0, HeaderWarm);
    dusk.setColorAt(0.45, HeaderDark);
    dusk.setColorAt(1, QColor(44, 18, 6));
    p.fillRect(band, dusk);

    // The forge's glow behind the nib.
    QRadialGradient fire(QPointF(26, 70), 90);
    fire.setColorAt(0, QColor(250, 150, 30, 190));
    fire.setColorAt(0.45, QColor(210, 80, 10, 80));
    fire.setColorAt(1, QColor(120, 40, 5, 0));
    p.fillRect(band, fire);

    // Faint diagonal strokes give the band some grain.
    p.save();
    p.setClipRect(band);
    p.setPen(QPen(QColor(255, 200, 140, 14), 1));
    for (int x = -80; x < band.width(); x += 7)
        p.drawLine(QPointF(x, HeaderHeight), QPointF(x + 60, 0));
    p.restore();

    static constexpr struct {
        qreal x, y, r;
        int alpha;
    } sparks[] = {{44, 56, 4.5, 230}, {56, 47, 3.0, 200}, {38, 44, 2.4, 170}, {66, 58, 2.6, 180},
                  {52, 36, 1.8, 150}, {74, 50, 1.6, 140}, {30, 53, 2.0, 160}, {61, 28, 1.4, 120}};
    for (const auto& spark : sparks)
        paintSpark(p, QPointF(spark.x, spark.y), spark.r * 2.2, spark.alpha);

    SplashPicture::paintQuill(p, QRectF(14, 3, 62, 62));

    // The name, in two tones: the quill's cream and the forge's gold.
    QFont font(QStringLiteral("Georgia"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(30);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QString first = QStringLiteral("Quill");
    const QString second = QStringLiteral("forge");
    const QPointF origin(84, 57);
    const qreal split = metrics.horizontalAdvance(first);
    p.setPen(QColor(20, 6, 0, 170));
    p.drawText(origin + QPointF(1.5, 2), first + second);
    p.setPen(Cream);
    p.drawText(origin, first);
    p.setPen(GoldLight);
    p.drawText(origin + QPointF(split, 0), second);

    QLinearGradient rule(QPointF(0, 0), QPointF(band.width(), 0));
    rule.setColorAt(0, GoldLight);
    rule.setColorAt(0.5, Gold);
    rule.setColorAt(1, Rust);
    p.fillRect(QRectF(0, HeaderHeight, band.width(), 3), rule);
}

void paintBody(QPainter& p)
{
    const qreal width = SplashPicture::Size.width();
    p.fillRect(QRectF(0, HeaderHeight + 3, width, FooterTop - HeaderHeight - 3), Qt::white);

    // A thin margin line on the left, like a ruled page.
    QLinearGradient margin(QPointF(0, 80), QPointF(0, 240));
    margin.setColorAt(0, QColor(Rust.red(), Rust.green(), Rust.blue(), 160));
    margin.setColorAt(1, QColor(Gold.red(), Gold.green(), Gold.blue(), 30));
    p.fillRect(QRectF(21, 81, 1.5, 160), margin);

    // The divider between the subtitle and the description, with a small
    // diamond at its start.
    QLinearGradient rule(QPointF(32, 0), QPointF(385, 0));
    rule.setColorAt(0, Rust);
    rule.setColorAt(0.6, QColor(Gold.red(), Gold.green(), Gold.blue(), 140));
    rule.setColorAt(1, QColor(Gold.red(), Gold.green(), Gold.blue(), 0));
    p.fillRect(QRectF(40, 111.5, 345, 1.2), rule);
    QPainterPath diamond;
    diamond.moveTo(32, 112);
    diamond.lineTo(36, 108);
    diamond.lineTo(40, 112);
    diamond.lineTo(36, 116);
    diamond.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Rust);
    p.drawPath(diamond);
}

void paintFooter(QPainter& p)
{
    const qreal width = SplashPicture::Size.width();
    const QRectF band(0, FooterTop, width, SplashPicture::Size.height() - FooterTop);
    QLinearGradient dusk(band.topLeft(), band.topRight());
    dusk.setColorAt(0, HeaderWarm);
    dusk.setColorAt(0.45, HeaderDark);
    dusk.setColorAt(1, QColor(44, 18, 6));
    p.fillRect(band, dusk);
    QLinearGradient rule(QPointF(0, 0), QPointF(width, 0));
    rule.setColorAt(0, GoldLight);
    rule.setColorAt(1, Rust);
    p.fillRect(QRectF(0, FooterTop - 1, width, 1.5), rule);
}

} // namespace

namespace SplashPicture {

void paintQuill(QPainter& p, const QRectF& bounds)
{
    const qreal length = std::hypot(bounds.width(), bounds.height());
    const qreal angle = std::atan2(-bounds.height(), bounds.width()) * 180.0 / std::numbers::pi;
    // Seen small, the barbs and the down would only blur the outline.
    const qreal devicePixels = length * std::sqrt(std::abs(p.worldTransform().determinant()));
    const bool detailed = devicePixels > 60;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(bounds.bottomLeft());
    p.rotate(angle);
    p.scale(length, length);
    auto penOf = [&](const QColor& color, qreal fraction) {
        return QPen(color, std::max(fraction, 0.7 / devicePixels), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };

    // Vane: the upper side is the wider one, each with a split.
    constexpr int steps = 48;
    QPainterPath vane;
    for (int i = 0; i <= steps; ++i) {
        const qreal s = VaneStart + (1.0 - VaneStart) * i / steps;
        const QPointF point(s, shaftBow(s) - vaneWidth(s, 0.135, 0.48));
        if (i == 0)
            vane.moveTo(point);
        else
            vane.lineTo(point);
    }
    for (int i = steps; i >= 0; --i) {
        const qreal s = VaneStart + (1.0 - VaneStart) * i / steps;
        vane.lineTo(QPointF(s, shaftBow(s) + vaneWidth(s, 0.085, 0.66)));
    }
    vane.closeSubpath();

    QLinearGradient feather(QPointF(VaneStart, 0), QPointF(1, 0));
    feather.setColorAt(0, QColor(246, 196, 130));
    feather.setColorAt(0.35, QColor(255, 236, 204));
    feather.setColorAt(1, QColor(255, 252, 244));
    p.setPen(penOf(RustDark, 0.007));
    p.setBrush(feather);
    p.drawPath(vane);

    if (detailed) {
        // Each barb ends where it leaves the vane. They are cut by hand
        // rather than through a clip, which vector devices such as the SVG
        // icon writer ignore.
        p.setPen(penOf(QColor(214, 150, 84, 170), 0.0035));
        auto drawBarb = [&](const QPointF& root, const QPointF& end) {
            // The root lies on the shaft, inside; halve the stretch between
            // the last point known inside and the first known outside.
            qreal inside = 1;
            if (!vane.contains(end)) {
                inside = 0;
                qreal outside = 1;
                for (int i = 0; i < 12; ++i) {
                    const qreal middle = (inside + outside) / 2;
                    (vane.contains(root + (end - root) * middle) ? inside : outside) = middle;
                }
            }
            p.drawLine(root, root + (end - root) * inside);
        };
        for (qreal s = VaneStart + 0.02; s < 0.99; s += 0.028) {
            const QPointF root(s, shaftBow(s));
            drawBarb(root, QPointF(s + 0.07, shaftBow(s) - 0.16));
            drawBarb(root, QPointF(s + 0.06, shaftBow(s) + 0.12));
        }

        // The down at the foot of the vane.
        p.setPen(penOf(QColor(250, 226, 190, 200), 0.004));
        for (int i = 0; i < 6; ++i) {
            const qreal s = 0.22 + i * 0.014;
            const qreal side = (i % 2 == 0) ? -1 : 1;
            QPainterPath wisp;
            wisp.moveTo(s, shaftBow(s));
            wisp.quadTo(s + 0.02, shaftBow(s) + side * 0.05, s + 0.055, shaftBow(s) + side * 0.045);
            p.setBrush(Qt::NoBrush);
            p.drawPath(wisp);
        }
    }

    // Shaft, from the nib's collar to the tip.
    QPainterPath shaft;
    shaft.moveTo(0.16, shaftBow(0.16));
    for (int i = 1; i <= 20; ++i) {
        const qreal s = 0.16 + (0.99 - 0.16) * i / 20;
        shaft.lineTo(s, shaftBow(s));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(penOf(QColor(150, 78, 22), 0.014));
    p.drawPath(shaft);

    // Nib: a brass point with its slit.
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(0.12, -0.038);
    nib.lineTo(0.175, -0.03);
    nib.lineTo(0.175, 0.03);
    nib.lineTo(0.12, 0.038);
    nib.closeSubpath();
    QLinearGradient brass(QPointF(0, -0.04), QPointF(0, 0.04));
    brass.setColorAt(0, QColor(250, 206, 110));
    brass.setColorAt(0.5, Gold);
    brass.setColorAt(1, QColor(120, 66, 6));
    p.setPen(penOf(QColor(70, 34, 4), 0.006));
    p.setBrush(brass);
    p.drawPath(nib);
    if (detailed) {
        p.setPen(penOf(QColor(70, 34, 4), 0.004));
        p.drawLine(QPointF(0.015, 0), QPointF(0.1, 0));
        p.setBrush(QColor(70, 34, 4));
        p.drawEllipse(QPointF(0.1, 0), 0.006, 0.006);
    }
    p.restore();
}

QImage render(qreal devicePixelRatio)
{
    const QSize pixels(qRound(Size.width() * devicePixelRatio), qRound(Size.height() * devicePixelRatio));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::white);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintHeader(p);
    paintBody(p);
    paintFooter(p);

    p.setPen(QPen(RustDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, Size.width() - 1, Size.height() - 1));
    return image;
}

} // namespace SplashPicture
