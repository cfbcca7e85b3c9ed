// Which units of a program's `uses` clauses drive the screen themselves
// (cursor moves, colours, raw keys): such a program needs a real terminal,
// not a page that shows text line by line. Read with the tokenizer, so a
// unit named in a comment or a string never counts.
#pragma once

#include <QString>

#include <string_view>

// The first unit of a `uses` clause of the UTF-8 source `text` that drives
// the screen ("crt", "ncrt", "video", "keyboard", "mouse", "graph", ...),
// spelled as the source spells it; empty when none does. A dotted name
// ("System.Console.Crt") counts by its last part.
QString screenUnitUsed(std::string_view text);
