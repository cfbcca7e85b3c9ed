// What the status bar says of a stop: why the program stopped (a
// breakpoint, a step, a signal and its meaning, a run-time error and its
// name, a function's result on stepping out) and where, in the language in
// force.
#pragma once

#include "debug/DebugEvents.h"

#include <QString>

class TextTable;

// `frame` is the user's frame shown, null when the program stands where no
// source is.
QString stopStatus(const StopEvent& event, const SourceFrame* frame, const TextTable& texts);
