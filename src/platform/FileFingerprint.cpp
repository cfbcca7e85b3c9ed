/*
 * Takes file stamps with stat(), hashes bytes and files with OpenSSL's SHA-256, and compares a
 * known fingerprint with the file on disk. checkDisk reads the clock first, then the stamp. A
 * missing file or a new size settles the answer at once, and an equal, trusted stamp keeps the
 * known fingerprint. Only otherwise is the whole file read and hashed. Each digest context is held
 * by a unique_ptr that frees it on every return path.
 */
#include "platform/FileFingerprint.h"

#include <QFile>

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include <sys/stat.h>
#include <time.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    // Seconds times 10^9 plus the nanosecond part; a signed 64-bit count spans about 292 years on
    // either side of the epoch.
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// OpenSSL's SHA-256 uses the processor's SHA instructions where it has them:
// about a millisecond per megabyte, some fifty times faster than Qt's own.
struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

DigestContext newSha256()
{
    DigestContext context(EVP_MD_CTX_new());
    // A context whose setup fails is reset to null, so callers have only null to test for.
    if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        context.reset();
    return context;
}

QByteArray finish(EVP_MD_CTX* context)
{
    // EVP_MAX_MD_SIZE bytes are reserved, then cut to the length OpenSSL reports. A failure gives
    // an empty array, which callers read as no hash.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char*>(digest.data()), &length) != 1)
        return {};
    digest.truncate(length);
    return digest;
}

} // namespace

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat info { };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.size = info.st_size;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    stamp.inode = info.st_ino;
    stamp.device = info.st_dev;
    return stamp;
}

bool FileFingerprint::stampTrusted() const
{
    const qint64 lastWrite = std::max(stamp.modifiedNs, stamp.changedNs);
    // Trusted only when more than two seconds passed between the later of mtime and ctime and the
    // taking of the stamp. A file written at 10.0 s and stamped at 11.5 s is not trusted; stamped
    // at 12.1 s, it is.
    return takenNs - lastWrite > GranularityNs;
}

FileFingerprint FileFingerprint::of(const FileStamp& stamp, QByteArrayView bytes, qint64 takenNs)
{
    return FileFingerprint{stamp, Fingerprint::sha256(bytes), takenNs};
}

std::optional<FileFingerprint> FileFingerprint::ofFile(const QString& path)
{
    // The clock is read before the stamp, as in checkDisk, so a write during the read narrows the
    // gap and leans toward hashing again.
    const qint64 taken = Fingerprint::nowNs();
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp)
        return std::nullopt;
    const std::optional<QByteArray> hash = Fingerprint::sha256OfFile(path);
    if (!hash)
        return std::nullopt;
    return FileFingerprint{*stamp, *hash, taken};
}

namespace Fingerprint {

qint64 nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

QByteArray sha256(QByteArrayView bytes)
{
    const DigestContext context = newSha256();
    // A failure at any step returns an empty array, which isNull reads as no fingerprint.
    if (!context || EVP_DigestUpdate(context.get(), bytes.data(), std::size_t(bytes.size())) != 1)
        return {};
    return finish(context.get());
}

std::optional<QByteArray> sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const DigestContext context = newSha256();
    if (!context)
        return std::nullopt;
    // One buffer of 1 MiB serves every read, so memory does not grow with the file. A read error
    // midway gives nullopt, never a partial hash.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (EVP_DigestUpdate(context.get(), block.constData(), std::size_t(got)) != 1)
            return std::nullopt;
    }
    QByteArray digest = finish(context.get());
    if (digest.isEmpty())
        return std::nullopt;
    return digest;
}

} // namespace Fingerprint

DiskCheck checkDisk(const FileFingerprint& known, const QString& path)
{
    DiskCheck check;
    // Taken before the stamp and the read, so that a write during the read
    // leaves a stamp that differs at the next check.
    const qint64 taken = Fingerprint::nowNs();
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp) {
        check.state = DiskState::Deleted;
        return check;
    }
    check.disk.stamp = *stamp;
    check.disk.takenNs = taken;
    // A new size is a change without reading the file; the hash in check.disk stays empty.
    if (stamp->size != known.stamp.size) {
        check.state = DiskState::Changed;
        return check;
    }
    // Equal stamps settle it only when the known stamp was trusted. Otherwise a second write
    // within the granularity could leave the same times, so the file is hashed.
    if (*stamp == known.stamp && known.stampTrusted()) {
        // The known fingerprint is kept whole, its takenNs included, in place of the clock reading
        // just taken.
        check.disk = known;
        return check;
    }
    check.hashed = true;
    const std::optional<QByteArray> hash = Fingerprint::sha256OfFile(path);
    if (!hash) {
        // A file that vanished or became unreadable between the stat and the read counts as
        // changed, with the new stamp and no hash.
        check.state = DiskState::Changed;
        return check;
    }
    check.disk.sha256 = *hash;
    // On Same, check.disk carries the new stamp and time with the matching hash, so the next check
    // may trust the stamp.
    check.state = *hash == known.sha256 ? DiskState::Same : DiskState::Changed;
    return check;
}
