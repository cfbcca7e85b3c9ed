// What the debugger needs of the compile command: the save step every
// compilation begins with, a build with debug information, and the place where
// a run's run-time error joins the compiler's messages.
// The compile controller implements it; the debugger holds only this.
#pragma once

#include "compile/RunParameters.h"

#include <QString>

struct RuntimeErrorReport;

class DebugBuild {
public:
    // When the preference asks for it, a modified active document is saved
    // first, an untitled one through the save dialog. False when it was not
    // saved (Cancel, a failed write): nothing starts.
    virtual bool saveBeforeCompiling() = 0;
    // Builds `name` for the debugger, its messages shown as any compile's.
    // Returns the executable's path when it produced one, else empty.
    virtual QString compileForDebugging(const QString& name) = 0;
    // The program being debugged stopped on a run-time error: its line goes
    // below the build's messages, as a terminal run's does.
    virtual void showRuntimeError(const RuntimeErrorReport& report) = 0;
    // The arguments, working folder and input file the user gave the active
    // document's runs.
    virtual RunParameters runParameters() const = 0;

protected:
    ~DebugBuild() = default;
};
