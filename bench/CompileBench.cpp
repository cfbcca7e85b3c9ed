// "compile FILE": the compile command's work (compileRun with the default
// options) against the bare compiler run with the very same argv in the same
// folder. FILE is compiled in place, as the program does: its executable is
// written beside it. Target: a median ratio of 1.10 or less.
#include "BenchCase.h"
#include "BenchSupport.h"

#include "compile/CompileRun.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace {

QByteArray runCompilerDirectly(const QStringList& argv, const QString& folder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(argv.first(), argv.mid(1));
    process.waitForFinished(-1);
    return process.readAll();
}

int runCompileBench(const QStringList& arguments, int runs)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: quillforge-bench compile FILE [-n RUNS]\n");
        return 2;
    }
    const QString source = QFileInfo(arguments.first()).absoluteFilePath();
    if (!QFileInfo(source).isFile()) {
        std::fprintf(stderr, "quillforge-bench compile: no file %s\n", qPrintable(source));
        return 1;
    }
    const CompilerOptions options(Toolchain::locate(Paths::executableDir()));

    const CompileRunResult probe = compileRun(source, options);
    if (probe.kind != CompileOutcome::Compiled || probe.output.isEmpty()) {
        std::fprintf(stderr, "quillforge-bench compile: the compiler did not run for %s\n", qPrintable(source));
        return 1;
    }
    std::printf("command: %s\n%s", qPrintable(probe.commandText), qPrintable(probe.messagesText));

    const Bench::Timings timings = Bench::alternate(
        runs, [&] { compileRun(source, options); }, [&] { runCompilerDirectly(probe.arguments, probe.sourceDir); });
    Bench::printClosingLine("compile", QStringLiteral("raw fpc"), timings);
    return 0;
}

const BenchRegistration registration({"compile", "FILE", &runCompileBench});

} // namespace
