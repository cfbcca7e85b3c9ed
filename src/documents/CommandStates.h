// The enabled states of the document commands (Save, Save all, Compile,
// Compile and run) as one plain function of what just happened and of the
// active slot: the documents model publishes the result, and the main window
// only shows it on its buttons and menu items.
#pragma once

#include "platform/CommandState.h"

#include <QString>

struct DocumentCommandStates {
    bool save = false;
    bool saveAll = false;
    bool compile = false;
    bool compileAndRun = false;

    bool operator==(const DocumentCommandStates&) const = default;
};

enum class DocumentEvent {
    Refresh,      // the status display was refreshed
    Edit,         // the user changed the active document
    SlotCleared,  // New, Close, or a drop emptied the active slot
    FileLoaded,   // a file was loaded into the active slot
    SlotSwitched, // another slot became the active one
    SaveAllDone,  // Save all walked the slots
    // A command left some slot's document modified without editing it.
    SlotMarkedModified,
};

// What the commands depend on: the active slot's modified mark and file name.
struct ActiveSlotFacts {
    bool modified = false;
    QString fileName;
};

// Each event ends with the status refresh that follows it.
DocumentCommandStates nextCommandStates(DocumentCommandStates current, DocumentEvent event,
                                        const ActiveSlotFacts& active);

// The states as the main window's painter takes them.
CommandStates toCommandStates(const DocumentCommandStates& states);
