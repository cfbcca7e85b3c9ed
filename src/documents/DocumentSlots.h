// Documents subsystem (src/documents): the five editor slots and the
// documents they hold, the file commands with their save prompts, the
// recent-files list and the encodings documents are kept in.
//
// DocumentSlots is the documents model: it owns the five editors, each
// slot's file name and text format (encoding and line break), the active
// slot, the enabled states of the document commands and the status that the
// caption and status bar show. It decides all of them and signals them; the
// main window creates it over its client area and only paints what it
// signals. The commands of every subsystem act on the active slot through it.
#pragma once

#include "documents/CommandStates.h"
#include "documents/DocumentFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <array>

class SlotEditor;
class QWidget;

// What the caption and the status bar show of the active slot.
struct DocumentStatus {
    int caretLine = 1; // 1-based, as the status bar shows them
    int caretColumn = 1;
    bool modified = false;
    QString fileName; // CurrentFileName
    // Shown in place of the caret's place when not empty (showNotice).
    QString notice;
};

class DocumentSlots : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 5;

    // The editors SynEdit0 to SynEdit4 are made as children of `editorParent`;
    // slot 0 is active and the only one shown.
    explicit DocumentSlots(QWidget* editorParent, QObject* parent = nullptr);

    SlotEditor* editor(int slot) const { return m_editors[std::size_t(slot)]; }

    // The active slot. Between commands CurrentFileName is the active slot's
    // file name; a save prompt that walks the slots makes each one current in
    // turn without showing it.
    int CurrentSlot() const { return m_currentSlot; }
    void setCurrentSlot(int slot);
    SlotEditor* ActiveEditor() const { return editor(m_currentSlot); }
    const QString& CurrentFileName() const { return m_currentFileName; }
    void setCurrentFileName(const QString& name) { m_currentFileName = name; }
    // Makes `slot` current (CurrentSlot, its file name) without showing it.
    void makeSlotCurrent(int slot);

    // The slot shown, as the slot tabs select it.
    int shownSlot() const { return m_shownSlot; }
    // Shows slot `slot` and makes it the active one: the editors take the
    // size of the one being left, the command states follow the slot, and
    // the keyboard focus goes to its editor.
    void switchToSlot(int slot);

    QString slotFile(int slot) const { return m_files[std::size_t(slot)]; }
    void setSlotFile(int slot, const QString& name) { m_files[std::size_t(slot)] = name; }
    // The first slot whose document is the file at `path`: the same file on
    // disk, whatever link or relative name leads to it; for a file that is
    // not on disk, the same absolute path. -1 when no slot holds it.
    int slotOfFile(const QString& path) const;
    const DocumentFormat& format(int slot) const { return m_formats[std::size_t(slot)]; }
    void setFormat(int slot, const DocumentFormat& format) { m_formats[std::size_t(slot)] = format; }

    const DocumentCommandStates& commandStates() const { return m_states; }
    // Applies `event` to the command states, from the active slot's state.
    void commandEvent(DocumentEvent event);

    // RefreshStatus: the command states and the status of the active slot
    // are worked out afresh and signalled.
    void refreshStatus();
    DocumentStatus status() const;
    // Shows `text` in the status line in place of the caret's place, until
    // the caret moves or another slot becomes the active one.
    void showNotice(const QString& text);
    // Signals whether Redo applies: the active editor can redo and is not
    // read-only. Runs after every selection change and refresh; call it
    // after an editor operation run from outside the editor.
    void refreshRedo();

    // What follows every change of the active document's text, also one a
    // command made as a whole (the licence header): the document counts as
    // modified and the commands that follow from a change are enabled.
    // The editors' own changes come here by themselves.
    void activeDocumentChanged();
    // Marks the document of `slot` modified without changing its text, so
    // that Save, Save all and the save prompts of New and Quit offer it (its
    // file was overwritten by something other than its text).
    void markModified(int slot);

signals:
    void shownSlotChanged(int slot);
    void commandStatesChanged(const DocumentCommandStates& states);
    void statusChanged(const DocumentStatus& status);
    void redoEnabledChanged(bool enabled);
    void activeDocumentEdited();
    // Local files dropped on an editor: offered like files dropped on the window.
    void filesDropped(const QList<QUrl>& urls);

private:
    std::array<SlotEditor*, SlotCount> m_editors{};
    std::array<QString, SlotCount> m_files;
    std::array<DocumentFormat, SlotCount> m_formats;
    int m_currentSlot = 0;
    int m_shownSlot = 0;
    QString m_currentFileName;
    struct Notice {
        QString text;
        qsizetype caret = -1;
        int slot = -1;
    } m_notice;
    bool noticeStands() const;
    DocumentCommandStates m_states;
};
