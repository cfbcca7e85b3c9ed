// The comment toggle's rule over plain lines: "// " goes at the start of
// every line, or "//" (with one blank after it, when there is one) comes off
// every line when all of them start with it. Pascal and resource scripts
// both comment with "//".
#pragma once

#include "pascal/TextChange.h"

#include <QByteArray>
#include <QList>

namespace LineComments {

struct Line {
    qsizetype start = 0; // where the line starts in the text
    QByteArray text;     // the line without its line break
};

// The changes that comment out, or uncomment, `lines`.
QList<TextChange> toggle(const QList<Line>& lines);

// Where `position` stands once `changes` (in text order, not overlapping)
// are made; a position inside replaced text goes to the replacement's start.
qsizetype mapPosition(qsizetype position, const QList<TextChange>& changes);

} // namespace LineComments
