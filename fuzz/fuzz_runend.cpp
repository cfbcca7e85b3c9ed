// libFuzzer target for the reader of how a run ended: any standard error a
// program may write, with any exit code, reads as no run-time error or as
// one whose number is that exit code; the messages made of it are well
// formed whatever the frames name.
//
// Input: exit-code byte, then the program's standard error.
#include "compile/RunEnd.h"

#include "i18n/TextTable.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_runend: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int exitCode = data[0];
    const QByteArray errorOutput(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<RuntimeErrorReport> report = readRunEnd(errorOutput, exitCode);
    if (!report)
        return 0;
    check(report->number == exitCode, "an error whose number is not the exit code");
    for (const BacktraceFrame& frame : report->frames)
        check(frame.line >= 0, "a frame with a negative line");
    // Empty texts (no language applied): the lines are still made whole.
    static const TextTable texts;
    // No file of the fuzzer's names exists in a fresh empty folder, so only
    // the open documents can be the place.
    const std::optional<RunErrorPlace> place = userPlace(*report, QDir::tempPath() + QStringLiteral("/qf-fuzz-none/"),
                                                         {QStringLiteral("/src/prog.pas")});
    const QStringList lines = runEndMessages(texts, *report, place);
    for (const QString& line : lines)
        check(!line.contains(QLatin1Char('\n')), "a message line holds a line break");
    return 0;
}
