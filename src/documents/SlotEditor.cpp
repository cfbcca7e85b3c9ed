#include "documents/SlotEditor.h"

#include "documents/StyledText.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>

#include "documents/ColourScheme.h"
#include "documents/EditorBlocks.h"
#include "documents/EditorBookmarks.h"
#include "documents/EditorIdentifiers.h"
#include "documents/EditorMarkers.h"
#include "documents/MessageMarks.h"
#include "documents/PascalLexer.h"
#include "documents/WordCompletion.h"
#include "pascal/LineComments.h"
#include "platform/Utf8Text.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstring>

namespace {

constexpr int EditedLineMarker = EditorMarker::EditedLine;
constexpr int EditedLineMask = 1 << EditedLineMarker;
constexpr int SymbolMarkers = symbolMarginMarkers();
constexpr int SymbolMarginWidth = 16;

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
    return ColourScheme::fontOf(ColourScheme::Plain);
}

SlotEditor::SlotEditor(QWidget* parent)
    : QsciScintilla(parent)
{
    applySettings();
    m_blocks = new EditorBlocks(*this);
    m_messageMarks = new MessageMarks(*this);
    m_completion = new WordCompletion(*this);
    m_identifiers = new EditorIdentifiers(*this);
    m_bookmarks = new EditorBookmarks(*this);
    connect(this, &QsciScintilla::textChanged, this, [this] {
        // Trimming blanks is no change of the user's: the saved text already
        // left them out.
        if (m_loading || m_trimming)
            return;
        updateGutterWidth();
        emit userChanged();
    });
    connect(this, &QsciScintilla::linesChanged, this, &SlotEditor::updateGutterWidth);
    // Lines edited by the user lose their trailing blanks once the caret has
    // left them (the text may not change inside a change notification, so the
    // lines are marked there and trimmed when the caret moves). The editor's
    // caret report compares positions, and a trim can bring the caret of the
    // next line to the position last reported: the update itself says when
    // the caret moved.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_SELECTION)
            trimEditedLinesBut(int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))));
    });
    connect(this, &QsciScintilla::SCN_MODIFIED, this,
            [this](int position, int modificationType, const char* text, int length, int linesAdded, int, int, int, int,
                   int) {
                followUndoHistory(position, modificationType, text, length);
                if (m_loading || m_trimming || m_replacing
                    || !(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
                    return;
                if (modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO))
                    return;
                const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
                const int last = (modificationType & SC_MOD_INSERTTEXT)
                    ? int(SendScintilla(SCI_LINEFROMPOSITION, position + length))
                    : first;
                Q_UNUSED(linesAdded);
                markEditedLines(first, last);
            });
}

void SlotEditor::applySettings()
{
    setUtf8(true);
    setFont(editorFont());
    setPaper(QColor(ColourScheme::Paper));
    setHighlighter(Highlighter::Pascal);

    // Gutter with line numbers; its font and colour come with the
    // highlighter above.
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginType(SymbolMargin, QsciScintilla::SymbolMargin);
    setMarginMarkerMask(SymbolMargin, SymbolMarkers);
    setMarginWidth(SymbolMargin, 0);
    setMarginWidth(FoldMargin, 0);

    // The horizontal scroll bar follows the longest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // The layouts of all the lines on screen are kept, not only the caret
    // line's: a long line is then not laid out again whenever another line
    // is painted after it.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);

    // Editing options.
    setAutoIndent(true);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setIndentationsUseTabs(false);
    setTabWidth(8);
    setIndentationWidth(0); // indent to the tab width
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);

    SendScintilla(SCI_MARKERDEFINE, EditedLineMarker, SC_MARK_EMPTY);

    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Backspace).toCombined());
    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Return).toCombined());
    removeKeyBinding(QKeyCombination(Qt::SHIFT, Qt::Key_Enter).toCombined());
    removeKeyBinding(Qt::Key_F1);

    setUpScrollHint();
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

void SlotEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        const QPoint at = event->position().toPoint();
        const long position = SendScintilla(SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(at.x()),
                                            long(at.y()));
        if (position >= 0) {
            event->accept();
            setCaretPosition(position);
            emit declarationClicked(position);
            return;
        }
    }
    QsciScintilla::mousePressEvent(event);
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
    if (highlighter == Highlighter::Pascal)
        return new PascalLexer(this); // its looks come from the scheme itself

    auto* lexer = new QsciLexerCPP(this);
    const StyleLook& plain = ColourScheme::Plain;
    lexer->setDefaultFont(ColourScheme::fontOf(plain));
    lexer->setDefaultColor(QColor(plain.foreground));
    lexer->setDefaultPaper(QColor(ColourScheme::Paper));
    // Every style plain first (the lexer's own defaults differ), then the
    // scheme's looks.
    lexer->setFont(ColourScheme::fontOf(plain));
    lexer->setColor(QColor(plain.foreground));
    lexer->setPaper(QColor(ColourScheme::Paper));
    for (const StyleLook& look : ColourScheme::CSyntaxLooks) {
        for (int style : {look.style, look.style + ColourScheme::CSyntaxInactiveOffset}) {
            lexer->setColor(QColor(look.foreground), style);
            lexer->setFont(ColourScheme::fontOf(look), style);
        }
    }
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
    QsciLexer* lexer = makeLexer(highlighter);
    if (auto* pascal = qobject_cast<PascalLexer*>(lexer))
        pascal->setFolding(m_folding);
    setLexer(lexer);
    delete old;
    // Control characters are drawn as blobs in a style of their own that no
    // lexer sets up: left without a font, it took whichever of the editor's
    // fonts the component happened to hold first, so that their width
    // changed from one editor to the next. They take the text's font.
    const QFont plain = editorFont();
    SendScintilla(SCI_STYLESETFONT, STYLE_CONTROLCHAR, plain.family().toUtf8().constData());
    SendScintilla(SCI_STYLESETSIZE, STYLE_CONTROLCHAR, plain.pointSize());
    // A lexer resets the margin font and colours: the gutter's small grey
    // line numbers go back on each change.
    QFont gutterFont(QStringLiteral("Terminal"));
    gutterFont.setStyleHint(QFont::Monospace);
    gutterFont.setPointSize(8);
    setMarginsFont(gutterFont);
    setMarginsForegroundColor(QColor(128, 128, 128));
    m_gutterDigits = 0;
    updateGutterWidth();
    if (m_blocks)
        m_blocks->invalidate();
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

void SlotEditor::updateSymbolMargin()
{
    const bool used = SendScintilla(SCI_MARKERNEXT, 0L, long(SymbolMarkers)) >= 0;
    setMarginWidth(SymbolMargin, used ? SymbolMarginWidth : 0);
}

void SlotEditor::setFolding(bool on)
{
    if (on == m_folding)
        return;
    m_folding = on;
    if (auto* pascal = qobject_cast<PascalLexer*>(lexer()))
        pascal->setFolding(on);
    if (on) {
        QsciScintilla::setFolding(QsciScintilla::BoxedTreeFoldStyle, FoldMargin);
    } else {
        QsciScintilla::setFolding(QsciScintilla::NoFoldStyle, FoldMargin);
        SendScintilla(SCI_FOLDALL, SC_FOLDACTION_EXPAND);
    }
    // Styled again from the top as it is shown, which gives the fold levels.
    SendScintilla(SCI_STARTSTYLING, 0UL, 0L);
    viewport()->update();
}

bool SlotEditor::toggleLineComments()
{
    if (isReadOnly())
        return false;
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long start = std::min(anchor, caret);
    const long end = std::max(anchor, caret);
    const int firstLine = int(SendScintilla(SCI_LINEFROMPOSITION, start));
    int lastLine = int(SendScintilla(SCI_LINEFROMPOSITION, end));
    // A selection that ends at a line's start leaves that line out.
    if (lastLine > firstLine && SendScintilla(SCI_POSITIONFROMLINE, lastLine) == end)
        --lastLine;
    QList<LineComments::Line> lines;
    for (int line = firstLine; line <= lastLine; ++line) {
        const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long length = SendScintilla(SCI_GETLINEENDPOSITION, line) - lineStart;
        const auto* bytes = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), length));
        lines.append({lineStart, QByteArray(bytes, length)});
    }
    const QList<TextChange> changes = LineComments::toggle(lines);
    if (!applyChanges(changes))
        return false;
    // The same lines stay selected, from the first one's start; a caret
    // alone keeps its place in its line's text.
    if (start == end) {
        setCaretPosition(LineComments::mapPosition(caret, changes));
    } else {
        const qsizetype from = lines.first().start;
        const qsizetype to = LineComments::mapPosition(end, changes);
        if (caret < anchor)
            selectFromTo(to, from);
        else
            selectFromTo(from, to);
    }
    return true;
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
    // Placing the caret lays its line out. Styled first, that line need not
    // be laid out again at the first paint, which in a long line is most of
    // the cost of opening the file.
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);
    SendScintilla(SCI_COLOURISE, 0UL, lineCount > 1 ? SendScintilla(SCI_POSITIONFROMLINE, 1UL) : long(utf8.size()));
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETREADONLY, wasReadOnly ? 1 : 0);
    // A new text keeps no marks of the old (clearing the text would gather
    // them all on the first line).
    SendScintilla(SCI_MARKERDELETEALL, -1);
    m_messageMarks->clear();
    updateSymbolMargin();
    m_untrimmedEdits = 0;
    m_redoSteps.clear();
    m_loading = false;
    setDocumentModified(false);
    updateGutterWidth();
}

void SlotEditor::setDocumentModified(bool modified)
{
    if (m_documentModified == modified)
        return;
    m_documentModified = modified;
    emit documentModifiedChanged(modified);
}

void SlotEditor::reloadUtf8(const QByteArray& utf8)
{
    m_loading = true;
    const bool wasReadOnly = isReadOnly();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int caretLine = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    const int caretColumn = int(caret - SendScintilla(SCI_POSITIONFROMLINE, caretLine));
    const long firstVisible = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    SendScintilla(SCI_SETREADONLY, 0);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_TARGETWHOLEDOCUMENT);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SETREADONLY, wasReadOnly ? 1 : 0);
    SendScintilla(SCI_MARKERDELETEALL, EditedLineMarker);
    m_untrimmedEdits = 0;
    m_redoSteps.clear();
    setCaretLineAndByteColumn(caretLine + 1, caretColumn + 1);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, firstVisible);
    m_loading = false;
    setDocumentModified(false);
    // The compiler's marks stood on lines of the text replaced.
    m_messageMarks->clear();
    updateGutterWidth();
}

QByteArray SlotEditor::utf8Text() const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long length = self->SendScintilla(SCI_GETLENGTH);
    // Copied in the two parts on either side of the buffer's gap, which
    // stays where the typing is: asking for the whole text in one piece
    // would move it, and typing near the top of a large text would then
    // move all of it back at the next key.
    const long gap = std::clamp(long(self->SendScintilla(SCI_GETGAPPOSITION)), 0L, length);
    QByteArray text(length, Qt::Uninitialized);
    if (gap > 0)
        std::memcpy(text.data(), reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, 0, gap)),
                    std::size_t(gap));
    if (length > gap)
        std::memcpy(text.data() + gap,
                    reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, gap, length - gap)),
                    std::size_t(length - gap));
    return text;
}

void SlotEditor::clearAll()
{
    loadUtf8(QByteArray());
}

int SlotEditor::caretLine() const
{
    // Not getCursorPosition(), which also counts the caret's column by asking
    // the editor once per character before it: in a long line, for every key.
    auto* self = const_cast<SlotEditor*>(this);
    return int(self->SendScintilla(SCI_LINEFROMPOSITION, self->SendScintilla(SCI_GETCURRENTPOS))) + 1;
}

int SlotEditor::caretColumn() const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long position = self->SendScintilla(SCI_GETCURRENTPOS);
    const long column = self->SendScintilla(SCI_COUNTCHARACTERS,
                                            self->SendScintilla(SCI_POSITIONFROMLINE,
                                                                self->SendScintilla(SCI_LINEFROMPOSITION, position)),
                                            position);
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
    // Never land inside a multi-byte character. At the line's end there is
    // none to land in; stepping back from the end of the text would go to
    // the line before an empty last line.
    if (position < lineEnd)
        position = SendScintilla(SCI_POSITIONBEFORE, SendScintilla(SCI_POSITIONAFTER, position));
    SendScintilla(SCI_ENSUREVISIBLEENFORCEPOLICY, lineIndex);
    SendScintilla(SCI_GOTOPOS, position);
    SendScintilla(SCI_SCROLLCARET);
}

void SlotEditor::markEditedLines(int firstLine, int lastLine)
{
    for (int line = firstLine; line <= lastLine; ++line) {
        if (SendScintilla(SCI_MARKERGET, line) & EditedLineMask)
            continue;
        SendScintilla(SCI_MARKERADD, line, EditedLineMarker);
        ++m_untrimmedEdits;
    }
}

long SlotEditor::endWithoutTrailingBlanks(int line) const
{
    auto* self = const_cast<SlotEditor*>(this);
    const long start = self->SendScintilla(SCI_POSITIONFROMLINE, line);
    long end = self->SendScintilla(SCI_GETLINEENDPOSITION, line);
    while (end > start) {
        const int ch = int(self->SendScintilla(SCI_GETCHARAT, end - 1));
        if (ch != ' ' && ch != '\t')
            break;
        --end;
    }
    return end;
}

void SlotEditor::trimEditedLinesBut(int caretLine)
{
    if (m_untrimmedEdits == 0 || isReadOnly() || m_textHolds > 0)
        return;
    QList<int> lines;
    for (long line = SendScintilla(SCI_MARKERNEXT, 0L, EditedLineMask); line >= 0;
         line = SendScintilla(SCI_MARKERNEXT, line + 1, EditedLineMask))
        lines.append(int(line));
    // Markers of lines that were joined or deleted are gone with them.
    m_untrimmedEdits = int(lines.size());
    m_trimming = true;
    // One undo step for all.
    bool stepOpen = false;
    // From the last line up, so that no trim moves a line still to come.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const int line = *it;
        if (line == caretLine)
            continue;
        SendScintilla(SCI_MARKERDELETE, line, EditedLineMarker);
        --m_untrimmedEdits;
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        const long trimmed = endWithoutTrailingBlanks(line);
        if (trimmed == end)
            continue;
        if (!stepOpen) {
            SendScintilla(SCI_BEGINUNDOACTION);
            stepOpen = true;
        }
        SendScintilla(SCI_SETTARGETRANGE, trimmed, end);
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(0), "");
    }
    if (stepOpen)
        SendScintilla(SCI_ENDUNDOACTION);
    m_trimming = false;
}

SlotEditor::TextHold::TextHold(SlotEditor& editor)
    : m_editor(editor)
{
    ++m_editor.m_textHolds;
}

SlotEditor::TextHold::~TextHold()
{
    if (--m_editor.m_textHolds > 0)
        return;
    const long caret = m_editor.SendScintilla(SCI_GETCURRENTPOS);
    m_editor.trimEditedLinesBut(int(m_editor.SendScintilla(SCI_LINEFROMPOSITION, caret)));
}

void SlotEditor::followUndoHistory(int position, int modificationType, const char* text, int length)
{
    if (!(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    if (modificationType & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) {
        m_stepOnlyBlanks = m_stepOnlyBlanks && onlyTrailingBlanks(position, modificationType, text, length);
        return;
    }
    // A change of its own ends what can be redone.
    m_redoSteps.clear();
}

bool SlotEditor::onlyTrailingBlanks(int position, int modificationType, const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            return false;
    }
    // What follows the change on its line is blank too.
    const long from = (modificationType & SC_MOD_INSERTTEXT) ? position + length : position;
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, from));
    for (long at = from; at < end; ++at) {
        const int ch = int(SendScintilla(SCI_GETCHARAT, at));
        if (ch != ' ' && ch != '\t')
            return false;
    }
    return true;
}

void SlotEditor::undo()
{
    // Undo goes on over steps that only take trailing blanks away or bring
    // them back (the trims, blanks typed at a line's end, an indentation
    // alone) to one that changes what the user sees; redo brings the same
    // steps back together.
    if (isReadOnly())
        return;
    int steps = 0;
    while (isUndoAvailable()) {
        m_stepOnlyBlanks = true;
        QsciScintilla::undo();
        ++steps;
        if (!m_stepOnlyBlanks)
            break;
    }
    if (steps > 0)
        m_redoSteps.append(steps);
}

void SlotEditor::redo()
{
    if (isReadOnly() || !isRedoAvailable())
        return;
    if (!m_redoSteps.isEmpty()) {
        for (int steps = m_redoSteps.takeLast(); steps > 0 && isRedoAvailable(); --steps)
            QsciScintilla::redo();
        return;
    }
    while (isRedoAvailable()) {
        m_stepOnlyBlanks = true;
        QsciScintilla::redo();
        if (!m_stepOnlyBlanks)
            break;
    }
}

QByteArray SlotEditor::textForSaving() const
{
    const QByteArray text = utf8Text();
    if (m_untrimmedEdits == 0)
        return text;
    auto* self = const_cast<SlotEditor*>(this);
    QByteArray out;
    out.reserve(text.size());
    long copied = 0;
    for (long line = self->SendScintilla(SCI_MARKERNEXT, 0L, EditedLineMask); line >= 0;
         line = self->SendScintilla(SCI_MARKERNEXT, line + 1, EditedLineMask)) {
        const long trimmed = endWithoutTrailingBlanks(int(line));
        const long end = self->SendScintilla(SCI_GETLINEENDPOSITION, line);
        out.append(text.constData() + copied, trimmed - copied);
        copied = end;
    }
    out.append(text.constData() + copied, text.size() - copied);
    return out;
}

void SlotEditor::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && completeBlockAtEnter()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && smartTab()) {
        event->accept();
        return;
    }
    // The editor's own undo and redo keys go through undo() and redo(), which
    // take a trim together with the edit it follows.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key() | modifiers.toInt();
    for (const auto& [command, act] :
         {std::pair{QsciCommand::Undo, &SlotEditor::undo}, std::pair{QsciCommand::Redo, &SlotEditor::redo}}) {
        const QsciCommand* bound = standardCommands()->find(command);
        if (bound && key != 0 && (key == bound->key() || key == bound->alternateKey())) {
            event->accept();
            (this->*act)();
            return;
        }
    }
    QsciScintilla::keyPressEvent(event);
}

bool SlotEditor::completeBlockAtEnter()
{
    if (!m_blockCompletion || isReadOnly() || m_highlighter != Highlighter::Pascal
        || SendScintilla(SCI_GETSELECTIONS) != 1 || !SendScintilla(SCI_GETSELECTIONEMPTY)
        || SendScintilla(SCI_AUTOCACTIVE))
        return false;
    const std::optional<BlockCompletion::Completion> completion = m_blocks->completionAtEnter(SendScintilla(
                                                                                                  SCI_GETCURRENTPOS),
                                                                                              2);
    if (!completion || !applyChanges({completion->change}))
        return false;
    setCaretPosition(completion->caret);
    return true;
}

bool SlotEditor::smartTab()
{
    if (isReadOnly() || SendScintilla(SCI_GETSELECTIONS) != 1 || !SendScintilla(SCI_GETSELECTIONEMPTY))
        return false;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long virtualSpace = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
    const long column = SendScintilla(SCI_GETCOLUMN, caret) + virtualSpace;
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, caret));
    for (int above = line - 1; above >= 0; --above) {
        const long target = nextWordStartColumn(above, column);
        if (target < 0)
            continue;
        // Blanks fill the virtual space the caret may stand in, then reach
        // the target column.
        const QByteArray blanks(virtualSpace + target - column, ' ');
        SendScintilla(SCI_INSERTTEXT, caret, blanks.constData());
        SendScintilla(SCI_GOTOPOS, caret + long(blanks.size()));
        return true;
    }
    return false;
}

long SlotEditor::nextWordStartColumn(int line, long column)
{
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    const auto* text = reinterpret_cast<const unsigned char*>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
    if (!text)
        return -1;
    const long tabWidth = std::max(1L, SendScintilla(SCI_GETTABWIDTH));
    long at = 0;
    bool afterBlank = true;
    for (long i = 0; i < end - start; ++i) {
        const unsigned char c = text[i];
        if ((c & 0xC0) == 0x80)
            continue; // inside a multi-byte character, counted at its first byte
        const bool blank = c == ' ' || c == '\t';
        if (!blank && afterBlank && at > column)
            return at;
        afterBlank = blank;
        at = c == '\t' ? (at / tabWidth + 1) * tabWidth : at + 1;
    }
    return -1;
}

void SlotEditor::setUpScrollHint()
{
    m_scrollHint = new QLabel(this, Qt::ToolTip);
    m_scrollHint->setObjectName(QStringLiteral("scrollHint"));
    m_scrollHint->setForegroundRole(QPalette::ToolTipText);
    m_scrollHint->setBackgroundRole(QPalette::ToolTipBase);
    m_scrollHint->setAutoFillBackground(true);
    m_scrollHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_scrollHint->setMargin(2);
    m_scrollHint->hide();

    QScrollBar* bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, &SlotEditor::showScrollHint);
    // The editor scrolls on the same signal, connected first, so the first
    // visible line is already the new one here.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (bar->isSliderDown())
            showScrollHint();
    });
    connect(bar, &QScrollBar::sliderReleased, m_scrollHint, &QWidget::hide);
}

void SlotEditor::showScrollHint()
{
    const long firstLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    m_scrollHint->setText(QString::number(firstLine + 1));
    m_scrollHint->adjustSize();

    // Left of the scroll bar, level with the middle of its slider.
    QScrollBar* bar = verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const QRect slider = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QPoint anchor = bar->mapToGlobal(QPoint(0, slider.center().y()));
    m_scrollHint->move(anchor.x() - m_scrollHint->width() - 4, anchor.y() - m_scrollHint->height() / 2);
    m_scrollHint->show();
}

// ---------------------------------------------------------------------------
// The document as the export and print commands take it.

namespace {

// The character at `cells[2 * index]` of SCI_GETSTYLEDTEXT's output
// (character and style bytes interleaved), U+FFFD for a byte that starts no
// valid sequence; `length` gets the bytes it takes.
char32_t decodeCell(const unsigned char* cells, long index, long size, int* length)
{
    char bytes[4];
    const long count = std::min(4L, size - index);
    for (long k = 0; k < count; ++k)
        bytes[k] = char(cells[2 * (index + k)]);
    return Utf8Text::decodeAt(bytes, count, 0, length);
}

} // namespace

StyledText SlotEditor::styledText()
{
    const long size = SendScintilla(SCI_GETLENGTH);
    // The highlighter styles lazily, as text is shown: make it style all.
    SendScintilla(SCI_COLOURISE, 0UL, -1L);
    QByteArray cells(2 * size + 2, Qt::Uninitialized);
    SendScintilla(SCI_GETSTYLEDTEXT, 0L, size, cells.data());
    const auto* cell = reinterpret_cast<const unsigned char*>(cells.constData());

    StyledText result;
    result.text.resize(size);
    result.styles.resize(size);
    QChar* text = result.text.data();
    char* styles = result.styles.data();
    std::array<bool, 256> used{};
    qsizetype units = 0;
    for (long index = 0; index < size;) {
        int length = 1;
        const char32_t codePoint = decodeCell(cell, index, size, &length);
        const unsigned char style = cell[2 * index + 1];
        used[style] = true;
        if (codePoint >= 0x10000) {
            text[units] = QChar(QChar::highSurrogate(codePoint));
            styles[units++] = char(style);
            text[units] = QChar(QChar::lowSurrogate(codePoint));
        } else {
            text[units] = QChar(char16_t(codePoint));
        }
        styles[units++] = char(style);
        index += length;
    }
    result.text.truncate(units);
    result.styles.truncate(units);

    QsciLexer* styler = lexer();
    result.font = styler ? styler->defaultFont() : font();
    result.foreground = styler ? styler->defaultColor() : color();
    result.background = styler ? styler->defaultPaper() : paper();
    for (int style = 0; style < 256; ++style) {
        if (!used[style])
            continue;
        StyleFormat& format = result.formats[style];
        if (!styler) {
            format.foreground = result.foreground;
            continue;
        }
        const QFont styleFont = styler->font(style);
        format.foreground = styler->color(style);
        format.bold = styleFont.bold();
        format.italic = styleFont.italic();
    }
    return result;
}

bool SlotEditor::replaceWholeText(const QByteArray& utf8)
{
    if (isReadOnly())
        return false;
    m_loading = true;
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    SendScintilla(SCI_SETXOFFSET, 0);
    SendScintilla(SCI_MARKERDELETEALL, -1);
    updateSymbolMargin();
    m_untrimmedEdits = 0;
    m_redoSteps.clear();
    m_loading = false;
    // Every line is new: no message mark stands where it belongs any more.
    m_messageMarks->clear();
    updateGutterWidth();
    return true;
}

// ---------------------------------------------------------------------------
// Search and replace

void SlotEditor::refillIndicator(int indicator, const QList<TextRange>& filled, const QList<TextRange>& spans)
{
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    if (!filled.isEmpty()) {
        const long length = SendScintilla(SCI_GETLENGTH);
        for (long at = 0; at < length;) {
            const long end = SendScintilla(SCI_INDICATOREND, indicator, at);
            if (SendScintilla(SCI_INDICATORVALUEAT, indicator, at))
                SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(at), end - at);
            if (end <= at)
                break;
            at = end;
        }
    }
    for (const TextRange& span : spans)
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(span.start), long(span.length()));
}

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
    // In the order of the text; a run hands them over in its walking order,
    // forward or backward, so a sort is seldom needed.
    auto before = [](const TextChange& a, const TextChange& b) { return a.range.start < b.range.start; };
    QList<const TextChange*> sorted;
    sorted.reserve(changes.size());
    for (const TextChange& change : changes)
        sorted.append(&change);
    if (std::is_sorted(changes.begin(), changes.end(),
                       [&](const TextChange& a, const TextChange& b) { return before(b, a); }))
        std::reverse(sorted.begin(), sorted.end());
    else if (!std::is_sorted(changes.begin(), changes.end(), before))
        std::sort(sorted.begin(), sorted.end(),
                  [&](const TextChange* a, const TextChange* b) { return before(*a, *b); });
    const qsizetype spanStart = sorted.first()->range.start;
    const qsizetype spanEnd = sorted.last()->range.end;

    // One replacement of the whole span: the editor does its line and undo
    // book-keeping once, rather than once per change.
    const char* current = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(spanStart), long(spanEnd - spanStart)));
    qsizetype size = spanEnd - spanStart;
    for (const TextChange* change : sorted)
        size += change->text.size() - change->range.length();
    QByteArray span(size, Qt::Uninitialized);
    char* out = span.data();
    qsizetype copied = spanStart;
    for (const TextChange* change : sorted) {
        // An empty span (an insertion at the end of the text) has no range
        // pointer: nothing is copied from it.
        const qsizetype kept = change->range.start - copied;
        if (kept > 0)
            std::memcpy(out, current + (copied - spanStart), std::size_t(kept));
        out += kept;
        if (!change->text.isEmpty())
            std::memcpy(out, change->text.constData(), std::size_t(change->text.size()));
        out += change->text.size();
        copied = change->range.end;
    }

    // Replacements are a change of the user's but not typing: the lines they
    // touch keep their trailing blanks.
    const QScopedValueRollback notTyping(m_replacing, true);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(spanStart), long(spanEnd));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(span.size()), span.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    return true;
}

#include "moc_SlotEditor.cpp"
