// Trailing blanks of the lines a user edits: they never reach the file, they
// leave the editor once the caret leaves the line without counting as a
// change, they are only ever taken from lines the user edited, wherever
// inserts, deletes, undo and redo have moved those lines since, and undo and
// redo take them together with the edit they follow.
#include "documents/SlotEditor.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Plays `steps` on the editor: a letter or blank is typed, "R" is Enter, "Z"
// undo, "Y" redo, "d" caret down, "E" end of the line, "h" start of the
// line, "H" start of the text, "\b" backspace.
void play(SlotEditor& editor, const QString& steps)
{
    for (const QChar step : steps) {
        switch (step.unicode()) {
        case u'R':
            QTest::keyClick(&editor, Qt::Key_Return);
            break;
        case u'Z':
            editor.undo();
            break;
        case u'Y':
            editor.redo();
            break;
        case u'd':
            QTest::keyClick(&editor, Qt::Key_Down);
            break;
        case u'E':
            QTest::keyClick(&editor, Qt::Key_End);
            break;
        case u'h':
            QTest::keyClick(&editor, Qt::Key_Home);
            break;
        case u'H':
            QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
            break;
        case u'\b':
            QTest::keyClick(&editor, Qt::Key_Backspace);
            break;
        default:
            QTest::keyClick(&editor, step.toLatin1());
            break;
        }
        // The editor reports caret moves once it updates the screen, as
        // between a user's keystrokes.
        QCoreApplication::processEvents();
    }
}

// `text` with the blanks and tabs at the end of every line removed.
QByteArray withoutTrailingBlanks(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        while (line.endsWith(' ') || line.endsWith('\t'))
            line.chop(1);
    }
    return lines.join('\n');
}

} // namespace

class TestTrimming : public QObject {
    Q_OBJECT

private slots:
    void savedTextLeavesOutTheBlanksOfEditedLines()
    {
        SlotEditor editor;
        editor.show();
        editor.loadUtf8("keep   \nline\n");
        editor.setCursorPosition(1, 4);
        play(editor, QStringLiteral(" :=   "));
        // The caret is still on the edited line: the editor shows the blanks,
        // the file must not get them; the file's own blanks stay.
        QCOMPARE(editor.utf8Text(), QByteArray("keep   \nline :=   \n"));
        QCOMPARE(editor.textForSaving(), QByteArray("keep   \nline :=\n"));
    }

    void trimAfterASaveIsNoChange()
    {
        SlotEditor editor;
        editor.show();
        editor.loadUtf8("a\nb\n");
        editor.setCursorPosition(0, 1);
        play(editor, QStringLiteral("   "));
        QCoreApplication::processEvents();
        editor.setDocumentModified(false); // what a save does
        QSignalSpy changes(&editor, &SlotEditor::userChanged);
        QTest::keyClick(&editor, Qt::Key_Down);
        QTRY_COMPARE(editor.utf8Text(), QByteArray("a\nb\n"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!editor.isDocumentModified());
    }

    void onlyEditedLinesAreTrimmedWhateverMovedThem_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("steps");
        // Steps as play() reads them.
        QTest::newRow("undo of a line inserted above moves the edited line back")
            << QByteArray("aaa\nccc\nddd   \n") << QByteArray("aaa\nccc\nddd   \n") << QStringLiteral("ERdE ZZH");
        QTest::newRow("blanks brought back by redo go when the caret leaves")
            << QByteArray("x\ny   \n") << QByteArray("x\ny   \n") << QStringLiteral("E  ZYd");
        QTest::newRow("an edited line joined to the one above takes its mark along")
            << QByteArray("ab\ncd\nef   \n") << QByteArray("abcd\nef   \n") << QStringLiteral("dE h\bd");
    }

    void onlyEditedLinesAreTrimmedWhateverMovedThem()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, expected);
        QFETCH(QString, steps);
        SlotEditor editor;
        editor.show();
        editor.loadUtf8(loaded);
        play(editor, steps);
        QTRY_COMPARE(editor.utf8Text(), expected);
    }

    // Each press of the undo key (and then of the redo key) changes more than
    // trailing blanks, and the first one after leaving an edited line takes
    // the edit away, not only the blanks the editor took from it.
    void undoAndRedoNeverStopOnATrim_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QString>("steps");

        QTest::newRow("blanks typed at a line's end, then down") << QByteArray("x\ny\n") << QStringLiteral("Ea  d");
        QTest::newRow("Enter on an indented line, then down") << QByteArray("  a\nb\n") << QStringLiteral("ERd");
        QTest::newRow("blanks, Enter, then down: two trims in a row")
            << QByteArray("  a\nb\n") << QStringLiteral("E  Rd");
        QTest::newRow("edits on two lines, each left") << QByteArray("x\ny\nz\n") << QStringLiteral("Ea dEb d");
    }

    void undoAndRedoNeverStopOnATrim()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QString, steps);
        SlotEditor editor;
        editor.show();
        editor.loadUtf8(loaded);
        play(editor, steps);
        QTest::qWait(20);
        const QByteArray edited = editor.utf8Text();
        QCOMPARE(edited, withoutTrailingBlanks(edited));

        for (const auto& [key, available] :
             {std::pair{Qt::Key_Z, &SlotEditor::isUndoAvailable}, std::pair{Qt::Key_Y, &SlotEditor::isRedoAvailable}}) {
            int presses = 0;
            while ((editor.*available)() && presses++ < 20) {
                const QByteArray before = editor.utf8Text();
                QTest::keyClick(&editor, key, Qt::ControlModifier);
                QCoreApplication::processEvents();
                const QByteArray after = editor.utf8Text();
                QVERIFY2(withoutTrailingBlanks(before) != withoutTrailingBlanks(after),
                         qPrintable(QStringLiteral("%1 only changed blanks: \"%2\" to \"%3\"")
                                        .arg(key == Qt::Key_Z ? QStringLiteral("undo") : QStringLiteral("redo"),
                                             QString::fromUtf8(before), QString::fromUtf8(after))));
            }
            QCOMPARE(editor.utf8Text(), key == Qt::Key_Z ? loaded : edited);
        }
    }
};

QTEST_MAIN(TestTrimming)
#include "tst_trimming.moc"
