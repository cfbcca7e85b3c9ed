#include "documents/CommandStates.h"

#include "platform/Paths.h"

DocumentCommandStates nextCommandStates(DocumentCommandStates states, DocumentEvent event,
                                        const ActiveSlotFacts& active)
{
    const bool named = !active.fileName.isEmpty();
    switch (event) {
    case DocumentEvent::Refresh:
        break;
    case DocumentEvent::Edit:
        // Any change, also of an untitled document or a resource script: the
        // compile command itself deals with them.
        states.compile = true;
        states.compileAndRun = true;
        states.saveAll = true;
        break;
    case DocumentEvent::SlotCleared:
        states.save = false;
        states.compile = false;
        states.compileAndRun = false;
        break;
    case DocumentEvent::FileLoaded:
        states.compile = true;
        states.compileAndRun = !IsResourceFile(active.fileName);
        break;
    case DocumentEvent::SlotSwitched:
        states.compile = named;
        states.compileAndRun = named && !IsResourceFile(active.fileName);
        break;
    case DocumentEvent::SaveAllDone:
        states.saveAll = false;
        break;
    case DocumentEvent::SlotMarkedModified:
        // Whichever slot it was, it has something to save now.
        states.saveAll = true;
        break;
    }
    // The refresh: a modified document can be saved, and makes Save all
    // available until Save all runs.
    if (active.modified) {
        states.save = true;
        states.saveAll = true;
    } else {
        states.save = false;
    }
    return states;
}

CommandStates toCommandStates(const DocumentCommandStates& states)
{
    return {{CommandId::FileSave, states.save},
            {CommandId::FileSaveAll, states.saveAll},
            {CommandId::Compile, states.compile},
            {CommandId::CompileAndRun, states.compileAndRun},
            // Running in the window applies where running in a terminal does.
            {CommandId::RunInWindow, states.compileAndRun}};
}
