// "capture [BYTES]": RunCaptured of a child writing BYTES (default 10 MB) of
// compiler-like message lines, against the floor under any capture: the same
// child's bytes read off a bare pipe and dropped. Target: a median ratio of 1.5
// or less. Also prints the time to turn the captured output into the message
// list's lines.
#include "BenchCase.h"
#include "BenchSupport.h"

#include "compile/CompilerMessages.h"
#include "compile/RunCaptured.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Lines of about 64 bytes, like a compiler's warnings, cut to exactly `size`.
QByteArray messageLines(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size + 128);
    for (int i = 1; bytes.size() < size; ++i) {
        bytes += "unit1.pas(" + QByteArray::number(i % 99991) + ',' + QByteArray::number(i % 79 + 1)
            + ") Warning: Local variable \"count\" is not used\n";
    }
    bytes.truncate(size);
    return bytes;
}

// The floor under any capture: the child's bytes read off a bare pipe of the
// runner's capacity and dropped, with no process object and no buffer kept.
void readBarePipe(const QString& path)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The same capacity as the runner's pipe, so that both move the bytes in
    // as many turns.
    ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const QByteArray file = QFile::encodeName(path);
    char program[] = "cat";
    char* argv[] = {program, const_cast<char*>(file.constData()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    static std::vector<char> buffer(1 << 20);
    while (started && read(fds[0], buffer.data(), buffer.size()) > 0) { }
    close(fds[0]);
    if (started)
        waitpid(pid, nullptr, 0);
}

int runCaptureBench(const QStringList& arguments, int runs)
{
    qint64 size = 10 * 1000 * 1000;
    if (arguments.size() > 1) {
        std::fprintf(stderr, "usage: quillforge-bench capture [BYTES] [-n RUNS]\n");
        return 2;
    }
    if (arguments.size() == 1) {
        bool ok = false;
        size = arguments.first().toLongLong(&ok);
        if (!ok || size < 1) {
            std::fprintf(stderr, "quillforge-bench capture: BYTES must be a positive number\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("messages.txt"));
    {
        QFile file(path);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(messageLines(size)) != size) {
            std::fprintf(stderr, "quillforge-bench capture: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QByteArray captured;
    const Bench::Timings timings = Bench::alternate(
        runs, [&] { captured = RunCaptured(QStringLiteral("cat"), {path}); }, [&] { readBarePipe(path); });
    if (captured.size() != size) {
        std::fprintf(stderr, "quillforge-bench capture: %lld bytes captured of %lld\n",
                     static_cast<long long>(captured.size()), static_cast<long long>(size));
        return 1;
    }

    QList<double> decodeTimes;
    QList<double> splitTimes;
    qsizetype lineCount = 0;
    for (int i = 0; i < runs; ++i) {
        QString text;
        decodeTimes << Bench::timeMs([&] { text = TextCodec::decode(captured).text; });
        splitTimes << Bench::timeMs([&] { lineCount = splitOutputLines(text).size(); });
    }
    std::printf("split: %lld lines in %.1f ms, after decoding in %.1f ms (medians of %d)\n",
                static_cast<long long>(lineCount), Bench::median(splitTimes), Bench::median(decodeTimes), runs);
    Bench::printClosingLine("capture", QStringLiteral("bare pipe drain"), timings);
    return 0;
}

const BenchRegistration registration({"capture", "[BYTES]", &runCaptureBench});

} // namespace
