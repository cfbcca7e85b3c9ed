#include "documents/SlotEditor.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerpascal.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {

const QColor AssemblerColour(128, 0, 64);
const QColor CommentColour(64, 128, 128);
const QColor DirectiveColour(0, 221, 0);
const QColor KeywordColour(0, 0, 0);
const QColor NumberColour(221, 0, 0);
const QColor HexFloatColour(183, 0, 183);
const QColor StringColour(0, 0, 160);

bool hasLocalFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

QFont SlotEditor::editorFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10); // 13 pixels at 96 dots per inch; QScintilla takes point sizes
    return font;
}

SlotEditor::SlotEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    applySettings();
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (m_loading)
            return;
        updateGutterWidth();
        emit userChanged();
    });
    connect(this, &QsciScintilla::linesChanged, this, &SlotEditor::updateGutterWidth);
    // Lines edited by the user lose their trailing blanks once the caret has
    // left them (the text may not change inside a change notification, so the
    // lines are noted there and trimmed when the caret moves).
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int) {
        const QSet<int> edited = std::exchange(m_editedLines, {});
        for (int editedLine : edited) {
            if (editedLine == line)
                m_editedLines.insert(editedLine);
            else
                trimTrailingBlanksOfLine(editedLine);
        }
    });
    connect(this, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int modificationType, const char*, int, int, int, int, int, int, int) {
                if (m_loading || m_trimming || !(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
                    return;
                if (modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
                    return;
                m_editedLines.insert(int(SendScintilla(SCI_LINEFROMPOSITION, position)));
            });
}

void SlotEditor::applySettings()
{
    setUtf8(true);
    setFont(editorFont());
    setPaper(Qt::white);
    setHighlighter(Highlighter::Pascal);

    // Gutter with line numbers; its font and colour come with the
    // highlighter above.
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);

    // The horizontal scroll bar follows the longest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);

    // Editing options.
    setAutoIndent(true);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setIndentationsUseTabs(false);
    setTabWidth(8);
    setIndentationWidth(0); // indent to the tab width
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);

    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Backspace).toCombined());
    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Return).toCombined());
    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Enter).toCombined());
    removeKeyBinding(Qt::Key_F1);
}

void SlotEditor::removeKeyBinding(int key)
{
    QsciCommandSet* commands = standardCommands();
    while (QsciCommand* command = commands->boundTo(key)) {
        if (command->key() == key)
            command->setKey(0);
        else
            command->setAlternateKey(0);
    }
}

void SlotEditor::keyReleaseEvent(QKeyEvent* event)
{
    QsciScintilla::keyReleaseEvent(event);
    emit keyReleased();
}

void SlotEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QsciScintilla::mouseReleaseEvent(event);
    emit clicked();
}

void SlotEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void SlotEditor::dragMoveEvent(QDragMoveEvent* event)
{
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void SlotEditor::dropEvent(QDropEvent* event)
{
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        emit filesDropped(event->mimeData()->urls());
        return;
    }
    QsciScintilla::dropEvent(event);
}

QsciLexer* SlotEditor::makeLexer(Highlighter highlighter)
{
    const QFont font = editorFont();
    if (highlighter == Highlighter::Pascal) {
        auto* lexer = new QsciLexerPascal(this);
        lexer->setDefaultFont(font);
        lexer->setFont(font);
        lexer->setDefaultPaper(Qt::white);
        lexer->setPaper(Qt::white);
        for (int style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine})
            lexer->setColor(CommentColour, style);
        for (int style : {QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis})
            lexer->setColor(DirectiveColour, style);
        lexer->setColor(KeywordColour, QsciLexerPascal::Keyword);
        lexer->setColor(NumberColour, QsciLexerPascal::Number);
        lexer->setColor(HexFloatColour, QsciLexerPascal::HexNumber);
        for (int style : {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::Character, QsciLexerPascal::UnclosedString})
            lexer->setColor(StringColour, style);
        lexer->setColor(AssemblerColour, QsciLexerPascal::Asm);
        return lexer;
    }
    auto* lexer = new QsciLexerCPP(this);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    lexer->setDefaultPaper(Qt::white);
    lexer->setPaper(Qt::white);
    for (int style : {QsciLexerCPP::Comment, QsciLexerCPP::CommentLine, QsciLexerCPP::CommentDoc,
                      QsciLexerCPP::CommentLineDoc, QsciLexerCPP::CommentDocKeyword})
        lexer->setColor(CommentColour, style);
    lexer->setColor(DirectiveColour, QsciLexerCPP::PreProcessor);
    lexer->setColor(KeywordColour, QsciLexerCPP::Keyword);
    lexer->setColor(NumberColour, QsciLexerCPP::Number);
    for (int style : {QsciLexerCPP::DoubleQuotedString, QsciLexerCPP::SingleQuotedString,
                      QsciLexerCPP::UnclosedString, QsciLexerCPP::RawString, QsciLexerCPP::VerbatimString})
        lexer->setColor(StringColour, style);
    return lexer;
}

void SlotEditor::setHighlighter(Highlighter highlighter)
{
    // A new lexer restyles the whole text: keep the one in place when it is
    // already the right kind.
    if (lexer() && highlighter == m_highlighter)
        return;
    QsciLexer* old = lexer();
    m_highlighter = highlighter;
    setLexer(makeLexer(highlighter));
    delete old;
    // A lexer resets the margin font and colours: the gutter's small grey
    // line numbers go back on each change.
    QFont gutterFont(QStringLiteral("Terminal"));
    gutterFont.setStyleHint(QFont::Monospace);
    gutterFont.setPointSize(8);
    setMarginsFont(gutterFont);
    setMarginsForegroundColor(QColor(128, 128, 128));
    m_gutterDigits = 0;
    updateGutterWidth();
}

void SlotEditor::updateGutterWidth()
{
    int digits = 2;
    for (int count = lines(); count >= 100; count /= 10)
        ++digits;
    if (digits == m_gutterDigits)
        return;
    m_gutterDigits = digits;
    // Two pixels before the numbers, a few after.
    setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

void SlotEditor::loadUtf8(const QByteArray& utf8)
{
    m_loading = true;
    const bool wasReadOnly = isReadOnly();
    SendScintilla(SCI_SETREADONLY, 0);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // APPENDTEXT takes a length, so NUL bytes are loaded too (SETTEXT stops at the first).
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETREADONLY, wasReadOnly ? 1 : 0);
    m_editedLines.clear();
    m_documentModified = false;
    m_loading = false;
    updateGutterWidth();
}

QByteArray SlotEditor::utf8Text() const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long length = self->SendScintilla(SCI_GETLENGTH);
    const char* data = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    return QByteArray(data, length);
}

void SlotEditor::clearAll()
{
    loadUtf8(QByteArray());
}

int SlotEditor::caretLine() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

int SlotEditor::caretColumn() const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long position = self->SendScintilla(SCI_GETCURRENTPOS);
    const long column = self->SendScintilla(SCI_COUNTCHARACTERS, self->SendScintilla(SCI_POSITIONFROMLINE, self->SendScintilla(SCI_LINEFROMPOSITION, position)), position);
    const long virtualSpace = self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
    return int(column + virtualSpace) + 1;
}

void SlotEditor::setCaretLineAndByteColumn(int line, int byteColumn)
{
    const int lineCount = int(SendScintilla(SCI_GETLINECOUNT));
    const int lineIndex = std::clamp(line, 1, std::max(1, lineCount)) - 1;
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, lineIndex);
    const long lineEnd = SendScintilla(SCI_GETLINEENDPOSITION, lineIndex);
    long position = lineStart + std::max(0, byteColumn - 1);
    position = std::min(position, lineEnd);
    // Never land inside a multi-byte character.
    position = SendScintilla(SCI_POSITIONBEFORE, SendScintilla(SCI_POSITIONAFTER, position));
    if (position > lineEnd)
        position = lineEnd;
    SendScintilla(SCI_GOTOPOS, position);
    SendScintilla(SCI_SCROLLCARET);
}

void SlotEditor::trimTrailingBlanksOfLine(int line)
{
    if (isReadOnly() || line < 0 || line >= lines())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long trimmed = end;
    while (trimmed > start) {
        const int ch = int(SendScintilla(SCI_GETCHARAT, trimmed - 1));
        if (ch != ' ' && ch != '\t')
            break;
        --trimmed;
    }
    if (trimmed == end)
        return;
    m_trimming = true;
    SendScintilla(SCI_SETTARGETRANGE, trimmed, end);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(0), "");
    m_trimming = false;
}

// ---------------------------------------------------------------------------
// Search and replace

TextRange SlotEditor::selectionRange() const
{
    auto* self = const_cast<SlotEditor*>(this);
    return TextRange{self->SendScintilla(SCI_GETSELECTIONSTART), self->SendScintilla(SCI_GETSELECTIONEND)};
}

qsizetype SlotEditor::caretPosition() const
{
    return const_cast<SlotEditor*>(this)->SendScintilla(SCI_GETCURRENTPOS);
}

void SlotEditor::selectFromTo(qsizetype anchor, qsizetype caret)
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto anchorAt = static_cast<unsigned long>(std::clamp<long>(long(anchor), 0, length));
    const long caretAt = std::clamp<long>(long(caret), 0, length);
    SendScintilla(SCI_SETSEL, anchorAt, caretAt);
    SendScintilla(SCI_SCROLLRANGE, anchorAt, caretAt);
}

void SlotEditor::setCaretPosition(qsizetype position)
{
    const long length = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(std::clamp<long>(long(position), 0, length)));
}

void SlotEditor::lineAndColumnAt(qsizetype position, int* line, int* column) const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long lineIndex = self->SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = self->SendScintilla(SCI_POSITIONFROMLINE, lineIndex);
    if (line)
        *line = int(lineIndex) + 1;
    if (column)
        *column = int(self->SendScintilla(SCI_COUNTCHARACTERS, lineStart, long(position))) + 1;
}

qsizetype SlotEditor::positionAt(int line, int column) const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long lineCount = self->SendScintilla(SCI_GETLINECOUNT);
    const long lineIndex = std::clamp<long>(line - 1, 0, std::max<long>(0, lineCount - 1));
    const long lineStart = self->SendScintilla(SCI_POSITIONFROMLINE, lineIndex);
    const long lineEnd = self->SendScintilla(SCI_GETLINEENDPOSITION, lineIndex);
    if (column <= 1)
        return lineStart;
    // POSITIONRELATIVE gives 0 when the count runs past the text's end.
    const long position = self->SendScintilla(SCI_POSITIONRELATIVE, lineStart, long(column - 1));
    return position <= lineStart || position > lineEnd ? lineEnd : position;
}

QPoint SlotEditor::screenPointAt(qsizetype position) const
{
    auto* self = const_cast<SlotEditor*>(this);
    const int x = int(self->SendScintilla(SCI_POINTXFROMPOSITION, 0UL, long(position)));
    const int y = int(self->SendScintilla(SCI_POINTYFROMPOSITION, 0UL, long(position)));
    return viewport()->mapToGlobal(QPoint(x, y));
}

int SlotEditor::textLineHeight() const
{
    return int(const_cast<SlotEditor*>(this)->SendScintilla(SCI_TEXTHEIGHT, 0));
}

bool SlotEditor::applyChanges(const QList<TextChange>& changes)
{
    if (isReadOnly())
        return false;
    if (changes.isEmpty())
        return true;
    QList<TextChange> sorted = changes;
    std::sort(sorted.begin(), sorted.end(),
              [](const TextChange& a, const TextChange& b) { return a.range.start < b.range.start; });
    const qsizetype spanStart = sorted.first().range.start;
    const qsizetype spanEnd = sorted.last().range.end;

    // One replacement of the whole span: the editor does its line and undo
    // book-keeping once, rather than once per change.
    const char* current = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(spanStart), long(spanEnd - spanStart)));
    qsizetype size = spanEnd - spanStart;
    for (const TextChange& change : sorted)
        size += change.text.size() - change.range.length();
    QByteArray span;
    span.reserve(size);
    qsizetype copied = spanStart;
    for (const TextChange& change : sorted) {
        span.append(current + (copied - spanStart), change.range.start - copied);
        span.append(change.text);
        copied = change.range.end;
    }

    // Replacements are not typing: the lines they touch keep their trailing
    // blanks, as the trimmer's own edits do.
    const QScopedValueRollback notTyping(m_trimming, true);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(spanStart), long(spanEnd));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(span.size()), span.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}
