#include "search/RegexSearch.h"

#include "search/Utf8Text.h"

#include <algorithm>

namespace {

// Each window holds whole lines of about this many bytes: an occurrence near
// the search's start is found without decoding the rest of the text.
constexpr qsizetype WindowBytes = 256 * 1024;

// CR LF, LF and CR all end a line for "^", "$" and ".".
const QString NewlinePrefix = QStringLiteral("(*ANYCRLF)");

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// ---------------------------------------------------------------------------
// Replacement text

RegexReplacement::RegexReplacement(const QString& replacement, int groupCount)
{
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            m_pieces.emplace_back(literal.toUtf8());
        literal.clear();
    };
    auto addGroup = [&](int group) {
        flushLiteral();
        m_pieces.emplace_back(group);
    };
    // The group named by the digits [from, to), or -1 when there is none.
    auto groupNamed = [&](qsizetype from, qsizetype to) {
        if (to - from > 9)
            return -1;
        const int value = QStringView(replacement).mid(from, to - from).toInt();
        return value <= groupCount ? value : -1;
    };

    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = replacement[i];
        if (c == u'\\') {
            if (i + 1 >= n) {
                literal += c;
                ++i;
                continue;
            }
            const qsizetype length = replacement[i + 1].isHighSurrogate() && i + 2 < n ? 2 : 1;
            literal += QStringView(replacement).mid(i + 1, length);
            i += 1 + length;
            continue;
        }
        if (c != u'$' || i + 1 >= n) {
            literal += c;
            ++i;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'&') {
            addGroup(0);
            i += 2;
            continue;
        }
        if (isAsciiDigit(next)) {
            qsizetype digitsEnd = i + 1;
            while (digitsEnd < n && isAsciiDigit(replacement[digitsEnd]))
                ++digitsEnd;
            // The longest run of the digits that names a group.
            qsizetype groupEnd = digitsEnd;
            while (groupEnd > i + 1 && groupNamed(i + 1, groupEnd) < 0)
                --groupEnd;
            if (groupEnd > i + 1) {
                addGroup(groupNamed(i + 1, groupEnd));
                i = groupEnd;
                continue;
            }
        }
        if (next == u'{') {
            qsizetype digitsEnd = i + 2;
            while (digitsEnd < n && isAsciiDigit(replacement[digitsEnd]))
                ++digitsEnd;
            if (digitsEnd > i + 2 && digitsEnd < n && replacement[digitsEnd] == u'}') {
                const int group = groupNamed(i + 2, digitsEnd);
                if (group >= 0) {
                    addGroup(group);
                    i = digitsEnd + 1;
                    continue;
                }
            }
        }
        literal += c;
        ++i;
    }
    flushLiteral();
}

QByteArray RegexReplacement::expand(const QByteArray& text, const QList<TextRange>& groups) const
{
    QByteArray result;
    for (const auto& piece : m_pieces) {
        if (const auto* literal = std::get_if<QByteArray>(&piece)) {
            result += *literal;
            continue;
        }
        const int group = std::get<int>(piece);
        if (group < groups.size() && groups[group].start >= 0)
            result.append(text.constData() + groups[group].start, groups[group].length());
    }
    return result;
}

// ---------------------------------------------------------------------------
// Engine

RegexSearch::RegexSearch(const SearchRequest& request, QByteArray text)
    : SearchEngine(std::move(text))
    , m_searchable(!request.pattern.isEmpty())
{
    QRegularExpression::PatternOptions options = QRegularExpression::MultilineOption
        | QRegularExpression::UseUnicodePropertiesOption;
    if (!request.caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_regex = QRegularExpression(NewlinePrefix + request.pattern, options);
    m_valid = m_regex.isValid();
    if (!m_valid) {
        const qsizetype offset = std::max<qsizetype>(0, m_regex.patternErrorOffset() - NewlinePrefix.size());
        m_errorText = QStringLiteral("Expression régulière incorrecte : ") + request.pattern + QStringLiteral("\n")
            + m_regex.errorString() + QStringLiteral(" (caractère ") + QString::number(offset + 1)
            + QStringLiteral(")");
        return;
    }
    m_regex.optimize();
    m_replacement = RegexReplacement(request.replacement, m_regex.captureCount());
}

QByteArray RegexSearch::replacementFor(const Occurrence& occurrence) const
{
    return m_replacement.expand(m_text, occurrence.groups);
}

qsizetype RegexSearch::Window::byteAt(qsizetype utf16) const
{
    auto after = std::upper_bound(anchors.begin(), anchors.end(), utf16,
                                  [](qsizetype value, const Anchor& anchor) { return value < anchor.utf16; });
    if (after == anchors.begin())
        return start + utf16;
    --after;
    return after->byte + (utf16 - after->utf16);
}

qsizetype RegexSearch::Window::utf16At(qsizetype byte) const
{
    auto after = std::upper_bound(anchors.begin(), anchors.end(), byte,
                                  [](qsizetype value, const Anchor& anchor) { return value < anchor.byte; });
    if (after == anchors.begin())
        return byte - start;
    --after;
    return after->utf16 + (byte - after->byte);
}

void RegexSearch::ensureWindow(qsizetype pos, qsizetype to)
{
    const qsizetype size = m_text.size();
    if (m_window.start >= 0 && m_window.start <= pos && (pos < m_window.end || m_window.end == size))
        return;
    const char* data = m_text.constData();
    m_window.start = Utf8Text::lineStart(data, pos);
    const qsizetype reach = std::max(pos, std::min(to, m_window.start + WindowBytes));
    m_window.end = Utf8Text::nextLineStart(data, size, reach);
    m_window.text.clear();
    m_window.text.reserve(m_window.end - m_window.start);
    m_window.anchors.clear();
    for (qsizetype i = m_window.start; i < m_window.end;) {
        const qsizetype other = Utf8Text::firstNonAscii(data, i, m_window.end);
        m_window.text.append(QLatin1String(data + i, other - i));
        if (other == m_window.end)
            break;
        int length = 0;
        const char32_t c = Utf8Text::decodeAt(data, size, other, &length);
        if (QChar::requiresSurrogates(c)) {
            m_window.text.append(QChar(QChar::highSurrogate(c)));
            m_window.text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            m_window.text.append(QChar(char16_t(c)));
        }
        i = other + length;
        m_window.anchors.push_back({m_window.text.size(), i});
    }
}

Occurrence RegexSearch::occurrenceOf(const QRegularExpressionMatch& match, qsizetype utf16Base) const
{
    Occurrence occurrence;
    const int count = m_regex.captureCount();
    occurrence.groups.reserve(count + 1);
    for (int group = 0; group <= count; ++group) {
        const qsizetype start = match.capturedStart(group);
        if (start < 0) {
            occurrence.groups.append(TextRange{-1, -1});
            continue;
        }
        occurrence.groups.append(
            TextRange{m_window.byteAt(utf16Base + start), m_window.byteAt(utf16Base + match.capturedEnd(group))});
    }
    occurrence.range = occurrence.groups.first();
    return occurrence;
}

std::optional<Occurrence> RegexSearch::findForward(qsizetype from, qsizetype to)
{
    if (!m_searchable || !m_valid)
        return std::nullopt;
    const char* data = m_text.constData();
    const qsizetype size = m_text.size();
    // The windows are decoded by this class, so they hold well-formed UTF-16
    // and need no checking before each match.
    constexpr auto MatchOptions = QRegularExpression::DontCheckSubjectStringMatchOption;

    for (qsizetype pos = from; pos <= to;) {
        ensureWindow(pos, to);
        const QStringView subject(m_window.text);
        const QRegularExpressionMatch match = m_regex.match(subject, m_window.utf16At(pos),
                                                            QRegularExpression::NormalMatch, MatchOptions);
        if (!match.hasMatch()) {
            if (m_window.end >= size || m_window.end > to)
                return std::nullopt;
            pos = m_window.end;
            continue;
        }

        const qsizetype start16 = match.capturedStart();
        const qsizetype end16 = match.capturedEnd();
        std::optional<Occurrence> found;
        if (std::any_of(subject.begin() + start16, subject.begin() + end16, isLineBreak)) {
            // Try again within the line where the match starts, alone.
            qsizetype lineStart16 = start16;
            while (lineStart16 > 0 && !isLineBreak(subject[lineStart16 - 1]))
                --lineStart16;
            qsizetype lineEnd16 = start16;
            while (lineEnd16 < subject.size() && !isLineBreak(subject[lineEnd16]))
                ++lineEnd16;
            const QRegularExpressionMatch inLine = m_regex.match(subject.mid(lineStart16, lineEnd16 - lineStart16),
                                                                 start16 - lineStart16, QRegularExpression::NormalMatch,
                                                                 MatchOptions);
            if (!inLine.hasMatch()) {
                // The match holds a line break, so this moves past it.
                pos = Utf8Text::nextLineStart(data, size, m_window.byteAt(start16));
                continue;
            }
            found = occurrenceOf(inLine, lineStart16);
        } else {
            found = occurrenceOf(match, 0);
        }

        const TextRange range = found->range;
        if (range.start > to)
            return std::nullopt;
        // A text that ends with a line break has no line after it: "$"
        // matches before that break, not again after it (as "^" does not).
        if (range.start >= size && size > 0 && Utf8Text::isLineBreak(data[size - 1]))
            return std::nullopt;
        if (range.end > to || Utf8Text::insideCrLf(data, size, range.start)
            || Utf8Text::insideCrLf(data, size, range.end)) {
            if (range.start >= size)
                return std::nullopt;
            pos = Utf8Text::nextCharStart(data, size, range.start);
            continue;
        }
        return found;
    }
    return std::nullopt;
}
