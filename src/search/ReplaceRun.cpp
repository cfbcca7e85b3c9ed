#include "search/ReplaceRun.h"

#include "search/Utf8Text.h"

ReplaceOutcome runReplace(SearchEngine& engine, TextRange range, SearchDirection direction, const ReplaceQuestion& ask)
{
    ReplaceOutcome outcome;
    const char* data = engine.text().constData();
    const qsizetype size = engine.text().size();
    range.start = std::clamp<qsizetype>(range.start, 0, size);
    range.end = std::clamp<qsizetype>(range.end, range.start, size);
    const bool forward = direction == SearchDirection::Forward;
    bool replaceAll = false;
    // Where the last non-empty occurrence ended (forward) or started
    // (backward): no empty occurrence may sit there.
    qsizetype touching = -1;
    TextRange rest = range;

    while (true) {
        std::optional<Occurrence> found = engine.findNext(rest, direction);
        if (!found)
            break;
        const TextRange at = found->range;
        const bool empty = at.isEmpty();
        if (forward)
            rest.start = empty ? Utf8Text::nextCharStart(data, size, at.start) : at.end;
        else
            rest.end = empty ? (at.start > rest.start ? Utf8Text::previousCharStart(data, 0, at.start) : -1) : at.start;
        const bool stop = forward ? rest.start > rest.end || (empty && at.start >= size) : rest.end < rest.start;
        if (empty && at.start == touching) {
            if (stop)
                break;
            continue;
        }
        touching = empty ? -1 : (forward ? at.end : at.start);

        ++outcome.reached;
        const TSynReplaceAction answer = replaceAll ? raReplaceAll : ask(*found, outcome.changes);
        if (answer == raCancel) {
            outcome.last = std::move(found);
            outcome.lastReplaced = false;
            outcome.cancelled = true;
            break;
        }
        const bool replace = answer == raReplace || answer == raReplaceAll;
        replaceAll = replaceAll || answer == raReplaceAll;
        if (replace)
            outcome.changes.append(TextChange{at, engine.replacementFor(*found)});
        outcome.last = std::move(found);
        outcome.lastReplaced = replace;
        if (stop)
            break;
    }
    return outcome;
}
