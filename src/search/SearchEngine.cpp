#include "search/SearchEngine.h"

#include "search/PlainSearch.h"
#include "search/RegexSearch.h"
#include "search/Utf8Text.h"

namespace {

// Backward searches scan blocks of whole lines of about this size from the
// end, so that an occurrence near the end is found without reading the rest.
constexpr qsizetype BackwardBlockBytes = 256 * 1024;

} // namespace

std::unique_ptr<SearchEngine> SearchEngine::create(const SearchRequest& request, QByteArray text, QString* errorText)
{
    if (!request.regularExpression)
        return std::make_unique<PlainSearch>(request, std::move(text));
    auto engine = std::make_unique<RegexSearch>(request, std::move(text));
    if (!engine->isValid()) {
        if (errorText)
            *errorText = engine->errorText();
        return nullptr;
    }
    return engine;
}

std::optional<Occurrence> SearchEngine::findNext(TextRange range, SearchDirection direction)
{
    const qsizetype size = m_text.size();
    const qsizetype from = std::clamp<qsizetype>(range.start, 0, size);
    const qsizetype to = std::clamp<qsizetype>(range.end, from, size);
    return direction == SearchDirection::Forward ? findForward(from, to) : findBackward(from, to);
}

std::optional<Occurrence> SearchEngine::findBackward(qsizetype from, qsizetype to)
{
    const char* data = m_text.constData();
    const qsizetype size = m_text.size();
    qsizetype limit = to;
    while (true) {
        const qsizetype blockStart = std::max(from,
                                              Utf8Text::lineStart(data, std::max(from, limit - BackwardBlockBytes)));
        // Occurrences never span a line break and every block after the first
        // ends at a line start, so the block's occurrences end within it.
        std::optional<Occurrence> best;
        qsizetype pos = blockStart;
        while (std::optional<Occurrence> found = findForward(pos, limit)) {
            best = found;
            const qsizetype next = found->range.isEmpty() ? Utf8Text::nextCharStart(data, size, found->range.start)
                                                          : found->range.end;
            // An empty occurrence at the text's end leaves nowhere to go.
            if (next <= found->range.start || next > limit)
                break;
            pos = next;
        }
        if (best) {
            // Overlapping occurrences may start after the last one found
            // stepwise but before its end: the last of those wins.
            while (true) {
                const qsizetype next = Utf8Text::nextCharStart(data, size, best->range.start);
                if (next <= best->range.start || next > limit)
                    break;
                std::optional<Occurrence> later = findForward(next, limit);
                if (!later)
                    break;
                best = later;
            }
            return best;
        }
        if (blockStart <= from)
            return std::nullopt;
        limit = blockStart;
    }
}
