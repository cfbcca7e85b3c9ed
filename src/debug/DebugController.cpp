#include "debug/DebugController.h"

#include "compile/CompileController.h"
#include "compile/RunEnd.h"
#include "debug/DebugSession.h"
#include "debug/DebugView.h"
#include "debug/GdbValue.h"
#include "debug/ProgramTerminal.h"
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <utility>

namespace {

// How long the arrow stays while the program runs: a step takes a few
// milliseconds, and the arrow should not blink (nor the margin come and go).
constexpr int ArrowLingerMs = 250;

const QColor BreakpointColour(220, 40, 40);
const QColor BreakpointEdge(140, 0, 0);
const QColor ArrowColour(255, 210, 0);
const QColor ArrowEdge(120, 90, 0);

QString samePath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// "SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER" -> "HANDLEERRORADDRFRAME":
// the run-time library's names without unit and argument types.
QString libraryRoutine(const QString& name)
{
    QString routine = name;
    const qsizetype unit = routine.indexOf(QLatin1String("_$$_"));
    if (unit >= 0)
        routine = routine.mid(unit + 4);
    const qsizetype arguments = routine.indexOf(u'$');
    return arguments > 0 ? routine.left(arguments) : routine;
}

// A watch gdb can give a type of in C terms: names, fields and indexes.
bool isPlainPath(const QString& expression)
{
    static const QRegularExpression path(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\s*(\\.\\s*[A-Za-z_][A-Za-z0-9_]*|\\[\\s*-?[0-9]+\\s*\\]))*$"));
    return path.match(expression).hasMatch();
}

bool isAnsiString(const QString& cType)
{
    const QString upper = cType.toUpper();
    return upper == QLatin1String("ANSISTRING") || upper == QLatin1String("UNICODESTRING")
        || upper == QLatin1String("WIDESTRING");
}

// The C type of an element of the array type `cType`: "LONGINT [2][3]" ->
// "LONGINT [3]"; empty for anything else.
QString elementType(const QString& cType)
{
    static const QRegularExpression firstDimension(QStringLiteral("\\s*\\[\\d+\\]"));
    if (arrayDimensions(cType) == 0)
        return {};
    QString element = cType;
    const QRegularExpressionMatch match = firstDimension.match(element);
    element.remove(match.capturedStart(), match.capturedLength());
    return element.trimmed();
}

} // namespace

// One variable or watch being read at a stop.
struct DebugController::Watched {
    QString label;      // as the page shows it
    QString expression; // as gdb is asked
    QString scope;      // the routine it belongs to ("main", gdb's name), or "watch"
    QString cType;
    bool typeKnown = false;
    bool isWatch = false;
    QString value;
    QString error;
};

DebugController::DebugController(DocumentSlots& documents, CompileController& compile, Prompts& prompts,
                                 const TextTable& texts, DebugView& view, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_compile(compile)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_view(view)
    , m_hooks(std::move(hooks))
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        setUpEditor(m_slots.editor(slot));
    connect(&m_slots, &DocumentSlots::statusChanged, this, &DebugController::updateCommandStates);
    connect(&m_slots, &DocumentSlots::shownSlotChanged, this, &DebugController::updateCommandStates);
    connect(&m_view, &DebugView::watchAdded, this, &DebugController::addWatch);
    connect(&m_view, &DebugView::watchRemoved, this, &DebugController::removeWatch);
    connect(&m_view, &DebugView::frameActivated, this, &DebugController::selectFrame);
    applyLanguage();
    m_commandStates = debugCommandStates(m_state, isPascalDocument(m_slots.CurrentFileName()));
}

DebugController::~DebugController()
{
    if (m_session)
        m_session->kill();
    if (m_terminal)
        m_terminal->close();
}

void DebugController::setTerminalFactory(std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal)
{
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

void DebugController::setUpEditor(SlotEditor* editor)
{
    editor->markerDefine(QsciScintilla::Circle, BreakpointMarker);
    editor->setMarkerBackgroundColor(BreakpointColour, BreakpointMarker);
    editor->setMarkerForegroundColor(BreakpointEdge, BreakpointMarker);
    editor->markerDefine(QsciScintilla::RightArrow, CurrentLineMarker);
    editor->setMarkerBackgroundColor(ArrowColour, CurrentLineMarker);
    editor->setMarkerForegroundColor(ArrowEdge, CurrentLineMarker);
    editor->setMarginSensitivity(1, true);
    connect(editor, &QsciScintilla::marginClicked, this, [this, editor](int margin, int line, Qt::KeyboardModifiers) {
        if (margin != 1)
            return;
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
            if (m_slots.editor(slot) == editor && isPascalDocument(m_slots.slotFile(slot))) {
                toggleBreakpointAt(editor, line);
            }
        }
    });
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
    if (next == m_commandStates)
        return;
    m_commandStates = next;
    emit commandStatesChanged(m_commandStates);
}

void DebugController::setStatus(const QString& status)
{
    if (m_hooks.setStatusText)
        m_hooks.setStatusText(status);
}

// ---------------------------------------------------------------------------
// Commands

void DebugController::startOrContinue()
{
    if (m_state == DebugState::Stopped) {
        m_session->resume();
        return;
    }
    if (m_state == DebugState::Idle && m_commandStates.start)
        start(StartMode::Run);
}

void DebugController::stepInto()
{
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
    if (!m_commandStates.runToCursor || m_slots.CurrentFileName().isEmpty())
        return;
    m_cursorFile = samePath(m_slots.CurrentFileName());
    m_cursorLine = m_slots.ActiveEditor()->caretLine();
    if (m_state == DebugState::Idle) {
        start(StartMode::RunToCursor);
        return;
    }
    if (m_state != DebugState::Stopped)
        return;
    m_session->insertBreakpoint(m_cursorFile, m_cursorLine, true,
                                [this](const PlacedBreakpoint& placed, const QString& error) {
                                    if (!error.isEmpty()) {
                                        setStatus(breakpointProblem(m_cursorLine, error));
                                        return;
                                    }
                                    m_cursorBreakpoint = placed.number;
                                    m_session->resume();
                                });
}

void DebugController::toggleBreakpoint()
{
    if (!m_commandStates.toggleBreakpoint)
        return;
    SlotEditor* editor = m_slots.ActiveEditor();
    toggleBreakpointAt(editor, editor->caretLine() - 1);
}

void DebugController::toggleBreakpointAt(SlotEditor* editor, int line)
{
    if (Breakpoint* breakpoint = breakpointAt(editor, line)) {
        removeBreakpoint(breakpoint);
        return;
    }
    auto breakpoint = std::make_shared<Breakpoint>();
    breakpoint->editor = editor;
    breakpoint->handle = editor->markerAdd(line, BreakpointMarker);
    m_breakpoints.append(breakpoint);
    editor->updateSymbolMargin();
    placeBreakpoint(editor, breakpoint->handle);
}

void DebugController::stopProgram()
{
    if (m_state == DebugState::Idle || m_state == DebugState::Ending)
        return;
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
    endRun(text({"debug", "prog_arrete"}));
}

bool DebugController::closeQuery()
{
    if (m_state == DebugState::Idle)
        return true;
    if (m_prompts.confirm(text({"debug", "quitter"})) != Prompts::Answer::Yes)
        return false;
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
    if (m_state != DebugState::Stopped || index < 0 || index >= m_frames.size())
        return;
    const SourceFrame& frame = m_frames.at(index);
    if (!frame.hasSource())
        return;
    m_shownFrame = index;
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
    if (!m_compile.saveBeforeCompiling())
        return;
    const QString source = m_slots.CurrentFileName();
    const QString executable = m_compile.compileForDebugging(source);
    if (executable.isEmpty())
        return; // the compile's messages say why
    m_startMode = mode;
    m_executable = executable;
    m_programSource = samePath(source);
    m_names.clear();
    m_globals.reset();
    m_cTypes.clear();
    m_lowBounds.clear();
    m_shownValues.clear();
    setState(DebugState::Starting);
    setStatus(text({"debug", "demarrage"}));
    if (m_hooks.showPage)
        m_hooks.showPage();
    m_view.clearRun(m_watches);

    // The terminal of the run before goes; the program gets a new one.
    if (m_terminal)
        m_terminal.release()->deleteLater();
    m_terminal = m_hooks.makeTerminal ? m_hooks.makeTerminal() : std::make_unique<XtermTerminal>();
    ProgramTerminal* terminal = m_terminal.get();
    connect(terminal, &ProgramTerminal::ready, this, &DebugController::startGdb);
    connect(terminal, &ProgramTerminal::failed, this, [this, terminal](const QString& reason) {
        if (terminal != m_terminal.get())
            return;
        m_terminal.release()->deleteLater();
        clearRunState();
        setStatus(QString());
        setState(DebugState::Idle);
        const QString message = text({"debug", "term_absent"}) + QStringLiteral("\n(") + reason + u')';
        QTimer::singleShot(0, this, [this, message] { m_prompts.error(message); });
        emit runEnded();
    });
    connect(terminal, &ProgramTerminal::closed, this, [this, terminal] {
        if (terminal == m_terminal.get())
            onTerminalClosed();
    });
    terminal->open(QStringLiteral("Quillforge - ") + Paths::fileNameOf(executable));
}

void DebugController::startGdb(const QString& terminalDevice)
{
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
    options.workingDir = Paths::folderOf(m_executable);
    session->start(options);
}

void DebugController::onGdbReady()
{
    if (m_state != DebugState::Starting)
        return;
    m_gdbReady = true;
    // Every breakpoint of every document, as the margins show them now.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        for (Breakpoint* breakpoint : breakpointsOf(editor))
            placeBreakpoint(editor, breakpoint->handle);
    }
    if (m_startMode == StartMode::RunToCursor) {
        m_session->insertBreakpoint(m_cursorFile, m_cursorLine, true,
                                    [this](const PlacedBreakpoint& placed, const QString& error) {
                                        if (error.isEmpty())
                                            m_cursorBreakpoint = placed.number;
                                        else
                                            reportBreakpointProblem(breakpointProblem(m_cursorLine, error));
                                    });
    }
    m_stopAtStart = m_startMode == StartMode::StopAtStart;
    m_session->run(m_stopAtStart);
    setState(DebugState::Running);
    setStatus(text({"debug", "en_cours"}));
}

void DebugController::placeBreakpoint(SlotEditor* editor, int handle)
{
    if (!m_session || !m_gdbReady || m_state == DebugState::Ending)
        return; // placed when gdb is ready
    QString file;
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        if (m_slots.editor(slot) == editor)
            file = m_slots.slotFile(slot);
    }
    const int line = editor->markerLine(handle);
    if (file.isEmpty() || line < 0)
        return;
    QPointer<SlotEditor> guarded(editor);
    m_session->insertBreakpoint(samePath(file), line + 1, false,
                                [this, guarded, handle](const PlacedBreakpoint& placed, const QString& error) {
                                    onBreakpointPlaced(guarded, handle, placed, error);
                                });
}

void DebugController::onBreakpointPlaced(SlotEditor* editor, int handle, const PlacedBreakpoint& placed,
                                         const QString& error)
{
    std::shared_ptr<Breakpoint> held;
    for (const std::shared_ptr<Breakpoint>& each : std::as_const(m_breakpoints)) {
        if (each->editor == editor && each->handle == handle)
            held = each;
    }
    Breakpoint* breakpoint = held.get();
    const int markerLine = breakpoint && editor ? editor->markerLine(handle) : -1;
    if (!breakpoint || markerLine < 0) {
        // Taken off meanwhile.
        if (m_session && placed.number > 0)
            m_session->deleteBreakpoint(placed.number);
        return;
    }
    if (!error.isEmpty()) {
        removeBreakpoint(breakpoint);
        reportBreakpointProblem(breakpointProblem(markerLine + 1, error));
        return;
    }
    breakpoint->number = placed.number;
    // A line without code: gdb took the next one that has some.
    if (placed.line > 0 && placed.line - 1 != markerLine) {
        if (Breakpoint* there = breakpointAt(editor, placed.line - 1); there && there != breakpoint) {
            removeBreakpoint(breakpoint);
            return;
        }
        editor->markerDeleteHandle(handle);
        breakpoint->handle = editor->markerAdd(placed.line - 1, BreakpointMarker);
        editor->updateSymbolMargin();
    }
}

QString DebugController::breakpointProblem(int line, const QString& error) const
{
    return text({"debug", "bp_imp"}) + QStringLiteral(" %1 : %2").arg(line).arg(error);
}

void DebugController::reportBreakpointProblem(const QString& problem)
{
    m_breakpointProblems.append(problem);
    if (m_breakpointProblems.size() > 1)
        return;
    // After the answer being handled, and all such problems in one message.
    QTimer::singleShot(0, this, [this] {
        const QString message = m_breakpointProblems.join(u'\n');
        m_breakpointProblems.clear();
        m_prompts.inform(message);
    });
}

// ---------------------------------------------------------------------------
// Breakpoints

QList<DebugController::Breakpoint*> DebugController::breakpointsOf(SlotEditor* editor)
{
    // A document loaded or cleared took its markers with it.
    m_breakpoints.removeIf([](const std::shared_ptr<Breakpoint>& each) {
        return !each->editor || each->editor->markerLine(each->handle) < 0;
    });
    QList<Breakpoint*> found;
    for (const std::shared_ptr<Breakpoint>& each : std::as_const(m_breakpoints)) {
        if (each->editor == editor)
            found.append(each.get());
    }
    return found;
}

DebugController::Breakpoint* DebugController::breakpointAt(SlotEditor* editor, int line)
{
    for (Breakpoint* each : breakpointsOf(editor)) {
        if (editor->markerLine(each->handle) == line)
            return each;
    }
    return nullptr;
}

void DebugController::removeBreakpoint(Breakpoint* breakpoint)
{
    if (m_session && breakpoint->number > 0)
        m_session->deleteBreakpoint(breakpoint->number);
    SlotEditor* editor = breakpoint->editor;
    if (editor) {
        editor->markerDeleteHandle(breakpoint->handle);
        editor->updateSymbolMargin();
    }
    m_breakpoints.removeIf([breakpoint](const std::shared_ptr<Breakpoint>& each) { return each.get() == breakpoint; });
}

// ---------------------------------------------------------------------------
// Running and stopping

void DebugController::onRunning()
{
    if (m_state != DebugState::Running && m_state != DebugState::Stopped)
        return;
    const int generation = ++m_generation;
    setState(DebugState::Running);
    setStatus(text({"debug", "en_cours"}));
    QTimer::singleShot(ArrowLingerMs, this, [this, generation] {
        if (generation == m_generation && m_state == DebugState::Running)
            removeArrow();
    });
}

void DebugController::onStopped(const StopEvent& event)
{
    if (!m_session || m_state == DebugState::Ending || m_state == DebugState::Idle)
        return;
    if (event.reason == StopEvent::Reason::Exited) {
        onExited(event);
        return;
    }
    // A run to the caret that stopped elsewhere first: its breakpoint goes.
    const bool cursorReached = m_cursorBreakpoint >= 0 && event.reason == StopEvent::Reason::Breakpoint
        && event.breakpoint == m_cursorBreakpoint;
    if (m_cursorBreakpoint >= 0 && !cursorReached)
        m_session->deleteBreakpoint(m_cursorBreakpoint);
    m_cursorBreakpoint = -1;
    // Stepping from nothing stops on the program's first line, through a
    // breakpoint gdb places itself: a step as far as the user knows.
    const bool firstStep = m_stopAtStart && event.reason == StopEvent::Reason::Breakpoint && event.temporary;
    m_stopAtStart = false;
    setState(DebugState::Stopped);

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
        const SourceFrame* frame = m_shownFrame >= 0 ? &m_frames.at(m_shownFrame) : nullptr;
        if (frame)
            showSource(frame->file, frame->line, true);
        else
            removeArrow();
        StopEvent shown = event;
        if (cursorReached)
            shown.reason = StopEvent::Reason::Location;
        else if (firstStep)
            shown.reason = StopEvent::Reason::Step;
        const QString status = stopStatus(shown, frame);
        setStatus(status);
        m_view.setStopReason(status);
        reportRuntimeError(shown);
        QList<StackRow> rows;
        for (const SourceFrame& each : std::as_const(m_frames))
            rows.append({routineName(each), Paths::fileNameOf(each.file), each.line});
        m_view.setFrames(rows, m_shownFrame);
        refreshVariables();
    });
}

QString DebugController::stopStatus(const StopEvent& event, const SourceFrame* frame) const
{
    QString reason;
    switch (event.reason) {
    case StopEvent::Reason::Breakpoint:
        reason = text({"debug", "arret_point"});
        break;
    case StopEvent::Reason::Step:
        reason = text({"debug", "arret_pas"});
        break;
    case StopEvent::Reason::RoutineEnd:
        reason = text({"debug", "arret_sortie"});
        if (!event.returnValue.isEmpty())
            reason += QStringLiteral(" (%1 = %2)").arg(text({"debug", "resultat"}), readableString(event.returnValue));
        break;
    case StopEvent::Reason::Location:
        reason = text({"debug", "arret_curseur"});
        break;
    case StopEvent::Reason::Signal:
        reason = text({"debug", "arret_signal"}) + u' ' + event.signalName;
        if (!event.signalMeaning.isEmpty())
            reason += QStringLiteral(" (%1)").arg(event.signalMeaning);
        // The run-time error the library makes of it, with its meaning.
        if (const int number = runtimeErrorOfSignal(event.signalName))
            reason += QStringLiteral(" - ") + runtimeErrorText(m_texts, number);
        break;
    case StopEvent::Reason::RuntimeError:
        reason = runtimeErrorText(m_texts, event.runtimeError);
        break;
    case StopEvent::Reason::Exited:
    case StopEvent::Reason::Other:
        reason = text({"debug", "arret_autre"});
        break;
    }
    if (frame)
        reason += QStringLiteral(" - %1, %2 %3")
                      .arg(Paths::fileNameOf(frame->file), text({"debug", "ligne"}))
                      .arg(frame->line);
    return reason;
}

void DebugController::reportRuntimeError(const StopEvent& event)
{
    const int number = event.reason == StopEvent::Reason::RuntimeError ? event.runtimeError
        : event.reason == StopEvent::Reason::Signal                    ? runtimeErrorOfSignal(event.signalName)
                                                                       : 0;
    if (number <= 0)
        return;
    RuntimeErrorReport report;
    report.number = number;
    for (const SourceFrame& frame : std::as_const(m_frames))
        report.frames.append({frame.function, frame.file, frame.line});
    m_compile.showRunEnd(report, m_compile.SourceDir());
}

void DebugController::onExited(const StopEvent& event)
{
    const QString status = event.signalName.isEmpty()
        ? text({"debug", "fin_code"}) + u' ' + QString::number(event.exitCode)
        : text({"debug", "fin_signal"}) + u' ' + event.signalName;
    endRun(status);
}

void DebugController::endRun(const QString& status)
{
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
    m_terminal.release()->deleteLater();
    if (m_state == DebugState::Idle || m_state == DebugState::Ending)
        return;
    endRun(text({"debug", "term_ferme"}));
}

void DebugController::onSessionEnded(int reason, const QString& detail)
{
    const auto why = DebugSession::EndReason(reason);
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
        setStatus(text(key));
        QTimer::singleShot(0, this, [this, message] { m_prompts.error(message); });
        if (m_terminal)
            m_terminal->programEnded();
    }
    clearRunState();
    m_session.release()->deleteLater();
    setState(DebugState::Idle);
    emit runEnded();
}

void DebugController::clearRunState()
{
    ++m_generation;
    m_gdbReady = false;
    m_reading.clear();
    removeArrow();
    m_frames.clear();
    m_shownFrame = -1;
    m_cursorBreakpoint = -1;
    for (const std::shared_ptr<Breakpoint>& breakpoint : std::as_const(m_breakpoints))
        breakpoint->number = -1;
    m_view.clearRun(m_watches);
}

// ---------------------------------------------------------------------------
// Where it stands

SlotEditor* DebugController::editorFor(const QString& file)
{
    const QString wanted = samePath(file);
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        const QString name = m_slots.slotFile(slot);
        if (!name.isEmpty() && samePath(name) == wanted) {
            if (slot != m_slots.shownSlot())
                m_slots.switchToSlot(slot);
            return m_slots.editor(slot);
        }
    }
    // Another unit of the program: into a free slot, never over a document.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        if (m_slots.slotFile(slot).isEmpty() && !editor->isDocumentModified() && editor->length() == 0) {
            m_slots.switchToSlot(slot);
            if (!m_hooks.loadFile || !m_hooks.loadFile(wanted))
                return nullptr;
            if (m_hooks.showPage)
                m_hooks.showPage();
            return editor;
        }
    }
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
        m_arrowHandle = editor->markerAdd(line - 1, CurrentLineMarker);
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
    if (m_arrowEditor && m_arrowHandle >= 0) {
        m_arrowEditor->markerDeleteHandle(m_arrowHandle);
        m_arrowEditor->updateSymbolMargin();
    }
    m_arrowEditor = nullptr;
    m_arrowHandle = -1;
}

SourceNames DebugController::namesOf(const QString& file)
{
    const QString key = samePath(file);
    const auto found = m_names.constFind(key);
    if (found != m_names.constEnd())
        return *found;
    QByteArray source;
    for (int slot = 0; slot < DocumentSlots::SlotCount && source.isEmpty(); ++slot) {
        if (!m_slots.slotFile(slot).isEmpty() && samePath(m_slots.slotFile(slot)) == key)
            source = m_slots.editor(slot)->utf8Text();
    }
    if (source.isEmpty()) {
        QFile disk(key);
        if (disk.open(QIODevice::ReadOnly))
            source = disk.readAll();
    }
    const SourceNames names(source);
    m_names.insert(key, names);
    return names;
}

QString DebugController::routineName(const SourceFrame& frame)
{
    if (!frame.hasSource())
        return libraryRoutine(frame.function);
    const SourceNames names = namesOf(frame.file);
    if (frame.isProgramBody())
        return names.programName().isEmpty() ? frame.function : names.programName();
    return names.routine(frame.function);
}

// ---------------------------------------------------------------------------
// Variables and watches
//
// A stop reads in rounds, each sent at once and ended by a command whose
// answer comes after all of theirs: the frame's variables (or the program's
// globals) and the watches' values; the types not known yet; the low bounds
// of the arrays not met yet. Types and bounds are kept for the whole run, so
// a step usually needs the first round only.

void DebugController::refreshVariables()
{
    const int generation = ++m_generation;
    m_reading.clear();
    if (!m_session)
        return;
    const SourceFrame frame = m_shownFrame >= 0 ? m_frames.at(m_shownFrame) : SourceFrame{};
    if (m_shownFrame < 0) {
        readValues(generation);
        return;
    }
    if (frame.isProgramBody()) {
        if (m_globals) {
            readValues(generation);
            return;
        }
        m_session->globalVariables(m_programSource,
                                   [this, generation](const QList<std::pair<QString, QString>>& globals) {
                                       if (generation != m_generation)
                                           return;
                                       // In the order the program declares them.
                                       const SourceNames names = namesOf(m_programSource);
                                       QStringList order;
                                       for (const auto& global : globals)
                                           order.append(global.first);
                                       order = names.inSourceOrder(order);
                                       m_globals = std::make_shared<QList<std::pair<QString, QString>>>();
                                       for (const QString& name : order) {
                                           for (const auto& global : globals) {
                                               if (global.first == name)
                                                   m_globals->append(global);
                                           }
                                       }
                                       readValues(generation);
                                   });
        return;
    }
    m_session->listVariables(frame.level, frame.function,
                             [this, generation, frame](const QList<FrameVariable>& variables) {
                                 if (generation != m_generation)
                                     return;
                                 const SourceNames names = namesOf(frame.file);
                                 for (const FrameVariable& variable : variables) {
                                     auto watched = std::make_shared<Watched>();
                                     watched->label = variable.name == QLatin1String("Result")
                                             || variable.name == QLatin1String("Self")
                                         ? variable.name
                                         : names.identifier(variable.name);
                                     watched->expression = variable.name == QLatin1String("Result")
                                         ? QStringLiteral("RESULT")
                                         : variable.name == QLatin1String("Self") ? QStringLiteral("this")
                                                                                  : variable.name;
                                     watched->scope = frame.function;
                                     watched->value = variable.value;
                                     m_reading.push_back(watched);
                                 }
                                 readValues(generation);
                             });
}

void DebugController::readValues(int generation)
{
    const int level = m_shownFrame >= 0 ? m_frames.at(m_shownFrame).level : 0;
    const bool programBody = m_shownFrame >= 0 && m_frames.at(m_shownFrame).isProgramBody();
    auto evaluate = [this, generation, level](const std::shared_ptr<Watched>& watched) {
        m_session->evaluate(watched->expression, level,
                            [this, generation, watched](const DebugSession::Evaluation& result) {
                                if (generation != m_generation)
                                    return;
                                watched->value = result.value;
                                watched->error = result.error;
                            });
    };
    if (programBody && m_globals) {
        const SourceNames names = namesOf(m_programSource);
        for (const auto& [name, cType] : std::as_const(*m_globals)) {
            auto watched = std::make_shared<Watched>();
            watched->label = names.identifier(name);
            watched->expression = name;
            watched->scope = QStringLiteral("main");
            watched->cType = cType;
            watched->typeKnown = true;
            m_reading.push_back(watched);
            evaluate(watched);
        }
    }
    for (const QString& expression : std::as_const(m_watches)) {
        auto watched = std::make_shared<Watched>();
        watched->label = expression;
        watched->expression = expression;
        watched->scope = QStringLiteral("watch");
        watched->isWatch = true;
        m_reading.push_back(watched);
        evaluate(watched);
    }
    m_session->send(QByteArrayLiteral("-gdb-show confirm"), [this, generation](const MiRecord&, const QString&) {
        if (generation == m_generation)
            readTypes(generation);
    });
}

void DebugController::readTypes(int generation)
{
    const int level = m_shownFrame >= 0 ? m_frames.at(m_shownFrame).level : 0;
    QStringList expressions;
    std::vector<std::shared_ptr<Watched>> asked;
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        if (watched->typeKnown)
            continue;
        // gdb's names are upper case, and C compares names by case.
        const QString expression = watched->isWatch ? watched->expression.toUpper() : watched->expression;
        const QString key = watched->scope + u'\n' + expression;
        if (const auto found = m_cTypes.constFind(key); found != m_cTypes.constEnd()) {
            watched->cType = *found;
            watched->typeKnown = true;
            continue;
        }
        if (watched->isWatch && (!watched->error.isEmpty() || !isPlainPath(watched->expression))) {
            watched->typeKnown = true;
            continue;
        }
        expressions.append(expression);
        asked.push_back(watched);
    }
    if (expressions.isEmpty()) {
        readBounds(generation);
        return;
    }
    m_session->cTypes(expressions, level, [this, generation, asked, expressions](const QStringList& types) {
        if (generation != m_generation)
            return;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const QString type = types.value(qsizetype(i));
            asked[i]->cType = type;
            asked[i]->typeKnown = true;
            m_cTypes.insert(asked[i]->scope + u'\n' + expressions.at(qsizetype(i)), type);
        }
        readBounds(generation);
    });
}

void DebugController::readBounds(int generation)
{
    const int level = m_shownFrame >= 0 ? m_frames.at(m_shownFrame).level : 0;
    struct Question {
        QString key;
        QString expression;
    };
    QList<Question> questions;
    QSet<QString> asked;
    // The arrays in each value whose low bound is not known yet; within an
    // array only its first element is looked into, since all are alike.
    std::function<void(const GdbValue&, const QString&, const QString&, const QString&)> walk;
    walk = [&](const GdbValue& value, const QString& scope, const QString& expression, const QString& shape) {
        if (value.isArray) {
            const QString key = scope + u'\n' + shape;
            const auto found = m_lowBounds.constFind(key);
            if (found == m_lowBounds.constEnd()) {
                if (!asked.contains(key)) {
                    asked.insert(key);
                    questions.append({key, expression});
                }
                return;
            }
            if (!value.children.isEmpty())
                walk(value.children.first(), scope, expression + QStringLiteral("[%1]").arg(*found),
                     shape + QStringLiteral("[*]"));
            return;
        }
        for (const GdbValue& child : value.children) {
            if (child.name.startsWith(u'<'))
                walk(child, scope, expression, shape);
            else
                walk(child, scope, expression + u'.' + child.name, shape + u'.' + child.name);
        }
    };
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        if (watched->error.isEmpty())
            walk(readGdbValue(watched->value), watched->scope, watched->expression, watched->expression.toUpper());
    }
    if (questions.isEmpty() || m_generation != generation) {
        showVariables(generation);
        return;
    }
    for (const Question& question : std::as_const(questions)) {
        auto addresses = std::make_shared<QStringList>();
        for (const QString& suffix : {QString(), QStringLiteral("[0]"), QStringLiteral("[1]")}) {
            m_session->evaluate(u'@' + question.expression + suffix, level,
                                [this, addresses, key = question.key](const DebugSession::Evaluation& result) {
                                    addresses->append(result.value);
                                    if (addresses->size() < 3)
                                        return;
                                    long long low = 0;
                                    // Unknown stays 0, and is not asked again.
                                    if (!arrayLowBound(addresses->at(0), addresses->at(1), addresses->at(2), &low))
                                        low = 0;
                                    m_lowBounds.insert(key, low);
                                });
        }
    }
    m_session->send(QByteArrayLiteral("-gdb-show confirm"), [this, generation](const MiRecord&, const QString&) {
        if (generation == m_generation)
            readBounds(generation);
    });
}

VariableRow DebugController::makeRow(const QString& label, const QString& expression, const QString& cType,
                                     const QString& value, const QString& scope, const QString& shape)
{
    const GdbValue tree = readGdbValue(value);
    VariableRow row;
    row.name = label;

    QList<long long> lows;
    QString dimension = shape;
    for (int d = 0; d < arrayDimensions(cType); ++d) {
        const auto found = m_lowBounds.constFind(scope + u'\n' + dimension);
        if (found == m_lowBounds.constEnd())
            break;
        lows.append(*found);
        dimension += QStringLiteral("[*]");
    }
    row.type = cType.isEmpty() ? QString() : pascalTypeName(cType, lows);

    if (tree.children.isEmpty())
        row.value = isAnsiString(cType) && value == QLatin1String("0x0") ? QStringLiteral("''") : readableString(value);
    else
        row.value = tree.text;

    const QString key = scope + u'\n' + expression;
    const auto before = m_shownValues.constFind(key);
    row.changed = before != m_shownValues.constEnd() && *before != tree.text;
    m_nextShownValues.insert(key, tree.text);

    const long long low = m_lowBounds.value(scope + u'\n' + shape, 0);
    const QString childType = elementType(cType);
    const SourceNames names = m_shownFrame >= 0 ? namesOf(m_frames.at(m_shownFrame).file) : SourceNames();
    for (qsizetype i = 0; i < tree.children.size(); ++i) {
        const GdbValue& child = tree.children.at(i);
        if (tree.isArray) {
            const QString index = QString::number(low + i);
            row.children.append(makeRow(u'[' + index + u']', expression + u'[' + index + u']', childType, child.text,
                                        scope, shape + QStringLiteral("[*]")));
        } else if (child.name.startsWith(QLatin1String("_vptr"))) {
            continue;
        } else if (child.name.startsWith(u'<')) {
            // The fields a class inherits, under its parent's name.
            row.children.append(makeRow(child.name, expression, QString(), child.text, scope, shape));
        } else {
            row.children.append(makeRow(names.identifier(child.name), expression + u'.' + child.name, QString(),
                                        child.text, scope, shape + u'.' + child.name));
        }
    }
    return row;
}

void DebugController::showVariables(int generation)
{
    if (generation != m_generation)
        return;
    m_nextShownValues.clear();
    QList<VariableRow> variables;
    QList<VariableRow> watches;
    for (const std::shared_ptr<Watched>& watched : m_reading) {
        VariableRow row;
        if (!watched->error.isEmpty()) {
            row.name = watched->label;
            row.value = watched->error;
            row.failed = true;
        } else {
            row = makeRow(watched->label, watched->expression, watched->cType, watched->value, watched->scope,
                          watched->expression.toUpper());
        }
        (watched->isWatch ? watches : variables).append(row);
    }
    m_shownValues.insert(m_nextShownValues);
    m_view.setVariables(variables);
    m_view.setWatches(watches);
    m_reading.clear();
    emit variablesShown();
}
