// The length rule of the texts TextTable keeps.
#include "TextTable.h"

QString TextTable::cut(const QString& text)
{
    qsizetype end = 0;
    // The loop counts characters, not UTF-16 units. A 256-unit text whose first character is a
    // surrogate pair holds 255 characters, so end reaches 256 and nothing is cut.
    for (int characters = 0; characters < MaxLength && end < text.size(); ++characters) {
        // A high surrogate that is last in the text, or is not followed by a low surrogate, counts
        // as a single unit.
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    // When nothing is cut, the text is returned unchanged.
    return end == text.size() ? text : text.left(end);
}

QString TextTable::defaultValue(MessageKey key)
{
    std::size_t index = 0;
    for (const LanguageText& text : LanguageDefaults) {
        if (text.target != TextTarget::TextTable)
            continue;
        // The counter skips rows that are not TextTable rows, giving the same numbering as
        // MessageKey::indexOf, so key.index() leads back to its own row.
        if (index++ == key.index())
            return text.defaultText();
    }
    return QString();
}

QString substitute(const QString& pattern, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = pattern.indexOf(QStringLiteral("%s"), from);
        // Substitution stops once the arguments run out, and any later "%s" stays as written. "a
        // %s b %s" with ["x"] becomes "a x b %s": at = 2, "a " and "x" are appended, from = 4,
        // then next equals the argument count and " b %s" is appended.
        if (at < 0 || next >= arguments.size())
            break;
        result += QStringView(pattern).mid(from, at - from);
        result += arguments.at(next++);
        from = at + 2;
    }
    // Everything after the last placeholder used is copied, including the whole pattern when it
    // holds no "%s".
    result += QStringView(pattern).mid(from);
    return result;
}
