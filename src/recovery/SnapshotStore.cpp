#include "recovery/SnapshotStore.h"

#include "platform/FileReplace.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char LockName[] = "lock";
constexpr char RunPrefix[] = "run-";
constexpr char SnapshotSuffix[] = ".snapshot";
// Where a snapshot's header must end: its fields and a file name, even one
// of the longest, percent-encoded, take far less.
constexpr qint64 HeaderLimit = 64 * 1024;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

using FileReplace::systemReason;

// 0 when `path` is a folder of this user's own (not a link to one), else why
// it cannot hold the recovery's files: another user could read them or plant
// snapshots there, and a link leads the writes elsewhere.
int privateFolderError(const QString& path)
{
    struct stat info { };
    if (::lstat(nativePath(path).constData(), &info) != 0)
        return errno;
    if (S_ISLNK(info.st_mode))
        return ELOOP;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return info.st_uid == ::geteuid() ? 0 : EPERM;
}

// Makes `path` a folder that no one else may read (the folders above it are
// made as usual). A folder that is already there is left as it is, but for
// `ours`, the recovery folder itself, which is narrowed to its owner.
bool makePrivateFolder(const QString& path, bool ours, QString* reason)
{
    const QByteArray native = nativePath(path);
    if (::mkdir(native.constData(), 0700) != 0) {
        int error = errno;
        if (error == ENOENT) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            error = ::mkdir(native.constData(), 0700) == 0 ? 0 : errno;
        }
        if (error != 0 && error != EEXIST) {
            *reason = systemReason(error);
            return false;
        }
    }
    struct stat info { };
    if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *reason = systemReason(ENOTDIR);
        return false;
    }
    if (!ours)
        return true;
    // The recovery folder is never a link to elsewhere nor another user's.
    if (const int error = privateFolderError(path)) {
        *reason = systemReason(error);
        return false;
    }
    if ((info.st_mode & 07777) != 0700)
        ::chmod(native.constData(), 0700);
    return true;
}

// Replaces `path` by `parts`: at all times either the old snapshot or the new
// one whole, readable by no one else; a link in its place is replaced, never
// followed.
bool replaceAtomically(const QString& path, std::initializer_list<QByteArrayView> parts, QString* reason)
{
    FileReplace::Options options;
    options.newFileMode = 0600;
    options.forceMode = true;
    options.throughLinks = false;
    return FileReplace::replace(path, parts, reason, options);
}

// Removes every file of the folder and the folder.
void removeFolder(const QString& folder)
{
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The lock last, so that the folder never looks abandoned while it
    // still holds snapshots.
    for (const QString& name : files)
        if (name != QLatin1String(LockName))
            dir.remove(name);
    dir.remove(QLatin1String(LockName));
    QDir().rmdir(folder);
}

// The lock of the run in `folder` when that run has ended (now held by the
// caller), or -1 while it lives. A run folder without a lock file counts as
// ended.
int claimEndedRun(const QString& folder)
{
    const QByteArray lockPath = nativePath(folder + QLatin1Char('/') + QLatin1String(LockName));
    // A lock that is a link is not followed: nothing outside the recovery
    // folder is ever created or written.
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    if (errno == EWOULDBLOCK) {
        ::close(fd);
        return -1;
    }
    // A file system without locks: the process id tells.
    char buffer[32] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    const pid_t pid = got > 0 ? pid_t(std::atol(buffer)) : 0;
    if (pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int slotOfSnapshotName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^slot(\\d+)\\.snapshot$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

// ---------------------------------------------------------------------------

QString SnapshotStore::defaultFolder()
{
    return Paths::stateHome() + QStringLiteral("/Quillforge/recovery");
}

QString SnapshotStore::snapshotName(int slot)
{
    return QStringLiteral("slot%1").arg(slot) + QLatin1String(SnapshotSuffix);
}

SnapshotStore::SnapshotStore(QString recoveryFolder)
    : m_recoveryFolder(std::move(recoveryFolder))
{
}

SnapshotStore::~SnapshotStore()
{
    if (m_lock >= 0)
        ::close(m_lock);
}

bool SnapshotStore::openRun(QString* reason)
{
    if (m_lock >= 0)
        return true;
    if (!makePrivateFolder(QFileInfo(m_recoveryFolder).absolutePath(), false, reason)
        || !makePrivateFolder(m_recoveryFolder, true, reason))
        return false;
    const QString name = QLatin1String(RunPrefix) + QString::number(::getpid()) + QLatin1Char('-')
        + QString::number(QDateTime::currentMSecsSinceEpoch());
    // Made whole under a name no other run lists, then renamed into place:
    // another instance never sees the folder before its lock is held.
    const QString making = m_recoveryFolder + QStringLiteral("/.") + name;
    const QString folder = m_recoveryFolder + QLatin1Char('/') + name;
    if (::mkdir(nativePath(making).constData(), 0700) != 0) {
        *reason = systemReason(errno);
        return false;
    }
    const QByteArray lockPath = nativePath(making + QLatin1Char('/') + QLatin1String(LockName));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = systemReason(errno);
        QDir().rmdir(making);
        return false;
    }
    // Without locks on this file system the process id alone tells.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (!FileReplace::writeAll(fd, pid)
        || ::rename(nativePath(making).constData(), nativePath(folder).constData()) != 0) {
        *reason = systemReason(errno);
        ::close(fd);
        removeFolder(making);
        return false;
    }
    m_lock = fd;
    m_runFolder = folder;
    return true;
}

bool SnapshotStore::write(const Snapshot& snapshot, QString* reason)
{
    QString why;
    if (!openRun(&why)
        || !replaceAtomically(m_runFolder + QLatin1Char('/') + snapshotName(snapshot.slot),
                              {SnapshotFile::header(snapshot), snapshot.text}, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    return true;
}

bool SnapshotStore::remove(int slot, QString* reason)
{
    if (m_lock < 0)
        return true;
    const QByteArray path = nativePath(m_runFolder + QLatin1Char('/') + snapshotName(slot));
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return true;
    if (reason)
        *reason = systemReason(errno);
    return false;
}

void SnapshotStore::endRun()
{
    if (m_lock < 0)
        return;
    removeFolder(m_runFolder);
    ::close(m_lock);
    m_lock = -1;
    m_runFolder.clear();
}

// ---------------------------------------------------------------------------

RecoveryList::RecoveryList(const QString& recoveryFolder, const QString& ownRunFolder)
{
    // A recovery folder that is a link or another user's is not read at all.
    if (privateFolderError(recoveryFolder) != 0)
        return;
    const QDir root(recoveryFolder);
    const QString own = QFileInfo(ownRunFolder).fileName();
    // A run folder that is a link leads outside the recovery folder: it is
    // left alone, never claimed, read or removed.
    QStringList runs = root.entryList({QLatin1String(RunPrefix) + QLatin1Char('*')},
                                      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // Oldest run first: "run-<pid>-<ms>".
    std::sort(runs.begin(), runs.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('-'), 2).toLongLong() < b.section(QLatin1Char('-'), 2).toLongLong();
    });
    for (const QString& name : runs) {
        if (!own.isEmpty() && name == own)
            continue;
        ClaimedRun run{root.filePath(name), claimEndedRun(root.filePath(name))};
        if (run.lock < 0)
            continue;
        QList<std::pair<int, QString>> snapshots;
        for (const QString& file :
             QDir(run.folder)
                 .entryList({QLatin1Char('*') + QLatin1String(SnapshotSuffix)}, QDir::Files | QDir::NoSymLinks)) {
            const int slot = slotOfSnapshotName(file);
            if (slot >= 0)
                snapshots.append({slot, file});
        }
        if (snapshots.isEmpty()) {
            removeRun(run);
            continue;
        }
        std::sort(snapshots.begin(), snapshots.end());
        for (const auto& [slot, file] : snapshots) {
            RecoveryEntry entry;
            entry.path = run.folder + QLatin1Char('/') + file;
            entry.runFolder = run.folder;
            QFile snapshotFile(entry.path);
            const bool read = snapshotFile.open(QIODevice::ReadOnly);
            // The header first: a file whose size is not the one its header
            // gives is damaged without reading the rest (an enormous file of
            // garbage neither delays the start nor fills the memory).
            const QByteArray head = read ? snapshotFile.peek(HeaderLimit) : QByteArray();
            SnapshotFile::Decoded decoded = SnapshotFile::decode(head);
            const qsizetype headerEnd = head.indexOf("\n\n");
            const qint64 size = snapshotFile.size();
            const bool sizeAgrees = headerEnd >= 0 && decoded.textLength >= 0 && decoded.textLength <= size
                && size - decoded.textLength == headerEnd + 2;
            if (sizeAgrees && !decoded.whole)
                decoded = SnapshotFile::decode(snapshotFile.readAll());
            entry.damaged = !read || !decoded.whole;
            entry.header = decoded.snapshot;
            entry.header.text.clear();
            if (entry.header.slot < 0)
                entry.header.slot = slot;
            entry.size = decoded.textLength;
            m_entries.append(entry);
        }
        m_runs.append(run);
    }
}

RecoveryList::~RecoveryList()
{
    for (const ClaimedRun& run : std::as_const(m_runs))
        if (run.lock >= 0)
            ::close(run.lock);
}

std::optional<Snapshot> RecoveryList::load(const RecoveryEntry& entry) const
{
    QFile file(entry.path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    SnapshotFile::Decoded decoded = SnapshotFile::decode(file.readAll());
    if (!decoded.whole)
        return std::nullopt;
    return std::move(decoded.snapshot);
}

void RecoveryList::removeRun(ClaimedRun& run)
{
    removeFolder(run.folder);
    if (run.lock >= 0)
        ::close(run.lock);
    run.lock = -1;
}

void RecoveryList::discard(const RecoveryEntry& entry)
{
    QFile::remove(entry.path);
    m_entries.removeIf([&](const RecoveryEntry& each) { return each.path == entry.path; });
    const bool runEmpty = std::none_of(m_entries.begin(), m_entries.end(),
                                       [&](const RecoveryEntry& each) { return each.runFolder == entry.runFolder; });
    if (!runEmpty)
        return;
    for (qsizetype i = 0; i < m_runs.size(); ++i) {
        if (m_runs[i].folder == entry.runFolder) {
            removeRun(m_runs[i]);
            m_runs.removeAt(i);
            break;
        }
    }
}

void RecoveryList::discardAll()
{
    for (ClaimedRun& run : m_runs)
        removeRun(run);
    m_runs.clear();
    m_entries.clear();
}
