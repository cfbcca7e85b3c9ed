// Notices changes that other programs make to the files of open documents:
// when the window gets the focus back and when a slot is shown, each named
// slot's file is compared with its fingerprint, and a slot whose file changed
// or went shows a notice bar above its editor. Nothing happens without the
// user's click: "Recharger" loads the file again (one step that undo takes
// back; a modified document asks first), "Enregistrer" writes a deleted file
// again, "Ignorer" hides the bar until the file changes once more. The main
// window owns it; it works through the documents model, the file commands
// and the preferences ("Avertir quand un fichier change sur le disque").
#pragma once

#include "platform/FileFingerprint.h"

#include <QObject>

#include <array>
#include <cstdint>

class DiskNoticeBar;
class DocumentSlots;
class FileCommands;
class Preferences;
class TextTable;
enum class Preference : std::uint8_t;

class DiskChangeWatcher : public QObject {
    Q_OBJECT
public:
    DiskChangeWatcher(DocumentSlots& documents, FileCommands& files, Preferences& preferences, const TextTable& texts,
                      QObject* parent = nullptr);

    // Compares every named slot's file with what was read or saved.
    void checkAll();
    void checkSlot(int slot);
    DiskNoticeBar* noticeBar(int slot) const { return m_bars[std::size_t(slot)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Dismissed {
        bool deleted = false; // "Ignorer" on a deleted file
        FileFingerprint file; // "Ignorer" on this content
        bool any() const { return deleted || !file.isNull(); }
    };
    void showNotice(int slot, DiskState state);
    void hideNotice(int slot);
    void act(int slot);
    void ignore(int slot);
    void preferenceChanged(Preference id, bool on);

    DocumentSlots& m_slots;
    FileCommands& m_files;
    Preferences& m_preferences;
    const TextTable& m_texts;
    std::array<DiskNoticeBar*, 5> m_bars{};
    std::array<DiskState, 5> m_shownState{};
    std::array<Dismissed, 5> m_dismissed;
};
