// Build-time tool: renders the program's own window icon into the hicolor
// icon theme layout that the desktop's menus read, as PNG at each usual size
// and as a scalable SVG, so the menu shows the same drawing as the window.
//
//   quillforge-icons OUTDIR APP_ID SIZE...
// writes OUTDIR/hicolor/<n>x<n>/apps/APP_ID.png for each SIZE and
// OUTDIR/hicolor/scalable/apps/APP_ID.svg; exits non-zero on any failure.
#include "app/Icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// The drawing is made on a 16-unit grid.
constexpr qreal GridUnits = 16.0;

bool fail(const QString& message)
{
    std::fprintf(stderr, "quillforge-icons: %s\n", qPrintable(message));
    return false;
}

bool writePng(const QString& path, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / GridUnits, pixels / GridUnits);
    Icons::paintApplicationIcon(painter);
    painter.end();
    return image.save(path, "PNG") || fail(QStringLiteral("cannot write %1").arg(path));
}

bool writeSvg(const QString& path)
{
    // Drawn at 256 units so the quill keeps its fine details.
    constexpr int Side = 256;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(Side, Side));
    svg.setViewBox(QRect(0, 0, Side, Side));
    svg.setTitle(QStringLiteral("Quillforge"));
    svg.setDescription(QStringLiteral("A quill on a warm tile"));
    QPainter painter;
    if (!painter.begin(&svg))
        return fail(QStringLiteral("cannot write %1").arg(path));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(Side / GridUnits, Side / GridUnits);
    Icons::paintApplicationIcon(painter);
    return painter.end() || fail(QStringLiteral("cannot finish %1").arg(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        fail(QStringLiteral("usage: quillforge-icons OUTDIR APP_ID SIZE..."));
        return 2;
    }
    const QString theme = arguments.at(1) + QStringLiteral("/hicolor/");
    const QString fileName = arguments.at(2);

    for (const QString& size : arguments.mid(3)) {
        bool isNumber = false;
        const int pixels = size.toInt(&isNumber);
        if (!isNumber || pixels <= 0) {
            fail(QStringLiteral("not a size: %1").arg(size));
            return 2;
        }
        const QString folder = theme + QStringLiteral("%1x%1/apps/").arg(pixels);
        if (!QDir().mkpath(folder) || !writePng(folder + fileName + QStringLiteral(".png"), pixels))
            return 1;
    }
    const QString scalable = theme + QStringLiteral("scalable/apps/");
    if (!QDir().mkpath(scalable) || !writeSvg(scalable + fileName + QStringLiteral(".svg")))
        return 1;
    return 0;
}
