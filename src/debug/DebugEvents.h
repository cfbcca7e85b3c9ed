// What the debugger session reports, as plain values read from gdb's
// records: where the program stands (a frame), why it stopped or how it
// ended, a breakpoint as gdb placed it, a variable of a frame.
#pragma once

#include "debug/MiRecord.h"

#include <QList>
#include <QString>

// The path a source file is named by towards gdb and matched on in its
// answers: the file itself, whatever link or relative path names it.
QString sourcePath(const QString& path);

// One frame of the call stack; `file` is the absolute path of its source,
// empty for the run-time library's frames, which have no line.
struct SourceFrame {
    int level = 0;
    QString function; // as gdb names it: upper case, "main" for the program's body
    QString file;
    int line = 0;

    bool hasSource() const { return !file.isEmpty() && line > 0; }
    bool isProgramBody() const { return function == QLatin1String("main"); }
    friend bool operator==(const SourceFrame&, const SourceFrame&) = default;
};

struct StopEvent {
    enum class Reason {
        Breakpoint,   // a breakpoint of the user's
        Step,         // a step (into, over) ended
        RoutineEnd,   // stepping out of a routine ended
        Location,     // a place asked for was reached
        Signal,       // a signal: SIGSEGV, SIGFPE, SIGINT (Ctrl+C), SIGHUP...
        RuntimeError, // the run-time library reported an error (range check, I/O...)
        Exited,       // the program ended
        Other,        // anything else gdb stops for
    };

    Reason reason = Reason::Other;
    int breakpoint = -1;    // the breakpoint's number for Breakpoint
    bool temporary = false; // that breakpoint was deleted on the hit
    QString signalName;     // "SIGSEGV"; for Exited, the signal that ended the program
    QString signalMeaning;  // "Segmentation fault"
    QString returnValue;    // RoutineEnd of a function
    int exitCode = 0;       // Exited: the program's exit code
    int runtimeError = 0;   // RuntimeError: the error's number (201 range check...)
    SourceFrame frame;      // where it stopped; no source in the run-time library

    friend bool operator==(const StopEvent&, const StopEvent&) = default;
};

// The event of a "*stopped" record's results. Exit codes come in octal
// ("0311" is 201).
StopEvent readStopEvent(const MiValue& results);

// The frame of a "frame={...}" value.
SourceFrame readFrame(const MiValue& frame);

// A breakpoint as gdb placed it: the line it really stands on, which may lie
// after the one asked for.
struct PlacedBreakpoint {
    int number = -1;
    QString file; // absolute path
    int line = 0;
    friend bool operator==(const PlacedBreakpoint&, const PlacedBreakpoint&) = default;
};

// The placed breakpoint of a "-break-insert" answer's "bkpt={...}".
PlacedBreakpoint readPlacedBreakpoint(const MiValue& results);

// A routine's argument or local variable as gdb lists it.
struct FrameVariable {
    QString name; // upper case, as gdb gives it
    QString value;
    bool argument = false;
    friend bool operator==(const FrameVariable&, const FrameVariable&) = default;
};

// The variables of a "-stack-list-variables" answer as the user knows them:
// the hidden ones the compiler adds (the parent frame's pointer, the high
// bound of an open array, Self's second name) are left out, and a
// function's result, which gdb lists under three names, comes once as
// "Result".
QList<FrameVariable> readFrameVariables(const MiValue& results, const QString& function);
