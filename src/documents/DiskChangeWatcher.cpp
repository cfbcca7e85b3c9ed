/*
 * Keeps one notice bar per document slot and decides from disk checks when each one shows. A check
 * compares the slot's file with the fingerprint kept when it was read or saved, and runs on window
 * activation, when a slot is shown and when the warning preference is turned on. Equal content
 * refreshes the fingerprint and hides the bar; a changed or deleted file shows it, unless the user
 * ignored that very state. The state shown and the dismissal record tie the bar's buttons back to
 * later checks.
 */
#include "documents/DiskChangeWatcher.h"

#include "documents/DiskNoticeBar.h"
#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Preferences.h"

#include <QEvent>

DiskChangeWatcher::DiskChangeWatcher(DocumentSlots& documents, FileCommands& files, Preferences& preferences,
                                     const TextTable& texts, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_files(files)
    , m_preferences(preferences)
    , m_texts(texts)
{
    // The per-slot arrays are sized 5 by hand; the build stops if the slot count is another
    // number.
    static_assert(std::tuple_size_v<decltype(m_bars)> == DocumentSlots::SlotCount);
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        auto* bar = new DiskNoticeBar(m_slots.editor(slot)->parentWidget());
        bar->setObjectName(QStringLiteral("DiskNotice%1").arg(slot));
        m_bars[std::size_t(slot)] = bar;
        m_slots.setNoticeBar(slot, bar);
        connect(bar, &DiskNoticeBar::actionClicked, this, [this, slot] { act(slot); });
        connect(bar, &DiskNoticeBar::ignoreClicked, this, [this, slot] { ignore(slot); });
    }
    // A new fingerprint (load, save, reload, clear) answers whatever the bar
    // said.
    connect(&m_slots, &DocumentSlots::fileFingerprintChanged, this, [this](int slot) {
        m_dismissed[std::size_t(slot)] = {};
        hideNotice(slot);
    });
    connect(&m_slots, &DocumentSlots::shownSlotChanged, this, &DiskChangeWatcher::checkSlot);
    connect(&m_preferences, &Preferences::changed, this, &DiskChangeWatcher::preferenceChanged);
    // Activation of the window holding the first slot's editor starts checkAll through
    // eventFilter.
    if (QWidget* window = m_slots.editor(0)->window())
        window->installEventFilter(this);
}

bool DiskChangeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        checkAll();
    return QObject::eventFilter(watched, event);
}

void DiskChangeWatcher::preferenceChanged(Preference id, bool on)
{
    if (id != Preference::WarnOnDiskChange)
        return;
    if (on) {
        checkAll();
        return;
    }
    // Turning the warning off hides every bar but keeps the dismissals, so turning it on again
    // checks against them.
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        hideNotice(slot);
}

void DiskChangeWatcher::checkAll()
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
        checkSlot(slot);
}

void DiskChangeWatcher::checkSlot(int slot)
{
    if (!m_preferences.value(Preference::WarnOnDiskChange))
        return;
    const QString file = m_slots.slotFile(slot);
    const FileFingerprint& known = m_slots.fingerprint(slot);
    // An untitled slot, or one without a fingerprint, has nothing to compare against.
    if (file.isEmpty() || known.isNull()) {
        hideNotice(slot);
        return;
    }
    const DiskCheck check = checkDisk(known, file);
    if (check.state == DiskState::Same) {
        // The fingerprint takes the fresh disk facts so later checks compare against them, and any
        // dismissal no longer applies.
        m_slots.refreshFingerprint(slot, check.disk);
        m_dismissed[std::size_t(slot)] = {};
        hideNotice(slot);
        return;
    }
    // The state the user said to ignore is left alone; a further change
    // shows the bar again.
    Dismissed& dismissed = m_dismissed[std::size_t(slot)];
    if (check.state == DiskState::Deleted && dismissed.deleted)
        return;
    if (check.state == DiskState::Changed && !dismissed.file.isNull()) {
        // The file differs from what was loaded but may still be what the user ignored; if so, the
        // dismissal takes the new disk facts and the bar stays hidden.
        const DiskCheck again = checkDisk(dismissed.file, file);
        if (again.state == DiskState::Same) {
            dismissed.file = again.disk;
            return;
        }
    }
    // Any other case, such as content changed again after Ignorer, forgets the dismissal and shows
    // the bar.
    dismissed = {};
    showNotice(slot, check.state);
}

void DiskChangeWatcher::showNotice(int slot, DiskState state)
{
    DiskNoticeBar* bar = m_bars[std::size_t(slot)];
    const QString name = Paths::fileNameOf(m_slots.slotFile(slot));
    const bool deleted = state == DiskState::Deleted;
    bar->setNotice(substitute(m_texts.value(deleted ? MessageKey{"erreur", "disque_supprime"}
                                                    : MessageKey{"erreur", "disque_modifie"}),
                              {name}),
                   m_texts.value(deleted ? MessageKey{"Dialog", "reenregistrer"} : MessageKey{"Dialog", "recharger"}),
                   m_texts.value({"Dialog", "ignorer"}));
    // Remembered so that the buttons act on the state the bar tells of, not on a later one.
    m_shownState[std::size_t(slot)] = state;
    m_slots.showNotice(slot, true);
}

void DiskChangeWatcher::hideNotice(int slot)
{
    m_slots.showNotice(slot, false);
}

void DiskChangeWatcher::act(int slot)
{
    // The bar shows on the shown slot only, which is the active one.
    if (m_shownState[std::size_t(slot)] == DiskState::Deleted) {
        m_slots.makeSlotCurrent(slot);
        m_files.saveOverDiskChange();
    } else {
        m_files.reloadFromDisk(slot);
    }
    m_slots.editor(slot)->setFocus();
}

void DiskChangeWatcher::ignore(int slot)
{
    Dismissed& dismissed = m_dismissed[std::size_t(slot)];
    if (m_shownState[std::size_t(slot)] == DiskState::Deleted) {
        dismissed.deleted = true;
    } else {
        // Ignoring a change fingerprints the file as it is now; if the file has gone since the bar
        // showed, the dismissal covers the deletion instead.
        const std::optional<FileFingerprint> now = FileFingerprint::ofFile(m_slots.slotFile(slot));
        dismissed.file = now.value_or(FileFingerprint{});
        dismissed.deleted = !now;
    }
    hideNotice(slot);
    m_slots.editor(slot)->setFocus();
}
