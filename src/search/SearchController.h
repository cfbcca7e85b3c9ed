// Search and replace subsystem (src/search): the two engines over a text
// snapshot (SearchEngine, PlainSearch, RegexSearch), the replace run that
// asks about each occurrence (ReplaceRun), the search, replace, confirmation
// and go-to-line dialogs, and this controller, which carries out the four
// search commands and the go-to-line command in the active editor.
//
// SearchController is created and owned by the main window. It keeps the
// search settings of the running program (SearchState, ContinueFromCaret),
// shows every dialog and message through Prompts, reads its texts from the
// main window's TextTable, acts on the active editor and writes the status
// panel through the documents model, publishes the states of search next and
// search previous, and learns the window's client area through the hook
// below, which must stay callable for the controller's lifetime.
#pragma once

#include "platform/CommandState.h"
#include "search/ReplaceRun.h"
#include "search/SearchState.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class Prompts;
class QWidget;
class DocumentSlots;
class SlotEditor;
class TConfirmReplaceDialog;
class TextTable;

class SearchController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The main window's client area, in screen coordinates: the dialogs
        // are placed so as not to hide the occurrence found.
        std::function<QRect()> clientArea;
    };

    SearchController(DocumentSlots& documents, Prompts& prompts, const TextTable& texts, Hooks hooks,
                     QObject* parent = nullptr);
    ~SearchController() override;

    const SearchState& searchState() const { return m_searchState; }
    bool continueFromCaret() const { return ContinueFromCaret; }
    // Whether search next and search previous are enabled (actSearchUpdate).
    bool searchNextEnabled() const { return m_searchNextEnabled; }
    // How many occurrences the last RunSearch reached (0 when it found none
    // or an error ended it before the search).
    int lastRunCount() const { return m_lastRunCount; }

    // Shows the search dialog, or the replace dialog, filled from
    // SearchState, and on OK takes its settings and runs the search.
    void OpenSearchDialog(bool replace);
    // Runs the search (and, with `replace`, the replace run) once in the
    // active editor with SearchState, and reports a failed search. False when
    // an error ended it (an invalid regular expression, a prompt pattern that
    // cannot be filled); the error has been shown.
    bool RunSearch(bool replace, bool reverse);
    // The answer about one occurrence; `line` and `column` (1-based, in
    // characters) locate its start in the active editor. Texts equal
    // character for character are skipped without a question.
    TSynReplaceAction SynEdit0ReplaceText(const QString& search, const QString& replacement, int line, int column);

public slots:
    void actSearchExecute();
    void actSearchReplaceExecute();
    void actSearchNextExecute();
    void actSearchPrevExecute();
    // Asks for a line number and puts the active editor's caret at that
    // line's start.
    void actGoToLineExecute();
    // Enables search next and previous exactly when SearchText is not empty;
    // emits commandStatesChanged when that changes.
    void actSearchUpdate();
    // Signals the states of both commands, for a painter that starts now.
    void publishCommandStates();

signals:
    // Search next and search previous, which it owns.
    void commandStatesChanged(const CommandStates& states);

private:
    SlotEditor* activeEditor() const;
    // The replace run in `editor`: asks, replaces and places the caret; the
    // number of occurrences reached.
    int replaceInEditor(SlotEditor& editor, SearchEngine& engine, TextRange range, SearchDirection direction);
    void reportNotFound(SlotEditor& editor, bool reverse);
    // Says in the status panel which lines the search passed over because
    // the expression was too complex for them.
    void reportSkippedLines(const QList<int>& lines);

    Prompts& m_prompts;
    const TextTable& m_texts;
    DocumentSlots& m_slots;
    Hooks m_hooks;
    SearchState m_searchState;
    bool ContinueFromCaret = false;
    bool m_searchNextEnabled = false;
    int m_lastRunCount = 0;
    // ConfirmReplaceDialog: the question of the replace run under way, from
    // its first question to the end of the run.
    std::unique_ptr<TConfirmReplaceDialog> m_confirmReplaceDialog;
    // The error that ended the replace run under way.
    QString m_runError;
};
