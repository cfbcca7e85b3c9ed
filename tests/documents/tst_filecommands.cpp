// The file commands, their save prompts and the recent files over a real
// documents model without the main window, with scripted prompts and real
// files; and the failures that must never lose or corrupt a file. What the
// quit does with them is tested on the window (tests/window/tst_quit).
#include "FileCommandsFixture.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

// Each slot builds its own FileCommandsFixture. Its scripted prompts answer from replies queued
// beforehand and record each question asked. takeAsked hands that record back and clears it, so
// later checks see only the questions of the command under way.
class TestFileCommands : public QObject {
    Q_OBJECT

private:
    // Slot 2 holds essai.pas with an edit, untitled slot 0 an edit of its
    // own and is active; returns slot 2's file.
    static QString modifySlots0And2(FileCommandsFixture& f)
    {
        const QString slot2File = f.writeDocument(QStringLiteral("essai.pas"), "old\n");
        f.documents.switchToSlot(2);
        f.open(slot2File);
        // Typing goes in at the caret, at the start of the loaded text, so slot 2 ends up holding
        // "two old\n".
        f.type(QStringLiteral("two "));
        f.documents.switchToSlot(0);
        f.type(QStringLiteral("zero"));
        return slot2File;
    }
    // Returns false, and the caller then skips, when mount exits with anything but 0, as where
    // mounting is not permitted. The 64 KiB size is well below the 200 KiB text that the full-disk
    // slot saves.
    static bool mountSmallTmpfs(const QString& dir)
    {
        return QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", dir}) == 0;
    }

private slots:
    // --- Save prompts -----------------------------------------------------

    void newAsksForEveryModifiedSlotInOrder()
    {
        FileCommandsFixture f;
        const QString slot2File = modifySlots0And2(f);
        // Drops the open dialog asked while setting up, so only the save prompts of New are
        // counted.
        f.prompts.takeAsked();

        f.prompts.queueAnswer(Answer::No);
        f.prompts.queueAnswer(Answer::No);
        f.commands->actnewExecute();
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].kind, Kind::Confirm);
        // Slots are asked about in ascending order: the untitled slot 0 gets the new-file
        // question, and the named slot 2 gets the question naming its file. Each text is compared
        // whole, blanks included.
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer ce nouveau fichier ?\r\n Edit 0 "));
        QCOMPARE(asked[1].text, QStringLiteral("Enregistrer les modifications dans  essai.pas ?\r\n Edit 2 "));
        // Only the active slot is emptied.
        QCOMPARE(f.documents.CurrentSlot(), 0);
        QVERIFY(f.documents.editor(0)->text().isEmpty());
        QVERIFY(!f.documents.editor(0)->isDocumentModified());
        QCOMPARE(f.documents.slotFile(2), slot2File);
        QVERIFY(f.documents.editor(2)->isDocumentModified());
        QCOMPARE(f.documents.editor(2)->text(), QStringLiteral("two old\n"));
    }

    void yesWritesTheSlotsOwnText()
    {
        FileCommandsFixture f;
        const QString slot2File = modifySlots0And2(f);
        // The Yes for slot 2 writes slot 2's own text although slot 0 is active, and clears its
        // modified mark.
        f.prompts.queueAnswer(Answer::No);
        f.prompts.queueAnswer(Answer::Yes);
        f.commands->actnewExecute();
        QCOMPARE(f.readFile(slot2File), QByteArray("two old\n"));
        QVERIFY(!f.documents.editor(2)->isDocumentModified());
        QCOMPARE(f.documents.CurrentSlot(), 0);
        QCOMPARE(f.documents.CurrentFileName(), QString());
    }

    void cancelKeepsEarlierSavesAndStopsTheRest()
    {
        FileCommandsFixture f;
        const QString one = f.writeDocument(QStringLiteral("one.pas"), "1\n");
        f.documents.switchToSlot(1);
        f.open(one);
        f.type(QStringLiteral("x"));
        f.documents.switchToSlot(3);
        f.type(QStringLiteral("three"));
        // With the settings file removed, its absence afterwards shows that neither the save of
        // the already listed one.pas nor the cancelled walk wrote the settings.
        QFile::remove(f.settingsFile());
        f.prompts.takeAsked();

        f.prompts.queueAnswer(Answer::Yes);
        f.prompts.queueAnswer(Answer::Cancel);
        // Yes saves slot 1, then Cancel on slot 3 ends the walk: AskSaveAll reports false, and
        // slot 3 keeps its edit and stays active.
        QVERIFY(!f.commands->AskSaveAll());
        QCOMPARE(f.prompts.takeAsked().size(), 2);
        QCOMPARE(f.readFile(one), QByteArray("x1\n"));
        QVERIFY(!QFile::exists(f.settingsFile()));
        QVERIFY(f.documents.editor(3)->isDocumentModified());
        QCOMPARE(f.documents.CurrentSlot(), 3);
    }

    void cancelledSaveAsInAPromptKeepsTheText()
    {
        // Yes to saving an untitled document, then cancelling its save-as
        // dialog, must not go on to clear the text.
        FileCommandsFixture f;
        f.type(QStringLiteral("precious"));
        f.prompts.queueAnswer(Answer::Yes);
        // The Yes leads into the save-as dialog of the untitled text, and that dialog's cancel is
        // queued here.
        f.prompts.queueCancelDialog();
        f.commands->actnewExecute();
        QCOMPARE(f.active()->text(), QStringLiteral("precious"));
        QVERIFY(f.active()->isDocumentModified());
    }

    // --- Save, Save As, Save All ------------------------------------------

    void saveAsOfUntitledAndCancel()
    {
        FileCommandsFixture f;
        f.type(QStringLiteral("text"));
        // Saving an untitled text goes through the save-as dialog. Cancelling it leaves the text
        // unnamed and modified, and writes no settings file.
        f.prompts.queueCancelDialog();
        f.commands->actFileSaveExecute();
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Save);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer sous"));
        QVERIFY(f.active()->isDocumentModified());
        QCOMPARE(f.documents.CurrentFileName(), QString());
        QVERIFY(!QFile::exists(f.settingsFile()));

        const QString path = f.documentPath(QStringLiteral("new.pas"));
        f.prompts.queueSave(path);
        f.commands->actFileSaveExecute();
        // The file gains a final line break that the editor text "text" lacks, and its path
        // becomes both the slot's file and the first recent entry.
        QCOMPARE(f.readFile(path), QByteArray("text\n"));
        QCOMPARE(f.documents.CurrentFileName(), path);
        QCOMPARE(f.documents.slotFile(0), path);
        QCOMPARE(f.ini("Recents", "r1"), path);
    }

    void saveAllWalksTheSlots()
    {
        FileCommandsFixture f;
        const QString one = f.writeDocument(QStringLiteral("one.pas"), "1\n");
        f.documents.switchToSlot(1);
        f.open(one);
        f.type(QStringLiteral("x"));
        f.documents.switchToSlot(3);
        f.type(QStringLiteral("three"));
        f.documents.switchToSlot(0);
        f.prompts.takeAsked();

        QList<int> shown;
        connect(&f.documents, &DocumentSlots::shownSlotChanged, this, [&](int i) { shown << i; });
        // Only slot 3, modified and untitled, asks a question; slot 1, modified but with a file,
        // is written without one.
        f.prompts.queueCancelDialog(); // the save-as dialog of slot 3
        f.commands->actfilesaveallExecute();
        QCOMPARE(f.readFile(one), QByteArray("x1\n"));
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Save);
        QCOMPARE(f.documents.CurrentSlot(), 0);
        // The walk shows all five slots in turn, modified or not, then shows slot 0 again, the
        // slot that was active before.
        QCOMPARE(shown, (QList<int>{0, 1, 2, 3, 4, 0}));
        QVERIFY(!f.documents.commandStates().saveAll);
        QVERIFY(!f.documents.editor(1)->isDocumentModified());
        QVERIFY(f.documents.editor(3)->isDocumentModified());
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
        FileCommandsFixture f;
        const QString other = f.writeDocument(QStringLiteral("other.pas"), "other\n");
        const QString doc = f.writeDocument(QStringLiteral("doc.pas"), "old\n");
        // Both files go into slot 0 with doc.pas last, so doc.pas is recent entry r1 and other.pas
        // is r2.
        f.open(other);
        f.open(doc);
        f.type(QStringLiteral("x"));
        f.prompts.takeAsked();

        f.prompts.queueAnswer(answer);
        // Cancel ends at the save prompt, so no open reply is queued for it.
        if (answer != Answer::Cancel) {
            // The recent item presets the dialog to its file; the open
            // dialog is given the file.
            f.prompts.queueOpen(fromRecentItem ? QString() : other);
        }
        if (fromRecentItem)
            f.item("r2")->trigger();
        else
            f.commands->actFileOpenExecute();

        const auto asked = f.prompts.takeAsked();
        // Every queued reply is used: the open dialog is asked for exactly when the answer is not
        // Cancel.
        QCOMPARE(f.prompts.pendingReplies(), 0);
        QCOMPARE(asked.size(), answer == Answer::Cancel ? 1 : 2);
        QCOMPARE(asked[0].kind, Kind::Confirm);
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer les modifications dans  doc.pas ?\r\n Edit 0 "));
        // Only Yes writes the typed "x" into doc.pas.
        QCOMPARE(f.readFile(doc), answer == Answer::Yes ? QByteArray("xold\n") : QByteArray("old\n"));
        if (answer == Answer::Cancel) {
            QCOMPARE(f.active()->text(), QStringLiteral("xold\n"));
            QCOMPARE(f.documents.CurrentFileName(), doc);
            QVERIFY(f.active()->isDocumentModified());
            return;
        }
        QCOMPARE(asked[1].kind, Kind::Open);
        QCOMPARE(f.active()->text(), QStringLiteral("other\n"));
        QCOMPARE(f.documents.CurrentFileName(), other);
        // A freshly loaded document is not modified, whatever the slot held.
        QVERIFY(!f.active()->isDocumentModified());
        QVERIFY(!f.documents.status().modified);
        QVERIFY(!f.documents.commandStates().save);
    }

    void openSetsHighlighterTabAndCommands()
    {
        FileCommandsFixture f;
        const QString rc = f.writeDocument(QStringLiteral("app.rc"), "#define X 1\n");
        f.open(rc);
        QCOMPARE(f.prompts.takeAsked().size(), 1); // only the dialog
        QCOMPARE(f.active()->text(), QStringLiteral("#define X 1\n"));
        QVERIFY(!f.active()->isDocumentModified());
        // A .rc file takes the C syntax and the resource tab, and allows compiling but not
        // compiling and running. The .pas file below takes Pascal, the compiler tab and both
        // commands.
        QCOMPARE(f.active()->highlighter(), SlotEditor::Highlighter::CSyntax);
        QCOMPARE(f.results.tab, ResultsPane::Tab::Resource);
        QVERIFY(f.documents.commandStates().compile);
        QVERIFY(!f.documents.commandStates().compileAndRun);
        QCOMPARE(f.prompts.lastOpenState.title, QStringLiteral("Ouvrir"));

        const QString pas = f.writeDocument(QStringLiteral("p.pas"), "begin end.\n");
        f.open(pas);
        QCOMPARE(f.active()->highlighter(), SlotEditor::Highlighter::Pascal);
        QCOMPARE(f.results.tab, ResultsPane::Tab::Compiler);
        QVERIFY(f.documents.commandStates().compileAndRun);
    }

    void readOnlyBoxSetsTheMarkAndNewKeepsIt()
    {
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("p.pas"), "begin end.\n");
        // The second argument ticks the read-only box of the open dialog. The mark survives New on
        // the same slot, and only a later open with the box clear removes it.
        f.open(path, true);
        QVERIFY(f.active()->isReadOnly());
        f.commands->actnewExecute();
        QVERIFY(f.active()->isReadOnly());
        f.open(path, false);
        QVERIFY(!f.active()->isReadOnly());
    }

    void givenFileIsOfferedInTheOpenDialog()
    {
        // The command-line file's way in (tests/window tests the arguments).
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("essai.pas"), "begin end.\n");
        // The empty reply accepts the file that the dialog was preset to.
        f.prompts.queueOpen(QString());
        f.commands->OpenGivenFile(path);
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Open);
        // The question names the file by its bare name, while the dialog's title carries its full
        // path.
        QCOMPARE(asked[0].text, QStringLiteral("Voulez vous ouvrir essai.pas?"));
        QCOMPARE(asked[0].title, path);
        // The given file is offered with filter 4; after the open, the dialog state goes back to
        // filter 1.
        QCOMPARE(f.prompts.lastOpenState.filterIndex, 4);
        QCOMPARE(f.documents.CurrentSlot(), 0);
        QCOMPARE(f.documents.CurrentFileName(), path);
        QCOMPARE(f.active()->text(), QStringLiteral("begin end.\n"));
        QCOMPARE(f.ini("Recents", "r1"), path);
        // The next open uses the first filter again.
        QCOMPARE(f.commands->openDialogState().filterIndex, 1);

        f.commands->actnewExecute();
        // A file that does not exist is reported with an information message and no dialog, which
        // leaves the slot emptied by New unnamed.
        f.commands->OpenGivenFile(f.documentPath(QStringLiteral("missing.pas")));
        const auto missing = f.prompts.takeAsked();
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing[0].kind, Kind::Inform);
        QCOMPARE(missing[0].text, QStringLiteral("Impossible d'ouvrir ce fichier"));
        QCOMPARE(f.documents.CurrentFileName(), QString());
    }

    void dropOffersTheFirstFileOnly()
    {
        FileCommandsFixture f;
        const QStringList files = {f.writeDocument(QStringLiteral("a.pas"), "a\n"),
                                   f.writeDocument(QStringLiteral("b.pas"), "b\n"),
                                   f.writeDocument(QStringLiteral("c.pas"), "c\n")};
        f.documents.switchToSlot(2);
        f.type(QStringLiteral("unsaved"));
        // One No is queued for the modified untitled slot 2, then the open dialog reply, which
        // concerns the first dropped file only.
        f.prompts.queueAnswer(Answer::No);
        f.prompts.queueOpen(QString());
        f.commands->HandleDroppedFiles(files);
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        // On a drop, the untitled slot is asked about in a different wording than on New, with its
        // number after "l'Edit".
        QCOMPARE(asked[0].text, QStringLiteral("Enregistrer ce nouveau fichier ?\r\ncontenu dans l'Edit  2"));
        QCOMPARE(asked[1].kind, Kind::Open);
        QCOMPARE(asked[1].title, files[0]);
        QCOMPARE(f.active()->text(), QStringLiteral("a\n"));
        QCOMPARE(f.documents.slotFile(2), files[0]);
    }

    void dropThenCancelLeavesTheSlotEmpty()
    {
        FileCommandsFixture f;
        const QString earlier = f.writeDocument(QStringLiteral("earlier.pas"), "e\n");
        f.open(earlier);
        // The settings bytes are kept before the drop, to show that a drop cancelled in its dialog
        // writes no settings.
        const QByteArray settings = f.readFile(f.settingsFile());
        f.prompts.queueCancelDialog();
        f.commands->HandleDroppedFiles({f.writeDocument(QStringLiteral("a.pas"), "a\n")});
        // The slot held earlier.pas before; after the drop's dialog is cancelled it is empty and
        // unnamed.
        QCOMPARE(f.active()->text(), QString());
        QCOMPARE(f.documents.CurrentFileName(), QString());
        QCOMPARE(f.readFile(f.settingsFile()), settings);

        // Cancel in the save prompt ignores the drop.
        f.type(QStringLiteral("keep"));
        f.prompts.takeAsked();
        // Cancel at the save prompt ends the drop with only that question asked and the text kept.
        f.prompts.queueAnswer(Answer::Cancel);
        f.commands->HandleDroppedFiles({f.documentPath(QStringLiteral("a.pas"))});
        QCOMPARE(f.prompts.takeAsked().size(), 1);
        QCOMPARE(f.active()->text(), QStringLiteral("keep"));
    }

    void deletedRecentFileLeavesTheSlot()
    {
        FileCommandsFixture f;
        const QString gone = f.writeDocument(QStringLiteral("gone.pas"), "g\n");
        f.open(gone);
        f.commands->actnewExecute();
        f.type(QStringLiteral("current"));
        // The file is removed after it entered the recent list as r1.
        QFile::remove(gone);
        f.prompts.takeAsked();
        f.item("r1")->trigger();
        // The missing file is reported at once, with no save prompt about the modified text, which
        // stays in its slot unnamed.
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("Impossible d'ouvrir ce fichier"));
        QCOMPARE(f.active()->text(), QStringLiteral("current"));
        QCOMPARE(f.documents.CurrentFileName(), QString());
    }

    // --- Recent files and the settings file --------------------------------

    void firstRunThenFirstOpen()
    {
        FileCommandsFixture f;
        QVERIFY(!QFile::exists(f.settingsFile()));
        QVERIFY(f.visibleRecentCaptions().isEmpty());
        QVERIFY(!f.item("r0")->isVisible());
        const QString path = f.writeDocument(QStringLiteral("essai.pas"), "x\n");
        f.open(path);
        // The first open writes the whole settings file: the language, the count 1, r1, and r2 to
        // r9 empty.
        QCOMPARE(f.ini("Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QCOMPARE(f.ini("Nombre", "total"), QStringLiteral("1"));
        QCOMPARE(f.ini("Recents", "r1"), path);
        for (int n = 2; n <= 9; ++n)
            QCOMPARE(f.ini("Recents", qPrintable(QStringLiteral("r%1").arg(n))), QString());
        // Each caption is "-&", the entry's number, a blank and the path; the & makes the digit
        // the item's shortcut.
        QCOMPARE(f.visibleRecentCaptions(), QStringList{QStringLiteral("-&1 ") + path});
        QVERIFY(f.item("N4")->isVisible());
        QVERIFY(f.item("r0")->isVisible());
        QCOMPARE(f.item("r0")->text(), QStringLiteral("E&ffacer l'historique"));

        // A new run shows the same list, and reopening keeps the order.
        f.restart();
        // restart reads the list back from the settings file.
        QCOMPARE(f.visibleRecentCaptions(), QStringList{QStringLiteral("-&1 ") + path});
    }

    void tenFilesKeepNineAndCaseCounts()
    {
        FileCommandsFixture f;
        QStringList paths;
        for (int i = 0; i < 10; ++i) {
            paths << f.writeDocument(QStringLiteral("f%1.pas").arg(i), "x\n");
            f.open(paths.last());
        }
        // Ten opens keep nine entries, newest first: entry(n) is paths[10 - n]. So entry 1 is
        // f9.pas, entry 9 is f1.pas, and f0.pas has dropped out.
        QCOMPARE(f.ini("Nombre", "total"), QStringLiteral("9"));
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(f.recentFiles->entry(n), paths[10 - n]);

        // Reopening a listed file changes neither the list nor the file.
        const QByteArray before = f.readFile(f.settingsFile());
        // Reopening f5.pas, which is already listed, rewrites nothing and does not move it to the
        // top.
        f.open(paths[5]);
        QCOMPARE(f.readFile(f.settingsFile()), before);
        QCOMPARE(f.recentFiles->entry(1), paths[9]);

        // Names differing in case alone are two entries.
        const QString upper = f.writeDocument(QStringLiteral("F9.pas"), "y\n");
        // "F9.pas" and "f9.pas" differ only in case, so they are two entries, with the newer one
        // on top.
        f.open(upper);
        QCOMPARE(f.recentFiles->entry(1), upper);
        QCOMPARE(f.recentFiles->entry(2), paths[9]);
    }

    void clearHistory()
    {
        FileCommandsFixture f;
        const QString a = f.writeDocument(QStringLiteral("a.pas"), "a\n");
        const QString b = f.writeDocument(QStringLiteral("b.pas"), "b\n");
        f.open(a);
        f.open(b);
        // With b.pas open in the active slot, clearing the history keeps its entry alone.
        f.item("r0")->trigger();
        QCOMPARE(f.recentFiles->RecentCount(), 1);
        QCOMPARE(f.visibleRecentCaptions(), QStringList{QStringLiteral("-&1 ") + b});

        // After New no file is open, so clearing empties the list, hides r0 and N4, writes a count
        // of 0 and removes r1.
        f.commands->actnewExecute();
        f.item("r0")->trigger();
        QCOMPARE(f.recentFiles->RecentCount(), 0);
        QVERIFY(f.visibleRecentCaptions().isEmpty());
        QVERIFY(!f.item("r0")->isVisible());
        QVERIFY(!f.item("N4")->isVisible());
        QCOMPARE(f.ini("Nombre", "total"), QStringLiteral("0"));
        QCOMPARE(f.ini("Recents", "r1"), QString());
    }

    void handEditedCounts_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("captions");
        // A count of 2 with only r1 written shows a second item that has a number and no path.
        QTest::newRow("count above the entries written shows bare items")
            << QByteArray("[Nombre]\ntotal=2\n[Recents]\nr1=/x/a.pas\n") << QStringList{"-&1 /x/a.pas", "-&2 "};
        // Nine empty strings stand for nine items of any caption; only their number is compared.
        QTest::newRow("count above nine keeps nine") << QByteArray("[Nombre]\ntotal=40\n") << QStringList(9, QString());
        QTest::newRow("negative count shows nothing")
            << QByteArray("[Nombre]\ntotal=-3\n[Recents]\nr1=/x/a.pas\n") << QStringList{};
        QTest::newRow("count that is no number")
            << QByteArray("[Nombre]\ntotal=two\n[Recents]\nr1=/x/a.pas\n") << QStringList{};
        // An & in a path is doubled in the caption, so Qt shows it rather than making a shortcut
        // of it.
        QTest::newRow("ampersand in a path shows literally")
            << QByteArray("[Nombre]\ntotal=1\n[Recents]\nr1=/x/R&D.pas\n") << QStringList{"-&1 /x/R&&D.pas"};
    }
    void handEditedCounts()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, captions);
        FileCommandsFixture f;
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
        file.close();
        // restart reads the hand-written settings, as at the start of a run.
        f.restart();
        const QStringList shown = f.visibleRecentCaptions();
        if (captions.size() == 9 && captions.first().isEmpty())
            QCOMPARE(shown.size(), 9);
        else
            QCOMPARE(shown, captions);
    }

    void languageChoiceSurvivesASave()
    {
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("p.pas"), "x\n");
        f.open(path);
        // The language is changed in memory only. The save of the already listed p.pas writes no
        // settings, so the file keeps fr.lang until SaveSettings writes the list and the language
        // together.
        f.language.setFile(QStringLiteral("en.lang"));
        f.type(QStringLiteral("y"));
        f.commands->actFileSaveExecute(); // already listed: nothing written
        QCOMPARE(f.ini("Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QVERIFY(f.recentFiles->SaveSettings()); // as the quit does
        QCOMPARE(f.ini("Langue", "LngEnCours"), QStringLiteral("en.lang"));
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
        // An empty expected result means the file must come back byte for byte as it was written.
        if (saved.isEmpty())
            saved = bytes;
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("doc.pas"), bytes);
        f.open(path);
        // Marking the document modified without typing makes the save write the text as it was
        // read, windows-1252 bytes and CRLF breaks included.
        f.active()->setDocumentModified(true);
        // The command states are refreshed so that the save command sees the flag set just above.
        f.documents.refreshStatus();
        QVERIFY(f.documents.commandStates().save);
        f.commands->actFileSaveExecute();
        QVERIFY(!f.active()->isDocumentModified());
        QCOMPARE(f.readFile(path), saved);
    }

    void accentedWindows1252TextShowsAsTyped()
    {
        FileCommandsFixture f;
        f.open(f.writeDocument(QStringLiteral("w.pas"), "caf\xE9\n"));
        // The windows-1252 byte \xE9 shows as é.
        QCOMPARE(f.active()->text(), QStringLiteral("café\n"));
        f.type(QStringLiteral("à"));
        // The text is written back in windows-1252: the typed à becomes the single byte \xE0
        // before "caf\xE9\n".
        f.commands->actFileSaveExecute();
        QCOMPARE(f.readFile(f.documentPath(QStringLiteral("w.pas"))),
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
        // € and é both have windows-1252 bytes, \x80 and \xE9, so the save asks nothing.
        QTest::newRow("euro and accents fit: no question") << "actFileSave" << QStringLiteral("€é") << Answer::Yes
                                                           << QByteArray("\x80\xE9"
                                                                         "caf\xE9\r\n");
        for (const char* command : {"actFileSave", "actfilesaveall", "AskSaveAll"}) {
            // A Yes saves the whole text as UTF-8: the arrow as three bytes and the é already
            // there as \xC3\xA9, with the CRLF kept.
            QTest::addRow("%s, arrow, Yes: saved as UTF-8", command) << command << QStringLiteral("→") << Answer::Yes
                                                                     << QByteArray("\xE2\x86\x92"
                                                                                   "caf\xC3\xA9\r\n");
            QTest::addRow("%s, alpha, No: nothing written", command)
                << command << QStringLiteral("α") << Answer::No << unchanged;
        }
        QTest::newRow("Cancel: nothing written") << "actFileSave" << QStringLiteral("α") << Answer::Cancel << unchanged;
        // A character beyond the Basic Multilingual Plane is asked about like one inside it.
        QTest::newRow("beyond the BMP asks too") << "actFileSave" << QStringLiteral("😀") << Answer::No << unchanged;
    }

    void characterOutsideWindows1252AsksForUtf8()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(Answer, answer);
        QFETCH(QByteArray, written);
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("w.pas"), "caf\xE9\r\n");
        f.open(path);
        f.type(typed);
        f.prompts.takeAsked();

        // Derived from the expected bytes: only the first row writes windows-1252 without a
        // question. Every other row either leaves the file unchanged or writes bytes starting with
        // the arrow's first UTF-8 byte.
        const bool fits = written != QByteArray("caf\xE9\r\n") && !written.startsWith("\xE2");
        const bool quitting = command == QLatin1String("AskSaveAll");
        // When quitting, the save prompt for the modified file comes first and is answered Yes;
        // the encoding question comes second.
        if (quitting)
            f.prompts.queueAnswer(Answer::Yes); // save the changes
        if (!fits)
            f.prompts.queueAnswer(answer);
        // A No to the encoding question makes AskSaveAll return false, which stops the quit with
        // the text unsaved.
        if (quitting)
            QCOMPARE(f.commands->AskSaveAll(), answer == Answer::Yes);
        else if (command == QLatin1String("actfilesaveall"))
            f.commands->actfilesaveallExecute();
        else
            f.commands->actFileSaveExecute();

        QCOMPARE(f.prompts.pendingReplies(), 0);
        const auto asked = f.prompts.takeAsked();
        if (!fits) {
            QCOMPARE(asked.last().kind, Kind::Confirm);
            QVERIFY(asked.last().text.startsWith(QStringLiteral("Ce document contient des caractères")));
            // The question ends with the file's name on a line of its own.
            QVERIFY(asked.last().text.endsWith(QStringLiteral("\r\nw.pas")));
        } else {
            QVERIFY(asked.isEmpty());
        }
        QCOMPARE(f.readFile(path), written);
        // The document is clean after a save that fit or after a Yes, and stays modified
        // otherwise.
        const bool saved = fits || answer == Answer::Yes;
        QCOMPARE(f.active()->isDocumentModified(), !saved);

        if (saved && !fits) {
            // From then on the document is UTF-8: the next save asks nothing.
            f.type(QStringLiteral("α"));
            f.commands->actFileSaveExecute();
            QVERIFY(f.prompts.takeAsked().isEmpty());
            // The caret sits after the arrow typed at offset 0, which takes 3 bytes in UTF-8, so
            // the α goes in at byte 3 as \xCE\xB1.
            QCOMPARE(f.readFile(path), QByteArray(written).insert(3, "\xCE\xB1"));
        }
    }

    void savedBlanksNeverComeBackAsAChange()
    {
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("t.pas"), "first\nsecond\n");
        f.open(path);
        QTest::keyClick(f.active(), Qt::Key_End);
        f.type(QStringLiteral(" :=   "));
        f.commands->actFileSaveExecute(); // the caret is still on the line
        // The save drops the three trailing blanks although the caret is still on that line.
        QCOMPARE(f.readFile(path), QByteArray("first :=\nsecond\n"));
        QTest::keyClick(f.active(), Qt::Key_Down);
        // Once the caret leaves the line, the editor drops the blanks too, without counting as a
        // modification. So neither the status, the save command nor AskSaveAll sees a change.
        QTRY_COMPARE(f.active()->text(), QStringLiteral("first :=\nsecond\n"));
        QVERIFY(!f.active()->isDocumentModified());
        QVERIFY(!f.documents.status().modified);
        QVERIFY(!f.documents.commandStates().save);
        f.prompts.takeAsked();
        QVERIFY(f.commands->AskSaveAll());
        QVERIFY(f.prompts.asked().isEmpty());
    }

    void saveThroughALinkWritesTheTarget()
    {
        FileCommandsFixture f;
        const QString target = f.writeDocument(QStringLiteral("target.pas"), "old\n");
        // The target is made readable and writable by its owner and readable by its group, and the
        // save through the link must keep that mode.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const QString link = f.documentPath(QStringLiteral("link.pas"));
        QVERIFY(QFile::link(target, link));
        f.open(link);
        f.type(QStringLiteral("new "));
        f.commands->actFileSaveExecute();
        // The link itself stays a link, so the write went to its target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(f.readFile(target), QByteArray("new old\n"));
        // The mask 0x7077 keeps the owner, group and other bits of QFile::Permissions. It drops
        // the 0x0700 bits for the current user, which depend on who runs the check rather than on
        // the file's mode.
        QCOMPARE(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // --- Failures ----------------------------------------------------------

    void saveThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("where");
        // The three names cannot be created as files: a missing folder, a plain file used as a
        // folder, and an existing folder used as the name.
        QTest::newRow("folder does not exist") << "missing/sub/p.pas";
        QTest::newRow("folder is a file") << "plain.txt/p.pas";
        QTest::newRow("name is a folder") << "afolder";
    }
    void saveThatCannotBeWritten()
    {
        QFETCH(QString, where);
        FileCommandsFixture f;
        f.writeDocument(QStringLiteral("plain.txt"), "plain\n");
        QDir(f.documentPath(QString())).mkdir(QStringLiteral("afolder"));
        const QString original = f.writeDocument(QStringLiteral("orig.pas"), "orig\n");
        f.open(original);
        f.type(QStringLiteral("edit "));
        f.prompts.takeAsked();
        const QString target = f.documentPath(where);
        f.prompts.queueSave(target);
        f.commands->ActFileSaveAsExecute();
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        // After the save-as dialog comes the error naming the target. The slot keeps orig.pas as
        // its file, stays modified, and orig.pas keeps its bytes.
        QCOMPARE(asked[1].kind, Kind::Error);
        QVERIFY2(asked[1].text.contains(target), qPrintable(asked[1].text));
        QCOMPARE(f.documents.CurrentFileName(), original);
        QVERIFY(f.active()->isDocumentModified());
        QCOMPARE(f.readFile(original), QByteArray("orig\n"));
    }

    // The disk refusing each step of a save (the folder made read-only
    // between the question and the write, a full disk, an I/O error at the
    // flush or the rename): the error names the file and the system's reason,
    // the text stays in the editor and modified, the file keeps its bytes;
    // the same save goes through once the disk takes it again.
    void saveRefusedByTheDisk_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("folder made read-only") << int(WriteFaults::Step::Create) << EACCES;
        QTest::newRow("disk full") << int(WriteFaults::Step::Write) << ENOSPC;
        QTest::newRow("I/O error at the flush") << int(WriteFaults::Step::Sync) << EIO;
        QTest::newRow("I/O error at the rename") << int(WriteFaults::Step::Rename) << EIO;
    }
    void saveRefusedByTheDisk()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("prog.pas"), "begin\nend.\n");
        f.open(path);
        f.type(QStringLiteral("x := 1;\n"));
        f.prompts.takeAsked();
        // Makes the chosen step of a write to prog.pas fail with the given errno.
        WriteFaults::inject(WriteFaults::Step(step), error, QStringLiteral("prog.pas"));
        QVERIFY(!f.commands->actFileSaveExecute());
        // Cleared right after the failing save, so that the retry below goes through.
        WriteFaults::clear();
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Error);
        // The error shows the path with native separators, along with the system's reason for the
        // errno.
        QVERIFY2(asked[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(asked[0].text));
        QVERIFY2(asked[0].text.contains(FileReplace::systemReason(error)), qPrintable(asked[0].text));
        QCOMPARE(f.active()->text(), QStringLiteral("x := 1;\nbegin\nend.\n"));
        QVERIFY(f.active()->isDocumentModified());
        QCOMPARE(f.readFile(path), QByteArray("begin\nend.\n"));
        // The failed write leaves no file beside prog.pas whose name starts with it.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("prog.pas*")}, QDir::Files),
                 QStringList{QStringLiteral("prog.pas")});

        // The same save, now that the disk takes it, writes the edit and clears the modified mark.
        QVERIFY(f.commands->actFileSaveExecute());
        QCOMPARE(f.readFile(path), QByteArray("x := 1;\nbegin\nend.\n"));
        QVERIFY(!f.active()->isDocumentModified());
    }

    // The settings file refused (a full disk) when an open writes the recent
    // files: said, the old settings file whole, the document opened.
    void settingsRefusedByTheDisk()
    {
        FileCommandsFixture f;
        // The settings are written once first, so there is a file whose bytes the refused write
        // must keep.
        QVERIFY(f.recentFiles->SaveSettings());
        const QByteArray before = f.readFile(f.settingsFile());
        const QString path = f.writeDocument(QStringLiteral("s.pas"), "text\n");
        f.prompts.takeAsked();
        // Only writes to the settings file's name fail; the document itself opens normally.
        WriteFaults::inject(WriteFaults::Step::Write, ENOSPC, QFileInfo(f.settingsFile()).fileName());
        f.open(path);
        WriteFaults::clear();
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2); // the open dialog, then the error
        QCOMPARE(asked[1].kind, Kind::Error);
        QCOMPARE(asked[1].text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());
        QCOMPARE(f.readFile(f.settingsFile()), before);
        QCOMPARE(f.active()->text(), QStringLiteral("text\n"));
    }

    void saveToAnImmutableFile()
    {
        FileCommandsFixture f;
        const QString path = f.writeDocument(QStringLiteral("locked.pas"), "locked\n");
        // chattr +i makes the file immutable; where that command fails, the slot is skipped.
        if (QProcess::execute(QStringLiteral("chattr"), {"+i", path}) != 0)
            QSKIP("chattr +i is not available here");
        f.open(path);
        f.type(QStringLiteral("x"));
        f.commands->actFileSaveExecute();
        // The flag is taken off before any check, so a failing check does not leave an immutable
        // file behind.
        QProcess::execute(QStringLiteral("chattr"), {"-i", path});
        QCOMPARE(f.prompts.asked().last().kind, Kind::Error);
        QVERIFY(f.active()->isDocumentModified());
        QCOMPARE(f.readFile(path), QByteArray("locked\n"));
    }

    void saveOnAFullDisk()
    {
        FileCommandsFixture f;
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
        f.open(path);
        // 200 KiB of text cannot fit on the 64 KiB mount.
        f.active()->setText(QString(200 * 1024, QLatin1Char('x')));
        f.commands->actFileSaveExecute();
        // The file is read before the unmount, which takes it away, and the unmount comes before
        // the checks.
        const QByteArray after = f.readFile(path);
        QProcess::execute(QStringLiteral("umount"), {mount});
        QCOMPARE(f.prompts.asked().last().kind, Kind::Error);
        QCOMPARE(after, QByteArray("small\n"));
        QVERIFY(f.active()->isDocumentModified());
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
        FileCommandsFixture f;
        const QString mine = f.writeDocument(QStringLiteral("mine.pas"), "mine\n");
        f.open(mine);
        f.type(QStringLiteral("edit "));
        // The folder row makes a directory at that name; the vanished row leaves the name with no
        // file at all.
        QString bad = f.documentPath(what);
        if (what == QLatin1String("folder"))
            QDir().mkpath(bad);
        f.prompts.takeAsked();
        // The No to saving the edit lets the open go ahead, so the failed open must leave the edit
        // in place.
        f.prompts.queueAnswer(Answer::No); // keep the edit unsaved for now
        f.open(bad);
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.last().kind, Kind::Error);
        QVERIFY(asked.last().text.contains(bad));
        // The failed open leaves the slot's file name and text as they were.
        QCOMPARE(f.documents.CurrentFileName(), mine);
        QCOMPARE(f.documents.slotFile(0), mine);
        QCOMPARE(f.active()->text(), QStringLiteral("edit mine\n"));
        // A later save writes the slot's own file, never the bad name.
        f.commands->actFileSaveExecute();
        QCOMPARE(f.readFile(mine), QByteArray("edit mine\n"));
    }

    void settingsWriteFailureIsReported()
    {
        FileCommandsFixture f;
        // A folder in place of the settings file makes every settings write fail.
        QDir().mkpath(f.settingsFile()); // a folder where the file should be
        QVERIFY(!f.recentFiles->SaveSettings());
        const auto asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Error);
        QCOMPARE(asked[0].text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());

        // Saving a new file: written, but the document stays modified.
        f.type(QStringLiteral("x"));
        const QString path = f.documentPath(QStringLiteral("s.pas"));
        f.prompts.queueSave(path);
        // The new file is written; then the recent list write is refused again and reported as an
        // error.
        f.commands->actFileSaveExecute();
        QCOMPARE(f.readFile(path), QByteArray("x\n"));
        QCOMPARE(f.prompts.asked().last().kind, Kind::Error);
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
