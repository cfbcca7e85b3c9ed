#include "search/ReplaceRun.h"

#include "platform/Utf8Text.h"

ReplaceRun::ReplaceRun(SearchEngine& engine, TextRange range, SearchDirection direction)
    : m_engine(engine)
    , m_forward(direction == SearchDirection::Forward)
{
    const TextRange subject = engine.subject();
    m_range.start = std::clamp(range.start, subject.start, subject.end);
    m_range.end = std::clamp(range.end, m_range.start, subject.end);
}

void ReplaceRun::run(const Question& ask)
{
    bool replaceAll = false;
    // False when the run ends here.
    auto reach = [&](Occurrence&& found) {
        ++m_reached;
        const TSynReplaceAction answer = replaceAll ? raReplaceAll : ask(found);
        if (answer == raCancel) {
            m_last = std::move(found);
            m_lastReplaced = false;
            m_cancelled = true;
            return false;
        }
        const bool replace = answer == raReplace || answer == raReplaceAll;
        if (answer == raReplaceAll && !replaceAll)
            m_replaceAllChange = int(m_changes.size());
        replaceAll = replaceAll || answer == raReplaceAll;
        if (replace)
            m_changes.append(TextChange{found.range, m_engine.replacementFor(found)});
        m_last = std::move(found);
        m_lastReplaced = replace;
        return true;
    };

    if (m_forward) {
        SearchEngine::Walk walk = m_engine.walkFrom(m_range.start);
        while (std::optional<Occurrence> found = m_engine.walkNext(walk)) {
            // The walk's occurrences follow one another: past the range's
            // end, so are all the later ones.
            if (found->range.end > m_range.end || !reach(std::move(*found)))
                return;
        }
        return;
    }

    const char* data = m_engine.text().constData();
    TextRange rest = m_range;
    while (std::optional<Occurrence> found = m_engine.findNext(rest, SearchDirection::Backward)) {
        const TextRange at = found->range;
        // The walk moves on one character after an empty occurrence, so the
        // one before it ends before that character.
        const bool atStart = at.start <= rest.start;
        rest.end = at.isEmpty() && !atStart ? Utf8Text::previousCharStart(data, rest.start, at.start) : at.start;
        if (!reach(std::move(*found)) || (at.isEmpty() && atStart))
            return;
    }
}

QList<TextChange> ReplaceRun::takeUnmade()
{
    QList<TextChange> fresh = m_changes.mid(m_taken);
    // Forward, every change taken lies before the new ones; backward, after.
    const qsizetype shift = m_forward ? m_takenGrowth : 0;
    for (TextChange& change : fresh) {
        m_takenGrowth += change.text.size() - change.range.length();
        change.range.start += shift;
        change.range.end += shift;
    }
    m_taken = int(m_changes.size());
    return fresh;
}

TextRange ReplaceRun::nowAt(TextRange range) const
{
    const qsizetype shift = m_forward ? m_takenGrowth : 0;
    return TextRange{range.start + shift, range.end + shift};
}

TextRange ReplaceRun::changeNowAt(int index) const
{
    const TextChange& change = m_changes[index];
    qsizetype shift = 0;
    // The changes taken that lie before it: the earlier ones forward, the
    // later ones backward.
    const int first = m_forward ? 0 : index + 1;
    const int last = m_forward ? index : m_taken;
    for (int i = first; i < last; ++i)
        shift += m_changes[i].text.size() - m_changes[i].range.length();
    const qsizetype start = change.range.start + shift;
    return TextRange{start, start + change.text.size()};
}
