// The designed geometry of a dialog: each control's rectangle in
// pixels of the design font ("MS Sans Serif" at 8 points, 13 pixels high),
// and the one rule that places them. The rectangles hold as designed while
// the font in use fits them; when a caption or the font's height needs more
// room, the whole dialog grows by one factor, so that nothing is cut and the
// proportions stay.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include <span>

class QWidget;

struct DesignPlace {
    const char* name; // objectName of the control
    QRect rect;       // within its parent control, in design pixels
};

namespace DialogDesign {

// "MS Sans Serif" at 8 points, or what the system puts in its place.
QFont dialogFont();

// The factor (1 or more) by which `places` must grow so that every control
// named there holds its caption at its current font.
double factorNeeded(const QWidget* dialog, std::span<const DesignPlace> places);

// Moves each named control to its rectangle times `factor` and fixes the
// dialog's client size to `client` times `factor`.
void place(QWidget* dialog, QSize client, std::span<const DesignPlace> places, double factor);

// factorNeeded, then place; returns the factor used.
double fit(QWidget* dialog, QSize client, std::span<const DesignPlace> places);

} // namespace DialogDesign
