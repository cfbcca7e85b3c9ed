// The editor's look in a real SlotEditor: the colour, weight and size that
// each kind of token is drawn with under both highlighters, the same look
// handed out by the lexer (which export and printing read), the gutter's own
// look, and styles kept right when an edit changes where a comment ends.
#include "documents/SlotEditor.h"

#include <Qsci/qscilexer.h>

#include <QTest>

#include <cstdlib>

// Registers the highlighter enum with Qt's meta-type system, which QTest::addColumn and QFETCH
// need in order to carry it through data rows.
Q_DECLARE_METATYPE(SlotEditor::Highlighter)

namespace {

// Styles whatever the editor has left unstyled, from where its styling
// stopped, as a paint of the rest of the text would.
void styleRest(SlotEditor& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED),
                         -1L);
}

// Holds one byte per byte of text, each the style number Scintilla keeps there. Two editors'
// results are equal only when every position is styled alike.
QByteArray stylesOf(SlotEditor& editor)
{
    QByteArray styles;
    const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long position = 0; position < length; ++position)
        styles += char(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
    return styles;
}

// Bold as drawn: the editor takes the font's weight (Qt's scale, which is
// also the editor's own), passed negated by the widget.
bool drawnBold(SlotEditor& editor, int style)
{
    // SCI_STYLEGETWEIGHT comes back negated from the widget, so its magnitude is taken. DemiBold
    // and heavier count as bold; Normal does not.
    return std::abs(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, style)) >= QFont::DemiBold;
}

// Scintilla packs colours with red in the low byte. For example, the comment colour (64, 128, 128)
// comes back as 0x808040, whose low byte 0x40 is 64.
QColor colourFromEditor(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

} // namespace

class tst_EditorLook : public QObject {
    Q_OBJECT

private slots:
    void tokenLook_data()
    {
        QTest::addColumn<SlotEditor::Highlighter>("highlighter");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("bold");

        const auto pascal = SlotEditor::Highlighter::Pascal;
        const auto cSyntax = SlotEditor::Highlighter::CSyntax;
        // tokenLook checks only the first match of each token. So the first occurrence of every
        // token the Pascal rows look up must lie in the place meant: "1.5" and ":=" both first
        // appear in the assignment.
        const QByteArray program("{$mode objfpc}\n{ note }\nprogram p;\nvar x: Real;\nbegin\n"
                                 "  x := 1.5 + 3.0E-2 + 2e10 + 42 + $FF + &17;\n  Writeln('it''s', #13#10);\n"
                                 "  asm\n    nop\n  end;\nend. // done\n");
        const QColor black(0, 0, 0);
        const QColor number(221, 0, 0);
        // Floats and hexadecimal numbers share one colour, while decimal integers and & octals
        // share another, as the rows below expect.
        const QColor hexOrFloat(183, 0, 183);
        const QColor string(0, 0, 160);
        const QColor comment(64, 128, 128);
        const QColor directive(0, 221, 0);
        const QColor assembler(128, 0, 64);

        QTest::newRow("pascal keyword is bold black") << pascal << program << QByteArray("begin") << black << true;
        // Keywords are recognised whatever their case.
        QTest::newRow("pascal keyword in capitals is bold")
            << pascal << QByteArray("BEGIN END.") << QByteArray("END") << black << true;
        QTest::newRow("pascal identifier is plain black")
            << pascal << program << QByteArray("Writeln") << black << false;
        QTest::newRow("pascal float takes the hexadecimal colour")
            << pascal << program << QByteArray("1.5") << hexOrFloat << false;
        QTest::newRow("pascal float with exponent takes the hexadecimal colour")
            << pascal << program << QByteArray("3.0E-2") << hexOrFloat << false;
        // An exponent alone, with no point, already makes a float.
        QTest::newRow("pascal exponent without point is a float")
            << pascal << program << QByteArray("2e10") << hexOrFloat << false;
        QTest::newRow("pascal integer takes the number colour")
            << pascal << program << QByteArray("42") << number << false;
        QTest::newRow("pascal octal takes the number colour")
            << pascal << program << QByteArray("&17") << number << false;
        QTest::newRow("pascal hexadecimal colour") << pascal << program << QByteArray("$FF") << hexOrFloat << false;
        QTest::newRow("pascal string colour") << pascal << program << QByteArray("'it''s'") << string << false;
        QTest::newRow("pascal character code takes the string colour")
            << pascal << program << QByteArray("#13") << string << false;
        QTest::newRow("pascal brace comment colour") << pascal << program << QByteArray("{ note }") << comment << false;
        QTest::newRow("pascal line comment colour") << pascal << program << QByteArray("// done") << comment << false;
        QTest::newRow("pascal directive colour") << pascal << program << QByteArray("{$mode") << directive << false;
        // "nop" lies between "asm" and its "end;", a stretch drawn in the assembler colour.
        QTest::newRow("pascal asm body colour") << pascal << program << QByteArray("nop") << assembler << false;
        QTest::newRow("pascal operator is plain black") << pascal << program << QByteArray(":=") << black << false;

        // The first "x" in this text is the one after "int", and the identifier row relies on
        // that.
        const QByteArray script("#include \"res.h\"\n// icon\nint x = 12;\nchar* s = \"a\";\n");
        QTest::newRow("c keyword is bold black") << cSyntax << script << QByteArray("int") << black << true;
        QTest::newRow("c directive colour") << cSyntax << script << QByteArray("#include") << directive << false;
        QTest::newRow("c comment colour") << cSyntax << script << QByteArray("// icon") << comment << false;
        QTest::newRow("c number colour") << cSyntax << script << QByteArray("12") << number << false;
        QTest::newRow("c string colour") << cSyntax << script << QByteArray("\"a\"") << string << false;
        QTest::newRow("c identifier is plain black") << cSyntax << script << QByteArray("x") << black << false;
    }
    void tokenLook()
    {
        QFETCH(SlotEditor::Highlighter, highlighter);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, token);
        QFETCH(QColor, colour);
        QFETCH(bool, bold);

        SlotEditor editor;
        editor.setHighlighter(highlighter);
        editor.loadUtf8(text);
        styleRest(editor);
        const qsizetype at = text.indexOf(token);
        QVERIFY(at >= 0);
        // The style of the token's first byte is the one every other byte of the token must share.
        const int style = int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(at)));
        // Every byte of the token is drawn alike.
        for (qsizetype i = 1; i < token.size(); ++i)
            QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(at + i))), style);

        // What the screen shows.
        QCOMPARE(colourFromEditor(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)), colour);
        QCOMPARE(drawnBold(editor, style), bold);
        // Every token style is drawn at size 10 on white, whatever its colour.
        QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, style)), 10);
        QCOMPARE(colourFromEditor(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style)), QColor(Qt::white));
        // What export and printing read.
        QCOMPARE(editor.lexer()->color(style), colour);
        QCOMPARE(editor.lexer()->font(style).bold(), bold);
        QCOMPARE(editor.lexer()->font(style).family(), QStringLiteral("Courier New"));
    }

    // One editor switches highlighter twice, C syntax then Pascal. After each switch the line
    // numbers must still be grey at size 8.
    void gutterKeepsItsLookAcrossHighlighters()
    {
        SlotEditor editor;
        for (auto highlighter : {SlotEditor::Highlighter::CSyntax, SlotEditor::Highlighter::Pascal}) {
            editor.setHighlighter(highlighter);
            QCOMPARE(colourFromEditor(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE,
                                                           QsciScintillaBase::STYLE_LINENUMBER)),
                     QColor(128, 128, 128));
            QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE,
                                              QsciScintillaBase::STYLE_LINENUMBER)),
                     8);
        }
    }

    // Control characters are drawn as blobs in a style no lexer sets up; it
    // takes the text's font, whatever fonts the editor holds besides.
    void controlCharactersTakeTheTextFont()
    {
        // A new editor is built for each highlighter, so each starts from the editor's own font
        // set-up.
        for (auto highlighter : {SlotEditor::Highlighter::CSyntax, SlotEditor::Highlighter::Pascal}) {
            SlotEditor editor;
            editor.setHighlighter(highlighter);
            // SCI_STYLEGETFONT writes the family name into this zeroed buffer, which has room for
            // names shorter than 64 bytes plus their terminating zero.
            char family[64] = {};
            editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_CONTROLCHAR, family);
            QCOMPARE(QString::fromUtf8(family), SlotEditor::editorFont().family());
            QCOMPARE(int(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE,
                                              QsciScintillaBase::STYLE_CONTROLCHAR)),
                     10);
        }
    }

    // An edit restyles from its own line: the result must be what styling
    // the edited text from scratch gives.
    void editRestylesLikeAFreshLoad_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("at");     // the edit happens just before the first occurrence
        QTest::addColumn<int>("deleteCount");   // bytes deleted there
        QTest::addColumn<QByteArray>("insert"); // then inserted there
        QTest::addColumn<QByteArray>("token");  // a token after the edit
        QTest::addColumn<QColor>("colour");     // and its colour afterwards

        const QByteArray comment("begin\n{ one\n  two 1.5\n  three }\nx := 1.5;\nend.\n");
        // "} " typed before "two" ends the comment on that line, so its "1.5" becomes a float
        // drawn in the hexadecimal colour.
        QTest::newRow("closing brace typed inside a comment uncovers the lines below")
            << comment << QByteArray("two") << 0 << QByteArray("} ") << QByteArray("1.5") << QColor(183, 0, 183);
        // The first "{" opens the comment. Deleting it leaves "two 1.5" as code, and the closing
        // "}" on the next line stray.
        QTest::newRow("opening brace deleted uncovers the comment's lines")
            << comment << QByteArray("{") << 1 << QByteArray() << QByteArray("1.5") << QColor(183, 0, 183);
        // "{" typed before "x :=" opens a comment that runs to the "}" after "end", which turns "y
        // := 2;" into comment.
        QTest::newRow("opening brace typed turns the lines below into comment")
            << QByteArray("begin\n  x := 1.5;\n  y := 2;\nend }\nz := 3;\n") << QByteArray("x :=") << 0
            << QByteArray("{") << QByteArray("2;") << QColor(64, 128, 128);
        // "*)" typed before "b" closes the comment there, so the old closer "c *)" is drawn black
        // as code.
        QTest::newRow("paren comment closed in its middle")
            << QByteArray("(* a\n b\n c *)\nbegin end.\n") << QByteArray("b") << 0 << QByteArray("*)")
            << QByteArray("c *)") << QColor(0, 0, 0);
        // " asm" lands at the end of the "begin" line, so "nop" and "mov" below fall inside an asm
        // block that runs up to "end;".
        QTest::newRow("asm typed makes the lines below assembler")
            << QByteArray("begin\n  nop\n  mov\nend;\n") << QByteArray("\n  nop") << 0 << QByteArray(" asm")
            << QByteArray("mov") << QColor(128, 0, 64);
        QTest::newRow("typing inside a comment keeps it a comment")
            << comment << QByteArray("two") << 0 << QByteArray("x := 2 ") << QByteArray("1.5") << QColor(64, 128, 128);

        // Within a line, styling resumes from the last blank before the edit
        // that kept its style: what comes after it must still come out as a
        // scan of the whole line gives.
        const QByteArray line("begin x := 1 + 2 e5 + 'abc' + y; z := 7; end.\n");
        QTest::newRow("blank deleted between a number and its exponent makes a float")
            << line << QByteArray(" e5") << 1 << QByteArray() << QByteArray("e5") << QColor(183, 0, 183);
        // "5" typed just after "1" turns it into "15", which is still an integer.
        QTest::newRow("digit typed after a number in the middle of a line extends it")
            << line << QByteArray(" + 2") << 0 << QByteArray("5") << QByteArray("5") << QColor(221, 0, 0);
        QTest::newRow("quote typed in the middle of a line opens a string to its end")
            << line << QByteArray("y;") << 0 << QByteArray("'") << QByteArray("z := 7") << QColor(0, 0, 160);
        // Deleting the opening quote of 'abc' makes its closing quote open a string that runs to
        // the end of the line.
        QTest::newRow("quote deleted in the middle of a line leaves the rest a string")
            << line << QByteArray("'abc") << 1 << QByteArray() << QByteArray("y; z") << QColor(0, 0, 160);
        QTest::newRow("comment opener typed in the middle of a line comments out its rest")
            << line << QByteArray("z :=") << 0 << QByteArray("{") << QByteArray("7; end.") << QColor(64, 128, 128);
        QTest::newRow("line comment typed in the middle of a line")
            << line << QByteArray("z :=") << 0 << QByteArray("// ") << QByteArray("7; end.") << QColor(64, 128, 128);
        QTest::newRow("asm typed in the middle of a line makes its rest assembler")
            << line << QByteArray("z :=") << 0 << QByteArray("asm ") << QByteArray("7") << QColor(128, 0, 64);
        // Blanks typed inside 'abc' stay inside the string.
        QTest::newRow("typing inside a string in the middle of a line keeps it a string")
            << line << QByteArray("bc'") << 0 << QByteArray(" x ") << QByteArray("x ") << QColor(0, 0, 160);
        // A long line of comment holds no blank styled as code: the whole line
        // is styled again.
        QTest::newRow("closing brace typed far into a long comment")
            << QByteArray("x := 1; { " + QByteArray(20000, 'c') + " 2.5 }\n") << QByteArray(" 2.5") << 0
            << QByteArray("}") << QByteArray("2.5") << QColor(183, 0, 183);
    }
    void editRestylesLikeAFreshLoad()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, at);
        QFETCH(int, deleteCount);
        QFETCH(QByteArray, insert);
        QFETCH(QByteArray, token);
        QFETCH(QColor, colour);

        SlotEditor edited;
        edited.loadUtf8(text);
        // The text is styled whole before the edit, so the edit restyles from the states kept for
        // the lines before it rather than from a first full styling.
        styleRest(edited);
        const long position = long(text.indexOf(at));
        QVERIFY(position >= 0);
        // A deletion and an insertion at the same offset make a replacement. Rows with 0 bytes
        // deleted or nothing inserted do only one of the two.
        if (deleteCount)
            edited.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, position, long(deleteCount));
        if (!insert.isEmpty())
            edited.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, position, insert.constData());
        styleRest(edited);

        // A second editor loads the edited text and styles it from scratch; its styles are the
        // reference for every byte.
        SlotEditor fresh;
        fresh.loadUtf8(edited.utf8Text());
        styleRest(fresh);
        QCOMPARE(stylesOf(edited), stylesOf(fresh));

        // The token is searched for from the edit's offset, so an occurrence before the edit is
        // not taken.
        const qsizetype tokenAt = edited.utf8Text().indexOf(token, position);
        QVERIFY(tokenAt >= 0);
        for (qsizetype i = 0; i < token.size(); ++i) {
            // Blanks and line breaks are skipped, because their style need not carry the token's
            // colour.
            if (token[i] == ' ' || token[i] == '\n')
                continue;
            const int style = int(edited.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(tokenAt + i)));
            QCOMPARE(colourFromEditor(edited.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style)), colour);
        }
    }
};

QTEST_MAIN(tst_EditorLook)
#include "tst_editorlook.moc"
