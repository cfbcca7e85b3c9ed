/*
 * Implements the window's compile commands. Each one goes through compile(), which runs compileRun
 * on the named document with the live options and any extra switches. Depending on the outcome, it
 * hands off to the resource compiler, says why nothing ran, or fills the results pane and margin
 * marks from the compiler's message lines. Compile-and-run then starts the executable in a
 * terminal or through the runInWindow hook; a terminal run is tracked by a report name, so only
 * the latest run's end is read and its run-time error appended as a jumpable message. Each compile
 * resets m_lastExecutable, m_runReport and m_runErrorFiles, and the jump, the message walk and the
 * marks all look up run-time error lines in m_runErrorFiles.
 */
#include "compile/CompileController.h"

#include "compile/CompileRun.h"
#include "compile/CompilerMessages.h"
#include "compile/MessageHelpController.h"
#include "compile/OptionsDialog.h"
#include "compile/ResourceCompile.h"
#include "compile/RunParametersDialog.h"
#include "compile/RunReports.h"
#include "compile/TerminalLauncher.h"
#include "documents/DocumentSlots.h"
#include "documents/MessageMarks.h"
#include "documents/ResultsPane.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "pascal/ScreenUnits.h"
#include "platform/FormatText.h"
#include "platform/Paths.h"
#include "platform/Preferences.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Members are built in declaration order, so m_options exists before the dialog and the message
// help that take it by reference; the help's lambda reads m_sourceDir at call time, so it always
// sees the latest compile's folder.
CompileController::CompileController(DocumentSlots& documents, ResultsPane& results, Prompts& prompts,
                                     const TextTable& texts, SettingsFile& settings, const QString& programDir,
                                     const Preferences& preferences, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_results(results)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_settings(settings)
    , m_preferences(preferences)
    , m_hooks(std::move(hooks))
    , m_programDir(programDir)
    , m_options(Toolchain::locate(m_programDir))
    , m_dialog(std::make_unique<TFmOptPath>(m_options, m_settings, m_texts, m_prompts, m_prompts.parentWindow()))
    , m_runReports(std::make_unique<RunReports>())
    , m_messageHelp(std::make_unique<MessageHelpController>(m_slots, m_results, m_prompts, m_texts, m_preferences,
                                                            m_options, [this] { return m_sourceDir; }))
{
    // The dialog stays hidden until the options command shows it.
    m_dialog->hide();
    // Every run's end arrives here; onRunEnded drops those whose report is not the current one.
    connect(m_runReports.get(), &RunReports::runEnded, this, &CompileController::onRunEnded);
    connect(&m_preferences, &Preferences::changed, this, [this](Preference id, bool) {
        // With the preference now off, placeMessageMarks only clears the marks; with it on, they
        // come back from the list as it stands.
        if (id == Preference::MessageMarks)
            placeMessageMarks(m_results.messages());
    });
}

CompileController::~CompileController() = default;

bool CompileController::closeQuery()
{
    m_dialog->BtnCancelClick();
    return m_dialog->BtnOkClick();
}

void CompileController::applyLanguage()
{
    m_dialog->Button1Click();
}

// ---------------------------------------------------------------------------
// Compiling

QByteArray CompileController::CompileFile(const QString& name)
{
    // No extra switches here; compile() may still add the run-time check switches.
    return compile(name, {});
}

QString CompileController::compileForDebugging(const QString& name)
{
    // The result comes from m_lastExecutable, not the output: since compileRun deletes the
    // previous executable first, a failed compile leaves no file and this returns empty.
    compile(name, DebugSwitches);
    if (m_lastExecutable.isEmpty() || !QFileInfo(m_lastExecutable).isFile())
        return {};
    return QFileInfo(m_lastExecutable).absoluteFilePath();
}

QByteArray CompileController::compile(const QString& name, const QStringList& extraSwitches)
{
    // Cleared first so that every early return leaves it empty, which compileForDebugging and
    // compileAndRunIn test.
    m_lastExecutable.clear();
    if (name.isEmpty()) {
        m_prompts.inform(m_texts.value({"erreur", "pas_fich_comp"}));
        return {};
    }

    // Options as they stand in the dialog, confirmed or not.
    const QStringList switches = m_preferences.value(Preference::RuntimeChecks) ? RuntimeCheckSwitches + extraSwitches
                                                                                : extraSwitches;
    // With run-time checks on and a debug build, the switches are -Cr -Co -Ci -Ct -gl -O- followed
    // by -g -O- -B.
    CompileRunResult run = compileRun(name, m_options, switches);
    // A compilation makes the marks of the one before out of date, and the
    // end of a run started before it.
    if (run.kind != CompileOutcome::NoFile && run.kind != CompileOutcome::SettingsFile) {
        clearMessageMarks();
        m_runErrorFiles.clear();
        m_runReports->forget(m_runReport);
        // With the report name cleared, an end still coming from an earlier terminal run no longer
        // matches in onRunEnded.
        m_runReport.clear();
    }
    switch (run.kind) {
    case CompileOutcome::NoFile:
    case CompileOutcome::SettingsFile:
        return {};
    case CompileOutcome::Resource:
        // Each outcome past this point records the folder, so message help resolves names against
        // the document just tried.
        m_sourceDir = run.sourceDir;
        CompileResource(name);
        return {};
    case CompileOutcome::ExeLocked:
        m_sourceDir = run.sourceDir;
        ReportExeLocked(run.exeName);
        return {};
    case CompileOutcome::FolderMissing:
        m_sourceDir = run.sourceDir;
        m_prompts.error(QStringLiteral("Fichier introuvable"));
        return {};
    case CompileOutcome::Compiled:
        break;
    }

    m_sourceDir = run.sourceDir;
    m_lastExecutable = run.exePath;
    m_results.setCommandText(run.commandText);
    m_results.selectTab(ResultsPane::Tab::Compiler);
    // Cleared before the new output, which also drops run-time error lines of earlier runs.
    m_results.clearMessages();
    m_results.ShowResultsPane();
    // Split once, so the marks are placed from the same rows the list shows.
    const QStringList lines = splitOutputLines(run.messagesText);
    m_results.setCompilerOutput(run.messagesText, lines);
    placeMessageMarks(lines);

    m_slots.refreshStatus();
    return run.output;
}

void CompileController::CompileResource(const QString& script)
{
    // The scope operator calls the free function of that name, not this member.
    const ResourceResult result = ::CompileResource(m_programDir, m_options.toolchain().target, script);
    m_results.setCommandText(result.commandText);
    m_results.selectTab(ResultsPane::Tab::Resource);
    m_results.ShowResultsPane();
    m_results.setResourceText(result.report);
}

void CompileController::ReportExeLocked(const QString& exeName)
{
    m_prompts.inform(m_texts.value({"erreur", "imp_acc_fich"}) + QLatin1Char(' ') + exeName);
    // Marks were already cleared in compile(); the list goes too so no stale message points into
    // the document.
    m_results.clearMessages();
}

QByteArray CompileController::CompileAndRun(const QString& name)
{
    return compileAndRunIn(name, RunPlace::Terminal);
}

QByteArray CompileController::CompileAndRunInWindow(const QString& name)
{
    return compileAndRunIn(name, RunPlace::Window);
}

QByteArray CompileController::compileAndRunIn(const QString& name, RunPlace place)
{
    // Goes through CompileFile, so a run never gets the debug switches.
    const QByteArray output = CompileFile(name);
    // Nothing to start after a script, a settings file, no file or a locked
    // executable; nor when the compilation produced no executable.
    if (output.isEmpty() || m_lastExecutable.isEmpty() || !QFileInfo(m_lastExecutable).isFile())
        return output;
    const RunParameters parameters = runParameters();
    // Without a runInWindow hook, a window run falls back to the terminal.
    if (place == RunPlace::Window && m_hooks.runInWindow) {
        // The units are read from the file compiled; their names are ASCII,
        // whatever the file's encoding.
        QFile source(name);
        const QByteArray text = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        // A non-empty unit name, such as one driving the screen, sends the program to a terminal
        // after the notice below.
        const QString unit = screenUnitUsed(std::string_view(text.constData(), std::size_t(text.size())));
        if (unit.isEmpty()) {
            ConsoleLaunch launch;
            launch.program = QFileInfo(m_lastExecutable).absoluteFilePath();
            launch.arguments = parameters.argumentList();
            launch.workingDir = parameters.workingDirFor(m_sourceDir);
            launch.inputFile = parameters.inputFileFor(m_sourceDir);
            // Kept apart from m_sourceDir so that showWindowRunError still resolves against this
            // folder after a later compile; no report is made, so onRunEnded never fires for this
            // run.
            m_runSourceDir = m_sourceDir;
            m_hooks.runInWindow(launch, m_slots.format(m_slots.CurrentSlot()).encoding);
            return output;
        }
        // value_or shows the bare unit name when the text cannot be formatted.
        m_slots.showNotice(formatText(m_texts.value({"console", "terminal_crt"}), {unit}).value_or(unit));
    }
    runInTerminal(parameters);
    return output;
}

void CompileController::runInTerminal(const RunParameters& parameters)
{
    const QString workingDir = parameters.workingDirFor(m_sourceDir);
    // A working folder from the parameters may have gone since they were set; the error names it
    // and nothing starts.
    if (!QFileInfo(workingDir).isDir()) {
        m_prompts.error(formatText(m_texts.value({"console", "dossier_absent"}), {workingDir}).value_or(workingDir));
        return;
    }
    // A new report replaces the earlier one, so only the latest terminal run's end is shown.
    m_runReport = m_runReports->newReport();
    m_runSourceDir = m_sourceDir;
    TerminalLauncher(m_settings.readString(TerminalSetting))
        .start(m_lastExecutable, workingDir, m_runReport, parameters.argumentList(),
               parameters.inputFileFor(m_sourceDir));
}

// Parameters are keyed by slot but tied to a file: after giving slot 2 parameters for a.pas,
// loading b.pas into slot 2 makes file differ, and defaults come back.
RunParameters CompileController::runParameters() const
{
    const int slot = m_slots.CurrentSlot();
    const auto found = m_runParameters.constFind(slot);
    const QString file = m_slots.slotFile(slot);
    if (found == m_runParameters.cend() || file.isEmpty() || found->file != file)
        return {};
    return found->parameters;
}

void CompileController::setRunParameters(const RunParameters& parameters)
{
    const int slot = m_slots.CurrentSlot();
    // Replaces any earlier entry of the slot, with the slot's current file.
    m_runParameters.insert(slot, {m_slots.slotFile(slot), parameters});
}

void CompileController::runParametersClick()
{
    // An untitled document has no file to bind parameters to, so the dialog is refused.
    if (m_slots.slotFile(m_slots.CurrentSlot()).isEmpty()) {
        m_prompts.inform(m_texts.value({"console", "params_sans_doc"}));
        return;
    }
    RunParametersDialog dialog(runParameters(), m_texts, m_prompts.parentWindow());
    // Cancel keeps the stored parameters.
    if (m_prompts.runDialog(dialog) == QDialog::Accepted)
        setRunParameters(dialog.parameters());
}

void CompileController::onRunEnded(const QString& report, int exitCode, const QByteArray& errorOutput)
{
    if (report != m_runReport)
        return;
    // Cleared so that a second end for the same report is ignored.
    m_runReport.clear();
    const std::optional<RuntimeErrorReport> error = readRunEnd(errorOutput, exitCode);
    // A run that ended without a run-time error shows nothing.
    if (!error)
        return;
    m_results.selectTab(ResultsPane::Tab::Compiler);
    m_results.ShowResultsPane();
    showRunEnd(*error, m_runSourceDir);
}

void CompileController::showRunEnd(const RuntimeErrorReport& report, const QString& sourceDir)
{
    // userPlace receives the absolute path of every open document along with the source folder.
    QStringList openFiles;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        if (!m_slots.slotFile(slot).isEmpty())
            openFiles << QFileInfo(m_slots.slotFile(slot)).absoluteFilePath();
    }
    const std::optional<RunErrorPlace> place = userPlace(report, sourceDir, openFiles);
    const QStringList lines = runEndMessages(m_texts, report, place);
    if (place)
        m_runErrorFiles.insert(lines.last(), place->path);
    m_results.appendMessages(lines);
    // Marks are re-placed from the whole list, compiler messages included.
    placeMessageMarks(m_results.messages());
}

bool CompileController::saveBeforeCompiling()
{
    // True lets the command go ahead: the preference is off or nothing is modified.
    if (!m_preferences.value(Preference::SaveBeforeCompile) || !m_slots.ActiveEditor()->isDocumentModified())
        return true;
    // A settings file is not compiled: nothing to save it for.
    if (IsSettingsFile(m_slots.CurrentFileName()))
        return true;
    // A missing hook counts as not saved, so nothing starts.
    return m_hooks.saveActiveDocument && m_hooks.saveActiveDocument();
}

void CompileController::Compiler1Click()
{
    if (saveBeforeCompiling())
        CompileFile(m_slots.CurrentFileName());
}

void CompileController::Compileretlancer1Click()
{
    if (saveBeforeCompiling())
        compileAndRunIn(m_slots.CurrentFileName(),
                        m_preferences.value(Preference::RunInWindow) ? RunPlace::Window : RunPlace::Terminal);
}

void CompileController::compileAndRunInWindowClick()
{
    if (saveBeforeCompiling())
        CompileAndRunInWindow(m_slots.CurrentFileName());
}

// ---------------------------------------------------------------------------
// Messages

void CompileController::ListBox1DblClick()
{
    jumpToMessage(m_results.selectedMessage());
}

void CompileController::jumpToMessage(const QString& message)
{
    // Empty when no message is selected.
    if (message.isEmpty())
        return;
    // A run-time error's line may name another open document, or a unit
    // that is not open.
    const auto runFile = m_runErrorFiles.constFind(message);
    // When the run error's file cannot be shown, the jump stops rather than land in the wrong
    // document; after showDocument the current file is that file.
    if (runFile != m_runErrorFiles.cend() && !showDocument(*runFile))
        return;
    const std::optional<MessageTarget> target = parseMessageTarget(message, m_slots.CurrentFileName());
    if (!target)
        return;

    SlotEditor* editor = m_slots.ActiveEditor();
    const int lineIndex = std::clamp(target->line, 1, std::max(1, editor->lines())) - 1;
    const TextEncoding encoding = m_slots.format(m_slots.CurrentSlot()).encoding;
    // The compiler's column becomes a byte column on that line's text, by the document's encoding.
    const int byteColumn = editorByteColumn(editor->text(lineIndex), target->column, target->line, encoding);
    // A cause the compiler did not point at (the ";" before "else", the
    // block left open) is where the fix goes.
    if (const std::optional<MessageTarget> cause = m_messageHelp->causeOf(message))
        editor->setCaretLineAndByteColumn(cause->line, cause->column);
    else
        editor->setCaretLineAndByteColumn(target->line, byteColumn);
    editor->setFocus();
    // The caret moved without a click or a key: the status bar follows it.
    m_slots.refreshStatus();
}

bool CompileController::showDocument(const QString& path)
{
    int slot = m_slots.slotOfFile(path);
    if (slot < 0) {
        // Into a free slot, never over a document.
        for (int free = 0; free < DocumentSlots::SlotCount && slot < 0; ++free) {
            const SlotEditor* editor = m_slots.editor(free);
            // Free means no file, no unsaved change and no text.
            if (m_slots.slotFile(free).isEmpty() && !editor->isDocumentModified() && editor->length() == 0)
                slot = free;
        }
        if (slot < 0) {
            // The notice names only the file, not its folder.
            m_slots.showNotice(m_texts.value({"debug", "pas_place"}) + u' ' + Paths::fileNameOf(path));
            return false;
        }
        m_slots.switchToSlot(slot);
        // Read by the model, not opened by the Open command: the messages stay.
        const DocumentSlots::FileLoad loaded = m_slots.loadFile(slot, path, DocumentSlots::OpenElsewhere::LoadAgain);
        if (!loaded.loaded()) {
            m_prompts.error(loaded.errorText);
            return false;
        }
        // Re-placed so that the document just loaded gets its marks.
        placeMessageMarks(m_results.messages());
        return true;
    }
    // Already in a slot: only switched to, never reloaded.
    if (slot != m_slots.shownSlot())
        m_slots.switchToSlot(slot);
    return true;
}

bool CompileController::isJumpable(const QString& message) const
{
    // A run-time error line is jumpable even when it names a file other than the active one.
    return m_runErrorFiles.contains(message) || parseMessageTarget(message, m_slots.CurrentFileName());
}

void CompileController::nextMessage()
{
    walkMessages(WalkDirection::Next);
}

void CompileController::previousMessage()
{
    walkMessages(WalkDirection::Previous);
}

void CompileController::walkMessages(WalkDirection direction)
{
    const QStringList lines = m_results.messages();
    const auto jumpable = [this](const QString& line) { return isJumpable(line); };
    const std::optional<int> row = nextMessageRow(lines, m_results.currentMessage(), direction, jumpable);
    if (!row) {
        // A second search from before the first row tells a list with no jumpable message apart
        // from one whose end was reached.
        const MessageKey key = !nextMessageRow(lines, -1, WalkDirection::Next, jumpable)
            ? MessageKey{"status", "msg_aucun"}
            : direction == WalkDirection::Next ? MessageKey{"status", "msg_dernier"}
                                               : MessageKey{"status", "msg_premier"};
        m_slots.showNotice(m_texts.value(key));
        return;
    }
    m_results.selectTab(ResultsPane::Tab::Compiler);
    m_results.ShowResultsPane();
    // Selected before the jump so the list and the caret agree.
    m_results.selectMessage(*row);
    jumpToMessage(lines[*row]);
}

void CompileController::placeMessageMarks(const QStringList& lines)
{
    clearMessageMarks();
    if (!m_preferences.value(Preference::MessageMarks))
        return;
    // Only messages naming the active document's file mark its editor.
    m_slots.ActiveEditor()->messageMarks().set(messageMarks(lines, m_slots.CurrentFileName()));
    // A run-time error in a unit open in another slot marks that slot too.
    for (auto line = m_runErrorFiles.cbegin(); line != m_runErrorFiles.cend(); ++line) {
        const int slot = m_slots.slotOfFile(line.value());
        // Only run-time lines still in the list mark another slot; lines from a cleared list are
        // skipped.
        if (slot >= 0 && slot != m_slots.CurrentSlot() && lines.contains(line.key()))
            m_slots.editor(slot)->messageMarks().set(messageMarks({line.key()}, m_slots.slotFile(slot)));
    }
}

void CompileController::clearMessageMarks()
{
    // Every slot, not only the shown one, since run-time errors may mark other slots.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        m_slots.editor(slot)->messageMarks().clear();
}

// ---------------------------------------------------------------------------
// Options dialog

void CompileController::Optionsdecompilation1Click()
{
    // Already shown: it only comes to the front, nothing is reloaded.
    if (!m_dialog->isVisible())
        m_dialog->show();
    // Brought to the front whether it was just shown or already open.
    m_dialog->raise();
    m_dialog->activateWindow();
}
