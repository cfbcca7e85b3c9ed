// The documents model's operations on a slot over real editors and real
// files: a file that cannot be loaded leaves the slot exactly as it was and
// says why (vanished, unreadable, held by another slot, which is named); a
// load sets every field of the slot, picks the highlighter from the name and
// signals the status once, as do clearing, renaming and marking saved.
#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

using Outcome = DocumentSlots::FileLoad::Outcome;
using OpenElsewhere = DocumentSlots::OpenElsewhere;
using Operation = std::function<void(DocumentSlots&)>;

// Returns true only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Slot 0 holds before.pas, modified; slot 1 holds held.pas.
struct Bed {
    // Members are built in the order declared, so the window exists before DocumentSlots takes its
    // address, and the model is destroyed first.
    QTemporaryDir dir;
    QWidget window;
    DocumentSlots documents{&window};

    QString path(const QString& name) const { return dir.filePath(name); }

    bool setUp()
    {
        // before.pas uses CR LF, which the failed-load test later checks is still the slot's
        // recorded line break.
        if (!writeFile(path(QStringLiteral("before.pas")), "before\r\n")
            || !writeFile(path(QStringLiteral("held.pas")), "held\n"))
            return false;
        if (!documents.loadFile(1, path(QStringLiteral("held.pas")), OpenElsewhere::Refuse).loaded()
            || !documents.loadFile(0, path(QStringLiteral("before.pas")), OpenElsewhere::Refuse).loaded())
            return false;
        documents.editor(0)->append(QStringLiteral("typed"));
        // The model is told of the edit, so the modified state and command states it reports
        // include the typed text before the tests take their snapshots.
        documents.activeDocumentChanged();
        return true;
    }
};

} // namespace

using MakeInFolder = std::function<bool(const Bed&)>;

// These registrations let the enums and function objects travel in QTest data columns.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(OpenElsewhere)
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(MakeInFolder)
Q_DECLARE_METATYPE(SlotEditor::Highlighter)

class tst_DocumentSlots : public QObject {
    Q_OBJECT

private slots:
    void aFileThatCannotBeLoadedLeavesTheSlotAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Outcome>("outcome");
        // otherSlot is -1 whenever no other slot holds the file.
        QTest::addColumn<int>("otherSlot");
        // Each made in the bed's folder before the load.
        QTest::addColumn<MakeInFolder>("make");

        QTest::newRow("a file that is not there vanished")
            << "gone.pas" << Outcome::Vanished << -1 << MakeInFolder([](const Bed&) { return true; });
        QTest::newRow("a link to nothing vanished")
            << "dangling.pas" << Outcome::Vanished << -1 << MakeInFolder([](const Bed& bed) {
                   // QFile::link makes dangling.pas a symbolic link to a file that does not exist.
                   return QFile::link(bed.path(QStringLiteral("nowhere.pas")),
                                      bed.path(QStringLiteral("dangling.pas")));
               });
        QTest::newRow("a folder is unreadable")
            << "folder.pas" << Outcome::Unreadable << -1
            << MakeInFolder([](const Bed& bed) { return QDir(bed.dir.path()).mkdir(QStringLiteral("folder.pas")); });
        QTest::newRow("another slot's file is refused and that slot named")
            << "held.pas" << Outcome::OpenElsewhere << 1 << MakeInFolder([](const Bed&) { return true; });
        QTest::newRow("another slot's file by a link to it is refused too")
            << "link.pas" << Outcome::OpenElsewhere << 1 << MakeInFolder([](const Bed& bed) {
                   // The link path differs from held.pas, yet the load is refused, so the check
                   // follows the link to the file slot 1 holds.
                   return QFile::link(bed.path(QStringLiteral("held.pas")), bed.path(QStringLiteral("link.pas")));
               });
    }

    void aFileThatCannotBeLoadedLeavesTheSlotAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(Outcome, outcome);
        QFETCH(int, otherSlot);
        QFETCH(MakeInFolder, make);
        Bed bed;
        QVERIFY(bed.setUp());
        QVERIFY(make(bed));
        DocumentSlots& documents = bed.documents;
        SlotEditor* editor = documents.editor(0);
        // Everything the slot shows is recorded first, so the checks below can prove a failed load
        // changed none of it.
        const QByteArray text = editor->utf8Text();
        const FileFingerprint fingerprint = documents.fingerprint(0);
        const DocumentCommandStates states = documents.commandStates();
        QSignalSpy statuses(&documents, &DocumentSlots::statusChanged);
        QSignalSpy fingerprints(&documents, &DocumentSlots::fileFingerprintChanged);

        const DocumentSlots::FileLoad result = documents.loadFile(0, bed.path(name), OpenElsewhere::Refuse);

        QCOMPARE(result.outcome, outcome);
        QVERIFY(!result.loaded());
        QCOMPARE(result.otherSlot, otherSlot);
        if (outcome == Outcome::OpenElsewhere)
            QVERIFY(result.errorText.isEmpty());
        else
            QVERIFY2(result.errorText.contains(QDir::toNativeSeparators(bed.path(name))), qPrintable(result.errorText));
        QCOMPARE(editor->utf8Text(), text);
        QVERIFY(editor->isDocumentModified());
        QCOMPARE(documents.slotFile(0), bed.path(QStringLiteral("before.pas")));
        QCOMPARE(documents.CurrentFileName(), bed.path(QStringLiteral("before.pas")));
        QCOMPARE(documents.format(0).lineBreak, QByteArray("\r\n"));
        QCOMPARE(documents.fingerprint(0), fingerprint);
        QCOMPARE(documents.commandStates(), states);
        // No signal of either kind may be emitted by a failed load.
        QCOMPARE(statuses.count(), 0);
        QCOMPARE(fingerprints.count(), 0);
    }

    void whatALoadSaysOfAnotherSlotHoldingTheFile_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OpenElsewhere>("policy");
        QTest::addColumn<int>("otherSlot");

        // LoadAgain loads the file into slot 0 anyway, but the result still names slot 1 as
        // holding it too.
        QTest::newRow("another slot's file loaded again names that slot")
            << 0 << "held.pas" << OpenElsewhere::LoadAgain << 1;
        // A slot reloading its own file is not refused, even under Refuse.
        QTest::newRow("the slot's own file is not another slot's") << 1 << "held.pas" << OpenElsewhere::Refuse << -1;
        QTest::newRow("a file no slot holds") << 0 << "free.pas" << OpenElsewhere::Refuse << -1;
    }

    void whatALoadSaysOfAnotherSlotHoldingTheFile()
    {
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(OpenElsewhere, policy);
        QFETCH(int, otherSlot);
        Bed bed;
        QVERIFY(bed.setUp());
        QVERIFY(writeFile(bed.path(QStringLiteral("free.pas")), "free\n"));

        const DocumentSlots::FileLoad result = bed.documents.loadFile(slot, bed.path(name), policy);

        QVERIFY(result.loaded());
        QCOMPARE(result.otherSlot, otherSlot);
        QCOMPARE(bed.documents.slotFile(slot), bed.path(name));
        QFile file(bed.path(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(bed.documents.editor(slot)->utf8Text(), file.readAll());
        QVERIFY(!bed.documents.editor(slot)->isDocumentModified());
        // The stored fingerprint must match one taken fresh from the file, both the hash and the
        // stamp.
        const std::optional<FileFingerprint> disk = FileFingerprint::ofFile(bed.path(name));
        QVERIFY(disk);
        QCOMPARE(bed.documents.fingerprint(slot).sha256, disk->sha256);
        QVERIFY(bed.documents.fingerprint(slot).stamp == disk->stamp);
    }

    void aLoadPicksTheHighlighterFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SlotEditor::Highlighter>("highlighter");
        QTest::addColumn<bool>("compileAndRun");

        // The extension is matched regardless of case, so "ICONS.RC" gets the C highlighter too.
        QTest::newRow("a resource script") << "icons.rc" << SlotEditor::Highlighter::CSyntax << false;
        QTest::newRow("a resource script in capitals") << "ICONS.RC" << SlotEditor::Highlighter::CSyntax << false;
        QTest::newRow("a Pascal unit") << "unit1.pas" << SlotEditor::Highlighter::Pascal << true;
        // A document with no name is treated as Pascal.
        QTest::newRow("an untitled text") << "" << SlotEditor::Highlighter::Pascal << true;
    }

    void aLoadPicksTheHighlighterFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(SlotEditor::Highlighter, highlighter);
        QFETCH(bool, compileAndRun);
        QWidget window;
        DocumentSlots documents(&window);
        // From the other kind first, so that every row changes it.
        documents.loadDocument(0,
                               highlighter == SlotEditor::Highlighter::Pascal ? QStringLiteral("/w/a.rc")
                                                                              : QStringLiteral("/w/a.pas"),
                               "x\n", DocumentFormat{}, FileFingerprint{});
        QSignalSpy statuses(&documents, &DocumentSlots::statusChanged);

        documents.loadDocument(0, name, "begin end.\n", DocumentFormat{}, FileFingerprint{});

        QCOMPARE(documents.editor(0)->highlighter(), highlighter);
        QCOMPARE(documents.editor(0)->utf8Text(), QByteArray("begin end.\n"));
        QCOMPARE(documents.CurrentFileName(), name);
        // Compile stays on for both kinds; only Compile and Run depends on the highlighter.
        QVERIFY(documents.commandStates().compile);
        QCOMPARE(documents.commandStates().compileAndRun, compileAndRun);
        // Exactly one status signal per load, carrying the new file name.
        QCOMPARE(statuses.count(), 1);
        QCOMPARE(statuses.at(0).at(0).value<DocumentStatus>().fileName, name);
    }

    void eachOperationSetsItsFieldsAndSignalsOnce_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fingerprintNull");
        QTest::addColumn<bool>("save");

        const DocumentFormat utf8;
        FileFingerprint written;
        // An arbitrary 32-byte hash, different from the one given at the read, so the fingerprint
        // that ends up stored can be told apart.
        written.sha256 = QByteArray(32, '\x22');
        QTest::newRow("clearing leaves an untitled empty text")
            << Operation([](DocumentSlots& d) { d.clearSlot(0); }) << "" << false << true << false;
        QTest::newRow("renaming keeps the text and its mark")
            << Operation([](DocumentSlots& d) { d.renameSlot(0, QStringLiteral("/w/new.pas")); }) << "/w/new.pas"
            << true << false << true;
        // markWritten records the new format and fingerprint; markSaved then clears the modified
        // mark.
        QTest::newRow("marking saved clears the mark") << Operation([utf8, written](DocumentSlots& d) {
            d.markWritten(0, utf8, written);
            d.markSaved(0);
        }) << "/w/old.pas" << false << false << false;
    }

    void eachOperationSetsItsFieldsAndSignalsOnce()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, fileName);
        QFETCH(bool, modified);
        QFETCH(bool, fingerprintNull);
        QFETCH(bool, save);
        QWidget window;
        DocumentSlots documents(&window);
        FileFingerprint read;
        read.sha256 = QByteArray(32, '\x11');
        // The slot starts as a modified windows-1252, CR LF document with a non-null fingerprint,
        // so each operation has something to change.
        documents.loadDocument(0, QStringLiteral("/w/old.pas"), "old\r\n",
                               DocumentFormat{TextEncoding::Windows1252, "\r\n"}, read);
        documents.editor(0)->append(QStringLiteral("typed"));
        documents.activeDocumentChanged();
        QSignalSpy statuses(&documents, &DocumentSlots::statusChanged);

        operation(documents);

        QCOMPARE(documents.slotFile(0), fileName);
        QCOMPARE(documents.CurrentFileName(), fileName);
        QCOMPARE(documents.editor(0)->isDocumentModified(), modified);
        QCOMPARE(documents.fingerprint(0).isNull(), fingerprintNull);
        QCOMPARE(documents.commandStates().save, save);
        QCOMPARE(statuses.count(), 1);
        // The single status signal carries the same file name and modified state the slot now
        // reports.
        QCOMPARE(statuses.at(0).at(0).value<DocumentStatus>().fileName, fileName);
        QCOMPARE(statuses.at(0).at(0).value<DocumentStatus>().modified, modified);
    }

    // Another slot than the active one changes without taking the command
    // states or CurrentFileName with it.
    void anOperationOnAnotherSlotLeavesTheActiveOnesStates()
    {
        QWidget window;
        DocumentSlots documents(&window);
        documents.loadDocument(0, QStringLiteral("/w/active.pas"), "a\n", DocumentFormat{}, FileFingerprint{});
        const DocumentCommandStates states = documents.commandStates();

        // Slot 3 is loaded with a resource script, which would switch Compile and Run off if it
        // reached the active slot's command states.
        documents.loadDocument(3, QStringLiteral("/w/other.rc"), "b\n", DocumentFormat{}, FileFingerprint{});
        documents.clearSlot(3);

        QCOMPARE(documents.CurrentSlot(), 0);
        QCOMPARE(documents.CurrentFileName(), QStringLiteral("/w/active.pas"));
        QCOMPARE(documents.commandStates(), states);
        // The snapshot itself has Compile and Run on, so a leak from slot 3's resource script
        // would show up in the comparison.
        QVERIFY(states.compileAndRun);
    }
};

QTEST_MAIN(tst_DocumentSlots)
#include "tst_documentslots.moc"
