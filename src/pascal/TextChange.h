// Plain positions and changes in an editor's text, counted in bytes of its
// UTF-8 form (SlotEditor::utf8Text). Code that walks a text snapshot without
// a widget (the search engines) and the editor that applies the result share
// these two records.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// The bytes from `start` up to, not including, `end`; start <= end.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    bool isEmpty() const { return start == end; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Replace the bytes of `range` by `text`.
struct TextChange {
    TextRange range;
    QByteArray text;

    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// Lists of them grow by moving bytes: a replace all makes hundreds of
// thousands.
Q_DECLARE_TYPEINFO(TextRange, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(TextChange, Q_RELOCATABLE_TYPE);
