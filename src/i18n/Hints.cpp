// Plain-text hints and tooltips; see Hints.h.
#include "Hints.h"

#include <QAction>
#include <QTextDocument>
#include <QWidget>

namespace Hints {

QString shortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString plainToolTip(const QString& text)
{
    // Qt decides per tooltip whether to render it as rich text; only a text
    // that would be taken for rich text needs escaping, and then the spaces
    // and line breaks must keep their plain-text meaning as well.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

void setActionHint(QAction* action, const QString& hint)
{
    action->setProperty(HintProperty, hint);
    action->setToolTip(plainToolTip(shortHint(hint)));
}

void setWidgetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty(HintProperty, hint);
    widget->setToolTip(plainToolTip(shortHint(hint)));
}

QString hintOf(const QObject* object)
{
    return object->property(HintProperty).toString();
}

} // namespace Hints
