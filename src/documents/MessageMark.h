// A mark the compiler's messages put on a line of the document: its kind and
// the message, as the editor's margin shows it (MessageMarks).
#pragma once

#include <QString>

enum class MarkKind { Error, Warning, Note }; // the most serious first

struct MessageMark {
    int line = 0; // 1-based
    MarkKind kind = MarkKind::Error;
    QString text; // the message, shown as the mark's tooltip

    friend bool operator==(const MessageMark&, const MessageMark&) = default;
};
