// A pseudo-terminal pair of the IDE's own, for a program that must believe
// it talks to a terminal: the debugged program's terminal window and the run
// console page both open one. No shell and no terminal emulator is involved.
#pragma once

#include <QString>

// A pseudo-terminal pair: the master side for whoever shows the terminal,
// the slave side ("/dev/pts/N") for the program. Both are closed with it.
class Pty {
public:
    Pty() = default;
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty();

    // Opens a pair; false with `error` set when the system has none to give.
    bool open(QString* error = nullptr);
    int master() const { return m_master; }
    int slave() const { return m_slave; }
    QString slavePath() const { return m_slavePath; }
    // Whether the terminal echoes what is typed.
    void setEcho(bool on);
    void closeMaster();
    void closeSlave();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
