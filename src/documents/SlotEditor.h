// The editor of one slot: a QsciScintilla with the program's editor settings
// (font, gutter, editing options, the removed key bindings, the two
// highlighters), a modified mark of its own that every change sets, and byte
// access to the whole text for loading, saving and the text-walking code
// (search, export).
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QUrl>

class QsciLexer;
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
    void setDocumentModified(bool modified) { m_documentModified = modified; }

    // Pascal or C syntax colouring; a no-op when the kind does not change.
    void setHighlighter(Highlighter highlighter);
    Highlighter highlighter() const { return m_highlighter; }

    // Replaces the whole text with `utf8` (which may hold NUL bytes) as a load,
    // not an edit: no change signal, empty undo history, not modified. The
    // read-only mark is kept.
    void loadUtf8(const QByteArray& utf8);
    // The whole text as the editor holds it (UTF-8), NUL bytes included.
    QByteArray utf8Text() const;
    // Clears text and undo history; not modified. Read-only mark and
    // highlighter stay.
    void clearAll();

    // Caret as the status bar shows it: 1-based line and column (columns
    // count characters, a tab counting as one).
    int caretLine() const;
    int caretColumn() const;
    // Puts the caret on a 1-based line and byte column of that line, clamped
    // to the text, and scrolls the least to show it.
    void setCaretLineAndByteColumn(int line, int byteColumn);

    static QFont editorFont();

signals:
    // A change of the text made through the editor (typing, deleting, pasting,
    // undo, redo); loading and clearing are not such changes.
    void userChanged();
    void clicked();
    void keyReleased();
    // Local files dropped on the editor: the main window decides what to do.
    void filesDropped(const QList<QUrl>& urls);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applySettings();
    void removeKeyBinding(int key);
    void updateGutterWidth();
    void trimTrailingBlanksOfLine(int line);
    QsciLexer* makeLexer(Highlighter highlighter);

    bool m_documentModified = false;
    bool m_loading = false;
    int m_gutterDigits = 0;
    bool m_trimming = false;
    QSet<int> m_editedLines;
    Highlighter m_highlighter = Highlighter::Pascal;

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
};
