// The splash picture: the program's name and its quill over a warm header,
// with white room where the splash window's labels and description sit.
// Drawn with QPainter, so it is sharp at any pixel ratio.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace SplashPicture {

// Logical size of the picture, the splash window's client area.
inline constexpr QSize Size{405, 260};

// The picture at `devicePixelRatio` (Size times the ratio in pixels), in
// 24-bit colour without alpha.
QImage render(qreal devicePixelRatio = 1.0);

// Paints the program's quill inside `bounds`: the nib at the bottom left, the
// feather's tip at the top right. Fine details are left out when the quill is
// painted small (an icon), so it stays readable.
void paintQuill(QPainter& painter, const QRectF& bounds);

} // namespace SplashPicture
