#include "search/SearchMessages.h"

#include "i18n/TextTable.h"
#include "platform/FormatText.h"

#include <cstring>

QString searchMessage(const TextTable& texts, const char* section, const char* key, const QStringList& arguments)
{
    if (std::optional<QString> message = formatText(texts.value(section, key), arguments))
        return *message;
    for (const LanguageText& text : LanguageDefaults) {
        if (std::strcmp(text.section, section) == 0 && std::strcmp(text.key, key) == 0)
            return formatText(text.defaultText(), arguments).value_or(text.defaultText());
    }
    return QString();
}
