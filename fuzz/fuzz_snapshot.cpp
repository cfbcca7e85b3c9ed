// libFuzzer target for what the next start reads of a dead run: any bytes
// in a snapshot file decode as whole (every field, and the text checked
// against its length and hash) or as damaged with no text, never a crash; a
// whole one written again decodes as the same snapshot; the recovery list
// over a run folder holding those bytes lists one entry, damaged exactly when
// the decoding says so, and loads its text only when it is whole.
//
// Input: the bytes of one snapshot file.
#include "recovery/Snapshot.h"
#include "recovery/SnapshotStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_snapshot: %s\n", what);
        std::abort();
    }
}

bool sameSnapshot(const Snapshot& a, const Snapshot& b)
{
    return a.slot == b.slot && a.fileName == b.fileName && a.format.encoding == b.format.encoding
        && a.format.lineBreak == b.format.lineBreak && a.savedMs == b.savedMs && a.disk.sha256 == b.disk.sha256
        && a.disk.takenNs == b.disk.takenNs && a.text == b.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SnapshotFile::Decoded decoded = SnapshotFile::decode(bytes);
    if (decoded.whole) {
        const Snapshot& snapshot = decoded.snapshot;
        check(decoded.textLength == snapshot.text.size(), "a whole snapshot whose text has another length");
        const SnapshotFile::Decoded again = SnapshotFile::decode(SnapshotFile::header(snapshot) + snapshot.text);
        check(again.whole && sameSnapshot(again.snapshot, snapshot), "a whole snapshot written again reads otherwise");
    } else {
        check(decoded.snapshot.text.isEmpty(), "a damaged snapshot gives text");
    }

    // The same bytes as the one snapshot of a dead run's folder.
    static QTemporaryDir root;
    check(root.isValid(), "no temporary folder");
    const QString runFolder = root.filePath(QStringLiteral("run-1-1"));
    check(QDir().mkpath(runFolder), "no run folder");
    QFile file(runFolder + QLatin1Char('/') + SnapshotStore::snapshotName(0));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          "the snapshot was not written");
    file.close();
    {
        RecoveryList list(root.path());
        check(list.entries().size() == 1, "a run's snapshot not listed");
        const RecoveryEntry& entry = list.entries().first();
        check(entry.damaged == !decoded.whole, "listed as damaged otherwise than decoded");
        const std::optional<Snapshot> loaded = list.load(entry);
        check(loaded.has_value() == decoded.whole, "loaded otherwise than decoded");
        if (loaded)
            check(loaded->text == decoded.snapshot.text, "loaded another text");
    }
    return 0;
}
