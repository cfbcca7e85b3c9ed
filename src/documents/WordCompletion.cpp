/*
 * Completes the identifier-like word before the caret in a SlotEditor. A version counter, raised
 * on every text change, tells candidates whether to gather the document's identifiers again or to
 * reuse the list it gathered before. The word from prefixStart to the caret is the prefix. Both
 * entry points rely on candidates: complete (on demand) inserts a single candidate or opens
 * Scintilla's list through showList, and characterAdded (automatic, on SCN_CHARADDED) only opens
 * the list. All positions are byte offsets into the UTF-8 text.
 */
#include "documents/WordCompletion.h"

#include "documents/SlotEditor.h"
#include "pascal/CompletionWords.h"

namespace {

using Sci = QsciScintillaBase;

// Only ASCII bytes count, so a byte of a multi-byte UTF-8 character always ends a word.
bool isWordByte(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

WordCompletion::WordCompletion(SlotEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    // m_version starts at 1 and m_gatheredVersion at 0, so the first call to candidates always
    // gathers. After that, any change makes the gathered words stale.
    connect(&m_editor, &QsciScintilla::textChanged, this, [this] { ++m_version; });
    connect(&m_editor, &QsciScintillaBase::SCN_CHARADDED, this, &WordCompletion::characterAdded);
}

// Walks back from the caret over word bytes. With "x := abc" and the caret after "c", the walk
// stops at "a", three bytes back.
long WordCompletion::prefixStart() const
{
    long start = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    while (start > 0 && isWordByte(int(m_editor.SendScintilla(Sci::SCI_GETCHARAT, start - 1))))
        --start;
    return start;
}

QStringList WordCompletion::candidates(bool typing)
{
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long start = prefixStart();
    QByteArray prefix(int(caret - start), Qt::Uninitialized);
    for (long i = start; i < caret; ++i)
        prefix[qsizetype(i - start)] = char(m_editor.SendScintilla(Sci::SCI_GETCHARAT, i));
    if (!prefix.isEmpty() && prefix[0] >= '0' && prefix[0] <= '9')
        return {}; // a number
    // The word also runs on past the caret to its end, so `typed` spans the whole word under the
    // caret, not just the prefix.
    long end = caret;
    while (isWordByte(int(m_editor.SendScintilla(Sci::SCI_GETCHARAT, end))))
        ++end;
    const TextRange typed{start, end};

    const bool pascal = m_editor.highlighter() == SlotEditor::Highlighter::Pascal;
    const auto syntax = pascal ? CompletionWords::Syntax::Pascal : CompletionWords::Syntax::C;
    const long length = m_editor.SendScintilla(Sci::SCI_GETLENGTH);
    // The reserved words, and while typing in a large document the words of
    // the caret's line as it is now, go beside what was gathered before.
    QStringList others = pascal ? CompletionWords::reservedWords() : QStringList();
    // The words are gathered again when the text has changed since the last gather. The exception
    // is typing in a text over GatherWhileTypingLimit bytes once a gather has been done. A 2 MB
    // document therefore still gathers on its first automatic list, but not on later keystrokes.
    const bool gather = m_version != m_gatheredVersion
        && !(typing && length > GatherWhileTypingLimit && m_gatheredVersion != 0);
    if (gather) {
        const auto* text = reinterpret_cast<const char*>(m_editor.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
        m_words = CompletionWords::identifiers({text, std::size_t(length)}, syntax, typed);
        m_gatheredVersion = m_version;
    } else if (m_version != m_gatheredVersion) {
        const long line = m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
        const long lineStart = m_editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long lineLength = m_editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, line) - lineStart;
        const auto* text = reinterpret_cast<const char*>(
            m_editor.SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), lineLength));
        others = CompletionWords::identifiers({text, std::size_t(lineLength)}, syntax,
                                              TextRange{start - lineStart, end - lineStart})
            + others;
    }
    // The prefix holds only ASCII word bytes, so Latin-1 decoding gives it exactly.
    return CompletionWords::candidates(QString::fromLatin1(prefix), m_words, others);
}

void WordCompletion::showList(long typedLength, const QStringList& words)
{
    // The list narrows as the word goes on being typed, regardless of case.
    m_editor.SendScintilla(Sci::SCI_AUTOCSETIGNORECASE, 1);
    m_editor.SendScintilla(Sci::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR, Sci::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // Scintilla sorts the list itself, so the words may come in any order. A blank can never occur
    // within a word, so it can serve as the separator.
    m_editor.SendScintilla(Sci::SCI_AUTOCSETORDER, Sci::SC_ORDER_PERFORMSORT);
    m_editor.SendScintilla(Sci::SCI_AUTOCSETAUTOHIDE, 1);
    m_editor.SendScintilla(Sci::SCI_AUTOCSETSEPARATOR, ' ');
    // typedLength tells Scintilla how many bytes before the caret the chosen word replaces.
    m_editor.SendScintilla(Sci::SCI_AUTOCSHOW, static_cast<unsigned long>(typedLength),
                           words.join(QLatin1Char(' ')).toLatin1().constData());
}

bool WordCompletion::complete()
{
    if (m_editor.isReadOnly())
        return false;
    const QStringList found = candidates(false);
    if (found.isEmpty())
        return false;
    const long start = prefixStart();
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    // With one candidate, only the bytes from the word's start to the caret are replaced, and the
    // caret is put right after the inserted word.
    if (found.size() == 1) {
        const QByteArray word = found.first().toLatin1();
        m_editor.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), caret);
        m_editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(word.size()), word.constData());
        m_editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(start + word.size()));
        return true;
    }
    showList(caret - start, found);
    return true;
}

void WordCompletion::characterAdded(int character)
{
    // Nothing happens while a list is already open, because Scintilla narrows that list itself as
    // characters are typed.
    if (!m_automatic || !isWordByte(character) || m_editor.SendScintilla(Sci::SCI_AUTOCACTIVE))
        return;
    const long caret = m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long start = prefixStart();
    // The list opens when the third word byte is typed: after "wri", caret minus start is 3, while
    // after "wr" it is 2 and nothing opens.
    if (caret - start < AutomaticThreshold)
        return;
    const QStringList found = candidates(true);
    // Nothing to offer but the word as it stands.
    if (found.isEmpty() || (found.size() == 1 && found.first().size() == caret - start))
        return;
    // Even a single longer candidate is only listed, not inserted, so that typing never has text
    // written over it unasked.
    showList(caret - start, found);
}

#include "moc_WordCompletion.cpp"
