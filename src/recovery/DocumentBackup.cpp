#include "recovery/DocumentBackup.h"

#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Preferences.h"
#include "platform/Prompts.h"
#include "recovery/RecoveryDialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <utility>

#include <sys/resource.h>
#include <unistd.h>

DocumentBackup::DocumentBackup(DocumentSlots& documents, Preferences& preferences, Prompts& prompts,
                               const TextTable& texts, const QString& recoveryFolder, BackupTiming timing,
                               QObject* parent)
    : QObject(parent)
    , m_slots(documents)
    , m_preferences(preferences)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_recoveryFolder(recoveryFolder)
    , m_timing(timing)
    , m_store(std::make_unique<SnapshotStore>(recoveryFolder))
{
    static_assert(std::tuple_size_v<decltype(m_dirty)> == DocumentSlots::SlotCount);
    m_thread.setObjectName(QStringLiteral("snapshots"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
    // Typing comes first: the writer gives way to the GUI thread on a busy
    // machine, and still gets the little it needs within the second.
    QMetaObject::invokeMethod(
        &m_worker, [] { ::setpriority(PRIO_PROCESS, ::gettid(), 10); }, Qt::QueuedConnection);

    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, &DocumentBackup::takeSnapshots);
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotEditor* editor = m_slots.editor(slot);
        connect(editor, &SlotEditor::userChanged, this, [this, slot] { edited(slot); });
        connect(editor, &SlotEditor::documentModifiedChanged, this,
                [this, slot](bool modified) { modifiedChanged(slot, modified); });
    }
    // Changes a command makes as a whole (the licence header, a replace).
    connect(&m_slots, &DocumentSlots::activeDocumentEdited, this, [this] { edited(m_slots.CurrentSlot()); });
    connect(&m_preferences, &Preferences::changed, this, &DocumentBackup::preferenceChanged);
}

DocumentBackup::~DocumentBackup()
{
    m_quietTimer.stop();
    runOnWorker([] {}); // what was queued is written
    m_thread.quit();
    m_thread.wait();
    m_store.reset(); // unlocks: the snapshots stay for the next run
}

void DocumentBackup::runOnWorker(const std::function<void()>& task)
{
    QMetaObject::invokeMethod(&m_worker, task, Qt::BlockingQueuedConnection);
}

bool DocumentBackup::enabled() const
{
    return !m_ended && m_preferences.value(Preference::BackupUnsaved);
}

// ---------------------------------------------------------------------------
// Taking snapshots

void DocumentBackup::edited(int slot)
{
    if (!enabled())
        return;
    m_dirty[std::size_t(slot)] = true;
    if (!m_firstPendingEdit.isValid())
        m_firstPendingEdit.start();
    // One quiet second after the last edit, and no later than the longest
    // delay after the first edit not yet kept.
    const qint64 left = std::max<qint64>(0, m_timing.maxDelayMs - m_firstPendingEdit.elapsed());
    m_quietTimer.start(int(std::min<qint64>(m_timing.quietMs, left)));
}

void DocumentBackup::modifiedChanged(int slot, bool modified)
{
    if (modified) {
        edited(slot);
        return;
    }
    // Saved, cleared or loaded over: nothing of it is at risk any more.
    m_dirty[std::size_t(slot)] = false;
    queueRemove(slot);
}

Snapshot DocumentBackup::snapshotOf(int slot) const
{
    Snapshot snapshot;
    snapshot.slot = slot;
    snapshot.fileName = m_slots.slotFile(slot);
    snapshot.format = m_slots.format(slot);
    snapshot.savedMs = QDateTime::currentMSecsSinceEpoch();
    snapshot.disk = m_slots.fingerprint(slot);
    snapshot.text = m_slots.editor(slot)->utf8Text();
    return snapshot;
}

void DocumentBackup::takeSnapshots()
{
    m_firstPendingEdit.invalidate();
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        if (!std::exchange(m_dirty[std::size_t(slot)], false))
            continue;
        if (enabled() && m_slots.editor(slot)->isDocumentModified())
            queueWrite(snapshotOf(slot));
    }
}

void DocumentBackup::snapshotNow()
{
    if (m_quietTimer.isActive()) {
        m_quietTimer.stop();
        takeSnapshots();
    }
}

void DocumentBackup::flush()
{
    snapshotNow();
    runOnWorker([] {});
    QCoreApplication::sendPostedEvents(this); // the reports of the writes
}

void DocumentBackup::queueWrite(Snapshot snapshot)
{
    const quint64 generation = ++m_generation[std::size_t(snapshot.slot)];
    QMetaObject::invokeMethod(
        &m_worker,
        [this, generation, snapshot = std::move(snapshot)] {
            if (m_generation[std::size_t(snapshot.slot)] != generation)
                return; // a newer snapshot, or a removal, is on its way
            QString reason;
            const bool written = m_store->write(snapshot, &reason);
            QMetaObject::invokeMethod(
                this,
                [this, written, reason, slot = snapshot.slot] {
                    if (written) {
                        m_failureShown = false;
                        emit snapshotWritten(slot);
                    } else {
                        writeFailed(reason);
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void DocumentBackup::queueRemove(int slot)
{
    ++m_generation[std::size_t(slot)];
    QMetaObject::invokeMethod(
        &m_worker, [this, slot] { m_store->remove(slot); }, Qt::QueuedConnection);
}

bool DocumentBackup::writeNow(int slot)
{
    m_dirty[std::size_t(slot)] = false;
    const Snapshot snapshot = snapshotOf(slot);
    ++m_generation[std::size_t(slot)];
    bool written = false;
    QString reason;
    runOnWorker([&] { written = m_store->write(snapshot, &reason); });
    if (!written)
        writeFailed(reason);
    return written;
}

void DocumentBackup::writeFailed(const QString& reason)
{
    // Said once; the editor goes on, and a later write that works makes a
    // new failure worth saying again.
    if (m_failureShown)
        return;
    m_failureShown = true;
    m_prompts.inform(
        substitute(m_texts.value({"erreur", "secours_inactif"}), {QDir::toNativeSeparators(m_recoveryFolder), reason}));
}

void DocumentBackup::preferenceChanged(Preference id, bool on)
{
    if (id != Preference::BackupUnsaved || m_ended)
        return;
    if (on) {
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
            if (m_slots.editor(slot)->isDocumentModified())
                edited(slot);
        return;
    }
    // Off: nothing more is kept, and what was kept goes.
    m_quietTimer.stop();
    m_firstPendingEdit.invalidate();
    m_dirty = {};
    for (auto& generation : m_generation)
        ++generation;
    QMetaObject::invokeMethod(
        &m_worker, [this] { m_store->endRun(); }, Qt::QueuedConnection);
}

void DocumentBackup::endRun()
{
    m_ended = true;
    m_quietTimer.stop();
    m_dirty = {};
    for (auto& generation : m_generation)
        ++generation;
    runOnWorker([this] { m_store->endRun(); });
}

// ---------------------------------------------------------------------------
// Recovery

bool DocumentBackup::isFreeSlot(int slot) const
{
    const SlotEditor* editor = m_slots.editor(slot);
    return m_slots.slotFile(slot).isEmpty() && !editor->isDocumentModified() && editor->length() == 0;
}

void DocumentBackup::offerRecovery()
{
    QString ownRun;
    runOnWorker([&] { ownRun = m_store->runFolder(); });
    RecoveryList list(m_recoveryFolder, ownRun);
    if (list.entries().isEmpty())
        return;
    RecoveryDialog dialog(list.entries(), m_texts, m_prompts.parentWindow());
    const int answer = m_prompts.runDialog(dialog);
    if (answer == RecoveryDialog::Discard) {
        const QString question = substitute(m_texts.value({"erreur", "recup_supprimer"}),
                                            {QString::number(list.entries().size())});
        if (m_prompts.confirmYesNo(question) == Prompts::Answer::Yes)
            list.discardAll();
        return;
    }
    if (answer != RecoveryDialog::Recover)
        return;

    int firstRecovered = -1;
    int leftOver = 0;
    QList<std::pair<int, RecoveryEntry>> recovered;
    for (const RecoveryEntry& entry : list.entries()) {
        if (entry.damaged)
            continue; // listed, never loaded in part; it stays until deleted
        // Back into its own slot when that is free, else the first free one.
        int slot = entry.header.slot;
        if (slot < 0 || slot >= DocumentSlots::SlotCount || !isFreeSlot(slot)) {
            slot = 0;
            while (slot < DocumentSlots::SlotCount && !isFreeSlot(slot))
                ++slot;
        }
        if (slot == DocumentSlots::SlotCount) {
            ++leftOver;
            continue;
        }
        const std::optional<Snapshot> snapshot = list.load(entry);
        if (!snapshot)
            continue;
        // The file as it was when the text was last read or saved: a save
        // over a file changed since the crash asks first.
        m_slots.loadDocument(slot, snapshot->fileName, snapshot->text, snapshot->format, snapshot->disk);
        // Unsaved text, whatever its file holds.
        m_slots.editor(slot)->setDocumentModified(true);
        recovered.append({slot, entry});
        if (firstRecovered < 0)
            firstRecovered = slot;
    }
    // The old snapshot goes only once this run keeps the text itself.
    for (const auto& [slot, entry] : recovered) {
        if (!enabled() || writeNow(slot))
            list.discard(entry);
    }
    if (firstRecovered >= 0)
        m_slots.switchToSlot(firstRecovered);
    if (leftOver > 0)
        m_prompts.inform(substitute(m_texts.value({"erreur", "recup_pas_de_place"}), {QString::number(leftOver)}));
}
