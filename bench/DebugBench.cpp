// "debug-step": one step (F8) in the IDE, from the key to the variables on
// the screen, on a small program stopped in its loop, against a bare gdb on
// the same program stopped at the same place answering the same questions
// (step, stack, the program's globals) over its pipes. The program is made
// and built with debug information by the case itself; the IDE's terminal
// is a pseudo-terminal held by the case. Target: 100 ms a step at most.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"

#include "compile/CompileController.h"
#include "debug/DebugController.h"
#include "debug/DebugView.h"
#include "debug/ProgramTerminal.h"
#include "documents/SlotEditor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

const QByteArray Program = "program bench;\n"
                           "var\n"
                           "  i, total: Integer;\n"
                           "  half: Double;\n"
                           "  name: AnsiString;\n"
                           "  last: array[1..5] of Integer;\n"
                           "begin\n"
                           "  name := 'bench';\n"
                           "  total := 0;\n"
                           "  for i := 1 to 100000000 do\n"
                           "  begin\n"
                           "    total := total + i;\n" // 12
                           "    half := total / 2;\n"
                           "    last[1 + i mod 5] := i;\n"
                           "  end;\n"
                           "end.\n";
constexpr int LoopLine = 12;
const QStringList Globals = {"I", "TOTAL", "HALF", "NAME", "LAST"};

// gdb over its pipes, as the floor: one command batch written at once, read
// up to the answer of its last command.
class BareGdb {
public:
    explicit BareGdb(const QString& executable)
    {
        m_gdb.start(QStringLiteral("gdb"),
                    {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-iex"),
                     QStringLiteral("set debuginfod enabled off"), QStringLiteral("--interpreter=mi3")});
        m_gdb.waitForStarted();
        ask("-gdb-set mi-async on\n-file-exec-and-symbols \"" + executable.toUtf8()
            + "\"\n-inferior-tty-set /dev/null\n");
        ask(QByteArrayLiteral("-break-insert bench.pas:") + QByteArray::number(LoopLine) + '\n');
        m_gdb.write("-exec-run\n");
        waitFor("*stopped");
    }
    ~BareGdb()
    {
        m_gdb.write("-gdb-exit\n");
        if (!m_gdb.waitForFinished(3000))
            m_gdb.kill();
    }

    // A step and what the page shows after it.
    void step()
    {
        m_gdb.write("-exec-next\n");
        waitFor("*stopped");
        QByteArray batch = "-stack-list-frames --thread 1\n";
        for (const QString& global : Globals)
            batch += "-data-evaluate-expression --thread 1 --frame 0 " + global.toUtf8() + '\n';
        ask(batch);
    }

private:
    // Writes `commands` tokenless but the last, and reads to its answer.
    void ask(const QByteArray& commands)
    {
        m_gdb.write(commands.trimmed() + "\n999-gdb-show confirm\n");
        waitFor("999^");
    }
    void waitFor(const QByteArray& start)
    {
        for (;;) {
            while (m_gdb.canReadLine()) {
                if (m_gdb.readLine().startsWith(start))
                    return;
            }
            if (!m_gdb.waitForReadyRead(10000))
                return;
        }
    }

    QProcess m_gdb;
};

int runDebugStepBench(const QStringList& arguments, int runs)
{
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "usage: quillforge-bench debug-step [-n RUNS]\n");
        return 2;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
        std::fprintf(stderr, "quillforge-bench debug-step: gdb is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("bench.pas"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(Program) != Program.size())
        return 1;
    file.close();

    BenchIde ide;
    const WindowProbe& window = ide.probe;
    DebugController& debug = window.part<DebugController>();
    auto* view = window.child<DebugView>("Debogage");
    auto* status = window.child<QLabel>("DebugStatus");
    debug.setTerminalFactory([] { return std::make_unique<PtyTerminal>(); });
    ide.prompts.queueOpen(source);
    window.action("actFileOpen")->trigger();
    QApplication::setActiveWindow(&window.window());
    window.ActiveEditor()->setCaretLineAndByteColumn(LoopLine, 1);

    int shown = 0;
    QObject::connect(&debug, &DebugController::variablesShown, [&shown] { ++shown; });
    // Waits in an event loop of its own, as the program's would, woken by
    // the page's update (QTest's waiting sleeps in 10 ms steps).
    QEventLoop waiting;
    QObject::connect(&debug, &DebugController::variablesShown, &waiting, &QEventLoop::quit);
    QObject::connect(&debug, &DebugController::runEnded, &waiting, &QEventLoop::quit);
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        const int before = shown;
        QTest::keyClick(window.ActiveEditor(), key, modifiers);
        if (shown == before && debug.state() != DebugState::Idle) {
            QTimer::singleShot(30000, &waiting, &QEventLoop::quit);
            waiting.exec();
        }
        view->repaint();
        window.ActiveEditor()->repaint();
        QGuiApplication::sync();
        return shown > before;
    };
    QTest::keyClick(window.ActiveEditor(), Qt::Key_F5);
    if (!press(Qt::Key_F9, Qt::ShiftModifier)) {
        std::fprintf(stderr, "quillforge-bench debug-step: the program did not stop at its breakpoint\n");
        return 1;
    }
    QTreeWidget* variables = view->variables();
    std::printf("stopped: %s; %d variables shown\n", qPrintable(status->text()), variables->topLevelItemCount());

    const QString executable = folder.filePath(QStringLiteral("bench"));
    BareGdb bare(executable);
    const Bench::Timings timings = Bench::alternate(
        runs,
        [&] {
            if (!press(Qt::Key_F8))
                std::fprintf(stderr, "quillforge-bench debug-step: a step showed nothing\n");
        },
        [&] { bare.step(); });
    std::printf("last step: %s\n", qPrintable(status->text()));
    debug.stopProgram();
    if (!QTest::qWaitFor([&] { return debug.state() == DebugState::Idle; }, 10000))
        std::fprintf(stderr, "quillforge-bench debug-step: the program did not end\n");
    Bench::printClosingLine("debug-step", QStringLiteral("bare gdb step, stack and values"), timings);
    return 0;
}

const BenchRegistration registration({"debug-step", "", &runDebugStepBench});

} // namespace
