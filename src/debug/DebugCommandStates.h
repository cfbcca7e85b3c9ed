// Which debugger commands apply, as one plain function of where the
// debugger stands and of the active document; the debug controller
// publishes the result, and the main window shows it on the commands' menu
// items and keys.
#pragma once

#include "platform/CommandState.h"

#include <QString>

enum class DebugState {
    Idle,     // no program under the debugger
    Starting, // compiling done, the terminal and gdb on their way
    Running,  // the program runs
    Stopped,  // the program waits at a line
    Ending,   // the program and gdb are being ended
};

struct DebugCommandStates {
    bool start = false; // start, or continue when stopped
    bool stepInto = false;
    bool stepOver = false;
    bool stepOut = false;
    bool runToCursor = false;
    bool toggleBreakpoint = false;
    bool stop = false;
    friend bool operator==(const DebugCommandStates&, const DebugCommandStates&) = default;
};

// A document the debugger can work on: a Pascal source, untitled or not;
// resource scripts and settings files are not.
bool isPascalDocument(const QString& fileName);

// Starting, stepping from the start and running to the caret need a Pascal
// document when no program runs; once it is stopped, continuing and
// stepping apply whatever document is shown. Breakpoints can be set in any
// Pascal document at any time.
DebugCommandStates debugCommandStates(DebugState state, bool pascalDocument);

// The states as the main window's painter takes them.
CommandStates toCommandStates(const DebugCommandStates& states);
