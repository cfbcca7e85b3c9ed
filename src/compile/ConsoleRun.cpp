#include "compile/ConsoleRun.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

namespace {

// How often the end of a program is looked for when the system gives no
// descriptor to wait on (kernels before pidfd_open).
constexpr int ExitPollMs = 10;

QString systemError(const char* what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// Reads what the terminal holds now, at most `limit` bytes, without waiting.
QByteArray readAvailable(int fd, qsizetype limit)
{
    QByteArray bytes;
    char buffer[16384];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return bytes;
}

} // namespace

ConsoleRun::ConsoleRun(QObject* parent)
    : QObject(parent)
{
}

ConsoleRun::~ConsoleRun()
{
    kill();
}

bool ConsoleRun::start(const ConsoleLaunch& launch, QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (isRunning())
        return fail(QStringLiteral("busy"));
    const QFileInfo program(launch.program);
    if (!program.isFile() || !program.isExecutable())
        return fail(systemError("exec", ENOENT));
    if (!QFileInfo(launch.workingDir).isDir())
        return fail(systemError("chdir", ENOENT));

    int input = -1;
    if (!launch.inputFile.isEmpty()) {
        input = ::open(QFile::encodeName(launch.inputFile).constData(), O_RDONLY | O_CLOEXEC);
        if (input < 0)
            return fail(systemError("open", errno));
    }
    const auto closeInput = [&input] {
        if (input >= 0)
            ::close(input);
        input = -1;
    };
    QString ptyError;
    if (!m_pty.open(&ptyError)) {
        closeInput();
        return fail(ptyError);
    }
    ::fcntl(m_pty.master(), F_SETFL, ::fcntl(m_pty.master(), F_GETFL) | O_NONBLOCK);

    // Everything the child needs is made before fork: it only calls
    // async-signal-safe functions afterwards.
    const QByteArray path = QFile::encodeName(program.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(launch.workingDir);
    std::vector<QByteArray> argStore;
    argStore.push_back(path);
    for (const QString& argument : launch.arguments)
        argStore.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : argStore)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // A close-on-exec pipe: the child writes errno to it when exec fails.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int err = errno;
        closeInput();
        m_pty.closeMaster();
        m_pty.closeSlave();
        return fail(systemError("pipe", err));
    }

    const int slave = m_pty.slave();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(input >= 0 ? input : slave, STDIN_FILENO);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        // The IDE's signal dispositions and mask are not the program's.
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
            ::signal(signalNumber, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        int err = 0;
        if (::chdir(folder.constData()) == 0)
            ::execv(path.constData(), argv.data());
        err = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(report[1]);
    closeInput();
    if (pid < 0) {
        ::close(report[0]);
        m_pty.closeMaster();
        m_pty.closeSlave();
        return fail(systemError("fork", forkError));
    }
    int execError = 0;
    ssize_t got;
    do
        got = ::read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == sizeof execError) {
        ::waitpid(pid, nullptr, 0);
        m_pty.closeMaster();
        m_pty.closeSlave();
        return fail(systemError("exec", execError));
    }

    // The IDE keeps the slave side open for the whole run: what the program
    // wrote just before it ended is still there to read, and a program
    // that closes its output does not leave a terminal that signals an
    // error on every read.
    m_pid = pid;
    m_stopped = false;
    m_clock.start();
    m_reader = new QSocketNotifier(m_pty.master(), QSocketNotifier::Read, this);
    connect(m_reader, &QSocketNotifier::activated, this, &ConsoleRun::readOutput);
#ifdef SYS_pidfd_open
    m_pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
#endif
    if (m_pidFd >= 0) {
        m_exitNotifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
        connect(m_exitNotifier, &QSocketNotifier::activated, this, &ConsoleRun::reap);
    } else {
        m_exitPoll = new QTimer(this);
        connect(m_exitPoll, &QTimer::timeout, this, &ConsoleRun::reap);
        m_exitPoll->start(ExitPollMs);
    }
    return true;
}

void ConsoleRun::readOutput()
{
    const QByteArray bytes = readAvailable(m_pty.master(), ReadSlice);
    if (!bytes.isEmpty())
        emit output(bytes);
}

void ConsoleRun::type(const QByteArray& bytes)
{
    if (!isRunning() || m_pty.master() < 0)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_pty.master(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // the terminal's input is full: the program reads nothing
    }
}

void ConsoleRun::endInput()
{
    termios attributes{};
    if (!isRunning() || ::tcgetattr(m_pty.master(), &attributes) != 0)
        return;
    type(QByteArray(1, char(attributes.c_cc[VEOF])));
}

void ConsoleRun::stop()
{
    if (!isRunning())
        return;
    m_stopped = true;
    ::kill(-m_pid, SIGTERM);
    ::kill(m_pid, SIGCONT);
    if (!m_killTimer) {
        m_killTimer = new QTimer(this);
        m_killTimer->setSingleShot(true);
        connect(m_killTimer, &QTimer::timeout, this, [this] {
            if (!isRunning())
                return;
            ::kill(-m_pid, SIGKILL);
            ::kill(m_pid, SIGKILL);
        });
    }
    m_killTimer->start(StopGraceMs);
}

void ConsoleRun::reap()
{
    if (!isRunning())
        return;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(m_pid, &status, WNOHANG);
    while (done < 0 && errno == EINTR);
    if (done == m_pid || (done < 0 && errno == ECHILD))
        finish(status);
}

void ConsoleRun::finish(int status)
{
    ConsoleEnd end;
    end.elapsedMs = m_clock.elapsed();
    end.stopped = m_stopped;
    if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        end.exitCode = 128 + end.signal;
    } else {
        end.exitCode = WEXITSTATUS(status);
    }
    // The rest of what it wrote; bounded, since a child it left behind may
    // still be writing.
    const QByteArray rest = readAvailable(m_pty.master(), 4 * ReadSlice);
    const pid_t group = m_pid;
    // After Stop nothing of the program stays behind.
    if (m_stopped)
        ::kill(-group, SIGKILL);
    m_pid = -1;
    delete m_reader;
    m_reader = nullptr;
    delete m_exitNotifier;
    m_exitNotifier = nullptr;
    delete m_exitPoll;
    m_exitPoll = nullptr;
    if (m_killTimer)
        m_killTimer->stop();
    if (m_pidFd >= 0)
        ::close(m_pidFd);
    m_pidFd = -1;
    // Closing the terminal hangs up whatever the program left running on it.
    m_pty.closeMaster();
    m_pty.closeSlave();
    if (!rest.isEmpty())
        emit output(rest);
    emit finished(end);
}

void ConsoleRun::kill()
{
    if (!isRunning())
        return;
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
    const QSignalBlocker blocker(this);
    finish(status);
}
