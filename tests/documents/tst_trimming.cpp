// Trailing blanks of the lines a user edits: they never reach the file, they
// leave the editor once the caret leaves the line without counting as a
// change, and they are only ever taken from lines the user edited, wherever
// inserts, deletes, undo and redo have moved those lines since.
#include "documents/SlotEditor.h"

#include <QSignalSpy>
#include <QTest>

namespace {

void typeText(SlotEditor& editor, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            QTest::keyClick(&editor, c.toLatin1());
        QCoreApplication::processEvents();
    }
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
        typeText(editor, QStringLiteral(" :=   "));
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
        typeText(editor, QStringLiteral("   "));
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
        // Steps: a letter or blank is typed, "R" is Enter, "Z" undo, "Y" redo,
        // "d" caret down, "E" end of the line, "h" start of the line, "H" start
        // of the text, "\b" backspace.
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
        QTRY_COMPARE(editor.utf8Text(), expected);
    }
};

QTEST_MAIN(TestTrimming)
#include "tst_trimming.moc"
