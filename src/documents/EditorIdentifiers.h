// The identifier under the caret, lightly marked wherever the same
// identifier occurs in the lines shown (indicator 9): whole words only,
// compared as Pascal does (without regard to case), never inside a comment,
// a string or a directive, which the Pascal lexer's styles tell apart. One
// SlotEditor owns it; a C-syntax document marks nothing. Only the lines on
// screen are marked, so that a caret move costs the same in a long text as
// in a short one.
#pragma once

#include "pascal/TextChange.h"

#include <QList>
#include <QObject>

class SlotEditor;

class EditorIdentifiers : public QObject {
    Q_OBJECT
public:
    static constexpr int Indicator = 9;

    explicit EditorIdentifiers(SlotEditor& editor);

    void setHighlight(bool on);
    bool highlight() const { return m_highlight; }
    // The spans marked now, in text order.
    QList<TextRange> highlighted() const { return m_highlighted; }
    // Marks the identifier at the caret now, when the highlight is on.
    void refresh();

private:
    void show(const QList<TextRange>& spans);

    SlotEditor& m_editor;
    bool m_highlight = false;
    bool m_refreshQueued = false;
    QList<TextRange> m_highlighted;
};
