// A replace run over a text snapshot, with no widget: it walks the range in
// order, asks a callback about each occurrence until an answer asks to
// replace all, counts the occurrences it reached and returns the changes to
// make. The caller applies them (SlotEditor::applyChanges).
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

struct ReplaceOutcome {
    int reached = 0;                // occurrences reached, whatever the answer
    QList<TextChange> changes;      // in walking order, positions in the snapshot
    std::optional<Occurrence> last; // the last occurrence reached
    bool lastReplaced = false;
    bool cancelled = false;
};

// Asked about `occurrence` (positions in the snapshot); `decided` holds the
// changes decided before it, so that a caller showing the occurrence can
// make them first.
using ReplaceQuestion =
    std::function<TSynReplaceAction(const Occurrence& occurrence, const QList<TextChange>& decided)>;

// Walks `range` of the engine's text forward from its start or backward from
// its end. An empty occurrence right where the one before it ended is not
// one (as "x*" over "xa" gives two, not three), and the walk always moves on
// after an empty occurrence, so none is reached twice.
ReplaceOutcome runReplace(SearchEngine& engine, TextRange range, SearchDirection direction, const ReplaceQuestion& ask);
