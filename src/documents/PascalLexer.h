// The editor's Pascal highlighter: styles the ranges the editor asks for with
// PascalTokenizer and takes every style's look from the colour scheme. Owned
// by the SlotEditor it is set on. Lines are styled whole, and as each line is
// styled its block structure is read too (PascalBlocks): the state at its
// start and its least depth are kept for the block matcher and, when folding
// is on, give the line its fold level.
#pragma once

#include "pascal/PascalBlocks.h"
#include "pascal/PascalTokenizer.h"

#include <Qsci/qscilexercustom.h>

#include <string>
#include <string_view>
#include <vector>

class PascalLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit PascalLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;

    using QsciLexer::defaultColor;
    using QsciLexer::defaultFont;
    using QsciLexer::defaultPaper;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    // Styles [start, end), widened to whole lines, in one call to the editor.
    // The editor asks from the start of the first line left unstyled, so an
    // edit restyles from its own line; the state there comes from the style
    // of the line break before it, and the block state from what was kept
    // for that line. The editor is given styles from the last byte in that
    // line that kept its style and leaves the scan in a known state, while
    // the line is read whole for its blocks.
    void styleText(int start, int end) override;

    struct LineBlocks {
        PascalBlocks::State start; // at the line's start
        std::uint8_t minDepth = 0; // the least depth on the line
    };
    // What was read of `line`; valid for the lines the editor has styled
    // (its end of styling is past the line's end).
    LineBlocks lineBlocks(int line) const
    {
        return std::size_t(line) < m_lines.size() ? m_lines[std::size_t(line)] : LineBlocks{};
    }

    // The styles of the line starting at `lineStart`, whose bytes are `text`, as
    // styleText gives them: computed again from the state at the line's
    // start, which is cheaper than fetching a long line's styles from the
    // editor. The line before must be styled.
    void styleLine(long lineStart, std::string_view text, unsigned char* styles) const;

    // Fold levels are given to the lines styled from now on: blocks and
    // comments over several lines fold. The caller restyles the text.
    void setFolding(bool on) { m_folding = on; }
    bool folding() const { return m_folding; }

private:
    // The last long line styled: the tokenizer's state at its start, its
    // bytes, and the styles that these two give, which styleLine hands out
    // again rather than read the line once more.
    static constexpr std::size_t LongLine = 64 * 1024;
    struct StyledLine {
        PascalTokenizer::State state = PascalTokenizer::State::Code;
        std::string text;
        std::vector<unsigned char> styles;
    };

    std::vector<LineBlocks> m_lines;
    StyledLine m_longLine;
    bool m_folding = false;
};
