// Crash recovery (src/recovery): the snapshots of unsaved documents, their
// store on disk, and the offer to recover them at the next start. It stands
// beside the editor and reaches the documents only through their model.
//
// Crash-safe unsaved text: every modified slot, named or untitled, is kept as
// a snapshot (SnapshotStore) one second after its last edit, and at least
// every ten seconds while the typing goes on; the snapshot goes when the
// document is saved, cleared or loaded over, and the whole run's folder when
// a quit goes through. The text is copied on the GUI thread and written by a
// worker thread, so typing never waits for the disk. At start the snapshots
// of runs that ended without a quit are offered in one dialog.
//
// The main window owns it; it works through the documents model, the prompts,
// the text table and the preferences ("Copie de secours des documents non
// enregistrés").
#pragma once

#include "recovery/SnapshotStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class DocumentSlots;
class Preferences;
class Prompts;
class TextTable;
enum class Preference : std::uint8_t;

// When a modified document is kept.
struct BackupTiming {
    int quietMs = 1000;     // after the last edit
    int maxDelayMs = 10000; // at most, while edits go on
};

class DocumentBackup : public QObject {
    Q_OBJECT
public:
    DocumentBackup(DocumentSlots& documents, Preferences& preferences, Prompts& prompts, const TextTable& texts,
                   const QString& recoveryFolder = SnapshotStore::defaultFolder(), BackupTiming timing = {},
                   QObject* parent = nullptr);
    // Waits for the snapshots being written; they stay for the next run.
    ~DocumentBackup() override;

    // Lists the snapshots of runs that ended without a quit and asks, in one
    // dialog, to recover them into free slots, delete them or keep them for
    // later.
    void offerRecovery();
    // The quit went through: this run's snapshots go.
    void endRun();
    // Takes the snapshots that wait for their time now, without waiting for
    // the writes.
    void snapshotNow();
    // The same, then waits until every snapshot asked for is written.
    void flush();

    const QString& recoveryFolder() const { return m_recoveryFolder; }

signals:
    // A snapshot of `slot` was written (from the worker, delivered here).
    void snapshotWritten(int slot);

private:
    void edited(int slot);
    void modifiedChanged(int slot, bool modified);
    void takeSnapshots();
    Snapshot snapshotOf(int slot) const;
    void queueWrite(Snapshot snapshot);
    void queueRemove(int slot);
    bool writeNow(int slot);
    void writeFailed(const QString& reason);
    void preferenceChanged(Preference id, bool on);
    bool enabled() const;
    bool isFreeSlot(int slot) const;
    // Runs `task` on the worker thread and waits for it.
    void runOnWorker(const std::function<void()>& task);

    DocumentSlots& m_slots;
    Preferences& m_preferences;
    Prompts& m_prompts;
    const TextTable& m_texts;
    QString m_recoveryFolder;
    BackupTiming m_timing;

    QTimer m_quietTimer;
    QElapsedTimer m_firstPendingEdit; // invalid while nothing waits
    std::array<bool, 5> m_dirty{};
    bool m_failureShown = false;
    bool m_ended = false;

    // Only the worker touches the store once it runs.
    std::unique_ptr<SnapshotStore> m_store;
    QThread m_thread;
    QObject m_worker; // lives in m_thread: the context of the tasks posted there
    // The latest request for each slot; a write superseded before it ran is
    // skipped.
    std::array<std::atomic<quint64>, 5> m_generation{};
};
