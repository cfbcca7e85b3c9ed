/*
 * Parses the values gdb prints into a GdbValue tree and rewrites strings and C type names for
 * display. readGdbValue trims the text and, when one brace pair encloses all of it, cuts the
 * inside at top-level commas with splitElements, using skipQuoted to step over quoted parts. It
 * then recurses into each element, and fieldNameLength decides which elements become named fields.
 * readableString decodes quoted parts and #N codes into characters and quotes them again.
 * arrayLowBound and pascalTypeName work on their own, from address text and type text.
 */
#include "debug/GdbValue.h"

#include "platform/TextCodec.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Recursion limit for readValue. A value nested deeper than this is kept as plain text without
// children.
constexpr int MaxDepth = 64;

// Characters accepted in a field name before " = ": letters, digits, underscore and the dollar
// sign.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The end of the quoted part that starts at `i` (on the opening quote): the
// index after its closing quote, a doubled quote being one quote inside; -1
// when the quote is never closed.
qsizetype skipQuoted(QStringView s, qsizetype i)
{
    // Starts just past the opening quote. For 'it''s' the doubled quote at index 3 is stepped over
    // as a pair, and 7, the index after the final quote, is returned.
    ++i;
    while (i < s.size()) {
        if (s[i] == u'\'') {
            if (i + 1 < s.size() && s[i + 1] == u'\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return -1;
}

// `inner` split at the commas that separate its elements: those outside
// quotes, brackets, braces, parentheses and gdb's "<...>" notes.
QList<QStringView> splitElements(QStringView inner)
{
    QList<QStringView> parts;
    int depth = 0;
    bool inNote = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // Inside a note such as "<repeats 30 times>", everything up to the next '>' is skipped, so
        // commas and brackets there never split.
        if (inNote) {
            if (c == u'>')
                inNote = false;
            continue;
        }
        if (c == u'\'') {
            const qsizetype end = skipQuoted(inner, i);
            // With an unclosed quote, i jumps to the last index and the loop ends. Otherwise it
            // lands on the closing quote, and the loop's ++i moves past it.
            i = end < 0 ? inner.size() - 1 : end - 1;
        } else if (c == u'<' && i + 1 < inner.size() && (inner[i + 1].isLetter() || inner[i + 1] == u'_')) {
            inNote = true;
        } else if (c == u'{' || c == u'[' || c == u'(') {
            ++depth;
        } else if (c == u'}' || c == u']' || c == u')') {
            // Clamped at zero: a negative depth would keep every later comma from splitting.
            depth = std::max(0, depth - 1);
        } else if (c == u',' && depth == 0) {
            parts.append(inner.sliced(start, i - start).trimmed());
            start = i + 1;
        }
    }
    const QStringView last = inner.sliced(start).trimmed();
    // An empty input gives no parts, but an empty element after a trailing comma is kept: "1,"
    // gives "1" and "".
    if (!last.isEmpty() || !parts.isEmpty())
        parts.append(last);
    return parts;
}

// The index of the brace that closes the one at 0, or -1.
qsizetype matchingBrace(QStringView s)
{
    // Braces inside quotes do not count, and an unclosed quote gives -1. For "{a, {b}}" depth
    // reaches 2, falls back to 0 at the last brace, and 7 is returned.
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') {
            const qsizetype end = skipQuoted(s, i);
            if (end < 0)
                return -1;
            i = end - 1;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

// "NAME = value": the length of the name, or 0 when `element` is no field.
qsizetype fieldNameLength(QStringView element)
{
    qsizetype i = 0;
    // gdb's "<PARENT> = ..." names an inherited part, and its name runs through the '>'. "X = 1"
    // gives 1, and "<TOBJECT> = {...}" gives 9.
    if (element.startsWith(u'<')) {
        i = element.indexOf(u'>');
        if (i < 0)
            return 0;
        ++i;
    } else {
        while (i < element.size() && isNameChar(element[i]))
            ++i;
        // A name may not be empty or start with a digit, so "1 = 2" is read as an element.
        if (i == 0 || element[0].isDigit())
            return 0;
    }
    return element.sliced(i).startsWith(u" = ") ? i : 0;
}

// A quoted part or a #N character code starts a piece of a Pascal string.
bool isStringSegment(QStringView text)
{
    return text.startsWith(u'\'') || text.startsWith(u'#');
}

GdbValue readValue(QStringView s, int depth)
{
    GdbValue value;
    s = s.trimmed();
    value.text = s.toString();
    // Only text that one brace pair encloses entirely gets children. In "{1} {2}" the first brace
    // closes at index 2, not at the end, so the text stays plain.
    if (depth > MaxDepth || !s.startsWith(u'{') || matchingBrace(s) != s.size() - 1)
        return value;

    bool anyNamed = false;
    bool anyElement = false;
    for (QStringView element : splitElements(s.sliced(1, s.size() - 2))) {
        // gdb's "..." element marks elements it left out. It sets truncated and does not become a
        // child.
        if (element == u"...") {
            value.truncated = true;
            continue;
        }
        if (element.isEmpty())
            continue;
        const qsizetype nameLength = fieldNameLength(element);
        // A string gdb folds ("'x' <repeats 30 times>, 'end'") goes on
        // after the comma: the next part belongs to the same value.
        if (nameLength == 0 && isStringSegment(element) && !value.children.isEmpty()) {
            GdbValue& previous = value.children.last();
            // The pieces are joined only when the previous child is a string piece and one of the
            // two involves a repeat note. Two separate strings in an array therefore stay two
            // children.
            if (isStringSegment(previous.text)
                && (previous.text.endsWith(u" times>") || element.contains(u" <repeats "))) {
                previous.text += QStringLiteral(", ") + element.toString();
                continue;
            }
        }
        if (nameLength > 0) {
            // Skips the name and the three characters of " = ".
            GdbValue field = readValue(element.sliced(nameLength + 3), depth + 1);
            field.name = element.first(nameLength).toString();
            value.children.append(std::move(field));
            anyNamed = true;
        } else {
            value.children.append(readValue(element, depth + 1));
            anyElement = true;
        }
    }
    // gdb's limit on elements shows as "..." after the last one printed.
    if (!value.children.isEmpty()) {
        GdbValue& last = value.children.last();
        // Only a childless, non-string element longer than "..." itself is trimmed: "7..." becomes
        // "7".
        if (last.children.isEmpty() && last.text.endsWith(u"...") && !isStringSegment(last.text)
            && last.text.size() > 3) {
            last.text.chop(3);
            value.truncated = true;
        }
    }
    // A value with any named field, or with no children at all, is not an array.
    value.isArray = anyElement && !anyNamed;
    return value;
}

bool isControl(char32_t c)
{
    // C0 controls, DEL and the C1 range. readableString writes these back as #N codes.
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

quint64 leadingAddress(const QString& text, bool* ok)
{
    // Allows leading spaces and up to 16 hex digits, which must end at a word boundary. Whatever
    // follows is ignored.
    static const QRegularExpression address(QStringLiteral("^\\s*0x([0-9a-fA-F]{1,16})\\b"));
    const QRegularExpressionMatch match = address.match(text);
    *ok = match.hasMatch();
    return *ok ? match.captured(1).toULongLong(nullptr, 16) : 0;
}

} // namespace

bool operator==(const GdbValue& a, const GdbValue& b)
{
    // Scalar fields and child counts are compared first, so std::equal, which calls this operator
    // again on each child pair, reads b only within its size.
    if (a.name != b.name || a.text != b.text || a.isArray != b.isArray || a.truncated != b.truncated
        || a.children.size() != b.children.size())
        return false;
    return std::equal(a.children.cbegin(), a.children.cend(), b.children.cbegin());
}

GdbValue readGdbValue(const QString& text)
{
    return readValue(text, 0);
}

QString readableString(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    // "0x425080 'Hello'": the pointer of an AnsiString or PChar.
    if (s.startsWith(u"0x")) {
        const qsizetype space = s.indexOf(u' ');
        // A pointer not followed by a string piece, such as "0x425080" alone, comes back as given.
        if (space < 0 || !isStringSegment(s.sliced(space + 1)))
            return text;
        s = s.sliced(space + 1);
    }
    if (!isStringSegment(s))
        return text;

    QList<uint> codes;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] == u'\'') {
            const qsizetype end = skipQuoted(s, i);
            if (end < 0)
                return text;
            // Copies the characters between the quotes and steps over the second quote of each
            // doubled pair. For 'it''s' the codes are i, t, ' and s.
            for (qsizetype k = i + 1; k < end - 1; ++k) {
                codes.append(s[k].unicode());
                if (s[k] == u'\'')
                    ++k; // a doubled quote
            }
            i = end;
        } else if (s[i] == u'#') {
            qsizetype k = i + 1;
            while (k < s.size() && s[k].isDigit())
                ++k;
            bool ok = false;
            // A '#' with no digits fails toUInt, and a code above the Unicode maximum is refused.
            // Both return the text unchanged.
            const uint code = s.sliced(i + 1, k - i - 1).toUInt(&ok);
            if (!ok || code > 0x10ffff)
                return text;
            codes.append(code);
            i = k;
        } else {
            // Folded repeats or anything else: left as gdb wrote it.
            return text;
        }
    }

    // Bytes when every code fits one; otherwise the codes of a wide string.
    QString decoded;
    const bool bytes = std::all_of(codes.cbegin(), codes.cend(), [](uint c) { return c < 0x100; });
    if (bytes) {
        QByteArray raw;
        for (uint c : codes)
            raw.append(char(c));
        // If any byte sequence is not valid UTF-8, the whole string is read as Windows-1252, not
        // just the bad part.
        decoded = TextCodec::isValidUtf8(raw) ? QString::fromUtf8(raw) : TextCodec::decodeWindows1252(raw);
    } else {
        for (uint c : codes)
            decoded += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }

    QString out;
    bool quoted = false;
    // Printable runs go inside quotes with any quote doubled, and each control character goes
    // outside them as #N. The characters a, newline, b give 'a'#10'b'.
    for (const char32_t c : decoded.toUcs4()) {
        if (isControl(c)) {
            if (quoted)
                out += u'\'';
            quoted = false;
            out += u'#' + QString::number(uint(c));
            continue;
        }
        if (!quoted)
            out += u'\'';
        quoted = true;
        if (c == U'\'')
            out += u'\'';
        out += QString::fromUcs4(&c, 1);
    }
    if (quoted)
        out += u'\'';
    // An empty string comes back as ''.
    return out.isEmpty() ? QStringLiteral("''") : out;
}

bool arrayLowBound(const QString& whole, const QString& element0, const QString& element1, long long* low)
{
    bool ok0 = false;
    bool ok1 = false;
    bool okWhole = false;
    const quint64 a0 = leadingAddress(element0, &ok0);
    const quint64 a1 = leadingAddress(element1, &ok1);
    const quint64 base = leadingAddress(whole, &okWhole);
    // The element size is the gap between the first two elements, so the second must lie above the
    // first.
    if (!ok0 || !ok1 || !okWhole || a1 <= a0)
        return false;
    const quint64 size = a1 - a0;
    // base = a0 + low * size, so low = (base - a0) / size, in either direction.
    const bool above = base >= a0;
    const quint64 distance = above ? base - a0 : a0 - base;
    // The gap from a0 to the start must be a whole number of elements, at most 2^40. For example,
    // base 0x1000, a0 0x1004 and a1 0x1008 give size 4, distance 4, and low -1.
    if (distance % size != 0 || distance / size > quint64(1) << 40)
        return false;
    const long long steps = static_cast<long long>(distance / size);
    *low = above ? steps : -steps;
    return true;
}

int arrayDimensions(const QString& cType)
{
    // Only bracket groups of digits at the very end count, so "[]" or any other ending gives 0.
    static const QRegularExpression dims(QStringLiteral("((?:\\[\\d+\\])+)\\s*$"));
    const QRegularExpressionMatch match = dims.match(cType);
    return match.hasMatch() ? int(match.captured(1).count(u'[')) : 0;
}

QString pascalTypeName(const QString& cType, const QList<long long>& lowBounds)
{
    static const QRegularExpression tag(QStringLiteral("^(?:struct|union|enum|class)\\s+"));
    static const QRegularExpression dims(QStringLiteral("^(.*?)\\s*((?:\\[\\d+\\])+)\\s*$"));
    static const QRegularExpression dynamic(QStringLiteral("^(.*?)\\s*\\(\\*\\)\\[\\]\\s*$"));
    static const QRegularExpression pointer(QStringLiteral("^(.*?)\\s*\\*\\s*$"));
    static const QRegularExpression count(QStringLiteral("\\[(\\d+)\\]"));

    QString type = cType.trimmed();
    // Drops a leading struct, union, enum or class keyword.
    type.remove(tag);

    if (const QRegularExpressionMatch match = dims.match(type); match.hasMatch()) {
        QStringList ranges;
        int dimension = 0;
        for (auto it = count.globalMatch(match.captured(2)); it.hasNext(); ++dimension) {
            const long long n = it.next().captured(1).toLongLong();
            // A known low bound turns [n] into low..low+n-1, so [3] with low 0 gives 0..2. A zero
            // count or a missing bound keeps the bare count.
            if (dimension < lowBounds.size() && n > 0) {
                const long long low = lowBounds.at(dimension);
                ranges << QStringLiteral("%1..%2").arg(low).arg(low + n - 1);
            } else {
                ranges << QString::number(n);
            }
        }
        // The element type is converted recursively, without bounds.
        return QStringLiteral("array[%1] of %2")
            .arg(ranges.join(QStringLiteral(", ")), pascalTypeName(match.captured(1)));
    }
    // "T (*)[]" is read as a dynamic array of T.
    if (const QRegularExpressionMatch match = dynamic.match(type); match.hasMatch())
        return QStringLiteral("array of ") + pascalTypeName(match.captured(1));
    // Each trailing '*' becomes a leading '^', recursively, so "char **" gives "^^char".
    if (const QRegularExpressionMatch match = pointer.match(type); match.hasMatch())
        return u'^' + pascalTypeName(match.captured(1));
    return type;
}
