// The file commands: New/Close, Open, Save, Save As, Save All, dropped files
// and the command-line file, with the save prompts that guard unsaved work.
// Owned by the main window, which it receives by reference; it acts on the
// window's active slot unless a prompt walks the slots.
#pragma once

#include "documents/DocumentFile.h"
#include "platform/Prompts.h"

#include <QObject>
#include <QStringList>

#include <array>

class TMainForm;

class FileCommands : public QObject {
    Q_OBJECT
public:
    explicit FileCommands(TMainForm& window);

    // Operations used by other parts of the program. Those returning bool
    // return false when the user cancelled, which ends the calling command.
    void ClearSlot();
    // Loads CurrentFileName into the active slot; false (with a message) when
    // the file cannot be read, leaving the slot's text and name as they were.
    bool LoadIntoActiveSlot();
    void OpenGivenFile(const QString& path);
    bool AskSaveAll();
    bool AskSaveCurrent();

    // The format (encoding and line break) the slot's document is written in.
    const DocumentFormat& slotFormat(int slot) const { return m_formats[slot]; }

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

private:
    enum class SaveOutcome { Saved, DialogCancelled, Failed };
    SaveOutcome save();
    SaveOutcome saveAs();
    bool writeActiveEditor(const QString& path);
    bool askAboutActiveSlot(const QString& question);
    void loadChosenFile(const QString& chosen, bool readOnly);
    QString slotLabel(int slot) const;
    void makeSlotCurrent(int slot);

    TMainForm& m_window;
    Prompts::OpenDialogState m_openDialog;
    Prompts::SaveDialogState m_saveDialog;
    std::array<DocumentFormat, 5> m_formats;
};
