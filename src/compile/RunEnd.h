// The end of a run as the run-time library reports it: what a program wrote
// to standard error and its exit code become the run-time error it stopped
// on, the place in the user's files it stopped at, and the message-list line
// that says so in the form of a compiler message. Plain values, no widget:
// whatever sees a run end (the terminal run's report file, the debugger's
// stop, a future run page) feeds it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// One line of the run-time library's backtrace: "$addr  FUNC,  line N of FILE".
// Frames without line information (no -gl, the library's own) have no file.
struct BacktraceFrame {
    QString function;
    QString file; // as the program printed it, relative to the folder it was compiled in
    int line = 0;
    friend bool operator==(const BacktraceFrame&, const BacktraceFrame&) = default;
};

struct RuntimeErrorReport {
    int number = 0;
    QList<BacktraceFrame> frames; // innermost first
    // An unhandled exception's "Class: message" line (error 217 with SysUtils).
    QString exceptionText;
    friend bool operator==(const RuntimeErrorReport&, const RuntimeErrorReport&) = default;
};

// The run-time error a run ended on, read from its standard error
// `errorOutput` (UTF-8, or Windows-1252 line by line) and its `exitCode` as
// the shell reports it. Only the library's own ending counts: the last
// "Runtime error N at $..." (or "An unhandled exception occurred at $...",
// which is error 217) with the backtrace under it, and only when the exit
// code is that number; a program that prints such a text itself and ends
// otherwise, or one killed by a signal (128 + the signal), has none.
std::optional<RuntimeErrorReport> readRunEnd(const QByteArray& errorOutput, int exitCode);

// Where a report points in the user's files.
struct RunErrorPlace {
    QString path; // absolute
    int line = 0;
    friend bool operator==(const RunErrorPlace&, const RunErrorPlace&) = default;
};

// The innermost frame of `report` whose file is one of the user's: a file
// of `openFiles` (absolute paths of the open documents), or one on disk
// under `sourceDir` (where the program was compiled, ending in "/"), the
// name compared without regard to letter case when no file has it exactly;
// a name without a folder is looked for in the open documents first. The
// run-time library's frames name no such file. Nothing when no frame does.
std::optional<RunErrorPlace> userPlace(const RuntimeErrorReport& report, const QString& sourceDir,
                                       const QStringList& openFiles);

// Whether some frame of `report` carries line information: without any the
// program was built without it, and the message says how to get it.
bool hasLineInformation(const RuntimeErrorReport& report);

// The meaning of run-time error `number` for a learner, in the language in
// force; a text that says there is none for a number the library never uses.
QString runtimeErrorMeaning(const TextTable& texts, int number);

// Whether the language tables explain `number`.
bool isKnownRuntimeError(int number);

// "Erreur d'exécution 201 : <its meaning>" in the language in force.
QString runtimeErrorText(const TextTable& texts, int number);

// The run-time error the library makes of the signal named `signalName`
// ("SIGSEGV" is 216, "SIGFPE" 200), which a program under the debugger
// stops on before the library sees it; 0 for any other signal.
int runtimeErrorOfSignal(const QString& signalName);

// The message-list lines for `report`: the separator, then the error in
// the form of a compiler message, "name(line,1) Error: <the error and its
// meaning>" when `place` is known (so that the list's double-click, F6 and
// the margin marks treat it as they treat the compiler's), else the error
// and its meaning alone, followed, when the program has no line
// information, by how to get it.
QStringList runEndMessages(const TextTable& texts, const RuntimeErrorReport& report,
                           const std::optional<RunErrorPlace>& place);
