// Setting captions and hints from language texts, which are always plain
// text: "<b>x</b>" in a language file shows those very characters in a menu
// or a tooltip. A hint "short|long" shows its short part as the tooltip; the
// whole hint stays in the dynamic property "qfHint", where the main window
// (which re-applies button hints over their actions' tooltips) and the
// language menu (which takes a file name from it) read it back.
#pragma once

#include <QString>

class QAction;
class QObject;
class QWidget;

namespace Hints {

inline constexpr char HintProperty[] = "qfHint";

// The part of `hint` before its first "|", or the whole hint without one.
QString shortHint(const QString& hint);

// A tooltip that Qt shows as exactly `text`, whether or not `text` looks
// like rich text to Qt.
QString plainToolTip(const QString& text);

// The action's tooltip becomes the short hint, "qfHint" the whole hint.
void setActionHint(QAction* action, const QString& hint);

// The same for a widget with a hint of its own, such as a toolbar button.
void setWidgetHint(QWidget* widget, const QString& hint);

// The whole hint last set on `object` by the two functions above.
QString hintOf(const QObject* object);

} // namespace Hints
