// Word completion in one SlotEditor, which owns it: Ctrl+Space offers the
// identifiers of the document and, in Pascal, the reserved words that start
// with the word before the caret (CompletionWords' rules), inserting a single
// candidate at once; when automatic, the list also opens by itself once a
// word of three characters or more is being typed.
//
// The document's identifiers are gathered again when the text has changed;
// while typing in a document over a megabyte they are not (that would cost
// more than a keystroke may), and the words of the caret's line are added to
// what was gathered before.
#pragma once

#include <QObject>
#include <QStringList>

class SlotEditor;

class WordCompletion : public QObject {
    Q_OBJECT
public:
    static constexpr int AutomaticThreshold = 3;
    static constexpr qsizetype GatherWhileTypingLimit = 1 << 20;

    explicit WordCompletion(SlotEditor& editor);

    void setAutomatic(bool on) { m_automatic = on; }
    bool automatic() const { return m_automatic; }

    // Offers the candidates for the word before the caret: a single one
    // replaces the word at once, several open the list. False when there is
    // none (or the editor is read-only).
    bool complete();
    // The candidates complete() offers.
    QStringList candidatesAtCaret() { return candidates(false); }

private:
    QStringList candidates(bool typing);
    void characterAdded(int character);
    void showList(long typedLength, const QStringList& words);
    // The word's bytes before the caret: its start.
    long prefixStart() const;

    SlotEditor& m_editor;
    bool m_automatic = false;
    QStringList m_words; // the document's identifiers when last gathered
    quint64 m_gatheredVersion = 0;
    quint64 m_version = 1;
};
