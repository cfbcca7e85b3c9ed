// One run of gdb over one program. The session owns the gdb process, speaks
// its machine interface, and turns what gdb writes into events: the program
// started, running, stopped, exited; gdb gone. Every request is a command
// with a token whose answer comes to a callback; nothing here ever waits
// for gdb, so the window goes on while gdb works. The debug controller owns
// the session and makes a new one for each run; the variable reader asks it
// its questions through DebugQueries.
#pragma once

#include "debug/BreakpointTarget.h"
#include "debug/DebugEvents.h"
#include "debug/DebugQueries.h"
#include "debug/MiRecord.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QTimer;

class DebugSession : public QObject, public DebugQueries, public BreakpointTarget {
    Q_OBJECT
public:
    struct StartOptions {
        QString gdbProgram = QStringLiteral("gdb");
        QString executable; // absolute path of the program, built with debug information
        QString terminal;   // the program's terminal (a pty's slave, "/dev/pts/N")
        QString workingDir; // where the program runs
        // The program's arguments, word for word: gdb starts it without a
        // shell, so no character of theirs is read by one.
        QStringList arguments;
    };

    // The answer to one command: its result record ("^done", "^error"...)
    // and what gdb printed on its console meanwhile.
    using Reply = std::function<void(const MiRecord& result, const QString& console)>;

    enum class EndReason {
        AsAsked,   // end() or kill()
        NotFound,  // gdb could not be started
        Died,      // gdb ended by itself (crashed)
        Garbage,   // gdb wrote something that is no record of its interface
        NoAnswer,  // gdb did not answer its first commands
        NoProgram, // gdb could not load the program
    };

    explicit DebugSession(QObject* parent = nullptr);
    // Kills gdb, and with it the program, if they are still there.
    ~DebugSession() override;

    // Starts gdb, loads the program and readies it to run: `ready` follows
    // once gdb has taken the program, or `ended` with what went wrong.
    void start(const StartOptions& options);

    bool isGdbRunning() const;
    // gdb is gone or going (ended, killed, dead): nothing more comes of it.
    bool hasEnded() const { return m_finished || m_ending; }
    bool isProgramStarted() const { return m_programPid > 0; }
    bool isProgramRunning() const { return m_programRunning; }
    qint64 gdbProcessId() const { return m_gdbPid; }
    qint64 programProcessId() const { return m_programPid; }

    // BreakpointTarget.
    void insertBreakpoint(const QString& file, int line, bool temporary,
                          std::function<void(const PlacedBreakpoint& placed, const QString& error)> done) override;
    void deleteBreakpoint(int number) override;

    // Runs the program from its start; `stopAtStart` stops it on the first
    // line of the program's body.
    void run(bool stopAtStart);
    void resume();
    void stepInto();
    void stepOver();
    void stepOut();
    // Stops the running program as Ctrl+C would.
    void interrupt();

    void listFrames(std::function<void(const QList<SourceFrame>& frames)> done);

    // DebugQueries, answered as its contract says.
    void listVariables(int frameLevel, const QString& function,
                       std::function<void(const QList<FrameVariable>& variables)> done) override;
    void globalVariables(const QString& sourceFile,
                         std::function<void(const QList<GlobalVariable>& globals)> done) override;
    void evaluate(const QString& expression, int frameLevel, std::function<void(const Evaluation&)> done) override;
    void cTypes(const QStringList& expressions, int frameLevel,
                std::function<void(const QStringList& types)> done) override;

    // Ends the program and gdb: asks gdb to leave, and kills it if it has
    // not left soon. `ended` follows.
    void end();
    // Kills gdb and the program at once (quitting the IDE).
    void kill();

signals:
    // gdb has the program and its breakpoints can be set.
    void ready();
    void running();
    void stopped(const StopEvent& event);
    // A step or run command that gdb refused, with its reason.
    void commandFailed(const QString& message);
    // gdb is gone, for `reason`; `detail` holds gdb's own words when it
    // gave any (its last messages, the line it could not be understood by).
    void ended(DebugSession::EndReason reason, const QString& detail);

private:
    // Sends `command` with a fresh token; `reply` gets its answer. Returns
    // the token.
    int send(const QByteArray& command, Reply reply = {});
    // As send(), for a question of DebugQueries: when gdb is gone before it
    // answers, `reply` gets an error record all the same.
    void ask(const QByteArray& command, Reply reply);
    // Forgets the answers still awaited; the questions among them get their
    // error record from the event loop.
    void dropReplies();
    void readOutput();
    void handleRecord(const MiRecord& record);
    void handleStopped(const MiRecord& record);
    void finish(EndReason reason, const QString& detail = {});
    void killProgram();
    void execute(const QByteArray& command);
    // An answer that is reported as a refused command when it is an error.
    Reply reportFailure();

    QProcess* m_gdb = nullptr;
    QTimer* m_startTimer = nullptr;
    QTimer* m_exitTimer = nullptr;
    qint64 m_gdbPid = 0;
    qint64 m_programPid = 0;
    bool m_programRunning = false;
    bool m_ready = false;
    bool m_ending = false; // end() or kill() asked for it
    bool m_finished = false;
    bool m_programExited = false;
    int m_nextToken = 1;
    struct Awaited {
        Reply reply;
        bool isQuestion = false;
    };
    std::map<int, Awaited> m_replies;
    QString m_console; // console text of the command being answered
    QStringList m_log; // gdb's last messages about itself
    int m_runtimeErrorBreakpoint = -1;
    QString m_executable;
};
