// The run console page's two cases.
//
// "run-first-line": from the start of a run in the page (what Ctrl+F5 does
// once its compile is over) to the program's first line painted on the
// page, against starting the same program on a bare pseudo-terminal and
// reading up to its first line end. Target: 1.3 times the bare start.
//
// "run-flood [SECONDS]": a program printing as fast as it can for SECONDS
// (60 by default) in the page; meanwhile a key typed into the editor every
// 100 ms, timed from the moment it is posted (so the time it waits behind the
// page's work counts) to its character painted; the IDE's memory before and
// after; then Stop, timed to the program's end reaped. Targets: a keystroke
// within a frame, 50 MB of growth at most, 200 ms from Stop to gone.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"

#include "compile/ConsoleController.h"
#include "compile/ConsolePage.h"
#include "documents/SlotEditor.h"
#include "platform/Pty.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray FirstLineProgram = "program first;\nbegin\n  writeln('premiere ligne');\nend.\n";
const QByteArray FloodProgram = "program flood;\nvar i: longint;\nbegin\n  i := 0;\n"
                                "  while true do begin writeln('ligne ', i); inc(i); end;\nend.\n";

// Builds `source` in `folder`; the executable's path, empty (and said)
// when it failed.
QString build(const QTemporaryDir& folder, const char* caseName, const QByteArray& source)
{
    const QString name = QString::fromLatin1(caseName);
    QFile file(folder.filePath(name + QStringLiteral(".pas")));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return {};
    file.close();
    QProcess fpc;
    fpc.setWorkingDirectory(folder.path());
    fpc.start(QStringLiteral("fpc"), {QStringLiteral("-v0"), file.fileName()});
    fpc.waitForFinished(120000);
    const QString exe = folder.filePath(name);
    if (fpc.exitCode() == 0 && QFileInfo(exe).isExecutable())
        return exe;
    std::fprintf(stderr, "quillforge-bench %s: fpc could not build the program\n", caseName);
    return {};
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The floor: a pseudo-terminal, fork and exec, a blocking read to the first
// line end, then the end reaped.
void bareStart(const QByteArray& program)
{
    Pty pty;
    if (!pty.open())
        return;
    const int slave = pty.slave();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pty.master(), buffer, sizeof buffer);
        if (n <= 0 || std::memchr(buffer, '\n', size_t(n)))
            break;
    }
    ::waitpid(pid, nullptr, 0);
}

int runFirstLineBench(const QStringList& arguments, int runs)
{
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "usage: quillforge-bench run-first-line [-n RUNS]\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString exe = build(folder, "run-first-line", FirstLineProgram);
    if (exe.isEmpty())
        return 1;
    BenchIde ide;
    ConsoleController& console = ide.probe.part<ConsoleController>();
    QPlainTextEdit* output = ide.probe.child<QPlainTextEdit>("ConsoleOutput");
    QEventLoop waiting;
    QObject::connect(output, &QPlainTextEdit::textChanged, &waiting, [&] {
        if (output->toPlainText().contains(u'\n'))
            waiting.quit();
    });
    QEventLoop ending;
    QObject::connect(&console, &ConsoleController::runEnded, &ending, &QEventLoop::quit);
    const ConsoleLaunch launch{exe, {}, folder.path(), {}};
    const QByteArray program = QFile::encodeName(exe);
    const auto waitForEnd = [&] {
        if (console.isRunning()) {
            QTimer::singleShot(10000, &ending, &QEventLoop::quit);
            ending.exec();
        }
    };
    const Bench::Timings timings = Bench::alternateTimed(
        runs,
        [&] {
            // The run before ends outside the timing.
            waitForEnd();
            QElapsedTimer timer;
            timer.start();
            if (!console.run(launch, TextEncoding::Utf8))
                return 0.0;
            QTimer::singleShot(10000, &waiting, &QEventLoop::quit);
            waiting.exec();
            output->repaint();
            QGuiApplication::sync();
            return double(timer.nsecsElapsed()) / 1e6;
        },
        [&] { return Bench::timeMs([&] { bareStart(program); }); });
    waitForEnd();
    std::printf("page: %s\n", qPrintable(output->toPlainText().replace(u'\n', QStringLiteral(" | "))));
    Bench::printClosingLine("run-first-line", QStringLiteral("bare pty start to first line"), timings);
    return 0;
}

int runFloodBench(const QStringList& arguments, int)
{
    bool ok = true;
    const int seconds = arguments.isEmpty() ? 60 : arguments.first().toInt(&ok);
    if (arguments.size() > 1 || !ok || seconds < 1) {
        std::fprintf(stderr, "usage: quillforge-bench run-flood [SECONDS]\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString exe = build(folder, "run-flood", FloodProgram);
    if (exe.isEmpty())
        return 1;
    BenchIde ide;
    ConsoleController& console = ide.probe.part<ConsoleController>();
    SlotEditor* editor = ide.probe.ActiveEditor();

    const double before = residentMb();
    if (!console.run({exe, {}, folder.path(), {}}, TextEncoding::Utf8))
        return 1;
    const qint64 pid = console.process().processId();
    editor->setFocus();

    // A key posted every 100 ms; its time runs from the post to the pixels.
    QList<double> keys;
    QElapsedTimer posted;
    QObject keyTarget;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, &keyTarget, [&] {
        posted.start();
        QTimer::singleShot(0, &keyTarget, [&] {
            EditorTiming::keystroke(*editor);
            keys << double(posted.nsecsElapsed()) / 1e6;
        });
    });
    typing.start(100);
    QEventLoop flooding;
    QTimer::singleShot(seconds * 1000, &flooding, &QEventLoop::quit);
    flooding.exec();
    typing.stop();
    QApplication::processEvents();
    const double after = residentMb();
    const qint64 lines = console.text().completedCount();

    QEventLoop ending;
    QObject::connect(&console, &ConsoleController::runEnded, &ending, &QEventLoop::quit);
    QElapsedTimer stopping;
    stopping.start();
    console.stop();
    QTimer::singleShot(10000, &ending, &QEventLoop::quit);
    if (console.isRunning())
        ending.exec();
    const double stopMs = double(stopping.nsecsElapsed()) / 1e6;
    const bool gone = ::kill(pid_t(pid), 0) != 0;

    QList<double> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    const double worst = sorted.isEmpty() ? 0 : sorted.last();
    const double p95 = sorted.isEmpty() ? 0 : sorted[qsizetype(double(sorted.size() - 1) * 0.95)];
    std::printf("run-flood: %d s, %lld lines read; keystroke median %.1f ms, 95th %.1f ms, max %.1f ms over %d "
                "keys; RSS %.0f -> %.0f MB (growth %.1f MB); Stop to gone %.1f ms (%s)\n",
                seconds, static_cast<long long>(lines), Bench::median(keys), p95, worst, int(keys.size()), before,
                after, after - before, stopMs, gone ? "reaped" : "STILL THERE");
    return gone ? 0 : 1;
}

const BenchRegistration firstLine({"run-first-line", "", &runFirstLineBench});
const BenchRegistration flood({"run-flood", "[SECONDS]", &runFloodBench});

} // namespace
