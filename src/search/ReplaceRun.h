// A replace run over a text snapshot, with no widget: it walks the range in
// order, asks a callback about each occurrence until an answer asks to
// replace all, counts the occurrences it reached and decides the changes to
// make. The caller makes them in the editor as the run goes (so that the
// user sees each one before the next question), and the run keeps the
// arithmetic that takes a position of the snapshot to the text as changed
// so far.
#pragma once

#include "search/SearchEngine.h"

#include <functional>

// The answer about one occurrence.
enum TSynReplaceAction {
    raCancel,     // end the run at once
    raSkip,       // leave this occurrence, go on
    raReplace,    // replace it, go on
    raReplaceAll, // replace it and every later one without asking again
};

class ReplaceRun {
public:
    // Asked about `occurrence` (positions in the snapshot).
    using Question = std::function<TSynReplaceAction(const Occurrence& occurrence)>;

    // Over `range` of the engine's text, forward from its start or backward
    // from its end; a backward run meets the occurrences of a forward one
    // over the same range in reverse order, so both give the same text.
    ReplaceRun(SearchEngine& engine, TextRange range, SearchDirection direction);

    // Walks the range to its end or to a cancel, asking `ask` about each
    // occurrence until an answer asks to replace all.
    void run(const Question& ask);

    int reached() const { return m_reached; } // occurrences reached, whatever the answer
    bool cancelled() const { return m_cancelled; }
    // The changes decided, in walking order, positions in the snapshot.
    const QList<TextChange>& changes() const { return m_changes; }
    // The last occurrence reached, and whether it was replaced.
    const std::optional<Occurrence>& last() const { return m_last; }
    bool lastReplaced() const { return m_lastReplaced; }
    // The index in changes() of the change made for the occurrence answered
    // "replace all", or -1.
    int replaceAllChange() const { return m_replaceAllChange; }

    // The changes decided and not taken yet, at their positions in the text
    // as the changes taken before them left it; from now on they count as
    // made. Taken while asking, they let the user see every change decided
    // before the question.
    QList<TextChange> takeUnmade();
    // Where `range` of the snapshot lies in the text as changed by the
    // changes taken: a range that no change covers, which the walk has not
    // passed yet (the occurrence asked about, the last one reached).
    TextRange nowAt(TextRange range) const;
    // Where the text of taken change `index` lies now.
    TextRange changeNowAt(int index) const;

private:
    SearchEngine& m_engine;
    TextRange m_range;
    bool m_forward = true;
    int m_reached = 0;
    bool m_cancelled = false;
    QList<TextChange> m_changes;
    std::optional<Occurrence> m_last;
    bool m_lastReplaced = false;
    int m_replaceAllChange = -1;
    int m_taken = 0;             // changes handed out by takeUnmade
    qsizetype m_takenGrowth = 0; // how much they lengthened the text
};
