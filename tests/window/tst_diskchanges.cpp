// Changes that other programs make to open documents' files, on the real main
// window: the notice bar in the window when the user comes back to it (the
// watcher's own rules are tested without the window, tests/documents), the
// preference switched in its dialog, the question before a save over a
// changed file with Save, Save all and the quit, and unsaved text that
// outlives a run that ended without a quit.
#include "support/DialogAnswers.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "documents/DiskChangeWatcher.h"
#include "documents/DiskNoticeBar.h"
#include "documents/DocumentSlots.h"
#include "platform/IniFile.h"
#include "platform/Preferences.h"
#include "recovery/DocumentBackup.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {

const QString Changed = QStringLiteral("Le fichier \"essai.pas\" a été modifié sur le disque.");
const QString Deleted = QStringLiteral("Le fichier \"essai.pas\" a été supprimé du disque.");

void open(WindowFixture& f, const QString& path)
{
    f.prompts().queueOpen(path);
    f.probe().action("actFileOpen")->trigger();
    QCOMPARE(f.probe().CurrentFileName(), path);
}

// A file essai.pas holding `bytes`, opened into the active slot.
QString openEssai(WindowFixture& f, const QByteArray& bytes)
{
    const QString path = f.writeDocument(QStringLiteral("essai.pas"), bytes);
    open(f, path);
    return path;
}

// Another program writes the file; the pause lets the file clock move.
void changeOutside(const QString& path, const QByteArray& bytes)
{
    QThread::msleep(20);
    QVERIFY(TestFiles::writeFile(path, bytes));
}

// The user comes back to the window from another program.
void comeBack(const WindowProbe& w)
{
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::setActiveWindow(&w.window());
    QTRY_COMPARE(QApplication::activeWindow(), &w.window());
}

DiskNoticeBar* bar(const WindowProbe& window, int slot)
{
    return window.diskWatcher().noticeBar(slot);
}

QString ini(WindowFixture& f, const char* section, const char* key)
{
    return IniFile(f.settingsFile())
        .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
}

} // namespace

class TestDiskChanges : public QObject {
    Q_OBJECT

private slots:
    void anOutsideChangeShowsTheBarAboveTheEditor()
    {
        WindowFixture f;
        WindowProbe w = f.probe();
        const QString path = openEssai(f, "old\n");
        f.prompts().takeAsked();
        changeOutside(path, "new text\n");
        QVERIFY(!bar(w, 0)->isVisible()); // nothing until the user comes back

        comeBack(w);
        QVERIFY(bar(w, 0)->isVisible());
        QCOMPARE(bar(w, 0)->message(), Changed);
        // Above the editor, which gives it the room.
        QCOMPARE(w.ActiveEditor()->geometry().top(), bar(w, 0)->geometry().bottom() + 1);

        QTest::mouseClick(bar(w, 0)->actionButton(), Qt::LeftButton);
        QCOMPARE(w.ActiveEditor()->utf8Text(), QByteArray("new text\n"));
        QVERIFY(!bar(w, 0)->isVisible());
        QCOMPARE(w.ActiveEditor()->geometry().top(), bar(w, 0)->geometry().top());
        // The keyboard is back in the editor.
        QTRY_VERIFY(w.ActiveEditor()->hasFocus());
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void thePreferenceSwitchesTheBarOff()
    {
        WindowFixture f;
        WindowProbe w = f.probe();
        const QString path = openEssai(f, "one\n");
        // In the Options menu after its first item, below a separator.
        QCOMPARE(WindowProbe::itemNames(w.menu("MnuOptions")),
                 (QStringList{"Optionsdecompilation1", "NOptions1", "Preferences1"}));
        QVERIFY(w.action("NOptions1")->isSeparator());
        QCOMPARE(w.action("Preferences1")->text(), QStringLiteral("&Préférences..."));
        // Options, "Préférences...", the first box unticked, OK.
        f.prompts().queueDialog([](QDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("WarnOnDiskChange"));
            if (!box || !box->isChecked())
                return -1;
            box->click();
            dialog.accept();
            return dialog.result();
        });
        w.action("Preferences1")->trigger();
        QCOMPARE(ini(f, "Preferences", "WarnOnDiskChange"), QStringLiteral("0"));

        changeOutside(path, "two\n");
        comeBack(w);
        QVERIFY(!bar(w, 0)->isVisible());
    }

    // --- Saving over a file changed on disk --------------------------------

    void aSaveOverAChangedFileAsksFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<Answer>("answer");
        for (const char* way : {"Save", "Save all", "Quit"}) {
            QTest::addRow("%s, changed, Non: nothing written, the command stops", way) << way << false << Answer::No;
            QTest::addRow("%s, changed, Oui: written", way) << way << false << Answer::Yes;
        }
        QTest::newRow("Save, deleted, Non: nothing written") << "Save" << true << Answer::No;
        QTest::newRow("Save, deleted, Oui: written again") << "Save" << true << Answer::Yes;
    }

    void aSaveOverAChangedFileAsksFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, deleted);
        QFETCH(Answer, answer);
        WindowFixture f;
        WindowProbe w = f.probe();
        const QString path = openEssai(f, "old\n");
        f.type(QStringLiteral("mine "));
        // Untitled slot 3 is modified too: a command that stops never reaches it.
        w.selectSlot(3);
        f.type(QStringLiteral("three"));
        w.selectSlot(0);
        if (deleted)
            QVERIFY(QFile::remove(path));
        else
            changeOutside(path, "new\n"); // the same size as "old\n"
        f.prompts().takeAsked();

        if (way == QStringLiteral("Quit"))
            f.prompts().queueAnswer(Answer::Yes); // save slot 0?
        f.prompts().queueAnswer(answer);          // overwrite?
        const bool goesOn = answer == Answer::Yes;
        if (goesOn && way != QStringLiteral("Save")) {
            if (way == QStringLiteral("Quit"))
                f.prompts().queueAnswer(Answer::No); // slot 3
            else
                f.prompts().queueCancelDialog(); // slot 3's save-as dialog
        }
        bool quitWent = false;
        if (way == QStringLiteral("Save"))
            w.action("actFileSave")->trigger();
        else if (way == QStringLiteral("Save all"))
            w.action("actfilesaveall")->trigger();
        else
            quitWent = w.window().QuitProgram();

        const auto asked = f.prompts().takeAsked();
        const auto question = std::find_if(asked.begin(), asked.end(),
                                           [](const ScriptedPrompts::Asked& a) { return a.kind == Kind::YesNo; });
        QVERIFY(question != asked.end());
        QCOMPARE(question->text, (deleted ? Deleted : Changed) + QStringLiteral("\r\nÉcraser ?"));
        QCOMPARE(f.prompts().pendingReplies(), 0);
        if (goesOn) {
            QCOMPARE(TestFiles::readFile(path), QByteArray("mine old\n"));
            QVERIFY(!w.editor(0)->isDocumentModified());
        } else {
            QCOMPARE(TestFiles::readFile(path), deleted ? QByteArray() : QByteArray("new\n"));
            QCOMPARE(QFile::exists(path), !deleted);
            QVERIFY(w.editor(0)->isDocumentModified());
            // Like a Cancel: slot 3 is never asked about.
            QCOMPARE(asked.last().kind, Kind::YesNo);
            QVERIFY(w.editor(3)->isDocumentModified());
        }
        QCOMPARE(quitWent, way == QStringLiteral("Quit") && goesOn);
        // A Save all that stopped leaves itself available.
        if (way == QStringLiteral("Save all"))
            QCOMPARE(w.action("actfilesaveall")->isEnabled(), !goesOn);
    }

    void aQuitStopsWhenTheSaveItWasToldToMakeDoesNotHappen_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::newRow("Oui for an untitled document, then its save-as dialog cancelled") << true;
        QTest::newRow("Oui for a document whose save fails") << false;
    }

    void aQuitStopsWhenTheSaveItWasToldToMakeDoesNotHappen()
    {
        QFETCH(bool, untitled);
        WindowFixture f;
        WindowProbe w = f.probe();
        if (!untitled) {
            // A folder in the file's place: no one can write it, root included.
            const QString path = f.writeDocument(QStringLiteral("essai.pas"), "old\n");
            open(f, path);
            QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        }
        f.type(QStringLiteral("precious"));
        f.prompts().takeAsked();
        f.prompts().queueAnswer(Answer::Yes);
        if (untitled) {
            f.prompts().queueCancelDialog();
        } else {
            f.prompts().queueAnswer(Answer::Yes); // over the file changed on disk
        }
        QVERIFY(!w.window().QuitProgram());
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QCOMPARE(f.prompts().takeAsked().last().kind, untitled ? Kind::Save : Kind::Error);
        QVERIFY(w.ActiveEditor()->isDocumentModified());
        QVERIFY(w.ActiveEditor()->text().startsWith(QStringLiteral("precious")));
    }

    // --- Unsaved text across a run that ended without a quit -----------------

    void unsavedTextOutlivesTheRun()
    {
        WindowFixture f;
        // A Windows-1252 file with CR LF, named in slot 1; untitled slot 0.
        const QString path = f.writeDocument(QStringLiteral("essai.pas"), "{ caf\xE9 }\r\nend.\r\n");
        f.probe().selectSlot(1);
        open(f, path);
        f.type(QStringLiteral("x"));
        f.probe().selectSlot(0);
        f.type(QStringLiteral("untitled\nsecond"));
        f.probe().backup().flush();

        f.restart(); // the window goes without a quit, as in a crash
        WindowProbe w = f.probe();
        f.prompts().takeAsked();
        f.prompts().queueDialog(DialogAnswers::click(QStringLiteral("RecoveryRecover")));
        w.window().offerRecovery();
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QCOMPARE(w.editor(0)->utf8Text(), QByteArray("untitled\nsecond"));
        QCOMPARE(w.slotFile(0), QString());
        QCOMPARE(w.editor(1)->utf8Text(), QByteArray("x{ caf\xC3\xA9 }\r\nend.\r\n"));
        QCOMPARE(w.slotFile(1), path);
        QVERIFY(w.editor(0)->isDocumentModified() && w.editor(1)->isDocumentModified());
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("modifié"));

        // Saved in the file's own encoding and line breaks, with no question:
        // the file did not change since the text was read.
        w.selectSlot(1);
        f.prompts().takeAsked();
        QTest::keyClick(w.ActiveEditor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f.prompts().asked().isEmpty());
        QCOMPARE(TestFiles::readFile(path), QByteArray("x{ caf\xE9 }\r\nend.\r\n"));
    }

    void aQuitLeavesNothingToRecover()
    {
        WindowFixture f;
        f.type(QStringLiteral("thrown away"));
        f.probe().backup().flush();
        QVERIFY(!QDir(f.stateHome() + QStringLiteral("/Quillforge/recovery")).isEmpty());
        f.prompts().queueAnswer(Answer::No);
        QVERIFY(f.window().QuitProgram());
        QVERIFY(QDir(f.stateHome() + QStringLiteral("/Quillforge/recovery")).isEmpty());

        f.restart();
        f.prompts().takeAsked();
        f.window().offerRecovery();
        QVERIFY(f.prompts().asked().isEmpty());
    }
};

QTEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
