// Blocks, folds and marks in a real SlotEditor: the block states the lexer
// keeps line by line stay those of the whole text read afresh through edits;
// the pair at the caret is highlighted and jumped to; the fold levels of
// blocks and long comments; the compiler's marks in the symbol margin.
#include "documents/EditorBlocks.h"
#include "documents/EditorMarkers.h"
#include "documents/MessageMarks.h"
#include "documents/PascalLexer.h"
#include "documents/SlotEditor.h"
#include "pascal/BlockMatcher.h"

#include <QTest>

namespace {

using Sci = QsciScintillaBase;

// The numbers in the trailing comments are the zero-based Scintilla line numbers. The slots below
// fold these lines, check whether they are shown and list their fold levels. The text holds a
// record with a case part, nested begin/end pairs with an else, a brace comment over two lines and
// a repeat closed on its own line.
const QByteArray Program = "program p;\n"                        // 0
                           "type\n"                              // 1
                           "  R = record\n"                      // 2
                           "    case Integer of\n"               // 3
                           "      0: (a: Integer);\n"            // 4
                           "  end;\n"                            // 5
                           "begin\n"                             // 6
                           "  if x then begin\n"                 // 7
                           "    y;\n"                            // 8
                           "  end else begin\n"                  // 9
                           "    z;\n"                            // 10
                           "  end;\n"                            // 11
                           "  { a comment\n"                     // 12
                           "    over two lines }\n"              // 13
                           "  repeat x := x - 1; until x = 0;\n" // 14
                           "end.\n";                             // 15

// Styles from the first position not yet styled to the end of the text (an end of -1), so that
// kept states and fold levels exist for every line although the editor is never painted.
void styleToEnd(SlotEditor& editor)
{
    editor.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(editor.SendScintilla(Sci::SCI_GETENDSTYLED)),
                         -1L);
}

// The lexer's kept states against the whole text read afresh.
void compareStates(SlotEditor& editor)
{
    // The lexer keeps states only for lines it has styled, so the whole text is styled before any
    // state is read.
    styleToEnd(editor);
    auto* lexer = qobject_cast<PascalLexer*>(editor.lexer());
    QVERIFY(lexer);
    // PlainBlockSource reads the current UTF-8 text from its start with no earlier state, and
    // gives the reference that each kept line state is held to.
    PlainBlockSource fresh(editor.utf8Text().toStdString());
    QCOMPARE(int(editor.SendScintilla(Sci::SCI_GETLINECOUNT)), fresh.lineCount());
    for (int line = 0; line < fresh.lineCount(); ++line) {
        const PascalLexer::LineBlocks kept = lexer->lineBlocks(line);
        // The failure message names the line, so the first line whose kept start state or least
        // depth has drifted after an edit is reported.
        QVERIFY2(kept.start == fresh.stateAt(line), qPrintable(QStringLiteral("state of line %1").arg(line)));
        QVERIFY2(kept.minDepth == fresh.minDepth(line), qPrintable(QStringLiteral("depth of line %1").arg(line)));
    }
}

qsizetype offsetOf(SlotEditor& editor, const char* text, int occurrence = 0)
{
    const QByteArray all = editor.utf8Text();
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = all.indexOf(text, at + 1);
    return at;
}

// SCI_INDICATORVALUEAT gives the value of the pair indicator at that byte, and 0 where the
// indicator is not set.
bool indicatorAt(SlotEditor& editor, qsizetype position)
{
    return editor.SendScintilla(Sci::SCI_INDICATORVALUEAT, EditorBlocks::PairIndicator, long(position)) != 0;
}

} // namespace

// Each slot builds its own SlotEditor, so nothing carries over between slots. The two slots that
// move the caret by key or jump into a fold show the widget and wait until it is exposed.
class tst_EditorBlocks : public QObject {
    Q_OBJECT

private slots:
    void keptStatesFollowEdits()
    {
        SlotEditor editor;
        editor.loadUtf8(Program);
        compareStates(editor);
        // Edits anywhere restyle from their own line with what was kept
        // for the lines before it.
        editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(offsetOf(editor, "    y;")),
                             "    begin\n");
        // The unmatched "    begin" inserted before "    y;" leaves one more begin open for every
        // line below it.
        compareStates(editor);
        // The two conditional branches inserted at offset 0 each open a begin, so every line of
        // Program is restyled from states carried through {$IFDEF}, {$ELSE} and {$ENDIF}.
        editor.SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "{$IFDEF A}\nbegin\n{$ELSE}\nbegin\n{$ENDIF}\n");
        compareStates(editor);
        // The offset is looked up after the insertions, so it is that of the current text; the six
        // bytes deleted are exactly "record".
        const qsizetype record = offsetOf(editor, "record");
        editor.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(record), 6L);
        compareStates(editor);
        editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(record), "object");
        compareStates(editor);
        // The two undos take back "object" and then the deletion, which restores "record"; the
        // states kept for the lines after it must follow.
        editor.undo();
        editor.undo();
        compareStates(editor);
        // Within a line, styling resumes at the token typed in, while the
        // line's blocks are still read from its start ("repeat" before it).
        for (const char* typed : {"x := 2; ", "begin ", "end; ", "{ "}) {
            // The offset is looked up again each time, because each insertion shifts "until". The
            // four insertions pile up on the same line, and the last, "{ ", leaves a brace comment
            // open to the end of the text.
            editor.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(offsetOf(editor, "until x = 0;")),
                                 typed);
            compareStates(editor);
        }
    }

    void pairAtTheCaretIsHighlighted()
    {
        SlotEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadUtf8(Program);
        editor.blocks().setHighlight(true);

        const qsizetype begin = offsetOf(editor, "begin", 1); // "if x then begin"
        const qsizetype end = offsetOf(editor, "end else");
        editor.setCaretPosition(begin + 2);
        // Ranges are byte offsets with the start included and the end excluded: "begin" spans 5
        // bytes and "end" spans 3. The word at the caret is listed first, even with the caret two
        // bytes into it.
        QTRY_COMPARE(editor.blocks().highlighted(), (QList<TextRange>{{begin, begin + 5}, {end, end + 3}}));
        // The indicator covers the first byte of "begin" and the last byte of "end", but not the
        // byte just past "begin".
        QVERIFY(indicatorAt(editor, begin) && indicatorAt(editor, end + 2));
        QVERIFY(!indicatorAt(editor, begin + 5));

        // Moved off the word by a key: the highlight goes.
        QTest::keyClick(&editor, Qt::Key_Down);
        // Down moved the caret onto the line "    y;", which holds no block word.
        QTRY_VERIFY(editor.blocks().highlighted().isEmpty());
        QVERIFY(!indicatorAt(editor, begin) && !indicatorAt(editor, end));

        // Typed text moves the pair along.
        const qsizetype until = offsetOf(editor, "until");
        const qsizetype repeat = offsetOf(editor, "repeat");
        // With the caret at the start of "until", the caret counts as on that word, and its
        // partner is the "repeat" on the same line.
        editor.setCaretPosition(until);
        QTRY_COMPARE(editor.blocks().highlighted(), (QList<TextRange>{{until, until + 5}, {repeat, repeat + 6}}));
        editor.setCaretPosition(repeat);
        // The two blanks typed at the start of "repeat" push both words two bytes right. The caret
        // then sits at repeat + 2, the new start of "repeat", so "repeat" is now listed first.
        QTest::keyClicks(&editor, "  ");
        QTRY_COMPARE(editor.blocks().highlighted(),
                     (QList<TextRange>{{repeat + 2, repeat + 8}, {until + 2, until + 7}}));
        // Only the pair carries the indicator: the one before is gone.
        QVERIFY(!indicatorAt(editor, repeat) && !indicatorAt(editor, until));
        QVERIFY(indicatorAt(editor, repeat + 2) && indicatorAt(editor, until + 2));

        // Turning the highlight off clears the list and the indicator at once, with no wait on the
        // event loop.
        editor.blocks().setHighlight(false);
        QVERIFY(editor.blocks().highlighted().isEmpty());
        QVERIFY(!indicatorAt(editor, repeat + 2));
    }

    void jumpOpensAFoldedBlock()
    {
        SlotEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setFolding(true);
        editor.loadUtf8(Program);
        styleToEnd(editor);
        editor.SendScintilla(Sci::SCI_FOLDLINE, 6UL, long(Sci::SC_FOLDACTION_CONTRACT)); // the main "begin"
        QVERIFY(!editor.SendScintilla(Sci::SCI_GETLINEVISIBLE, 9));

        editor.setCaretPosition(offsetOf(editor, "end.") + 1);
        QVERIFY(editor.blocks().goToMatch());
        QCOMPARE(editor.caretPosition(), offsetOf(editor, "begin\n  if"));
        // From "begin" to the "end" of the block inside the fold: shown.
        editor.setCaretPosition(offsetOf(editor, "begin", 2));
        QVERIFY(editor.blocks().goToMatch());
        QCOMPARE(editor.caretPosition(), offsetOf(editor, "end;\n  {"));
        QVERIFY(editor.SendScintilla(Sci::SCI_GETLINEVISIBLE, 11));

        // Nothing to jump to: the caret stays.
        editor.setCaretPosition(offsetOf(editor, "program"));
        QVERIFY(!editor.blocks().goToMatch());
        QCOMPARE(editor.caretPosition(), qsizetype(0));
    }

    void foldLevels()
    {
        SlotEditor editor;
        editor.setFolding(true);
        editor.loadUtf8(Program);
        styleToEnd(editor);
        // Per line: its level (the least depth on it, one more inside a
        // comment) and whether it heads a fold.
        const QList<std::pair<int, bool>> expected = {
            {0, false}, {0, false}, {0, true},  {1, false}, {1, false}, {0, false}, {0, true},  {1, true},
            {2, false}, {1, true},  {2, false}, {1, false}, {1, true},  {2, false}, {1, false}, {0, false},
        };
        for (int line = 0; line < expected.size(); ++line) {
            const int level = int(editor.SendScintilla(Sci::SCI_GETFOLDLEVEL, line));
            // The level number is masked from the flags and counted from SC_FOLDLEVELBASE.
            QCOMPARE((level & Sci::SC_FOLDLEVELNUMBERMASK) - Sci::SC_FOLDLEVELBASE, expected[line].first);
            QCOMPARE(bool(level & Sci::SC_FOLDLEVELHEADERFLAG), expected[line].second);
        }
        QVERIFY(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, SlotEditor::FoldMargin) > 0);

        // Off: the margin goes and every line shows.
        editor.SendScintilla(Sci::SCI_FOLDLINE, 7UL, long(Sci::SC_FOLDACTION_CONTRACT));
        editor.setFolding(false);
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, SlotEditor::FoldMargin), 0L);
        QVERIFY(editor.SendScintilla(Sci::SCI_GETLINEVISIBLE, 8));
    }

    void cSyntaxMatchesBrackets()
    {
        SlotEditor editor;
        editor.setHighlighter(SlotEditor::Highlighter::CSyntax);
        // An unbalanced "(" inside a string lies between "{" and "}", and a real pair "(2 + 3)"
        // follows it.
        editor.loadUtf8("IDD DIALOG { CONTROL \"(\", 1, (2 + 3) }\n");
        editor.setCaretPosition(offsetOf(editor, "{"));
        const std::optional<BlockPair> pair = editor.blocks().pairAtCaret();
        QVERIFY(pair);
        QCOMPARE(pair->match.start, offsetOf(editor, "}"));
        // With the caret just after "(", the bracket before the caret is matched too, here with
        // the only ")".
        editor.setCaretPosition(offsetOf(editor, "(2") + 1);
        const std::optional<BlockPair> before = editor.blocks().pairAtCaret();
        QVERIFY(before);
        QCOMPARE(before->match.start, offsetOf(editor, ")"));
        // At the start of "DIALOG" no bracket touches the caret, so there is no pair.
        editor.setCaretPosition(offsetOf(editor, "DIALOG"));
        QVERIFY(!editor.blocks().pairAtCaret());
    }

    void messageMarks()
    {
        SlotEditor editor;
        editor.loadUtf8("a\nb\nc\nd\ne\n");
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, SlotEditor::SymbolMargin), 0L);
        editor.messageMarks().set({{2, MarkKind::Warning, QStringLiteral("w2")},
                                   {2, MarkKind::Error, QStringLiteral("e2")},
                                   {4, MarkKind::Note, QStringLiteral("n4")},
                                   {99, MarkKind::Note, QStringLiteral("far")}});
        QCOMPARE(editor.messageMarks().marks(),
                 (QList<MessageMark>{{2, MarkKind::Error, QStringLiteral("w2\ne2")},
                                     {4, MarkKind::Note, QStringLiteral("n4")},
                                     {6, MarkKind::Note, QStringLiteral("far")}}));
        QVERIFY(editor.SendScintilla(Sci::SCI_MARKERGET, 1) & (1 << EditorMarker::CompilerError));
        QVERIFY(!(editor.SendScintilla(Sci::SCI_MARKERGET, 1) & (1 << EditorMarker::CompilerWarning)));
        QVERIFY(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, SlotEditor::SymbolMargin) > 0);
        QCOMPARE(editor.messageMarks().tooltipAt(4), QStringLiteral("n4"));
        QCOMPARE(editor.messageMarks().tooltipAt(3), QString());

        // Lines typed above move the marks with their lines.
        editor.setCaretPosition(0);
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(editor.messageMarks().marks().first().line, 4);
        QCOMPARE(editor.messageMarks().tooltipAt(6), QStringLiteral("n4"));

        // Another text loaded: no mark, no margin.
        editor.loadUtf8("x\n");
        QVERIFY(editor.messageMarks().marks().isEmpty());
        QCOMPARE(editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, SlotEditor::SymbolMargin), 0L);
    }
};

QTEST_MAIN(tst_EditorBlocks)
#include "tst_editorblocks.moc"
