// The file commands: New/Close, Open, Save, Save As, Save All, dropped files
// and the command-line file, with the save prompts that guard unsaved work.
// The main window owns it; it acts through the documents model on the active
// slot (a prompt walks the slots), asks through the prompts, shows the
// results pane's state through its interface, and puts the files it opens
// and saves on the recent-files list.
#pragma once

#include "documents/DocumentFile.h"
#include "platform/Prompts.h"

#include <QObject>
#include <QStringList>

class DocumentSlots;
class RecentFilesUpdate;
class ResultsPane;
class TextTable;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(DocumentSlots& documents, ResultsPane& results, RecentFilesUpdate& recentFiles, Prompts& prompts,
                 const TextTable& texts, QObject* parent = nullptr);

    // Operations used by other parts of the program. Those returning bool
    // return false when the user cancelled, which ends the calling command.
    void ClearSlot();
    // Loads `path` into the slot shown as Open does, without showing the
    // window: a document of the last session, at start. False (with a
    // message) when the file cannot be read, leaving the slot as it was.
    bool reopen(const QString& path);
    void OpenGivenFile(const QString& path);
    bool AskSaveAll();
    bool AskSaveCurrent();

    // Loads the slot's file again over its text, as one step that undo
    // takes back; asks first when the document is modified. False when the
    // user declined or the file could not be read (with a message).
    bool reloadFromDisk(int slot);
    // Save of the active document over its file, which the user has been
    // told was deleted or changed on disk: no question about it.
    bool saveOverDiskChange();

    Prompts::OpenDialogState& openDialogState() { return m_openDialog; }
    Prompts::SaveDialogState& saveDialogState() { return m_saveDialog; }

public slots:
    void actnewExecute();
    void actFileOpenExecute();
    // Save returns false when the document was not written (failure, or the
    // save-as dialog of an untitled document cancelled).
    bool actFileSaveExecute();
    bool ActFileSaveAsExecute();
    void actfilesaveallExecute();
    void HandleDroppedFiles(const QStringList& paths);

signals:
    // A file is about to be shown in its editor: the main window must be
    // visible, which it may not be yet when the command-line file is loaded
    // during start-up.
    void windowNeeded();

private:
    // Declined: the file changed on disk since it was read or saved, and the
    // user would not overwrite it; like a Cancel, it ends a Save all or a
    // quit.
    enum class SaveOutcome { Saved, DialogCancelled, Declined, Failed };
    SaveOutcome save(bool askOverDiskChange = true);
    SaveOutcome saveAs();
    SaveOutcome writeActiveEditor(const QString& path, bool askOverDiskChange);
    bool mayOverwrite(int slot, const QString& path);
    // Loads `path` into the slot shown and makes it the active one; false
    // (with a message) when the file cannot be read, leaving the slot as it
    // was.
    bool load(const QString& path, bool showWindow);
    // Asks whether to save the active slot's unsaved text, naming its file,
    // or `untitledPlace` for an untitled document; false when the command is
    // to end (Cancel, or a save that did not happen).
    bool askAboutActiveSlot(const QString& untitledPlace);
    void loadChosenFile(const QString& chosen, bool readOnly);

    DocumentSlots& m_slots;
    ResultsPane& m_results;
    RecentFilesUpdate& m_recentFiles;
    Prompts& m_prompts;
    const TextTable& m_texts;
    Prompts::OpenDialogState m_openDialog;
    Prompts::SaveDialogState m_saveDialog;
};
