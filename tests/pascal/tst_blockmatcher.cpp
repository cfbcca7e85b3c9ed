// The bracket and block matcher over plain text styled by the Pascal
// tokenizer. In a row's text, "|" marks a caret: two of them mark the two
// ends of a pair, each expected to match the other; one alone marks a caret
// with no match; "|" with "^" marks a caret and where its match starts (one
// direction only). The marks are taken out before the text is read.
#include "pascal/BlockMatcher.h"

#include <QTest>

namespace {

// text is the row with its marks taken out; carets and expected are offsets into it, and expected
// stays -1 when the row has no "^".
struct Marked {
    std::string text;
    QList<qsizetype> carets;
    qsizetype expected = -1;
};

// Each mark records how long the text is so far, so it points at the character right after the
// mark: "f|(a" gives caret 1, the "(".
Marked unmark(const QByteArray& marked)
{
    Marked result;
    for (const char c : marked) {
        if (c == '|')
            result.carets << qsizetype(result.text.size());
        else if (c == '^')
            result.expected = qsizetype(result.text.size());
        else
            result.text += c;
    }
    return result;
}

// The word or bracket starting at `start`, for readable failures.
QByteArray tokenAt(const std::string& text, qsizetype start, qsizetype length)
{
    // std::string::substr cuts the length at the text's end, so a token near the end still prints.
    return QByteArray::fromStdString(text.substr(std::size_t(start), std::size_t(length)));
}

} // namespace

class tst_BlockMatcher : public QObject {
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QByteArray>("text");

        // Each row is a single marked string; unmark turns it into text and offsets inside
        // matches().
        auto row = [](const char* name, const char* text) { QTest::newRow(name) << QByteArray(text); };

        // Every construct, from either end.
        row("begin and end", "|begin x := 1; |end;");
        row("case and end", "|case x of 1: y; else z; |end;");
        row("record and end", "type R = |record a: Integer; |end;");
        row("object and end", "type O = |object procedure P; |end;");
        row("class with an ancestor", "type C = |class(TObject) x: Integer; |end;");
        row("class without an ancestor", "type C = |class\n  x: Integer;\n|end;");
        row("packed class", "type C = packed |class x: Integer; |end;");
        row("class helper", "type H = |class helper for TFoo procedure P; |end;");
        row("try and except", "|try x; except on E: Exception do y; |end;");
        row("try and finally", "|try x; finally y; |end;");
        row("asm and end", "|asm\n  mov eax, 1\n|end;");
        row("repeat and until", "|repeat x := x + 1; |until x > 9;");
        row("interface type", "type I = |interface ['{00000000-0000-0000-0000-000000000000}'] procedure P; |end;");
        row("type helper", "type H = type |helper for Integer function F: Integer; |end;");
        row("parentheses", "f|(a, (b), c|);");
        row("square brackets", "x := a|[i, b[j]|];");
        row("upper case words", "|BEGIN X; |END.");

        // Nesting.
        row("outer begin around two inner blocks",
            "|begin\n  if a then begin b; end;\n  while c do begin d; end;\n|end;");
        row("inner begin on one line", "begin\n  if a then |begin b; |end;\nend;");
        row("end else begin: the first pair", "if a then |begin x; |end else begin y; end;");
        row("end else begin: the second pair", "if a then begin x; end else |begin y; |end;");
        row("repeat around a begin block", "begin |repeat begin x; end; |until y; end;");
        row("case closes before its try", "begin try |case x of 1: begin end; |end; finally end; end;");
        row("record inside a record", "type R = |record\n  x: record a: Integer; end;\n  b: Byte;\n|end;");
        row("nested parentheses", "f(g|(h(x), y|), z);");

        // A record's variant part has no end of its own.
        row("variant part: the record's end",
            "type R = |record\n  case Integer of\n    0: (a: Integer);\n    1: (b: Real);\n|end;");
        row("variant case has no pair", "type R = record\n  |case Integer of 0: (a: Integer);\nend;");
        row("variant part after a nested record",
            "type R = |record x: record a: Integer; end; case Byte of 0: (b: Integer); |end;");
        row("variant record in a var section before the body",
            "var r: |record case Boolean of True: (a: Integer); |end;\nbegin case r.a of 1: ; end; end.");
        row("case statement after a record type", "type R = record a: Integer; end;\nbegin |case x of 1: ; |end; end.");

        // Words that open no block where they stand.
        row("class of", "type CC = |class of TObject;");
        row("forward class", "type C = |class;\n  C = class x: Integer; end;");
        row("forward class with an ancestor", "type E = |class(Exception);");
        row("class method in a class", "type C = class\n  |class function F: Integer;\nend;");
        row("class method: the class's end",
            "type C = |class\n  class function F: Integer;\n  class var v: Integer;\n|end;");
        row("method pointer of object", "type P = procedure of |object;");
        row("unit interface section", "unit u;\n|interface\nimplementation\nend.");
        row("forward interface", "type I = |interface;");

        // Comments, strings and directives never count.
        row("comments touching the words", "|begin{end}x;(*end*)|end{begin};");
        row("line comment after begin", "|begin// end\n  x;\n|end");
        row("commented-out begin before the real one", "(*begin*)|begin x; |end {end}");
        row("words in strings", "|begin s := 'end'; t := 'begin'; |end;");
        row("brackets in strings and comments", "x := |(a + ')' + { ) } b|);");
        row("end in an assembler comment", "|asm\n  nop { end }\n  nop // end\n|end;");
        row("caret inside a comment", "{ |begin } begin end;");
        row("caret inside a string", "s := '|begin'; begin end;");
        row("caret inside a directive", "{$IFDEF |BEGIN} begin end; {$ENDIF}");
        row("parenthesis of a comment opener", "|(* x *) y;");

        // Conditional directives: the first branch counts; a word in another
        // branch matches within its branch.
        row("unbalanced branches: the first branch's begin",
            "{$IFDEF CPU64}\nif x then |begin\n{$ELSE}\nif y then begin\n{$ENDIF}\n  z;\n|end;");
        row("unbalanced branches: the other branch's begin has no pair",
            "{$IFDEF CPU64}\nif x then begin\n{$ELSE}\nif y then |begin\n{$ENDIF}\n  z;\nend;");
        row("balanced alternatives: the second branch",
            "{$IFDEF A}\nprocedure P; begin a; end;\n{$ELSE}\nprocedure P; |begin b; |end;\n{$ENDIF}\n");
        row("balanced alternatives: the first branch",
            "{$IFDEF A}\nprocedure P; |begin a; |end;\n{$ELSE}\nprocedure P; begin b; end;\n{$ENDIF}\n");
        row("IF, ELSEIF and IFEND",
            "|begin\n{$IF X > 1}\n  a;\n{$ELSEIF X > 0}\n  begin b;\n{$ELSE}\n  begin c;\n{$IFEND}\n|end;");
        row("nested conditional inside a skipped branch",
            "{$IFDEF A}\nx;\n{$ELSE}\n{$IFDEF B}\n|begin b; |end;\n{$ELSE}\nbegin c;\n{$ENDIF}\n{$ENDIF}\n");
        row("parenthesis directive", "(*$IFDEF A*)\n|begin\n(*$ELSE*)\nbegin\n(*$ENDIF*)\n|end;");

        // Unmatched ends.
        row("end of a unit", "unit u;\ninterface\nimplementation\nbegin end;\n|end.");
        row("end after a closed block", "begin end;\n|end;");
        row("begin without end", "|begin x := 1;");
        row("end that closes a repeat", "|repeat x; end;");
        row("until that closes a begin", "|begin x; until y;");
        row("parenthesis without its pair", "f|(a, b;");

        // Where the caret touches the word or bracket.
        row("caret inside the word", "be|gin x; ^end;");
        row("caret at the word's end", "begin| x; ^end;");
        row("caret after a closing parenthesis", "f^(a, b)|;");
        row("bracket after the caret comes first", "f^(a, (b)|)");
        row("caret on a word that is no block word", "|then begin end;");
        row("CR LF line ends", "|begin\r\n  x;\r\n|end;\r\n");
        row("lone CR line ends", "|begin\r  x;\r|end;\r");
    }

    void matches()
    {
        QFETCH(QByteArray, text);
        const Marked marked = unmark(text);
        // A row must mark one or two carets. More than two, or none, would make the cases below
        // read out of bounds or test nothing.
        QVERIFY2(!marked.carets.isEmpty() && marked.carets.size() <= 2, "a row marks one or two carets");
        PlainBlockSource source(marked.text);

        // A lone caret with no "^" expects no match; if one is found, the failure message shows
        // the matched token.
        if (marked.carets.size() == 1 && marked.expected < 0) {
            const std::optional<BlockPair> pair = BlockMatcher::matchAt(source, marked.carets[0]);
            QVERIFY2(!pair, pair ? tokenAt(marked.text, pair->match.start, pair->match.length()).constData() : "");
            return;
        }
        // Two carets are checked in both directions; a caret with "^" is checked only from the
        // caret.
        QList<std::pair<qsizetype, qsizetype>> cases; // caret, expected start
        if (marked.expected >= 0)
            cases.append({marked.carets[0], marked.expected});
        else
            cases = {{marked.carets[0], marked.carets[1]}, {marked.carets[1], marked.carets[0]}};
        for (const auto& [caret, expected] : cases) {
            const std::optional<BlockPair> pair = BlockMatcher::matchAt(source, caret);
            QVERIFY2(pair, QByteArray("no match from offset " + QByteArray::number(caret)).constData());
            // Comparing the token texts first makes a failure print words rather than offsets; the
            // offset check after it catches a match on an equal word elsewhere.
            QCOMPARE(tokenAt(marked.text, pair->match.start, pair->match.length()),
                     tokenAt(marked.text, expected, pair->match.length()));
            QCOMPARE(pair->match.start, expected);
        }
    }

    // Far apart ends are found by walking the lines' depths; a bound on the
    // walk gives no match rather than a wrong one.
    void farApartEnds()
    {
        // 20000 body lines, every hundredth holding its own nested pairs, lie between the outer
        // begin and the final "end."; end is taken before "end." is added, so it is that word's
        // offset.
        std::string text = "program p;\nbegin\n";
        for (int i = 0; i < 20000; ++i)
            text += i % 100 == 0 ? "  if x then begin y; end else begin z; end;\n" : "  x := x + 1;\n";
        const qsizetype end = qsizetype(text.size());
        text += "end.\n";
        PlainBlockSource source(text);
        const qsizetype begin = qsizetype(text.find("begin"));

        const std::optional<BlockPair> forward = BlockMatcher::matchAt(source, begin);
        QVERIFY(forward);
        QCOMPARE(forward->match.start, end);
        const std::optional<BlockPair> backward = BlockMatcher::matchAt(source, end);
        QVERIFY(backward);
        QCOMPARE(backward->match.start, begin);

        // With 20000 lines between the two ends, a bound of 1000 must give no match in either
        // direction, while a bound of 20001 still finds the pair.
        QVERIFY(!BlockMatcher::matchAt(source, begin, 1000));
        QVERIFY(!BlockMatcher::matchAt(source, end, 1000));
        QVERIFY(BlockMatcher::matchAt(source, begin, 20001));
    }

    void emptyTextAndCaretsOutside()
    {
        // Empty text has no word to stand on, so even offset 0 gives no match.
        PlainBlockSource empty{std::string()};
        QVERIFY(!BlockMatcher::matchAt(empty, 0));
        PlainBlockSource source{std::string("begin end")};
        QVERIFY(!BlockMatcher::matchAt(source, -1));
        QVERIFY(!BlockMatcher::matchAt(source, 99));
        // Offset 9 equals the text's size; a caret touching a word's end still selects it, as in
        // the row "begin| x; ^end;".
        QVERIFY(BlockMatcher::matchAt(source, 9)); // just after "end", at the text's end
    }
};

QTEST_GUILESS_MAIN(tst_BlockMatcher)
#include "tst_blockmatcher.moc"
