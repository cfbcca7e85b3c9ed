// Compiler messages read back to their numbers through the installed
// compiler's message file, and explained: real programs compiled by the real
// fpc, a fixture of messages the compiler's own failing tests produce, and
// the bad inputs (a message file missing, cut, in another encoding or with
// lines of an unknown shape; sources where the hint must not be fooled;
// units whose file cannot be found).
#include "compile/MessageCatalogue.h"
#include "compile/MessageExplainer.h"
#include "compile/Toolchain.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

QString installedMessageFile()
{
    // Asks Toolchain::locate, with the temporary folder as its argument, for the compiler, then
    // finds that compiler's message file; initTestCase fails if the result is empty.
    return MessageCatalogue::locate(Toolchain::locate(QDir::tempPath()));
}

const MessageCatalogue& installedCatalogue()
{
    // This function-local static parses the installed file once, on first use, and every test
    // after that shares it.
    static const MessageCatalogue catalogue = MessageCatalogue::load(installedMessageFile());
    return catalogue;
}

// The message lines fpc writes for `source` saved as `fileName`, compiled in
// a folder of its own as the IDE compiles (every kind of message shown).
QStringList compileLines(const QString& folder, const QString& fileName, const QByteArray& source)
{
    // The source is written into the given folder, and fpc runs there on the bare file name, so
    // message places name only the file.
    TestFiles::writeFile(folder + u'/' + fileName, source);
    QProcess fpc;
    fpc.setWorkingDirectory(folder);
    fpc.setProcessChannelMode(QProcess::MergedChannels);
    // -vewnhi asks fpc for errors, warnings, notes, hints and info lines; -l- turns off its
    // banner. With merged channels, stdout and stderr arrive as one stream in order.
    fpc.start(QStringLiteral("fpc"), {QStringLiteral("-vewnhi"), QStringLiteral("-l-"), fileName});
    // waitForFinished(-1) waits with no timeout; if fpc cannot be started, readAll gives nothing
    // and the list is empty.
    fpc.waitForFinished(-1);
    return QString::fromUtf8(fpc.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

const TextTable& frenchTexts()
{
    static TextTable texts;
    // The immediately invoked lambda fills the static table once from the French language file in
    // the source tree; loaded exists only to run it.
    static const bool loaded = [] {
        ApplyLanguage(nullptr, {}, texts, QStringLiteral(QF_SOURCE_DIR "lang/"), QStringLiteral("fr.lang"));
        return true;
    }();
    Q_UNUSED(loaded);
    return texts;
}

// Pairs the compiler line that matched with the help built from it, so a failing check can show
// both.
struct Explained {
    QString line;
    MessageHelp help;
};

// The first line of the compile of `source` whose help has number `number`.
std::optional<Explained> explainCompile(const QByteArray& source, int number, const UnitSearch& units = {},
                                        const QString& folder = {})
{
    QTemporaryDir dir;
    // The temporary folder is created even when a folder is given, and it is removed when the
    // function returns.
    const QString where = folder.isEmpty() ? dir.path() : folder;
    const QStringList lines = compileLines(where, QStringLiteral("prog.pas"), source);
    UnitSearch search = units;
    // With no source folder given, units are looked for in the folder the program was compiled in.
    if (search.sourceDir.isEmpty())
        search.sourceDir = where;
    // Lines are explained in order and the first with the wanted number wins, so a later line with
    // the same number is never looked at.
    for (const QString& line : lines) {
        // The source bytes are passed with their encoding so the explainer can read the code the
        // message points at when it builds a hint or a cause.
        const MessageHelp help = MessageExplainer::explain(installedCatalogue(), line, {source, TextEncoding::Utf8},
                                                           search, frenchTexts());
        if (help.number == number)
            return Explained{line, help};
    }
    // With no match, the whole compiler output is logged so the failing row can be understood.
    qWarning().noquote() << "compiler output:" << lines.join(u'\n');
    return std::nullopt;
}

} // namespace

class tst_MessageExplainer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every other test depends on the installed catalogue; failing here stops the run before
        // the other tests report mismatches that follow from it.
        QVERIFY2(!installedMessageFile().isEmpty(), "the installed compiler's errore.msg");
        QVERIFY(!installedCatalogue().isEmpty());
    }

    // Each message a learner meets most, made by a real compile: its number
    // found from its text, its explanation shown, and the hint right.
    void explainsCommonMessages_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("explanationStart");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("cause"); // "line,column" of the cause the jump goes to, or empty

        QTest::newRow("identifier not found suggests the declared name")
            << QByteArray("program p;\nvar total: integer;\nbegin\n  totl := 1;\nend.\n") << 5000
            << "Identificateur inconnu" << QString::fromUtf8("Vouliez-vous dire « total » ?") << QString();
        QTest::newRow("semicolon before else points at the semicolon")
            << QByteArray("program p;\nvar x: integer;\nbegin\n  x := 0;\n  if x > 0 then\n    x := 1;\n  else\n"
                          "    x := 2;\nend.\n")
            << 2003 << "Erreur de syntaxe"
            << QString::fromUtf8(
                   "Le « ; » de la ligne 6 termine l'instruction if avant son « else » : retirez ce « ; ».")
            << "6,11";
        QTest::newRow("missing end reported at end. points at the begin left open")
            << QByteArray(
                   "program p;\nvar x: integer;\nbegin\n  x := 0;\n  if x > 0 then\n  begin\n    x := 1;\nend.\n")
            << 2003 << "Erreur de syntaxe"
            << QString::fromUtf8("Le bloc ouvert ligne 6 n'a pas de « end » : ajoutez-le là où le bloc doit finir.")
            << "6,3";
        QTest::newRow("equals written for assignment")
            << QByteArray("program p;\nvar x: integer;\nbegin\n  x = 1;\nend.\n") << 3203 << "Expression illégale"
            << QString::fromUtf8(
                   "Cette ligne compare avec « = » au lieu d'affecter : pour donner une valeur, écrivez « := ».")
            << QString();
        // Here the "=" is part of an if condition, so no hint is expected: containing "=" alone
        // does not earn the assignment hint.
        QTest::newRow("illegal expression that is no assignment has no hint")
            << QByteArray("program p;\nvar x: integer;\nbegin\n  x := 1;\n  if x = 1 then 3;\nend.\n") << 3203
            << "Expression illégale" << QString() << QString();
        QTest::newRow("variable not initialised")
            << QByteArray("program p;\nvar x, y: integer;\nbegin\n  y := x + 1;\n  writeln(y);\nend.\n") << 5037
            << "Cette variable est lue" << QString() << QString();
        QTest::newRow("local variable not initialised")
            << QByteArray("program p;\nprocedure q;\nvar x: integer;\nbegin\n  writeln(x);\nend;\nbegin\n  q;\nend.\n")
            << 5036 << "Cette variable est lue" << QString() << QString();
        QTest::newRow("incompatible types") << QByteArray("program p;\nvar x: integer;\nbegin\n  x := 'abc';\nend.\n")
                                            << 4001 << "Types incompatibles" << QString() << QString();
        QTest::newRow("forward declaration not solved")
            << QByteArray("program p;\nprocedure q; forward;\nbegin\n  q;\nend.\n") << 5005 << "Une routine annoncée"
            << QString() << QString();
        QTest::newRow("forward pointer type not resolved") << QByteArray("program p;\ntype tp = ^trec;\nbegin\nend.\n")
                                                           << 5009 << "Un type pointeur" << QString() << QString();
        QTest::newRow("unknown directive") << QByteArray("program p;\n{$FOOBAR}\nbegin\nend.\n") << 2042
                                           << "Directive inconnue" << QString() << QString();
        QTest::newRow("end of file reached") << QByteArray("program p;\nbegin\n  writeln('x');\n") << 2000
                                             << "Le fichier se termine" << QString() << QString();
        QTest::newRow("string not closed") << QByteArray("program p;\nbegin\n  writeln('abc);\nend.\n") << 2001
                                           << "Une chaîne entre apostrophes" << QString() << QString();
        QTest::newRow("wrong number of parameters")
            << QByteArray("program p;\nprocedure q(a: integer);\nbegin\n  writeln(a);\nend;\nbegin\n  q(1, 2);\nend.\n")
            << 3026 << "L'appel ne donne pas" << QString() << QString();
        QTest::newRow("constant on the left side of an assignment")
            << QByteArray("program p;\nconst c = 1;\nbegin\n  c := 2;\nend.\n") << 4004 << "Une variable était attendue"
            << QString() << QString();
        // {$J-} makes typed constants read-only, so assigning to c is an error rather than
        // allowed.
        QTest::newRow("typed constant cannot be assigned")
            << QByteArray("{$J-}\nprogram p;\nconst c: integer = 1;\nbegin\n  c := 2;\nend.\n") << 4032
            << "On ne peut pas changer une constante" << QString() << QString();
        QTest::newRow("duplicate identifier") << QByteArray("program p;\nvar x: integer;\n    x: real;\nbegin\nend.\n")
                                              << 5002 << "Ce nom est déjà déclaré" << QString() << QString();
        QTest::newRow("function result not set")
            << QByteArray("program p;\nfunction f: integer;\nbegin\nend;\nbegin\n  writeln(f);\nend.\n") << 5033
            << "La fonction ne donne jamais" << QString() << QString();
        // 10026 is fpc's closing count of errors, which gets an explanation of its own.
        QTest::newRow("summary of errors")
            << QByteArray("program p;\nbegin\n  totl := 1;\nend.\n") << 10026 << "Bilan" << QString() << QString();
        QTest::newRow("argument of the wrong type")
            << QByteArray("program p;\nprocedure q(a: integer);\nbegin\n  writeln(a);\nend;\nbegin\n  q('x');\nend.\n")
            << 4025 << "L'argument dont le numéro" << QString() << QString();
        QTest::newRow("unit not found") << QByteArray("program p;\nuses maunite;\nbegin\nend.\n") << 10022
                                        << "L'unité nommée dans uses" << QString() << QString();
        // The row expects the division by zero message to have no French text, so the explanation
        // falls back to the message file's English note.
        QTest::newRow("a message without explanation of its own shows the English note")
            << QByteArray("program p;\nvar x: integer;\nbegin\n  x := 1 div 0;\nend.\n") << 3138
            << "Note du compilateur (en anglais) :" << QString() << QString();
    }
    void explainsCommonMessages()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, number);
        QFETCH(QString, explanationStart);
        QFETCH(QString, hint);
        QFETCH(QString, cause);
        const std::optional<Explained> found = explainCompile(source, number);
        // QVERIFY2 ends the row before the empty optional is dereferenced below.
        QVERIFY2(found, qPrintable(QStringLiteral("no message numbered %1").arg(number)));
        QVERIFY2(found->help.explanation.startsWith(explanationStart), qPrintable(found->help.explanation));
        QCOMPARE(found->help.hint, hint);
        // The cause is formatted the same "line,column" way as the data, so an absent cause
        // compares as an empty string.
        const QString causeText = found->help.cause
            ? QStringLiteral("%1,%2").arg(found->help.cause->line).arg(found->help.cause->column)
            : QString();
        QCOMPARE(causeText, cause);
    }

    // The typos learners make, compiled: the suggestion is the declared name.
    void suggestsTheNearestName_data()
    {
        // Each row declares one variable, assigns it, then assigns the typed name; the hint must
        // name the expected identifier, or be empty when suggested is empty.
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("suggested");

        QTest::newRow("one letter wrong") << "total"
                                          << "totol"
                                          << "total";
        QTest::newRow("two letters wrong") << "compteur"
                                           << "cimptaur"
                                           << "compteur";
        QTest::newRow("a swapped pair") << "moyenne"
                                        << "moynene"
                                        << "moyenne";
        QTest::newRow("a missing letter") << "somme"
                                          << "some"
                                          << "somme";
        QTest::newRow("a letter too many") << "age"
                                           << "agee"
                                           << "age";
        QTest::newRow("case does not count") << "Total"
                                             << "TOTL"
                                             << "Total";
        // The suggestion is also drawn from standard routine names that the program does not
        // declare.
        QTest::newRow("a standard routine misspelt") << "x"
                                                     << "writenl"
                                                     << "writeln";
        // "rea" is one edit from the declared "red" and from the standard routine "read"; the row
        // expects the name declared in the program to win the tie.
        QTest::newRow("the program's name before a routine at the same distance") << "red"
                                                                                  << "rea"
                                                                                  << "red";
        QTest::newRow("no near neighbour") << "total"
                                           << "zqxw"
                                           << "";
        // "xyz" is three edits from "abc", beyond the one edit a three-letter word allows, so
        // nothing is suggested.
        QTest::newRow("short word allows one edit only") << "abc"
                                                         << "xyz"
                                                         << "";
    }
    void suggestsTheNearestName()
    {
        QFETCH(QString, declared);
        QFETCH(QString, typed);
        QFETCH(QString, suggested);
        // The declared name is assigned once, so the only unknown identifier in the program is the
        // typed one.
        const QByteArray source = QStringLiteral("program p;\nvar %1: integer;\nbegin\n  %1 := 0;\n  %2 := 1;\nend.\n")
                                      .arg(declared, typed)
                                      .toUtf8();
        const std::optional<Explained> found = explainCompile(source, 5000);
        QVERIFY(found);
        QCOMPARE(found->help.hint,
                 suggested.isEmpty() ? QString() : QString::fromUtf8("Vouliez-vous dire « %1 » ?").arg(suggested));
    }

    // The ";" before "else" is read with the tokenizer: comments and
    // strings do not fool it.
    void findsTheSemicolonBeforeElse_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("elseLine");
        QTest::addColumn<QString>("cause");

        QTest::newRow("on the line before") << QByteArray("if a then\n  b;\nelse\n  c;\n") << 3 << "2,4";
        // Trace: in "if a then b;" the ";" is column 12; the ";" inside the brace comment after it
        // is skipped.
        QTest::newRow("a comment between") << QByteArray("if a then b; { ; not this }\nelse c;\n") << 2 << "1,12";
        QTest::newRow("a line comment between") << QByteArray("if a then b; // ; not this\nelse c;\n") << 2 << "1,12";
        // Trace: in "if a then writeln('x;y');" the ";" at column 21 is inside the string, and the
        // one at 25 ends the statement.
        QTest::newRow("a semicolon inside a string before it")
            << QByteArray("if a then writeln('x;y');\nelse c;\n") << 2 << "1,25";
        QTest::newRow("the only semicolon is in a comment") << QByteArray("if a then b {;}\nelse c;\n") << 2 << "";
        QTest::newRow("the only semicolon is in a string")
            << QByteArray("if a then writeln(';')\nelse c;\n") << 2 << "";
        QTest::newRow("no else on the line") << QByteArray("if a then b;\nc;\n") << 2 << "";
        // "elsewhere" begins with "else" but is a single identifier, so no else is found.
        QTest::newRow("an identifier that starts with else") << QByteArray("b;\nelsewhere;\n") << 2 << "";
        QTest::newRow("a line past the end") << QByteArray("b;\nelse\n") << 9 << "";
    }
    void findsTheSemicolonBeforeElse()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, elseLine);
        QFETCH(QString, cause);
        const std::optional<MessageTarget> found = MessageExplainer::semicolonBeforeElse(source, {elseLine, 1});
        QCOMPARE(found ? QStringLiteral("%1,%2").arg(found->line).arg(found->column) : QString(), cause);
    }

    // Captured messages read back to their templates, whatever their kind:
    // two templates with one text are told apart by the message's kind.
    void matchesTemplates_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("arguments");

        // The template's holes are returned in order as arguments: ";" and then "ELSE".
        QTest::newRow("with place and two arguments")
            << R"(p.pas(6,3) Fatal: Syntax error, ";" expected but "ELSE" found)" << 2003 << QStringList{";", "ELSE"};
        QTest::newRow("argument holding quotes")
            << R"(p.pas(3,13) Fatal: illegal character "'?'" ($3F))" << 2002 << QStringList{"'?'", "$3F"};
        // The place may carry only a line number, without a column.
        QTest::newRow("line number without column")
            << "p.pas(6) Fatal: There were 1 errors compiling module, stopping" << 10026 << QStringList{"1"};
        // This line and the next share the same text, and only the kind chooses between 5088 and
        // 5039.
        QTest::newRow("error kind picks the error template")
            << "p.pas(2,11) Error: Found declaration: q(SmallInt);" << 5088 << QStringList{"q(SmallInt);"};
        QTest::newRow("hint kind picks the hint template")
            << "p.pas(2,11) Hint: Found declaration: q(SmallInt);" << 5039 << QStringList{"q(SmallInt);"};
        QTest::newRow("no place") << "Fatal: Compilation aborted" << 1018 << QStringList{};
        // Parentheses earlier in the path must not be taken for the message's place.
        QTest::newRow("a folder with parentheses before the place")
            << R"(/tmp/a (b)/p.pas(4,3) Error: Identifier not found "totl")" << 5000 << QStringList{"totl"};
        QTest::newRow("matches no template") << "p.pas(1,1) Error: something no compiler says" << 0 << QStringList{};
        // A line the compiler never writes gives no match.
        QTest::newRow("the IDE's own size line") << "File size : 1234 octets" << 0 << QStringList{};
    }
    void matchesTemplates()
    {
        QFETCH(QString, line);
        QFETCH(int, number);
        QFETCH(QStringList, arguments);
        const std::optional<MessageMatch> match = installedCatalogue().match(line);
        // 0 stands for no match here, since no expected template has number 0.
        QCOMPARE(match ? match->entry->number : 0, number);
        if (match)
            QCOMPARE(match->arguments, arguments);
    }

    // Messages of the compiler's own failing tests (tests/tbf and
    // tests/webtbf of its 3.2.2 source, each compiled once with "-vq" so that
    // the compiler wrote the number beside the text): every line is either
    // matched to the very number the compiler gave it, or reported unmatched.
    void matchesTheCompilersFailingTests()
    {
        const QByteArray fixture = TestFiles::readFile(
            QStringLiteral(QF_SOURCE_DIR "tests/compile/data/failing-tests-messages.txt"));
        QVERIFY(!fixture.isEmpty());
        static const QRegularExpression numbered(
            QStringLiteral(R"(^(\S+) (Error|Fatal|Warning|Note|Hint): \((\d+)\) (.*)$)"));
        int lines = 0;
        int matched = 0;
        QStringList unmatched;
        // Each fixture row reads "place Kind: (number) text", and rows starting with "#" are
        // skipped.
        for (const QString& row : QString::fromUtf8(fixture).split(u'\n', Qt::SkipEmptyParts)) {
            if (row.startsWith(u'#'))
                continue;
            const QRegularExpressionMatch parts = numbered.match(row);
            // A row without the numbered shape fails the test, so a damaged fixture cannot pass
            // unnoticed.
            QVERIFY2(parts.hasMatch(), qPrintable(row));
            ++lines;
            // The line as the message list shows it: without the number.
            const QString line = parts.captured(1) + u' ' + parts.captured(2) + QStringLiteral(": ")
                + parts.captured(4);
            const std::optional<MessageMatch> match = installedCatalogue().match(line);
            if (!match) {
                unmatched << line;
                continue;
            }
            // A match must give exactly the compiler's number: a wrong match fails, while no match
            // is only reported.
            QCOMPARE(match->entry->number, parts.captured(3).toInt());
            ++matched;
        }
        // The count and the unmatched lines go to qInfo and never fail the test.
        qInfo().noquote() << QStringLiteral("%1 of %2 messages matched").arg(matched).arg(lines);
        for (const QString& line : std::as_const(unmatched))
            qInfo().noquote() << "unmatched:" << line;
    }

    // A message file that is missing, cut short, in another encoding or with
    // lines of an unknown shape gives what it can, and nothing else.
    void readsBadMessageFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("skipped");

        const QByteArray real = TestFiles::readFile(installedMessageFile());
        // idLine is the byte offset where the identifier-not-found template begins in the real
        // file.
        const qsizetype idLine = real.indexOf("sym_e_id_not_found=");
        const QString idNotFound = R"(p.pas(4,3) Error: Identifier not found "totl")";
        QTest::newRow("the real file") << real << idNotFound << 5000 << 0;
        QTest::newRow("cut just after the template, its note lost")
            << real.left(real.indexOf('\n', idLine) + 1) << idNotFound << 5000 << 0;
        QTest::newRow("cut before the template") << real.left(idLine) << idNotFound << 0 << 0;
        // Trace: "sym_e_id_not_found=" is 19 bytes and "05000_E_" is 8 more, so 40 bytes end 13
        // characters into "Identifier not found"; the half template must not match.
        QTest::newRow("cut inside the template's text") << real.left(idLine + 40) << idNotFound << 0 << 0;
        QTest::newRow("cut inside the help block keeps the messages before it")
            << real.left(real.indexOf("option_help_pages=") + 200) << idNotFound << 5000 << 0;
        QTest::newRow("empty") << QByteArray() << idNotFound << 0 << 0;
        QByteArray utf16;
        // Following each byte with a zero turns the ASCII text into little-endian UTF-16, where no
        // key line is recognised.
        for (const char c : real.left(idLine + 200))
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("UTF-16 holds no template") << utf16 << idNotFound << 0 << 0;
        QTest::newRow("Windows-1252 accents are read")
            << QByteArray("sym_e_id_not_found=05000_E_Identificateur non trouv\xE9 \"$1\"\n")
            << QString::fromUtf8(R"(p.pas(4,3) Error: Identificateur non trouvé "totl")") << 5000 << 0;
        QTest::newRow("templates of unknown shapes are skipped")
            << QByteArray("a_e_short=5000_E_Identifier not found \"$1\"\n"
                          "b_e_nokind=05000_Identifier not found \"$1\"\n"
                          "c_e_longkind=05000_EWXQ_Identifier not found \"$1\"\n"
                          "sym_e_id_not_found=05000_E_Identifier not found \"$1\"\n")
            << idNotFound << 5000 << 3;
        // $1 appears twice, so a match must give both places the same value.
        const QByteArray twice("general_e_twice=09999_E_Value $1 differs from $1\n% A note.\n");
        QTest::newRow("a hole that stands twice with two values matches nothing")
            << twice << "p.pas(1,1) Error: Value a differs from b" << 0 << 0;
        QTest::newRow("a hole that stands twice with one value matches")
            << twice << "p.pas(1,1) Error: Value a differs from a" << 9999 << 0;
        // A template made only of a hole would fit any line; the test expects it to match nothing.
        QTest::newRow("a hole alone matches nothing")
            << QByteArray("general_i_anything=01099_I_$1\n") << idNotFound << 0 << 0;
    }
    void readsBadMessageFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QFETCH(int, number);
        QFETCH(int, skipped);
        // parse works on the bytes given, whereas load reads a path.
        const MessageCatalogue catalogue = MessageCatalogue::parse(bytes);
        const std::optional<MessageMatch> match = catalogue.match(line);
        QCOMPARE(match ? match->entry->number : 0, number);
        QCOMPARE(catalogue.skippedLines(), skipped);
        // With no source and no unit search, the catalogue alone decides; the explanation is
        // present exactly when a number was matched.
        const MessageHelp help = MessageExplainer::explain(catalogue, line, {}, {}, frenchTexts());
        QCOMPARE(help.number, number);
        QCOMPARE(help.explanation.isEmpty(), number == 0);
    }

    void missingMessageFileMeansNoExplanation()
    {
        QTemporaryDir dir;
        // The path names a file that is not in the fresh temporary folder, so load must give an
        // empty catalogue and an error text.
        const MessageCatalogue catalogue = MessageCatalogue::load(dir.filePath(QStringLiteral("errore.msg")));
        QVERIFY(catalogue.isEmpty());
        QVERIFY(!catalogue.errorText().isEmpty());
        const MessageHelp help = MessageExplainer::explain(catalogue,
                                                           R"(p.pas(4,3) Error: Identifier not found "totl")", {}, {},
                                                           frenchTexts());
        QVERIFY(help.isEmpty());
        QVERIFY(help.explanation.isEmpty());
    }

    // The note is the message file's, its TeX markup reduced to text.
    void readsTheNoteAsText()
    {
        const MessageTemplate* entry = installedCatalogue().byNumber(1003);
        QVERIFY(entry);
        // The expected note is the message file's text for 1003 with its TeX markup removed.
        QCOMPARE(entry->note,
                 QStringLiteral("When the -vt switch is used, this line tells you where the compiler "
                                "looks for its binaries."));
    }

    // Where a unit's file is when the compiler could not find it, and what
    // is offered.
    void offersForAUnitNotFound_data()
    {
        QTest::addColumn<QString>("unitName");
        QTest::addColumn<QStringList>("files"); // "folder/name", folder one of src, open, path
        QTest::addColumn<QStringList>("offers");

        QTest::newRow("case mismatch in the source folder")
            << "maunite" << QStringList{"src/MaUnite.pas"} << QStringList{"rename src/MaUnite.pas maunite.pas"};
        QTest::newRow("case mismatch in a unit path folder")
            << "maunite" << QStringList{"path/MAUNITE.PP"} << QStringList{"rename path/MAUNITE.PP maunite.pp"};
        QTest::newRow("right name in an open document's folder")
            << "maunite" << QStringList{"open/maunite.pas"} << QStringList{"add open/"};
        QTest::newRow("wrong case in an open document's folder gives both")
            << "maunite" << QStringList{"open/MaUnite.pas"}
            << QStringList{"rename open/MaUnite.pas maunite.pas", "add open/"};
        QTest::newRow("the lower-case file already there is not overwritten")
            << "maunite" << QStringList{"open/maunite.pas", "open/MaUnite.pas"} << QStringList{"add open/"};
        QTest::newRow("not a Pascal source") << "maunite" << QStringList{"src/MaUnite.txt"} << QStringList{};
        QTest::newRow("nowhere") << "maunite" << QStringList{} << QStringList{};
        QTest::newRow("a name with a slash cannot be a file name")
            << "../src/maunite" << QStringList{"src/maunite.pas"} << QStringList{};
        QTest::newRow("a name with a colon cannot be a file name")
            << "ma:unite" << QStringList{"src/ma:unite.pas"} << QStringList{};
        QTest::newRow("an empty name") << "" << QStringList{"src/.pas"} << QStringList{};
        QTest::newRow("an unreadable folder is passed over")
            << "maunite" << QStringList{"locked/MaUnite.pas"} << QStringList{};
    }
    void offersForAUnitNotFound()
    {
        QFETCH(QString, unitName);
        QFETCH(QStringList, files);
        QFETCH(QStringList, offers);
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        // src is the source folder, open and locked stand for open documents' folders, path is in
        // the unit path, and locked is made unreadable below.
        for (const QString folder : {"src", "open", "path", "locked"})
            QVERIFY(QDir(root).mkpath(folder));
        for (const QString& file : std::as_const(files))
            TestFiles::writeFile(root + file, "unit x;\ninterface\nimplementation\nend.\n");
        // Clearing every permission makes locked unreadable; root ignores permissions, so that row
        // is skipped when run as root.
        QFile::setPermissions(root + QStringLiteral("locked"), QFileDevice::Permissions());
        if (QTest::currentDataTag() == QByteArrayLiteral("an unreadable folder is passed over") && geteuid() == 0)
            QSKIP("run as root: every folder can be read");
        // The unit path string is ";"-separated: path/ with its trailing slash, a folder that does
        // not exist, an empty entry, and an entry ending in "*".
        const UnitSearch search{root + QStringLiteral("src"),
                                {root + QStringLiteral("src"), root + QStringLiteral("open"),
                                 root + QStringLiteral("locked")},
                                root + QStringLiteral("path/;/nowhere/at/all;") + root + QStringLiteral("*")};
        QStringList found;
        for (const UnitOffer& offer : MessageExplainer::unitOffers(unitName, search)) {
            QString path = offer.path;
            // Offers carry absolute paths; removing root makes them comparable with the data rows.
            path.remove(0, root.size());
            found << (offer.kind == UnitOffer::Kind::Rename ? QStringLiteral("rename %1 %2").arg(path, offer.newName)
                                                            : QStringLiteral("add %1").arg(path));
        }
        // Permissions are restored before QCOMPARE, since a failing compare returns from the
        // function and the temporary folder must still be removable.
        QFile::setPermissions(root + QStringLiteral("locked"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(found, offers);
    }

    // The unit not found by a real compile, its file beside the program with
    // another case: the rename is offered.
    void offersTheRenameAfterARealCompile()
    {
        QTemporaryDir dir;
        // The file on disk is MaUnite.pas while the program uses maunite; the test expects fpc to
        // report 10022 and one rename to maunite.pas.
        TestFiles::writeFile(dir.filePath(QStringLiteral("MaUnite.pas")),
                             "unit maunite;\ninterface\nimplementation\nend.\n");
        // Compiling in dir.path() puts prog.pas beside MaUnite.pas, and the empty UnitSearch is
        // given that folder as its source folder.
        const std::optional<Explained> found = explainCompile("program p;\nuses maunite;\nbegin\nend.\n", 10022, {},
                                                              dir.path());
        QVERIFY(found);
        QCOMPARE(found->help.offers.size(), 1);
        QCOMPARE(found->help.offers[0].kind, UnitOffer::Kind::Rename);
        QCOMPARE(found->help.offers[0].newName, QStringLiteral("maunite.pas"));
    }
};

QTEST_GUILESS_MAIN(tst_MessageExplainer)
#include "tst_messageexplainer.moc"
