// The snapshots of unsaved documents as the editors make them, without the
// main window: taken after a quiet pause and at the longest delay while the
// typing goes on, dropped when the document no longer needs them, offered at
// the next start and recovered byte for byte; a folder that cannot be written
// is said once and the editor goes on. Delays are shortened (100 ms quiet,
// 400 ms at most) so that the rules show quickly.
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/FileReplace.h"
#include "platform/Preferences.h"
#include "platform/ScriptedPrompts.h"
#include "recovery/DocumentBackup.h"
#include "recovery/RecoveryDialog.h"
#include "support/DialogAnswers.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {

// The tests read the first field as quietMs and the second as maxDelayMs. For example,
// typingWithoutPauseIsKeptAtTheLongestDelay sends a key every 100 / 2 = 50 ms for 3 × 400 = 1200
// ms.
constexpr BackupTiming Quick{100, 400};

// One run of the program as far as its documents go, over the recovery
// folder `recovery`.
class Run {
public:
    // The settings file and fr.lang come from the test's temporary folder, so the prompt and list
    // texts checked below are the French ones.
    explicit Run(const QString& recovery, const QString& settingsFolder)
        : settings(settingsFolder + QStringLiteral("/Quillforge.Ini"))
        , preferences(settings)
    {
        // The language is applied before DocumentBackup is built, so the table it is given already
        // holds the French texts.
        ApplyLanguage(nullptr, {}, table, settingsFolder + u'/', QStringLiteral("fr.lang"));
        window.resize(600, 400);
        window.show();
        // Prompts are parented to the shown window, as dialogs would be in the program.
        prompts.setParentWindow(&window);
        // What the main window does with every edit.
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
            QObject::connect(documents.editor(slot), &SlotEditor::userChanged, &documents,
                             &DocumentSlots::activeDocumentChanged);
        // The backup is made last, in the body rather than the initializer list. By then the
        // userChanged connections exist, so every edit already reaches activeDocumentChanged when
        // the backup starts watching.
        backup = std::make_unique<DocumentBackup>(documents, preferences, prompts, table, recovery, Quick);
    }

    void type(int slot, const QString& text)
    {
        // The slot is switched to first, so the typed slot is also the shown one.
        documents.switchToSlot(slot);
        for (const QChar c : text) {
            // A key of the keyboard's layout beyond ASCII brings its text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            // Events go straight to the editor with QApplication::sendEvent, so no keyboard focus
            // or window manager is needed.
            QApplication::sendEvent(documents.editor(slot), &press);
            QApplication::sendEvent(documents.editor(slot), &release);
        }
    }

    SlotEditor* editor(int slot) const { return documents.editor(slot); }

    // Members are built in this order and destroyed in reverse. documents is built after window,
    // since it takes &window. backup goes first at destruction, while everything it was given
    // still exists.
    QWidget window;
    DocumentSlots documents{&window};
    SettingsFile settings;
    Preferences preferences;
    ScriptedPrompts prompts;
    TextTable table;
    std::unique_ptr<DocumentBackup> backup;
};

// The run folders under `recovery`, and the snapshot files in them.
QStringList runFolders(const QString& recovery)
{
    // Names are relative to `recovery`. A folder that is absent or empty gives an empty list.
    return QDir(recovery).entryList({QStringLiteral("run-*")}, QDir::Dirs);
}

// Paths come out as "run-…/slotN.snapshot", sorted by name within each run. With one run holding
// slot0 and slot2, `.last()` is slot 2's file.
QStringList snapshotFiles(const QString& recovery)
{
    QStringList files;
    for (const QString& run : runFolders(recovery))
        for (const QString& file : QDir(recovery + u'/' + run).entryList({QStringLiteral("*.snapshot")}))
            files << run + u'/' + file;
    return files;
}

// The leading slash keeps slot 1 from matching "slot11.snapshot". The first match over all runs
// wins. The text is decoded even when the file is not whole, and it is empty when no file matches.
QByteArray snapshotText(const QString& recovery, int slot)
{
    for (const QString& file : snapshotFiles(recovery))
        if (file.endsWith(QStringLiteral("/slot%1.snapshot").arg(slot)))
            return SnapshotFile::decode(TestFiles::readFile(recovery + u'/' + file)).snapshot.text;
    return {};
}

// Answers the recovery dialog with the button named `button`.

using Leave = std::function<void(SlotEditor*)>;

} // namespace

// QTest::addColumn needs a registered meta type to carry the lambdas as row data.
Q_DECLARE_METATYPE(Leave)

class TestDocumentBackup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One temporary folder serves the whole test object. init clears only this recovery folder, so
    // the settings file stays between test functions.
    QString recovery() const { return m_dir.filePath(QStringLiteral("recovery")); }
    QString settingsFolder() const { return m_dir.path(); }

    // A run that types into untitled slot 0 and named slot 2, keeps both,
    // and ends without a quit.
    void crashAfterTyping()
    {
        // This Run is destroyed at the end of the function without endRun, so its run folder and
        // snapshots remain for the next Run to find.
        Run run(recovery(), settingsFolder());
        run.type(0, QStringLiteral("untitled text"));
        FileFingerprint disk;
        disk.sha256 = QByteArray(32, '\x11');
        disk.stamp.size = 99;
        // Slot 2 gets a named document with empty text in Windows-1252 and CR LF. The é typed next
        // reaches the snapshot as the UTF-8 bytes C3 A9.
        run.documents.loadDocument(2, QStringLiteral("/w/essai.pas"), QByteArray(),
                                   DocumentFormat{TextEncoding::Windows1252, "\r\n"}, disk);
        run.type(2, QStringLiteral("named caf\u00e9"));
        // flush writes both snapshots at once instead of waiting for the timers.
        run.backup->flush();
        QCOMPARE(snapshotFiles(recovery()).size(), 2);
    }

private slots:
    // This runs before every test function and every data row, so each one starts with no run
    // folders.
    void init() { QDir(recovery()).removeRecursively(); }

    void aSnapshotFollowsAQuietPause()
    {
        Run run(recovery(), settingsFolder());
        QSignalSpy written(run.backup.get(), &DocumentBackup::snapshotWritten);
        run.type(0, QStringLiteral("abc"));
        // 100 / 3 = 33 ms into the quiet period, nothing may have been written yet.
        QTest::qWait(Quick.quietMs / 3);
        QCOMPARE(written.count(), 0);
        QVERIFY(written.wait(5000));
        // The signal's first argument is the slot that was written.
        QCOMPARE(written.first().first().toInt(), 0);
        QCOMPARE(snapshotText(recovery(), 0), QByteArray("abc"));
    }

    void typingWithoutPauseIsKeptAtTheLongestDelay()
    {
        Run run(recovery(), settingsFolder());
        QSignalSpy written(run.backup.get(), &DocumentBackup::snapshotWritten);
        // A key every 50 ms: never a quiet 100 ms.
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < 3 * Quick.maxDelayMs) {
            QTest::keyClick(run.editor(0), 'x');
            QTest::qWait(Quick.quietMs / 2);
        }
        // With no quiet pause, only the longest delay can cause writes. About three would fit in
        // 1200 ms at 400 ms each, and two leave slack for timer jitter.
        QVERIFY2(written.count() >= 2, qPrintable(QString::number(written.count())));
    }

    void theSnapshotGoesWithTheNeedForIt_data()
    {
        QTest::addColumn<Leave>("leave");
        // These are three ways a document stops needing its snapshot: marked unmodified as after a
        // save, emptied, or overwritten by loaded text.
        QTest::newRow("saved") << Leave([](SlotEditor* editor) { editor->setDocumentModified(false); });
        QTest::newRow("cleared") << Leave([](SlotEditor* editor) { editor->clearAll(); });
        QTest::newRow("loaded over") << Leave([](SlotEditor* editor) { editor->loadUtf8("other"); });
    }

    void theSnapshotGoesWithTheNeedForIt()
    {
        QFETCH(Leave, leave);
        Run run(recovery(), settingsFolder());
        run.type(1, QStringLiteral("text"));
        run.backup->flush();
        QCOMPARE(snapshotFiles(recovery()).size(), 1);
        leave(run.editor(1));
        // A second flush applies the change at once, so the removal can be checked without
        // waiting.
        run.backup->flush();
        QVERIFY(snapshotFiles(recovery()).isEmpty());
    }

    void aQuitRemovesTheRunAndKeepsNothingMore()
    {
        Run run(recovery(), settingsFolder());
        run.type(0, QStringLiteral("text"));
        run.backup->flush();
        QCOMPARE(runFolders(recovery()).size(), 1);
        // endRun removes this run's folder. Later edits and flushes create no new one.
        run.backup->endRun();
        QVERIFY(runFolders(recovery()).isEmpty());
        run.type(0, QStringLiteral("more"));
        run.backup->flush();
        QVERIFY(runFolders(recovery()).isEmpty());
    }

    void recoveredIntoTheirSlotsByteForByte_data()
    {
        QTest::addColumn<bool>("slot0Busy");
        QTest::newRow("their own slots when free") << false;
        QTest::newRow("the first free slot when theirs is taken") << true;
    }

    void recoveredIntoTheirSlotsByteForByte()
    {
        QFETCH(bool, slot0Busy);
        crashAfterTyping();
        const QString endedRun = runFolders(recovery()).first();

        Run next(recovery(), settingsFolder());
        if (slot0Busy)
            next.type(0, QStringLiteral("busy"));
        next.prompts.queueDialog(DialogAnswers::click(QStringLiteral("RecoveryRecover")));
        next.backup->offerRecovery();

        // When slot 0 is taken by the new run's typing, the untitled snapshot goes to the first
        // free slot, 1. The named one still gets its own slot, 2.
        const int untitled = slot0Busy ? 1 : 0;
        QCOMPARE(next.editor(untitled)->utf8Text(), QByteArray("untitled text"));
        QCOMPARE(next.documents.slotFile(untitled), QString());
        QCOMPARE(next.editor(2)->utf8Text(), QByteArray("named caf\xC3\xA9"));
        QCOMPARE(next.documents.slotFile(2), QStringLiteral("/w/essai.pas"));
        QCOMPARE(next.documents.format(2).encoding, TextEncoding::Windows1252);
        QCOMPARE(next.documents.format(2).lineBreak, QByteArray("\r\n"));
        // The format and the fingerprint come back from the snapshot along with the text.
        QCOMPARE(next.documents.fingerprint(2).stamp.size, 99);
        for (int slot : {untitled, 2})
            QVERIFY(next.editor(slot)->isDocumentModified());
        QCOMPARE(next.documents.shownSlot(), untitled);
        // The ended run's snapshots went once this run kept the texts itself.
        QVERIFY(!runFolders(recovery()).contains(endedRun));
        QCOMPARE(snapshotText(recovery(), 2), QByteArray("named caf\xC3\xA9"));
    }

    void theDialogListsWhatWasKept()
    {
        crashAfterTyping();
        Run next(recovery(), settingsFolder());
        QStringList rows;
        // This handler reads the list and answers Later. It leaves the snapshots in place, so the
        // only effect checked is what was shown.
        next.prompts.queueDialog([&](QDialog& dialog) {
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("RecoveryFiles"));
            for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(0);
            return int(RecoveryDialog::Later);
        });
        next.backup->offerRecovery();
        // Rows are in slot order. The untitled document is shown by the French table's word and
        // the named one by its path.
        QCOMPARE(rows, (QStringList{QStringLiteral("sans titre"), QStringLiteral("/w/essai.pas")}));
        QCOMPARE(next.prompts.takeAsked().first().text, QStringLiteral("Récupération des documents"));
    }

    void laterKeepsAndDeleteAsksFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Answer>("confirm");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Plus tard keeps them for the next start") << "RecoveryLater" << Answer::No << true;
        QTest::newRow("Supprimer, then Non, keeps them") << "RecoveryDiscard" << Answer::No << true;
        QTest::newRow("Supprimer, then Oui, deletes them") << "RecoveryDiscard" << Answer::Yes << false;
    }

    void laterKeepsAndDeleteAsksFirst()
    {
        QFETCH(QString, button);
        QFETCH(Answer, confirm);
        QFETCH(bool, kept);
        crashAfterTyping();
        {
            // The braces end this Run before the files are counted, so the count sees the folder
            // after the Run's destruction.
            Run next(recovery(), settingsFolder());
            next.prompts.queueDialog(DialogAnswers::click(button));
            // Only Discard asks for confirmation. Its queued Yes or No is the second reply.
            if (button == QStringLiteral("RecoveryDiscard"))
                next.prompts.queueAnswer(confirm);
            next.backup->offerRecovery();
            for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot)
                QVERIFY(next.editor(slot)->utf8Text().isEmpty());
            // No reply is left over, so the confirmation was asked exactly when Discard was
            // clicked.
            QCOMPARE(next.prompts.pendingReplies(), 0);
        }
        QCOMPARE(snapshotFiles(recovery()).size(), kept ? 2 : 0);
    }

    void aDamagedSnapshotIsNeverLoaded()
    {
        crashAfterTyping();
        // Dropping the last three bytes leaves slot 2's file not whole.
        const QString damaged = recovery() + u'/' + snapshotFiles(recovery()).last(); // slot 2's
        QVERIFY(TestFiles::writeFile(damaged, TestFiles::readFile(damaged).chopped(3)));

        Run next(recovery(), settingsFolder());
        next.prompts.queueDialog(DialogAnswers::click(QStringLiteral("RecoveryRecover")));
        next.backup->offerRecovery();
        // The whole snapshot of slot 0 is still recovered, even though the other one is damaged.
        QCOMPARE(next.editor(0)->utf8Text(), QByteArray("untitled text"));
        QVERIFY(next.editor(2)->utf8Text().isEmpty());
        QVERIFY(next.documents.slotFile(2).isEmpty());
        // It stays, for the user to delete.
        QVERIFY(QFile::exists(damaged));
    }

    void moreSnapshotsThanFreeSlotsWaitForLater()
    {
        crashAfterTyping();
        const QString endedRun = recovery() + u'/' + runFolders(recovery()).first();
        Run next(recovery(), settingsFolder());
        for (int slot : {0, 1, 2, 3})
            next.type(slot, QStringLiteral("busy"));
        next.prompts.queueDialog(DialogAnswers::click(QStringLiteral("RecoveryRecover")));
        next.backup->offerRecovery();
        QCOMPARE(next.editor(4)->utf8Text(), QByteArray("untitled text"));
        const auto asked = next.prompts.takeAsked();
        QCOMPARE(asked.last().kind, Kind::Inform);
        // The message starts with the count of snapshots left without a slot, here 1.
        QVERIFY2(asked.last().text.startsWith(QStringLiteral("Pas d'emplacement libre pour 1 ")),
                 qPrintable(asked.last().text));
        // The one that found no slot waits in the ended run's folder.
        QVERIFY(!QFile::exists(endedRun + QStringLiteral("/slot0.snapshot")));
        QVERIFY(QFile::exists(endedRun + QStringLiteral("/slot2.snapshot")));
    }

    void aFolderThatCannotBeWrittenIsSaidOnce()
    {
        // A plain file stands where a folder is needed, so recovery()/recovery can never be
        // created.
        QVERIFY(TestFiles::writeFile(recovery(), "a file in the folder's place"));
        Run run(recovery() + QStringLiteral("/recovery"), settingsFolder());
        run.type(0, QStringLiteral("a"));
        run.backup->flush();
        run.type(0, QStringLiteral("b"));
        run.backup->flush();
        const auto asked = run.prompts.takeAsked();
        // Two failed flushes produce only one message.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Inform);
        QVERIFY2(asked[0].text.contains(QDir::toNativeSeparators(recovery())), qPrintable(asked[0].text));
        // The editor goes on.
        QCOMPARE(run.editor(0)->utf8Text(), QByteArray("ab"));
        // The file is removed so that later tests find no file at recovery().
        QFile::remove(recovery());
    }

    // The disk refusing every step of a snapshot's write, again and again:
    // said once, then quiet; the editor goes on untouched and the snapshot
    // written before stays whole.
    void aRefusedSnapshotIsSaidOnce_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("folder refuses the file") << int(WriteFaults::Step::Create) << EACCES;
        QTest::newRow("disk full") << int(WriteFaults::Step::Write) << ENOSPC;
        QTest::newRow("I/O error at the flush") << int(WriteFaults::Step::Sync) << EIO;
        QTest::newRow("I/O error at the rename") << int(WriteFaults::Step::Rename) << EIO;
    }
    void aRefusedSnapshotIsSaidOnce()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        Run run(recovery(), settingsFolder());
        run.type(0, QStringLiteral("kept"));
        run.backup->flush();
        QCOMPARE(snapshotText(recovery(), 0), QByteArray("kept"));
        // Writes to files ending in ".snapshot" fail at the chosen step with the given errno until
        // WriteFaults::clear.
        WriteFaults::inject(WriteFaults::Step(step), error, QStringLiteral(".snapshot"), 1000);
        for (const char* more : {"a", "b", "c"}) {
            run.type(0, QLatin1String(more));
            run.backup->flush();
        }
        // Faults are cleared before the checks, so a failing QCOMPARE cannot leave them active for
        // later tests.
        WriteFaults::clear();
        const auto asked = run.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Inform);
        // The message carries the system's wording for the error.
        QVERIFY2(asked[0].text.contains(FileReplace::systemReason(error)), qPrintable(asked[0].text));
        QCOMPARE(run.editor(0)->utf8Text(), QByteArray("keptabc"));
        // A refused replacement leaves the earlier file as it was: still "kept", and still the
        // only snapshot.
        QCOMPARE(snapshotText(recovery(), 0), QByteArray("kept"));
        QCOMPARE(snapshotFiles(recovery()).size(), 1);
    }

    void switchedOffNothingIsKept()
    {
        Run run(recovery(), settingsFolder());
        run.type(0, QStringLiteral("text"));
        run.backup->flush();
        QCOMPARE(snapshotFiles(recovery()).size(), 1);
        QVERIFY(run.preferences.setValue(Preference::BackupUnsaved, false));
        run.type(0, QStringLiteral(" more"));
        run.backup->flush();
        // Switching off removes the whole run folder, not only the snapshot.
        QVERIFY(runFolders(recovery()).isEmpty());

        // On again: what is modified is kept at once.
        QVERIFY(run.preferences.setValue(Preference::BackupUnsaved, true));
        run.backup->flush();
        // Text typed while the backup was off is included once it is on again.
        QCOMPARE(snapshotText(recovery(), 0), QByteArray("text more"));
    }
};

// QTEST_MAIN rather than the GUI-less form, because Run shows a QWidget and that needs a
// QApplication.
QTEST_MAIN(TestDocumentBackup)
#include "tst_documentbackup.moc"
