// Word completion: which words a text offers and which of them complete a
// prefix (plain rules), then the command on a real SlotEditor: a single
// candidate replaces the word at once, several open the list, and the list
// opens by itself only when completion is automatic.
#include "documents/SlotEditor.h"
#include "documents/WordCompletion.h"
#include "pascal/CompletionWords.h"

#include <QTest>

using CompletionWords::Syntax;
// Registering the enum lets Syntax values travel in a QTest data column; QFETCH(Syntax, ...) in
// identifiers() needs it.
Q_DECLARE_METATYPE(CompletionWords::Syntax)

namespace {

// Takes the list by value and returns a sorted copy, so two lists compare equal whatever order
// their words came in.
QStringList sorted(QStringList words)
{
    // Case-insensitive order puts "wrap" before "Write" and "WriteLn"; a case-sensitive sort would
    // put both capitalised words first, since 'W' sorts before 'w'.
    words.sort(Qt::CaseInsensitive);
    return words;
}

// Types `text` at the caret as keys, as the user does.
void typeInto(SlotEditor& editor, const QString& text)
{
    // Each character is sent as a Latin-1 key, so the text must stay within Latin-1; every string
    // typed here is plain ASCII.
    for (const QChar c : text)
        QTest::keyClick(&editor, c.toLatin1());
}

} // namespace

class tst_CompletionWords : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a source text, its syntax, the byte range of the word being typed (empty when
    // none) and the words expected, compared as sorted lists.
    void identifiers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Syntax>("syntax");
        QTest::addColumn<TextRange>("skip");
        QTest::addColumn<QStringList>("expected");

        // "var", "begin" and "end" are reserved and drop out, while "Integer" is an ordinary
        // identifier and stays; 42, the hex number $FF and the quoted string give nothing.
        QTest::newRow("identifiers, not reserved words, numbers or strings")
            << QByteArray("var count: Integer; begin count := 42 + $FF; s := 'hidden'; end.") << Syntax::Pascal
            << TextRange{} << QStringList{"count", "Integer", "s"};
        // Brace comments, parenthesis-star comments, line comments and a {$...} directive all hide
        // their words, so only the final x is left.
        QTest::newRow("nothing from comments or directives")
            << QByteArray("{ alpha } (* beta *) // gamma\n{$DEFINE delta} x") << Syntax::Pascal << TextRange{}
            << QStringList{"x"};
        QTest::newRow("one spelling per word, the first met")
            << QByteArray("WriteLn; writeln; WRITELN;") << Syntax::Pascal << TextRange{} << QStringList{"WriteLn"};
        QTest::newRow("an escaped reserved word is an identifier")
            << QByteArray("&begin := 1;") << Syntax::Pascal << TextRange{} << QStringList{"begin"};
        // "Counter; " is 9 bytes long, so {9, 13} is exactly the trailing "Coun" at the caret, and
        // that occurrence is dropped.
        QTest::newRow("the word being typed is left out")
            << QByteArray("Counter; Coun") << Syntax::Pascal << TextRange{9, 13} << QStringList{"Counter"};
        // Only the occurrence at {6, 10} is skipped; the same word at bytes 0 to 4 still makes it
        // a candidate.
        QTest::newRow("the word being typed counts when it appears elsewhere")
            << QByteArray("Coun; Coun") << Syntax::Pascal << TextRange{6, 10} << QStringList{"Coun"};
        // In C syntax, 0 and 0x1F are numbers and give nothing, while "define" after # and the
        // upper-case resource names are words.
        QTest::newRow("C syntax: words, not numbers")
            << QByteArray("IDD_MAIN DIALOG 0, 0, 0x1F\n#define IDC_OK 1") << Syntax::C << TextRange{}
            << QStringList{"IDD_MAIN", "DIALOG", "define", "IDC_OK"};
    }

    void identifiers()
    {
        QFETCH(QByteArray, text);
        QFETCH(Syntax, syntax);
        QFETCH(TextRange, skip);
        QFETCH(QStringList, expected);
        // QByteArray::size() is signed, so it is cast to std::size_t for the pointer-and-length
        // view.
        QCOMPARE(sorted(CompletionWords::identifiers({text.constData(), std::size_t(text.size())}, syntax, skip)),
                 sorted(expected));
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        // The reserved list is read once so that the empty-prefix row can append all of it to its
        // expected words.
        const QStringList reserved = CompletionWords::reservedWords();

        // "Result" does not start with "wr" and is dropped; the three that match come back in
        // case-insensitive order.
        QTest::newRow("the words that start with the prefix, regardless of case, sorted")
            << "wr" << QStringList{"WriteLn", "Result", "wrap", "Write"} << QStringList{"wrap", "Write", "WriteLn"};
        // The text's "BEGIN" is expected only once, so the reserved word is not listed a second
        // time in another spelling beside it.
        QTest::newRow("a reserved word spelt as the text spells it")
            << "BEG" << QStringList{"BEGIN", "Beginning"} << QStringList{"BEGIN", "Beginning"};
        // With no words from the text, the match can only come from the reserved list.
        QTest::newRow("reserved words alone") << "repe" << QStringList{} << QStringList{"repeat"};
        QTest::newRow("nothing starts with it") << "zzq" << QStringList{"zz"} << QStringList{};
        QTest::newRow("no prefix: every word") << "" << QStringList{"b", "A"} << (QStringList{"A", "b"} + reserved);
    }

    void candidates()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        // Only the expected list is sorted here, so candidates() must itself return its words in
        // case-insensitive order.
        QCOMPARE(CompletionWords::candidates(prefix, words, CompletionWords::reservedWords()), sorted(expected));
    }

    void singleCandidateIsInsertedAtOnce()
    {
        SlotEditor editor;
        editor.loadUtf8("var Counter: Integer;\nbegin\n  Cou");
        editor.setCaretPosition(editor.utf8Text().size());
        // "Cou" has a single match, so complete() replaces the partial word and reports success
        // without opening a list.
        QVERIFY(editor.completion().complete());
        QCOMPARE(editor.utf8Text(), QByteArray("var Counter: Integer;\nbegin\n  Counter"));
        QCOMPARE(editor.caretPosition(), editor.utf8Text().size());
        // SCI_AUTOCACTIVE returns non-zero while Scintilla's completion list is open.
        QVERIFY(!editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
    }

    void severalCandidatesOpenTheList()
    {
        SlotEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadUtf8("var total, totalSize: Integer;\nbegin\n  to");
        editor.setCaretPosition(editor.utf8Text().size());
        // The typed "to" is skipped as the word at the caret, so the "to" in the list must come
        // from the reserved words.
        QCOMPARE(editor.completion().candidatesAtCaret(), (QStringList{"to", "total", "totalSize"}));
        QVERIFY(editor.completion().complete());
        QVERIFY(editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
        // Typing on narrows the list; Enter takes the one chosen.
        typeInto(editor, QStringLiteral("tals"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(editor.utf8Text(), QByteArray("var total, totalSize: Integer;\nbegin\n  totalSize"));
    }

    void nothingToOffer()
    {
        SlotEditor editor;
        editor.loadUtf8("x := 12");
        // "x := 12" is 7 bytes, so the caret sits right after the digits, where no word prefix can
        // be completed.
        editor.setCaretPosition(7); // after a number
        QVERIFY(!editor.completion().complete());
        editor.loadUtf8("qqq");
        editor.setCaretPosition(3);
        // The word at the caret is never its own candidate, so "qqq" finds nothing and the text is
        // left as it was.
        QVERIFY(!editor.completion().complete());
        QCOMPARE(editor.utf8Text(), QByteArray("qqq"));
    }

    void listOpensByItselfOnlyWhenAutomatic_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic") << true;
        QTest::newRow("not automatic") << false;
    }

    void listOpensByItselfOnlyWhenAutomatic()
    {
        QFETCH(bool, automatic);
        SlotEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.completion().setAutomatic(automatic);
        editor.loadUtf8("var Position, Positive: Integer;\nbegin\n  ");
        editor.setCaretPosition(editor.utf8Text().size());
        typeInto(editor, QStringLiteral("Po"));
        // Two typed characters are not enough to open the list in either mode; the third character
        // decides it.
        QVERIFY(!editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE)); // two characters: not yet
        typeInto(editor, QStringLiteral("s"));
        QCOMPARE(bool(editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE)), automatic);
    }

    // Over a megabyte, typing does not gather the document's words again:
    // a word new on the caret's line is offered all the same.
    void largeDocumentWhileTyping()
    {
        SlotEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QByteArray text = "var Alpha: Integer;\n";
        // Because the test is <=, the loop stops only once the text is strictly larger than
        // GatherWhileTypingLimit.
        while (text.size() <= WordCompletion::GatherWhileTypingLimit)
            text += "  Alpha := Alpha + 1; { a line of the large document }\n";
        editor.loadUtf8(text + "  Alp");
        editor.setCaretPosition(editor.utf8Text().size());
        // An explicit command still gathers words from the whole large document, which is why
        // "Alp" becomes "Alpha".
        QVERIFY(editor.completion().complete()); // gathers, inserts "Alpha"
        editor.completion().setAutomatic(true);
        // "Quokka" appears only on the caret's line, so it can only be offered from that line, not
        // from words gathered earlier.
        typeInto(editor, QStringLiteral(" := Quokka; Quo"));
        QVERIFY(editor.SendScintilla(QsciScintilla::SCI_AUTOCACTIVE));
        QTest::keyClick(&editor, Qt::Key_Return);
        QVERIFY(editor.utf8Text().endsWith("  Alpha := Quokka; Quokka"));
    }
};

QTEST_MAIN(tst_CompletionWords)
#include "tst_completionwords.moc"
