// Block completion: Enter at the end of a line that opens a `begin`,
// `repeat`, `case`, `record` or `try` block not closed yet writes its closer
// (`end;`, `until ;`) on a line of its own, with an indented line between
// for the caret. A block counts as closed when its match (BlockMatcher's
// rules) stands at no less indentation than the line that opens it: a
// match further left belongs to an enclosing block still being written.
#pragma once

#include "pascal/BlockMatcher.h"
#include "pascal/TextChange.h"

#include <optional>

namespace BlockCompletion {

struct Completion {
    TextChange change;   // at the caret: the line break, the caret's line and the closer's
    qsizetype caret = 0; // on the line between, indented
};

// What Enter at `caret` inserts instead of a plain line break; nothing when
// the rest of the caret's line is not blank or no block is left open on it
// before the caret. `indentWidth` is how far the line between is indented
// past the opening line.
std::optional<Completion> atEnter(BlockSource& source, qsizetype caret, int indentWidth);

} // namespace BlockCompletion
