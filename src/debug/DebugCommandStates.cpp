/*
 * Turns where the debugger stands, and whether the shown document is Pascal, into the set of
 * enabled debugger commands, then into the command-id pairs the window paints. Every flag starts
 * false, so each state leaves off whatever it does not set.
 */
#include "debug/DebugCommandStates.h"

#include "platform/Paths.h"

bool isPascalDocument(const QString& fileName)
{
    // The extension is compared in upper case, so "a.ini" and "B.Ini" are both excluded, as
    // resource files are.
    return !IsResourceFile(fileName) && Paths::upperAsciiLetters(Paths::extensionOf(fileName)) != QLatin1String(".INI");
}

DebugCommandStates debugCommandStates(DebugState state, bool pascalDocument)
{
    DebugCommandStates states;
    states.toggleBreakpoint = pascalDocument;
    switch (state) {
    case DebugState::Idle:
        states.start = pascalDocument;
        states.stepInto = pascalDocument;
        states.stepOver = pascalDocument;
        states.runToCursor = pascalDocument;
        break;
    // Once stopped, only running to the caret still needs a Pascal document, since it uses that
    // document's caret line.
    case DebugState::Stopped:
        states.start = true;
        states.stepInto = true;
        states.stepOver = true;
        states.stepOut = true;
        states.runToCursor = pascalDocument;
        states.stop = true;
        break;
    case DebugState::Starting:
    case DebugState::Running:
        states.stop = true;
        break;
    case DebugState::Ending:
        break;
    }
    return states;
}

CommandStates toCommandStates(const DebugCommandStates& states)
{
    return {{CommandId::Debug, states.start},
            {CommandId::StepInto, states.stepInto},
            {CommandId::StepOver, states.stepOver},
            {CommandId::StepOut, states.stepOut},
            {CommandId::RunToCursor, states.runToCursor},
            {CommandId::ToggleBreakpoint, states.toggleBreakpoint},
            {CommandId::StopProgram, states.stop}};
}
