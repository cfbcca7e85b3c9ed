// The plain rules behind the editing aids: code templates (the table's
// format and the expansion at a caret) and block completion at Enter. In a
// row's text "|" marks the caret; the marks are taken out before the text
// is read.
#include "pascal/BlockCompletion.h"
#include "pascal/CodeTemplates.h"

#include <QTest>

namespace {

// Unmarked row text and the byte offset of the caret within it. The caret stays -1 when the row
// has no "|", and if a row has several marks the last one wins.
struct Marked {
    std::string text;
    qsizetype caret = -1;
};

// Copies every byte except "|" and takes the caret as the number of bytes kept so far, so
// "begin\nfor|" gives the text "begin\nfor" and caret 9.
Marked unmark(const QByteArray& marked)
{
    Marked result;
    for (const char c : marked) {
        if (c == '|')
            result.caret = qsizetype(result.text.size());
        else
            result.text += c;
    }
    return result;
}

// `text` with `change` made and "|" where the caret goes.
QByteArray applied(const std::string& text, const TextChange& change, qsizetype caret)
{
    // The change is made first and the caret is inserted afterwards, so the caret is an offset
    // into the changed text, not the original. For example, "repeat\n  \nuntil ;" with caret 9
    // puts "|" after the two spaces.
    QByteArray out = QByteArray::fromStdString(text);
    // range.start and length() are byte offsets into the unmarked text. An empty range makes this
    // a plain insertion.
    out.replace(change.range.start, change.range.length(), change.text);
    out.insert(caret, '|');
    return out;
}

} // namespace

class tst_CodeAids : public QObject {
    Q_OBJECT

private slots:
    // These rows expect each following template line to take the indent of the word's line and a
    // word typed in capitals to match. They expect CRLF text to get CRLF breaks. No expansion is
    // expected when letters touch the word on either side of the caret or when a blank separates
    // the word from the caret.
    void templates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected"); // empty: no expansion

        QTest::newRow("for at the start of a line")
            << QByteArray("begin\nfor|\nend.") << QByteArray("begin\nfor | := 1 to  do\nbegin\n  \nend;\nend.");
        QTest::newRow("indented lines follow the word's line")
            << QByteArray("  while|") << QByteArray("  while | do\n  begin\n    \n  end;");
        QTest::newRow("caret inside the body") << QByteArray("repeat|") << QByteArray("repeat\n  |\nuntil ;");
        QTest::newRow("word in capitals")
            << QByteArray("IFE|") << QByteArray("if | then\nbegin\n  \nend\nelse\nbegin\n  \nend;");
        // The indent is added only to template lines with text, so the line after "program |;"
        // stays empty instead of getting two spaces.
        QTest::newRow("blank line of a template stays empty")
            << QByteArray("  prog|") << QByteArray("  program |;\n\n  begin\n    \n  end.");
        QTest::newRow("crlf text keeps its line breaks")
            << QByteArray("x;\r\nproc|") << QByteArray("x;\r\nprocedure |;\r\nbegin\r\n  \r\nend;");
        QTest::newRow("word after other text on the line")
            << QByteArray("  x := 1; if|") << QByteArray("  x := 1; if | then\n  begin\n    \n  end;");
        QTest::newRow("unknown word") << QByteArray("foo|") << QByteArray();
        QTest::newRow("caret inside a longer word") << QByteArray("fo|rward") << QByteArray();
        QTest::newRow("template word inside a longer word") << QByteArray("xfor|") << QByteArray();
        QTest::newRow("no word before the caret") << QByteArray("for |") << QByteArray();
        QTest::newRow("empty text") << QByteArray("|") << QByteArray();
    }

    void templates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        // Each row parses the built-in table afresh and expands at the caret that unmark found.
        // The "|" in expected then marks where the expansion left the caret.
        const Marked marked = unmark(text);
        const auto table = CodeTemplates::parse(CodeTemplates::builtInTable());
        const auto expansion = CodeTemplates::expand(table, marked.text, marked.caret);
        // An empty expected column stands for no expansion, so expand must return nothing and the
        // comparison is skipped.
        if (expected.isEmpty()) {
            QVERIFY(!expansion);
            return;
        }
        QVERIFY(expansion);
        QCOMPARE(applied(marked.text, expansion->change, expansion->caret), expected);
    }

    // The built-in table must give exactly these words in this order. Each template must hold
    // exactly one "|", the place the expansion rows above show the caret landing.
    void builtInWords()
    {
        QStringList words;
        for (const CodeTemplates::Template& entry : CodeTemplates::parse(CodeTemplates::builtInTable())) {
            words << entry.word;
            QCOMPARE(entry.text.count(u'|'), 1);
        }
        QCOMPARE(words,
                 (QStringList{"for", "if", "ife", "while", "repeat", "case", "proc", "func", "rec", "try", "prog"}));
    }

    // Each expected entry is word=text with line breaks drawn as "/". So "p=a//b" is a, an empty
    // line, b, and the blank lines before [q] are gone. Text before the first header is dropped. A
    // later header for the same word in other case replaces the earlier template and keeps its own
    // spelling. Brackets round anything but a single word stay template text.
    void tableFormat_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected"); // word=text, "\n" shown as "/"

        QTest::newRow("comment lines before the first template") << "my notes\n[wl]\nWriteLn(|);\n"
                                                                 << QStringList{"wl=WriteLn(|);"};
        QTest::newRow("trailing blank lines dropped, inner ones kept")
            << "[p]\na\n\nb\n\n\n[q]\nc" << QStringList{"p=a//b", "q=c"};
        QTest::newRow("crlf lines") << "[x]\r\nfoo|\r\nbar\r\n" << QStringList{"x=foo|/bar"};
        QTest::newRow("a later template replaces the same word") << "[a]\none\n[A]\ntwo\n" << QStringList{"A=two"};
        QTest::newRow("brackets that are not a word stay text") << "[arr]\nx[i] := 0;\n[ ]\ny\n[a b]\n"
                                                                << QStringList{"arr=x[i] := 0;/[ ]/y/[a b]"};
        QTest::newRow("empty table") << QString() << QStringList{};
    }

    void tableFormat()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        QStringList found;
        // replace works on a temporary QString, so the parsed entry is left as it was.
        for (const CodeTemplates::Template& entry : CodeTemplates::parse(table))
            found << entry.word + u'=' + QString(entry.text).replace(u'\n', u'/');
        QCOMPARE(found, expected);
    }

    // These rows expect the closer ("end;" or "until ;") at the opener line's indent and the caret
    // one step deeper. No completion is expected when a closer already follows, even at a deeper
    // indent, or on the same line. The same holds when the word is in a comment or string, for
    // class declarations, with text after the caret, or with no block word before it.
    void blockCompletion_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected"); // empty: a plain Enter

        QTest::newRow("begin not closed")
            << QByteArray("program p;\nbegin|") << QByteArray("program p;\nbegin\n  |\nend;");
        QTest::newRow("indented begin") << QByteArray("begin\n  if x then begin|\nend.")
                                        << QByteArray("begin\n  if x then begin\n    |\n  end;\nend.");
        QTest::newRow("repeat gets until")
            << QByteArray("begin\n  repeat|\nend.") << QByteArray("begin\n  repeat\n    |\n  until ;\nend.");
        QTest::newRow("case") << QByteArray("  case x of|") << QByteArray("  case x of\n    |\n  end;");
        QTest::newRow("record") << QByteArray("type\n  R = record|") << QByteArray("type\n  R = record\n    |\n  end;");
        QTest::newRow("try") << QByteArray("  try|") << QByteArray("  try\n    |\n  end;");
        // Blanks after the caret do not count as text after it; they end up after the inserted
        // "end;".
        QTest::newRow("blanks after the caret") << QByteArray("begin|  ") << QByteArray("begin\n  |\nend;  ");
        QTest::newRow("crlf text") << QByteArray("x;\r\nbegin|\r\n") << QByteArray("x;\r\nbegin\r\n  |\r\nend;\r\n");
        QTest::newRow("already closed") << QByteArray("begin|\n  x := 1;\nend.") << QByteArray();
        QTest::newRow("already closed further right") << QByteArray("  begin|\n    x;\n    end;") << QByteArray();
        QTest::newRow("closed on the same line") << QByteArray("  begin x; end;|") << QByteArray();
        QTest::newRow("in a comment") << QByteArray("{ begin|") << QByteArray();
        QTest::newRow("after a line comment") << QByteArray("x; // begin|") << QByteArray();
        QTest::newRow("in a string") << QByteArray("s := 'begin|") << QByteArray();
        QTest::newRow("forward class") << QByteArray("type\n  TFoo = class;|") << QByteArray();
        QTest::newRow("class body is not completed") << QByteArray("type\n  TFoo = class|") << QByteArray();
        QTest::newRow("class of") << QByteArray("type\n  TC = class of TFoo;|") << QByteArray();
        QTest::newRow("text after the caret") << QByteArray("begin| x;") << QByteArray();
        QTest::newRow("no block word") << QByteArray("x := 1;|") << QByteArray();
        QTest::newRow("caret before the word") << QByteArray("|begin") << QByteArray();
    }

    void blockCompletion()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const Marked marked = unmark(text);
        PlainBlockSource source(marked.text);
        // An indent step of 2 gives the two-space bodies in the expected rows. The opener's own
        // indent comes on top, so "  if x then begin" puts the caret four spaces in.
        const auto completion = BlockCompletion::atEnter(source, marked.caret, 2);
        if (expected.isEmpty()) {
            // On an unexpected completion, the message prints the text it would produce with the
            // caret marked. The temporary QByteArray lives to the end of the full expression, so
            // constData stays valid for the message.
            QVERIFY2(!completion,
                     completion ? applied(marked.text, completion->change, completion->caret).constData() : "");
            return;
        }
        QVERIFY(completion);
        QCOMPARE(applied(marked.text, completion->change, completion->caret), expected);
    }
};

// Runs the test class under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(tst_CodeAids)
#include "tst_codeaids.moc"
