// The documents of the last session, kept in the settings file's [Session]
// section: for each slot its file ("File0" to "File4", empty for an untitled
// slot) and its caret line ("Line0"...), and the slot shown ("Active").
// Written at quit and read at start, when the preference asks for it; the
// main window calls both.
#pragma once

#include <QString>
#include <QStringList>

class DocumentSlots;
class FileCommands;
class Prompts;
class SettingsFile;
class TextTable;

namespace Session {

// Writes the slots' files and caret lines and the slot shown. False when the
// settings file cannot be written (nothing is said: the caller's own write of
// the settings file says it).
bool save(SettingsFile& settings, const DocumentSlots& documents);

// Loads each file of the last session into its slot, with its caret line,
// and shows the slot that was shown. A file that no longer exists is
// skipped; one message lists every such file. With `freeSlotWanted` (another
// file is about to be offered), the slot shown is the first untitled one,
// when there is one. Returns the files skipped.
QStringList restore(SettingsFile& settings, DocumentSlots& documents, FileCommands& files, Prompts& prompts,
                    const TextTable& texts, bool freeSlotWanted);

} // namespace Session
