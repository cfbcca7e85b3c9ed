// A save killed (SIGKILL) at every step of the document's write, one run per
// step: the file is always the old bytes or the new ones whole, and the next
// start offers the edit from its snapshot.
#include "recovery/SnapshotStore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestKilledSave : public QObject {
    Q_OBJECT

private slots:
    void aKillAtAnyStepLeavesOldOrNewAndTheSnapshot()
    {
        constexpr qsizetype Length = 300 * 1024;
        QTemporaryDir dir;
        const QString document = dir.filePath(QStringLiteral("prog.pas"));
        const QString recovery = dir.filePath(QStringLiteral("recovery"));
        const QByteArray old = "program old;\nbegin\nend.\n";
        QByteArray newText;
        bool sawOld = false;
        bool sawNew = false;
        int step = 1;
        for (;; ++step) {
            QVERIFY(TestFiles::writeFile(document, old));
            QProcess save;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QF_WRITE_KILL_AT"), QStringLiteral("%1:prog.pas").arg(step));
            save.setProcessEnvironment(environment);
            save.start(QStringLiteral(QF_KILLED_SAVE), {recovery, document, QString::number(Length)});
            QVERIFY(save.waitForFinished(30000));
            if (save.exitStatus() == QProcess::NormalExit) {
                // Past the last step: the save went through and nothing is kept.
                QCOMPARE(save.exitCode(), 0);
                QCOMPARE(TestFiles::readFile(document).size(), Length);
                QVERIFY(RecoveryList(recovery).entries().isEmpty());
                break;
            }
            QCOMPARE(save.exitStatus(), QProcess::CrashExit);
            const QByteArray onDisk = TestFiles::readFile(document);
            RecoveryList list(recovery);
            QCOMPARE(list.entries().size(), 1);
            const std::optional<Snapshot> kept = list.load(list.entries().first());
            QVERIFY(kept);
            QCOMPARE(kept->text.size(), Length);
            newText = kept->text;
            if (onDisk == old)
                sawOld = true;
            else if (onDisk == newText)
                sawNew = true;
            else
                QFAIL(qPrintable(QStringLiteral("step %1: the file is neither the old nor the new text (%2 bytes)")
                                     .arg(step)
                                     .arg(onDisk.size())));
            list.discardAll();
        }
        // The temporary file, its write, flush, close and rename, and the
        // folder's flush.
        QVERIFY2(step > 6, qPrintable(QString::number(step)));
        QVERIFY(sawOld);
        QVERIFY(sawNew);
    }
};

QTEST_GUILESS_MAIN(TestKilledSave)
#include "tst_killedsave.moc"
