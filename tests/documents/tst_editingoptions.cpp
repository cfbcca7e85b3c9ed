// Two editing options of a real SlotEditor driven by real key and mouse
// events: smart tabs, and the line-number hint shown while the vertical
// scroll bar's slider is dragged. Also where the caret goes when a command
// puts it on a line, and the symbol margin that shows only with markers.
#include "documents/SlotEditor.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {

// Asks the bar's own style where it draws the slider, using the bar's current range, position and
// steps, so the press below lands on the slider itself whatever style is running.
QRect sliderRect(QScrollBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

} // namespace

class tst_EditingOptions : public QObject {
    Q_OBJECT

private slots:
    void tabWithoutSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");         // caret line, 0-based
        QTest::addColumn<int>("index");        // caret index in the line
        QTest::addColumn<int>("rightPresses"); // then Right pressed past the line end
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("column"); // caret column afterwards, 1-based

        QTest::newRow("moves under the next word of the line above")
            << QStringLiteral("begin  x := 1;\n") << 1 << 0 << 0 << QStringLiteral("begin  x := 1;\n       ") << 8;
        // "ab" starts at index 2, exactly the caret, so it does not count. The next word is "cd"
        // at index 5, which means 3 blanks and column 6.
        QTest::newRow("a word start under the caret is not beyond it")
            << QStringLiteral("  ab cd\n  ") << 1 << 2 << 0 << QStringLiteral("  ab cd\n     ") << 6;
        // Above, b sits at index 4 and the caret is at index 1. Three blanks go in before y, and y
        // moves with them.
        QTest::newRow("text after the caret moves along")
            << QStringLiteral("a   b\nxy") << 1 << 1 << 0 << QStringLiteral("a   b\nx   y") << 5;
        QTest::newRow("lines without a word beyond the caret are skipped")
            << QStringLiteral("  alpha   beta\n\nx\nab") << 3 << 2 << 0
            << QStringLiteral("  alpha   beta\n\nx\nab        ") << 11;
        // The tab before x takes it to column 8 at a tab width of 8, so 8 blanks go in and the
        // caret ends at column 9.
        QTest::newRow("tabs in the line above count to the tab width")
            << QStringLiteral("\tx\n") << 1 << 0 << 0 << QStringLiteral("\tx\n        ") << 9;
        // é is two bytes but one column, so x is at column 3: 3 blanks, column 4.
        QTest::newRow("a multi-byte character is one column")
            << QStringLiteral("\u00e9  x\n") << 1 << 0 << 0 << QStringLiteral("\u00e9  x\n   ") << 4;
        // Three Right presses put the caret in virtual space at column 3. The result is still 8
        // real blanks reaching b at index 8, with the caret at column 9.
        QTest::newRow("caret past the line end fills its virtual space")
            << QStringLiteral("a       b\n") << 1 << 0 << 3 << QStringLiteral("a       b\n        ") << 9;
        // "ab" has nothing past index 3, so the caret goes to the next tab stop at 8: 5 blanks,
        // column 9.
        QTest::newRow("no word beyond the caret gives the usual tab in blanks")
            << QStringLiteral("ab\nxyz") << 1 << 3 << 0 << QStringLiteral("ab\nxyz     ") << 9;
        QTest::newRow("the first line gives the usual tab")
            << QStringLiteral("x") << 0 << 0 << 0 << QStringLiteral("        x") << 9;
    }
    void tabWithoutSelection()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, index);
        QFETCH(int, rightPresses);
        QFETCH(QString, expected);
        QFETCH(int, column);

        SlotEditor editor;
        editor.loadUtf8(text.toUtf8());
        editor.setCursorPosition(line, index);
        for (int i = 0; i < rightPresses; ++i)
            QTest::keyClick(&editor, Qt::Key_Right);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(editor.text(), expected);
        // setCursorPosition takes a 0-based line while caretLine reports a 1-based one, hence line
        // + 1 and no new line.
        QCOMPARE(editor.caretLine(), line + 1);
        QCOMPARE(editor.caretColumn(), column);
        // One step to undo.
        editor.undo();
        // A single undo restores the original text, so the inserted blanks form one undo step.
        QCOMPARE(editor.text(), text);
    }

    void tabWithSelectionStillIndentsTheBlock()
    {
        SlotEditor editor;
        editor.loadUtf8("begin  x\nab\ncd\n");
        editor.setSelection(1, 0, 2, 2);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(editor.text(), QStringLiteral("begin  x\n        ab\n        cd\n"));

        // Shift+Tab takes the block back.
        QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.text(), QStringLiteral("begin  x\nab\ncd\n"));
    }

    void tabInReadOnlyEditorChangesNothing()
    {
        SlotEditor editor;
        editor.loadUtf8("begin  x\n");
        editor.setReadOnly(true);
        editor.setCursorPosition(1, 0);
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(editor.text(), QStringLiteral("begin  x\n"));
    }

    // Line and byteColumn are 1-based, and byteColumn counts UTF-8 bytes. The expected caret
    // column counts characters.
    void caretGoesToTheLineAsked_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("byteColumn");
        QTest::addColumn<int>("caretLine");
        QTest::addColumn<int>("caretColumn");

        // "ab\n" "\xc3\xa9x\n" (é is two bytes) "\n" and the empty last line.
        QTest::newRow("a line's start") << 2 << 1 << 2 << 1;
        QTest::newRow("a column past the end goes to the line's end") << 1 << 9 << 1 << 3;
        QTest::newRow("inside a two-byte character goes to its start") << 2 << 2 << 2 << 1;
        QTest::newRow("the empty last line") << 4 << 1 << 4 << 1;
        QTest::newRow("an empty line in between") << 3 << 1 << 3 << 1;
        QTest::newRow("a line past the end goes to the last") << 9 << 1 << 4 << 1;
        QTest::newRow("a line before the first goes to the first") << 0 << 1 << 1 << 1;
    }

    void caretGoesToTheLineAsked()
    {
        QFETCH(int, line);
        QFETCH(int, byteColumn);
        QFETCH(int, caretLine);
        QFETCH(int, caretColumn);
        SlotEditor editor;
        // The closing "\n\n" gives four lines: "ab", "éx", an empty line and the empty last line.
        editor.loadUtf8("ab\n\xc3\xa9x\n\n");
        editor.setCaretLineAndByteColumn(line, byteColumn);
        QCOMPARE(editor.caretLine(), caretLine);
        QCOMPARE(editor.caretColumn(), caretColumn);
    }

    void symbolMarginShowsWhileALineHasAMarker()
    {
        SlotEditor editor;
        editor.loadUtf8("a\nb\nc\n");
        // Margin 1 has zero width while no line carries a marker.
        QCOMPARE(editor.marginWidth(1), 0);
        editor.markerDefine(QsciScintilla::Circle, 13);
        const int handle = editor.markerAdd(1, 13);
        // The margin is recomputed only on this explicit call, so the test makes it after each
        // marker change.
        editor.updateSymbolMargin();
        QVERIFY(editor.marginWidth(1) > 0);
        editor.markerDeleteHandle(handle);
        editor.updateSymbolMargin();
        QCOMPARE(editor.marginWidth(1), 0);

        // A new text keeps no marker of the old one, on its first line or
        // anywhere, and the margin goes with them.
        editor.markerAdd(2, 13);
        editor.updateSymbolMargin();
        editor.loadUtf8("x\ny\n");
        // The mask 1 << 13 selects marker 13 only. A result of -1 means no line from 0 on holds
        // it.
        QCOMPARE(editor.markerFindNext(0, 1 << 13), -1);
        QCOMPARE(editor.marginWidth(1), 0);
        editor.markerAdd(1, 13);
        editor.clearAll();
        QCOMPARE(editor.markerFindNext(0, 1 << 13), -1);
        // Typing marks lines with a marker of its own, which needs no margin.
        editor.loadUtf8("x\n");
        QTest::keyClicks(&editor, QStringLiteral("abc"));
        editor.updateSymbolMargin();
        // The editor's own typing marker leaves the margin at zero width after the update.
        QCOMPARE(editor.marginWidth(1), 0);
    }

    void scrollHintShowsLineNumberWhileDragging()
    {
        SlotEditor editor;
        QByteArray text;
        // Two thousand lines make the vertical scroll bar appear. They also make half the bar's
        // height cover more than 100 lines.
        for (int i = 1; i <= 2000; ++i)
            text += "line " + QByteArray::number(i) + '\n';
        editor.loadUtf8(text);
        editor.resize(400, 300);
        editor.show();
        // The slider's geometry and the mouse events need the editor shown on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        auto* hint = editor.findChild<QLabel*>(QStringLiteral("scrollHint"));
        QVERIFY(hint);
        QVERIFY(!hint->isVisible());

        QScrollBar* bar = editor.verticalScrollBar();
        QVERIFY(bar->isVisible());
        const QPoint grab = sliderRect(bar).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grab);
        QVERIFY(hint->isVisible());
        // The hint shows the 1-based first visible line, which is "1" at the top.
        QCOMPARE(hint->text(), QStringLiteral("1"));

        QTest::mouseMove(bar, grab + QPoint(0, bar->height() / 2));
        // Scintilla counts visible lines from 0, so the hint must read firstLine + 1.
        const long firstLine = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        QVERIFY(firstLine > 100);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QString::number(firstLine + 1));
        // Beside the slider, left of the scroll bar.
        QVERIFY(hint->geometry().right() < bar->mapToGlobal(QPoint(0, 0)).x());

        // The button is released where the drag ended, so the release itself moves nothing. Only
        // the end of the drag hides the hint.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(0, bar->height() / 2));
        QVERIFY(!hint->isVisible());

        // Scrolling other than by the slider shows no hint.
        editor.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0, 50L);
        // SCI_LINESCROLL moves the view 50 lines without touching the slider.
        QVERIFY(!hint->isVisible());
    }
};

// Makes the application the widgets need and runs each private slot. Every _data slot feeds its
// rows to the test of the same name.
QTEST_MAIN(tst_EditingOptions)
#include "tst_editingoptions.moc"
