// What PascalSymbols reads of a text: its routines as the routine list shows
// them, and where the identifier at a caret is declared. In a declaration
// row's text "¦" marks the caret and "§" the start of the declaration
// expected (none: nothing found); the marks are taken out before the text
// is read.
#include "pascal/PascalSymbols.h"

#include <QTest>

namespace {

// One line per routine: two spaces per nesting level, the name, the
// parameters, and the 1-based line of its name after "@".
QStringList table(const PascalSymbols& symbols)
{
    // routine.line is 0-based, hence the +1. Parameters follow the name with no space and are
    // empty when there are none, so a top-level parameterless routine reads "A @2".
    QStringList lines;
    for (const PascalSymbols::Routine& routine : symbols.routines())
        lines << QString(routine.depth * 2, u' ') + routine.name + routine.parameters + QStringLiteral(" @")
                + QString::number(routine.line + 1);
    return lines;
}

// Unmarked text plus two byte offsets into it: the caret (¦) and the expected declaration start
// (§). Each stays -1 when its mark is absent, and declarations() reads expected -1 as "nothing
// should be found".
struct Marked {
    std::string text;
    qsizetype caret = -1;
    qsizetype expected = -1;
};

Marked unmark(const QByteArray& marked)
{
    Marked result;
    // Marks are matched as whole byte sequences of whatever length the literal has. A mark of
    // several bytes is therefore skipped as a unit, and offsets count bytes of the unmarked text
    // only.
    const QByteArray caret = QByteArrayLiteral("¦");
    const QByteArray target = QByteArrayLiteral("§");
    for (qsizetype i = 0; i < marked.size();) {
        if (marked.mid(i, caret.size()) == caret) {
            result.caret = qsizetype(result.text.size());
            i += caret.size();
        } else if (marked.mid(i, target.size()) == target) {
            result.expected = qsizetype(result.text.size());
            i += target.size();
        } else {
            // Any other byte is copied as it is; if a mark occurs twice, the later offset wins.
            result.text += marked[i++];
        }
    }
    return result;
}

} // namespace

class tst_PascalSymbols : public QObject {
    Q_OBJECT

private slots:
    // Each expected line follows table(): indent for nesting, qualified names for methods and
    // parameters as written. The line number is the 1-based line of the heading that has the body,
    // not of a forward or interface heading.
    void routines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("program with a procedure and a function")
            << QByteArray("program p;\nprocedure A;\nbegin\nend;\n\nfunction B(x: Integer): Integer;\nbegin\n  B := "
                          "x;\nend;\n\nbegin\n  A;\nend.\n")
            << QStringList{"A @2", "B(x: Integer) @6"};
        QTest::newRow("nested routines under their parent, in source order")
            << QByteArray("program p;\nprocedure Outer;\n  procedure Inner1;\n    procedure Deep;\n    begin end;\n  "
                          "begin Deep; end;\n  function Inner2: Boolean;\n  begin Inner2 := True; end;\nvar x: "
                          "Integer;\nbegin\n  Inner1;\nend;\nprocedure After;\nbegin\nend;\nbegin\nend.\n")
            << QStringList{"Outer @2", "  Inner1 @3", "    Deep @4", "  Inner2 @7", "After @13"};
        QTest::newRow("methods, constructor and destructor by their qualified names")
            << QByteArray("unit u;\ninterface\ntype\n  TFoo = class\n    constructor Create;\n    destructor "
                          "Destroy; override;\n    procedure Bar(a, b: Integer);\n  end;\nprocedure Free1;\n"
                          "implementation\nconstructor TFoo.Create;\nbegin\nend;\ndestructor TFoo.Destroy;\nbegin\n  "
                          "inherited;\nend;\nprocedure TFoo.Bar(a, b: Integer);\nbegin\nend;\nprocedure "
                          "Free1;\nbegin\nend;\nend.\n")
            << QStringList{"TFoo.Create @11", "TFoo.Destroy @14", "TFoo.Bar(a, b: Integer) @18", "Free1 @21"};
        QTest::newRow("overloads listed apart with their parameters")
            << QByteArray("program p;\nprocedure Show(i: Integer); overload;\nbegin end;\nprocedure Show(s: string); "
                          "overload;\nbegin end;\nbegin end.\n")
            << QStringList{"Show(i: Integer) @2", "Show(s: string) @4"};
        QTest::newRow("forward declaration listed once, at its body")
            << QByteArray("program p;\nprocedure Later; forward;\nprocedure First;\nbegin Later; end;\nprocedure "
                          "Later;\nbegin end;\nbegin end.\n")
            << QStringList{"First @3", "Later @5"};
        QTest::newRow("external routine has no body")
            << QByteArray("program p;\nfunction puts(s: PChar): Integer; cdecl; external 'c';\nprocedure A;\nbegin "
                          "end;\nbegin end.\n")
            << QStringList{"A @3"};
        QTest::newRow("names in strings and comments are not routines")
            << QByteArray("program p;\n{ procedure InBrace; }\n(* function InParen: Integer; *)\n// procedure "
                          "InLine;\nconst s = 'procedure InString;';\nprocedure Real;\nbegin\n  "
                          "WriteLn('function Fake;');\nend;\nbegin end.\n")
            << QStringList{"Real @6"};
        // Neither the constant type1 nor "type=1;" adds a routine; only A is listed.
        QTest::newRow("a phantom after type=1; is no routine")
            << QByteArray("program p;\nconst type1=1;\ntype=1;\nprocedure A;\nbegin end;\nbegin end.\n")
            << QStringList{"A @4"};
        QTest::newRow("a comment after type is no symbol")
            << QByteArray("program p;\ntype { procedure NotOne; }\n  TInt = Integer;\nprocedure A;\nbegin "
                          "end;\nbegin end.\n")
            << QStringList{"A @4"};
        QTest::newRow("a comment after type at the end of the text")
            << QByteArray("program p;\nprocedure A;\nbegin end;\ntype // the end\n") << QStringList{"A @2"};
        // None of these type and variable declarations is listed, nor is the method heading inside
        // the class; only the TFoo.Run body counts.
        QTest::newRow("class of, forward class and procedure of object are types")
            << QByteArray("program p;\ntype\n  TFoo = class;\n  TFooClass = class of TFoo;\n  TEvent = procedure"
                          "(Sender: TObject) of object;\n  TFunc = function(x: Integer): Integer;\n  TFoo = class\n  "
                          "  procedure Run;\n  end;\nvar handler: procedure;\nprocedure TFoo.Run;\nbegin\nend;\nbegin "
                          "end.\n")
            << QStringList{"TFoo.Run @11"};
        // Only the {$IFDEF} branch counts here, so Os is listed at "@3" and the {$ELSE} copy is
        // dropped.
        QTest::newRow("inactive conditional branch does not count")
            << QByteArray("program p;\n{$IFDEF WINDOWS}\nprocedure Os;\nbegin end;\n{$ELSE}\nprocedure Os;\nbegin "
                          "end;\n{$ENDIF}\nbegin end.\n")
            << QStringList{"Os @3"};
        QTest::newRow("records and nested begin blocks do not end a routine early")
            << QByteArray("program p;\nprocedure A;\ntype R = record x: Integer; end;\nbegin\n  if True then\n  "
                          "begin\n    case 1 of 1: ; end;\n  end;\n  repeat until True;\nend;\nprocedure B;\nbegin "
                          "end;\nbegin end.\n")
            << QStringList{"A @2", "B @11"};
        QTest::newRow("unit interface headings are not bodies")
            << QByteArray("unit u;\ninterface\nprocedure A;\nfunction B: Integer;\nimplementation\nprocedure "
                          "A;\nbegin end;\nfunction B: Integer;\nbegin B := 1; end;\nend.\n")
            << QStringList{"A @6", "B @8"};
        // An operator is listed by its symbol with its parameters, and a class procedure by its
        // qualified name like other methods.
        QTest::newRow("operators and class methods")
            << QByteArray("program p;\n{$mode objfpc}\ntype TV = record x: Integer; end;\n  TC = class\n    class "
                          "procedure Make;\n  end;\noperator + (a, b: TV): TV;\nbegin end;\nclass procedure "
                          "TC.Make;\nbegin end;\nbegin end.\n")
            << QStringList{"+(a, b: TV) @7", "TC.Make @9"};
        QTest::newRow("routines with a directive the reader does not know")
            << QByteArray("program p;\nprocedure Lib1; extdecl;\nprocedure Lib2(a: Integer); extdecl;\nprocedure "
                          "Real;\nbegin end;\nbegin end.\n")
            << QStringList{"Real @4"};
        // Upper-case keywords work like lower-case ones. The syscall declaration has no body and
        // is not listed, while Hidden, despite its bracketed directive list, is listed with the
        // body that follows it.
        QTest::newRow("system call declarations and bracketed directives have no body")
            << QByteArray("program p;\nFUNCTION Examine(lock: LONGINT location 'd1'): LongBool; syscall _DOSBase "
                          "102;\nprocedure Hidden; [public, alias: 'HIDDEN'];\nbegin end;\nPROCEDURE After;\nBEGIN "
                          "END;\nbegin end.\n")
            << QStringList{"Hidden @3", "After @5"};
        QTest::newRow("empty text") << QByteArray() << QStringList{};
        // A heading cut off after the keyword lists nothing rather than a nameless routine.
        QTest::newRow("heading cut short at the end") << QByteArray("program p;\nprocedure") << QStringList{};
    }

    void routines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        const std::string source = text.toStdString();
        const PascalSymbols symbols(source);
        QCOMPARE(table(symbols), expected);
    }

    void longTextReadInPieces()
    {
        // Far longer than the pieces the text is styled in, with comments,
        // strings and conditional branches that run across lines.
        std::string text = "program p;\n";
        // Each iteration adds 11 lines: two of comment, five of conditional and four of var and
        // body. Only R<i> in the {$IFDEF} branch counts, so there is one routine per iteration.
        const int count = 12000;
        for (int i = 0; i < count; ++i) {
            text += "{ procedure Fake" + std::to_string(i) + ";\n  still a comment }\n";
            text += "{$IFDEF A}\nprocedure R" + std::to_string(i) + ";\n{$ELSE}\nprocedure Other;\n{$ENDIF}\n";
            text += "var s: string;\nbegin\n  s := 'procedure InString;';\nend;\n";
        }
        text += "begin\nend.\n";
        // Confirms the built text really exceeds 1 MiB.
        QVERIFY(text.size() > 1024 * 1024);
        const PascalSymbols symbols(text);
        QCOMPARE(symbols.routines().size(), std::size_t(count));
        QCOMPARE(symbols.routines().back().name, QStringLiteral("R%1").arg(count - 1));
        QCOMPARE(symbols.routines().back().line + 1, 2 + (count - 1) * 11 + 3);
    }

    // The only column is the marked text: ¦ for the caret and § for the declaration start to
    // expect. Rows with no § expect no declaration at all.
    void declarations_data()
    {
        QTest::addColumn<QByteArray>("text");

        auto row = [](const char* name, const char* text) { QTest::newRow(name) << QByteArray(text); };
        row("global variable", "program p;\nvar §count: Integer;\nbegin\n  ¦count := 1;\nend.\n");
        row("caret at the end of the word", "program p;\nvar §count: Integer;\nbegin\n  count¦ := 1;\nend.\n");
        row("one of a list of variables", "program p;\nvar a, §b, c: Integer;\nbegin\n  ¦b := 1;\nend.\n");
        row("case does not matter", "program p;\nvar §Total: Integer;\nbegin\n  ¦TOTAL := 1;\nend.\n");
        row("parameter",
            "program p;\nprocedure P(const §name: string; n: Integer);\nbegin\n  WriteLn(¦name);\nend;\n"
            "begin end.\n");
        row("var parameter in a group",
            "program p;\nprocedure P(var a, §b: Integer);\nbegin\n  ¦b := a;\nend;\n"
            "begin end.\n");
        // Inside P, its own x wins over the global. In the next row the caret in the main block
        // reaches the global x instead of P's local.
        row("local hides global",
            "program p;\nvar x: Integer;\nprocedure P;\nvar §x: Integer;\nbegin\n  ¦x := 1;\n"
            "end;\nbegin end.\n");
        row("global outside the routine that hides it",
            "program p;\nvar §x: Integer;\nprocedure P;\nvar x: Integer;\nbegin\n  x := 1;\nend;\nbegin\n  ¦x := "
            "2;\nend.\n");
        row("nested routine's own local beats its parent's",
            "program p;\nprocedure Outer;\nvar v: Integer;\n  procedure Inner;\n  var §v: Integer;\n  begin\n    "
            "¦v := 1;\n  end;\nbegin\n  v := 2;\nend;\nbegin end.\n");
        row("parent's local seen from a nested routine",
            "program p;\nprocedure Outer;\nvar §v: Integer;\n  procedure Inner;\n  begin\n    ¦v := 1;\n  "
            "end;\nbegin\nend;\nbegin end.\n");
        row("constant", "program p;\nconst §Limit = 10;\nvar i: Integer;\nbegin\n  i := ¦Limit;\nend.\n");
        row("type", "program p;\ntype §TScore = 0..20;\nvar s: ¦TScore;\nbegin end.\n");
        row("enumeration value",
            "program p;\ntype TColour = (Red, §Green);\nvar c: TColour;\nbegin\n  c := "
            "¦Green;\nend.\n");
        // A bare name inside a method body resolves to a field of the method's class, unless a
        // local of the same name exists, as the next row expects.
        row("field of the method's class",
            "program p;\ntype\n  TCounter = class\n    §FValue: Integer;\n    procedure Inc;\n  end;\nprocedure "
            "TCounter.Inc;\nbegin\n  ¦FValue := FValue + 1;\nend;\nbegin end.\n");
        row("local beats a field of the method's class",
            "program p;\ntype\n  TCounter = class\n    FValue: Integer;\n    procedure Inc;\n  end;\nprocedure "
            "TCounter.Inc;\nvar §FValue: Integer;\nbegin\n  ¦FValue := 1;\nend;\nbegin end.\n");
        row("record field after a dot",
            "program p;\ntype TPoint = record §x, y: Integer; end;\nvar pt: TPoint;\n"
            "begin\n  pt.¦x := 1;\nend.\n");
        row("routine called", "program p;\nprocedure §Greet;\nbegin end;\nbegin\n  ¦Greet;\nend.\n");
        // A forward heading and its body lead to each other in both directions, as do a method
        // heading in a class and its qualified body.
        row("forward heading to its body",
            "program p;\nprocedure ¦Later; forward;\nprocedure First;\nbegin Later; "
            "end;\nprocedure §Later;\nbegin end;\nbegin end.\n");
        row("body back to its forward heading",
            "program p;\nprocedure §Later; forward;\nprocedure First;\nbegin "
            "Later; end;\nprocedure ¦Later;\nbegin end;\nbegin end.\n");
        row("method body to its class declaration",
            "program p;\ntype\n  TFoo = class\n    procedure §Run;\n  end;\nprocedure TFoo.¦Run;\nbegin end;\nbegin "
            "end.\n");
        row("class declaration to the method body",
            "program p;\ntype\n  TFoo = class\n    procedure ¦Run;\n  end;\nprocedure TFoo.§Run;\nbegin end;\nbegin "
            "end.\n");
        // With two overloads, the interface heading of Show(s: string) must lead to the body with
        // the same parameters, not to the first Show body.
        row("overload pairs by parameters",
            "unit u;\ninterface\nprocedure Show(i: Integer); overload;\nprocedure ¦Show(s: string); "
            "overload;\nimplementation\nprocedure Show(i: Integer);\nbegin end;\nprocedure §Show(s: "
            "string);\nbegin end;\nend.\n");
        // Assigning to a function's name inside it counts as the function, so the caret leads to
        // its heading.
        row("function result name is the function",
            "program p;\nfunction §Twice(x: Integer): Integer;\nbegin\n  "
            "¦Twice := 2 * x;\nend;\nbegin end.\n");
        // The rows without §, covering comments, strings, reserved words, names with no
        // declaration in the text and names declared only in the {$ELSE} branch, must give no
        // target.
        row("name in a comment is not looked up", "program p;\nvar x: Integer;\nbegin\n  { ¦x }\nend.\n");
        row("name in a string is not looked up", "program p;\nvar x: Integer;\nbegin\n  WriteLn('¦x');\nend.\n");
        row("reserved word is not looked up", "program p;\nbegin\n  ¦while False do;\nend.\n");
        row("unknown name", "program p;\nbegin\n  ¦WriteLn;\nend.\n");
        row("inactive branch declares nothing",
            "program p;\n{$IFDEF UNIX}\nvar §x: Integer;\n{$ELSE}\nvar x: Integer;\n{$ENDIF}\nbegin\n  ¦x := "
            "1;\nend.\n");
        row("name declared only in a branch that does not count",
            "program p;\n{$IFDEF UNIX}\n{$ELSE}\nvar y: Integer;\n{$ENDIF}\nbegin\n  ¦y := 1;\nend.\n");
        // index is expected to be found as a field even though it reads like a modifier word.
        row("field named like a modifier",
            "program p;\ntype R = record §index: Integer; end;\nvar r: R;\nbegin\n  "
            "r.¦index := 1;\nend.\n");
    }

    void declarations()
    {
        QFETCH(QByteArray, text);
        const Marked marked = unmark(text);
        // Every row must carry ¦; without it the caret would stay -1.
        QVERIFY(marked.caret >= 0);
        const PascalSymbols symbols(marked.text);
        const std::optional<PascalSymbols::Target> target = symbols.declarationOf(marked.caret);
        if (marked.expected < 0) {
            // On an unexpected hit, the failure message prints the start offset that was found.
            QVERIFY2(!target, target ? qPrintable(QString::number(target->range.start)) : "");
            return;
        }
        QVERIFY(target);
        // Identifier lookups must report Kind::Declaration; names in uses clauses give Kind::Unit
        // instead, as units() checks.
        QCOMPARE(target->kind, PascalSymbols::Target::Kind::Declaration);
        QCOMPARE(target->range.start, marked.expected);
    }

    // usedUnits is expected in source order across both uses clauses of a unit. A dotted name is
    // kept whole, the in 'path' part is left out and a name inside a comment is skipped.
    void units_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("atCaret");

        QTest::newRow("program's uses clause") << QByteArray("program p;\nuses Crt, ¦SysUtils;\nbegin end.\n")
                                               << QStringList{"Crt", "SysUtils"} << "SysUtils";
        QTest::newRow("dotted unit name and in clause")
            << QByteArray("program p;\nuses ¦System.Math, Helpers in 'lib/helpers.pas';\nbegin end.\n")
            << QStringList{"System.Math", "Helpers"} << "System.Math";
        QTest::newRow("both uses clauses of a unit")
            << QByteArray("unit u;\ninterface\nuses Classes;\nimplementation\nuses ¦StrUtils;\nend.\n")
            << QStringList{"Classes", "StrUtils"} << "StrUtils";
        QTest::newRow("a comment in the clause")
            << QByteArray("program p;\nuses { Graph, } ¦Crt;\nbegin end.\n") << QStringList{"Crt"} << "Crt";
    }

    void units()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, used);
        QFETCH(QString, atCaret);
        const Marked marked = unmark(text);
        const PascalSymbols symbols(marked.text);
        QCOMPARE(symbols.usedUnits(), used);
        // A caret on a name in a uses clause gives a Unit target carrying the unit's name as
        // written, rather than only a text position.
        const std::optional<PascalSymbols::Target> target = symbols.declarationOf(marked.caret);
        QVERIFY(target);
        QCOMPARE(target->kind, PascalSymbols::Target::Kind::Unit);
        QCOMPARE(target->unitName, atCaret);
    }

    void exported_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("name");

        // All rows share one unit, and § marks its interface declarations. Names are passed in
        // lower case against capitalised source, so a match depends on case not counting. Names
        // with no § (an implementation variable, a routine local and a record field) must not be
        // found.
        const QByteArray unit("unit shapes;\ninterface\nconst §Sides = 4;\ntype §TShape = record w: Integer; "
                              "end;\nvar §Count: Integer;\nfunction §Area(s: TShape): Integer;\nimplementation\n"
                              "var Hidden: Integer;\nfunction Area(s: TShape): Integer;\nvar Local: Integer;\nbegin "
                              "Area := s.w; end;\nend.\n");
        QTest::newRow("unit constant") << unit << QByteArray("sides");
        QTest::newRow("unit type") << unit << QByteArray("tshape");
        QTest::newRow("unit variable") << unit << QByteArray("count");
        QTest::newRow("unit routine at its interface heading") << unit << QByteArray("area");
        QTest::newRow("implementation variable is not offered") << unit << QByteArray("hidden");
        QTest::newRow("local is not offered") << unit << QByteArray("local");
        QTest::newRow("field is not offered") << unit << QByteArray("w");
    }

    void exported()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, name);
        const QByteArray marker = QByteArrayLiteral("§");
        // The expected declaration is the marked one of that name.
        const QByteArray plain = QByteArray(text).replace(marker, "");
        // Finds the first § followed by the name, compared in lower case, and turns its offset in
        // the marked text into one in the plain text. It does this by subtracting the bytes of the
        // marks before it; TShape's mark has one mark before it, so its offset drops by one mark's
        // length.
        qsizetype expected = -1;
        for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
            // Only name.size() bytes after the mark are compared, so a marked name that merely
            // starts with these letters would also be taken.
            if (text.mid(at + marker.size(), name.size()).toLower() == name) {
                expected = at - marker.size() * text.left(at).count(marker);
                break;
            }
        }
        const std::string source = plain.toStdString();
        const PascalSymbols symbols(source);
        // For "area" the expected start is the interface heading, the first marked Area; the
        // implementation body of the same name has no mark.
        const std::optional<TextRange> found = symbols.exported(name.toStdString());
        if (expected < 0) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->start, expected);
    }
};

// Runs the test class under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(tst_PascalSymbols)
#include "tst_pascalsymbols.moc"
