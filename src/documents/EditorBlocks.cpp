#include "documents/EditorBlocks.h"

#include "documents/PascalLexer.h"
#include "documents/SlotEditor.h"

#include <QColor>

#include <vector>

namespace {

using Sci = QsciScintillaBase;

// The editor's lines for the matcher: their styles and bytes as the editor
// holds them, and the block states the Pascal lexer kept. Lines past what
// the editor has styled are styled on demand, at most `lexAhead` lines past
// where styling stood when the source was made.
class EditorBlockSource : public BlockSource {
public:
    EditorBlockSource(SlotEditor& editor, PascalLexer& lexer, int lexAhead)
        : m_editor(editor)
        , m_lexer(lexer)
        , m_lineCount(int(editor.SendScintilla(Sci::SCI_GETLINECOUNT)))
        , m_readyLine(styledLines())
        , m_lexLimit(lexAhead == BlockMatcher::Unbounded ? BlockMatcher::Unbounded : m_readyLine + lexAhead)
    {
    }

    int lineCount() const override { return m_lineCount; }
    int lineOf(qsizetype position) const override
    {
        return int(m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    }
    qsizetype lineStart(int line) const override
    {
        return m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    }

    bool prepare(int line) override
    {
        if (line <= m_readyLine)
            return true;
        if (line > m_lexLimit)
            return false;
        // Styled in chunks: each call of the editor's styling also redraws.
        constexpr int Chunk = 4096;
        const int target = std::min({m_lineCount - 1, line + Chunk, m_lexLimit});
        const long end = target + 1 < m_lineCount ? lineStart(target + 1) : m_editor.SendScintilla(Sci::SCI_GETLENGTH);
        m_editor.SendScintilla(Sci::SCI_COLOURISE,
                               static_cast<unsigned long>(m_editor.SendScintilla(Sci::SCI_GETENDSTYLED)), end);
        m_readyLine = styledLines();
        return line <= m_readyLine;
    }

    Line line(int line) override
    {
        const long start = long(lineStart(line));
        const long end = line + 1 < m_lineCount ? long(lineStart(line + 1))
                                                : m_editor.SendScintilla(Sci::SCI_GETLENGTH);
        const auto size = std::size_t(end - start);
        // The bytes where the editor holds them, and their styles given again
        // by the highlighter: a long line's styles would come out of the
        // editor one byte at a time.
        const auto* text = reinterpret_cast<const char*>(
            m_editor.SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), long(size)));
        if (!text)
            return Line{};
        m_styles.resize(size);
        m_lexer.styleLine(start, {text, size}, m_styles.data());
        return Line{{text, size}, m_styles.data()};
    }

    PascalBlocks::State stateAt(int line) const override { return m_lexer.lineBlocks(line).start; }
    std::uint8_t minDepth(int line) const override { return m_lexer.lineBlocks(line).minDepth; }

private:
    // The last line the editor has styled to its end.
    int styledLines() const
    {
        const long styled = m_editor.SendScintilla(Sci::SCI_GETENDSTYLED);
        if (styled >= m_editor.SendScintilla(Sci::SCI_GETLENGTH))
            return m_lineCount - 1;
        return int(m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled))) - 1;
    }

    SlotEditor& m_editor;
    PascalLexer& m_lexer;
    int m_lineCount;
    int m_readyLine;
    int m_lexLimit;
    std::vector<unsigned char> m_styles;
};

bool isBrace(int c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}

} // namespace

EditorBlocks::EditorBlocks(SlotEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    m_editor.SendScintilla(Sci::SCI_INDICSETSTYLE, PairIndicator, Sci::INDIC_STRAIGHTBOX);
    m_editor.SendScintilla(Sci::SCI_INDICSETFORE, PairIndicator, QColor(0, 120, 215));
    m_editor.SendScintilla(Sci::SCI_INDICSETALPHA, PairIndicator, 60);
    m_editor.SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, PairIndicator, 200);
    m_editor.SendScintilla(Sci::SCI_INDICSETUNDER, PairIndicator, 1);

    connect(&m_editor, &QsciScintilla::textChanged, this, [this] { ++m_version; });
    // The editor tells of a moved caret or changed text while it paints. A
    // scrolled view is painted whole, so the indicator may change at once;
    // otherwise it changes once the paint is over, since a change outside
    // the area being painted makes the editor paint everything twice more.
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!m_highlight || !(updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_SELECTION)))
            return;
        if (updated & (Sci::SC_UPDATE_V_SCROLL | Sci::SC_UPDATE_H_SCROLL)) {
            refresh();
            return;
        }
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refreshQueued = false;
                refresh();
            },
            Qt::QueuedConnection);
    });
}

std::optional<BlockPair> EditorBlocks::pairAtCaret(int lexAheadLines)
{
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (auto* lexer = qobject_cast<PascalLexer*>(m_editor.lexer())) {
        EditorBlockSource source(m_editor, *lexer, lexAheadLines);
        return BlockMatcher::matchAt(source, caret);
    }
    // Brackets only, the editor's way: after the caret, then before it. The
    // editor tells strings and comments by their styles.
    const long styled = m_editor.SendScintilla(Sci::SCI_GETENDSTYLED);
    if (styled < m_editor.SendScintilla(Sci::SCI_GETLENGTH))
        m_editor.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(styled), -1L);
    for (const long at : {caret, caret - 1}) {
        if (at < 0 || !isBrace(int(m_editor.SendScintilla(Sci::SCI_GETCHARAT, at))))
            continue;
        const long match = m_editor.SendScintilla(Sci::SCI_BRACEMATCH, static_cast<unsigned long>(at), 0L);
        if (match < 0)
            return std::nullopt;
        return BlockPair{TextRange{at, at + 1}, TextRange{match, match + 1}};
    }
    return std::nullopt;
}

std::optional<BlockCompletion::Completion> EditorBlocks::completionAtEnter(qsizetype caret, int indentWidth)
{
    auto* lexer = qobject_cast<PascalLexer*>(m_editor.lexer());
    if (!lexer)
        return std::nullopt;
    EditorBlockSource source(m_editor, *lexer, BlockMatcher::Unbounded);
    return BlockCompletion::atEnter(source, caret, indentWidth);
}

bool EditorBlocks::goToMatch()
{
    const std::optional<BlockPair> pair = pairAtCaret();
    if (!pair)
        return false;
    const long line = m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pair->match.start));
    // A folded block opens to show it.
    m_editor.SendScintilla(Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    m_editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pair->match.start));
    refresh();
    return true;
}

void EditorBlocks::setHighlight(bool on)
{
    if (on == m_highlight)
        return;
    m_highlight = on;
    m_shownCaret = -1;
    if (on)
        refresh();
    else
        show(std::nullopt);
}

void EditorBlocks::refresh()
{
    if (!m_highlight)
        return;
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (caret == m_shownCaret && m_version == m_shownVersion)
        return;
    m_shownCaret = caret;
    m_shownVersion = m_version;
    show(pairAtCaret(HighlightLexAhead));
}

void EditorBlocks::invalidate()
{
    ++m_version;
    refresh();
}

void EditorBlocks::show(const std::optional<BlockPair>& pair)
{
    QList<TextRange> spans;
    if (pair)
        spans = {pair->atCaret, pair->match};
    // Unchanged text keeps the indicator where it was filled.
    if (spans == m_highlighted && m_filledVersion == m_version)
        return;
    m_editor.refillIndicator(PairIndicator, m_highlighted, spans);
    m_highlighted = spans;
    m_filledVersion = m_version;
}

#include "moc_EditorBlocks.cpp"
