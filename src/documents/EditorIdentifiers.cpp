/*
 * Marks each occurrence of the identifier at an empty caret within the lines on screen, widened by
 * MarginLines above and below. refresh finds the word around the caret, styles the text far enough
 * to trust its styles, and checks that the word is styled as an identifier. It then searches the
 * range for whole words and keeps only the hits styled as identifiers; show moves the indicator
 * from the old spans to the new ones. Refreshes run at once after a scroll, and otherwise as at
 * most one queued call once the paint is over.
 */
#include "documents/EditorIdentifiers.h"

#include "documents/PascalLexer.h"
#include "documents/SlotEditor.h"
#include "pascal/PascalTokenizer.h"

#include <QColor>

namespace {

using Sci = QsciScintillaBase;

bool isWordByte(int c)
{
    // Bytes from 0x80 up count as word bytes, so a UTF-8 letter stays inside its word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// Lines above and below the screen that are marked too, so that a small
// scroll shows marks at once.
constexpr long MarginLines = 20;

} // namespace

EditorIdentifiers::EditorIdentifiers(SlotEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    m_editor.SendScintilla(Sci::SCI_INDICSETSTYLE, Indicator, Sci::INDIC_ROUNDBOX);
    m_editor.SendScintilla(Sci::SCI_INDICSETFORE, Indicator, QColor(120, 120, 120));
    m_editor.SendScintilla(Sci::SCI_INDICSETALPHA, Indicator, 40);
    m_editor.SendScintilla(Sci::SCI_INDICSETOUTLINEALPHA, Indicator, 90);
    m_editor.SendScintilla(Sci::SCI_INDICSETUNDER, Indicator, 1);
    // As for the block pair: marked once the paint that told of the move is
    // over, at once when the view scrolled.
    connect(&m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (!m_highlight)
            return;
        if (updated & (Sci::SC_UPDATE_V_SCROLL | Sci::SC_UPDATE_H_SCROLL)) {
            refresh();
            return;
        }
        // m_refreshQueued keeps at most one refresh waiting, however many notifications arrive
        // before it runs.
        if (!(updated & (Sci::SC_UPDATE_CONTENT | Sci::SC_UPDATE_SELECTION)) || m_refreshQueued)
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

void EditorIdentifiers::setHighlight(bool on)
{
    if (on == m_highlight)
        return;
    m_highlight = on;
    if (on)
        refresh();
    else
        show({});
}

void EditorIdentifiers::refresh()
{
    if (!m_highlight)
        return;
    // A selection or a document without the Pascal lexer clears the marks.
    if (!qobject_cast<PascalLexer*>(m_editor.lexer()) || !m_editor.SendScintilla(Sci::SCI_GETSELECTIONEMPTY)) {
        show({});
        return;
    }
    const long length = m_editor.SendScintilla(Sci::SCI_GETLENGTH);
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    // Masked to a byte so that a high byte compares as 0x80 or above rather than as a negative
    // char.
    auto charAt = [&](long at) { return int(m_editor.SendScintilla(Sci::SCI_GETCHARAT, at)) & 0xff; };
    long start = caret;
    while (start > 0 && isWordByte(charAt(start - 1)))
        --start;
    long end = caret;
    while (end < length && isWordByte(charAt(end)))
        ++end;
    // An empty word, or one starting with a digit (a number), marks nothing.
    if (start == end || (charAt(start) >= '0' && charAt(start) <= '9')) {
        show({});
        return;
    }
    // Styled at least to the end of the lines marked.
    const long firstLine = std::max(0L, long(m_editor.SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE)) - MarginLines);
    const long docFirst = m_editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE, firstLine);
    const long docLast = m_editor.SendScintilla(Sci::SCI_DOCLINEFROMVISIBLE,
                                                firstLine + m_editor.SendScintilla(Sci::SCI_LINESONSCREEN)
                                                    + 2 * MarginLines);
    const long rangeStart = m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, docFirst);
    const long rangeEnd = m_editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, docLast);
    const long styled = m_editor.SendScintilla(Sci::SCI_GETENDSTYLED);
    // The caret's word may lie outside the screen range, so styling reaches the farther of the two
    // ends.
    if (styled < std::max(rangeEnd, end))
        m_editor.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(styled), std::max(rangeEnd, end));
    if (m_editor.SendScintilla(Sci::SCI_GETSTYLEAT, start) != PascalTokenizer::Identifier) {
        show({});
        return;
    }
    QByteArray name(int(end - start), Qt::Uninitialized);
    for (long at = start; at < end; ++at)
        name[int(at - start)] = char(charAt(at));

    QList<TextRange> spans;
    m_editor.SendScintilla(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_WHOLEWORD);
    // Starting at the nearer of the range and the word keeps the caret's own occurrence in the
    // search.
    for (long from = std::min(rangeStart, start); from < std::max(rangeEnd, end);) {
        m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), std::max(rangeEnd, end));
        const long found = m_editor.SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(name.size()),
                                                  name.constData());
        if (found < 0)
            break;
        const long foundEnd = m_editor.SendScintilla(Sci::SCI_GETTARGETEND);
        if (m_editor.SendScintilla(Sci::SCI_GETSTYLEAT, found) == PascalTokenizer::Identifier)
            spans << TextRange{found, foundEnd};
        // Moving at least one past the hit keeps the loop going forward even on an empty match.
        from = std::max(foundEnd, found + 1);
    }
    show(spans);
}

void EditorIdentifiers::show(const QList<TextRange>& spans)
{
    // Only an unchanged empty list is skipped; a non-empty list is refilled even when its spans
    // are equal.
    if (spans == m_highlighted && spans.isEmpty())
        return;
    m_editor.refillIndicator(Indicator, m_highlighted, spans);
    m_highlighted = spans;
}
