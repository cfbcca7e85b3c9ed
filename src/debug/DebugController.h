// The debugger's commands: start or continue, step into, over and out, run
// to the caret, toggle a breakpoint, stop; and what a stop shows: the
// document and line (current-line arrow, caret), the reason in the status
// bar, the variables, watches and call stack on the "Débogage" page.
//
// The main window owns it. It acts on the documents through the documents
// model (a unit the program stops in is loaded into a free slot through a
// hook), builds the program through the compile controller (a debug
// build is the compile command with switches added, its messages shown as
// any compile's), asks through the prompts, and shows its page and status
// through small hooks. It owns the gdb session and the program's terminal of
// the current run.
#pragma once

#include "debug/DebugCommandStates.h"
#include "debug/DebugEvents.h"
#include "debug/SourceNames.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CompileController;
class DebugSession;
class DebugView;
class DocumentSlots;
class ProgramTerminal;
class Prompts;
class SlotEditor;
class MessageKey;
class TextTable;
struct VariableRow;

class DebugController : public QObject {
    Q_OBJECT
public:
    // Marker numbers in the editors' symbol margin.
    static constexpr int BreakpointMarker = 13;
    static constexpr int CurrentLineMarker = 14;

    struct Hooks {
        // Shows a text about the debugger in the status bar (empty: none).
        std::function<void(const QString&)> setStatusText;
        // Brings the "Débogage" page to the front of the results pane.
        std::function<void()> showPage;
        // Makes the program's terminal; an xterm window when not set.
        std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal;
        // Loads the file `path` into the active slot, as opening it does;
        // false when it could not be read (the hook has said why).
        std::function<bool(const QString& path)> loadFile;
        // The gdb program, looked for on the search path when not a path.
        QString gdbProgram = QStringLiteral("gdb");
    };

    DebugController(DocumentSlots& documents, CompileController& compile, Prompts& prompts, const TextTable& texts,
                    DebugView& view, Hooks hooks, QObject* parent = nullptr);
    ~DebugController() override;

    DebugState state() const { return m_state; }
    DebugCommandStates commandStates() const { return m_commandStates; }
    // The terminal factory, for tests that hold the program's terminal.
    void setTerminalFactory(std::function<std::unique_ptr<ProgramTerminal>()> makeTerminal);
    // gdb and the program of the current run; null when there is none.
    const DebugSession* session() const { return m_session.get(); }
    const QStringList& watchExpressions() const { return m_watches; }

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
    void commandStatesChanged(const DebugCommandStates& states);
    // The page shows the variables and watches of the last stop.
    void variablesShown();
    // A run has ended: gdb, the program and the arrow are gone.
    void runEnded();

private:
    enum class StartMode { Run, StopAtStart, RunToCursor };
    struct Breakpoint {
        QPointer<SlotEditor> editor;
        int handle = -1;
        int number = -1; // gdb's, once placed
    };
    struct Watched; // one variable or watch being read at a stop

    void setUpEditor(SlotEditor* editor);
    void updateCommandStates();
    void setState(DebugState state);
    void setStatus(const QString& text);
    QString text(MessageKey key) const;

    // Starting.
    void start(StartMode mode);
    void startGdb(const QString& terminalDevice);
    void onGdbReady();
    void placeBreakpoint(SlotEditor* editor, int handle);
    void onBreakpointPlaced(SlotEditor* editor, int handle, const PlacedBreakpoint& placed, const QString& error);
    // "Point d'arrêt impossible à la ligne N : gdb's reason".
    QString breakpointProblem(int line, const QString& error) const;
    void reportBreakpointProblem(const QString& problem);

    // Running and stopping.
    void showWatchesChanged();
    void onRunning();
    void onStopped(const StopEvent& event);
    void onExited(const StopEvent& event);
    void onSessionEnded(int reason, const QString& detail);
    void onTerminalClosed();
    void endRun(const QString& status);
    void clearRunState();
    QString stopStatus(const StopEvent& event, const SourceFrame* frame) const;
    // A stop on a run-time error (or a signal the library makes one of)
    // joins the compiler's message list as the terminal run's error does.
    void reportRuntimeError(const StopEvent& event);

    // Where it stands.
    SlotEditor* showSource(const QString& file, int line, bool arrow);
    SlotEditor* editorFor(const QString& file);
    void removeArrow();
    SourceNames namesOf(const QString& file);
    QString routineName(const SourceFrame& frame);

    // Reading the variables of a frame and the watches.
    void refreshVariables();
    void readValues(int generation);
    void readTypes(int generation);
    void readBounds(int generation);
    void showVariables(int generation);
    // The row of a value and of its parts; `shape` is the expression with
    // every index written "[*]", under which array bounds are kept.
    VariableRow makeRow(const QString& label, const QString& expression, const QString& cType, const QString& value,
                        const QString& scope, const QString& shape);

    // Breakpoints in the editors.
    QList<Breakpoint*> breakpointsOf(SlotEditor* editor);
    Breakpoint* breakpointAt(SlotEditor* editor, int line);
    void removeBreakpoint(Breakpoint* breakpoint);
    void toggleBreakpointAt(SlotEditor* editor, int line);

    DocumentSlots& m_slots;
    CompileController& m_compile;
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
    bool m_gdbReady = false;    // gdb has the program: breakpoints go to it at once

    QList<std::shared_ptr<Breakpoint>> m_breakpoints;
    QStringList m_breakpointProblems;

    QPointer<SlotEditor> m_arrowEditor;
    int m_arrowHandle = -1;

    QList<SourceFrame> m_frames;
    int m_shownFrame = -1;
    QHash<QString, SourceNames> m_names;

    // What a stop reads, generation by generation (a new stop or frame
    // makes the answers to the old one's commands moot).
    int m_generation = 0;
    std::vector<std::shared_ptr<Watched>> m_reading;
    std::shared_ptr<QList<std::pair<QString, QString>>> m_globals; // the program's, name and C type
    QHash<QString, QString> m_cTypes;                              // scope + expression -> C type
    QHash<QString, long long> m_lowBounds;                         // array shape -> low bound
    QHash<QString, QString> m_shownValues;                         // scope + path -> value at the last stop
    QHash<QString, QString> m_nextShownValues;

    QStringList m_watches;
};
