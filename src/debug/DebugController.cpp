/*
 * Runs one debugging run at a time: start() saves and compiles the current source, opens a
 * ProgramTerminal, and on its ready signal startGdb() starts a DebugSession on the terminal's
 * device. The session's signals move m_state from Starting through Running and Stopped to Ending
 * and back to Idle, and each setState() republishes the command states. On each stop the frames
 * are listed, the first one with a source gets the arrow, and VariableReader fills the DebugView.
 * m_generation grows at every resume, stop and cleanup, so callbacks and timers from an earlier
 * moment find it changed and do nothing.
 */
#include "debug/DebugController.h"

#include "compile/DebugBuild.h"
#include "compile/RunEnd.h"
#include "debug/DebugSession.h"
#include "debug/DebugView.h"
#include "debug/ProgramTerminal.h"
#include "debug/StopStatus.h"
#include "documents/DocumentSlots.h"
#include "documents/EditorMarkers.h"
#include "documents/ResultsPane.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <utility>

namespace {

// How long the arrow stays while the program runs: a step takes a few
// milliseconds, and the arrow should not blink (nor the margin come and go).
constexpr int ArrowLingerMs = 250;

// Fill and outline of the current-line arrow. The constructor defines this marker in every slot's
// editor, so the arrow can go into whichever slot shows the stopped source.
const QColor ArrowColour(255, 210, 0);
const QColor ArrowEdge(120, 90, 0);

// "SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER" -> "HANDLEERRORADDRFRAME":
// the run-time library's names without unit and argument types.
QString libraryRoutine(const QString& name)
{
    QString routine = name;
    // unit + 4 skips the four characters of "_$$_". In the example above this leaves
    // "HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER", and the first '$' then cuts it down to the
    // routine.
    const qsizetype unit = routine.indexOf(QLatin1String("_$$_"));
    if (unit >= 0)
        routine = routine.mid(unit + 4);
    // Only a '$' after the first character cuts, so a name that begins with '$', or has neither
    // marker, is returned as it stands.
    const qsizetype arguments = routine.indexOf(u'$');
    return arguments > 0 ? routine.left(arguments) : routine;
}

} // namespace

DebugController::DebugController(DocumentSlots& documents, DebugBuild& build, ResultsPane& results, Prompts& prompts,
                                 const TextTable& texts, DebugView& view, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_build(build)
    , m_results(results)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_view(view)
    , m_hooks(std::move(hooks))
    , m_breakpoints(documents, prompts, texts)
    , m_variables([this](const QString& file) { return namesOf(file); })
{
    // Defined up front in all slots, rather than when the arrow is shown, because editorFor() may
    // load the stopped source into any free slot.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        editor->markerDefine(QsciScintilla::RightArrow, EditorMarker::CurrentLine);
        editor->setMarkerBackgroundColor(ArrowColour, EditorMarker::CurrentLine);
        editor->setMarkerForegroundColor(ArrowEdge, EditorMarker::CurrentLine);
    }
    connect(&m_variables, &VariableReader::rowsRead, this, &DebugController::showVariables);
    // The command states depend on the current file name, so they are recomputed whenever a slot's
    // status or the shown slot changes.
    connect(&m_slots, &DocumentSlots::statusChanged, this, &DebugController::updateCommandStates);
    connect(&m_slots, &DocumentSlots::shownSlotChanged, this, &DebugController::updateCommandStates);
    connect(&m_view, &DebugView::watchAdded, this, &DebugController::addWatch);
    connect(&m_view, &DebugView::watchRemoved, this, &DebugController::removeWatch);
    connect(&m_view, &DebugView::frameActivated, this, &DebugController::selectFrame);
    applyLanguage();
    // Only stored here: commandStatesChanged is emitted by updateCommandStates() once the states
    // differ from these.
    m_commandStates = debugCommandStates(m_state, isPascalDocument(m_slots.CurrentFileName()));
}

DebugController::~DebugController()
{
    // Neither gdb nor the program's terminal is left behind when the controller goes.
    if (m_session)
        m_session->kill();
    if (m_terminal)
        m_terminal->close();
}

void DebugController::setTerminalFactory(std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal)
{
    // start() reads the factory when it makes the next terminal, so a run already under way keeps
    // its own terminal.
    m_hooks.makeTerminal = std::move(makeTerminal);
}

void DebugController::applyLanguage()
{
    m_view.applyTexts(m_texts);
}

QString DebugController::text(MessageKey key) const
{
    return m_texts.value(key);
}

// ---------------------------------------------------------------------------
// State

void DebugController::setState(DebugState state)
{
    m_state = state;
    updateCommandStates();
}

void DebugController::updateCommandStates()
{
    const DebugCommandStates next = debugCommandStates(m_state, isPascalDocument(m_slots.CurrentFileName()));
    // Equal states are not emitted again, so repeated status and slot signals do not reach the
    // window.
    if (next == m_commandStates)
        return;
    m_commandStates = next;
    publishCommandStates();
}

void DebugController::publishCommandStates()
{
    emit commandStatesChanged(toCommandStates(m_commandStates));
}

void DebugController::setStatus(const QString& status)
{
    emit statusTextChanged(status);
}

// ---------------------------------------------------------------------------
// Commands

void DebugController::startOrContinue()
{
    if (m_state == DebugState::Stopped) {
        m_session->resume();
        return;
    }
    // From Idle it starts only when the command applies, which needs a Pascal document. In
    // Starting, Running and Ending it does nothing.
    if (m_state == DebugState::Idle && m_commandStates.start)
        start(StartMode::Run);
}

void DebugController::stepInto()
{
    // Both steps, from Idle, start the program with StopAtStart, and onStopped() then shows its
    // first stop as a step.
    if (m_state == DebugState::Stopped)
        m_session->stepInto();
    else if (m_state == DebugState::Idle && m_commandStates.stepInto)
        start(StartMode::StopAtStart);
}

void DebugController::stepOver()
{
    if (m_state == DebugState::Stopped)
        m_session->stepOver();
    else if (m_state == DebugState::Idle && m_commandStates.stepOver)
        start(StartMode::StopAtStart);
}

void DebugController::stepOut()
{
    if (m_state == DebugState::Stopped)
        m_session->stepOut();
}

void DebugController::runToCursor()
{
    // Without a file name there is no path to give gdb.
    if (!m_commandStates.runToCursor || m_slots.CurrentFileName().isEmpty())
        return;
    // File and line are kept in members because, from Idle, onGdbReady() places the breakpoint
    // only once gdb is up.
    m_cursorFile = sourcePath(m_slots.CurrentFileName());
    m_cursorLine = m_slots.ActiveEditor()->caretLine();
    if (m_state == DebugState::Idle) {
        start(StartMode::RunToCursor);
        return;
    }
    if (m_state != DebugState::Stopped)
        return;
    // While stopped, a temporary breakpoint goes on the caret line, and the program resumes only
    // once gdb has placed it. If gdb refuses, the status says why and the program stays stopped.
    m_session->insertBreakpoint(m_cursorFile, m_cursorLine, true,
                                [this](const PlacedBreakpoint& placed, const QString& error) {
                                    if (!error.isEmpty()) {
                                        setStatus(m_breakpoints.problem(m_cursorLine, error));
                                        return;
                                    }
                                    // Its number lets onStopped() tell a stop at the caret from a
                                    // stop elsewhere.
                                    m_cursorBreakpoint = placed.number;
                                    m_session->resume();
                                });
}

void DebugController::toggleBreakpoint()
{
    if (!m_commandStates.toggleBreakpoint)
        return;
    SlotEditor* editor = m_slots.ActiveEditor();
    m_breakpoints.toggle(editor, editor->caretLine() - 1);
}

void DebugController::stopProgram()
{
    if (m_state == DebugState::Idle || m_state == DebugState::Ending)
        return;
    // Before gdb exists there is no session to end and no ended signal to wait for, so the run is
    // wound down here at once.
    if (!m_session) {
        // Still opening the terminal: nothing runs yet.
        if (m_terminal)
            m_terminal.release()->deleteLater();
        clearRunState();
        setStatus(text({"debug", "prog_arrete"}));
        setState(DebugState::Idle);
        emit runEnded();
        return;
    }
    // With a session the state goes to Ending; Idle and runEnded follow when the session reports
    // its end.
    endRun(text({"debug", "prog_arrete"}));
}

bool DebugController::closeQuery()
{
    if (m_state == DebugState::Idle)
        return true;
    // Any answer but Yes keeps the window open and the run going.
    if (m_prompts.confirm(text({"debug", "quitter"})) != Prompts::Answer::Yes)
        return false;
    // The user agreed to quit: gdb is killed and the terminal closed without waiting for either to
    // end.
    if (m_session)
        m_session->kill();
    if (m_terminal)
        m_terminal->close();
    clearRunState();
    setState(DebugState::Idle);
    return true;
}

void DebugController::addWatch(const QString& expression)
{
    m_watches.append(expression);
    showWatchesChanged();
}

void DebugController::removeWatch(int index)
{
    if (index < 0 || index >= m_watches.size())
        return;
    m_watches.removeAt(index);
    showWatchesChanged();
}

void DebugController::showWatchesChanged()
{
    // Read at once while stopped; listed without values otherwise.
    if (m_state == DebugState::Stopped)
        refreshVariables();
    else
        m_view.clearRun(m_watches);
}

void DebugController::selectFrame(int index)
{
    // Frames exist only while stopped. A frame without a source has nothing to show, so selecting
    // it changes nothing.
    if (m_state != DebugState::Stopped || index < 0 || index >= m_frames.size())
        return;
    const SourceFrame& frame = m_frames.at(index);
    if (!frame.hasSource())
        return;
    m_shownFrame = index;
    // false keeps the arrow at the stop line while the caret goes to the chosen frame; the
    // variables are then read for that frame.
    showSource(frame.file, frame.line, false);
    m_view.setCurrentFrame(m_shownFrame);
    refreshVariables();
}

// ---------------------------------------------------------------------------
// Starting

void DebugController::start(StartMode mode)
{
    // The document is saved first when the preference asks for it (an
    // untitled one gets its name here); Cancel starts nothing.
    if (!m_build.saveBeforeCompiling())
        return;
    // Read after saving, so a document that the save has just named is compiled under its new
    // name.
    const QString source = m_slots.CurrentFileName();
    const QString executable = m_build.compileForDebugging(source);
    if (executable.isEmpty())
        return; // the compile's messages say why
    // Kept for the asynchronous steps that follow: onGdbReady() uses the mode and startGdb() the
    // executable.
    m_startMode = mode;
    m_executable = executable;
    m_programSource = sourcePath(source);
    // Source names are cached per run, so clearing them lets edits made since the last run count.
    m_names.clear();
    m_variables.startRun(m_programSource);
    setState(DebugState::Starting);
    setStatus(text({"debug", "demarrage"}));
    m_results.showPage(ResultsPane::Tab::Debug);
    m_view.clearRun(m_watches);

    // The terminal of the run before goes; the program gets a new one.
    if (m_terminal)
        m_terminal.release()->deleteLater();
    m_terminal = m_hooks.makeTerminal ? m_hooks.makeTerminal() : std::make_unique<XtermTerminal>();
    ProgramTerminal* terminal = m_terminal.get();
    connect(terminal, &ProgramTerminal::ready, this, &DebugController::startGdb);
    connect(terminal, &ProgramTerminal::failed, this, [this, terminal](const QString& reason) {
        // A terminal that has already been replaced or released may still signal; only the current
        // terminal's failure ends this run.
        if (terminal != m_terminal.get())
            return;
        m_terminal.release()->deleteLater();
        clearRunState();
        setStatus(QString());
        setState(DebugState::Idle);
        const QString message = text({"debug", "term_absent"}) + QStringLiteral("\n(") + reason + u')';
        // Deferred to the event loop, so the prompt opens after this handler has returned and the
        // state is Idle.
        QTimer::singleShot(0, this, [this, message] { m_prompts.error(message); });
        emit runEnded();
    });
    connect(terminal, &ProgramTerminal::closed, this, [this, terminal] {
        if (terminal == m_terminal.get())
            onTerminalClosed();
    });
    // The terminal's title names the executable's file. Its ready signal carries the device that
    // startGdb() hands to gdb.
    terminal->open(QStringLiteral("Quillforge - ") + Paths::fileNameOf(executable));
}

void DebugController::startGdb(const QString& terminalDevice)
{
    // One gdb per run: a second ready, or one that arrives after the run was stopped, is ignored.
    if (m_state != DebugState::Starting || m_session)
        return;
    m_session = std::make_unique<DebugSession>();
    DebugSession* session = m_session.get();
    connect(session, &DebugSession::ready, this, &DebugController::onGdbReady);
    connect(session, &DebugSession::running, this, &DebugController::onRunning);
    connect(session, &DebugSession::stopped, this, &DebugController::onStopped);
    connect(session, &DebugSession::commandFailed, this, [this](const QString& message) {
        if (m_state == DebugState::Stopped || m_state == DebugState::Running)
            setStatus(text({"debug", "cmd_imp"}) + QStringLiteral(" : ") + message);
    });
    connect(session, &DebugSession::ended, this,
            [this, session](DebugSession::EndReason reason, const QString& detail) {
                if (session == m_session.get())
                    onSessionEnded(int(reason), detail);
            });
    DebugSession::StartOptions options;
    options.gdbProgram = m_hooks.gdbProgram;
    options.executable = m_executable;
    options.terminal = terminalDevice;
    const RunParameters parameters = m_build.runParameters();
    // The working folder and the arguments come from the run parameters; the folder is worked out
    // from the executable's own folder.
    options.workingDir = parameters.workingDirFor(Paths::folderOf(m_executable));
    options.arguments = parameters.argumentList();
    session->start(options);
}

void DebugController::onGdbReady()
{
    if (m_state != DebugState::Starting)
        return;
    // The user's breakpoints and the caret's temporary one are asked for before run(). A caret
    // breakpoint that gdb refuses is reported, and the run goes on without it.
    m_breakpoints.attach(*m_session);
    if (m_startMode == StartMode::RunToCursor) {
        m_session->insertBreakpoint(m_cursorFile, m_cursorLine, true,
                                    [this](const PlacedBreakpoint& placed, const QString& error) {
                                        if (error.isEmpty())
                                            m_cursorBreakpoint = placed.number;
                                        else
                                            m_breakpoints.report(m_breakpoints.problem(m_cursorLine, error));
                                    });
    }
    // Remembered so that onStopped() can present the first stop of a step taken from Idle as a
    // step.
    m_stopAtStart = m_startMode == StartMode::StopAtStart;
    m_session->run(m_stopAtStart);
    setState(DebugState::Running);
    setStatus(text({"debug", "en_cours"}));
}

// ---------------------------------------------------------------------------
// Running and stopping

void DebugController::onRunning()
{
    if (m_state != DebugState::Running && m_state != DebugState::Stopped)
        return;
    // Each resume starts a new generation and drops any variable read still pending from the last
    // stop.
    const int generation = ++m_generation;
    m_variables.cancel();
    setState(DebugState::Running);
    setStatus(text({"debug", "en_cours"}));
    // The arrow leaves only if nothing happened in the meantime. A step that stops after 5 ms
    // bumps m_generation again, so this timer finds it changed and the arrow simply moves.
    QTimer::singleShot(ArrowLingerMs, this, [this, generation] {
        if (generation == m_generation && m_state == DebugState::Running)
            removeArrow();
    });
}

void DebugController::onStopped(const StopEvent& event)
{
    // Stops reported after the run was stopped, or without a session, are dropped.
    if (!m_session || m_state == DebugState::Ending || m_state == DebugState::Idle)
        return;
    if (event.reason == StopEvent::Reason::Exited) {
        onExited(event);
        return;
    }
    // A run to the caret that stopped elsewhere first: its breakpoint goes.
    const bool cursorReached = m_cursorBreakpoint >= 0 && event.reason == StopEvent::Reason::Breakpoint
        && event.breakpoint == m_cursorBreakpoint;
    // gdb removes a temporary breakpoint when it is hit, so only a missed one is deleted here.
    // Either way, the run to the caret is over.
    if (m_cursorBreakpoint >= 0 && !cursorReached)
        m_session->deleteBreakpoint(m_cursorBreakpoint);
    m_cursorBreakpoint = -1;
    // Stepping from nothing stops on the program's first line, through a
    // breakpoint gdb places itself: a step as far as the user knows.
    const bool firstStep = m_stopAtStart && event.reason == StopEvent::Reason::Breakpoint && event.temporary;
    // Cleared so that only the very first stop of the run is turned into a step.
    m_stopAtStart = false;
    setState(DebugState::Stopped);

    // Taken now: if the program resumes or the run ends before the frames arrive, the answer is
    // dropped.
    const int generation = ++m_generation;
    m_session->listFrames([this, event, cursorReached, firstStep, generation](const QList<SourceFrame>& frames) {
        if (generation != m_generation)
            return;
        m_frames = frames;
        // The user's line: in the run-time library (a run-time error, a
        // signal while reading input), the first frame that has a source.
        m_shownFrame = -1;
        for (int i = 0; i < m_frames.size() && m_shownFrame < 0; ++i) {
            if (m_frames.at(i).hasSource())
                m_shownFrame = i;
        }
        // With no frame that has a source, the arrow goes and the status is built without a place.
        const SourceFrame* frame = m_shownFrame >= 0 ? &m_frames.at(m_shownFrame) : nullptr;
        if (frame)
            showSource(frame->file, frame->line, true);
        else
            removeArrow();
        // A copy, so the status can differ from gdb's reason: reaching the caret reads as
        // Location, and the first stop of a step from Idle reads as Step.
        StopEvent shown = event;
        if (cursorReached)
            shown.reason = StopEvent::Reason::Location;
        else if (firstStep)
            shown.reason = StopEvent::Reason::Step;
        const QString status = stopStatus(shown, frame, m_texts);
        setStatus(status);
        m_view.setStopReason(status);
        reportRuntimeError(shown);
        QList<StackRow> rows;
        // One row per frame, with the file given by name only; the routine's name comes from the
        // source when there is one.
        for (const SourceFrame& each : std::as_const(m_frames))
            rows.append({routineName(each), Paths::fileNameOf(each.file), each.line});
        m_view.setFrames(rows, m_shownFrame);
        refreshVariables();
    });
}

void DebugController::reportRuntimeError(const StopEvent& event)
{
    // A run-time error gives its number directly, a signal is mapped to one, and any other stop
    // gives 0. Only positive numbers are reported.
    const int number = event.reason == StopEvent::Reason::RuntimeError ? event.runtimeError
        : event.reason == StopEvent::Reason::Signal                    ? runtimeErrorOfSignal(event.signalName)
                                                                       : 0;
    if (number <= 0)
        return;
    RuntimeErrorReport report;
    report.number = number;
    for (const SourceFrame& frame : std::as_const(m_frames))
        report.frames.append({frame.function, frame.file, frame.line});
    m_build.showRuntimeError(report);
}

void DebugController::onExited(const StopEvent& event)
{
    // A program ended by a signal reports the signal's name, otherwise its exit code.
    const QString status = event.signalName.isEmpty()
        ? text({"debug", "fin_code"}) + u' ' + QString::number(event.exitCode)
        : text({"debug", "fin_signal"}) + u' ' + event.signalName;
    endRun(status);
}

void DebugController::endRun(const QString& status)
{
    // The order is status first, then breakpoints detached and arrow removed, then the terminal
    // told the program is over, then Ending, and last gdb asked to end. The session's ended signal
    // then brings Idle.
    setStatus(status);
    clearRunState();
    if (m_terminal)
        m_terminal->programEnded();
    setState(DebugState::Ending);
    if (m_session)
        m_session->end();
}

void DebugController::onTerminalClosed()
{
    // Reached only for the current terminal, which is released whatever the state. If the run is
    // already ending or idle, nothing more is needed.
    m_terminal.release()->deleteLater();
    if (m_state == DebugState::Idle || m_state == DebugState::Ending)
        return;
    endRun(text({"debug", "term_ferme"}));
}

void DebugController::onSessionEnded(int reason, const QString& detail)
{
    const auto why = DebugSession::EndReason(reason);
    // A normal end needs no message; every other reason shows one. Died keeps the key set first.
    if (why != DebugSession::EndReason::AsAsked) {
        MessageKey key{"debug", "gdb_mort"};
        switch (why) {
        case DebugSession::EndReason::NotFound:
            key = MessageKey("debug", "gdb_absent");
            break;
        case DebugSession::EndReason::Garbage:
            key = MessageKey("debug", "gdb_illisible");
            break;
        case DebugSession::EndReason::NoAnswer:
            key = MessageKey("debug", "gdb_muet");
            break;
        case DebugSession::EndReason::NoProgram:
            key = MessageKey("debug", "prog_imp");
            break;
        case DebugSession::EndReason::AsAsked:
        case DebugSession::EndReason::Died:
            break;
        }
        QString message = text(key);
        if (!detail.isEmpty())
            message += QStringLiteral("\n\n") + detail;
        // The status line gets only the message; gdb's detail appears in the prompt, which opens
        // once this handler has returned.
        setStatus(text(key));
        QTimer::singleShot(0, this, [this, message] { m_prompts.error(message); });
        if (m_terminal)
            m_terminal->programEnded();
    }
    clearRunState();
    // deleteLater, because this runs from the session's own ended signal.
    m_session.release()->deleteLater();
    setState(DebugState::Idle);
    // Every end of a session, asked for or not, returns to Idle and emits runEnded.
    emit runEnded();
}

void DebugController::clearRunState()
{
    // The new generation makes pending frame lists and arrow timers of this run do nothing. The
    // session and the terminal themselves are left to the callers.
    ++m_generation;
    m_breakpoints.detach();
    m_variables.cancel();
    removeArrow();
    m_frames.clear();
    m_shownFrame = -1;
    m_cursorBreakpoint = -1;
    m_view.clearRun(m_watches);
}

// ---------------------------------------------------------------------------
// Where it stands

SlotEditor* DebugController::editorFor(const QString& file)
{
    // Slots are matched by the sourcePath() form of their file, the same form namesOf() uses as
    // its cache key.
    const QString wanted = sourcePath(file);
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        const QString name = m_slots.slotFile(slot);
        if (!name.isEmpty() && sourcePath(name) == wanted) {
            // A slot already holding the file is used, and the controller switches to it only when
            // it is not the one shown.
            if (slot != m_slots.shownSlot())
                m_slots.switchToSlot(slot);
            return m_slots.editor(slot);
        }
    }
    // Another unit of the program: into a free slot, never over a document.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        // A slot is free only with no file name, no unsaved change and no text, so nothing the
        // user typed is replaced.
        if (m_slots.slotFile(slot).isEmpty() && !editor->isDocumentModified() && editor->length() == 0) {
            m_slots.switchToSlot(slot);
            // Read by the model, not opened by the Open command: the debug
            // build's messages stay. No slot holds the file (looked above).
            const DocumentSlots::FileLoad loaded = m_slots.loadFile(slot, wanted,
                                                                    DocumentSlots::OpenElsewhere::LoadAgain);
            // A load that fails shows its error and leaves the stop without a place.
            if (!loaded.loaded()) {
                m_prompts.error(loaded.errorText);
                return nullptr;
            }
            m_results.showPage(ResultsPane::Tab::Debug);
            return editor;
        }
    }
    // Every slot holds something, so showSource() reports the file as not placed.
    return nullptr;
}

SlotEditor* DebugController::showSource(const QString& file, int line, bool arrow)
{
    SlotEditor* editor = editorFor(file);
    if (!editor) {
        setStatus(text({"debug", "pas_place"}) + u' ' + Paths::fileNameOf(file));
        return nullptr;
    }
    if (arrow) {
        removeArrow();
        m_arrowHandle = editor->markerAdd(line - 1, EditorMarker::CurrentLine);
        m_arrowEditor = editor;
        editor->updateSymbolMargin();
    }
    editor->setCaretLineAndByteColumn(line, 1);
    // The keys go on to the editor, unless the user works in the page.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !m_view.isAncestorOf(focused))
        editor->setFocus();
    m_slots.refreshStatus();
    return editor;
}

void DebugController::removeArrow()
{
    // A handle of -1 means no arrow is shown; the editor and the handle are reset either way.
    if (m_arrowEditor && m_arrowHandle >= 0) {
        m_arrowEditor->markerDeleteHandle(m_arrowHandle);
        m_arrowEditor->updateSymbolMargin();
    }
    m_arrowEditor = nullptr;
    m_arrowHandle = -1;
}

SourceNames DebugController::namesOf(const QString& file)
{
    // Cached per run under the sourcePath() form; start() clears the cache.
    const QString key = sourcePath(file);
    const auto found = m_names.constFind(key);
    if (found != m_names.constEnd())
        return *found;
    QByteArray source;
    // An open slot's text is preferred, unsaved changes included. The loop stops at the first
    // non-empty text, so an open but empty editor falls back to the disk.
    for (int slot = 0; slot < DocumentSlots::SlotCount && source.isEmpty(); ++slot) {
        if (!m_slots.slotFile(slot).isEmpty() && sourcePath(m_slots.slotFile(slot)) == key)
            source = m_slots.editor(slot)->utf8Text();
    }
    if (source.isEmpty()) {
        QFile disk(key);
        if (disk.open(QIODevice::ReadOnly))
            source = disk.readAll();
    }
    // When neither gives text, names are built from nothing and cached as well, so the file is not
    // read again during this run.
    const SourceNames names(source);
    m_names.insert(key, names);
    return names;
}

QString DebugController::routineName(const SourceFrame& frame)
{
    // Run-time library frames have no source, so their mangled name is shortened as
    // libraryRoutine() shows.
    if (!frame.hasSource())
        return libraryRoutine(frame.function);
    const SourceNames names = namesOf(frame.file);
    // The program body is named after the program when the source gives one; otherwise gdb's
    // function name stays.
    if (frame.isProgramBody())
        return names.programName().isEmpty() ? frame.function : names.programName();
    return names.routine(frame.function);
}

// ---------------------------------------------------------------------------
// Variables and watches

void DebugController::refreshVariables()
{
    // Without gdb there is nothing to read, and any read still under way is cancelled.
    if (!m_session) {
        m_variables.cancel();
        return;
    }
    std::optional<SourceFrame> frame;
    if (m_shownFrame >= 0)
        frame = m_frames.at(m_shownFrame);
    m_variables.read(*m_session, frame, m_watches);
}

void DebugController::showVariables(const QList<VariableRow>& variables, const QList<VariableRow>& watches)
{
    // A gdb gone while it was asked answers nothing worth showing: its end
    // clears the page.
    if (!m_session || m_session->hasEnded() || m_state != DebugState::Stopped)
        return;
    m_view.setVariables(variables);
    m_view.setWatches(watches);
    emit variablesShown();
}
