// The message list's lines and the jump from a message to its place. The
// message lines are the compiler's own output, captured verbatim from
// fpc 3.2.2 compiling small failing programs with the default options.
#include "compile/CompilerMessages.h"

#include <QTest>

#include <limits>

// Checks the compiler-output helpers with data-driven Qt tests: splitting captured output into
// list rows, finding a message's line and column in the active document, converting that column
// for the editor, giving a message its kind, collecting one document's marks and stepping between
// message rows. Each test slot reads its rows back with QFETCH from a matching _data slot, so the
// optional and enum types used as columns are registered with the metatype system here. Two
// captured outputs are shared fixtures, and several tables index into their lines, so their line
// order matters.
Q_DECLARE_METATYPE(std::optional<MessageTarget>)
Q_DECLARE_METATYPE(std::optional<MarkKind>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(WalkDirection)

namespace {

// tb0002.pp, whose line 17 is "  s := 'ééé'; zz := 1;" in UTF-8: the compiler
// counts the column of "zz" in bytes (18), not in characters (15).
const char Tb0002Output[] = "Warning: You are using the obsolete switch -Og, please use -Os\n"
                            "Warning: You are using the obsolete switch -Op<nr>, please use -Op<name>\n"
                            "Free Pascal Compiler version 3.2.2+dfsg-20 [2023/03/30] for x86_64\n"
                            "Copyright (c) 1993-2021 by Florian Klaempfl and others\n"
                            "Target OS: Linux for x86-64\n"
                            "Compiling ./tb0002.pp\n"
                            "tb0002.pp(17,18) Error: Identifier not found \"zz\"\n"
                            "tb0002.pp(18,8) Error: Incompatible types: got \"Constant String\" expected \"LongInt\"\n"
                            "tb0002.pp(21) Fatal: There were 2 errors compiling module, stopping\n"
                            "Fatal: Compilation aborted\n"
                            "Error: /usr/bin/ppcx64 returned an error exitcode\n";

// walk.pas uses myunit.pas; compiled with -vwnhi: the unit's warning comes
// first, then the program's note, its hint about an earlier line, two
// warnings, an error and the fatal message without a column; the list ends
// with the size line.
const char WalkOutput[] = "Hint: Start of reading config file /etc/fpc.cfg\n"
                          "Hint: End of reading config file /etc/fpc.cfg\n"
                          "Free Pascal Compiler version 3.2.2+dfsg-20 [2023/03/30] for x86_64\n"
                          "Copyright (c) 1993-2021 by Florian Klaempfl and others\n"
                          "Target OS: Linux for x86-64\n"
                          "Compiling walk.pas\n"
                          "Compiling myunit.pas\n"
                          "myunit.pas(9,12) Warning: Local variable \"w\" does not seem to be initialized\n"
                          "walk.pas(6,3) Note: Local variable \"unused\" not used\n"
                          "walk.pas(4,13) Hint: Parameter \"a\" not used\n"
                          "walk.pas(15,8) Warning: range check error while evaluating constants (300 must be "
                          "between 0 and 255)\n"
                          "walk.pas(16,12) Warning: Variable \"x\" does not seem to be initialized\n"
                          "walk.pas(17,3) Error: Identifier not found \"z\"\n"
                          "walk.pas(19) Fatal: There were 1 errors compiling module, stopping\n"
                          "Fatal: Compilation aborted\n"
                          "Error: /usr/bin/ppcx64 returned an error exitcode\n"
                          "File size : 0 octets\n";

// Splits WalkOutput with the function under test, so the row numbers used below are the ones the
// message list shows. The final break adds no empty row, which gives rows 0 to 16: the unit's
// warning is row 7, the program's messages are rows 8 to 12 and the fatal without a column is row
// 13.
QStringList walkLines()
{
    return splitOutputLines(QString::fromUtf8(WalkOutput));
}

// Builds an expected target. Returning it converts it to an engaged optional, so table rows can
// write at(17, 18).
std::optional<MessageTarget> at(int line, int column)
{
    return MessageTarget{line, column};
}

// The expected result for every line that must give no jump target.
const std::optional<MessageTarget> nowhere = std::nullopt;

} // namespace

class tst_CompilerMessages : public QObject {
    Q_OBJECT

private slots:
    // Pins the splitting rules: LF, CRLF and a lone CR each end a line, a final break adds no
    // empty line, and only an immediate CR-LF pair counts as a single break.
    void splitOutputLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");

        // The empty text yields an empty list, not a list holding one empty row.
        QTest::newRow("the empty text has no lines") << QString() << QStringList();
        QTest::newRow("a text without a break is one line")
            << QStringLiteral("abc") << QStringList{QStringLiteral("abc")};
        QTest::newRow("lf ends a line") << QStringLiteral("a\nb")
                                        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("crlf ends a line")
            << QStringLiteral("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("lone cr ends a line")
            << QStringLiteral("a\rb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // Captured output ends with a break, as both fixtures do, so dropping the piece after the
        // last break keeps a blank row off the end of the list.
        QTest::newRow("lf at end adds no empty line") << QStringLiteral("a\n") << QStringList{QStringLiteral("a")};
        QTest::newRow("crlf at end adds no empty line") << QStringLiteral("a\r\n") << QStringList{QStringLiteral("a")};
        QTest::newRow("cr at end adds no empty line") << QStringLiteral("a\r") << QStringList{QStringLiteral("a")};
        QTest::newRow("two lf give an empty line")
            << QStringLiteral("a\n\nb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("two crlf give an empty line")
            << QStringLiteral("a\r\n\r\nb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // LF followed by CR is not a pair, so "a\n\rb" holds two breaks with an empty line between
        // them.
        QTest::newRow("lf then cr are two breaks")
            << QStringLiteral("a\n\rb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // The first CR stands alone and the CRLF after it is one break, so again exactly one empty
        // line appears.
        QTest::newRow("cr then crlf are two breaks")
            << QStringLiteral("a\r\r\nb") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("a break alone is one empty line") << QStringLiteral("\n") << QStringList{QString()};
        // Only the final break is dropped, so "a\n\n" keeps the empty line after "a".
        QTest::newRow("two breaks at the end give one empty line")
            << QStringLiteral("a\n\n") << QStringList{QStringLiteral("a"), QString()};
        QTest::newRow("a leading break gives an empty first line")
            << QStringLiteral("\r\nb") << QStringList{QString(), QStringLiteral("b")};
        QTest::newRow("empty output then the size line")
            << QStringLiteral("File size : 0 octets\n") << QStringList{QStringLiteral("File size : 0 octets")};

        // Splitting on LF leaves an empty last element because the output ends with a break.
        // Removing it gives the rows the function must return, and the size line is then appended
        // to them.
        QStringList compilerLines = QString::fromUtf8(Tb0002Output).split(u'\n');
        compilerLines.removeLast();
        QTest::newRow("real compiler output then the size line")
            << QString::fromUtf8(Tb0002Output) + QStringLiteral("File size : 0 octets\n")
            << compilerLines + QStringList{QStringLiteral("File size : 0 octets")};
    }

    void splitOutputLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // The leading :: reaches the free function, which the slot of the same name would
        // otherwise hide.
        QCOMPARE(::splitOutputLines(text), lines);
    }

    // A target needs four things: the text before the first parenthesis equals the active
    // document's file name, a line number and a column separated by a comma, a closing
    // parenthesis, and at least one character after it. Any other line gives none.
    void parseMessageTarget_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("activeFile");
        QTest::addColumn<std::optional<MessageTarget>>("expected");

        const QString tb = QStringLiteral("/home/me/tests/tb0002.pp");
        // Rows index into the captured output: 6 and 7 are the two errors with a place, 8 is the
        // fatal without a column, and 0, 2, 3, 5, 9 and 10 are banner and driver lines.
        QStringList output = QString::fromUtf8(Tb0002Output).split(u'\n');
        QTest::newRow("error with column in bytes") << output[6] << tb << at(17, 18);
        QTest::newRow("error quoting types") << output[7] << tb << at(18, 8);
        // A place that holds only a line number gives no target, even though that line is known.
        QTest::newRow("message without column like tb0002.pp(21) Fatal") << output[8] << tb << nowhere;
        QTest::newRow("banner warning without parenthesis") << output[0] << tb << nowhere;
        QTest::newRow("banner version line") << output[2] << tb << nowhere;
        QTest::newRow("banner copyright line with (c)") << output[3] << tb << nowhere;
        QTest::newRow("compiling line") << output[5] << tb << nowhere;
        QTest::newRow("compilation aborted") << output[9] << tb << nowhere;
        QTest::newRow("driver's error line") << output[10] << tb << nowhere;
        QTest::newRow("size line") << QStringLiteral("File size : 0 octets") << tb << nowhere;
        QTest::newRow("empty line") << QString() << tb << nowhere;
        // Letters a to z are folded when names are compared, so the upper-case path still matches.
        QTest::newRow("letters a to z compare without case")
            << output[6] << QStringLiteral("/HOME/ME/TESTS/TB0002.PP") << at(17, 18);
        QTest::newRow("the active document's folder does not matter")
            << output[7] << QStringLiteral("/elsewhere/tb0002.pp") << at(18, 8);
        // The whole file name must match, not just its start: tb0002.pp begins tb0002.pp.bak, yet
        // it gives no target.
        QTest::newRow("another document with the same start")
            << output[6] << QStringLiteral("/home/me/tests/tb0002.pp.bak") << nowhere;

        // warn.pas uses myunit.pas; the hint about line 2 comes after the
        // warning about line 15.
        const QString warn = QStringLiteral("/src/warn.pas");
        QTest::newRow("warning about an uninitialised variable")
            << QStringLiteral("warn.pas(8,12) Warning: Local variable \"x\" does not seem to be initialized") << warn
            << at(8, 12);
        QTest::newRow("warning holding parentheses")
            << QStringLiteral("warn.pas(15,8) Warning: range check error while evaluating constants "
                              "(70000 must be between 0 and 65535)")
            << warn << at(15, 8);
        QTest::newRow("hint out of line order")
            << QStringLiteral("warn.pas(2,16) Hint: Unit \"myunit\" not used in warn") << warn << at(2, 16);
        // A message belongs to the document it names. The unit's error gives nothing while
        // warn.pas is active, and it gives a target in the next row once MyUnit.pas is active,
        // whatever the letter case.
        QTest::newRow("unit message about another file")
            << QStringLiteral("myunit.pas(7,3) Error: Identifier not found \"y\"") << warn << nowhere;
        QTest::newRow("unit message with the unit active")
            << QStringLiteral("myunit.pas(7,3) Error: Identifier not found \"y\"") << QStringLiteral("/src/MyUnit.pas")
            << at(7, 3);
        QTest::newRow("unit's fatal without column")
            << QStringLiteral("myunit.pas(10) Fatal: There were 1 errors compiling module, stopping")
            << QStringLiteral("/src/myunit.pas") << nowhere;

        // fwd.pas: a call with too few parameters, then the declaration it
        // should match, further up the file.
        const QString fwd = QStringLiteral("/src/fwd.pas");
        QTest::newRow("hint about a parameter")
            << QStringLiteral("fwd.pas(5,13) Hint: Parameter \"a\" not used") << fwd << at(5, 13);
        QTest::newRow("error naming a call")
            << QStringLiteral("fwd.pas(10,3) Error: Wrong number of parameters specified for call to \"p\"") << fwd
            << at(10, 3);
        // Semicolons and parentheses after the place are message text and do not disturb the
        // parse. A line number earlier than the one in the row before is accepted as it stands.
        QTest::newRow("declaration holding ; and parentheses, earlier line")
            << QStringLiteral("fwd.pas(5,11) Error: Found declaration: p(LongInt;AnsiString);") << fwd << at(5, 11);
        QTest::newRow("syntax error quoting a semicolon")
            << QStringLiteral("fwd.pas(7,3) Fatal: Syntax error, \";\" expected but \"identifier WRITELN\" found")
            << fwd << at(7, 3);

        // été.pas: "  s := 'é'; k := 1;", so "k" is at byte 14.
        QTest::newRow("accented name") << QStringLiteral("été.pas(4,14) Error: Identifier not found \"k\"")
                                       << QStringLiteral("/src/été.pas") << at(4, 14);
        // É and é count as different here, because folding covers only a to z.
        QTest::newRow("only a to z fold, not accented letters")
            << QStringLiteral("été.pas(4,14) Error: Identifier not found \"k\"") << QStringLiteral("/src/ÉTÉ.pas")
            << nowhere;
        // par(1).pas: the first "(" is inside the name, which then never
        // matches; only the first "(" is ever considered.
        QTest::newRow("parenthesis inside the file name")
            << QStringLiteral("par(1).pas(3,3) Error: Identifier not found \"x\"") << QStringLiteral("/src/par(1).pas")
            << nowhere;

        // The document's folder is ignored, here a drive-letter path, so only HELLO.PAS is
        // compared with the message's name.
        const QString hello = QStringLiteral("C:/WORK/HELLO.PAS");
        QTest::newRow("lower-case message, upper-case document")
            << QStringLiteral("hello.pas(3,1) Error: x") << hello << at(3, 1);
        // Each malformed place below gives no target rather than a partial one. For example,
        // "HELLO.PAS(12,5)" fails only because nothing follows the parenthesis, while one trailing
        // blank makes it valid.
        QTest::newRow("no comma") << QStringLiteral("HELLO.PAS(12) Fatal: x") << hello << nowhere;
        QTest::newRow("closing parenthesis as the last character")
            << QStringLiteral("HELLO.PAS(12,5)") << hello << nowhere;
        QTest::newRow("one character after the parenthesis")
            << QStringLiteral("HELLO.PAS(12,5) ") << hello << at(12, 5);
        QTest::newRow("comma as the last character") << QStringLiteral("HELLO.PAS(12,") << hello << nowhere;
        QTest::newRow("parenthesis as the last character") << QStringLiteral("HELLO.PAS(") << hello << nowhere;
        QTest::newRow("column never closed") << QStringLiteral("HELLO.PAS(12,5 Error") << hello << nowhere;
        QTest::newRow("line number not a number") << QStringLiteral("HELLO.PAS(x,5) Error") << hello << nowhere;
        QTest::newRow("column not a number") << QStringLiteral("HELLO.PAS(12,5a) Error") << hello << nowhere;
        QTest::newRow("empty column") << QStringLiteral("HELLO.PAS(12,) Error") << hello << nowhere;
        // These two rows pin how commas are read. A comma right after the opening parenthesis is
        // passed over, and commas after the first one are dropped from the column's digits, so
        // "5,6" reads as 56.
        QTest::newRow("a comma first is skipped, then the number runs to the next comma")
            << QStringLiteral("HELLO.PAS(,12,5) Error") << hello << at(12, 5);
        QTest::newRow("commas inside the column are skipped")
            << QStringLiteral("HELLO.PAS(12,5,6) Error") << hello << at(12, 56);
        // The name runs up to the parenthesis, so "HELLO.PAS " with its trailing blank differs
        // from the document's name.
        QTest::newRow("a blank before the parenthesis is part of the name")
            << QStringLiteral("HELLO.PAS (12,5) Error") << hello << nowhere;
        // A value that does not fit in int fails the whole parse instead of being clamped.
        QTest::newRow("a number beyond int is not an integer")
            << QStringLiteral("HELLO.PAS(99999999999,5) Error") << hello << nowhere;
        // A leading sign is accepted: -3 stays negative and +2 reads as 2. Checking these against
        // the document's range is left to the caller.
        QTest::newRow("a signed number is an integer, the editor clamps it")
            << QStringLiteral("HELLO.PAS(-3,+2) Error") << hello << at(-3, 2);
        QTest::newRow("a line beyond the document is given as it stands")
            << QStringLiteral("HELLO.PAS(100000,1) Error") << hello << at(100000, 1);
        // The column is passed on unchanged even at the lowest int, and editorByteColumn must then
        // return such a column as it is.
        QTest::newRow("the lowest int is a column like any other")
            << QStringLiteral("HELLO.PAS(1,-2147483648) Error") << hello << at(1, std::numeric_limits<int>::min());
    }

    // Checks first that both sides are engaged or both are empty, and compares the fields only
    // when a target is expected, so an empty result is never dereferenced.
    void parseMessageTarget()
    {
        QFETCH(QString, line);
        QFETCH(QString, activeFile);
        QFETCH(std::optional<MessageTarget>, expected);
        const std::optional<MessageTarget> found = ::parseMessageTarget(line, activeFile);
        QCOMPARE(found.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(found->line, expected->line);
            QCOMPARE(found->column, expected->column);
        }
    }

    // Converts the compiler's column, which counts bytes of the file in its own encoding, into the
    // byte column of the line's UTF-8 text, which is how the editor counts.
    void editorByteColumn_data()
    {
        QTest::addColumn<QString>("lineText");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("lineNumber");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<int>("expected");
        // Counted in characters, "x" is at 13 and ":" is at 15. Each é is one byte in Windows-1252
        // but two in UTF-8.
        const QString accents = QStringLiteral("s := 'été'; x := 1;");
        QTest::newRow("UTF-8: the compiler's bytes are the editor's") << accents << 17 << 3 << TextEncoding::Utf8 << 17;
        QTest::newRow("UTF-8 with a mark: the first line loses the mark's three bytes")
            << QStringLiteral("begin") << 4 << 1 << TextEncoding::Utf8WithBom << 1;
        QTest::newRow("UTF-8 with a mark: later lines keep their columns")
            << QStringLiteral("begin") << 4 << 2 << TextEncoding::Utf8WithBom << 4;
        // Column 15 is the ":" that comes after two é. Each é adds one byte in UTF-8, so 15 + 2 =
        // 17.
        QTest::newRow("Windows-1252: each accent before the column takes two bytes here")
            << accents << 15 << 3 << TextEncoding::Windows1252 << 17;
        // The euro sign is one byte in the file but three in UTF-8, so column 2 becomes 3 + 1 = 4.
        QTest::newRow("Windows-1252: the euro sign takes three")
            << QStringLiteral("€x") << 2 << 1 << TextEncoding::Windows1252 << 4;
        QTest::newRow("Windows-1252: column 1 is the line's start")
            << accents << 1 << 3 << TextEncoding::Windows1252 << 1;
        // The one-character line is two bytes in UTF-8, so any column beyond it maps to 2 + 1 = 3.
        QTest::newRow("Windows-1252: a column past the line's end counts the whole line")
            << QStringLiteral("é") << 9 << 1 << TextEncoding::Windows1252 << 3;
        QTest::newRow("a tab is one byte in every encoding")
            << QStringLiteral("\twriteln(x);") << 10 << 3 << TextEncoding::Windows1252 << 10;
        QTest::newRow("a column below 1 comes back as it is") << accents << -2 << 3 << TextEncoding::Windows1252 << -2;
        QTest::newRow("UTF-8 with a mark: column 0 of the first line comes back as it is")
            << QStringLiteral("begin") << 0 << 1 << TextEncoding::Utf8WithBom << 0;
        QTest::newRow("UTF-8 with a mark: the lowest int column of the first line comes back as it is")
            << QStringLiteral("begin") << std::numeric_limits<int>::min() << 1 << TextEncoding::Utf8WithBom
            << std::numeric_limits<int>::min();
    }

    void editorByteColumn()
    {
        QFETCH(QString, lineText);
        QFETCH(int, column);
        QFETCH(int, lineNumber);
        QFETCH(TextEncoding, encoding);
        QFETCH(int, expected);
        QCOMPARE(::editorByteColumn(lineText, column, lineNumber, encoding), expected);
    }

    // A kind needs a place in parentheses followed by Error, Fatal, Warning, Note or Hint and a
    // colon. Fatal maps to Error and Hint maps to Note.
    void messageKind_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<std::optional<MarkKind>>("kind");
        const QStringList lines = walkLines();
        const std::optional<MarkKind> none;
        QTest::newRow("error") << lines[12] << std::optional(MarkKind::Error);
        // The kind needs no column, unlike a jump target.
        QTest::newRow("fatal without a column is an error") << lines[13] << std::optional(MarkKind::Error);
        QTest::newRow("warning") << lines[11] << std::optional(MarkKind::Warning);
        QTest::newRow("warning with parentheses in its text") << lines[10] << std::optional(MarkKind::Warning);
        QTest::newRow("note") << lines[8] << std::optional(MarkKind::Note);
        QTest::newRow("hint is a note") << lines[9] << std::optional(MarkKind::Note);
        // Row 0 is a hint with no place before it, so it gets no kind.
        QTest::newRow("hint without a place") << lines[0] << none;
        QTest::newRow("banner") << lines[2] << none;
        QTest::newRow("copyright line with (c)") << lines[3] << none;
        QTest::newRow("driver's error line") << lines[15] << none;
        QTest::newRow("size line") << lines[16] << none;
        QTest::newRow("another word before the colon") << QStringLiteral("walk.pas(3,1) Info: x") << none;
        QTest::newRow("nothing after the place") << QStringLiteral("walk.pas(3,1)") << none;
    }

    void messageKind()
    {
        QFETCH(QString, line);
        QFETCH(std::optional<MarkKind>, kind);
        QCOMPARE(::messageKind(line), kind);
    }

    void messageMarks_data()
    {
        QTest::addColumn<QString>("activeFile");
        QTest::addColumn<QList<MessageMark>>("marks");
        const QStringList lines = walkLines();
        QTest::newRow("the program's messages, in the list's order")
            << QStringLiteral("/src/walk.pas")
            << QList<MessageMark>{{6, MarkKind::Note, lines[8]},
                                  {4, MarkKind::Note, lines[9]},
                                  {15, MarkKind::Warning, lines[10]},
                                  {16, MarkKind::Warning, lines[11]},
                                  {17, MarkKind::Error, lines[12]}};
        // The unit's name matches whatever the letter case, and only its one warning applies.
        QTest::newRow("the unit's warning when the unit is active")
            << QStringLiteral("/src/MYUNIT.PAS") << QList<MessageMark>{{9, MarkKind::Warning, lines[7]}};
        QTest::newRow("no mark on another document") << QStringLiteral("/src/other.pas") << QList<MessageMark>{};
    }

    void messageMarks()
    {
        QFETCH(QString, activeFile);
        QFETCH(QList<MessageMark>, marks);
        QCOMPARE(::messageMarks(walkLines(), activeFile), marks);
    }

    // Steps through the rows whose message gives a target in the active document. A current row of
    // -1 stands for before the first row, and neither end wraps around.
    void nextMessageRow_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("activeFile");
        QTest::addColumn<int>("current");
        QTest::addColumn<WalkDirection>("direction");
        QTest::addColumn<std::optional<int>>("expected");
        const QStringList lines = walkLines();
        const QString walk = QStringLiteral("/src/walk.pas");
        const auto next = WalkDirection::Next;
        const auto previous = WalkDirection::Previous;
        const std::optional<int> none;
        // Going forwards from -1, row 7 is the unit's warning and is passed over for walk.pas, so
        // row 8 comes first.
        QTest::newRow("before the first: the first that applies, past another file's")
            << lines << walk << -1 << next << std::optional(8);
        QTest::newRow("on to the next, out of line order") << lines << walk << 8 << next << std::optional(9);
        QTest::newRow("from a line that does not apply") << lines << walk << 2 << next << std::optional(8);
        // Row 12 is the last row that applies. Row 13 has no column, so nothing comes after 12.
        QTest::newRow("the last that applies, past the fatal without column")
            << lines << walk << 11 << next << std::optional(12);
        QTest::newRow("no wrap-around at the end") << lines << walk << 12 << next << none;
        QTest::newRow("back from the last") << lines << walk << 12 << previous << std::optional(11);
        // Going backwards from row 16, rows 15 to 13 give no target, so the step lands on row 12.
        QTest::newRow("back from the size line") << lines << walk << 16 << previous << std::optional(12);
        QTest::newRow("no wrap-around at the start") << lines << walk << 8 << previous << none;
        // Nothing lies before -1, so stepping back from it finds no row.
        QTest::newRow("back from before the first") << lines << walk << -1 << previous << none;
        QTest::newRow("another file's message when that file is active")
            << lines << QStringLiteral("/src/myunit.pas") << -1 << next << std::optional(7);
        QTest::newRow("nothing after the other file's only message")
            << lines << QStringLiteral("/src/myunit.pas") << 7 << next << none;
        // A list holding only the size line has no row that applies, so no step is found.
        QTest::newRow("a list from a compiler that did not start")
            << QStringList{QStringLiteral("File size : 0 octets")} << walk << -1 << next << none;
        QTest::newRow("an empty list") << QStringList{} << walk << -1 << next << none;
        // A current row past the end still searches backwards from the list's end and lands on row
        // 12.
        QTest::newRow("a row past the list's end goes back to its last")
            << lines << walk << 99 << previous << std::optional(12);
    }

    void nextMessageRow()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, activeFile);
        QFETCH(int, current);
        QFETCH(WalkDirection, direction);
        QFETCH(std::optional<int>, expected);
        // The call's argument order differs from the table's: the direction follows the current
        // row, and the active file comes last.
        QCOMPARE(::nextMessageRow(lines, current, direction, activeFile), expected);
    }
};

// Runs the slots under a core application only, since none of the tests needs widgets.
QTEST_GUILESS_MAIN(tst_CompilerMessages)
#include "tst_compilermessages.moc"
