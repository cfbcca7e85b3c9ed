// The INI reader and writer behind the settings file and the language files.
// The file's text is kept whole; reads go through an index of its sections
// and keys, and a write splices one line into the text, saves it and indexes
// the new text, so every line the write does not concern stays as it was.
#include "platform/IniFile.h"

#include "platform/FileReplace.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

// How lines are read:
// - CR LF, LF and a lone CR each end a line.
// - A line whose first non-blank character is ";" is a comment; a ";"
//   anywhere else is ordinary text.
// - A line whose first non-blank character is "[" and that holds a "]"
//   opens a section. Its name runs to the last "]" of the line (what follows
//   it is ignored). A "[" line without "]" opens nothing: it is an ordinary
//   line of the section it stands in, so the keys after it stay there.
// - Any other line holding "=" is a key. Lines before the first section
//   belong to no section and are never found.
// - Blanks are spaces and tabs; names and values lose them at both ends.

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// The last "]" after `open` on the line that ends at `lineEnd`; -1 if none.
qsizetype closingBracket(const QString& text, qsizetype open, qsizetype lineEnd)
{
    for (qsizetype k = lineEnd - 1; k > open; --k)
        if (text.at(k) == u']')
            return k;
    return -1;
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Narrows [start, end) of `text` to leave out blanks at both ends.
void trimRange(const QString& text, qsizetype& start, qsizetype& end)
{
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
}

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    trimRange(text, start, end);
    return text.sliced(start, end - start);
}

QString lookupName(const QString& name)
{
    return trimmedBlanks(name).toCaseFolded();
}

bool containsAny(const QString& text, QStringView characters)
{
    for (const QChar c : characters) {
        if (text.contains(c))
            return true;
    }
    return false;
}

// Spelled with its length: a view of a literal would stop at the NUL.
constexpr QStringView LineBreaksAndNul(u"\r\n\0", 3);

bool isWritableValue(const QString& value)
{
    return !containsAny(value, LineBreaksAndNul);
}

// `name` is already trimmed.
bool isWritableSectionName(const QString& name)
{
    return !name.isEmpty() && !containsAny(name, LineBreaksAndNul) && !name.contains(u']');
}

// `name` is already trimmed.
bool isWritableKeyName(const QString& name)
{
    return !name.isEmpty() && !containsAny(name, LineBreaksAndNul) && !name.contains(u'=') && name.front() != u';'
        && name.front() != u'[';
}

// The reader removes blanks at both ends and one pair of enclosing quotes;
// a value that would lose something that way is put between double quotes.
QString valueAsWritten(const QString& value)
{
    if (value.isEmpty())
        return value;
    const bool blankAtEnd = isBlank(value.front()) || isBlank(value.back());
    const bool enclosed = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
    if (blankAtEnd || enclosed)
        return u'"' + value + u'"';
    return value;
}

bool fail(QString* errorText, const QString& path)
{
    if (errorText)
        *errorText = IniFile::writeErrorText(path);
    return false;
}

// Decimal with an optional sign, "$" hexadecimal, or "0x"/"0X" hexadecimal
// when the text is longer than two characters. The value must fit an int;
// only ASCII digits count.
std::optional<int> parseInteger(QStringView text)
{
    int base = 10;
    qsizetype i = 0;
    bool negative = false;
    if (text.startsWith(u'$')) {
        base = 16;
        i = 1;
    } else if (text.size() > 2 && text.at(0) == u'0' && (text.at(1) == u'x' || text.at(1) == u'X')) {
        base = 16;
        i = 2;
    } else if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.at(0) == u'-';
        i = 1;
    }
    if (i >= text.size())
        return std::nullopt;
    const qint64 limit = negative ? qint64(2147483648) : qint64(2147483647);
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    // Only a regular file is read: a pipe or a device named like a settings
    // or language file would block or never end.
    QFile file(m_path);
    if (!m_path.isEmpty() && QFileInfo(m_path).isFile() && file.open(QIODevice::ReadOnly))
        parse(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray& bytes)
{
    DecodedText decoded = TextCodec::decode(bytes);
    m_text = std::move(decoded.text);
    m_hasByteOrderMark = decoded.encoding == TextEncoding::Utf8WithBom;
    index();
}

void IniFile::index()
{
    m_sections.clear();
    m_sectionIndex.clear();
    m_lineBreak = QStringLiteral("\n");
    bool lineBreakSeen = false;

    const QString& text = m_text;
    const qsizetype size = text.size();
    qsizetype current = -1; // index in m_sections, -1 before the first section
    bool firstOccurrence = false;
    qsizetype lineStart = 0;
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && !isLineBreak(text.at(lineEnd)))
            ++lineEnd;
        qsizetype next = lineEnd;
        if (next < size) {
            ++next;
            if (text.at(lineEnd) == u'\r' && next < size && text.at(next) == u'\n')
                ++next;
            if (!lineBreakSeen) {
                m_lineBreak = text.sliced(lineEnd, next - lineEnd);
                lineBreakSeen = true;
            }
        }

        qsizetype first = lineStart;
        qsizetype last = lineEnd;
        trimRange(text, first, last);
        if (first == last || text.at(first) == u';') {
            // blank line or comment
        } else if (const qsizetype closing = text.at(first) == u'[' ? closingBracket(text, first, lineEnd) : -1;
                   closing >= 0) {
            qsizetype nameEnd = closing;
            qsizetype nameStart = first + 1;
            trimRange(text, nameStart, nameEnd);
            const QString name = text.sliced(nameStart, nameEnd - nameStart).toCaseFolded();
            const auto found = m_sectionIndex.constFind(name);
            if (found == m_sectionIndex.cend()) {
                current = m_sections.size();
                m_sections.append(Section{{}, lineEnd});
                m_sectionIndex.insert(name, current);
                firstOccurrence = true;
            } else {
                current = found.value();
                firstOccurrence = false;
            }
        } else if (current >= 0) {
            Section& section = m_sections[current];
            if (firstOccurrence)
                section.insertAt = lineEnd;
            // Searched within the line only: a search to the end of the text
            // would make a file of lines without "=" quadratic to read.
            const qsizetype found = QStringView(text).sliced(first, lineEnd - first).indexOf(u'=');
            if (found >= 0) {
                const qsizetype equals = first + found;
                KeyEntry entry;
                entry.lineStart = lineStart;
                entry.lineEnd = lineEnd;
                entry.nameStart = first;
                qsizetype nameEnd = equals;
                trimRange(text, entry.nameStart, nameEnd);
                entry.nameLength = nameEnd - entry.nameStart;
                qsizetype valueStart = equals + 1;
                qsizetype valueEnd = lineEnd;
                trimRange(text, valueStart, valueEnd);
                if (valueEnd - valueStart >= 2 && isQuote(text.at(valueStart))
                    && text.at(valueEnd - 1) == text.at(valueStart)) {
                    ++valueStart;
                    --valueEnd;
                }
                entry.valueStart = valueStart;
                entry.valueLength = valueEnd - valueStart;
                const QString name = text.sliced(entry.nameStart, entry.nameLength).toCaseFolded();
                if (!section.keys.contains(name))
                    section.keys.insert(name, entry);
            }
        }
        lineStart = next;
    }
}

const IniFile::KeyEntry* IniFile::find(const QString& section, const QString& key) const
{
    const auto foundSection = m_sectionIndex.constFind(lookupName(section));
    if (foundSection == m_sectionIndex.cend())
        return nullptr;
    const QHash<QString, KeyEntry>& keys = m_sections.at(foundSection.value()).keys;
    const auto foundKey = keys.constFind(lookupName(key));
    return foundKey == keys.cend() ? nullptr : &foundKey.value();
}

QString IniFile::valueOf(const KeyEntry& entry) const
{
    qsizetype length = entry.valueLength;
    if (length > MaxValueLength) {
        length = MaxValueLength;
        // Never keep half of a character outside the BMP.
        if (m_text.at(entry.valueStart + length - 1).isHighSurrogate())
            --length;
    }
    return m_text.sliced(entry.valueStart, length);
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return find(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const KeyEntry* entry = find(section, key);
    return entry ? valueOf(*entry) : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const KeyEntry* entry = find(section, key);
    if (!entry)
        return defaultValue;
    return parseInteger(valueOf(*entry)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const KeyEntry* entry = find(section, key);
    if (!entry)
        return defaultValue;
    const std::optional<int> number = parseInteger(valueOf(*entry));
    return number ? *number != 0 : defaultValue;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value, QString* errorText)
{
    const QString sectionName = trimmedBlanks(section);
    const QString keyName = trimmedBlanks(key);
    if (!isWritableSectionName(sectionName) || !isWritableKeyName(keyName) || !isWritableValue(value))
        return fail(errorText, m_path);

    const QString written = valueAsWritten(value);
    QString text = m_text;
    const auto foundSection = m_sectionIndex.constFind(sectionName.toCaseFolded());
    if (foundSection != m_sectionIndex.cend()) {
        const Section& existing = m_sections.at(foundSection.value());
        const auto foundKey = existing.keys.constFind(keyName.toCaseFolded());
        if (foundKey != existing.keys.cend()) {
            // The line keeps the key's spelling from the file.
            const KeyEntry& entry = foundKey.value();
            const QString line = m_text.sliced(entry.nameStart, entry.nameLength) + u'=' + written;
            text.replace(entry.lineStart, entry.lineEnd - entry.lineStart, line);
        } else {
            // Blank lines and comments after the section's last key stay
            // where they are: they more likely belong to what follows.
            text.insert(existing.insertAt, m_lineBreak + keyName + u'=' + written);
        }
    } else {
        if (!text.isEmpty() && !isLineBreak(text.back()))
            text += m_lineBreak;
        text += u'[' + sectionName + u']' + m_lineBreak + keyName + u'=' + written + m_lineBreak;
    }
    return store(text, errorText);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value, QString* errorText)
{
    return writeString(section, key, QString::number(value), errorText);
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value, QString* errorText)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), errorText);
}

bool IniFile::store(const QString& text, QString* errorText)
{
    if (m_path.isEmpty())
        return fail(errorText, m_path);
    // The old file stays whole until the new one is complete on the disk;
    // the target of a symbolic link is written, keeping the link, and keeps
    // its permissions.
    const QByteArray bytes = TextCodec::encode(text,
                                               m_hasByteOrderMark ? TextEncoding::Utf8WithBom : TextEncoding::Utf8);
    if (!FileReplace::replace(m_path, {bytes}, nullptr))
        return fail(errorText, m_path);
    m_text = text;
    index();
    return true;
}

QString IniFile::writeErrorText(const QString& path)
{
    return QStringLiteral("Impossible d'écrire dans ") + path;
}
