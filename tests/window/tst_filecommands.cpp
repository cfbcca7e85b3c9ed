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
    static QStringList visibleRecentCaptions(const WindowProbe& w)
    {
        QStringList captions;
        for (int n = 1; n <= 9; ++n) {
            const QAction* item = w.action(qPrintable(QStringLiteral("r%1").arg(n)));
            if (item->isVisible())
                captions << item->text();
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
        QVERIFY(!w.window().QuitProgram());
        QCOMPARE(f.prompts().takeAsked().size(), 2);
        QCOMPARE(WindowFixture::readFile(one), QByteArray("x1\n"));
        QCOMPARE(quit.count(), 0);
        QVERIFY(!QFile::exists(f.settingsFile()));
        QVERIFY(w.editor(3)->isDocumentModified());
        QCOMPARE(w.CurrentSlot(), 3);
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

        // Saving a new file: written, but the document stays modified.
        f.type(QStringLiteral("x"));
        const QString path = f.documentPath(QStringLiteral("s.pas"));
        f.prompts().queueSave(path);
        w.action("actFileSave")->trigger();
        QCOMPARE(WindowFixture::readFile(path), QByteArray("x\n"));
        QCOMPARE(f.prompts().asked().last().kind, Kind::Error);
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

    void firstRunThenFirstOpen()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QVERIFY(!QFile::exists(f.settingsFile()));
        QVERIFY(visibleRecentCaptions(w).isEmpty());
        QVERIFY(!w.action("r0")->isVisible());
        const QString path = f.writeDocument(QStringLiteral("essai.pas"), "x\n");
        open(f, path);
        QCOMPARE(ini(f, "Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("1"));
        QCOMPARE(ini(f, "Recents", "r1"), path);
        for (int n = 2; n <= 9; ++n)
            QCOMPARE(ini(f, "Recents", qPrintable(QStringLiteral("r%1").arg(n))), QString());
        QCOMPARE(visibleRecentCaptions(w), QStringList{QStringLiteral("-&1 ") + path});
        QVERIFY(w.action("N4")->isVisible());
        QVERIFY(w.action("r0")->isVisible());
        QCOMPARE(w.action("r0")->text(), QStringLiteral("E&ffacer l'historique"));

        // A new run shows the same list, and reopening keeps the order.
        f.restart();
        QCOMPARE(visibleRecentCaptions(f.window()), QStringList{QStringLiteral("-&1 ") + path});
    }

    void clearHistory()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        const QString a = f.writeDocument(QStringLiteral("a.pas"), "a\n");
        const QString b = f.writeDocument(QStringLiteral("b.pas"), "b\n");
        open(f, a);
        open(f, b);
        w.action("r0")->trigger();
        QCOMPARE(w.recentFiles().RecentCount(), 1);
        QCOMPARE(visibleRecentCaptions(w), QStringList{QStringLiteral("-&1 ") + b});

        w.action("actnew")->trigger();
        w.action("r0")->trigger();
        QCOMPARE(w.recentFiles().RecentCount(), 0);
        QVERIFY(visibleRecentCaptions(w).isEmpty());
        QVERIFY(!w.action("r0")->isVisible());
        QVERIFY(!w.action("N4")->isVisible());
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("0"));
        QCOMPARE(ini(f, "Recents", "r1"), QString());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
