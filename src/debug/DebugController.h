// The debugger's commands: start or continue, step into, over and out, run
// to the caret, toggle a breakpoint, stop; and what a stop shows: the
// document and line (current-line arrow, caret), the reason in the status
// bar, the variables, watches and call stack on the "Débogage" page.
//
// The main window owns it. It acts on the documents through the documents
// model (a unit the program stops in is loaded into a free slot from its
// file), builds the program through DebugBuild (the compile command with
// switches added, its messages shown as any compile's), asks through the
// prompts, brings its page forward through the results pane's interface, and
// signals its status text and the states of its commands. It owns the gdb
// session and the program's terminal of the current run, the editors'
// breakpoints (EditorBreakpoints) and the reading of the variables
// (VariableReader).
#pragma once

#include "debug/DebugCommandStates.h"
#include "debug/DebugEvents.h"
#include "debug/EditorBreakpoints.h"
#include "debug/SourceNames.h"
#include "debug/VariableReader.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DebugBuild;
class DebugSession;
class DebugView;
class DocumentSlots;
class ProgramTerminal;
class Prompts;
class ResultsPane;
class SlotEditor;
class MessageKey;
class TextTable;

class DebugController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Makes the program's terminal; an xterm window when not set.
        std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal;
        // The gdb program, looked for on the search path when not a path.
        QString gdbProgram = QStringLiteral("gdb");
    };

    // `view` is the page of the results pane `results` for ResultsPane::Tab::Debug.
    DebugController(DocumentSlots& documents, DebugBuild& build, ResultsPane& results, Prompts& prompts,
                    const TextTable& texts, DebugView& view, Hooks hooks, QObject* parent = nullptr);
    ~DebugController() override;

    DebugState state() const { return m_state; }
    DebugCommandStates commandStates() const { return m_commandStates; }
    // The terminal factory, for tests that hold the program's terminal.
    void setTerminalFactory(std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal);
    // gdb and the program of the current run; null when there is none.
    const DebugSession* session() const { return m_session.get(); }
    const QStringList& watchExpressions() const { return m_watches; }

    // Signals the states of every command it owns, for a painter that
    // starts now.
    void publishCommandStates();

    // The quit of the IDE: while a program is under the debugger, asks
    // whether to end it; false when the user keeps it. Ending it leaves no
    // process behind.
    bool closeQuery();
    // A language change: the page takes its texts.
    void applyLanguage();

public slots:
    void startOrContinue();  // Shift+F9
    void stepInto();         // F7
    void stepOver();         // F8
    void stepOut();          // Shift+F8
    void runToCursor();      // F4
    void toggleBreakpoint(); // F5
    void stopProgram();      // Ctrl+F2
    void addWatch(const QString& expression);
    void removeWatch(int index);
    // Shows the variables of the call stack's frame at `index` and its line.
    void selectFrame(int index);

signals:
    // The debugger's commands, which it owns.
    void commandStatesChanged(const CommandStates& states);
    // A text about the debugger for the status bar (empty: none).
    void statusTextChanged(const QString& text);
    // The page shows the variables and watches of the last stop.
    void variablesShown();
    // A run has ended: gdb, the program and the arrow are gone.
    void runEnded();

private:
    enum class StartMode { Run, StopAtStart, RunToCursor };

    void updateCommandStates();
    void setState(DebugState state);
    void setStatus(const QString& text);
    QString text(MessageKey key) const;

    // Starting.
    void start(StartMode mode);
    void startGdb(const QString& terminalDevice);
    void onGdbReady();

    // Running and stopping.
    void showWatchesChanged();
    void onRunning();
    void onStopped(const StopEvent& event);
    void onExited(const StopEvent& event);
    void onSessionEnded(int reason, const QString& detail);
    void onTerminalClosed();
    void endRun(const QString& status);
    void clearRunState();
    // A stop on a run-time error (or a signal the library makes one of)
    // joins the compiler's message list as the terminal run's error does.
    void reportRuntimeError(const StopEvent& event);

    // Where it stands.
    SlotEditor* showSource(const QString& file, int line, bool arrow);
    SlotEditor* editorFor(const QString& file);
    void removeArrow();
    SourceNames namesOf(const QString& file);
    QString routineName(const SourceFrame& frame);

    // Reads the variables of the frame shown and the watches.
    void refreshVariables();
    void showVariables(const QList<VariableRow>& variables, const QList<VariableRow>& watches);

    DocumentSlots& m_slots;
    DebugBuild& m_build;
    ResultsPane& m_results;
    Prompts& m_prompts;
    const TextTable& m_texts;
    DebugView& m_view;
    Hooks m_hooks;

    DebugState m_state = DebugState::Idle;
    DebugCommandStates m_commandStates;
    std::unique_ptr<DebugSession> m_session;
    std::unique_ptr<ProgramTerminal> m_terminal;
    StartMode m_startMode = StartMode::Run;
    QString m_executable;
    QString m_programSource; // absolute path of the program's main file
    QString m_cursorFile;
    int m_cursorLine = 0;
    int m_cursorBreakpoint = -1;
    bool m_stopAtStart = false; // the first stop is the program's first line

    EditorBreakpoints m_breakpoints;

    QPointer<SlotEditor> m_arrowEditor;
    int m_arrowHandle = -1;

    QList<SourceFrame> m_frames;
    int m_shownFrame = -1;
    QHash<QString, SourceNames> m_names;
    VariableReader m_variables;
    // Counts stops and runs: the answers and timers of an older one are moot.
    int m_generation = 0;

    QStringList m_watches;
};
