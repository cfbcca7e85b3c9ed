// Reopening the last session's documents from what the settings file holds,
// over a real documents model and real files: each in its slot at its caret
// line, and what a settings file written by an older run, edited by hand or
// outlived by its files may hold instead.
#include "FileCommandsFixture.h"

#include "documents/Session.h"

#include <QDir>
#include <QTest>

using Kind = ScriptedPrompts::Kind;

namespace {

// The documents the rows name, in the documents folder; "gone.pas" is never
// written and "folder.pas" is a folder.
const QByteArray SixLines = "l1\nl2\nl3\nl4\nl5\nl6\n";
const QByteArray TwoLines = "x\ny\n";

// Pads a row's names with empty strings, which stand for untitled slots, up to
// DocumentSlots::SlotCount, so a row only names its leading slots. A longer list is not shortened.
QStringList fiveSlots(const QStringList& names)
{
    QStringList files = names;
    while (files.size() < DocumentSlots::SlotCount)
        files << QString();
    return files;
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void restore_data()
    {
        QTest::addColumn<QStringList>("files"); // recorded per slot, empty for untitled
        QTest::addColumn<QList<int>>("lines");  // recorded caret lines
        // The shown slot is kept as text so that rows can write an out-of-range value or a
        // non-number into the settings file exactly as given.
        QTest::addColumn<QString>("active");    // the recorded slot shown, as written
        QTest::addColumn<bool>("freeSlotWanted");
        QTest::addColumn<QStringList>("expectedFiles");
        QTest::addColumn<QList<int>>("expectedCarets"); // for the slots holding a file
        QTest::addColumn<int>("expectedShown");
        QTest::addColumn<QStringList>("expectedMissing");

        const QList<int> ones{1, 1, 1, 1, 1};
        QTest::newRow("each file in its slot at its caret line")
            << fiveSlots({"a.pas", "", "b.pas"}) << QList<int>{3, 1, 5, 1, 1} << "2" << false
            << fiveSlots({"a.pas", "", "b.pas"}) << QList<int>{3, 1, 5, 1, 1} << 2 << QStringList{};
        QTest::newRow("a file that is gone is skipped and named")
            << fiveSlots({"a.pas", "gone.pas", "b.pas"}) << QList<int>{2, 4, 1, 1, 1} << "0" << false
            << fiveSlots({"a.pas", "", "b.pas"}) << QList<int>{2, 1, 1, 1, 1} << 0 << QStringList{"gone.pas"};
        QTest::newRow("a folder in place of a file is skipped and named")
            << fiveSlots({"", "folder.pas"}) << ones << "1" << false << fiveSlots({}) << ones << 0
            << QStringList{"folder.pas"};
        // Caret lines are 1-based and are clamped into the file: 40 becomes 3 here, and -5 becomes
        // 1 in the next row.
        QTest::newRow("a caret line past the end of a shorter file goes to its last line")
            << fiveSlots({"short.pas"}) << QList<int>{40, 1, 1, 1, 1} << "0" << false << fiveSlots({"short.pas"})
            << QList<int>{3, 1, 1, 1, 1} << 0 << QStringList{};
        QTest::newRow("a caret line below the first goes to the first")
            << fiveSlots({"a.pas"}) << QList<int>{-5, 1, 1, 1, 1} << "0" << false << fiveSlots({"a.pas"}) << ones << 0
            << QStringList{};
        // A shown slot is 0-based and clamped into 0..SlotCount-1, so 9 becomes 4 and -3 becomes
        // 0. A value that is not a number falls back to 0.
        QTest::newRow("a slot shown past the last is the last")
            << fiveSlots({"a.pas", "", "", "", "b.pas"}) << ones << "9" << false
            << fiveSlots({"a.pas", "", "", "", "b.pas"}) << ones << 4 << QStringList{};
        QTest::newRow("a slot shown below the first is the first")
            << fiveSlots({"", "a.pas"}) << ones << "-3" << false << fiveSlots({"", "a.pas"}) << ones << 0
            << QStringList{};
        QTest::newRow("a slot shown that is no number is the first")
            << fiveSlots({"", "a.pas"}) << ones << "two" << false << fiveSlots({"", "a.pas"}) << ones << 0
            << QStringList{};
        // When a file is about to be offered, the first untitled slot (2) is shown instead of the
        // recorded 0, so the new file has somewhere to go.
        QTest::newRow("a file about to be offered: the first untitled slot is shown")
            << fiveSlots({"a.pas", "b.pas"}) << ones << "0" << true << fiveSlots({"a.pas", "b.pas"}) << ones << 2
            << QStringList{};
        // The same file may sit in two slots. With no untitled slot left, the recorded slot 3 is
        // shown.
        QTest::newRow("a file about to be offered and no untitled slot: the slot recorded")
            << QStringList{"a.pas", "b.pas", "short.pas", "a.pas", "b.pas"} << ones << "3" << true
            << QStringList{"a.pas", "b.pas", "short.pas", "a.pas", "b.pas"} << ones << 3 << QStringList{};
        // "4" is recorded, but with no documents opened, slot 0 is shown.
        QTest::newRow("nothing recorded opens nothing")
            << fiveSlots({}) << ones << "4" << false << fiveSlots({}) << ones << 0 << QStringList{};
    }

    void restore()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, lines);
        QFETCH(QString, active);
        QFETCH(bool, freeSlotWanted);
        QFETCH(QStringList, expectedFiles);
        QFETCH(QList<int>, expectedCarets);
        QFETCH(int, expectedShown);
        QFETCH(QStringList, expectedMissing);

        FileCommandsFixture f;
        f.writeDocument(QStringLiteral("a.pas"), SixLines);
        f.writeDocument(QStringLiteral("b.pas"), SixLines);
        f.writeDocument(QStringLiteral("short.pas"), TwoLines);
        // "folder.pas" exists as a directory, so restore has to tell a path that exists apart from
        // a readable file.
        QVERIFY(QDir().mkpath(f.documentPath(QStringLiteral("folder.pas"))));
        // An empty name maps to an empty path, so untitled slots are written as empty File entries
        // and compare equal to slotFile() of an untitled slot.
        auto path = [&](const QString& name) { return name.isEmpty() ? QString() : f.documentPath(name); };
        IniFile ini(f.settingsFile());
        // The [Session] keys File<n> and Line<n> use the 0-based slot number, while the values of
        // Line<n> are 1-based lines.
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
            QVERIFY(ini.writeString(QStringLiteral("Session"), QStringLiteral("File%1").arg(slot), path(files[slot])));
            QVERIFY(ini.writeInteger(QStringLiteral("Session"), QStringLiteral("Line%1").arg(slot), lines[slot]));
        }
        QVERIFY(ini.writeString(QStringLiteral("Session"), QStringLiteral("Active"), active));

        // The returned list holds the skipped paths in slot order, and the test compares it in
        // that order.
        const QStringList missing = Session::restore(f.settings, f.documents, *f.commands, f.prompts, f.texts,
                                                     freeSlotWanted);

        QStringList missingPaths;
        for (const QString& name : expectedMissing)
            missingPaths << path(name);
        QCOMPARE(missing, missingPaths);
        for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
            QCOMPARE(f.documents.slotFile(slot), path(expectedFiles[slot]));
            if (expectedFiles[slot].isEmpty()) {
                QVERIFY(f.documents.editor(slot)->text().isEmpty());
                continue;
            }
            QCOMPARE(f.documents.editor(slot)->text().toUtf8(),
                     expectedFiles[slot] == QLatin1String("short.pas") ? TwoLines : SixLines);
            QCOMPARE(f.documents.editor(slot)->caretLine(), expectedCarets[slot]);
            // Opening a file and placing its caret must not mark the document as modified.
            QVERIFY(!f.documents.editor(slot)->isDocumentModified());
        }
        // The shown slot, the current slot and the current file name must all agree after
        // restoring.
        QCOMPARE(f.documents.shownSlot(), expectedShown);
        QCOMPARE(f.documents.CurrentSlot(), expectedShown);
        QCOMPARE(f.documents.CurrentFileName(), path(expectedFiles[expectedShown]));

        // One message names every file skipped; none when nothing was.
        const auto asked = f.prompts.takeAsked();
        if (missingPaths.isEmpty()) {
            QVERIFY(asked.isEmpty());
        } else {
            // Exactly one Inform prompt is shown: the "session_manque" text, a blank line, then
            // the skipped paths one per line.
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked.first().kind, Kind::Inform);
            QCOMPARE(asked.first().text,
                     f.texts.value({"erreur", "session_manque"}) + QStringLiteral("\n\n")
                         + missingPaths.join(QLatin1Char('\n')));
        }
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
