// What DocumentSymbols keeps of each slot's text: always what the text is
// now, whether the reading was done in the background before a change, is
// still under way, or not started.
#include "documents/DocumentSlots.h"
#include "documents/DocumentSymbols.h"
#include "documents/SlotEditor.h"

#include <QTest>
#include <QWidget>

namespace {

QStringList routineNames(const DocumentSymbols::Parsed& parsed)
{
    QStringList names;
    for (const PascalSymbols::Routine& routine : parsed.symbols.routines())
        names << routine.name;
    return names;
}

// A program of `count` routines R0, R1...: long enough that reading it takes a while.
QByteArray program(int count)
{
    QByteArray text = "program p;\n";
    for (int i = 0; i < count; ++i)
        text += "procedure R" + QByteArray::number(i) + ";\nvar x: Integer;\nbegin\n  x := " + QByteArray::number(i)
            + ";\nend;\n";
    return text + "begin\nend.\n";
}

} // namespace

class tst_DocumentSymbols : public QObject {
    Q_OBJECT

private slots:
    void followsTheText_data()
    {
        QTest::addColumn<int>("waitMs"); // after the first text, before the change
        QTest::newRow("changed before any background reading") << 0;
        QTest::newRow("changed while a background reading is under way") << DocumentSymbols::IdleMs + 5;
        QTest::newRow("changed after a background reading ended") << DocumentSymbols::IdleMs * 4;
    }

    void followsTheText()
    {
        QFETCH(int, waitMs);
        QWidget window;
        DocumentSlots documents(&window);
        DocumentSymbols symbols(documents);
        SlotEditor* editor = documents.editor(2);
        editor->loadUtf8(program(20000));
        QTest::qWait(waitMs);
        editor->setCursorPosition(1, 0);
        editor->insert(QStringLiteral("procedure Added;\nbegin\nend;\n"));
        const auto parsed = symbols.of(2);
        QCOMPARE(parsed->text, editor->utf8Text());
        QCOMPARE(routineNames(*parsed).first(), QStringLiteral("Added"));
        QCOMPARE(parsed->symbols.routines().size(), std::size_t(20001));
        // Kept while the text stays as it is; the other slots are apart.
        QCOMPARE(symbols.of(2), parsed);
        QVERIFY(symbols.of(0)->symbols.routines().empty());
    }

    void readInTheBackgroundWhenIdle()
    {
        QWidget window;
        DocumentSlots documents(&window);
        DocumentSymbols symbols(documents);
        SlotEditor* editor = documents.editor(0);
        editor->loadUtf8(program(3));
        QTest::qWait(DocumentSymbols::IdleMs * 4);
        const auto parsed = symbols.of(0);
        QCOMPARE(routineNames(*parsed), (QStringList{"R0", "R1", "R2"}));
        QCOMPARE(parsed->text, editor->utf8Text());
    }
};

QTEST_MAIN(tst_DocumentSymbols)
#include "tst_documentsymbols.moc"
