// The file commands where they meet the main window, with scripted prompts
// and real files: the quit's save prompts and settings file, the file named
// on the command line, and the recent items of the File menu across runs.
// The commands' own rules are tested without the window (tests/documents).
#include "support/WindowFixture.h"

#include "documents/RecentFiles.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

class TestFileCommands : public QObject {
    Q_OBJECT

private:
    // Loads `path` into the active slot through the open dialog.
    static void open(WindowFixture& f, const QString& path, bool readOnly = false)
    {
        f.prompts().queueOpen(path, readOnly);
        f.probe().action("actFileOpen")->trigger();
    }
    static QString ini(WindowFixture& f, const char* section, const char* key)
    {
        return IniFile(f.settingsFile())
            .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }
    // The captions of the File menu's recent items shown, in menu order.
    static QStringList visibleRecentCaptions(const WindowProbe& w)
    {
        QStringList captions;
        for (int n = 1; n <= RecentFiles::MaxEntries; ++n) {
            const QAction* recent = w.action(qPrintable(QStringLiteral("r%1").arg(n)));
            if (recent->isVisible())
                captions << recent->text();
        }
        return captions;
    }

private slots:
    // --- Quit ---------------------------------------------------------------

    void cancelKeepsEarlierSavesAndStopsTheQuit()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QSignalSpy quit(&w.window(), &TMainForm::quitRequested);
        const QString one = f.writeDocument(QStringLiteral("one.pas"), "1\n");
        w.selectSlot(1);
        open(f, one);
        f.type(QStringLiteral("x"));
        w.selectSlot(3);
        f.type(QStringLiteral("three"));
        QFile::remove(f.settingsFile());
        f.prompts().takeAsked();

        f.prompts().queueAnswer(Answer::Yes);
        f.prompts().queueAnswer(Answer::Cancel);
        // What the prompts save and leave is the file commands' test; here,
        // that the quit asks them and stops before its settings are written.
        QVERIFY(!w.window().QuitProgram());
        QCOMPARE(f.prompts().takeAsked().size(), 2);
        QCOMPARE(WindowFixture::readFile(one), QByteArray("x1\n"));
        QCOMPARE(quit.count(), 0);
        QVERIFY(!QFile::exists(f.settingsFile()));
    }

    void quitWithNothingModifiedWritesSettings()
    {
        WindowFixture f;
        QSignalSpy quit(&f.window(), &TMainForm::quitRequested);
        QVERIFY(f.window().QuitProgram());
        QVERIFY(f.prompts().asked().isEmpty());
        QCOMPARE(quit.count(), 1);
        QCOMPARE(ini(f, "Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("0"));
        QCOMPARE(ini(f, "Recents", "r9"), QString());
    }

    void settingsWriteFailureStopsTheQuit()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QSignalSpy quit(&w.window(), &TMainForm::quitRequested);
        QDir().mkpath(f.settingsFile()); // a folder where the file should be
        QVERIFY(!w.window().QuitProgram());
        QCOMPARE(quit.count(), 0);
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Error);
        QCOMPARE(asked[0].text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());
    }

    // --- Start-up and the File menu's recent items -------------------------

    void commandLineFile()
    {
        WindowFixture f;
        const QString path = f.writeDocument(QStringLiteral("essai.pas"), "begin end.\n");
        f.prompts().queueOpen(QString());
        f.restart({path, QStringLiteral("ignored")});
        f.window().openCommandLineFile(0);
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Open);
        QCOMPARE(asked[0].text, QStringLiteral("Voulez vous ouvrir essai.pas?"));
        QCOMPARE(asked[0].title, path);
        QCOMPARE(f.prompts().lastOpenState.filterIndex, 4);
        QCOMPARE(f.probe().CurrentSlot(), 0);
        QCOMPARE(f.probe().CurrentFileName(), path);
        QCOMPARE(f.probe().ActiveEditor()->text(), QStringLiteral("begin end.\n"));
        QCOMPARE(ini(f, "Recents", "r1"), path);
        // The next open uses the first filter again.
        QCOMPARE(f.probe().fileCommands().openDialogState().filterIndex, 1);

        f.restart({f.documentPath(QStringLiteral("missing.pas"))});
        f.window().openCommandLineFile(0);
        const auto missing = f.prompts().takeAsked();
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing[0].kind, Kind::Inform);
        QCOMPARE(missing[0].text, QStringLiteral("Impossible d'ouvrir ce fichier"));
        QCOMPARE(f.probe().CurrentFileName(), QString());
    }

    // The list's own rules are the file commands' tests; here, that the
    // window's File menu shows it, from the settings file of the program
    // folder at start, and that its items are the commands.
    void theFileMenuShowsTheRecentFiles()
    {
        WindowFixture f;
        QVERIFY(!QFile::exists(f.settingsFile())); // a first run writes nothing
        QVERIFY(visibleRecentCaptions(f.probe()).isEmpty());
        QVERIFY(!f.probe().action("N4")->isVisible());
        QVERIFY(!f.probe().action("r0")->isVisible());
        const QString a = f.writeDocument(QStringLiteral("a.pas"), "a\n");
        const QString b = f.writeDocument(QStringLiteral("b.pas"), "b\n");
        open(f, a);
        open(f, b);
        QCOMPARE(visibleRecentCaptions(f.probe()),
                 (QStringList{QStringLiteral("-&1 ") + b, QStringLiteral("-&2 ") + a}));

        f.restart();
        const WindowProbe w = f.probe();
        QCOMPARE(visibleRecentCaptions(w), (QStringList{QStringLiteral("-&1 ") + b, QStringLiteral("-&2 ") + a}));
        QVERIFY(w.action("N4")->isVisible());
        QVERIFY(w.action("r0")->isVisible());
        QCOMPARE(w.action("r0")->text(), QStringLiteral("E&ffacer l'historique"));
        // Choosing an item offers its file in the open dialog.
        f.prompts().queueOpen(QString());
        w.action("r2")->trigger();
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QCOMPARE(w.CurrentFileName(), a);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("a\n"));

        w.action("actnew")->trigger();
        w.action("r0")->trigger();
        QVERIFY(visibleRecentCaptions(w).isEmpty());
        QVERIFY(!w.action("r0")->isVisible());
        QVERIFY(!w.action("N4")->isVisible());
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
