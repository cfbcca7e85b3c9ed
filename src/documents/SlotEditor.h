// The editor of one slot: a QsciScintilla with the program's editor settings
// (font, gutter, editing options, the removed key bindings, the two
// highlighters), a modified mark of its own that every change sets, and byte
// access to the whole text for loading, saving and the text-walking code
// (search, export).
#pragma once

#include "pascal/TextChange.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>
#include <QUrl>

class EditorBlocks;
class EditorBookmarks;
class EditorIdentifiers;
class MessageMarks;
class QLabel;
class QsciLexer;
class WordCompletion;
struct StyledText;

class SlotEditor : public QsciScintilla {
    Q_OBJECT
public:
    enum class Highlighter { Pascal, CSyntax };

    explicit SlotEditor(QWidget* parent = nullptr);

    // Set by every change made through the editor, cleared only by the file
    // commands; unlike the editor's save point, undoing every change does not
    // clear it.
    bool isDocumentModified() const { return m_documentModified; }
    void setDocumentModified(bool modified);

    // Pascal or C syntax colouring; a no-op when the kind does not change.
    void setHighlighter(Highlighter highlighter);
    Highlighter highlighter() const { return m_highlighter; }

    // Replaces the whole text with `utf8` (which may hold NUL bytes) as a load,
    // not an edit: no change signal, empty undo history, not modified. The
    // read-only mark is kept.
    void loadUtf8(const QByteArray& utf8);
    // The whole text as the editor holds it (UTF-8), NUL bytes included.
    QByteArray utf8Text() const;
    // The text to write to the file: utf8Text() with the trailing blanks of
    // every line the user edited removed, the caret's line included, as the
    // editor will show it once the caret has left those lines.
    QByteArray textForSaving() const;
    // Clears text and undo history; not modified. Read-only mark and
    // highlighter stay.
    void clearAll();
    // Replaces the whole text with `utf8` as the file's new content: one step
    // that undo takes back, not modified afterwards, no change signal; the
    // caret and the view stay on their lines where the text still has them.
    // Also done to a read-only document.
    void reloadUtf8(const QByteArray& utf8);

    // Caret as the status bar shows it: 1-based line and column (columns
    // count characters, a tab counting as one).
    int caretLine() const;
    int caretColumn() const;
    // Puts the caret on a 1-based line and byte column of that line, clamped
    // to the text, opens a fold that hides it, and scrolls the least to show
    // it.
    void setCaretLineAndByteColumn(int line, int byteColumn);
    // The caret at the start of 1-based `line`, the same way.
    void goToLine(int line) { setCaretLineAndByteColumn(line, 1); }

    static QFont editorFont();

    // Undo and redo never stop on a step that only changes trailing blanks
    // (a trim, blanks typed at a line's end, an indentation alone): they take
    // such steps together with the next one that changes what the user sees.
    void undo() override;
    void redo() override;

    // While a TextHold lives, the text changes only through applyChanges:
    // the lines the user edited keep their trailing blanks wherever the caret
    // goes, so that positions taken from a snapshot of the text stay true.
    // When it ends, those lines (but the caret's) are trimmed, in one step
    // of their own. A replace run holds the text from its snapshot to its
    // last change.
    class TextHold {
    public:
        explicit TextHold(SlotEditor& editor);
        ~TextHold();
        TextHold(const TextHold&) = delete;
        TextHold& operator=(const TextHold&) = delete;

    private:
        SlotEditor& m_editor;
    };

    // Margin 1, beside the line numbers, shows the markers EditorMarkerTable
    // gives it (the compiler's messages, breakpoints, a debugged program's
    // current line); it takes room only while one of them is placed. Whoever adds or removes such a
    // marker calls updateSymbolMargin.
    static constexpr int SymbolMargin = 1;
    static constexpr int FoldMargin = 2;
    void updateSymbolMargin();

    // The bracket and block matching, the compiler's marks and the word
    // completion of this editor.
    EditorBlocks& blocks() { return *m_blocks; }
    MessageMarks& messageMarks() { return *m_messageMarks; }
    WordCompletion& completion() { return *m_completion; }
    // The identifier under the caret marked where it recurs, and the
    // numbered bookmarks.
    EditorIdentifiers& identifiers() { return *m_identifiers; }
    EditorBookmarks& bookmarks() { return *m_bookmarks; }

    // Enter after a block opener not closed yet writes its closer too
    // (BlockCompletion), in a Pascal document.
    void setBlockCompletion(bool on) { m_blockCompletion = on; }
    bool blockCompletion() const { return m_blockCompletion; }

    // Folding of blocks and long comments in a fold margin.
    void setFolding(bool on);
    bool folding() const { return m_folding; }

    // Puts "// " at the start of every line of the selection (the caret's
    // line when nothing is selected), or takes "//" off them when they all
    // start with it, as one undo step; the same lines stay selected. False,
    // with nothing changed, in a read-only editor.
    bool toggleLineComments();

signals:
    // A change of the text made through the editor (typing, deleting, pasting,
    // undo, redo); loading and clearing are not such changes.
    void userChanged();
    // The modified mark was set or cleared.
    void documentModifiedChanged(bool modified);
    void clicked();
    // Ctrl+click on the text: the caret moved to `position` first.
    void declarationClicked(qsizetype position);
    void keyReleased();
    // Local files dropped on the editor: the main window decides what to do.
    void filesDropped(const QList<QUrl>& urls);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applySettings();
    void removeKeyBinding(int key);
    void updateGutterWidth();
    void markEditedLines(int firstLine, int lastLine);
    void trimEditedLinesBut(int caretLine);
    // Notes what SCN_MODIFIED tells about the undo history: whether the step
    // undone or redone changes only trailing blanks, and a change that ends
    // the redo history.
    void followUndoHistory(int position, int modificationType, const char* text, int length);
    // Whether the text inserted or deleted at `position` is blanks followed
    // by nothing but blanks on its line.
    bool onlyTrailingBlanks(int position, int modificationType, const char* text, int length);
    // The end of `line`'s text without its trailing blanks and tabs.
    long endWithoutTrailingBlanks(int line) const;
    QsciLexer* makeLexer(Highlighter highlighter);

    // Smart tabs: Tab with no selection moves the caret, inserting blanks,
    // under the next word start of the nearest line above that has one
    // beyond the caret's column; false when no line has one (the usual tab).
    bool smartTab();
    // The column of the first word start (a non-blank after a blank or at
    // the line's start) of `line` beyond `column`, or -1. Columns count
    // characters with tabs expanded, as the editor's own columns do.
    long nextWordStartColumn(int line, long column);

    // The hint next to the vertical scroll bar's slider that shows the first
    // visible line's number while the slider is dragged.
    void setUpScrollHint();
    void showScrollHint();
    QLabel* m_scrollHint = nullptr;

    bool m_documentModified = false;
    bool m_loading = false;
    int m_gutterDigits = 0;
    bool m_trimming = false;  // trimming blanks: no change of the user's
    bool m_replacing = false; // a replacement: a change, but its lines are not marked as typed
    int m_textHolds = 0;      // TextHolds alive: no trimming
    // While one step is undone or redone: whether it changed only trailing
    // blanks so far.
    bool m_stepOnlyBlanks = true;
    // For each undo() whose steps can be redone, most recent last: how many
    // steps it undid, to be redone together.
    QList<int> m_redoSteps;
    // Lines edited by the user and not trimmed yet carry an invisible marker,
    // which Scintilla moves with its line through every insert, delete, undo
    // and redo; this counts the markers placed, so that a caret move in a text
    // without edits looks no further.
    int m_untrimmedEdits = 0;
    Highlighter m_highlighter = Highlighter::Pascal;
    EditorBlocks* m_blocks = nullptr;
    MessageMarks* m_messageMarks = nullptr;
    WordCompletion* m_completion = nullptr;
    EditorIdentifiers* m_identifiers = nullptr;
    EditorBookmarks* m_bookmarks = nullptr;
    bool m_folding = false;
    bool m_blockCompletion = false;
    // Enter in a Pascal document: the block's closer written with the line
    // break, as one step; false when Enter is a plain line break.
    bool completeBlockAtEnter();

    // ---------------------------------------------------------------------
    // The document as the export and print commands (src/output) take it.
public:
    // The whole text styled by the highlighter to its end, as characters
    // with one style each, and the look of every style used as the lexer
    // shows it, so that an export or a print matches the screen. Text that
    // is not valid UTF-8 reads as U+FFFD, one per byte.
    StyledText styledText();
    // Replaces the whole text with `utf8` as one change of the document:
    // caret at the start, view at the top, undo and redo emptied. It emits
    // no userChanged: the caller runs the change handler. A read-only
    // document is left as it is, and false returned.
    bool replaceWholeText(const QByteArray& utf8);

    // ---------------------------------------------------------------------
    // Search and replace: positions are byte offsets into utf8Text(), which
    // the search engines walk as a snapshot.
public:
    // The main selection, start never after end; empty at the caret.
    TextRange selectionRange() const;
    // Moves indicator `indicator` from the runs it was filled in (`filled`,
    // wherever edits have moved them since) to `spans`. Only those runs are
    // cleared: clearing the whole text would repaint the whole view.
    void refillIndicator(int indicator, const QList<TextRange>& filled, const QList<TextRange>& spans);
    qsizetype caretPosition() const;
    // Selects from `anchor` to `caret` (the caret may come first) and
    // scrolls the least to show the whole selection.
    void selectFromTo(qsizetype anchor, qsizetype caret);
    // Moves the caret to `position` with nothing selected and scrolls to it.
    void setCaretPosition(qsizetype position);
    // The 1-based line and character column of `position` (a tab counts as
    // one character), and back; a column past the line's end gives its end.
    void lineAndColumnAt(qsizetype position, int* line, int* column) const;
    qsizetype positionAt(int line, int column) const;
    // The top-left corner of the character at `position` on the screen
    // (tabs expanded as shown), and the height of one text line in pixels.
    QPoint screenPointAt(qsizetype position) const;
    int textLineHeight() const;
    // Makes `changes` (non-overlapping, positions in the current text, in
    // any order) as one replacement of the span from the first to the last:
    // one change for the editor and one undo step, however many there are.
    // Nothing happens, and false is returned, when the editor is read-only.
    bool applyChanges(const QList<TextChange>& changes);
};
