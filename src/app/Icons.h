// The program's toolbar icons and small named pictures. Each icon is the
// desktop theme's icon when the theme has one, else the program's own drawing,
// so that no button is ever blank on a desktop without an icon theme.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QPainter;

namespace Icons {

// Number of toolbar icons; valid indexes are 0 .. ToolbarIconCount - 1.
inline constexpr int ToolbarIconCount = 19;

// 0 cut, 1 copy, 2 save, 3 paste, 4 open, 5 new, 6 search, 7 search next,
// 8 search previous, 9 replace, 10 undo, 11 redo, 12 compile,
// 13 compile and run, 14 show results, 15 hide results, 16 save as,
// 17 close, 18 save all. An index outside that range gives a null icon.
QIcon toolbarIcon(int index);

// The program's own drawing of a toolbar icon, without the theme (what a
// desktop without an icon theme shows).
QIcon fallbackIcon(int index);

// The freedesktop names looked up in the theme for `index`, preferred first.
QStringList themeNames(int index);

// "TABUP" and "TABDOWN" (any case): 16 x 16 arrow pictures of the results
// pane's button, drawn for the screen's pixel ratio. Any other name gives a
// null pixmap.
QPixmap picture(const QString& name);

// The program's own window icon: a quill on a warm tile.
QIcon applicationIcon();

// Paints that icon on a 16 x 16 grid from the painter's origin (scale the
// painter for other sizes); the desktop's menu icons are rendered from it.
void paintApplicationIcon(QPainter& painter);

} // namespace Icons
