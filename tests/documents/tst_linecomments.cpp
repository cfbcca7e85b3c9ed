// The comment toggle: its rule over plain lines, and the command on a real
// SlotEditor (which lines a selection takes, the selection afterwards, one
// undo step, a read-only document). In the editor rows, "[" and "]" mark the
// selection's anchor and caret ("|" a caret alone) before and after.
#include "documents/SlotEditor.h"
#include "pascal/LineComments.h"

#include <QTest>

namespace {

// One row of an editor test with its markers taken out: the text, and the anchor and caret as byte
// offsets into that text; both stay -1 until a marker sets them.
struct Marked {
    QByteArray text;
    qsizetype anchor = -1;
    qsizetype caret = -1;
};

// Walks the row byte by byte. A marker is never copied, so each offset is the text's length when
// the marker is met. For example, "a;\nx[ := 1;" gives anchor 4. Offsets count bytes, so
// "\xC3\xA9" before a marker counts two.
Marked unmark(const QByteArray& marked)
{
    Marked result;
    for (const char c : marked) {
        if (c == '[')
            result.anchor = result.text.size();
        else if (c == ']' || c == '|')
            result.caret = result.text.size();
        else
            result.text += c;
    }
    // A row with only "|" means an empty selection, so the anchor takes the caret's offset; with
    // no marker at all both stay -1.
    if (result.anchor < 0)
        result.anchor = result.caret;
    return result;
}

} // namespace

class tst_LineComments : public QObject {
    Q_OBJECT

private slots:
    void toggle_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");

        auto row = [](const char* name, QStringList lines, QStringList expected) {
            QTest::newRow(name) << lines << expected;
        };
        row("one line gets the marker and a blank", {"x := 1;"}, {"// x := 1;"});
        row("at the very start, before the indentation", {"  x := 1;"}, {"//   x := 1;"});
        row("an empty line gets the marker too", {""}, {"// "});
        // One line without the marker at its very start is enough for every line to get "// ",
        // even lines that already begin with it.
        row("every line when one lacks it", {"// a", "b", "// c"}, {"// // a", "// b", "// // c"});
        row("off every line when all have it", {"// a", "// b"}, {"a", "b"});
        // Taking the marker off removes "//" and at most one blank after it, so "//a" and "//"
        // lose only the two slashes.
        row("off without a blank when there is none", {"//a", "// b", "//"}, {"a", "b", ""});
        row("only one blank comes off", {"//   x"}, {"  x"});
        // Only a marker at byte 0 counts; "  // x" counts as lacking it and so gets one more in
        // front.
        row("an indented marker is not at the start", {"  // x"}, {"//   // x"});
        row("a brace comment is no line comment", {"{ x }"}, {"// { x }"});
    }

    void toggle()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        // The lines laid end to end with a line break each, changed from the
        // last change back so that positions stay valid.
        QByteArray text;
        // Each line's start is its offset in `text`, taken before its bytes and break are
        // appended, so it points at the line's first byte.
        QList<LineComments::Line> input;
        for (const QString& line : lines) {
            input.append({text.size(), line.toUtf8()});
            text += line.toUtf8() + '\n';
        }
        const QList<TextChange> changes = LineComments::toggle(input);
        for (auto it = changes.crbegin(); it != changes.crend(); ++it)
            text.replace(it->range.start, it->range.length(), it->text);
        // The trailing break matches the '\n' appended after every input line, the last one
        // included.
        QCOMPARE(QString::fromUtf8(text), expected.join(u'\n') + u'\n');
    }

    void editor_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("caret alone: its line, the caret stays on its character")
            << QByteArray("a;\nx :|= 1;\nb;") << QByteArray("a;\n// x :|= 1;\nb;");
        QTest::newRow("caret alone on a commented line") << QByteArray("// x :|= 1;") << QByteArray("x :|= 1;");
        // The anchor moves back to the first line's start, 4 to 3. The caret keeps its character:
        // at 12 before, it gains the two inserted "// " (6 bytes) and ends at 18.
        QTest::newRow("selection over two lines: both, selected from the first one's start")
            << QByteArray("a;\nx[ := 1;\ny]; b;\nc;") << QByteArray("a;\n[// x := 1;\n// y]; b;\nc;");
        QTest::newRow("selection ending at a line's start leaves that line out")
            << QByteArray("[x;\ny;\n]z;") << QByteArray("[// x;\n// y;\n]z;");
        // The caret is at 0 and the anchor at 6. Afterwards the caret stays at 0 and the anchor
        // moves to 12, past both markers.
        QTest::newRow("selection made backwards keeps the caret first")
            << QByteArray("]x;\ny;[") << QByteArray("]// x;\n// y;[");
        QTest::newRow("empty selection at the end of the text: the last, empty line")
            << QByteArray("x;\n|") << QByteArray("x;\n// |");
        QTest::newRow("empty document") << QByteArray("|") << QByteArray("// |");
        // Positions are bytes: the accent takes two, so the caret moves from 9 to 12.
        QTest::newRow("UTF-8 text before the caret")
            << QByteArray("s := '\xC3\xA9|';") << QByteArray("// s := '\xC3\xA9|';");
    }

    void editor()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const Marked start = unmark(before);
        const Marked expected = unmark(after);
        SlotEditor editor;
        editor.loadUtf8(start.text);
        editor.selectFromTo(start.anchor, start.caret);

        QVERIFY(editor.toggleLineComments());
        QCOMPARE(editor.utf8Text(), expected.text);
        // The anchor is read straight from Scintilla, because caretPosition() gives only the
        // caret's end.
        QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_GETANCHOR), long(expected.anchor));
        QCOMPARE(editor.caretPosition(), expected.caret);

        // One undo step brings the text back.
        editor.undo();
        QCOMPARE(editor.utf8Text(), start.text);
        // Nothing left to undo after one undo shows two things: the toggle was a single step, and
        // loading left no undo history.
        QVERIFY(!editor.isUndoAvailable());
    }

    void readOnlyDocumentIsLeftAlone()
    {
        SlotEditor editor;
        editor.loadUtf8("x := 1;\n");
        editor.setReadOnly(true);
        // A read-only document makes the command report false, and the text stays byte for byte as
        // loaded.
        QVERIFY(!editor.toggleLineComments());
        QCOMPARE(editor.utf8Text(), QByteArray("x := 1;\n"));
    }
};

QTEST_MAIN(tst_LineComments)
#include "tst_linecomments.moc"
