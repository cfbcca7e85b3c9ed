// File commands, save prompts, recent files and the settings file on the real
// main window, with scripted prompts and real files; and the failures that
// must never lose or corrupt a file.
#include "support/WindowFixture.h"

#include "documents/FileCommands.h"
#include "documents/RecentFiles.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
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
        f.window().action("actFileOpen")->trigger();
    }
    static QString ini(WindowFixture& f, const char* section, const char* key)
    {
        return IniFile(f.settingsFile())
            .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
    }
    static QStringList visibleRecentCaptions(TMainForm& w)
    {
        QStringList captions;
        const QList<QAction*> items = w.fileMenu()->actions();
        for (int i = 13; i <= 21; ++i)
            if (items[i]->isVisible())
                captions << items[i]->text();
        return captions;
    }
    // Slot 2 holds essai.pas with an edit, untitled slot 0 an edit of its
    // own and is active; returns slot 2's file.
    static QString modifySlots0And2(WindowFixture& f)
    {
        const QString slot2File = f.writeDocument(QStringLiteral("essai.pas"), "old\n");
        f.window().selectSlot(2);
        open(f, slot2File);
        f.type(QStringLiteral("two "));
        f.window().selectSlot(0);
        f.type(QStringLiteral("zero"));
        return slot2File;
    }
    static bool mountSmallTmpfs(const QString& dir)
    {
        return QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir}) == 0;
    }

private slots:
    // --- Save prompts -----------------------------------------------------

    void newAsksForEveryModifiedSlotInOrder()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString slot2File = modifySlots0And2(f);
        f.prompts().takeAsked();

        f.prompts().queueAnswer(Answer::No);
        f.prompts().queueAnswer(Answer::No);
        w.action("actnew")->trigger();
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, Kind::Confirm);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer ce nouveau fichier ?\r\n Edit 0 "));
        QCOMPARE(asked[1].text, QStringLiteral("Enregistrer les modifications dans  essai.pas ?\r\n Edit 2 "));
        // Only the active slot is emptied.
        QCOMPARE(w.CurrentSlot(), 0);
        QVERIFY(w.editor(0)->text().isEmpty());
        QVERIFY(!w.editor(0)->isDocumentModified());
        QCOMPARE(w.slotFile(2), slot2File);
        QVERIFY(w.editor(2)->isDocumentModified());
        QCOMPARE(w.editor(2)->text(), QStringLiteral("two old\n"));
    }

    void yesWritesTheSlotsOwnText()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString slot2File = modifySlots0And2(f);
        f.prompts().queueAnswer(Answer::No);
        f.prompts().queueAnswer(Answer::Yes);
        w.action("actnew")->trigger();
        QCOMPARE(WindowFixture::readFile(slot2File), QByteArray("two old\n"));
        QVERIFY(!w.editor(2)->isDocumentModified());
        QCOMPARE(w.CurrentSlot(), 0);
        QCOMPARE(w.CurrentFileName(), QString());
    }

    void cancelKeepsEarlierSavesAndStopsTheQuit()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        QSignalSpy quit(&w, &TMainForm::quitRequested);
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
        QVERIFY(!w.QuitProgram());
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

    void cancelledSaveAsInAPromptKeepsTheText()
    {
        // Yes to saving an untitled document, then cancelling its save-as
        // dialog, must not go on to clear the text.
        WindowFixture f;
        TMainForm& w = f.window();
        f.type(QStringLiteral("precious"));
        f.prompts().queueAnswer(Answer::Yes);
        f.prompts().queueCancelDialog();
        w.action("actnew")->trigger();
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("precious"));
        QVERIFY(w.ActiveEditor()->isDocumentModified());
    }

    // --- Save, Save As, Save All ------------------------------------------

    void saveAsOfUntitledAndCancel()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        f.type(QStringLiteral("text"));
        f.prompts().queueCancelDialog();
        w.action("actFileSave")->trigger();
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Save);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer sous"));
        QVERIFY(w.ActiveEditor()->isDocumentModified());
        QCOMPARE(w.CurrentFileName(), QString());
        QVERIFY(!QFile::exists(f.settingsFile()));

        const QString path = f.documentPath(QStringLiteral("new.pas"));
        f.prompts().queueSave(path);
        w.action("actFileSave")->trigger();
        QCOMPARE(WindowFixture::readFile(path), QByteArray("text\n"));
        QCOMPARE(w.CurrentFileName(), path);
        QCOMPARE(w.slotFile(0), path);
        QCOMPARE(ini(f, "Recents", "r1"), path);
    }

    void saveAllWalksTheSlots()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString one = f.writeDocument(QStringLiteral("one.pas"), "1\n");
        w.selectSlot(1);
        open(f, one);
        f.type(QStringLiteral("x"));
        w.selectSlot(3);
        f.type(QStringLiteral("three"));
        w.selectSlot(0);
        f.prompts().takeAsked();

        QList<int> shown;
        connect(w.slotTabs(), &QTabBar::currentChanged, this, [&](int i) { shown << i; });
        f.prompts().queueCancelDialog(); // the save-as dialog of slot 3
        w.action("actfilesaveall")->trigger();
        QCOMPARE(WindowFixture::readFile(one), QByteArray("x1\n"));
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Save);
        QCOMPARE(w.CurrentSlot(), 0);
        QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 0}));
        QVERIFY(!w.isSaveAllEnabled());
        QVERIFY(!w.editor(1)->isDocumentModified());
        QVERIFY(w.editor(3)->isDocumentModified());
    }

    // --- Open, command line, drops, recent items ------------------------

    void openIntoAModifiedSlotAsksFirst_data()
    {
        QTest::addColumn<bool>("fromRecentItem");
        QTest::addColumn<Answer>("answer");
        for (const bool recent : {false, true}) {
            const char* way = recent ? "recent item" : "open dialog";
            QTest::addRow("%s, No: loads, the unsaved file stays as it was", way) << recent << Answer::No;
            QTest::addRow("%s, Yes: saves, then loads", way) << recent << Answer::Yes;
            QTest::addRow("%s, Cancel: nothing changes", way) << recent << Answer::Cancel;
        }
    }

    void openIntoAModifiedSlotAsksFirst()
    {
        QFETCH(bool, fromRecentItem);
        QFETCH(Answer, answer);
        WindowFixture f;
        TMainForm& w = f.window();
        const QString other = f.writeDocument(QStringLiteral("other.pas"), "other\n");
        const QString doc = f.writeDocument(QStringLiteral("doc.pas"), "old\n");
        open(f, other);
        open(f, doc);
        f.type(QStringLiteral("x"));
        f.prompts().takeAsked();

        f.prompts().queueAnswer(answer);
        if (answer != Answer::Cancel) {
            // The recent item presets the dialog to its file; the open
            // dialog is given the file.
            f.prompts().queueOpen(fromRecentItem ? QString() : other);
        }
        w.action(fromRecentItem ? "r2" : "actFileOpen")->trigger();

        const auto asked = f.prompts().takeAsked();
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QCOMPARE(asked.size(), answer == Answer::Cancel ? 1 : 2);
        QCOMPARE(asked[0].kind, Kind::Confirm);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer les modifications dans  doc.pas ?\r\n Edit 0 "));
        QCOMPARE(WindowFixture::readFile(doc), answer == Answer::Yes ? QByteArray("xold\n") : QByteArray("old\n"));
        if (answer == Answer::Cancel) {
            QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("xold\n"));
            QCOMPARE(w.CurrentFileName(), doc);
            QVERIFY(w.ActiveEditor()->isDocumentModified());
            return;
        }
        QCOMPARE(asked[1].kind, Kind::Open);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("other\n"));
        QCOMPARE(w.CurrentFileName(), other);
        // A freshly loaded document is not modified, whatever the slot held.
        QVERIFY(!w.ActiveEditor()->isDocumentModified());
        QCOMPARE(w.statusPanel(1)->text(), QString());
        QVERIFY(!w.isSaveEnabled());
    }

    void openSetsHighlighterTabAndCommands()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString rc = f.writeDocument(QStringLiteral("app.rc"), "#define X 1\n");
        open(f, rc);
        QCOMPARE(f.prompts().takeAsked().size(), 1); // only the dialog
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("#define X 1\n"));
        QVERIFY(!w.ActiveEditor()->isDocumentModified());
        QCOMPARE(w.ActiveEditor()->highlighter(), SlotEditor::Highlighter::CSyntax);
        QCOMPARE(w.resultsPane()->currentWidget(), w.resourceTab());
        QVERIFY(w.isCompileEnabled());
        QVERIFY(!w.isCompileAndRunEnabled());
        QCOMPARE(f.prompts().lastOpenState.title, QStringLiteral("Ouvrir"));

        const QString pas = f.writeDocument(QStringLiteral("p.pas"), "begin end.\n");
        open(f, pas);
        QCOMPARE(w.ActiveEditor()->highlighter(), SlotEditor::Highlighter::Pascal);
        QCOMPARE(w.resultsPane()->currentWidget(), w.compilerTab());
        QVERIFY(w.isCompileAndRunEnabled());
    }

    void readOnlyBoxSetsTheMarkAndNewKeepsIt()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString path = f.writeDocument(QStringLiteral("p.pas"), "begin end.\n");
        open(f, path, true);
        QVERIFY(w.ActiveEditor()->isReadOnly());
        w.action("actnew")->trigger();
        QVERIFY(w.ActiveEditor()->isReadOnly());
        open(f, path, false);
        QVERIFY(!w.ActiveEditor()->isReadOnly());
    }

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
        QCOMPARE(f.window().CurrentSlot(), 0);
        QCOMPARE(f.window().CurrentFileName(), path);
        QCOMPARE(f.window().ActiveEditor()->text(), QStringLiteral("begin end.\n"));
        QCOMPARE(ini(f, "Recents", "r1"), path);
        // The next open uses the first filter again.
        QCOMPARE(f.window().fileCommands().openDialogState().filterIndex, 1);

        f.restart({f.documentPath(QStringLiteral("missing.pas"))});
        f.window().openCommandLineFile(0);
        const auto missing = f.prompts().takeAsked();
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing[0].kind, Kind::Inform);
        QCOMPARE(missing[0].text, QStringLiteral("Impossible d'ouvrir ce fichier"));
        QCOMPARE(f.window().CurrentFileName(), QString());
    }

    void dropOffersTheFirstFileOnly()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QStringList files = {f.writeDocument(QStringLiteral("a.pas"), "a\n"),
                                   f.writeDocument(QStringLiteral("b.pas"), "b\n"),
                                   f.writeDocument(QStringLiteral("c.pas"), "c\n")};
        w.selectSlot(2);
        f.type(QStringLiteral("unsaved"));
        f.prompts().queueAnswer(Answer::No);
        f.prompts().queueOpen(QString());
        w.fileCommands().HandleDroppedFiles(files);
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer ce nouveau fichier ?\r\ncontenu dans l'Edit  2"));
        QCOMPARE(asked[1].kind, Kind::Open);
        QCOMPARE(asked[1].title, files[0]);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("a\n"));
        QCOMPARE(w.slotFile(2), files[0]);
    }

    void dropThenCancelLeavesTheSlotEmpty()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString earlier = f.writeDocument(QStringLiteral("earlier.pas"), "e\n");
        open(f, earlier);
        const QByteArray settings = WindowFixture::readFile(f.settingsFile());
        f.prompts().queueCancelDialog();
        w.fileCommands().HandleDroppedFiles({f.writeDocument(QStringLiteral("a.pas"), "a\n")});
        QCOMPARE(w.ActiveEditor()->text(), QString());
        QCOMPARE(w.CurrentFileName(), QString());
        QCOMPARE(WindowFixture::readFile(f.settingsFile()), settings);

        // Cancel in the save prompt ignores the drop.
        f.type(QStringLiteral("keep"));
        f.prompts().takeAsked();
        f.prompts().queueAnswer(Answer::Cancel);
        w.fileCommands().HandleDroppedFiles({f.documentPath(QStringLiteral("a.pas"))});
        QCOMPARE(f.prompts().takeAsked().size(), 1);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("keep"));
    }

    void deletedRecentFileLeavesTheSlot()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString gone = f.writeDocument(QStringLiteral("gone.pas"), "g\n");
        open(f, gone);
        w.action("actnew")->trigger();
        f.type(QStringLiteral("current"));
        QFile::remove(gone);
        f.prompts().takeAsked();
        w.action("r1")->trigger();
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Impossible d'ouvrir ce fichier"));
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("current"));
        QCOMPARE(w.CurrentFileName(), QString());
    }

    // --- Recent files and the settings file --------------------------------

    void firstRunThenFirstOpen()
    {
        WindowFixture f;
        TMainForm& w = f.window();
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
        QVERIFY(w.fileMenu()->actions()[11]->isVisible());
        QVERIFY(w.action("r0")->isVisible());
        QCOMPARE(w.action("r0")->text(), QStringLiteral("E&ffacer l'historique"));

        // A new run shows the same list, and reopening keeps the order.
        f.restart();
        QCOMPARE(visibleRecentCaptions(f.window()), QStringList{QStringLiteral("-&1 ") + path});
    }

    void tenFilesKeepNineAndCaseCounts()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        QStringList paths;
        for (int i = 0; i < 10; ++i) {
            paths << f.writeDocument(QStringLiteral("f%1.pas").arg(i), "x\n");
            open(f, paths.last());
        }
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("9"));
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(w.recentFiles().entry(n), paths[10 - n]);

        // Reopening a listed file changes neither the list nor the file.
        const QByteArray before = WindowFixture::readFile(f.settingsFile());
        open(f, paths[5]);
        QCOMPARE(WindowFixture::readFile(f.settingsFile()), before);
        QCOMPARE(w.recentFiles().entry(1), paths[9]);

        // Names differing in case alone are two entries.
        const QString upper = f.writeDocument(QStringLiteral("F9.pas"), "y\n");
        open(f, upper);
        QCOMPARE(w.recentFiles().entry(1), upper);
        QCOMPARE(w.recentFiles().entry(2), paths[9]);
    }

    void clearHistory()
    {
        WindowFixture f;
        TMainForm& w = f.window();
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
        QVERIFY(!w.fileMenu()->actions()[11]->isVisible());
        QCOMPARE(ini(f, "Nombre", "total"), QStringLiteral("0"));
        QCOMPARE(ini(f, "Recents", "r1"), QString());
    }

    void handEditedCounts_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("count above the entries written shows bare items")
            << QByteArray("[Nombre]\ntotal=2\n[Recents]\nr1=/x/a.pas\n") << QStringList{"-&1 /x/a.pas", "-&2 "};
        QTest::newRow("count above nine keeps nine") << QByteArray("[Nombre]\ntotal=40\n") << QStringList(9, QString());
        QTest::newRow("negative count shows nothing")
            << QByteArray("[Nombre]\ntotal=-3\n[Recents]\nr1=/x/a.pas\n") << QStringList{};
        QTest::newRow("count that is no number")
            << QByteArray("[Nombre]\ntotal=two\n[Recents]\nr1=/x/a.pas\n") << QStringList{};
        QTest::newRow("ampersand in a path shows literally")
            << QByteArray("[Nombre]\ntotal=1\n[Recents]\nr1=/x/R&D.pas\n") << QStringList{"-&1 /x/R&&D.pas"};
    }
    void handEditedCounts()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, captions);
        WindowFixture f;
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        f.restart();
        const QStringList shown = visibleRecentCaptions(f.window());
        if (captions.size() == 9 && captions.first().isEmpty())
            QCOMPARE(shown.size(), 9);
        else
            QCOMPARE(shown, captions);
    }

    void languageChoiceSurvivesASave()
    {
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        TMainForm& w = f.window();
        const QString path = f.writeDocument(QStringLiteral("p.pas"), "x\n");
        open(f, path);
        w.setLanguageFile(QStringLiteral("en.lang"));
        f.type(QStringLiteral("y"));
        w.action("actFileSave")->trigger(); // already listed: nothing written
        QCOMPARE(ini(f, "Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QVERIFY(w.QuitProgram());
        QCOMPARE(ini(f, "Langue", "LngEnCours"), QStringLiteral("en.lang"));
    }

    // --- Bytes on disk ------------------------------------------------------

    void openThenSaveKeepsTheBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("saved");
        // The other encodings and line breaks: tests/documents/tst_documentfile.
        QTest::newRow("windows-1252 accents") << QByteArray("caf\xE9 \x80 na\xEFve\r\n") << QByteArray();
    }
    void openThenSaveKeepsTheBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, saved);
        if (saved.isEmpty())
            saved = bytes;
        WindowFixture f;
        TMainForm& w = f.window();
        const QString path = f.writeDocument(QStringLiteral("doc.pas"), bytes);
        open(f, path);
        w.ActiveEditor()->setDocumentModified(true);
        w.RefreshStatus();
        QVERIFY(w.isSaveEnabled());
        w.action("actFileSave")->trigger();
        QVERIFY(!w.ActiveEditor()->isDocumentModified());
        QCOMPARE(WindowFixture::readFile(path), saved);
    }

    void accentedWindows1252TextShowsAsTyped()
    {
        WindowFixture f;
        open(f, f.writeDocument(QStringLiteral("w.pas"), "caf\xE9\n"));
        QCOMPARE(f.window().ActiveEditor()->text(), QStringLiteral("café\n"));
        f.type(QStringLiteral("à"));
        f.window().action("actFileSave")->trigger();
        QCOMPARE(WindowFixture::readFile(f.documentPath(QStringLiteral("w.pas"))),
                 QByteArray("\xE0"
                            "caf\xE9\n"));
    }

    void characterOutsideWindows1252AsksForUtf8_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QByteArray>("written");
        const QByteArray unchanged("caf\xE9\r\n");
        QTest::newRow("euro and accents fit: no question") << "actFileSave" << QStringLiteral("€é") << Answer::Yes
                                                           << QByteArray("\x80\xE9"
                                                                         "caf\xE9\r\n");
        for (const char* command : {"actFileSave", "actfilesaveall", "quit"}) {
            QTest::addRow("%s, arrow, Yes: saved as UTF-8", command) << command << QStringLiteral("→") << Answer::Yes
                                                                     << QByteArray("\xE2\x86\x92"
                                                                                   "caf\xC3\xA9\r\n");
            QTest::addRow("%s, alpha, No: nothing written", command)
                << command << QStringLiteral("α") << Answer::No << unchanged;
        }
        QTest::newRow("Cancel: nothing written") << "actFileSave" << QStringLiteral("α") << Answer::Cancel << unchanged;
        QTest::newRow("beyond the BMP asks too") << "actFileSave" << QStringLiteral("😀") << Answer::No << unchanged;
    }

    void characterOutsideWindows1252AsksForUtf8()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(Answer, answer);
        QFETCH(QByteArray, written);
        WindowFixture f;
        TMainForm& w = f.window();
        const QString path = f.writeDocument(QStringLiteral("w.pas"), "caf\xE9\r\n");
        open(f, path);
        f.type(typed);
        f.prompts().takeAsked();

        const bool fits = written != QByteArray("caf\xE9\r\n") && !written.startsWith("\xE2");
        if (command == QLatin1String("quit"))
            f.prompts().queueAnswer(Answer::Yes); // save the changes
        if (!fits)
            f.prompts().queueAnswer(answer);
        if (command == QLatin1String("quit"))
            QCOMPARE(w.QuitProgram(), answer == Answer::Yes);
        else
            w.action(qPrintable(command))->trigger();

        QCOMPARE(f.prompts().pendingReplies(), 0);
        const auto asked = f.prompts().takeAsked();
        if (!fits) {
            QCOMPARE(asked.last().kind, Kind::Confirm);
            QVERIFY(asked.last().text.startsWith(QStringLiteral("Ce document contient des caractères")));
            QVERIFY(asked.last().text.endsWith(QStringLiteral("\r\nw.pas")));
        } else {
            QVERIFY(asked.isEmpty());
        }
        QCOMPARE(WindowFixture::readFile(path), written);
        const bool saved = fits || answer == Answer::Yes;
        QCOMPARE(w.ActiveEditor()->isDocumentModified(), !saved);

        if (saved && !fits) {
            // From then on the document is UTF-8: the next save asks nothing.
            f.type(QStringLiteral("α"));
            w.action("actFileSave")->trigger();
            QVERIFY(f.prompts().takeAsked().isEmpty());
            QCOMPARE(WindowFixture::readFile(path), QByteArray(written).insert(3, "\xCE\xB1"));
        }
    }

    void savedBlanksNeverComeBackAsAChange()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString path = f.writeDocument(QStringLiteral("t.pas"), "first\nsecond\n");
        open(f, path);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_End);
        f.type(QStringLiteral(" :=   "));
        QTest::keyClick(w.ActiveEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(WindowFixture::readFile(path), QByteArray("first :=\nsecond\n"));
        QTest::keyClick(w.ActiveEditor(), Qt::Key_Down);
        QTRY_COMPARE(w.ActiveEditor()->text(), QStringLiteral("first :=\nsecond\n"));
        QVERIFY(!w.ActiveEditor()->isDocumentModified());
        QCOMPARE(w.statusPanel(1)->text(), QString());
        QVERIFY(!w.isSaveEnabled());
        f.prompts().takeAsked();
        QVERIFY(w.QuitProgram());
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void saveThroughALinkWritesTheTarget()
    {
        WindowFixture f;
        const QString target = f.writeDocument(QStringLiteral("target.pas"), "old\n");
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QString link = f.documentPath(QStringLiteral("link.pas"));
        QVERIFY(QFile::link(target, link));
        open(f, link);
        f.type(QStringLiteral("new "));
        f.window().action("actFileSave")->trigger();
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(WindowFixture::readFile(target), QByteArray("new old\n"));
        QCOMPARE(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // --- Failures ----------------------------------------------------------

    void saveThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("folder does not exist") << "missing/sub/p.pas";
        QTest::newRow("folder is a file") << "plain.txt/p.pas";
        QTest::newRow("name is a folder") << "afolder";
    }
    void saveThatCannotBeWritten()
    {
        QFETCH(QString, where);
        WindowFixture f;
        TMainForm& w = f.window();
        f.writeDocument(QStringLiteral("plain.txt"), "plain\n");
        QDir(f.documentPath(QString())).mkdir(QStringLiteral("afolder"));
        const QString original = f.writeDocument(QStringLiteral("orig.pas"), "orig\n");
        open(f, original);
        f.type(QStringLiteral("edit "));
        f.prompts().takeAsked();
        const QString target = f.documentPath(where);
        f.prompts().queueSave(target);
        w.action("ActFileSaveAs")->trigger();
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].kind, Kind::Error);
        QVERIFY2(asked[1].text.contains(target), qPrintable(asked[1].text));
        QCOMPARE(w.CurrentFileName(), original);
        QVERIFY(w.ActiveEditor()->isDocumentModified());
        QCOMPARE(WindowFixture::readFile(original), QByteArray("orig\n"));
    }

    void saveToAnImmutableFile()
    {
        WindowFixture f;
        const QString path = f.writeDocument(QStringLiteral("locked.pas"), "locked\n");
        if (QProcess::execute(QStringLiteral("chattr"), {"+i", path}) != 0)
            QSKIP("chattr +i is not available here");
        open(f, path);
        f.type(QStringLiteral("x"));
        f.window().action("actFileSave")->trigger();
        QProcess::execute(QStringLiteral("chattr"), {"-i", path});
        QCOMPARE(f.prompts().asked().last().kind, Kind::Error);
        QVERIFY(f.window().ActiveEditor()->isDocumentModified());
        QCOMPARE(WindowFixture::readFile(path), QByteArray("locked\n"));
    }

    void saveOnAFullDisk()
    {
        WindowFixture f;
        const QString mount = f.documentPath(QStringLiteral("small"));
        QDir().mkpath(mount);
        if (!mountSmallTmpfs(mount))
            QSKIP("mounting a tmpfs is not allowed here");
        const QString path = mount + QStringLiteral("/big.pas");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("small\n");
        }
        open(f, path);
        f.window().ActiveEditor()->setText(QString(200 * 1024, QLatin1Char('x')));
        f.window().action("actFileSave")->trigger();
        const QByteArray after = WindowFixture::readFile(path);
        QProcess::execute(QStringLiteral("umount"), {mount});
        QCOMPARE(f.prompts().asked().last().kind, Kind::Error);
        QCOMPARE(after, QByteArray("small\n"));
        QVERIFY(f.window().ActiveEditor()->isDocumentModified());
    }

    void unreadableFileLeavesTheSlot_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("vanished after the dialog") << "vanished";
    }
    void unreadableFileLeavesTheSlot()
    {
        QFETCH(QString, what);
        WindowFixture f;
        TMainForm& w = f.window();
        const QString mine = f.writeDocument(QStringLiteral("mine.pas"), "mine\n");
        open(f, mine);
        f.type(QStringLiteral("edit "));
        QString bad = f.documentPath(what);
        if (what == QLatin1String("folder"))
            QDir().mkpath(bad);
        f.prompts().takeAsked();
        f.prompts().queueAnswer(Answer::No); // keep the edit unsaved for now
        open(f, bad);
        const auto asked = f.prompts().takeAsked();
        QCOMPARE(asked.last().kind, Kind::Error);
        QVERIFY(asked.last().text.contains(bad));
        QCOMPARE(w.CurrentFileName(), mine);
        QCOMPARE(w.slotFile(0), mine);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("edit mine\n"));
        // A later save writes the slot's own file, never the bad name.
        w.action("actFileSave")->trigger();
        QCOMPARE(WindowFixture::readFile(mine), QByteArray("edit mine\n"));
    }

    void settingsWriteFailureStopsTheQuit()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        QSignalSpy quit(&w, &TMainForm::quitRequested);
        QDir().mkpath(f.settingsFile()); // a folder where the file should be
        QVERIFY(!w.QuitProgram());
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
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
