/*
 * Builds the parts the two engines share on top of the subclass's findFirst: creation, the forward
 * walk, and the forward and backward searches. create clamps the subject into the text and returns
 * null when a regular expression fails. The walk and findForward call findFirst again and again
 * from a moving start. findBackward reads blocks of whole lines by walking them forward and keeps
 * the last block and its last answer in m_block, so a backward run reads each block only once.
 */
#include "search/SearchEngine.h"

#include "platform/Utf8Text.h"
#include "search/PlainSearch.h"
#include "search/RegexSearch.h"

#include <algorithm>

namespace {

// Backward searches read blocks of whole lines of about this size from the
// end, so that an occurrence near the end is found without reading the rest.
constexpr qsizetype BackwardBlockBytes = 256 * 1024;

} // namespace

std::unique_ptr<SearchEngine> SearchEngine::create(const SearchRequest& request, QByteArray text, PatternError* error)
{
    const qsizetype size = text.size();
    return create(request, std::move(text), TextRange{0, size}, error);
}

std::unique_ptr<SearchEngine> SearchEngine::create(const SearchRequest& request, QByteArray text, TextRange subject,
                                                   PatternError* error)
{
    // A subject {-5,900} over 100 bytes becomes {0,100}; its end is never below its start.
    subject.start = std::clamp<qsizetype>(subject.start, 0, text.size());
    subject.end = std::clamp<qsizetype>(subject.end, subject.start, text.size());
    if (!request.regularExpression)
        return std::make_unique<PlainSearch>(request, std::move(text), subject);
    auto engine = std::make_unique<RegexSearch>(request, std::move(text), subject);
    if (!engine->isValid()) {
        if (error)
            *error = engine->error();
        return nullptr;
    }
    return engine;
}

SearchEngine::SearchEngine(QByteArray text, TextRange subject)
    : m_text(std::move(text))
    , m_subject(subject)
{
}

void SearchEngine::skipLineAt(qsizetype position)
{
    const char* data = m_text.constData();
    int line = 0;
    for (qsizetype i = 0; i < position; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= m_text.size() || data[i + 1] != '\n')))
            ++line;
    }
    // The list stays sorted and free of duplicates, so callers get each line once, in text order.
    if (!m_skippedLines.contains(line)) {
        m_skippedLines.append(line);
        std::sort(m_skippedLines.begin(), m_skippedLines.end());
    }
}

std::optional<Occurrence> SearchEngine::walkNext(Walk& walk)
{
    return walkWithin(walk, m_subject.end);
}

std::optional<Occurrence> SearchEngine::walkWithin(Walk& walk, qsizetype startLimit)
{
    const char* data = m_text.constData();
    // The loop repeats only when an empty occurrence touching the previous one is dropped.
    while (walk.from <= startLimit) {
        std::optional<Occurrence> found = findFirst(std::max(walk.from, m_subject.start), startLimit);
        if (!found) {
            // Moving past startLimit makes every later call with the same limit return nothing at
            // once.
            walk.from = startLimit + 1;
            return std::nullopt;
        }
        const TextRange at = found->range;
        if (at.isEmpty()) {
            // After an empty occurrence the walk moves on one UTF-8 character; at the subject's
            // end it steps past it, which stops the loop.
            walk.from = at.start < m_subject.end ? Utf8Text::nextCharStart(data, m_subject.end, at.start)
                                                 : m_subject.end + 1;
            // For "x*" over "xa": "x" at {0,1} sets touching to 1, the empty match at 1 is
            // dropped, and the empty match at 2 is returned.
            if (at.start == walk.touching)
                continue;
            // Only an empty occurrence right at a non-empty one's end is dropped, so touching is
            // cleared once another is returned.
            walk.touching = -1;
        } else {
            walk.from = at.end;
            walk.touching = at.end;
        }
        return found;
    }
    return std::nullopt;
}

std::optional<Occurrence> SearchEngine::findNext(TextRange range, SearchDirection direction)
{
    range.start = std::clamp(range.start, m_subject.start, m_subject.end);
    range.end = std::clamp(range.end, range.start, m_subject.end);
    return direction == SearchDirection::Forward ? findForward(range) : findBackward(range);
}

std::optional<Occurrence> SearchEngine::findForward(TextRange range)
{
    const char* data = m_text.constData();
    for (qsizetype from = range.start; from <= range.end;) {
        std::optional<Occurrence> found = findFirst(from, range.end);
        if (!found || found->range.end <= range.end)
            return found;
        // It runs past the range: one that starts later may not.
        if (found->range.start >= range.end)
            return std::nullopt;
        // For range {0,10} and a match at {8,12}, the search retries from the character after 8,
        // because a later start might still end by 10.
        from = Utf8Text::nextCharStart(data, range.end, found->range.start);
    }
    return std::nullopt;
}

void SearchEngine::readBlock(qsizetype start, qsizetype end)
{
    m_block.start = start;
    m_block.end = end;
    m_block.occurrences.clear();
    // The cached answer indexes the old block's list, so it is cleared.
    m_block.lastAnswer = -1;
    Walk walk = walkFrom(start);
    while (std::optional<Occurrence> found = walkWithin(walk, end))
        m_block.occurrences.append(std::move(*found));
}

std::optional<Occurrence> SearchEngine::findBackward(TextRange range)
{
    const char* data = m_text.constData();
    qsizetype end = range.end;
    while (true) {
        // A cached block is reused when it spans end.
        if (!(m_block.start >= 0 && m_block.start <= end && end <= m_block.end)) {
            // For end 1,000,000 and a subject starting at 0, reach is 737,856; the block then
            // starts at that line's start.
            const qsizetype reach = std::max(m_subject.start, end - BackwardBlockBytes);
            readBlock(std::max(m_subject.start, Utf8Text::lineStart(data, reach)), end);
        }
        // The last occurrence of the block that ends by `end`; the walk's
        // occurrences follow one another, so their ends rise. A backward run
        // asks next for the one before the last answer: look there first.
        const QList<Occurrence>& found = m_block.occurrences;
        auto endsBy = [&](qsizetype i) { return found[i].range.end <= end; };
        // Tries the previous answer's index first and checks that it is still the boundary for
        // end; if not, it falls back to a binary search.
        qsizetype after = m_block.lastAnswer;
        if (!(after >= 1 && after <= found.size() && endsBy(after - 1) && (after == found.size() || !endsBy(after)))) {
            after = std::upper_bound(found.begin(), found.end(), end,
                                     [](qsizetype value, const Occurrence& o) { return value < o.range.end; })
                - found.begin();
        }
        if (after > 0) {
            m_block.lastAnswer = after - 1;
            const Occurrence& last = found[after - 1];
            // Starts rise with the walk as well, so when this one starts before range.start no
            // earlier one qualifies.
            if (last.range.start < range.start)
                return std::nullopt;
            return last;
        }
        // The block already reaches back to range.start and holds nothing ending by end, so no
        // occurrence exists.
        if (m_block.start <= range.start)
            return std::nullopt;
        end = m_block.start;
        // The block before this one ends at this one's start, a line start:
        // its occurrences all end by it.
        m_block.start = -1;
    }
}
