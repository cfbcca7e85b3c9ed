/*
 * Carries out the search, replace and go-to-line commands against the active editor.
 * OpenSearchDialog fills a search or replace dialog from the stored SearchState, copies the
 * accepted settings back and calls RunSearch. RunSearch builds a SearchEngine over a UTF-8
 * snapshot of the editor text, then either selects one occurrence or drives a ReplaceRun through
 * replaceInEditor. During a replace run each question goes through SynEdit0ReplaceText, which
 * keeps one confirmation dialog for the whole run and stores a placement error in m_runError;
 * RunSearch resets the dialog and shows that error once the run ends. ContinueFromCaret makes
 * later searches start at the caret instead of covering the whole text.
 */
#include "search/SearchController.h"

#include "documents/DocumentSlots.h"

#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Prompts.h"
#include "platform/Utf8Text.h"
#include "search/ConfirmReplaceDialog.h"
#include "search/GoToLineDialog.h"
#include "search/SearchMessages.h"
#include "search/TextReplaceDialog.h"

SearchController::SearchController(DocumentSlots& documents, Prompts& prompts, const TextTable& texts, Hooks hooks,
                                   QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_slots(documents)
    , m_hooks(std::move(hooks))
{
}

SearchController::~SearchController() = default;

SlotEditor* SearchController::activeEditor() const
{
    return m_slots.ActiveEditor();
}

// ---------------------------------------------------------------------------
// Commands

void SearchController::actSearchExecute()
{
    OpenSearchDialog(false);
}

void SearchController::actSearchReplaceExecute()
{
    OpenSearchDialog(true);
}

void SearchController::actSearchNextExecute()
{
    // Search next reuses the stored settings without opening the dialog; with no search text it
    // does nothing.
    if (!m_searchState.SearchText.isEmpty())
        RunSearch(false, false);
}

void SearchController::actSearchPrevExecute()
{
    if (!m_searchState.SearchText.isEmpty())
        RunSearch(false, true);
}

void SearchController::actSearchUpdate()
{
    const bool enabled = !m_searchState.SearchText.isEmpty();
    if (enabled == m_searchNextEnabled)
        return;
    m_searchNextEnabled = enabled;
    publishCommandStates();
}

void SearchController::publishCommandStates()
{
    // Both commands share the one flag, so they are always enabled or disabled together.
    emit commandStatesChanged(
        {{CommandId::SearchNext, m_searchNextEnabled}, {CommandId::SearchPrevious, m_searchNextEnabled}});
}

// ---------------------------------------------------------------------------
// Dialog

void SearchController::OpenSearchDialog(bool replace)
{
    m_slots.showStatusText(QString());
    QWidget* owner = m_prompts.parentWindow();
    // Created for this opening and destroyed when it ends, whatever happens.
    std::unique_ptr<TTextSearchDialog> dialog;
    // replaceDialog points to the same object as dialog when replacing, for the replace-only
    // fields; it stays null for a plain search, and every later use tests it.
    TTextReplaceDialog* replaceDialog = nullptr;
    if (replace) {
        auto made = std::make_unique<TTextReplaceDialog>(m_texts, owner);
        replaceDialog = made.get();
        dialog = std::move(made);
        dialog->setWindowTitle(m_texts.value({"Dialog", "remptit"}));
    } else {
        dialog = std::make_unique<TTextSearchDialog>(m_texts, owner);
        dialog->setWindowTitle(m_texts.value({"Dialog", "rechertit"}));
    }

    SearchState& state = m_searchState;
    dialog->setBackwards(state.Backwards);
    dialog->setCaseSensitive(state.CaseSensitive);
    dialog->setFromCursor(state.FromCursor);
    dialog->setSelectedOnly(state.SelectedOnly);
    SlotEditor* editor = activeEditor();
    // The search field starts from the editor's selection rather than from SearchState.SearchText;
    // with no editor it starts empty.
    dialog->setSearchText(editor ? editor->selectedText() : QString());
    dialog->setSearchHistory(state.SearchHistory);
    if (replaceDialog) {
        replaceDialog->setReplaceText(state.ReplaceText);
        replaceDialog->setReplaceHistory(state.ReplaceHistory);
    }
    dialog->setWholeWords(state.WholeWords);

    // Cancelling leaves SearchState and ContinueFromCaret as they were.
    if (m_prompts.runDialog(*dialog) != QDialog::Accepted)
        return;

    state.Backwards = dialog->Backwards();
    state.CaseSensitive = dialog->CaseSensitive();
    state.FromCursor = dialog->FromCursor();
    state.SelectedOnly = dialog->SelectedOnly();
    state.WholeWords = dialog->WholeWords();
    state.RegularExpression = dialog->RegularExpression();
    state.SearchText = dialog->SearchText();
    state.SearchHistory = dialog->SearchHistory();
    if (replaceDialog) {
        state.ReplaceText = replaceDialog->ReplaceText();
        state.ReplaceHistory = replaceDialog->ReplaceHistory();
    }
    // SearchText may have changed, so the enabled state of search next and previous is refreshed
    // before the search runs.
    actSearchUpdate();

    // The first search after the dialog covers the whole text unless FromCursor is set. RunSearch
    // returns true whenever no error ended it, even when nothing was found, and from then on
    // searches start at the caret.
    ContinueFromCaret = state.FromCursor;
    if (!state.SearchText.isEmpty() && RunSearch(replace, state.Backwards))
        ContinueFromCaret = true;
}

// ---------------------------------------------------------------------------
// Search

bool SearchController::RunSearch(bool replace, bool reverse)
{
    // lastRunCount is reset first, so every early return leaves it at 0.
    m_slots.showStatusText(QString());
    m_lastRunCount = 0;
    SlotEditor* editor = activeEditor();
    if (!editor)
        return false;
    const SearchState& state = m_searchState;
    if (replace && editor->isReadOnly()) {
        // The editor would refuse every change: say so rather than ask
        // questions whose answers do nothing.
        m_prompts.error(searchMessage(m_texts, {"erreur", "rempl_lect_seule"}, {}));
        return false;
    }
    // A replace run owns the text from its snapshot to its last change.
    std::optional<SlotEditor::TextHold> hold;
    // The hold lasts until it is reset near the end, after the caret has been placed; a plain
    // search takes none.
    if (replace)
        hold.emplace(*editor);

    // The range: the selection when asked for and there is one, which is
    // then the search's subject, else the whole text, or from the caret to
    // the end (backward: from the start to the caret) once a search has run.
    const TextRange selection = editor->selectionRange();
    const bool inSelection = state.SelectedOnly && !selection.isEmpty();
    SearchRequest request;
    request.pattern = state.SearchText;
    request.replacement = state.ReplaceText;
    request.caseSensitive = state.CaseSensitive;
    request.wholeWords = state.WholeWords;
    request.regularExpression = state.RegularExpression;
    PatternError error;
    QByteArray text = editor->utf8Text();
    // With a selection {10,25} and SelectedOnly set, the engine's subject is {10,25}; otherwise it
    // is {0, size of text}.
    const TextRange subject = inSelection ? selection : TextRange{0, text.size()};
    // The snapshot is moved into the engine, so from here on it is read through engine->text().
    std::unique_ptr<SearchEngine> engine = SearchEngine::create(request, std::move(text), subject, &error);
    if (!engine) {
        m_prompts.error(searchMessage(m_texts, {"erreur", "exp_reg_incorrecte"},
                                      {state.SearchText, error.reason, QString::number(error.column)}));
        return false;
    }

    const qsizetype size = engine->text().size();
    const qsizetype caret = editor->caretPosition();
    const SearchDirection direction = reverse ? SearchDirection::Backward : SearchDirection::Forward;
    TextRange range = subject;
    bool fromCaret = false;
    // A selection search ignores the caret. Otherwise, with the caret at 40 in a 100-byte text, a
    // forward search covers {40,100} and a backward one {0,40}.
    if (!inSelection && ContinueFromCaret) {
        range = reverse ? TextRange{0, caret} : TextRange{caret, size};
        fromCaret = true;
    }

    int reached = 0;
    if (replace) {
        reached = replaceInEditor(*editor, *engine, range, direction);
    } else {
        std::optional<Occurrence> found = engine->findNext(range, direction);
        // An empty occurrence (a regular expression such as "^") right at the
        // caret is the one found last time: the search moves past it.
        if (found && fromCaret && found->range.isEmpty() && found->range.start == caret) {
            const char* data = engine->text().constData();
            // Backward, the range then ends one character before the caret. At caret 0 there is
            // none, so end becomes -1; forward mirrors this with size + 1 at the end of the text.
            if (reverse)
                range.end = caret > 0 ? Utf8Text::previousCharStart(data, 0, caret) : -1;
            else
                range.start = caret < size ? Utf8Text::nextCharStart(data, size, caret) : size + 1;
            // This test has to come before findNext, which clamps the range: an end of -1 would be
            // clamped up to the start and would search {0,0} again.
            found = range.start <= range.end ? engine->findNext(range, direction) : std::nullopt;
        }
        if (found) {
            reached = 1;
            // Backward, the selection is made from the occurrence's end to its start, the reverse
            // of the forward order.
            if (reverse)
                editor->selectFromTo(found->range.end, found->range.start);
            else
                editor->selectFromTo(found->range.start, found->range.end);
        }
    }

    m_lastRunCount = reached;
    // A replace run that reached no occurrence is reported as not found in the same way.
    if (reached == 0)
        reportNotFound(*editor, reverse);
    // Lines the expression library gave up on are reported even when an occurrence was found.
    reportSkippedLines(engine->skippedLines());
    // Dropping the confirmation dialog ends its life with this run; the next run's first question
    // creates a new one.
    m_confirmReplaceDialog.reset();
    hold.reset();
    if (!m_runError.isEmpty()) {
        // std::exchange clears m_runError, so the next run starts without it. Returning false here
        // stops OpenSearchDialog from turning ContinueFromCaret on.
        m_prompts.error(std::exchange(m_runError, QString()));
        return false;
    }
    return true;
}

void SearchController::reportNotFound(SlotEditor& editor, bool reverse)
{
    m_prompts.beep();
    m_slots.showStatusText(m_texts.value({"erreur", "texte_non_trouve"}));
    m_prompts.inform(m_texts.value({"erreur", "chain_rech"}) + QLatin1Char(' ') + m_searchState.SearchText
                         + QLatin1Char(' ') + m_texts.value({"erreur", "non_trouv"}),
                     m_texts.value({"erreur", "info"}), Prompts::Icon::Information);
    // The caret goes to the start (backward) or end (forward) of what was
    // selected, with nothing selected.
    const TextRange selection = editor.selectionRange();
    editor.setCaretPosition(reverse ? selection.start : selection.end);
}

void SearchController::reportSkippedLines(const QList<int>& lines)
{
    if (lines.isEmpty())
        return;
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line + 1);
    m_slots.showStatusText(searchMessage(m_texts, {"erreur", "ligne_complexe"}, {numbers.join(QStringLiteral(", "))}));
}

int SearchController::replaceInEditor(SlotEditor& editor, SearchEngine& engine, TextRange range,
                                      SearchDirection direction)
{
    const bool reverse = direction == SearchDirection::Backward;
    const SearchState& state = m_searchState;
    ReplaceRun run(engine, range, direction);
    // Changes are made in the editor as the run goes, each before the next
    // question, so that the user sees them; all of them form one undo step.
    auto makeDecided = [&] { editor.applyChanges(run.takeUnmade()); };
    auto select = [&](const TextRange& at) {
        // nowAt adds the growth of the changes made so far. Forward, after two changes that each
        // put 5 bytes in place of 3, an occurrence at {50,53} of the snapshot is selected at
        // {54,57}; backward, every change made lies after it, so it stays at {50,53}.
        const TextRange now = run.nowAt(at);
        if (reverse)
            editor.selectFromTo(now.end, now.start);
        else
            editor.selectFromTo(now.start, now.end);
        return now.start;
    };

    // Every change of the run falls between this call and endUndoAction, so one undo reverts them
    // all.
    editor.beginUndoAction();
    run.run([&](const Occurrence& occurrence) {
        // With identical texts every occurrence is skipped without a prompt and without touching
        // the editor; the run still counts each one as reached.
        if (state.SearchText == state.ReplaceText)
            return raSkip;
        // nowAt only counts changes already made, so every decided change must be in the editor
        // before the occurrence is selected.
        makeDecided();
        const qsizetype start = select(occurrence.range);
        int line = 0;
        int column = 0;
        // start is a position in the edited text, so the line and column match what the user sees.
        editor.lineAndColumnAt(start, &line, &column);
        return SynEdit0ReplaceText(state.SearchText, state.ReplaceText, line, column);
    });
    // Changes decided after the last question are made here: all of them after "replace all", or
    // the one for a final "replace".
    makeDecided();

    // The caret ends after the last replacement the user saw (backward:
    // before it): after "replace all" the view stays where the question was
    // rather than jumping to the last change. An occurrence left as it was
    // stays selected.
    auto placeCaretAt = [&](int index) {
        // changeNowAt gives the range of the replacement text itself in the current text.
        const TextRange change = run.changeNowAt(index);
        editor.setCaretPosition(reverse ? change.start : change.end);
    };
    // A "replace all" answer decides where the caret goes. Otherwise a replaced last occurrence is
    // the final entry of changes(). A skipped or cancelled last occurrence is selected again at
    // its shifted place.
    if (run.replaceAllChange() >= 0)
        placeCaretAt(run.replaceAllChange());
    else if (run.last() && run.lastReplaced())
        placeCaretAt(int(run.changes().size()) - 1);
    else if (run.last())
        select(run.last()->range);
    editor.endUndoAction();
    // The count includes skipped occurrences and the one whose answer cancelled the run.
    return run.reached();
}

TSynReplaceAction SearchController::SynEdit0ReplaceText(const QString& search, const QString& replacement, int line,
                                                        int column)
{
    if (search == replacement)
        return raSkip;
    SlotEditor* editor = activeEditor();
    // With no active editor there is nothing to point at, so the run is cancelled.
    if (!editor)
        return raCancel;
    // With the line's top at 300 and a line height of 18, the band passed to PlacePrompt runs from
    // 300 to 318.
    const QPoint point = editor->screenPointAt(editor->positionAt(line, column));
    const int lineTop = point.y();
    const int lineBottom = lineTop + editor->textLineHeight();
    // Without a clientArea hook the dialog is placed against an empty rectangle.
    const ScreenArea area = ScreenArea::fromRect(m_hooks.clientArea ? m_hooks.clientArea() : QRect());

    // The dialog is created at the run's first question and reused for every later one; RunSearch
    // resets it when the run ends.
    if (!m_confirmReplaceDialog) {
        m_confirmReplaceDialog = std::make_unique<TConfirmReplaceDialog>(m_texts, m_prompts.parentWindow());
    }
    QString errorText;
    // If the prompt cannot be placed, the text is stored and the run is cancelled; RunSearch shows
    // it after the run has ended.
    if (!m_confirmReplaceDialog->PlacePrompt(area, point.x(), lineTop, lineBottom, search, &errorText)) {
        m_runError = errorText;
        return raCancel;
    }
    // Any other result, such as the dialog being closed, cancels the run.
    switch (m_prompts.runDialog(*m_confirmReplaceDialog)) {
    case TConfirmReplaceDialog::AnswerReplace:
        return raReplace;
    case TConfirmReplaceDialog::AnswerSkip:
        return raSkip;
    case TConfirmReplaceDialog::AnswerReplaceAll:
        return raReplaceAll;
    default:
        return raCancel;
    }
}

void SearchController::actGoToLineExecute()
{
    SlotEditor* editor = activeEditor();
    TGoToLineDialog dialog(std::max(1, editor->lines()), editor->caretLine(), m_texts, m_prompts.parentWindow());
    if (m_prompts.runDialog(dialog) != QDialog::Accepted)
        return;
    editor->goToLine(dialog.lineNumber());
    editor->setFocus();
    // The status is refreshed because the caret line has changed.
    m_slots.refreshStatus();
}
