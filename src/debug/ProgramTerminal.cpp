/*
 * Implements the two program terminals on a pseudo-terminal. PtyTerminal keeps the master side
 * itself and makes it nonblocking, so its holder can poll what the program wrote and type keys for
 * it; it reports ready from the event loop right after opening. XtermTerminal gives the master
 * side to an xterm child and watches the slave side instead. The first line xterm writes there
 * marks the window as shown: echo goes back on and ready carries the slave's path, while a timer
 * fails the open if that line never comes. After programEnded, the slave is read again so that
 * Enter closes the window, and the end of the xterm process emits closed or failed depending on
 * whether the window had become ready.
 */
#include "debug/ProgramTerminal.h"

#include "compile/TerminalLauncher.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long xterm may take to show its window.
constexpr int OpenTimeoutMs = 15000;

} // namespace

void PtyTerminal::open(const QString& title)
{
    m_title = title;
    QString error;
    if (!m_pty.open(&error)) {
        // Sent through a zero-delay timer so that failed, like ready, arrives only after open has
        // returned. A receiver connected just after the call still gets it.
        QTimer::singleShot(0, this, [this, error] { emit failed(error); });
        return;
    }
    ::fcntl(m_pty.master(), F_SETFL, ::fcntl(m_pty.master(), F_GETFL) | O_NONBLOCK);
    QTimer::singleShot(0, this, [this] { emit ready(m_pty.slavePath()); });
}

void PtyTerminal::close()
{
    m_closed = true;
    m_pty.closeMaster();
    m_pty.closeSlave();
}

QByteArray PtyTerminal::read()
{
    QByteArray bytes;
    char buffer[4096];
    // Loops until a read gives 0 or -1, which on the nonblocking master happens as soon as the
    // buffer is empty. After close or hangUp the master is negative and an empty array comes back.
    while (m_pty.master() >= 0) {
        const ssize_t n = ::read(m_pty.master(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

void PtyTerminal::type(const QByteArray& keys)
{
    if (m_pty.master() < 0)
        return;
    // Keys typed after close or hangUp are dropped by the check above. A short or failed write is
    // ignored.
    [[maybe_unused]] const ssize_t written = ::write(m_pty.master(), keys.constData(), size_t(keys.size()));
}

void PtyTerminal::hangUp()
{
    // Only the master closes, as when a window goes away: the program's terminal hangs up, and the
    // slave stays open until close().
    m_pty.closeMaster();
    emit closed();
}

XtermTerminal::XtermTerminal(QObject* parent)
    : ProgramTerminal(parent)
{
}

XtermTerminal::~XtermTerminal()
{
    // close() kills a running xterm and releases both sides of the pty, so destroying the terminal
    // leaves no window behind.
    close();
}

QString XtermTerminal::xtermProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xterm"));
}

void XtermTerminal::fail(const QString& reason)
{
    // Tears down whatever was set up before the failure. The signal is deferred, as in
    // PtyTerminal::open, so it never reaches a caller that is still inside open.
    close();
    QTimer::singleShot(0, this, [this, reason] { emit failed(reason); });
}

void XtermTerminal::open(const QString& title)
{
    const QString xterm = xtermProgram();
    if (xterm.isEmpty()) {
        // The same reason, "xterm", is also given for a window that never shows up or that exits
        // before it is ready.
        fail(QStringLiteral("xterm"));
        return;
    }
    QString error;
    if (!m_pty.open(&error)) {
        fail(error);
        return;
    }
    // What xterm first writes, its window's number, must not show on the
    // screen: no echo until it has been read.
    m_pty.setEcho(false);

    m_xterm = new QProcess(this);
    m_xterm->setProgram(xterm);
    // "-S<pts number>/<descriptor>": show that pseudo-terminal, whose master
    // side the child inherits under the descriptor's number.
    const int master = m_pty.master();
    // For a slave path "/dev/pts/5", the part after the last slash is "5". With master descriptor
    // 7, the argument becomes "-S5/7".
    const QString ptsNumber = m_pty.slavePath().section(u'/', -1);
    m_xterm->setArguments({QStringLiteral("-T"), title, QStringLiteral("-S%1/%2").arg(ptsNumber).arg(master)});
    // Runs in the child before exec. Clearing the descriptor flags, close-on-exec among them,
    // keeps the master open across exec under the number that -S names.
    m_xterm->setChildProcessModifier([master] { ::fcntl(master, F_SETFD, 0); });
    connect(m_xterm, &QProcess::errorOccurred, this, [this](QProcess::ProcessError processError) {
        // Only a failed start is handled here. An exit after a successful start is handled by the
        // finished handler below.
        if (processError == QProcess::FailedToStart)
            fail(m_xterm->errorString());
    });
    connect(m_xterm, &QProcess::finished, this, [this] {
        // Read before close(), which resets m_ready. A window that had shown and then went away
        // counts as closed by the user; one that exits before its first line means xterm could not
        // show it.
        const bool wasReady = m_ready;
        close();
        if (wasReady)
            emit closed();
        else
            emit failed(QStringLiteral("xterm"));
    });
    m_xterm->start();
    // xterm holds the master side now; the IDE keeps only the slave.
    m_pty.closeMaster();

    // This notifier on the slave picks up xterm's first line, the window number, which ends with a
    // newline.
    m_reader = new QSocketNotifier(m_pty.slave(), QSocketNotifier::Read, this);
    connect(m_reader, &QSocketNotifier::activated, this, &XtermTerminal::readSlave);
    m_openTimer = new QTimer(this);
    m_openTimer->setSingleShot(true);
    connect(m_openTimer, &QTimer::timeout, this, [this] {
        if (!m_ready)
            fail(QStringLiteral("xterm"));
    });
    // If xterm has not written a full line within OpenTimeoutMs (15 s), the open fails and
    // everything is torn down.
    m_openTimer->start(OpenTimeoutMs);
}

void XtermTerminal::readSlave()
{
    char buffer[256];
    const ssize_t n = ::read(m_pty.slave(), buffer, sizeof buffer);
    // A read of 0 or -1 disables the notifier so that it does not keep firing for the same
    // condition.
    if (n <= 0) {
        // The window is going away; its process's end says the rest.
        m_reader->setEnabled(false);
        return;
    }
    if (!m_ready) {
        // The window number may arrive in several pieces. Bytes are gathered until a newline shows
        // up, and only then is the terminal given to the program.
        m_windowIdLine.append(buffer, n);
        if (!m_windowIdLine.contains('\n'))
            return;
        m_ready = true;
        m_openTimer->stop();
        // Reading stops so that the program's own input is not consumed here. Only programEnded
        // turns the reader back on.
        m_reader->setEnabled(false);
        // Echo goes back on only now, after the window number has been read without being shown.
        m_pty.setEcho(true);
        emit ready(m_pty.slavePath());
        return;
    }
    // After the end: Enter closes the window.
    if (m_ended && (std::memchr(buffer, '\n', size_t(n)) || std::memchr(buffer, '\r', size_t(n))))
        close();
}

void XtermTerminal::programEnded()
{
    // Does nothing before the window is ready, a second time, or after close, so the end message
    // is written at most once.
    if (!m_ready || m_ended || m_pty.slave() < 0)
        return;
    m_ended = true;
    // As after compile-and-run. The program may have left the terminal
    // without echo or line editing.
    termios attributes{};
    if (::tcgetattr(m_pty.slave(), &attributes) == 0) {
        // Turns echo and canonical mode back on, so that the Enter press is visible and arrives as
        // a line.
        attributes.c_lflag |= ECHO | ICANON;
        ::tcsetattr(m_pty.slave(), TCSANOW, &attributes);
    }
    ::tcflush(m_pty.slave(), TCIFLUSH);
    // Input typed before the end was discarded just above, so only a key pressed after this
    // message can close the window. The message starts on a fresh line.
    const QByteArray text = "\r\n" + QString::fromUtf16(TerminalLauncher::PressEnterText).toUtf8();
    [[maybe_unused]] const ssize_t written = ::write(m_pty.slave(), text.constData(), size_t(text.size()));
    // With m_ended set, readSlave closes the window when it sees the Enter.
    m_reader->setEnabled(true);
}

void XtermTerminal::close()
{
    if (m_reader) {
        m_reader->setEnabled(false);
        m_reader->deleteLater();
        m_reader = nullptr;
    }
    if (m_xterm) {
        // Disconnecting first keeps the finished handler from running during the kill, so close()
        // itself emits neither closed nor failed.
        m_xterm->disconnect(this);
        if (m_xterm->state() != QProcess::NotRunning) {
            m_xterm->kill();
            // Waits at most one second for xterm to exit. deleteLater then frees the process
            // object from the event loop.
            m_xterm->waitForFinished(1000);
        }
        m_xterm->deleteLater();
        m_xterm = nullptr;
    }
    m_pty.closeMaster();
    m_pty.closeSlave();
    // Resetting m_ready makes a later timeout or failure treat the terminal as not ready. m_ended
    // and m_windowIdLine are left as they are.
    m_ready = false;
}
