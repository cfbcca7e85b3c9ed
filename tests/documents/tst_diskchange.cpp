// What another program can do to an open document's file, against the
// fingerprint taken when the document was read: every change of the content
// is told (also a rewrite of the same size that puts the old modification
// time back), and a touch, a chmod or our own save are not.
#include "documents/DocumentFile.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Change = std::function<void(const QString& path)>;

const QByteArray Original = "program essai;\nbegin\nend.\n";
// Same size as Original, one letter differs.
const QByteArray SameSize = "program essaj;\nbegin\nend.\n";

bool setModifiedTime(const QString& path, const timespec& time)
{
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

timespec modifiedTimeOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

// Rewrites the file in place (same inode), as a program that truncates and
// writes does.
void rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Writes a new file beside it and renames it over, as most editors save.
void replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    QVERIFY(TestFiles::writeFile(temporary, bytes));
    QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0);
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(DiskState)

class TestDiskChange : public QObject {
    Q_OBJECT
private slots:
    void changesOnDisk_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<DiskState>("expected");

        QTest::newRow("nothing happened") << Change([](const QString&) {}) << DiskState::Same;
        QTest::newRow("append") << Change([](const QString& path) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("{ more }\n");
        }) << DiskState::Changed;
        QTest::newRow("same-size rewrite with the old modification time put back") << Change([](const QString& path) {
            const timespec before = modifiedTimeOf(path);
            rewriteInPlace(path, SameSize);
            QVERIFY(setModifiedTime(path, before));
        }) << DiskState::Changed;
        QTest::newRow("replaced by rename, other bytes of the same size")
            << Change([](const QString& path) { replaceByRename(path, SameSize); }) << DiskState::Changed;
        QTest::newRow("replaced by rename with the same bytes")
            << Change([](const QString& path) { replaceByRename(path, Original); }) << DiskState::Same;
        QTest::newRow("deleted") << Change([](const QString& path) { QVERIFY(QFile::remove(path)); })
                                 << DiskState::Deleted;
        QTest::newRow("deleted and made again with other bytes") << Change([](const QString& path) {
            QVERIFY(QFile::remove(path));
            QVERIFY(TestFiles::writeFile(path, SameSize));
        }) << DiskState::Changed;
        QTest::newRow("touch only") << Change([](const QString& path) {
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0);
        }) << DiskState::Same;
        QTest::newRow("chmod only") << Change([](const QString& path) {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        }) << DiskState::Same;
    }

    void changesOnDisk()
    {
        QFETCH(Change, change);
        QFETCH(DiskState, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("essai.pas"));
        QVERIFY(TestFiles::writeFile(path, Original, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // Written an hour ago, so that the stamp taken at the read is one the
        // check may trust.
        QVERIFY(setModifiedTime(path, timespec{::time(nullptr) - 3600, 0}));
        LoadedDocument document;
        QVERIFY(DocumentFile::read(path, document, nullptr));
        // As if read a while after the file's status last changed; the pause
        // lets the coarse file clock move before the change.
        document.fingerprint.takenNs += 3 * FileFingerprint::GranularityNs;
        QThread::msleep(20);

        change(path);
        QCOMPARE(checkDisk(document.fingerprint, path).state, expected);
    }

    void ourOwnSaveIsNoChange()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("essai.pas"));
        QVERIFY(TestFiles::writeFile(path, Original));
        FileFingerprint written;
        QVERIFY(DocumentFile::write(path, SameSize, nullptr, &written));
        const DiskCheck check = checkDisk(written, path);
        QCOMPARE(check.state, DiskState::Same);
        // Written just now: the stamp proves nothing yet, so the bytes were
        // compared; the fingerprint to keep is a newer one, which a later
        // check may trust.
        QVERIFY(check.hashed);
        QCOMPARE(check.disk.sha256, written.sha256);
        QVERIFY(check.disk.takenNs >= written.takenNs);
    }

    void theStampAloneSettlesAnOldUnchangedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("essai.pas"));
        QVERIFY(TestFiles::writeFile(path, Original));
        QVERIFY(setModifiedTime(path, timespec{::time(nullptr) - 3600, 0}));
        LoadedDocument document;
        QVERIFY(DocumentFile::read(path, document, nullptr));

        // Its status changed (the utime above) just before the read: the
        // bytes are compared once ...
        const DiskCheck first = checkDisk(document.fingerprint, path);
        QCOMPARE(first.state, DiskState::Same);
        QVERIFY(first.hashed);
        // ... and a fingerprint taken long after the last write is trusted
        // without reading the file.
        FileFingerprint later = first.disk;
        later.takenNs += 3 * FileFingerprint::GranularityNs;
        const DiskCheck second = checkDisk(later, path);
        QCOMPARE(second.state, DiskState::Same);
        QVERIFY(!second.hashed);
    }
};

QTEST_GUILESS_MAIN(TestDiskChange)
#include "tst_diskchange.moc"
