// A spawned child and one pipe read to its end stand in for the
// pipe-and-poll runner of the Windows platform.
#include "compile/RunCaptured.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pipe gets room for a large burst, so a chatty child and this reader
// trade far fewer turns.
constexpr int PipeCapacity = 1 << 20;
constexpr qsizetype ReadChunk = 1 << 20;

struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};

struct Descriptor {
    int fd = -1;
    ~Descriptor() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

} // namespace

QByteArray RunCaptured(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    if (program.isEmpty())
        return {};
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
        return {};

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    Descriptor readEnd{fds[0]};
    Descriptor writeEnd{fds[1]};
    ::fcntl(writeEnd.fd, F_SETPIPE_SZ, PipeCapacity);

    // The child's standard output and error are both the pipe's write end,
    // so the two come back interleaved as written; its input is empty.
    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files.actions, writeEnd.fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files.actions, writeEnd.fd, STDERR_FILENO);
    const QByteArray folder = QFile::encodeName(workingDir);
    if (!workingDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&files.actions, folder.constData());

    std::vector<QByteArray> storage;
    storage.reserve(size_t(arguments.size()) + 1);
    storage.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (QByteArray& piece : storage)
        argv.push_back(piece.data());
    argv.push_back(nullptr);

    // A bare name is looked up on PATH, a name with a "/" used as it stands;
    // an exec that fails is reported here, not as a child that ran.
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], &files.actions, nullptr, argv.data(), environ) != 0)
        return {};
    writeEnd.reset();

    QByteArray output;
    qsizetype used = 0;
    for (;;) {
        if (output.size() - used < ReadChunk)
            output.resize(used + ReadChunk);
        const ssize_t got = ::read(readEnd.fd, output.data() + used, size_t(output.size() - used));
        if (got > 0) {
            used += got;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break; // end of the pipe: the child and everything it started have closed it
    }
    output.truncate(used);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    return output;
}

static bool needsQuoting(const QString& piece)
{
    if (piece.isEmpty())
        return true;
    for (const QChar c : piece) {
        if (c.isSpace() || c == u'\'' || c == u'"')
            return true;
    }
    return false;
}

QString commandText(const QStringList& argv)
{
    QStringList shown;
    shown.reserve(argv.size());
    for (const QString& piece : argv) {
        if (!needsQuoting(piece)) {
            shown << piece;
            continue;
        }
        QString quoted = piece;
        quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
        shown << QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return shown.join(QLatin1Char(' '));
}
