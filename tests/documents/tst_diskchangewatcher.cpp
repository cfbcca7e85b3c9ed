// The watcher's own rules, without the main window: when a slot's notice
// bar comes (the user coming back to the window, a slot shown) and what it
// says, when it stays away (a touch, the same bytes, the preference off), and
// what its buttons do: Recharger as one undo step and a question first for a
// modified document, Enregistrer for a deleted file, Ignorer until the next
// change.
#include "DiskChangeFixture.h"

#include <QTest>

#include <functional>

using Answer = Prompts::Answer;
using Kind = ScriptedPrompts::Kind;

namespace {

// The expected strings are the French interface text; the & marks each button's keyboard mnemonic
// and is part of the button's text.
const QString Changed = QStringLiteral("Le fichier \"essai.pas\" a été modifié sur le disque.");
const QString Deleted = QStringLiteral("Le fichier \"essai.pas\" a été supprimé du disque.");
const QString Reload = QStringLiteral("&Recharger");
const QString SaveAgain = QStringLiteral("Enregi&strer");

// What happens to the open file while the user is elsewhere.
using Change = std::function<void(DiskChangeFixture& f, const QString& path)>;

// The bytes are captured by value, so the returned Change stays valid after the data function
// returns.
Change writes(const QByteArray& bytes)
{
    return [bytes](DiskChangeFixture&, const QString& path) { DiskChangeFixture::changeOutside(path, bytes); };
}
// These changes have no bytes to carry, so they are built once and shared by the rows.
const Change Deletes = [](DiskChangeFixture&, const QString& path) { QVERIFY(QFile::remove(path)); };
const Change Touches = [](DiskChangeFixture&, const QString& path) { DiskChangeFixture::touch(path); };
const Change Nothing = [](DiskChangeFixture&, const QString&) {};

// How the watcher comes to look at the file.
enum class Trigger { ComeBack, SlotShown };

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Trigger)

class TestDiskChangeWatcher : public QObject {
    Q_OBJECT

private slots:
    // Each row says what happens to the file, how the watcher comes to look, whether the warning
    // preference is on, and which bar is expected.
    void whenTheBarShows_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Trigger>("trigger");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("message"); // empty: no bar
        QTest::addColumn<QString>("action");

        QTest::newRow("changed, seen when the user comes back")
            << writes("new text\n") << Trigger::ComeBack << true << Changed << Reload;
        QTest::newRow("changed, seen when its slot is shown")
            << writes("new text\n") << Trigger::SlotShown << true << Changed << Reload;
        // "new\n" and "old\n" are both 4 bytes long, so only the content tells this change apart.
        QTest::newRow("rewritten in the same size, seen when the user comes back")
            << writes("new\n") << Trigger::ComeBack << true << Changed << Reload;
        QTest::newRow("deleted, seen when the user comes back")
            << Deletes << Trigger::ComeBack << true << Deleted << SaveAgain;
        QTest::newRow("deleted, seen when its slot is shown")
            << Deletes << Trigger::SlotShown << true << Deleted << SaveAgain;
        QTest::newRow("only touched: no bar") << Touches << Trigger::ComeBack << true << QString() << QString();
        // Writing back the same bytes that were read counts as no change, whatever the file's
        // timestamps say.
        QTest::newRow("rewritten with the same bytes: no bar")
            << writes("old\n") << Trigger::ComeBack << true << QString() << QString();
        QTest::newRow("changed with the warning off: no bar")
            << writes("new text\n") << Trigger::ComeBack << false << QString() << QString();
        QTest::newRow("deleted with the warning off: no bar")
            << Deletes << Trigger::SlotShown << false << QString() << QString();
    }

    void whenTheBarShows()
    {
        QFETCH(Change, change);
        QFETCH(Trigger, trigger);
        QFETCH(bool, warn);
        QFETCH(QString, message);
        QFETCH(QString, action);
        DiskChangeFixture f;
        // The document sits in slot 2, not slot 0, so a bar that appears in the wrong slot shows
        // up in the check on slot 0.
        const QString path = f.openEssai(2, "old\n");
        QVERIFY(f.preferences.setValue(Preference::WarnOnDiskChange, warn));
        // Showing slot 0 first hides slot 2, so that showing slot 2 afterwards is what makes the
        // watcher look.
        if (trigger == Trigger::SlotShown)
            f.showSlot(0);

        change(f, path);
        // The change alone raises nothing; only coming back or showing the slot makes the watcher
        // check.
        QVERIFY(!f.barShown(2)); // nothing until the watcher looks
        if (trigger == Trigger::ComeBack)
            f.comeBack();
        else
            f.showSlot(2);

        QCOMPARE(f.barShown(2), !message.isEmpty());
        // Only the changed document's slot may get a bar.
        QVERIFY(!f.barShown(0));
        // The button texts are checked only when a bar is expected; an empty message means none.
        if (!message.isEmpty()) {
            QCOMPARE(f.bar(2)->message(), message);
            QCOMPARE(f.bar(2)->actionButton()->text(), action);
            QCOMPARE(f.bar(2)->ignoreButton()->text(), QStringLiteral("I&gnorer"));
        }
        // Seen or not, the document is as it was and nobody was asked.
        QCOMPARE(f.documents.editor(2)->utf8Text(), QByteArray("old\n"));
        QVERIFY(!f.documents.editor(2)->isDocumentModified());
        QVERIFY(f.prompts.asked().isEmpty());
    }

    void aHiddenSlotsBarWaitsForItsSlot()
    {
        DiskChangeFixture f;
        const QString path = f.openEssai(2, "old\n");
        f.showSlot(0);
        DiskChangeFixture::changeOutside(path, "new text\n");
        f.comeBack();
        // Coming back records the notice for slot 2 even though that slot is hidden; the bar
        // widget itself waits until the slot is shown.
        QVERIFY(f.documents.isNoticeShown(2));
        QVERIFY(!f.barShown(2));
        QVERIFY(!f.barShown(0));
        f.showSlot(2);
        QVERIFY(f.barShown(2));
        QCOMPARE(f.bar(2)->message(), Changed);
    }

    void thePreferenceHidesAndShowsTheBar()
    {
        DiskChangeFixture f;
        const QString path = f.openEssai(0, "old\n");
        DiskChangeFixture::changeOutside(path, "new text\n");
        f.comeBack();
        QVERIFY(f.barShown(0));

        // Turning the preference off hides a bar that is already showing, and a later come-back
        // does not bring it back.
        QVERIFY(f.preferences.setValue(Preference::WarnOnDiskChange, false));
        QVERIFY(!f.barShown(0));
        f.comeBack();
        QVERIFY(!f.barShown(0));
        // Switched on again, it looks at once.
        QVERIFY(f.preferences.setValue(Preference::WarnOnDiskChange, true));
        QVERIFY(f.barShown(0));
        QCOMPARE(f.bar(0)->message(), Changed);
    }

    void ourOwnSaveShowsNoBar()
    {
        DiskChangeFixture f;
        const QString path = f.openEssai(0, "old\n");
        f.type(QStringLiteral("mine "));
        // Saving takes a fresh fingerprint of the written bytes, so coming back afterwards finds
        // nothing changed.
        QVERIFY(f.commands->actFileSaveExecute());
        QCOMPARE(TestFiles::readFile(path), QByteArray("mine old\n"));
        f.comeBack();
        QVERIFY(!f.barShown(0));
        // Nor does the next save ask about a change of its own making.
        f.type(QStringLiteral("again "));
        // The second save writes over the file the first save left; no question is asked, because
        // the change on disk is the editor's own.
        QVERIFY(f.commands->actFileSaveExecute());
        QCOMPARE(TestFiles::readFile(path), QByteArray("mine again old\n"));
        QVERIFY(f.prompts.asked().isEmpty());
        f.comeBack();
        QVERIFY(!f.barShown(0));
    }

    // --- The bar's first button ---------------------------------------------

    void theActionButton_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        // Cancel stands for "no answer queued": the row expects no question at all.
        QTest::addColumn<Answer>("answer"); // Cancel: no question
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("barStays");
        QTest::addColumn<QByteArray>("file");
        // A null array marks a row where undo is not tried; QByteArray() is null, unlike an empty
        // literal.
        QTest::addColumn<QByteArray>("afterUndo"); // null: not tried

        // With nothing typed, Recharger reloads without asking; the reload is a single undo step,
        // so one Ctrl+Z brings back "old\n".
        QTest::newRow("Recharger, unmodified: the file's text, the old one a single undo away")
            << QString() << false << Answer::Cancel << QByteArray("theirs\n") << false << QByteArray("theirs\n")
            << QByteArray("old\n");
        QTest::newRow("Recharger, modified, Non: the typed text and the bar stay")
            << QStringLiteral("typed ") << false << Answer::No << QByteArray("typed old\n") << true
            << QByteArray("theirs\n") << QByteArray();
        QTest::newRow("Recharger, modified, Oui: the file's text, the typed one a single undo away")
            << QStringLiteral("typed ") << false << Answer::Yes << QByteArray("theirs\n") << false
            << QByteArray("theirs\n") << QByteArray("typed old\n");
        // For a deleted file the button is Enregistrer: it writes the editor's text back to the
        // path without asking anything.
        QTest::newRow("Enregistrer, unmodified: the file written again")
            << QString() << true << Answer::Cancel << QByteArray("old\n") << false << QByteArray("old\n")
            << QByteArray();
        QTest::newRow("Enregistrer, modified: the typed text written, no question")
            << QStringLiteral("typed ") << true << Answer::Cancel << QByteArray("typed old\n") << false
            << QByteArray("typed old\n") << QByteArray();
    }

    void theActionButton()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        QFETCH(Answer, answer);
        QFETCH(QByteArray, text);
        QFETCH(bool, barStays);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, afterUndo);
        DiskChangeFixture f;
        // In a slot other than the first, which is the one a command that
        // forgot the slot would act on.
        const QString path = f.openEssai(2, "old\n");
        // An empty QString types nothing, which leaves the document unmodified for the rows that
        // need it.
        f.type(typed);
        if (deleted)
            QVERIFY(QFile::remove(path));
        else
            DiskChangeFixture::changeOutside(path, "theirs\n");
        f.comeBack();
        QVERIFY(f.barShown(2));
        // An answer is queued only when a question is expected; an unexpected question would find
        // no reply.
        if (answer != Answer::Cancel)
            f.prompts.queueAnswer(answer);

        QTest::mouseClick(f.bar(2)->actionButton(), Qt::LeftButton);
        SlotEditor* editor = f.documents.editor(2);
        QCOMPARE(editor->utf8Text(), text);
        QCOMPARE(f.barShown(2), barStays);
        QCOMPARE(TestFiles::readFile(path), file);
        // In every row the bar stays only when the reload was refused, and that is exactly when
        // the typed text remains, still modified.
        QCOMPARE(editor->isDocumentModified(), barStays);
        // No queued answer is left over, so the one expected question really was asked and
        // answered.
        QCOMPARE(f.prompts.pendingReplies(), 0);
        const auto asked = f.prompts.takeAsked();
        if (answer == Answer::Cancel) {
            QVERIFY(asked.isEmpty());
        } else {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, Kind::YesNo);
            QCOMPARE(asked[0].text,
                     QStringLiteral("Le document \"essai.pas\" contient des modifications non "
                                    "enregistrées. Le recharger depuis le disque ?"));
        }
        // The editor has the keyboard again, whatever the answer.
        QVERIFY(editor->hasFocus());
        // Handling slot 2's bar must leave slot 2 as the current slot.
        QCOMPARE(f.documents.CurrentSlot(), 2);

        if (!afterUndo.isNull()) {
            // One Ctrl+Z must undo the whole reload, and the document is modified again afterwards
            // because its text no longer matches the file.
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(editor->utf8Text(), afterUndo);
            QVERIFY(editor->isDocumentModified());
        }
        QVERIFY(!f.barShown(0));
    }

    // --- Ignorer ------------------------------------------------------------

    void ignoreWaitsForTheNextChange_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<Change>("next");
        QTest::addColumn<QString>("message"); // empty: no bar

        // Each row starts from a change that has been ignored; next is what happens on disk after
        // that.
        QTest::newRow("changed, then nothing: no bar") << false << Nothing << QString();
        QTest::newRow("changed, then only touched: no bar") << false << Touches << QString();
        QTest::newRow("changed, then changed again: the bar") << false << writes("three\n") << Changed;
        QTest::newRow("changed, then deleted: the bar for a deleted file") << false << Deletes << Deleted;
        // Going back to the text that was read raises no bar; writing the ignored "two\n" again
        // after that does, so Ignorer only covers the change that was on disk when it was pressed.
        QTest::newRow("changed, back to the text read, then the ignored text again: the bar")
            << false << Change([](DiskChangeFixture& f, const QString& path) {
                   DiskChangeFixture::changeOutside(path, "one\n");
                   f.comeBack();
                   QVERIFY(!f.barShown(0));
                   DiskChangeFixture::changeOutside(path, "two\n");
               })
            << Changed;
        QTest::newRow("deleted, then nothing: no bar") << true << Nothing << QString();
        QTest::newRow("deleted, then made again with other bytes: the bar") << true << writes("three\n") << Changed;
        // Recreating the file with the bytes that were read ("one\n") counts as unchanged, so no
        // bar appears.
        QTest::newRow("deleted, then made again with the text read: no bar") << true << writes("one\n") << QString();
    }

    void ignoreWaitsForTheNextChange()
    {
        QFETCH(bool, deleted);
        QFETCH(Change, next);
        QFETCH(QString, message);
        DiskChangeFixture f;
        const QString path = f.openEssai(0, "one\n");
        if (deleted)
            QVERIFY(QFile::remove(path));
        else
            DiskChangeFixture::changeOutside(path, "two\n");
        f.comeBack();
        QVERIFY(f.barShown(0));

        QTest::mouseClick(f.bar(0)->ignoreButton(), Qt::LeftButton);
        QVERIFY(!f.barShown(0));
        // After Ignorer, the keyboard goes back to the editor.
        QVERIFY(f.active()->hasFocus());
        // Coming back with nothing new on disk must not bring the ignored bar back.
        f.comeBack();
        QVERIFY(!f.barShown(0));

        next(f, path);
        f.comeBack();
        QCOMPARE(f.barShown(0), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(f.bar(0)->message(), message);
        // Whatever the bar shows, the buffer keeps the text first read; nothing here reloads it.
        QCOMPARE(f.active()->utf8Text(), QByteArray("one\n"));
        QVERIFY(f.prompts.asked().isEmpty());
    }

    // --- A new reading or writing of the file answers the bar --------------

    void aNewFingerprintHidesTheBar_data()
    {
        QTest::addColumn<bool>("byOpen");
        QTest::newRow("the document saved over the change") << false;
        QTest::newRow("another file opened into the slot") << true;
    }

    void aNewFingerprintHidesTheBar()
    {
        // The bar's message is answered either by saving over the change or by opening another
        // file into the same slot.
        QFETCH(bool, byOpen);
        DiskChangeFixture f;
        const QString path = f.openEssai(0, "old\n");
        DiskChangeFixture::changeOutside(path, "theirs\n");
        f.comeBack();
        QVERIFY(f.barShown(0));

        if (byOpen) {
            // Opening another file into the slot replaces the fingerprint the warning was about.
            f.open(f.writeDocument(QStringLiteral("other.pas"), "other\n"));
            QCOMPARE(f.active()->utf8Text(), QByteArray("other\n"));
        } else {
            f.type(QStringLiteral("mine "));
            f.prompts.queueAnswer(Answer::Yes); // over the file changed on disk
            QVERIFY(f.commands->actFileSaveExecute());
            QCOMPARE(TestFiles::readFile(path), QByteArray("mine old\n"));
        }
        // The new fingerprint, from the save or the open, takes the bar down at once, and a later
        // come-back finds nothing new.
        QVERIFY(!f.barShown(0));
        f.comeBack();
        QVERIFY(!f.barShown(0));
    }
};

QTEST_MAIN(TestDiskChangeWatcher)
#include "tst_diskchangewatcher.moc"
