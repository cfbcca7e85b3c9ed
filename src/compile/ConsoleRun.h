// One run of a compiled program on a pseudo-terminal of the IDE's own, for
// the run console page: started with fork and exec (no shell), in a session
// and process group of its own whose controlling terminal is that
// pseudo-terminal, so that the run-time library sees a terminal (a prompt
// written without a line end shows at once) and Stop reaches the program's
// children too. What the program writes is read on the GUI thread in bounded
// slices, so a flood is slowed down by the terminal rather than piling up in
// the IDE. The run console owns the run of the moment.
#pragma once

#include "platform/Pty.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

// What to start and where.
struct ConsoleLaunch {
    QString program;       // absolute path of the executable
    QStringList arguments; // argv[1..], never read by a shell
    QString workingDir;
    QString inputFile; // when set, the program's standard input instead of the terminal
};

// How a run ended.
struct ConsoleEnd {
    int exitCode = 0; // when it exited
    int signal = 0;   // when a signal ended it (then exitCode is 128 + signal)
    qint64 elapsedMs = 0;
    bool stopped = false; // Stop ended it
};

class ConsoleRun : public QObject {
    Q_OBJECT
public:
    // The most bytes read from the terminal at one turn of the event loop.
    static constexpr qsizetype ReadSlice = 64 * 1024;
    // How long a program that Stop sent SIGTERM may take to end before
    // SIGKILL ends it and every process of its group.
    static constexpr int StopGraceMs = 100;

    explicit ConsoleRun(QObject* parent = nullptr);
    ~ConsoleRun() override;

    // Starts `launch`; false with `error` set when nothing started (no
    // terminal to give, a folder or input file that cannot be opened, an
    // executable that cannot be run).
    bool start(const ConsoleLaunch& launch, QString* error);
    bool isRunning() const { return m_pid > 0; }
    qint64 processId() const { return m_pid; }

    // Writes `bytes` to the terminal as typed at its keyboard.
    void type(const QByteArray& bytes);
    // The terminal's end-of-input character (Ctrl+D), after `pending` when
    // the line holds text.
    void endInput();
    // SIGTERM to the program's group, SIGKILL after StopGraceMs; `finished`
    // follows.
    void stop();
    // Ends the run now, waiting for it (SIGKILL to its group): the IDE is
    // closing. No `finished` follows.
    void kill();

signals:
    void output(const QByteArray& bytes);
    void finished(const ConsoleEnd& end);

private:
    void readOutput();
    void reap();
    void finish(int status);

    Pty m_pty;
    pid_t m_pid = -1;
    int m_pidFd = -1;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_exitNotifier = nullptr;
    QTimer* m_exitPoll = nullptr;
    QTimer* m_killTimer = nullptr;
    QElapsedTimer m_clock;
    bool m_stopped = false;
};
