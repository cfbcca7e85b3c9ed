// The program's own icon drawings. Every drawing is made on a 16 x 16 grid
// (strokes on half-pixel lines so that they stay sharp at 16 pixels) and
// painted again at each size the icon carries, so it is sharp at 1x, 2x and
// 3x. QIcon derives the disabled (greyed) look from these pixmaps.
#include "app/Icons.h"

#include "app/SplashPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One palette for every drawing, so the toolbar reads as one set.
const QColor Ink(64, 64, 64);
const QColor Paper(255, 255, 255);
const QColor PaperShade(232, 232, 232);
const QColor TextLine(150, 160, 172);
const QColor Blue(52, 116, 188);
const QColor BlueDark(28, 70, 122);
const QColor BlueLight(212, 230, 248);
const QColor Gold(211, 132, 1);
const QColor GoldLight(247, 196, 82);
const QColor Rust(197, 68, 5);
const QColor RustDark(130, 52, 8);
const QColor Green(52, 160, 70);
const QColor GreenDark(28, 102, 40);
const QColor Red(200, 58, 44);
const QColor RedDark(132, 30, 20);
const QColor Folder(238, 184, 62);
const QColor FolderLight(252, 218, 120);
const QColor FolderDark(156, 106, 18);
const QColor Board(184, 128, 66);
const QColor BoardDark(110, 72, 30);
const QColor Steel(96, 100, 108);

using Drawing = std::function<void(QPainter&)>;

// Round caps and joins soften stroke ends at small sizes. Widths are in grid units, so 1.0 becomes
// 2 pixels at 32 pixels.
QPen pen(const QColor& color, qreal width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The top colour sits on the rectangle's top edge and the bottom colour on its bottom edge,
// whatever the rectangle's height.
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// A sheet of paper with a folded top-right corner and, optionally, lines of text.
void paintDocument(QPainter& p, const QRectF& r, bool withText = true)
{
    // Sheets at least 9 units wide fold by 3, narrower ones by 2. For example, the clipboard's
    // 8-wide sheet folds by 2.
    const qreal fold = r.width() >= 9 ? 3 : 2;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(pen(Ink));
    p.setBrush(vertical(r, Paper, PaperShade));
    p.drawPath(sheet);

    // The fold triangle is drawn after the sheet, with the same pen still set, so its outline lies
    // on top of the sheet's edge.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor(208, 208, 208));
    p.drawPath(corner);

    if (!withText)
        return;
    p.setPen(pen(TextLine));
    int row = 0;
    // Lines start 2 units below the fold and repeat every 2 units until 1 unit above the bottom;
    // each third line stops at the centre. For example, (1.5,1.5,8,10) with fold 2 gives y 5.5 and
    // 7.5 ending at x 7.5, then y 9.5 ending at x 6.0.
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 1; y += 2, ++row) {
        const qreal right = (row % 3 == 2) ? r.center().x() + 0.5 : r.right() - 2;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(right, y));
    }
}

// A floppy disk filling `r` (at least 10 units wide and high).
void paintFloppy(QPainter& p, const QRectF& r)
{
    p.setPen(pen(BlueDark));
    p.setBrush(vertical(r, Blue.lighter(115), Blue));
    p.drawRoundedRect(r, 1.2, 1.2);

    // The label height is rounded to whole units; for example, 13 high gives round(5.46) = 5.
    const qreal labelHeight = std::round(r.height() * 0.42);
    const QRectF label(r.left() + 2.5, r.top() + 0.5, r.width() - 5, labelHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawRect(label);
    p.setPen(pen(TextLine));
    p.drawLine(QPointF(label.left() + 1.5, label.bottom() - 2), QPointF(label.right() - 1.5, label.bottom() - 2));

    // The shutter is 4 units tall on the bottom edge, inset 3.5 each side; at the minimum width of
    // 10 it is 3 wide and the label is 5 wide.
    const QRectF shutter(r.left() + 3.5, r.bottom() - 4, r.width() - 7, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(218, 222, 230));
    p.drawRect(shutter);
    p.setBrush(BlueDark);
    p.drawRect(QRectF(shutter.left() + 1, shutter.top() + 1, 1.5, 2));
}

// A pencil whose tip is at `tip`, pointing down-left, `length` units long.
void paintPencil(QPainter& p, const QPointF& tip, qreal length)
{
    // save and restore bracket the translate and rotate, so later drawings use the plain 16-unit
    // grid.
    p.save();
    p.translate(tip);
    // After rotating by -45 degrees, local +x runs from the tip up and to the right, so the body
    // trails up-right of the tip.
    p.rotate(-45);
    const qreal half = 1.6;
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(3, -half);
    wood.lineTo(3, half);
    wood.closeSubpath();
    p.setPen(pen(RustDark, 0.8));
    p.setBrush(QColor(246, 214, 160));
    p.drawPath(wood);
    p.setBrush(Ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0.6, 0), 0.7, 0.7);
    p.setPen(pen(RustDark, 0.8));
    p.setBrush(Gold);
    // The body runs from the end of the 3-unit wooden cone to 2 units before `length`, and the
    // pink end fills the last 2. For example, length 10.5 gives a body from 3 to 8.5.
    p.drawRect(QRectF(3, -half, length - 5, 2 * half));
    p.setBrush(QColor(236, 120, 120));
    p.drawRect(QRectF(length - 2, -half, 2, 2 * half));
    p.restore();
}

// A magnifying glass with its lens centred on `centre`.
void paintMagnifier(QPainter& p, const QPointF& centre, qreal radius, qreal handle)
{
    // sqrt(0.5) is cos 45°, so the handle leaves the rim at the lower right and reaches `handle`
    // units beyond it.
    const qreal diagonal = std::sqrt(0.5);
    const QPointF start = centre + QPointF(radius * diagonal, radius * diagonal);
    const QPointF end = start + QPointF(handle * diagonal, handle * diagonal);
    // The handle is drawn before the lens, so the lens covers the handle's inner end.
    p.setPen(QPen(QColor(120, 78, 38), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(start, end);

    // The gradient's centre is moved a third of the radius up-left, so the lens is lightest there.
    QRadialGradient glass(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    glass.setColorAt(0, Paper);
    glass.setColorAt(1, BlueLight);
    p.setPen(pen(Ink, 1.4));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
}

// A filled arrow head and shaft pointing up or down, centred on `x`.
void paintVerticalArrow(QPainter& p, qreal x, qreal top, qreal bottom, bool up, const QColor& fill,
                        const QColor& outline)
{
    // The head takes 55% of the arrow's height. For the tab pictures (3.5 to 12.5) that is 4.95
    // units, with a 7-wide head and a 2.6-wide shaft.
    const qreal headHeight = (bottom - top) * 0.55;
    const qreal headHalf = 3.5;
    const qreal shaftHalf = 1.3;
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(x, top);
        arrow.lineTo(x + headHalf, top + headHeight);
        arrow.lineTo(x + shaftHalf, top + headHeight);
        arrow.lineTo(x + shaftHalf, bottom);
        arrow.lineTo(x - shaftHalf, bottom);
        arrow.lineTo(x - shaftHalf, top + headHeight);
        arrow.lineTo(x - headHalf, top + headHeight);
    } else {
        arrow.moveTo(x, bottom);
        arrow.lineTo(x + headHalf, bottom - headHeight);
        arrow.lineTo(x + shaftHalf, bottom - headHeight);
        arrow.lineTo(x + shaftHalf, top);
        arrow.lineTo(x - shaftHalf, top);
        arrow.lineTo(x - shaftHalf, bottom - headHeight);
        arrow.lineTo(x - headHalf, bottom - headHeight);
    }
    arrow.closeSubpath();
    p.setPen(pen(outline, 0.9));
    p.setBrush(fill);
    p.drawPath(arrow);
}

// A toothed wheel, the sign of building.
void paintGear(QPainter& p, const QPointF& centre, qreal outer, qreal inner, int teeth)
{
    QPolygonF wheel;
    // Each tooth gets one step of angle. The root points at ±30% of the step and the crest at ±17%
    // make tapered teeth; with 8 teeth the crest spans 15.3° and the base 27°.
    const qreal step = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        const qreal root = step * 0.30;
        const qreal crest = step * 0.17;
        auto at = [&](qreal angle, qreal radius) {
            return centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
        };
        wheel << at(a - root, inner) << at(a - crest, outer) << at(a + crest, outer) << at(a + root, inner);
    }
    QRadialGradient metal(centre - QPointF(outer / 3, outer / 3), outer * 1.6);
    metal.setColorAt(0, GoldLight);
    metal.setColorAt(1, Gold);
    p.setPen(pen(RustDark, 0.9));
    p.setBrush(metal);
    p.drawPolygon(wheel);
    p.setBrush(Paper);
    // A paper-coloured hub hole at 42% of the inner radius, drawn over the wheel.
    p.drawEllipse(centre, inner * 0.42, inner * 0.42);
}

// A curved arrow turning back to the left (undo); mirrored for redo.
void paintUndo(QPainter& p, bool mirrored)
{
    p.save();
    if (mirrored) {
        // Translating by 16 and scaling x by -1 mirrors the grid about x = 8, so redo is an exact
        // mirror of undo.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath curve;
    curve.moveTo(12.5, 13.5);
    curve.cubicTo(14.5, 8.5, 12.0, 4.0, 8.0, 4.0);
    curve.cubicTo(6.0, 4.0, 5.0, 5.0, 4.5, 6.0);
    // The curve is stroked twice: a 3.4 dark stroke, then a 1.8 blue one, which leaves a 0.8 dark
    // rim on each side.
    p.setPen(QPen(BlueDark, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(Blue, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curve);

    QPainterPath head;
    // The triangle sits at the curve's end near (4.5, 6) and points left.
    head.moveTo(1.0, 9.5);
    head.lineTo(2.0, 3.0);
    head.lineTo(8.0, 6.5);
    head.closeSubpath();
    p.setPen(pen(BlueDark, 0.9));
    p.setBrush(Blue);
    p.drawPath(head);
    p.restore();
}

void paintScissors(QPainter& p)
{
    p.setPen(QPen(Steel, 1.7, Qt::SolidLine, Qt::RoundCap));
    // The blades cross near (8, 7.4), where the pivot dot drawn next covers the crossing.
    p.drawLine(QPointF(5.9, 10.6), QPointF(11.2, 1.6));
    p.drawLine(QPointF(10.1, 10.6), QPointF(4.8, 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(8, 7.4), 0.9, 0.9);
    p.setPen(pen(Red, 1.7));
    p.setBrush(Qt::NoBrush);
    // The handle rings are drawn unfilled, so the background shows through them.
    p.drawEllipse(QPointF(4.6, 12.4), 2.3, 2.3);
    p.drawEllipse(QPointF(11.4, 12.4), 2.3, 2.3);
}

void paintClipboard(QPainter& p)
{
    // The clip is drawn over the board's top edge, and the paper overlaps the board's lower right,
    // so draw order matters.
    const QRectF board(1.5, 2.5, 10, 12);
    p.setPen(pen(BoardDark));
    p.setBrush(vertical(board, Board.lighter(112), Board));
    p.drawRoundedRect(board, 1.2, 1.2);
    p.setBrush(vertical(QRectF(4.5, 1.5, 4, 3), QColor(220, 224, 230), QColor(160, 166, 176)));
    p.setPen(pen(Ink, 0.9));
    p.drawRoundedRect(QRectF(4.5, 1.5, 4, 3), 0.8, 0.8);
    paintDocument(p, QRectF(6.5, 5.5, 8, 9));
}

void paintFolder(QPainter& p)
{
    // The back panel includes the tab between x 1.5 and 7.0; the front flap drawn later covers its
    // lower part.
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7.0, 5.0);
    back.lineTo(12.5, 5.0);
    back.lineTo(12.5, 7.5);
    back.lineTo(12.5, 13.5);
    back.closeSubpath();
    p.setPen(pen(FolderDark));
    p.setBrush(vertical(QRectF(1.5, 3.5, 11, 10), Folder, Folder.darker(112)));
    p.drawPath(back);

    // A sheet peeks out of the open folder.
    p.setPen(pen(TextLine, 0.9));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 6.0, 8, 5));

    // The flap reaches x 15, past the back's 12.5, so the folder reads as open.
    QPainterPath flap;
    flap.moveTo(1.5, 13.5);
    flap.lineTo(4.0, 7.5);
    flap.lineTo(15.0, 7.5);
    flap.lineTo(12.5, 13.5);
    flap.closeSubpath();
    p.setPen(pen(FolderDark));
    p.setBrush(vertical(QRectF(1.5, 7.5, 13.5, 6), FolderLight, Folder));
    p.drawPath(flap);
}

void paintSparkle(QPainter& p, const QPointF& c, qreal outer)
{
    QPolygonF star;
    // Eight points alternate between the outer radius and 36% of it, starting straight up (-π/2)
    // in 45° steps, which makes a four-pointed star.
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * std::numbers::pi / 4 - std::numbers::pi / 2;
        const qreal r = (i % 2 == 0) ? outer : outer * 0.36;
        star << c + QPointF(std::cos(a) * r, std::sin(a) * r);
    }
    p.setPen(pen(QColor(196, 100, 0), 0.8));
    p.setBrush(QColor(255, 198, 40));
    p.drawPolygon(star);
}

void paintBadgeCross(QPainter& p, const QPointF& c, qreal radius)
{
    p.setPen(pen(RedDark, 0.9));
    p.setBrush(Red);
    p.drawEllipse(c, radius, radius);
    // The cross arms at 0.42 of the radius stay inside the disc, since 0.42·√2 ≈ 0.59 < 1.
    const qreal arm = radius * 0.42;
    p.setPen(QPen(Paper, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

// A window with its bottom pane shown (tall) or collapsed (thin), and an
// arrow saying which way the pane goes.
void paintResultsPane(QPainter& p, bool show)
{
    const QRectF frame(1.5, 2.5, 13, 11);
    p.setPen(pen(Ink));
    p.setBrush(Paper);
    p.drawRect(frame);
    // Both pane sizes sit on the frame's bottom edge at 13.5, 4 units tall when shown and 2 when
    // collapsed; each arrow ends just above its pane.
    const QRectF pane = show ? QRectF(1.5, 9.5, 13, 4) : QRectF(1.5, 11.5, 13, 2);
    p.setBrush(vertical(pane, BlueLight, QColor(170, 200, 232)));
    p.drawRect(pane);
    if (show)
        paintVerticalArrow(p, 8, 3.5, 8.5, true, Blue, BlueDark);
    else
        paintVerticalArrow(p, 8, 3.5, 10.5, false, Blue, BlueDark);
}

void paintPlay(QPainter& p, const QRectF& r)
{
    QPainterPath triangle;
    // The triangle points right: from the top-left corner, to the middle of the right edge, to the
    // bottom-left corner.
    triangle.moveTo(r.topLeft());
    triangle.lineTo(r.right(), r.center().y());
    triangle.lineTo(r.bottomLeft());
    triangle.closeSubpath();
    p.setPen(pen(GreenDark, 0.9));
    p.setBrush(vertical(r, Green.lighter(125), Green));
    p.drawPath(triangle);
}

Drawing drawingFor(int index)
{
    // Each index gives the drawing for the same index in themeNames. An index outside these cases
    // returns an empty function, which fallbackIcon turns into a null icon.
    switch (index) {
    case 0:
        return paintScissors;
    case 1:
        return [](QPainter& p) {
            paintDocument(p, QRectF(1.5, 1.5, 8, 10));
            paintDocument(p, QRectF(6.5, 4.5, 8, 10));
        };
    case 2:
        return [](QPainter& p) { paintFloppy(p, QRectF(1.5, 1.5, 13, 13)); };
    case 3:
        return paintClipboard;
    case 4:
        return paintFolder;
    case 5:
        return [](QPainter& p) {
            paintDocument(p, QRectF(2.5, 1.5, 10, 13));
            paintSparkle(p, QPointF(12.5, 4.0), 3.6);
        };
    case 6:
        return [](QPainter& p) { paintMagnifier(p, QPointF(6.5, 6.5), 4.5, 5.5); };
    case 7:
        return [](QPainter& p) {
            paintMagnifier(p, QPointF(5.5, 5.5), 3.8, 3.8);
            paintVerticalArrow(p, 12, 6.5, 15, false, Blue, BlueDark);
        };
    case 8:
        return [](QPainter& p) {
            paintMagnifier(p, QPointF(5.5, 5.5), 3.8, 3.8);
            paintVerticalArrow(p, 12, 6.5, 15, true, Blue, BlueDark);
        };
    case 9:
        return [](QPainter& p) {
            paintMagnifier(p, QPointF(5.5, 5.5), 3.8, 2.8);
            paintPencil(p, QPointF(7.5, 15.0), 10.5);
        };
    case 10:
        return [](QPainter& p) { paintUndo(p, false); };
    case 11:
        return [](QPainter& p) { paintUndo(p, true); };
    case 12:
        return [](QPainter& p) { paintGear(p, QPointF(8, 8), 7.0, 4.8, 8); };
    case 13:
        return [](QPainter& p) {
            paintGear(p, QPointF(6, 6), 5.4, 3.7, 8);
            paintPlay(p, QRectF(8.5, 7.5, 6.5, 8));
        };
    case 14:
        return [](QPainter& p) { paintResultsPane(p, true); };
    case 15:
        return [](QPainter& p) { paintResultsPane(p, false); };
    case 16:
        return [](QPainter& p) {
            paintFloppy(p, QRectF(1.5, 1.5, 11, 11));
            paintPencil(p, QPointF(7.0, 15.2), 11);
        };
    case 17:
        return [](QPainter& p) {
            paintDocument(p, QRectF(1.5, 1.5, 10, 13));
            paintBadgeCross(p, QPointF(11.5, 11.5), 4.0);
        };
    case 18:
        return [](QPainter& p) {
            paintFloppy(p, QRectF(4.5, 0.5, 11, 11));
            paintFloppy(p, QRectF(0.5, 4.5, 11, 11));
        };
    default:
        return {};
    }
}

QPixmap render(const Drawing& drawing, int pixels, qreal ratio = 1.0)
{
    // Drawings use a 16-unit grid, and scaling by side/16 fits it to the pixmap. For example, 24
    // pixels at ratio 2 gives side 48 and scale 3, displayed as 24 logical pixels.
    const int side = qRound(pixels * ratio);
    QPixmap pixmap(side, side);
    // Filling with transparent is needed because a new QPixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    drawing(p);
    // Painting is ended before the pixmap is returned.
    p.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon iconFrom(const Drawing& drawing)
{
    QIcon icon;
    // Each size is painted separately instead of one pixmap being scaled, and each uses ratio 1.
    for (int pixels : {16, 24, 32, 48, 64})
        icon.addPixmap(render(drawing, pixels));
    return icon;
}

qreal screenRatio()
{
    // qGuiApp is null until a QGuiApplication exists; the ratio then falls back to 1.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

} // namespace

namespace Icons {

QStringList themeNames(int index)
{
    // Names are tried in order; a second name is a more common alternative for the same action.
    static const std::array<QStringList, ToolbarIconCount> names = {{
        {"edit-cut"},
        {"edit-copy"},
        {"document-save"},
        {"edit-paste"},
        {"document-open"},
        {"document-new"},
        {"edit-find"},
        {"go-down-search", "go-down"},
        {"go-up-search", "go-up"},
        {"edit-find-replace"},
        {"edit-undo"},
        {"edit-redo"},
        {"run-build"},
        {"run-build-install", "media-playback-start"},
        {"arrow-up", "go-up"},
        {"arrow-down", "go-down"},
        {"document-save-as"},
        {"document-close", "window-close"},
        {"document-save-all"},
    }};
    // An out-of-range index gives an empty list, so toolbarIcon tries no theme name.
    if (index < 0 || index >= ToolbarIconCount)
        return {};
    return names[size_t(index)];
}

QIcon fallbackIcon(int index)
{
    const Drawing drawing = drawingFor(index);
    return drawing ? iconFrom(drawing) : QIcon();
}

QIcon toolbarIcon(int index)
{
    // The drawing is built first: an index without a drawing returns a null icon even when the
    // theme has the name.
    const QIcon fallback = fallbackIcon(index);
    if (fallback.isNull())
        return {};
    for (const QString& name : themeNames(index)) {
        // The theme icon is used only when the theme has one of the names; the drawing serves as
        // its fallback.
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name, fallback);
    }
    return fallback;
}

QPixmap picture(const QString& name)
{
    // Names are matched case-insensitively, and only the two tab arrows are known; any other name
    // gives an empty pixmap.
    const QString key = name.toUpper();
    if (key != QLatin1String("TABUP") && key != QLatin1String("TABDOWN"))
        return {};
    const bool up = key == QLatin1String("TABUP");
    // Rendered at the ratio at call time, so a pixmap is not redrawn if the ratio changes
    // afterwards.
    return render([up](QPainter& p) { paintVerticalArrow(p, 8, 3.5, 12.5, up, Blue, BlueDark); }, 16, screenRatio());
}

void paintApplicationIcon(QPainter& p)
{
    // A rounded square with a warm diagonal gradient and a quill drawn over it.
    const QRectF r(0.5, 0.5, 15, 15);
    QLinearGradient warm(r.topLeft(), r.bottomRight());
    warm.setColorAt(0, QColor(236, 150, 40));
    warm.setColorAt(1, Rust);
    p.setPen(pen(RustDark, 0.6));
    p.setBrush(warm);
    p.drawRoundedRect(r, 3, 3);
    SplashPicture::paintQuill(p, QRectF(2.0, 1.5, 12, 13));
}

QIcon applicationIcon()
{
    QIcon icon;
    // Adds 128 and 256 pixels to the toolbar sizes.
    for (int pixels : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(paintApplicationIcon, pixels));
    return icon;
}

} // namespace Icons
