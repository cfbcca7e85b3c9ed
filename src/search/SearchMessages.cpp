/*
 * Formats the language table's text; if that fails, formats the default text, which is used raw if
 * that fails too.
 */
#include "search/SearchMessages.h"

#include "platform/FormatText.h"

QString searchMessage(const TextTable& texts, MessageKey key, const QStringList& arguments)
{
    if (std::optional<QString> message = formatText(texts.value(key), arguments))
        return *message;
    const QString fallback = TextTable::defaultValue(key);
    return formatText(fallback, arguments).value_or(fallback);
}
