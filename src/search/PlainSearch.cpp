/*
 * Finds the pattern in a UTF-8 byte buffer, either exactly or case-folded. With match case, memmem
 * runs over the raw bytes. Otherwise the constructor folds the pattern into characters and builds
 * its failure table. When that folding is ASCII, it also makes a byte needle that is scanned for
 * by its rarest byte. findFolded searches ASCII stretches on their bytes, decodes and folds only
 * the lines holding other characters, and relies on nextNonAscii's cached span so that each byte
 * is classified once. Every candidate passes accepts, the whole-word test, before it is returned.
 */
#include "search/PlainSearch.h"

#include "platform/Utf8Text.h"

#include <QChar>

#include <string.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {

char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

// How rare a (folded) byte is in source text, higher for rarer: letters by
// their frequency in English and code, blanks and common punctuation least.
int rarity(unsigned char c)
{
    // Letters rank from 10 to 35 by position in this string: 'e' gets 10 and 'z' gets 35.
    static constexpr std::string_view lettersByFrequency = "etaoinsrlhdcumpfgybwvkxjqz";
    const std::size_t letter = lettersByFrequency.find(char(c));
    if (letter != std::string_view::npos)
        return 10 + int(letter);
    if (c == ' ' || c == '\t')
        return 0;
    if (std::string_view(";,.():=").find(char(c)) != std::string_view::npos)
        return 5;
    if (c == '_')
        return 15;
    if (c >= '0' && c <= '9')
        return 25;
    return 30;
}

// The first position of [from, to) whose byte ORed with `orMask` equals
// `target`, or -1; eight bytes at a time.
qsizetype findMaskedByte(const unsigned char* text, qsizetype from, qsizetype to, unsigned char target,
                         unsigned char orMask)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    // Multiplying by Ones copies a byte into all eight lanes, so x has a zero byte exactly where
    // the text byte ORed with orMask equals target; e.g. 'Q' (0x51) ORed with 0x20 gives 'q'
    // (0x71).
    const quint64 pattern = Ones * target;
    const quint64 mask = Ones * orMask;
    qsizetype pos = from;
    for (; pos + 8 <= to; pos += 8) {
        quint64 word;
        std::memcpy(&word, text + pos, sizeof word);
        const quint64 x = (word | mask) ^ pattern;
        // The lowest flagged byte is a real zero byte of x.
        const quint64 zero = (x - Ones) & ~x & Highs;
        if (zero)
            return pos + qCountTrailingZeroBits(zero) / 8;
    }
    // The fewer than eight bytes left after the word loop are checked one at a time.
    for (; pos < to; ++pos) {
        if ((text[pos] | orMask) == target)
            return pos;
    }
    return -1;
}

} // namespace

PlainSearch::PlainSearch(const SearchRequest& request, QByteArray text, TextRange subject)
    : SearchEngine(std::move(text), subject)
    , m_replacement(request.replacement.toUtf8())
    , m_caseSensitive(request.caseSensitive)
    , m_wholeWords(request.wholeWords)
{
    const QString& pattern = request.pattern;
    // When this is false, findFirst reports no occurrence at all.
    m_searchable = !pattern.isEmpty() && !pattern.contains(u'\n') && !pattern.contains(u'\r');
    for (int byte = 0; byte < 256; ++byte)
        m_fold[byte] = static_cast<unsigned char>(byte);
    if (!m_searchable)
        return;

    if (m_caseSensitive) {
        m_needle = pattern.toUtf8();
        m_longestMatch = m_needle.size();
        return;
    }
    // Only ASCII letters fold in the byte table, because the byte comparison runs only over ASCII
    // text.
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        m_fold[byte] = static_cast<unsigned char>(byte - 'A' + 'a');
    bool ascii = true;
    for (char32_t c : pattern.toUcs4()) {
        m_folded.push_back(fold(c));
        ascii = ascii && m_folded.back() < 0x80;
    }
    // Simple folding maps one character to one character, so an occurrence of n folded characters
    // takes at most 4n UTF-8 bytes.
    m_longestMatch = 4 * qsizetype(m_folded.size());
    m_foldedNext.assign(m_folded.size(), 0);
    // m_foldedNext[i] is the length of the longest proper prefix of m_folded[0..i] that is also
    // its suffix; for "abab" the table is 0, 0, 1, 2.
    for (std::size_t i = 1, k = 0; i < m_folded.size(); ++i) {
        while (k > 0 && m_folded[i] != m_folded[k])
            k = std::size_t(m_foldedNext[k - 1]);
        if (m_folded[i] == m_folded[k])
            ++k;
        m_foldedNext[i] = int(k);
    }
    // A non-ASCII folding leaves m_needle empty, so findBytes returns -1 and only decoded lines
    // can hold an occurrence.
    if (ascii) {
        for (char32_t c : m_folded)
            m_needle.append(static_cast<char>(c));
        for (qsizetype j = 0; j < m_needle.size(); ++j) {
            const auto c = static_cast<unsigned char>(m_needle[j]);
            // A strict comparison keeps the first of equally rare bytes; for "print" the anchor is
            // 'p' at offset 0 (rarity 24, against 'r' 17, 'n' 15, 'i' 14 and 't' 11).
            if (j == 0 || rarity(c) > rarity(m_anchor)) {
                m_anchorOffset = j;
                m_anchor = c;
            }
        }
        // ORing 0x20 lets 'A' and 'a' both hit a lowercase anchor, while a non-letter anchor must
        // match exactly; the full m_fold comparison confirms every hit.
        m_anchorFold = m_anchor >= 'a' && m_anchor <= 'z' ? 0x20 : 0;
    }
}

QByteArray PlainSearch::replacementFor(const Occurrence&) const
{
    return m_replacement;
}

bool PlainSearch::accepts(qsizetype start, qsizetype end) const
{
    return !m_wholeWords || Utf8Text::isWholeWord(m_text.constData(), m_text.size(), start, end);
}

qsizetype PlainSearch::findBytes(qsizetype from, qsizetype to) const
{
    const qsizetype n = m_needle.size();
    if (n == 0 || to - from < n)
        return -1;
    const auto* text = reinterpret_cast<const unsigned char*>(m_text.constData());
    if (m_caseSensitive) {
        const void* found = memmem(text + from, std::size_t(to - from), m_needle.constData(), std::size_t(n));
        return found ? static_cast<const unsigned char*>(found) - text : -1;
    }
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.constData());
    // The anchor may lie only where the whole needle still fits before `to`; with to 100, n 5 and
    // offset 2, anchors run up to 97, so anchorTo is 98.
    const qsizetype anchorTo = to - n + m_anchorOffset + 1;
    for (qsizetype pos = from + m_anchorOffset; pos < anchorTo;) {
        const qsizetype anchor = findMaskedByte(text, pos, anchorTo, m_anchor, m_anchorFold);
        if (anchor < 0)
            return -1;
        const qsizetype start = anchor - m_anchorOffset;
        qsizetype j = 0;
        while (j < n && m_fold[text[start + j]] == needle[j])
            ++j;
        if (j == n)
            return start;
        // On a mismatch the scan resumes one byte past the failed anchor.
        pos = anchor + 1;
    }
    return -1;
}

qsizetype PlainSearch::nextNonAscii(qsizetype pos, qsizetype limit)
{
    const char* data = m_text.constData();
    // When pos lies outside the known span, the span restarts at pos; when it lies inside and
    // reading stopped short of a non-ASCII byte, it is extended from m_asciiTo up to `limit`.
    if (m_asciiFrom < 0 || pos < m_asciiFrom || pos > m_asciiTo) {
        m_asciiFrom = pos;
        m_asciiTo = Utf8Text::firstNonAscii(data, pos, limit);
        m_asciiStop = m_asciiTo < limit;
    } else if (!m_asciiStop && m_asciiTo < limit) {
        m_asciiTo = Utf8Text::firstNonAscii(data, m_asciiTo, limit);
        m_asciiStop = m_asciiTo < limit;
    }
    return std::min(m_asciiTo, limit);
}

std::optional<Occurrence> PlainSearch::findFoldedInLine(qsizetype from, qsizetype to, qsizetype startLimit) const
{
    // A walk over the folded characters that never steps back (Knuth, Morris
    // and Pratt), with the byte offsets of the last characters in a ring.
    const char* data = m_text.constData();
    const std::size_t n = m_folded.size();
    // Each slot holds the byte offset of a character; once n characters match, the first one was
    // read n characters ago, at slot (index - n) mod (n + 1).
    std::vector<qsizetype> starts(n + 1);
    std::size_t matched = 0;
    std::size_t index = 0; // characters read
    for (qsizetype pos = from; pos < to;) {
        int length = 0;
        const char32_t c = fold(Utf8Text::decodeAt(data, to, pos, &length));
        starts[index % (n + 1)] = pos;
        pos += length;
        ++index;
        while (matched > 0 && c != m_folded[matched])
            matched = std::size_t(m_foldedNext[matched - 1]);
        if (c == m_folded[matched])
            ++matched;
        if (matched < n)
            continue;
        const qsizetype start = starts[(index - n) % (n + 1)];
        // Occurrences are found in order of their ends, and each spans n characters, so their
        // starts come in order too; one starting too late means every later one does.
        if (start > startLimit)
            return std::nullopt;
        if (accepts(start, pos))
            return Occurrence{TextRange{start, pos}, {}};
        // A rejected occurrence falls back through the failure table, so overlapping occurrences
        // are still found.
        matched = std::size_t(m_foldedNext[n - 1]);
    }
    return std::nullopt;
}

std::optional<Occurrence> PlainSearch::findFirst(qsizetype from, qsizetype startLimit)
{
    if (!m_searchable)
        return std::nullopt;
    const qsizetype end = m_subject.end;
    if (m_caseSensitive) {
        const qsizetype n = m_needle.size();
        for (qsizetype pos = from;;) {
            // Capping the end at startLimit + n keeps any found start at or before startLimit.
            const qsizetype found = findBytes(pos, std::min(end, startLimit + n));
            if (found < 0)
                return std::nullopt;
            if (accepts(found, found + n))
                return Occurrence{TextRange{found, found + n}, {}};
            pos = found + 1;
        }
    }
    return findFolded(from, startLimit);
}

std::optional<Occurrence> PlainSearch::findFolded(qsizetype from, qsizetype startLimit)
{
    // Lines of ASCII on their bytes, each line holding other characters
    // decoded and folded. Past startLimit plus the longest occurrence no
    // character can belong to an occurrence that starts in time.
    const char* data = m_text.constData();
    const qsizetype end = m_subject.end;
    // Any byte past reach belongs only to occurrences that start after startLimit.
    const qsizetype reach = std::min(end, startLimit + m_longestMatch);
    const qsizetype n = m_needle.size();
    for (qsizetype pos = from; pos <= startLimit && pos < end;) {
        const qsizetype other = nextNonAscii(pos, reach);
        // The lines before the one holding `other` are ASCII.
        qsizetype lineFrom = other;
        // When other equals reach, the whole span is ASCII and the byte search covers all of it.
        if (other < reach) {
            while (lineFrom > pos && !Utf8Text::isLineBreak(data[lineFrom - 1]))
                --lineFrom;
        }
        for (qsizetype at = pos; n > 0;) {
            const qsizetype found = findBytes(at, std::min(lineFrom, startLimit + n));
            if (found < 0)
                break;
            if (accepts(found, found + n))
                return Occurrence{TextRange{found, found + n}, {}};
            at = found + 1;
        }
        // Nothing else can start in time: there is no non-ASCII line before reach, or it begins
        // past startLimit.
        if (other >= reach || lineFrom > startLimit)
            return std::nullopt;
        const qsizetype lineTo = Utf8Text::lineEnd(data, end, other);
        if (std::optional<Occurrence> found = findFoldedInLine(lineFrom, lineTo, startLimit))
            return found;
        // The next round starts at this line's end, where nextNonAscii's cached span is reused or
        // restarted.
        pos = lineTo;
    }
    return std::nullopt;
}
