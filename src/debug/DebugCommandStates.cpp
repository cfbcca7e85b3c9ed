#include "debug/DebugCommandStates.h"

#include "platform/Paths.h"

bool isPascalDocument(const QString& fileName)
{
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
