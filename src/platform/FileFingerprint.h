// What a file was when the program last read or wrote it, and whether the
// file on disk is still that file. The cheap facts (size, modification and
// status-change times in nanoseconds, inode and device) settle the question
// alone only when they can be trusted; otherwise, and whenever they moved
// while the size did not, the SHA-256 of the bytes decides. So a `touch` or a
// `chmod` is no change, and a rewrite of the same size that puts the old
// modification time back is one: no program can set the status-change time.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The facts stat() gives about a file, links followed.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedNs = 0; // mtime, nanoseconds since the epoch
    qint64 changedNs = 0;  // ctime: moves with every write, rename, chmod or utime
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp&) const = default;

    // The stamp of the file `path` names; nullopt when there is none.
    static std::optional<FileStamp> of(const QString& path);
};

struct FileFingerprint {
    FileStamp stamp;
    QByteArray sha256;  // of the file's bytes; empty for no fingerprint
    qint64 takenNs = 0; // the clock when the stamp was taken

    bool isNull() const { return sha256.isEmpty(); }

    // Within this time of the file's last write, a second write may leave
    // both times as they were (coarse clocks; two seconds on FAT), so the
    // stamp proves nothing until this long after it.
    static constexpr qint64 GranularityNs = 2'000'000'000;
    // True when the stamp alone tells an unchanged file: the file was last
    // written well before the stamp was taken.
    bool stampTrusted() const;

    // The fingerprint of `bytes` as read from, or just written to, a file
    // whose stamp was taken at `takenNs` (before the read, after the write).
    static FileFingerprint of(const FileStamp& stamp, QByteArrayView bytes, qint64 takenNs);
    // Reads the file whole; nullopt when it is missing or cannot be read.
    static std::optional<FileFingerprint> ofFile(const QString& path);

    bool operator==(const FileFingerprint&) const = default;
};

namespace Fingerprint {
// The wall clock in nanoseconds since the epoch, as file times count.
qint64 nowNs();
QByteArray sha256(QByteArrayView bytes);
// The hash of the file's content read in blocks; nullopt when unreadable.
std::optional<QByteArray> sha256OfFile(const QString& path);
} // namespace Fingerprint

enum class DiskState { Same, Changed, Deleted };

struct DiskCheck {
    DiskState state = DiskState::Same;
    // Same: the fingerprint to keep from now on (it may be newer than the one
    // checked, when only the stamp moved). Changed: the file as it is now,
    // its hash empty when the size alone told the change.
    FileFingerprint disk;
    bool hashed = false; // the file's bytes were read
};

// Compares the file `path` with `known`, the fingerprint of its bytes last
// read or written; reads the file only when the stamp cannot settle it. A
// file that can no longer be read counts as changed.
DiskCheck checkDisk(const FileFingerprint& known, const QString& path);
