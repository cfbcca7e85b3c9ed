// Where snapshots of unsaved documents are kept between a crash and the next
// start. Every run of the program has a folder of its own under the recovery
// folder (created 0700), made at its first snapshot: a lock file with the
// process id, locked for as long as the run lives (the lock goes with the
// process, however it ends), and one snapshot file per slot (0600), each
// replaced atomically (a temporary file, fsync, rename), so that a kill or a
// full disk during a write leaves the previous snapshot whole.
//
// SnapshotStore is one run's side, used from one thread at a time (the
// backup's worker). RecoveryList is the next run's side: the snapshots of
// runs that have ended, whose locks it takes so that a second instance
// starting at the same time never lists them too.
#pragma once

#include "recovery/Snapshot.h"

#include <QList>
#include <QString>

#include <optional>

class SnapshotStore {
public:
    // $XDG_STATE_HOME/Quillforge/recovery (~/.local/state/... by default).
    static QString defaultFolder();

    explicit SnapshotStore(QString recoveryFolder);
    // Unlocks the run's folder; the snapshots in it stay for the next run.
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    const QString& recoveryFolder() const { return m_recoveryFolder; }
    // This run's folder, "run-<pid>-<ms>", without a trailing "/".
    const QString& runFolder() const { return m_runFolder; }

    // Replaces the snapshot of `snapshot.slot`; false with the system's
    // reason when it could not be written (the previous one then stays).
    bool write(const Snapshot& snapshot, QString* reason);
    // Removes the snapshot of `slot`, if any; false with the reason when it
    // stays.
    bool remove(int slot, QString* reason = nullptr);
    // A run that ended as it should: its folder goes, lock and all.
    void endRun();

    static QString snapshotName(int slot);

private:
    bool openRun(QString* reason);

    QString m_recoveryFolder;
    QString m_runFolder;
    int m_lock = -1;
};

struct RecoveryEntry {
    QString path;      // the snapshot file
    QString runFolder; // the ended run's folder
    bool damaged = false;
    Snapshot header;  // the fields as far as they could be read; no text
    qint64 size = -1; // of the text, as the snapshot gives it; -1 unknown
};

class RecoveryList {
public:
    // The snapshots of ended runs under `recoveryFolder`, in run and slot
    // order; `ownRunFolder` is never looked at. An ended run's folder that
    // holds no snapshot is removed on the way.
    explicit RecoveryList(const QString& recoveryFolder, const QString& ownRunFolder = QString());
    // Releases the runs still listed: their snapshots stay for a later start.
    ~RecoveryList();
    RecoveryList(const RecoveryList&) = delete;
    RecoveryList& operator=(const RecoveryList&) = delete;

    const QList<RecoveryEntry>& entries() const { return m_entries; }
    // The snapshot read again whole, or nullopt when it is damaged.
    std::optional<Snapshot> load(const RecoveryEntry& entry) const;
    // Deletes one snapshot; a run left without any goes with its lock.
    void discard(const RecoveryEntry& entry);
    // Deletes every listed run's folder, damaged snapshots included.
    void discardAll();

private:
    struct ClaimedRun {
        QString folder;
        int lock = -1;
    };
    void removeRun(ClaimedRun& run);

    QList<ClaimedRun> m_runs;
    QList<RecoveryEntry> m_entries;
};
