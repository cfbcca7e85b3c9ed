// The snapshots of unsaved documents on disk, without a window: what a run
// writes comes back whole in the next run, private to the user; a run that
// lives is never listed by another; a damaged snapshot is listed as such and
// never loaded in part; a kill or a full disk during a write leaves the
// previous snapshot whole; a folder that cannot be made says why.
#include "recovery/SnapshotStore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds a snapshot with a fixed savedMs so a round trip can be compared exactly; format and disk
// keep whatever defaults Snapshot gives them unless the caller sets them.
Snapshot makeSnapshot(int slot, const QString& fileName, const QByteArray& text)
{
    Snapshot snapshot;
    snapshot.slot = slot;
    snapshot.fileName = fileName;
    snapshot.savedMs = 1765900000123;
    snapshot.text = text;
    return snapshot;
}

// Gives the permission bits of path, setuid, setgid and sticky included (07777 drops the file type
// bits), so 01777 and 0700 compare exactly. The result of stat is not checked: the
// zero-initialised info makes a missing path read as mode 0, which fails any comparison with 0600
// or 0700.
int modeOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return int(info.st_mode & 07777);
}

using Damage = std::function<QByteArray(const QByteArray& whole)>;

} // namespace

// Registers Damage with the meta-type system, which QTest::addColumn<Damage> and QFETCH need in
// order to carry one function per data row.
Q_DECLARE_METATYPE(Damage)

class TestSnapshotStore : public QObject {
    Q_OBJECT
private slots:
    // A named snapshot with every field set and an untitled one are written, the store is dropped
    // without ending its run, and a fresh RecoveryList must give both back field for field.
    void whatARunKeepsComesBackWhole()
    {
        QTemporaryDir state;
        const QString recovery = state.filePath(QStringLiteral("Quillforge/recovery"));
        // The name holds a blank, a literal "%20" and a newline, so it must come back byte for
        // byte, neither cut at the newline nor unescaped; the explicit length of 8 makes the text
        // end in a NUL byte that a plain C string would drop.
        Snapshot named = makeSnapshot(3, QStringLiteral("/home/user/a b%20\nc.pas"),
                                      QByteArray("caf\xC3\xA9\r\n\0x", 8));
        named.format = DocumentFormat{TextEncoding::Windows1252, "\r\n"};
        named.disk.stamp = FileStamp{27, 1700000000123456789, 1700000000123456790, 42, 7};
        named.disk.sha256 = QByteArray(32, '\x5A');
        named.disk.takenNs = 1700000001000000000;
        Snapshot untitled = makeSnapshot(0, QString(), "begin\nend.");
        // A second encoding and a lone CR line break, checked at the very end through the other
        // entry, so a format read from the wrong snapshot shows.
        untitled.format = DocumentFormat{TextEncoding::Utf8WithBom, "\r"};
        {
            SnapshotStore store(recovery);
            QString reason;
            // Slot 0 is written before slot 3.
            QVERIFY2(store.write(untitled, &reason), qPrintable(reason));
            QVERIFY2(store.write(named, &reason), qPrintable(reason));
            // Private to the user, whatever the umask.
            QCOMPARE(modeOf(state.filePath(QStringLiteral("Quillforge"))), 0700);
            QCOMPARE(modeOf(recovery), 0700);
            QCOMPARE(modeOf(store.runFolder()), 0700);
            QCOMPARE(modeOf(store.runFolder() + QStringLiteral("/slot3.snapshot")), 0600);
            QCOMPARE(modeOf(store.runFolder() + QStringLiteral("/lock")), 0600);
            // The lock is this process's id in decimal followed by one newline, nothing more.
            QCOMPARE(TestFiles::readFile(store.runFolder() + QStringLiteral("/lock")),
                     QByteArray::number(qint64(::getpid())) + '\n');
        } // the run ends without a quit: its snapshots stay

        // The store is gone, so its run has ended and both snapshots are offered.
        RecoveryList list(recovery);
        QCOMPARE(list.entries().size(), 2);
        const RecoveryEntry& first = list.entries().at(0);
        QCOMPARE(first.header.slot, 0);
        QCOMPARE(first.header.fileName, QString());
        // size counts the text bytes: "begin\nend." is 10.
        QCOMPARE(first.size, 10);
        QVERIFY(!first.damaged);
        // Entry 1 is the slot-3 snapshot, loaded in full for a field-by-field comparison.
        const std::optional<Snapshot> loaded = list.load(list.entries().at(1));
        QVERIFY(loaded);
        QCOMPARE(loaded->slot, 3);
        QCOMPARE(loaded->fileName, named.fileName);
        QCOMPARE(loaded->text, named.text);
        QCOMPARE(loaded->format.encoding, TextEncoding::Windows1252);
        QCOMPARE(loaded->format.lineBreak, QByteArray("\r\n"));
        QCOMPARE(loaded->savedMs, named.savedMs);
        // disk compares as a whole, so stamp, sha256 and takenNs all have to survive the round
        // trip.
        QCOMPARE(loaded->disk, named.disk);
        // The untitled snapshot's lone CR must not come back as CRLF.
        QCOMPARE(list.load(first)->format.lineBreak, QByteArray("\r"));
    }

    // The store narrows the recovery folder it is given to 0700 and leaves the mode of the folder
    // above it as it was.
    void onlyTheRecoveryFolderItselfIsNarrowed()
    {
        QTemporaryDir state;
        // A folder shared with others above it, as /tmp is: left as it is.
        const QString shared = state.filePath(QStringLiteral("shared"));
        const QString recovery = shared + QStringLiteral("/recovery");
        QVERIFY(QDir().mkpath(recovery));
        // 01777 is world-writable with the sticky bit set.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        // Wider than 0700 from the start, so the final check shows that write narrowed a folder
        // that already existed, not only one it made.
        QVERIFY(::chmod(QFile::encodeName(recovery).constData(), 0755) == 0);
        SnapshotStore store(recovery);
        // A null reason pointer is accepted when the caller does not want the message.
        QVERIFY(store.write(makeSnapshot(0, QString(), "x"), nullptr));
        QCOMPARE(modeOf(shared), 01777);
        QCOMPARE(modeOf(recovery), 0700);
    }

    // running stays alive to the end of the test, so its run folder and lock are in place when
    // both lists are made.
    void aLivingRunIsNeverListed()
    {
        QTemporaryDir state;
        // state.path() itself serves as the recovery folder here.
        SnapshotStore running(state.path());
        QVERIFY(running.write(makeSnapshot(1, QString(), "x"), nullptr));
        QVERIFY(RecoveryList(state.path()).entries().isEmpty());
        // Its own run is not listed either when it looks.
        QVERIFY(RecoveryList(state.path(), running.runFolder()).entries().isEmpty());
    }

    // A RecoveryList holds the ended run it lists until it is destroyed: a second list made
    // meanwhile gets nothing, and once the first goes the run is offered again.
    void twoInstancesNeverTakeTheSameSnapshots()
    {
        QTemporaryDir state;
        {
            SnapshotStore ended(state.path());
            QVERIFY(ended.write(makeSnapshot(0, QString(), "lost?"), nullptr));
        }
        {
            // Held in a unique_ptr so it can be destroyed at a chosen point, before the final
            // listing.
            auto first = std::make_unique<RecoveryList>(state.path());
            QCOMPARE(first->entries().size(), 1);
            // A second instance starting meanwhile sees nothing to offer.
            QVERIFY(RecoveryList(state.path()).entries().isEmpty());
            first.reset(); // "Plus tard": offered again at the next start
        }
        // Nothing was discarded, so the ended run's one snapshot is still there.
        RecoveryList again(state.path());
        QCOMPARE(again.entries().size(), 1);
    }

    // remove(slot) deletes that slot's file only; endRun deletes the whole run folder, lock
    // included.
    void removedSnapshotsAndEndedRunsGo()
    {
        QTemporaryDir state;
        SnapshotStore store(state.path());
        QVERIFY(store.write(makeSnapshot(0, QString(), "a"), nullptr));
        QVERIFY(store.write(makeSnapshot(1, QString(), "b"), nullptr));
        const QString run = store.runFolder();
        QVERIFY(store.remove(0));
        QVERIFY(!QFile::exists(run + QStringLiteral("/slot0.snapshot")));
        QVERIFY(QFile::exists(run + QStringLiteral("/slot1.snapshot")));
        store.endRun();
        QVERIFY(!QFileInfo::exists(run));
    }

    // A run folder stays while any snapshot is left in it and goes with the last discard.
    void discardingTheLastSnapshotRemovesTheRun()
    {
        QTemporaryDir state;
        QString run;
        {
            SnapshotStore ended(state.path());
            QVERIFY(ended.write(makeSnapshot(0, QString(), "a"), nullptr));
            QVERIFY(ended.write(makeSnapshot(2, QString(), "b"), nullptr));
            run = ended.runFolder();
        }
        RecoveryList list(state.path());
        QCOMPARE(list.entries().size(), 2);
        // discard drops the entry from entries(), so the second at(0) is the other snapshot.
        list.discard(list.entries().at(0));
        QVERIFY(QFileInfo::exists(run));
        list.discard(list.entries().at(0));
        QVERIFY(!QFileInfo::exists(run));
    }

    // What lies outside the recovery folder is never followed, written or
    // removed: a dead run's folder that is a link to another folder, and a
    // run's lock that is a link to another file.
    void linksOutOfTheRecoveryFolderAreNeverFollowed_data()
    {
        // true: the whole run folder becomes a link to target; false: only its lock does.
        QTest::addColumn<bool>("folderIsALink");
        QTest::newRow("a run folder that is a link") << true;
        QTest::newRow("a lock that is a link") << false;
    }

    // In both rows the list must be empty and target's contents unchanged.
    void linksOutOfTheRecoveryFolderAreNeverFollowed()
    {
        QFETCH(bool, folderIsALink);
        QTemporaryDir state;
        QTemporaryDir outside;
        QString endedRun;
        {
            SnapshotStore ended(state.path());
            QVERIFY(ended.write(makeSnapshot(0, QStringLiteral("/w/essai.pas"), "program essai;\n"), nullptr));
            endedRun = ended.runFolder();
        }
        const QString target = outside.filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(target));
        if (folderIsALink) {
            // The other folder holds what a dead run would, but no lock.
            QVERIFY(
                QFile::copy(endedRun + QStringLiteral("/slot0.snapshot"), target + QStringLiteral("/slot0.snapshot")));
            QVERIFY(QDir(endedRun).removeRecursively());
            // The link is named in the run-* form of the store's own run folders.
            QVERIFY(QFile::link(target, state.filePath(QStringLiteral("run-1-1"))));
        } else {
            QVERIFY(QFile::remove(endedRun + QStringLiteral("/lock")));
            // The lock becomes a link to a path inside target that does not exist, so creating or
            // writing through it would add a file to target.
            QVERIFY(QFile::link(target + QStringLiteral("/lock"), endedRun + QStringLiteral("/lock")));
        }
        // QDir::System is included so that links, dangling ones too, are counted among target's
        // entries.
        const QStringList before = QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

        {
            // In its own scope, so whatever the list's destructor does is covered by the
            // comparison too.
            RecoveryList list(state.path());
            QVERIFY(list.entries().isEmpty());
        }
        // The same names before and after: nothing was created in target or removed from it.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    }

    // A recovery folder that is a link to another place or another user's
    // folder is neither read nor written: what a dead run left there is not
    // listed, nothing lands in it, and a write says why.
    void aRecoveryFolderNotOursIsLeftAlone_data()
    {
        QTest::addColumn<bool>("isALink");
        QTest::newRow("a link to another folder") << true;
        QTest::newRow("another user's folder") << false;
    }
    void aRecoveryFolderNotOursIsLeftAlone()
    {
        QFETCH(bool, isALink);
        QTemporaryDir state;
        const QString elsewhere = state.filePath(QStringLiteral("elsewhere"));
        {
            // A dead run with one snapshot is left in elsewhere before it is linked to or given
            // away.
            SnapshotStore ended(elsewhere);
            QVERIFY(ended.write(makeSnapshot(0, QStringLiteral("/w/essai.pas"), "program essai;\n"), nullptr));
        }
        QString recovery = elsewhere;
        if (isALink) {
            recovery = state.filePath(QStringLiteral("recovery"));
            QVERIFY(QFile::link(elsewhere, recovery));
        } else {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user takes root");
            // Owner and group become ids other than this process's.
            QVERIFY(::chown(QFile::encodeName(elsewhere).constData(), 65534, 65534) == 0);
        }
        // Lists every run folder with its files, so a file added, removed or renamed in any run
        // changes the result.
        auto contents = [&] {
            QStringList all;
            for (const QString& run : QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                all << run + u':' + QDir(elsewhere + u'/' + run).entryList(QDir::Files).join(u',');
            return all;
        };
        const QStringList before = contents();

        // The dead run inside is not offered.
        QVERIFY(RecoveryList(recovery).entries().isEmpty());
        SnapshotStore store(recovery);
        QString reason;
        // The write is refused and must say why.
        QVERIFY(!store.write(makeSnapshot(1, QString(), "mine"), &reason));
        QVERIFY(!reason.isEmpty());
        QCOMPARE(contents(), before);
    }

    // A snapshot file far larger than its header says (an enormous file of
    // garbage, sparse here) is listed as damaged without being read.
    void anEnormousSnapshotIsDamagedUnread()
    {
        QTemporaryDir state;
        QString path;
        {
            SnapshotStore ended(state.path());
            QVERIFY(ended.write(makeSnapshot(0, QStringLiteral("/w/big.pas"), "program big;\n"), nullptr));
            path = ended.runFolder() + QStringLiteral("/slot0.snapshot");
        }
        // Grown to 64 << 30 bytes, 64 GiB, by truncate, which leaves a sparse hole; the header at
        // the file's start stays as written.
        QVERIFY(::truncate(QFile::encodeName(path).constData(), qint64(64) << 30) == 0);
        RecoveryList list(state.path());
        QCOMPARE(list.entries().size(), 1);
        QVERIFY(list.entries().first().damaged);
        // The name still comes from the intact header, although the entry is damaged.
        QCOMPARE(list.entries().first().header.fileName, QStringLiteral("/w/big.pas"));
    }

    void damagedSnapshotsAreListedButNeverLoaded_data()
    {
        // Each row changes the bytes of the written file; nameKnown says whether the header still
        // gives the file name.
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("nameKnown");
        // chopped(5) drops the last five bytes, all of them text: "end.\n".
        QTest::newRow("text cut short") << Damage([](const QByteArray& whole) { return whole.chopped(5); }) << true;
        // Same length, one byte changed: the size alone cannot show it. The third byte from the
        // end is the 'd' of "end.".
        QTest::newRow("one byte of the text changed") << Damage([](const QByteArray& whole) {
            QByteArray bytes = whole;
            bytes[bytes.size() - 3] = 'X';
            return bytes;
        }) << true;
        // Four bytes more than the header says.
        QTest::newRow("text longer than said")
            << Damage([](const QByteArray& whole) { return whole + "tail"; }) << true;
        // Keeps everything up to the newline before the "encoding" line, so the name line is whole
        // and nothing after it is.
        QTest::newRow("header cut short after the file name")
            << Damage([](const QByteArray& whole) { return whole.left(whole.indexOf("\nencoding") + 1); }) << true;
        // With no header at all, slot 2 can only come from the file's name, slot2.snapshot.
        QTest::newRow("empty file") << Damage([](const QByteArray&) { return QByteArray(); }) << false;
        QTest::newRow("not a snapshot") << Damage([](const QByteArray&) { return QByteArray("garbage\n\nabc"); })
                                        << false;
    }

    void damagedSnapshotsAreListedButNeverLoaded()
    {
        QFETCH(Damage, damage);
        QFETCH(bool, nameKnown);
        QTemporaryDir state;
        QString path;
        {
            SnapshotStore ended(state.path());
            QVERIFY(
                ended.write(makeSnapshot(2, QStringLiteral("/w/essai.pas"), "program essai;\nbegin\nend.\n"), nullptr));
            path = ended.runFolder() + QStringLiteral("/slot2.snapshot");
        }
        // The damaged bytes replace the file the ended run left.
        QVERIFY(TestFiles::writeFile(path, damage(TestFiles::readFile(path))));

        RecoveryList list(state.path());
        QCOMPARE(list.entries().size(), 1);
        const RecoveryEntry& entry = list.entries().first();
        QVERIFY(entry.damaged);
        // The slot is checked in every row, the empty and the garbage file included.
        QCOMPARE(entry.header.slot, 2);
        QCOMPARE(entry.header.fileName, nameKnown ? QStringLiteral("/w/essai.pas") : QString());
        // load gives no snapshot for a damaged entry, not a partial one.
        QVERIFY(!list.load(entry));
    }

    // Three rounds, each with a fresh helper process writing into the same state folder;
    // discardAll at the end of a round leaves no run for the next.
    void aKillDuringAWriteLeavesThePreviousSnapshotWhole()
    {
        // 10 * 1024 * 1024 = 10485760 bytes of text per snapshot.
        constexpr qsizetype TenMegabytes = 10 * 1024 * 1024;
        QTemporaryDir state;
        for (int round = 0; round < 3; ++round) {
            QProcess writer;
            // QF_SNAPSHOT_WRITER is the helper's path, set at build time; it is given the recovery
            // folder and the text size.
            writer.start(QStringLiteral(QF_SNAPSHOT_WRITER), {state.path(), QString::number(TenMegabytes)});
            QVERIFY(writer.waitForStarted());
            // Once a snapshot is whole, killed while the next one's temporary
            // file is being written.
            QByteArray said;
            // Output is gathered across reads, as a line can arrive in pieces; 60 s of silence
            // fails the test with what the helper said so far.
            while (!said.contains("wrote 0\n")) {
                QVERIFY2(writer.waitForReadyRead(60000), said.constData());
                said += writer.readAllStandardOutput();
            }
            QDir folder(state.path());
            // The helper's run folder: the first run-* folder in the state folder.
            const QString run = folder.entryList({QStringLiteral("run-*")}, QDir::Dirs).value(0);
            // The temporary file beside the snapshot, "slot0.snapshot.XXXXXX".
            auto temporaries = [&] {
                return QDir(folder.filePath(run)).entryList({QStringLiteral("slot0.snapshot.*")}, QDir::Files);
            };
            QElapsedTimer waited;
            waited.start();
            // Spins until a temporary file for slot 0 appears, for at most 30 s; the check after
            // the kill fails if it never did.
            while (temporaries().isEmpty() && waited.elapsed() < 30000) { }
            // kill sends SIGKILL, so the helper cannot remove its temporary file.
            writer.kill();
            QVERIFY(writer.waitForFinished());
            // The temporary is still there, so the kill did land during a write.
            QVERIFY(!temporaries().isEmpty());

            RecoveryList list(state.path());
            QCOMPARE(list.entries().size(), 1);
            const std::optional<Snapshot> kept = list.load(list.entries().first());
            QVERIFY(kept);
            // Whichever snapshot is kept, it is full length and all one letter, never a mix or a
            // prefix.
            QCOMPARE(kept->text.size(), TenMegabytes);
            QVERIFY(kept->text == QByteArray(TenMegabytes, 'a') || kept->text == QByteArray(TenMegabytes, 'b'));
            // The next round expects exactly one entry again.
            list.discardAll();
        }
    }

    void aFullDiskLeavesThePreviousSnapshotWhole()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system takes root");
        QTemporaryDir state;
        // A 256 KiB tmpfs over the temporary folder, too small for a 1 MiB snapshot.
        QVERIFY(::mount("tmpfs", QFile::encodeName(state.path()).constData(), "tmpfs", 0, "size=256k") == 0);
        // Declared after state, so the guard unmounts before the QTemporaryDir removes its folder,
        // also when a failed check returns early.
        auto unmount = qScopeGuard([&] { ::umount(QFile::encodeName(state.path()).constData()); });
        {
            SnapshotStore store(state.path());
            QVERIFY(store.write(makeSnapshot(0, QString(), "small and whole"), nullptr));
            QString reason;
            // 1024 * 1024 = 1048576 bytes, four times the whole file system.
            QVERIFY(!store.write(makeSnapshot(0, QString(), QByteArray(1024 * 1024, 'x')), &reason));
            QVERIFY(!reason.isEmpty());
            // The failed write's temporary file is gone as well.
            QCOMPARE(QDir(store.runFolder()).entryList(QDir::Files).size(), 2); // lock and snapshot, no leftover
        }
        RecoveryList list(state.path());
        QCOMPARE(list.entries().size(), 1);
        // The failed write left the earlier snapshot as it was.
        QCOMPARE(list.load(list.entries().first())->text, QByteArray("small and whole"));
    }

    void aFolderThatCannotBeMadeSaysWhy()
    {
        QTemporaryDir state;
        // A file where the folder should go: no one can make it, root included.
        QVERIFY(TestFiles::writeFile(state.filePath(QStringLiteral("Quillforge")), "not a folder"));
        SnapshotStore store(state.filePath(QStringLiteral("Quillforge/recovery")));
        QString reason;
        // The path cannot be made through a file, and write reports that.
        QVERIFY(!store.write(makeSnapshot(0, QString(), "text"), &reason));
        QVERIFY(!reason.isEmpty());
        // Listing a folder that could not be made gives an empty list, not an error.
        QVERIFY(RecoveryList(state.filePath(QStringLiteral("Quillforge/recovery"))).entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSnapshotStore)
#include "tst_snapshotstore.moc"
