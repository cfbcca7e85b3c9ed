// Block matching in one SlotEditor, which owns it: the bracket or block pair
// at the caret, the jump to its other end, and the pair's highlight
// (indicator 8) kept up to date as the caret moves. A Pascal document is
// read through its lexer's block states (BlockMatcher); a C-syntax document
// matches its brackets only, by the editor's own brace matching.
#pragma once

#include "pascal/BlockCompletion.h"
#include "pascal/BlockMatcher.h"

#include <QList>
#include <QObject>

#include <optional>

class SlotEditor;

class EditorBlocks : public QObject {
    Q_OBJECT
public:
    static constexpr int PairIndicator = 8;
    // How many lines past what the editor has styled the highlight may style
    // to find a pair's end; the jump styles as far as it needs.
    static constexpr int HighlightLexAhead = 2000;

    explicit EditorBlocks(SlotEditor& editor);

    // The pair at the caret (BlockMatcher::matchAt's rules).
    std::optional<BlockPair> pairAtCaret(int lexAheadLines = BlockMatcher::Unbounded);
    // Moves the caret to the start of the other end of the pair at the caret
    // and shows it; false, with nothing moved, when there is no pair.
    bool goToMatch();

    // What Enter at `caret` writes in a Pascal document (BlockCompletion's
    // rules); nothing in a C-syntax one.
    std::optional<BlockCompletion::Completion> completionAtEnter(qsizetype caret, int indentWidth);

    // Highlights the pair at the caret from now on, or no longer.
    void setHighlight(bool on);
    bool highlight() const { return m_highlight; }
    // The spans highlighted now: none, or the pair's two ends.
    QList<TextRange> highlighted() const { return m_highlighted; }

    // Shows the pair at the caret now, when the highlight is on.
    void refresh();
    // The text's styles changed without an edit (another highlighter): the
    // pair is worked out again.
    void invalidate();

private:
    void show(const std::optional<BlockPair>& pair);

    SlotEditor& m_editor;
    bool m_highlight = false;
    bool m_refreshQueued = false;
    QList<TextRange> m_highlighted;
    // What the highlight was worked out for: the caret and the text's
    // version, so that a repaint or a scroll does not work it out again.
    qsizetype m_shownCaret = -1;
    quint64 m_shownVersion = 0;
    quint64 m_filledVersion = 0;
    quint64 m_version = 1;
};
