// The one way the program replaces a file: every step of the write refused
// as the system would refuse it leaves the old file (or none) and no stray
// file beside it, with the system's reason; permissions and links are kept
// as the callers ask.
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

// Registering the step type as a metatype lets it be a column in the data table.
Q_DECLARE_METATYPE(WriteFaults::Step)

namespace {

// When the file can't be opened this returns a marker rather than empty bytes, so a missing file
// never compares equal to expected content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// lstat describes a link itself rather than its target. The mask keeps the permission bits, with
// setuid, setgid and sticky, and drops the file type. The result is -1 when lstat fails.
int modeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestFileReplace : public QObject {
    Q_OBJECT

private slots:
    // Clears injected faults after every test so that a fault set for one test cannot make a later
    // one fail.
    void cleanup() { WriteFaults::clear(); }

    void aRefusedStepLeavesTheOldFile_data()
    {
        QTest::addColumn<WriteFaults::Step>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("exists");
        using Step = WriteFaults::Step;
        // Each of the five steps is tried both over an existing file and for a new one, which
        // gives ten rows.
        for (bool exists : {true, false}) {
            const char* what = exists ? "over a file" : "a new file";
            QTest::addRow("folder refuses the new file, %s", what) << Step::Create << EACCES << exists;
            QTest::addRow("disk full while writing, %s", what) << Step::Write << ENOSPC << exists;
            QTest::addRow("I/O error at the flush, %s", what) << Step::Sync << EIO << exists;
            QTest::addRow("I/O error at the close, %s", what) << Step::Close << EIO << exists;
            QTest::addRow("I/O error at the rename, %s", what) << Step::Rename << EIO << exists;
        }
    }
    void aRefusedStepLeavesTheOldFile()
    {
        QFETCH(WriteFaults::Step, step);
        QFETCH(int, error);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prog.pas"));
        if (exists)
            writeFile(path, "old bytes\n");
        // The fault is armed by file name, not by full path. The test further down shows that a
        // fault for another name leaves this file alone.
        WriteFaults::inject(step, error, QStringLiteral("prog.pas"));
        QString reason;
        // The contents are given as two pieces that together make the new file's bytes.
        QVERIFY(!FileReplace::replace(path, {QByteArray("new "), QByteArray("bytes\n")}, &reason));
        // The reason must be exactly the system's text for the injected error number.
        QCOMPARE(reason, FileReplace::systemReason(error));
        QCOMPARE(QFileInfo::exists(path), exists);
        if (exists)
            QCOMPARE(readFile(path), QByteArray("old bytes\n"));
        // Hidden files are listed too, so any leftover temporary file beside the target, dotted or
        // not, fails the comparison.
        const QStringList expected = exists ? QStringList{QStringLiteral("prog.pas")} : QStringList();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);

        // The failure was for one write: the next one goes through.
        QVERIFY(FileReplace::replace(path, {QByteArray("new bytes\n")}, &reason));
        QCOMPARE(readFile(path), QByteArray("new bytes\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prog.pas")});
    }

    void aFailureForAnotherPathLeavesThisOneAlone()
    {
        QTemporaryDir dir;
        // The fault names another file, so this write must go through untouched.
        WriteFaults::inject(WriteFaults::Step::Write, ENOSPC, QStringLiteral("other.ini"));
        const QString path = dir.filePath(QStringLiteral("prog.pas"));
        QVERIFY(FileReplace::replace(path, {QByteArray("x")}, nullptr));
        QCOMPARE(readFile(path), QByteArray("x"));
    }

    void permissionsAndLinks()
    {
        QTemporaryDir dir;
        // An existing file keeps its permissions; a new one gets the umask's.
        const QString kept = dir.filePath(QStringLiteral("kept.pas"));
        writeFile(kept, "a");
        // Sets a mode other than the one a new file would get, so that keeping the old mode is
        // visible.
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0640) == 0);
        QVERIFY(FileReplace::replace(kept, {QByteArray("b")}, nullptr));
        QCOMPARE(modeOf(kept), 0640);
        // A umask can only be read by setting one, so 022 is set and the old mask is put straight
        // back. The expected mode for a new file is then 0666 without the mask's bits: for a mask
        // of 022, 0644.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        const QString fresh = dir.filePath(QStringLiteral("fresh.pas"));
        QVERIFY(FileReplace::replace(fresh, {QByteArray("c")}, nullptr));
        QCOMPARE(modeOf(fresh), int(0666 & ~mask));
        FileReplace::Options privateFile;
        privateFile.newFileMode = 0600;
        // With forceMode, newFileMode is applied even to an existing file, taking kept from 0640
        // to 0600.
        privateFile.forceMode = true;
        QVERIFY(FileReplace::replace(kept, {QByteArray("d")}, nullptr, privateFile));
        QCOMPARE(modeOf(kept), 0600);

        // Through a link: the target is written and the link stays; without,
        // the link itself is replaced and its target untouched.
        const QString target = dir.filePath(QStringLiteral("target.pas"));
        const QString link = dir.filePath(QStringLiteral("link.pas"));
        writeFile(target, "target");
        // On this platform QFile::link makes a symbolic link, which modeOf and isSymLink then see.
        QVERIFY(QFile::link(target, link));
        QVERIFY(FileReplace::replace(link, {QByteArray("through")}, nullptr));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(target), QByteArray("through"));
        FileReplace::Options noLinks;
        // With throughLinks off, the link path itself is replaced by a plain file, so the target
        // keeps "through".
        noLinks.throughLinks = false;
        QVERIFY(FileReplace::replace(link, {QByteArray("instead")}, nullptr, noLinks));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readFile(link), QByteArray("instead"));
        QCOMPARE(readFile(target), QByteArray("through"));
    }
};

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
