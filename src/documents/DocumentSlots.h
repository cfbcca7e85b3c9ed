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
#include "platform/CommandState.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

class SlotEditor;
class QWidget;

// What the caption and the status bar show of the active slot.
struct DocumentStatus {
    int caretLine = 1; // 1-based, as the status bar shows them
    int caretColumn = 1;
    bool modified = false;
    QString fileName; // CurrentFileName
    // Shown in place of the caret's place when set (showNotice,
    // showStatusText); an empty text leaves that panel blank.
    std::optional<QString> notice;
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
    // Makes `slot` current (CurrentSlot, its file name) without showing it.
    void makeSlotCurrent(int slot);

    // The slot shown, as the slot tabs select it.
    int shownSlot() const { return m_shownSlot; }
    // Shows slot `slot` and makes it the active one: the editors take the
    // size of the one being left, the command states follow the slot, and
    // the keyboard focus goes to its editor.
    void switchToSlot(int slot);

    QString slotFile(int slot) const { return m_files[std::size_t(slot)]; }
    // The first slot but `skippedSlot` whose document is the file at `path`:
    // the same file on disk, whatever link or relative name leads to it; for
    // a file that is not on disk, the same absolute path. -1 when no such
    // slot holds it.
    int slotOfFile(const QString& path, int skippedSlot = -1) const;
    const DocumentFormat& format(int slot) const { return m_formats[std::size_t(slot)]; }

    // What the slot's file was when its document was last read from it or
    // written to it; null for an untitled slot. Every change of it emits
    // fileFingerprintChanged, but for refreshFingerprint.
    const FileFingerprint& fingerprint(int slot) const { return m_fingerprints[std::size_t(slot)]; }
    // A newer fingerprint of the same bytes (only the stamp moved): kept
    // quietly.
    void refreshFingerprint(int slot, const FileFingerprint& fingerprint)
    {
        m_fingerprints[std::size_t(slot)] = fingerprint;
    }

    // The operations that change what a slot holds. Each sets every field
    // of the slot it concerns (and CurrentFileName when the slot is the
    // active one), applies its event to the command states when the slot is
    // the active one, and signals the status once. None asks anything: the
    // commands ask first.

    // `utf8Text` becomes the document of `slot` as the content of the file
    // `name` (empty: an untitled text), read as `format`, the file being
    // `fingerprint` then (null: not read from a file). The highlighter
    // follows the name's kind (resource script or Pascal); the text is not
    // modified, has no undo history and keeps the slot's read-only mark.
    void loadDocument(int slot, const QString& name, const QByteArray& utf8Text, const DocumentFormat& format,
                      const FileFingerprint& fingerprint);
    // What to do with a file that another slot already holds.
    enum class OpenElsewhere { Refuse, LoadAgain };
    struct FileLoad {
        enum class Outcome {
            Loaded,
            Vanished,      // no file at that path (any more)
            Unreadable,    // there, but not readable: a folder, no permission
            OpenElsewhere, // refused: `otherSlot` holds it
        };
        Outcome outcome = Outcome::Loaded;
        // The first other slot that holds the same file, -1 when none; also
        // said of a file loaded again.
        int otherSlot = -1;
        // For Vanished and Unreadable: the message for the user, which names
        // the file and the system's reason.
        QString errorText;
        bool loaded() const { return outcome == Outcome::Loaded; }
    };
    // Reads the file at `path` through the document reader and loads it
    // into `slot` as loadDocument does. Whatever goes wrong leaves the slot
    // as it was, so that a later Save can never write its old text under
    // the new name.
    FileLoad loadFile(int slot, const QString& path, OpenElsewhere ifOpenElsewhere);
    // The file's new content read back over the slot's text (format and
    // fingerprint as read): one step that undo takes back, not modified
    // afterwards; the caret and the view stay on their lines.
    void reloadDocument(int slot, const QByteArray& utf8Text, const DocumentFormat& format,
                        const FileFingerprint& fingerprint);
    // New or Close: an empty untitled document, not modified. The
    // highlighter and the read-only mark stay.
    void clearSlot(int slot);
    // Save As wrote the document to `name`, which is its file from now on
    // (markWritten says what was written).
    void renameSlot(int slot, const QString& name);
    // The document's text was just written to its file as `format`, which
    // then was `fingerprint`. The modified mark is the command's to clear
    // (markSaved): a save whose follow-up fails keeps it.
    void markWritten(int slot, const DocumentFormat& format, const FileFingerprint& fingerprint);
    // The document's last write stands as its saved state: it is not
    // modified any more.
    void markSaved(int slot);

    // Where the editors go in the window. A slot's notice bar, while it is
    // wanted and the slot is shown, takes the top of that area.
    void setEditorArea(const QRect& area);
    void setNoticeBar(int slot, QWidget* bar);
    void showNotice(int slot, bool show);
    bool isNoticeShown(int slot) const { return m_noticeWanted[std::size_t(slot)]; }

    const DocumentCommandStates& commandStates() const { return m_states; }
    // Applies `event` to the command states, from the active slot's state.
    void commandEvent(DocumentEvent event);

    // RefreshStatus: the command states and the status of the active slot
    // are worked out afresh and signalled.
    void refreshStatus();
    DocumentStatus status() const;
    // Shows `text` in the status line in place of the caret's place, until
    // the caret moves or another slot becomes the active one; an empty text
    // takes the notice away.
    void showNotice(const QString& text);
    // A command's word in the status line's first panel (the search's "not
    // found", or an empty text to blank it while the command runs): shown in
    // place of the caret's place until the next refreshStatus puts it back.
    // Every text of that panel goes through the model, so it has one writer.
    void showStatusText(const QString& text);
    // Signals whether Redo applies: the active editor can redo and is not
    // read-only. Runs after every selection change and refresh; call it
    // after an editor operation run from outside the editor.
    void refreshRedo();
    // Signals the states of every command the model owns (Save, Save all,
    // Compile, Compile and run, Redo), for a painter that starts now.
    void publishCommandStates();

    // What follows every change of the active document's text, also one a
    // command made as a whole (the licence header): the document counts as
    // modified and the commands that follow from a change are enabled.
    // The editors' own changes come here by themselves.
    void activeDocumentChanged();
    // Marks the document of `slot` modified without changing its text, so
    // that Save, Save all and the save prompts of New and Quit offer it (its
    // file was overwritten by something other than its text, by this
    // program: the file's new fingerprint is kept).
    void markModified(int slot);

signals:
    void shownSlotChanged(int slot);
    // The states of the commands the model owns that may have changed.
    void commandStatesChanged(const CommandStates& states);
    void statusChanged(const DocumentStatus& status);
    void activeDocumentEdited();
    // Local files dropped on an editor: offered like files dropped on the window.
    void filesDropped(const QList<QUrl>& urls);
    void fileFingerprintChanged(int slot);

private:
    void layoutEditors();
    void setFingerprint(int slot, const FileFingerprint& fingerprint);
    // The end of every operation on `slot`.
    void slotChanged(int slot, DocumentEvent event);

    std::array<SlotEditor*, SlotCount> m_editors{};
    std::array<FileFingerprint, SlotCount> m_fingerprints;
    std::array<QWidget*, SlotCount> m_noticeBars{};
    std::array<bool, SlotCount> m_noticeWanted{};
    QRect m_editorArea;
    std::array<QString, SlotCount> m_files;
    std::array<DocumentFormat, SlotCount> m_formats;
    int m_currentSlot = 0;
    int m_shownSlot = 0;
    QString m_currentFileName;
    struct Notice {
        std::optional<QString> text;
        qsizetype caret = -1;
        int slot = -1;
        bool untilRefresh = false; // a command's status text
    } m_notice;
    bool noticeStands() const;
    DocumentCommandStates m_states;
};
