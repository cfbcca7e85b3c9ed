// Where the breakpoints of the editors are placed: a run's gdb, which
// DebugSession speaks to. EditorBreakpoints places them only through this.
#pragma once

#include "debug/DebugEvents.h"

#include <QString>

#include <functional>

class BreakpointTarget {
public:
    // Places a breakpoint on 1-based `line` of `file` (an absolute path);
    // `done` gets where gdb put it, or gdb's reason when it could not.
    virtual void insertBreakpoint(const QString& file, int line, bool temporary,
                                  std::function<void(const PlacedBreakpoint& placed, const QString& error)> done) = 0;
    virtual void deleteBreakpoint(int number) = 0;

protected:
    ~BreakpointTarget() = default;
};
