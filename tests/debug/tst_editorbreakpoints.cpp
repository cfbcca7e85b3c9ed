// The editors' breakpoints without gdb: discs toggled in real editors,
// placed in a scripted target that moves or refuses lines as gdb does
// (measured: a line without code goes to the next one with code; a line past
// the end is refused with "No line N in file"), and the problems told in
// one message through scripted prompts.
#include "debug/EditorBreakpoints.h"

#include "documents/DocumentSlots.h"
#include "documents/EditorMarkers.h"
#include "documents/SlotEditor.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A run's gdb as EditorBreakpoints sees it: inserts wait until answered.
class ScriptedTarget : public BreakpointTarget {
public:
    struct Insert {
        QString file;
        int line;
        std::function<void(const PlacedBreakpoint&, const QString&)> done;
    };

    void insertBreakpoint(const QString& file, int line, bool,
                          std::function<void(const PlacedBreakpoint&, const QString&)> done) override
    {
        asked.append(line);
        m_waiting.append({file, line, std::move(done)});
    }
    void deleteBreakpoint(int number) override { deleted.append(number); }

    void answerAll()
    {
        const QList<Insert> waiting = std::exchange(m_waiting, {});
        for (const Insert& insert : waiting) {
            const int number = m_nextNumber++;
            if (insert.line > lastCodeLine)
                insert.done({}, QStringLiteral("No line %1 in file \"prog.pas\".").arg(insert.line));
            else
                insert.done({number, insert.file, movesTo.value(insert.line, insert.line)}, QString());
        }
    }

    QHash<int, int> movesTo; // 1-based lines without code -> where gdb puts them
    int lastCodeLine = 1000;
    QList<int> asked; // 1-based lines, in the order asked
    QList<int> deleted;

private:
    QList<Insert> m_waiting;
    int m_nextNumber = 1;
};

const QByteArray Program = "program prog;\n" // 1
                           "var\n"           // 2
                           "  i: Integer;\n" // 3
                           "begin\n"         // 4
                           "  i := 1;\n"     // 5
                           "  i := 2;\n"     // 6
                           "  i := 3;\n"     // 7
                           "end.\n"          // 8
                           "{ notes }\n"     // 9
                           "{ more }\n";     // 10

class Fixture {
public:
    Fixture()
    {
        ApplyLanguage(nullptr, {}, texts, programDir.path() + u'/', QStringLiteral("fr.lang"));
        documents.loadDocument(0, docs.filePath(QStringLiteral("prog.pas")), Program, DocumentFormat{},
                               FileFingerprint{});
    }
    SlotEditor* editor() const { return documents.editor(0); }
    // The 1-based lines with a disc, from the editor's markers.
    QList<int> discs() const
    {
        QList<int> lines;
        for (int line = editor()->markerFindNext(0, 1 << EditorMarker::Breakpoint); line >= 0;
             line = editor()->markerFindNext(line + 1, 1 << EditorMarker::Breakpoint))
            lines.append(line + 1);
        return lines;
    }
    void toggle(int line) { breakpoints.toggle(editor(), line - 1); }

    QTemporaryDir programDir;
    QTemporaryDir docs;
    QWidget window;
    DocumentSlots documents{&window};
    ScriptedPrompts prompts;
    TextTable texts;
    EditorBreakpoints breakpoints{documents, prompts, texts};
    ScriptedTarget gdb;
};

} // namespace

class tst_EditorBreakpoints : public QObject {
    Q_OBJECT
private slots:
    void placing_data()
    {
        QTest::addColumn<bool>("attachedFirst"); // toggled during a run, or before it starts
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<QList<int>>("discs");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QString>("told");

        for (const bool attachedFirst : {false, true}) {
            const char* const when = attachedFirst ? " (during a run)" : " (before a run)";
            QTest::addRow("a line with code keeps its disc%s", when)
                << attachedFirst << QList<int>{5} << QList<int>{5} << QList<int>{} << QString();
            QTest::addRow("a line without code: the disc moves to the next with code%s", when)
                << attachedFirst << QList<int>{3} << QList<int>{5} << QList<int>{} << QString();
            QTest::addRow("moved onto another disc: one disc stays%s", when)
                << attachedFirst << QList<int>{5, 3} << QList<int>{5} << QList<int>{2} << QString();
            QTest::addRow("lines past the end lose their discs, told in one message%s", when)
                << attachedFirst << QList<int>{5, 9, 10} << QList<int>{5} << QList<int>{}
                << QStringLiteral("Point d'arrêt impossible à la ligne 9 : No line 9 in file \"prog.pas\".\n"
                                  "Point d'arrêt impossible à la ligne 10 : No line 10 in file \"prog.pas\".");
        }
    }

    void placing()
    {
        QFETCH(bool, attachedFirst);
        QFETCH(QList<int>, toggled);
        QFETCH(QList<int>, discs);
        QFETCH(QList<int>, deleted);
        QFETCH(QString, told);
        Fixture f;
        f.gdb.movesTo = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
        f.gdb.lastCodeLine = 8;
        if (attachedFirst)
            f.breakpoints.attach(f.gdb);
        for (const int line : std::as_const(toggled))
            f.toggle(line);
        QCOMPARE(f.discs().size(), toggled.size());
        if (!attachedFirst) {
            QVERIFY(f.gdb.asked.isEmpty());
            f.breakpoints.attach(f.gdb);
        }
        QCOMPARE(f.gdb.asked.size(), toggled.size());
        f.gdb.answerAll();
        QCOMPARE(f.discs(), discs);
        QCOMPARE(f.gdb.deleted, deleted);
        QCOMPARE(f.breakpoints.lines(f.editor()).size(), discs.size());
        QTest::qWait(0);
        if (told.isEmpty()) {
            QVERIFY(f.prompts.asked().isEmpty());
        } else {
            QCOMPARE(f.prompts.asked().size(), 1);
            QCOMPARE(f.prompts.asked().first().kind, ScriptedPrompts::Kind::Inform);
            QCOMPARE(f.prompts.asked().first().text, told);
        }
    }

    // The disc moves with its line as the text is edited, and gdb is given
    // the line where it stands at the start of a run.
    void aDiscFollowsItsLine()
    {
        Fixture f;
        f.toggle(5);
        f.editor()->setCaretLineAndByteColumn(1, 1);
        f.editor()->insert(QStringLiteral("{ a }\n{ b }\n"));
        QCOMPARE(f.discs(), QList<int>{7});
        f.breakpoints.attach(f.gdb);
        QCOMPARE(f.gdb.asked, QList<int>{7});
    }

    // Taking a disc off: the breakpoint goes from gdb too, also when gdb
    // answers only after it went; after the run, gdb's numbers are forgotten
    // and answers of that run are ignored.
    void takingOffAndDetaching()
    {
        Fixture f;
        f.breakpoints.attach(f.gdb);
        f.toggle(5);
        f.gdb.answerAll();
        f.toggle(5);
        QCOMPARE(f.gdb.deleted, QList<int>{1});
        QVERIFY(f.discs().isEmpty());

        f.toggle(6);
        f.toggle(6); // before gdb's answer
        f.gdb.answerAll();
        QCOMPARE(f.gdb.deleted, (QList<int>{1, 2}));

        f.toggle(7);
        f.gdb.movesTo = {{7, 8}};
        f.breakpoints.detach();
        f.gdb.answerAll(); // the run is over: nothing moves
        QCOMPARE(f.discs(), QList<int>{7});
        f.toggle(7);
        QCOMPARE(f.gdb.deleted, (QList<int>{1, 2}));
        QVERIFY(f.discs().isEmpty());
    }

    // Another text in the slot takes the discs with it; a click in the
    // symbol margin toggles a disc in a Pascal document only.
    void discsBelongToTheirText()
    {
        Fixture f;
        f.toggle(5);
        f.editor()->loadUtf8(Program);
        QVERIFY(f.discs().isEmpty());
        f.breakpoints.attach(f.gdb);
        QVERIFY(f.gdb.asked.isEmpty());
        f.breakpoints.detach();

        emit f.editor()->marginClicked(SlotEditor::SymbolMargin, 4, Qt::NoModifier);
        QCOMPARE(f.discs(), QList<int>{5});
        emit f.editor()->marginClicked(SlotEditor::FoldMargin, 5, Qt::NoModifier);
        QCOMPARE(f.discs(), QList<int>{5});
        emit f.editor()->marginClicked(SlotEditor::SymbolMargin, 4, Qt::NoModifier);
        QVERIFY(f.discs().isEmpty());
        f.documents.renameSlot(0, f.docs.filePath(QStringLiteral("settings.ini")));
        emit f.editor()->marginClicked(SlotEditor::SymbolMargin, 4, Qt::NoModifier);
        QVERIFY(f.discs().isEmpty());
    }
};

QTEST_MAIN(tst_EditorBreakpoints)
#include "tst_editorbreakpoints.moc"
