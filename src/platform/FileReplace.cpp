/*
 * Replaces a file by writing its parts into a fresh temporary file beside the resolved target,
 * setting its permissions, flushing and closing it, renaming it over the target, then flushing the
 * folder. Each step first goes through pass(), which can kill the process at a counted step set by
 * QF_WRITE_KILL_AT or hand back an errno queued by WriteFaults::inject, so the step fails as the
 * system call would. The queued failures are a list shared under faultsMutex; the kill point is
 * read once from the environment.
 */
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One queued failure; `times` is how many more matching steps it refuses before it is dropped.
struct Fault {
    WriteFaults::Step step;
    int error;
    QString pathPart;
    int times;
};

QMutex faultsMutex;
QList<Fault> faults;

struct KillPoint {
    long at = 0; // 0: none
    QByteArray pathPart;
    // Counts the matching steps passed so far, across every replace in the process.
    long reached = 0;
};

KillPoint& killPoint()
{
    static KillPoint point = [] {
        KillPoint p;
        const QByteArray spec = qgetenv("QF_WRITE_KILL_AT");
        const qsizetype colon = spec.indexOf(':');
        // "3:settings" gives at 3 and pathPart "settings"; "3" leaves pathPart empty, which every
        // path contains; text that is not a number gives 0, so no kill point.
        p.at = (colon < 0 ? spec : spec.left(colon)).toLong();
        if (colon >= 0)
            p.pathPart = spec.mid(colon + 1);
        return p;
    }();
    return point;
}

// Passes `step` of the replace of `path`: 0 to go on, or the errno value of
// a failure injected there. Dies here when the kill point is this step.
int pass(WriteFaults::Step step, const QByteArray& path)
{
    KillPoint& kill = killPoint();
    if (kill.at > 0 && path.contains(kill.pathPart) && ++kill.reached == kill.at)
        ::raise(SIGKILL);
    const QMutexLocker lock(&faultsMutex);
    // The first queued failure matching both the step and the path is used. With times 2, the
    // first match leaves 1 and fails, the second leaves 0, fails and is removed.
    for (qsizetype i = 0; i < faults.size(); ++i) {
        Fault& fault = faults[i];
        if (fault.step != step || !QString::fromLocal8Bit(path).contains(fault.pathPart))
            continue;
        const int error = fault.error;
        if (--fault.times <= 0)
            faults.removeAt(i);
        return error;
    }
    return 0;
}

// A fresh file beside `target` that no one else made: "target.XXXXXX".
int createTemporary(const QByteArray& target, int mode, QByteArray* name)
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = target + '.';
        for (int i = 0; i < 6; ++i)
            candidate += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        // O_EXCL fails when the name already exists, so the file is one this call made; O_NOFOLLOW
        // refuses a link at that name.
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        // Only a name clash tries another name; any other error ends the search at once with errno
        // kept.
        if (fd >= 0 || errno != EEXIST) {
            *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes one part of the file, a step that can be refused.
bool writePart(int fd, const QByteArray& path, QByteArrayView part)
{
    if (const int injected = pass(WriteFaults::Step::Write, path)) {
        errno = injected;
        return false;
    }
    return FileReplace::writeAll(fd, part);
}

// Runs `call` (a system call that sets errno) as step `step`, unless a
// failure is injected there.
template <class Call>
bool step(WriteFaults::Step step, const QByteArray& path, Call call)
{
    if (const int injected = pass(step, path)) {
        errno = injected;
        return false;
    }
    return call();
}

} // namespace

namespace FileReplace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write moves on by what was written and writes the rest.
        data += written;
        size -= written;
    }
    return true;
}

bool replace(const QString& path, std::initializer_list<QByteArrayView> parts, QString* reason, const Options& options)
{
    QString targetPath = path;
    if (options.throughLinks) {
        const QFileInfo info(path);
        if (info.isSymLink()) {
            const QString resolved = info.canonicalFilePath();
            // A dangling link has no canonical path, so its stated target is written.
            targetPath = resolved.isEmpty() ? info.symLinkTarget() : resolved;
        }
    }
    const QByteArray target = QFile::encodeName(targetPath);
    auto fail = [reason](int error) {
        if (reason)
            *reason = systemReason(error);
        return false;
    };

    struct stat existing { };
    // stat follows links, and the mode is copied only from a regular file.
    const bool exists = ::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    QByteArray temporary;
    int fd = -1;
    if (!step(WriteFaults::Step::Create, target, [&] {
            fd = createTemporary(target, options.newFileMode, &temporary);
            return fd >= 0;
        }))
        return fail(errno);

    bool ok = true;
    // fchmod ignores the umask, so forceMode gives exactly newFileMode; otherwise open already
    // applied the umask.
    if (options.forceMode)
        ok = ::fchmod(fd, mode_t(options.newFileMode)) == 0;
    else if (exists)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    for (const QByteArrayView part : parts)
        ok = ok && writePart(fd, target, part);
    ok = ok && step(WriteFaults::Step::Sync, target, [fd] { return ::fsync(fd) == 0; });
    // errno is taken before close, which could overwrite it.
    int error = ok ? 0 : errno;
    // Closed in any case (a failed close closes too).
    const int closeInjected = pass(WriteFaults::Step::Close, target);
    const bool closed = ::close(fd) == 0;
    // A failed close only counts when every earlier step succeeded, so the first error is the one
    // reported.
    if (ok && (closeInjected || !closed)) {
        ok = false;
        error = closeInjected ? closeInjected : errno;
    }
    ok = ok && step(WriteFaults::Step::Rename, target, [&] {
             return ::rename(temporary.constData(), target.constData()) == 0;
         });
    if (!ok) {
        // An error still 0 here means the rename itself failed.
        if (error == 0)
            error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    // The rename is in the folder: flushed too, so that it outlives a power
    // cut. The file is in place whatever this gives.
    const QByteArray folder = QFile::encodeName(QFileInfo(targetPath).absolutePath());
    // Only the kill point matters here: an injected error is ignored.
    pass(WriteFaults::Step::SyncFolder, target);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed folder flush changes nothing: the rename is already done.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace FileReplace

namespace WriteFaults {

void inject(Step step, int error, const QString& pathPart, int times)
{
    const QMutexLocker lock(&faultsMutex);
    faults.append(Fault{step, error, pathPart, times});
}

void clear()
{
    const QMutexLocker lock(&faultsMutex);
    faults.clear();
}

} // namespace WriteFaults
