// The Pascal highlighter's scanner over plain text. Expected styles are
// written one letter per byte of the text:
//   .  default (blanks, line breaks in code)   i  identifier   k  keyword
//   c  { } comment   p  (* *) comment   l  // comment
//   d  {$ } directive   D  (*$ *) directive
//   n  number   h  hexadecimal number   f  floating-point number
//   s  string   x  character code   u  unclosed string   o  operator
//   a  asm body   C  { } comment in asm   P  (* *) comment in asm
#include "pascal/PascalTokenizer.h"

#include <QTest>

#include <vector>

using State = PascalTokenizer::State;
// Registering State as a metatype is what lets the data tables below use it as a column type with
// addColumn and QFETCH.
Q_DECLARE_METATYPE(PascalTokenizer::State)

namespace {

// The letter at index n stands for style value n, so this order must follow the tokenizer's style
// numbering. The extra slot holds the terminating NUL. A string with more letters than StyleCount
// would not compile.
const char StyleLetters[PascalTokenizer::StyleCount + 1] = ".icpldDnhfksxuoaCP";

// Turns a style array into text so that a failing QCOMPARE prints readable letters. Any value at
// or past StyleCount becomes '?', including the 0xff fill. For example, styles {0, 1, 255} give
// ".i?".
QByteArray letters(const std::vector<unsigned char>& styles)
{
    QByteArray out;
    for (unsigned char style : styles)
        out += style < PascalTokenizer::StyleCount ? StyleLetters[style] : '?';
    return out;
}

// Styles the whole text in one call, starting in the given state. The state the tokenizer reports
// after the last byte goes to end when end is not null.
std::vector<unsigned char> styleWhole(const QByteArray& text, State start, State* end = nullptr)
{
    // Every byte is filled with 0xff first, so a byte the tokenizer never writes shows as '?' and
    // fails the comparison.
    std::vector<unsigned char> styles(std::size_t(text.size()), 0xff);
    const State after = PascalTokenizer::style({text.constData(), std::size_t(text.size())}, start, styles.data());
    if (end)
        *end = after;
    return styles;
}

// As the editor does after an edit: each line on its own, its state read
// back from the style of the line break before it.
std::vector<unsigned char> styleLineByLine(const QByteArray& text)
{
    // Lines must be styled in order from the top. Each line's starting state is read from the
    // style already written to the last byte of the line before it.
    std::vector<unsigned char> styles(std::size_t(text.size()), 0xff);
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        // Scans to the first CR or LF. A CR directly followed by LF counts as one break, so both
        // bytes belong to the line. For "a\r\nb" the scan stops at 1, steps to the LF at 2, and
        // then takes it, giving lineEnd 3: the line is "a\r\n" and the next one starts at 3. When
        // the text ends without a break, lineEnd stays at the size.
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != '\n' && text[lineEnd] != '\r')
            ++lineEnd;
        if (lineEnd < text.size() && text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n')
            ++lineEnd;
        if (lineEnd < text.size())
            ++lineEnd;
        // The state that style() returns for the previous line is never used here; only the style
        // of the break byte (the LF of a CR LF) is carried over. So a state survives only if that
        // style encodes it, and an unclosed string, styled like code at the break, carries
        // nothing.
        const State state = lineStart == 0
            ? State::Code
            : PascalTokenizer::stateAfterLineBreakStyled(styles[std::size_t(lineStart - 1)]);
        // Only this line's bytes are styled, written into the matching slice of the shared array.
        PascalTokenizer::style({text.constData() + lineStart, std::size_t(lineEnd - lineStart)}, state,
                               styles.data() + lineStart);
        lineStart = lineEnd;
    }
    return styles;
}

} // namespace

class tst_PascalTokenizer : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text, the state before its first byte, one expected letter per byte, and
    // the state expected after its last byte.
    void styles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<State>("start");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<State>("end");

        const State code = State::Code;
        // Both start and end default to Code, so most rows give only the text and the expected
        // letters. Rows about state carried out pass code as the start so that they can name the
        // end state.
        auto row = [&](const char* name, const char* text, const char* expected, State start = State::Code,
                       State end = State::Code) {
            QTest::newRow(name) << QByteArray(text) << start << QByteArray(expected) << end;
        };

        // Words.
        row("keywords in any case", "Begin END begin", "kkkkk.kkk.kkkkk");
        // The semicolon between the two modifiers is an operator, so each word is matched as a
        // keyword on its own.
        row("modifiers are keywords", "stdcall;virtual", "kkkkkkkokkkkkkk");
        row("fpc mode words are keywords", "exit true far16", "kkkk.kkkk.kkkkk");
        row("identifiers holding a keyword stay identifiers", "beginning endx x_end", "iiiiiiiii.iiii.iiiii");
        row("predefined names are identifiers", "Integer Writeln", "iiiiiii.iiiiiii");
        // The ampersand is taken into the identifier. For "&begin:=1" that gives six i's, two o's
        // for ":=", and n for "1".
        row("an escaped reserved word is an identifier", "&begin:=1", "iiiiiioon");
        row("underscore starts an identifier", "_x1", "iii");

        // Numbers.
        row("integer", "42", "nn");
        row("float with a fraction", "1.5", "fff");
        row("float with an exponent", "2e10", "ffff");
        row("float with a signed exponent", "3.0E-2", "ffffff");
        row("float with fraction and exponent", "1.5e+3", "ffffff");
        row("a range is two integers", "1..10", "noonn");
        // The e is not taken into the number when no digit follows it: "2" stays an integer and
        // "e" starts an identifier.
        row("an e without digits ends the integer", "2e", "ni");
        // For "2e+", the sign without an exponent digit after it becomes an operator, and the e an
        // identifier.
        row("an exponent sign without digits ends the integer", "2e+", "nio");
        row("hexadecimal in any case", "$FF $ab", "hhh.hhh");
        row("a dollar without digits is an operator", "$ x", "o.i");
        row("octal is a number", "&17", "nnn");
        // Since 8 is not an octal digit, "&" alone is an operator and "8" is a plain decimal
        // number.
        row("an ampersand without octal digits is an operator", "&8", "on");
        row("binary is a number", "%1010", "nnnnn");
        row("a percent without binary digits is an operator", "%2", "on");
        // No error style is used: the digits end as a number and the letters start an identifier.
        row("a number directly before a word", "12abc", "nniii");

        // Strings and character codes.
        row("string with a doubled quote", "'it''s'", "sssssss");
        row("empty string", "''", "ss");
        row("keyword inside a string is string", "'begin'", "sssssss");
        row("character codes in a row", "#13#10", "xxxxxx");
        row("hexadecimal character code", "#$0D", "xxxx");
        // For "'a'#9'b'": three s for 'a', two x for #9, and three s for 'b'.
        row("string glued to character codes", "'a'#9'b'", "sssxxsss");
        row("a hash without digits is an operator", "#x", "oi");
        // Every byte of an unclosed string, the opening quote included, takes u up to the line
        // break. The break itself is default, and the next line is code again.
        row("unclosed string stops at the line end", "'abc\nx", "uuuu.i");
        // The two final quotes are a doubled, escaped quote rather than a closer, so the string is
        // still open at the end.
        row("doubled quote at the end leaves the string open", "'ab''", "uuuuu");

        // Comments and directives.
        row("brace comment spanning lines", "{ a\nb } c", "ccccccc.i");
        row("paren comment spanning lines", "(* a\n*) b", "ppppppp.i");
        // The star of the opener "(*" cannot also close the comment, so "(*)" stays open until the
        // later "*)".
        row("paren comment is not closed by its own star", "(*) x *) y", "pppppppp.i");
        row("brace inside a paren comment", "(* } *)x", "pppppppi");
        row("line comment ends at the line break", "// x\ny", "llll.i");
        row("line comment holds braces", "// { x\ny", "llllll.i");
        row("slash alone is an operator", "a/b", "ioi");
        row("brace directive", "{$R+} x", "ddddd.i");
        row("paren directive", "(*$R+*)", "DDDDDDD");
        // Unlike in code, a line break inside a directive takes the directive style: "{$IFDEF",
        // the break and "X}" make ten d's.
        row("directive spanning lines", "{$IFDEF\nX}y", "ddddddddddi");
        row("crlf inside a comment is comment", "{a\r\nb}", "cccccc");
        row("crlf in code is default", "a\r\nb", "i..i");

        // Asm blocks.
        row("asm block on one line", "asm mov eax, 1 end;", "kkkaaaaaaaaaaaakkko");
        // The blank after asm and the breaks inside the body all take the asm style: "\n nop\n" is
        // six a's. The closing END is a keyword even in capitals.
        row("asm block over lines ends at end in any case", "asm\n nop\nEND", "kkkaaaaaakkk");
        // For "asm { end } nop end": kkk, an a for the blank, seven C for "{ end }", five a for "
        // nop ", then kkk.
        row("end inside an asm comment does not end the block", "asm { end } nop end", "kkkaCCCCCCCaaaaakkk");
        row("asm paren comment", "asm (* end *) end", "kkkaPPPPPPPPPakkk");
        row("asm labels holding end are assembler", "asm @@end: end", "kkkaaaaaaaakkk");
        row("end in an asm string does not end the block", "asm db 'end' end", "kkkaaaaaaaaaakkk");
        // A line comment inside asm uses the ordinary line-comment style. The break after it
        // returns to asm, so the "end" on the next line closes the block.
        row("asm line comment", "asm // end\nend", "kkkallllllakkk");

        // Other bytes.
        row("operators", "a:=b+c;", "iooioio");
        row("non-ASCII outside strings is default", "\xc3\xa9", "..");
        row("non-ASCII inside a string is string", "'\xc3\xa9'", "ssss");

        // State carried in from the line before, and out to the next.
        row("comment carried in closes", "x } y", "ccc.i", State::InCommentBrace);
        // The block comment opened here is still open at the end, so the state after the last byte
        // is InCommentBrace.
        row("open brace comment carried out", "x { y", "i.ccc", code, State::InCommentBrace);
        row("open paren comment carried out", "(* y", "pppp", code, State::InCommentParen);
        // In this state, "*)" closes the comment even though this line holds no opener.
        row("paren comment carried in closes at once", "*)x", "ppi", State::InCommentParen);
        row("paren directive carried in", "X*)y", "DDDi", State::InDirectiveParen);
        row("brace directive carried out", "{$I x", "ddddd", code, State::InDirectiveBrace);
        row("asm carried in ends at end", "mov end", "aaaakkk", State::InAsm);
        // The line break after asm takes the asm style, which is what a following line reads back
        // as InAsm.
        row("asm carried out", "asm\n", "kkka", code, State::InAsm);
        // Closing a comment inside asm returns to InAsm rather than to Code.
        row("asm comment carried in returns to asm", "x } nop", "CCCaaaa", State::InAsmCommentBrace, State::InAsm);
        row("asm paren comment carried out", "nop (* x", "aaaaPPPP", State::InAsm, State::InAsmCommentParen);
        // An unclosed string is cut at the end of its line, so the state after it is plain Code.
        row("an unclosed string does not carry", "'abc", "uuuu");
    }
    // Checks both the letters and the state returned after the last byte. The Code that after
    // starts with is overwritten by styleWhole.
    void styles()
    {
        QFETCH(QByteArray, text);
        QFETCH(State, start);
        QFETCH(QByteArray, expected);
        QFETCH(State, end);
        State after = State::Code;
        QCOMPARE(letters(styleWhole(text, start, &after)), expected);
        QCOMPARE(after, end);
    }

    // The editor restyles from the line of an edit, resuming from the style
    // of the line break before it: that must give what a whole pass gives.
    void lineByLineMatchesWholePass_data()
    {
        // Each row is styled both ways and the results are compared.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("comments and directives over lines")
            << QByteArray("{$mode objfpc}\n{ a\n  b }\n(* c\n d *)\n(*$R+\n*)\nbegin // x\n  y := 1.5;\nend.\n");
        QTest::newRow("asm block with comments over lines") << QByteArray(
            "procedure p; assembler;\nasm\n  mov eax, 1 { end\n end }\n  (* end\n *) nop\n  // end\nend;\n");
        // An unclosed string is followed by a line of code, and every break is CR LF, so the state
        // must be read from the LF.
        QTest::newRow("crlf line breaks") << QByteArray("{ a\r\n b }\r\nasm\r\n nop\r\nend;\r\n'open\r\nx\r\n");
        // Lone CR breaks take the path where no LF follows the CR.
        QTest::newRow("cr line breaks") << QByteArray("{ a\r b }\rasm\r nop\rend;\r");
        // A star that ends one line and a ')' that starts the next are apart in the text. The row
        // also closes a brace comment with '}' as the first byte of a line.
        QTest::newRow("comment closing on the first byte of a line") << QByteArray("(* a *\n) b *)\nx\n{ y\n}z\n");
    }
    void lineByLineMatchesWholePass()
    {
        QFETCH(QByteArray, text);
        // Any break style that stateAfterLineBreakStyled maps back to the wrong state shows up as
        // different letters on the next line.
        QCOMPARE(letters(styleLineByLine(text)), letters(styleWhole(text, State::Code)));
    }
};

// This test runs without any application object.
QTEST_APPLESS_MAIN(tst_PascalTokenizer)
#include "tst_pascaltokenizer.moc"
