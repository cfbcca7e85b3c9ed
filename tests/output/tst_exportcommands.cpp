// The three export commands over a real editor: the save dialog as the
// save-as command left it, the extension rule, the empty document, asking
// before a file named with the added extension or an open document's file is
// replaced, and writes that fail without touching an existing file.
#include "CommandFixture.h"
#include "OutputTestSupport.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cerrno>

using namespace OutputTest;
using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {

enum class Command { Html, Rtf, Tex };

// Runs the controller handler that matches `command`, as choosing the menu item would, so each
// data-driven test covers all three export formats with the same body.
void trigger(CommandFixture& f, Command command)
{
    switch (command) {
    case Command::Html:
        f.controller->mnuhtmlClick();
        break;
    case Command::Rtf:
        f.controller->mnuRtfClick();
        break;
    case Command::Tex:
        f.controller->mnuTexClick();
        break;
    }
}

// Gives the bytes an exported file of each format begins with. The tests use them to tell a fresh
// export apart from whatever the chosen path held before, such as "old" or a Pascal source.
QByteArray signatureOf(Command command)
{
    return command == Command::Html ? "<!DOCTYPE html" : command == Command::Rtf ? "{\\rtf1" : "\\documentclass";
}

// Keeps only the kind of each recorded prompt, in the order asked, so a test can check the whole
// question sequence at once, e.g. {Save, Confirm} for the dialog followed by a replace question.
QList<Kind> kinds(const QList<ScriptedPrompts::Asked>& asked)
{
    QList<Kind> result;
    for (const auto& question : asked)
        result << question.kind;
    return result;
}

// A small non-empty program with LF breaks. Tests compare the editor's text with it after a
// command to show that exporting reads the document and never edits it.
const QByteArray Source = "program P;\nbegin\n  writeln('x');\nend.\n";

} // namespace

// Needed so QTest data columns can hold Command values; addColumn<Command> and QFETCH rely on this
// metatype.
Q_DECLARE_METATYPE(Command)

class tst_ExportCommands : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a name picked in the dialog and the name actually written. An extension is
    // added only when the last path component has none; otherwise the name is kept as picked,
    // whatever its extension.
    void chosenNameAndExtension_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("html: a name without extension gets .html") << Command::Html << "prog"
                                                                   << "prog.html";
        QTest::newRow("rtf: a name without extension gets .rtf") << Command::Rtf << "prog"
                                                                 << "prog.rtf";
        QTest::newRow("tex: a name without extension gets .tex") << Command::Tex << "prog"
                                                                 << "prog.tex";
        QTest::newRow("html: .htm is kept") << Command::Html << "page.htm"
                                            << "page.htm";
        QTest::newRow("rtf: any other extension is kept") << Command::Rtf << "notes.txt"
                                                          << "notes.txt";
        // The folder part "my.dir" has a dot but "prog" has none, so ".tex" is still appended.
        QTest::newRow("tex: a dot in a folder name is no extension") << Command::Tex << "my.dir/prog"
                                                                     << "my.dir/prog.tex";
    }

    void chosenNameAndExtension()
    {
        QFETCH(Command, command);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        CommandFixture f;
        // The folder must exist for the "my.dir/prog" row to be writable at all.
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("my.dir")));
        f.load(Source, f.path(QStringLiteral("prog.pas")));
        f.prompts.queueSave(f.path(chosen));
        trigger(f, command);

        // Only the dialog appears: no file existed under the written name, so there is no replace
        // question.
        QCOMPARE(kinds(f.prompts.asked()), QList<Kind>{Kind::Save});
        QVERIFY2(readFile(f.path(written)).startsWith(signatureOf(command)), qPrintable(written));
        // Nothing else is written and the document stays as it was.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size()
                     + QDir(f.path("my.dir")).entryList(QDir::Files).size(),
                 1);
        // The export must not touch the document: same text, not marked modified, and no
        // activeDocumentEdited signal counted by the fixture.
        QCOMPARE(f.editor->utf8Text(), Source);
        QVERIFY(!f.editor->isDocumentModified());
        QCOMPARE(f.changes, 0);
        // The dialog keeps the name as chosen, for its next use.
        QCOMPARE(f.saveDialog.fileName, f.path(chosen));
    }

    // The dialog state is shared with save-as. The export opens it with the title and name that
    // save-as left, not a title of its own.
    void dialogShowsWhatTheSaveAsCommandLeft()
    {
        CommandFixture f;
        f.load(Source, f.path(QStringLiteral("prog.pas")));
        f.saveDialog.title = QStringLiteral("Enregistrer sous");
        f.saveDialog.fileName = f.path(QStringLiteral("prog.pas"));
        // Cancelling ends the command before any write. prog.pas was never created here and still
        // reads as empty, since readFile gives an empty array for a missing file.
        f.prompts.queueCancelDialog();
        f.controller->mnuhtmlClick();
        QCOMPARE(f.prompts.lastSaveState.title, QStringLiteral("Enregistrer sous"));
        QCOMPARE(f.prompts.lastSaveState.fileName, f.path(QStringLiteral("prog.pas")));
        QCOMPARE(kinds(f.prompts.asked()), QList<Kind>{Kind::Save});
        QCOMPARE(readFile(f.path(QStringLiteral("prog.pas"))), QByteArray());
    }

    void exportOverAnOpenDocumentsFileAsksFirst_data()
    {
        // Slot 0, the active one, holds prog.pas; slot 2 holds page.html;
        // link.pas is a symbolic link to prog.pas.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("written"); // the file the export goes to
        QTest::addColumn<int>("slot");        // the slot whose file that is
        // With No or Cancel the existing file keeps its bytes; only Yes writes the export over it.
        QTest::newRow("no keeps the source as it was") << "prog.pas" << Answer::No << "prog.pas" << 0;
        QTest::newRow("cancel keeps it too") << "prog.pas" << Answer::Cancel << "prog.pas" << 0;
        QTest::newRow("yes writes it and leaves the document to save") << "prog.pas" << Answer::Yes << "prog.pas" << 0;
        // link.pas resolves to prog.pas, so writing to the link counts as writing slot 0's file.
        // The question still names the link path as picked.
        QTest::newRow("a link to the source is the source") << "link.pas" << Answer::No << "link.pas" << 0;
        // "page" has no extension, so the target becomes page.html, which is slot 2's file. The
        // open-document check must therefore run after the extension is added.
        QTest::newRow("the name with the added extension is another slot's file")
            << "page" << Answer::Yes << "page.html" << 2;
    }

    void exportOverAnOpenDocumentsFileAsksFirst()
    {
        // After a save-as the dialog proposes the document's own file, and
        // Enter takes it: the export must not silently put HTML where the
        // source was while the editor says there is nothing to save.
        QFETCH(QString, chosen);
        QFETCH(Answer, answer);
        QFETCH(QString, written);
        QFETCH(int, slot);
        CommandFixture f;
        const QByteArray page = "<p>page</p>\n";
        // The files are put on disk and read through loadFile so each slot records a real
        // fingerprint; f.load would leave an empty one.
        QVERIFY(writeFile(f.path("prog.pas"), Source));
        QVERIFY(writeFile(f.path("page.html"), page));
        QVERIFY(QFile::link(f.path("prog.pas"), f.path("link.pas")));
        // Each read as a real load does, keeping what its file was.
        QVERIFY(f.documents.loadFile(2, f.path("page.html"), DocumentSlots::OpenElsewhere::Refuse).loaded());
        QVERIFY(f.documents.loadFile(0, f.path("prog.pas"), DocumentSlots::OpenElsewhere::Refuse).loaded());
        // The target's bytes before the export, used to show that No and Cancel leave them exactly
        // as they were.
        const QByteArray before = readFile(f.path(written));

        // The dialog starts on the chosen name and the empty scripted answer goes with it, as when
        // Enter accepts the proposed name.
        f.saveDialog.fileName = f.path(chosen);
        f.prompts.queueSave(QString());
        f.prompts.queueAnswer(answer);
        f.controller->mnuhtmlClick();

        const auto asked = f.prompts.asked();
        // Exactly two questions, although the target exists: the open-document question takes the
        // place of the plain "already exists" one.
        QCOMPARE(kinds(asked), (QList<Kind>{Kind::Save, Kind::Confirm}));
        QCOMPARE(asked.at(1).text,
                 QStringLiteral("Le fichier \"%1\" est celui du document ouvert dans l'Edit %2 : "
                                "l'exportation remplacerait son texte sur le disque. Le remplacer "
                                "quand même ? Le document sera alors marqué modifié, pour être "
                                "enregistré de nouveau.")
                     .arg(f.path(written))
                     .arg(slot));
        // No is the default, so pressing Enter on this question keeps the file.
        QCOMPARE(asked.at(1).defaultAnswer, Answer::No);
        // Only Yes counts as replacing; Cancel ends the same way as No.
        const bool replaced = answer == Answer::Yes;
        QCOMPARE(readFile(f.path(written)).startsWith("<!DOCTYPE html"), replaced);
        if (!replaced)
            QCOMPARE(readFile(f.path(written)), before);
        // The texts stay in the editors; the one whose file was replaced is
        // to be saved, and Save all (with Save for the active one) says so.
        QCOMPARE(f.editor->utf8Text(), Source);
        QCOMPARE(f.documents.editor(2)->utf8Text(), page);
        QCOMPARE(f.documents.editor(slot)->isDocumentModified(), replaced);
        QCOMPARE(f.documents.commandStates().saveAll, replaced);
        // Save follows the active slot 0 only. When slot 2's file is replaced, Save stays off
        // while Save all turns on.
        QCOMPARE(f.documents.commandStates().save, replaced && slot == 0);
        // Picks the other loaded slot: a slot of 0 gives 2, and 2 gives 0.
        QCOMPARE(f.documents.editor(2 - slot)->isDocumentModified(), false);
        // The export was this program's own write, asked for: the save that
        // follows must not take it for another program's change and ask again.
        QCOMPARE(checkDisk(f.documents.fingerprint(slot), f.path(written)).state, DiskState::Same);
    }

    void emptyDocumentWritesNothing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("html") << Command::Html;
        QTest::newRow("rtf") << Command::Rtf;
        QTest::newRow("tex") << Command::Tex;
    }

    void emptyDocumentWritesNothing()
    {
        QFETCH(Command, command);
        CommandFixture f;
        f.load(QByteArray());
        f.prompts.queueSave(f.path(QStringLiteral("out")));
        trigger(f, command);
        QCOMPARE(kinds(f.prompts.asked()), QList<Kind>{Kind::Save});
        // No file at all, not even an empty one, yet the dialog was still shown first.
        QVERIFY(QDir(f.dir.path()).entryList(QDir::Files).isEmpty());
    }

    void untitledDocumentIsExportedWithTheSameTitle()
    {
        CommandFixture f;
        f.load(Source);
        // "untitled" has no extension, so the page goes to untitled.html. Its title is a fixed
        // caption, since there is no file name to use.
        f.prompts.queueSave(f.path(QStringLiteral("untitled")));
        f.controller->mnuhtmlClick();
        QVERIFY(readFile(f.path(QStringLiteral("untitled.html"))).contains("<title>Quillforge Source code</title>"));
    }

    void fileNamedWithTheAddedExtensionIsReplacedOnlyIfAllowed_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes replaces it") << Answer::Yes << true;
        QTest::newRow("no keeps it") << Answer::No << false;
        QTest::newRow("cancel keeps it") << Answer::Cancel << false;
    }

    void fileNamedWithTheAddedExtensionIsReplacedOnlyIfAllowed()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, replaced);
        CommandFixture f;
        f.load(Source);
        const QString existing = f.path(QStringLiteral("prog.html"));
        QVERIFY(writeFile(existing, "old"));
        // The dialog only saw "prog", which does not exist, so the command itself must ask before
        // replacing prog.html.
        f.prompts.queueSave(f.path(QStringLiteral("prog")));
        f.prompts.queueAnswer(answer);
        f.controller->mnuhtmlClick();
        const auto asked = f.prompts.asked();
        QCOMPARE(kinds(asked), (QList<Kind>{Kind::Save, Kind::Confirm}));
        // The question names the full path with the added extension, not the name as picked.
        QCOMPARE(asked.at(1).text,
                 QStringLiteral("Le fichier \"%1\" existe déjà. Voulez-vous le remplacer ?").arg(existing));
        QCOMPARE(readFile(existing).startsWith("<!DOCTYPE html"), replaced);
        if (!replaced)
            QCOMPARE(readFile(existing), QByteArray("old"));
    }

    void nameChosenWithItsExtensionIsNotAskedAgain()
    {
        // The save dialog itself asked about the name it returned.
        CommandFixture f;
        f.load(Source);
        const QString existing = f.path(QStringLiteral("prog.tex"));
        QVERIFY(writeFile(existing, "old"));
        // The picked name already ends in .tex, and the dialog has its own replace question, so
        // the command asks nothing more and writes straight over the file.
        f.prompts.queueSave(existing);
        f.controller->mnuTexClick();
        QCOMPARE(kinds(f.prompts.asked()), QList<Kind>{Kind::Save});
        QVERIFY(readFile(existing).startsWith("\\documentclass"));
    }

    // Refused by the file system, or by the disk at a step of the write
    // over an earlier export (which then stays as it was).
    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("step"); // -1: no failure injected
        QTest::addColumn<int>("error");
        // Nothing is injected: creating the file fails on its own, and the error column goes
        // unused.
        QTest::newRow("folder does not exist") << "missing/sub/out.html" << -1 << 0;
        // A directory occupies the chosen name, so no file can be created there.
        QTest::newRow("name is a folder") << "afolder.html" << -1 << 0;
        // A fault injected at the data write over old.html; Yes is needed first to get past the
        // replace question.
        QTest::newRow("disk full over an export") << "old.html" << int(WriteFaults::Step::Write) << ENOSPC;
        QTest::newRow("I/O error at the rename") << "old.html" << int(WriteFaults::Step::Rename) << EIO;
    }

    void failedWriteIsReported()
    {
        QFETCH(QString, chosen);
        QFETCH(int, step);
        QFETCH(int, error);
        CommandFixture f;
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("afolder.html")));
        QVERIFY(writeFile(f.path(QStringLiteral("old.html")), "old"));
        f.load(Source, f.path(QStringLiteral("prog.pas")));
        f.prompts.queueSave(f.path(chosen));
        // Lets the old.html rows go past the replace question, so the failure happens in the write
        // itself.
        f.prompts.queueAnswer(Answer::Yes); // replace the earlier export
        if (step >= 0)
            WriteFaults::inject(WriteFaults::Step(step), error, QStringLiteral(".html"));
        f.controller->mnuhtmlClick();
        // Cleared right after the command, so no later write in this process meets the fault.
        WriteFaults::clear();
        const auto asked = f.prompts.asked();
        QCOMPARE(asked.last().kind, Kind::Error);
        const QString prefix = QStringLiteral("Impossible de créer le fichier \"%1\". ")
                                   .arg(QDir::toNativeSeparators(f.path(chosen)));
        QVERIFY2(asked.last().text.startsWith(prefix), qPrintable(asked.last().text));
        // The reason given by the system must follow the fixed prefix.
        QVERIFY2(asked.last().text.size() > prefix.size(), "the system's reason follows");
        if (step >= 0)
            QCOMPARE(asked.last().text.mid(prefix.size()), FileReplace::systemReason(error));
        // In every row, including a failed rename, the earlier export keeps its bytes.
        QCOMPARE(readFile(f.path(QStringLiteral("old.html"))), QByteArray("old"));
        QCOMPARE(f.editor->utf8Text(), Source);
        QVERIFY(!f.editor->isDocumentModified());
    }

    void fullDiskLeavesTheExistingFile()
    {
        CommandFixture f;
        const QString mount = f.path(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mount));
        // Mounting needs privileges the test may lack; without them the test is skipped, not
        // failed.
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount}) != 0)
            QSKIP("mounting a tmpfs is not allowed here");
        const QString existing = mount + QStringLiteral("/big.html");
        const bool written = writeFile(existing, "old");
        QByteArray big;
        // 8000 lines of 17 bytes make 136000 bytes of source, more than twice the 64 KiB file
        // system, so the HTML cannot fit.
        for (int i = 0; i < 8000; ++i)
            big += "x := 'a string';\n";
        f.load(big);
        f.prompts.queueSave(existing);
        f.controller->mnuhtmlClick();
        // Read before unmounting, since the tmpfs and its file vanish with the mount.
        const QByteArray after = readFile(existing);
        // Unmounted before any check, so a failing check cannot leave the mount behind.
        QProcess::execute(QStringLiteral("umount"), {mount});
        QVERIFY(written);
        QCOMPARE(f.prompts.asked().last().kind, Kind::Error);
        QCOMPARE(after, QByteArray("old"));
    }
};

// Creates the application object the widgets need and runs each private slot, with every data row.
QTEST_MAIN(tst_ExportCommands)
#include "tst_exportcommands.moc"
