// The terminal the debugged program reads from and writes to. The program
// gets a pseudo-terminal of the IDE's own, never gdb's pipes (its input and
// output would mix with gdb's records), shown in a terminal window; when the
// program ends, the window says so and stays until the user presses Enter,
// as after compile-and-run. The debug controller owns the terminal of the
// current run.
#pragma once

#include "platform/Pty.h"

#include <QObject>
#include <QString>

class QProcess;
class QSocketNotifier;
class QTimer;

class ProgramTerminal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the terminal: `ready` with the program's terminal device, or
    // `failed`, follows from the event loop.
    virtual void open(const QString& title) = 0;
    // The program has ended: the terminal says so and stays until the user
    // presses Enter or closes it.
    virtual void programEnded() = 0;
    // Closes it now.
    virtual void close() = 0;

signals:
    void ready(const QString& device);
    void failed(const QString& reason);
    // The terminal went away while it was open (the user closed its window).
    void closed();
};

// A terminal without a window: whoever holds it reads what the program
// writes and types for it on the master side (tests and benchmarks).
class PtyTerminal : public ProgramTerminal {
    Q_OBJECT
public:
    using ProgramTerminal::ProgramTerminal;

    void open(const QString& title) override;
    void programEnded() override { m_ended = true; }
    void close() override;

    QString title() const { return m_title; }
    bool hasEnded() const { return m_ended; }
    bool isClosed() const { return m_closed; }
    // What the program wrote since the last call, without waiting.
    QByteArray read();
    // Types `keys` as if at the terminal's keyboard.
    void type(const QByteArray& keys);
    // As the user closing the terminal's window: the program's terminal
    // hangs up.
    void hangUp();

private:
    Pty m_pty;
    QString m_title;
    bool m_ended = false;
    bool m_closed = false;
};

// The terminal window: xterm shows the master side of a pseudo-terminal the
// IDE opened (its "-S" mode), and the IDE keeps the slave side open, so that
// the window lives as long as the IDE wants it and the program runs on a
// terminal of its own: typing works, Ctrl+C interrupts it, closing the window
// hangs it up.
class XtermTerminal : public ProgramTerminal {
    Q_OBJECT
public:
    explicit XtermTerminal(QObject* parent = nullptr);
    ~XtermTerminal() override;

    void open(const QString& title) override;
    void programEnded() override;
    void close() override;

    // The xterm program found on the search path; empty when there is none.
    static QString xtermProgram();

private:
    void readSlave();
    void fail(const QString& reason);

    Pty m_pty;
    QProcess* m_xterm = nullptr;
    QSocketNotifier* m_reader = nullptr;
    QTimer* m_openTimer = nullptr;
    QByteArray m_windowIdLine;
    bool m_ready = false;
    bool m_ended = false;
};
