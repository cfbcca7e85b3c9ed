// What a program's bytes look like in the run console: a terminal's handling
// of carriage return, backspace and tab, escape sequences dropped, the
// document's encoding, invalid bytes shown, and the bound on what is kept.
// Also how run parameters split their arguments.
#include "compile/ConsoleText.h"
#include "compile/RunParameters.h"

#include <QTest>

class TestConsoleText : public QObject {
    Q_OBJECT
private slots:
    // Each row gives raw program output, whether it is decoded as Windows-1252 (otherwise UTF-8),
    // and the exact text the console must then hold.
    void terminalText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1252");
        QTest::addColumn<QString>("text");

        // The trailing "fin" has no line end, yet text() still includes it, so the unfinished line
        // is part of the text; each CRLF pair yields a single newline.
        QTest::newRow("crlf ends a line, the pending prompt stays current")
            << QByteArray("Entrez un nombre : 42\r\nLe double est 84\r\nfin") << false
            << QStringLiteral("Entrez un nombre : 42\nLe double est 84\nfin");
        QTest::newRow("carriage return writes over the line")
            << QByteArray("progress 10%\rprogress 100%\r\n") << false << QStringLiteral("progress 100%\n");
        // Trace: "abcdef" is written, CR returns to column 0, and "XY" overwrites columns 0 and 1,
        // so "cdef" remains and the line reads "XYcdef".
        QTest::newRow("carriage return over a longer line keeps its tail")
            << QByteArray("abcdef\rXY\n") << false << QStringLiteral("XYcdef\n");
        // Trace: after "ab" the cursor is at column 2. BS moves it to column 1, the space blanks
        // "b", BS moves back to column 1, and "c" is written there, giving "ac".
        QTest::newRow("backspace moves left, echo of an erase blanks")
            << QByteArray("ab\b \bc\n") << false << QStringLiteral("ac\n");
        QTest::newRow("backspace at the start stays there") << QByteArray("\b\bx\n") << false << QStringLiteral("x\n");
        // Trace: "a" is at column 0 and the tab moves to 8, where "b" goes; the next two tabs
        // reach 16 and then 24, where "c" goes. That leaves 7 blanks after "a" and 15 after "b".
        QTest::newRow("tab goes to the next multiple of eight")
            << QByteArray("a\tb\t\tc\n") << false << QStringLiteral("a       b               c\n");
        QTest::newRow("colour and cursor sequences are dropped")
            << QByteArray("\x1b[1;31mrouge\x1b[0m \x1b[2K\x1b[10;5Hok\n") << false << QStringLiteral("rouge ok\n");
        // The OSC title sequence is ended once by BEL and once by ESC backslash; both forms must
        // be consumed whole.
        QTest::newRow("title string and charset selection are dropped") << QByteArray("\x1b]0;titre\x07"
                                                                                      "a\x1b(Bb\x1b]2;x\x1b\\c\n")
                                                                        << false << QStringLiteral("abc\n");
        // The literals are split after each hex escape so the next letter is not read as more hex
        // digits. The explicit length of 5 keeps the NUL byte in the second piece, where a plain C
        // string would stop.
        QTest::newRow("bell, form feed, nul and delete show nothing") << QByteArray("a\x07"
                                                                                    "b\x0c"
                                                                                    "c",
                                                                                    5)
                + QByteArray("\0d\x7f"
                             "e\n",
                             5) << false << QStringLiteral("abcde\n");
        QTest::newRow("utf-8 accents") << QByteArray("élève à Noël\n") << false << QStringLiteral("élève à Noël\n");
        // Here 0xc3 opens a two-byte UTF-8 sequence but "(" is no continuation byte, so only 0xc3
        // becomes U+FFFD and "(" still shows.
        QTest::newRow("invalid utf-8 bytes show as replacement, never dropped")
            << QByteArray("a\xff"
                          "b\xc3(c\n")
            << false << QStringLiteral("a\uFFFDb\uFFFD(c\n");
        // In Windows-1252, 0x80 is the euro sign and 0x9c is œ; both bytes are invalid as UTF-8 on
        // their own.
        QTest::newRow("windows-1252 bytes of a cp1252 document")
            << QByteArray("\xe9l\xe8ve \x80 \x9c\n") << true << QStringLiteral("élève € œ\n");
        // Windows-1252 assigns no character to 0x81 or 0x9d, so they are shown as U+FFFD, as
        // invalid UTF-8 is.
        QTest::newRow("bytes windows-1252 leaves undefined show as replacement")
            << QByteArray("a\x81"
                          "b\x9d"
                          "c\n")
            << true << QStringLiteral("a\uFFFDb\uFFFDc\n");
    }

    void terminalText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1252);
        QFETCH(QString, text);
        const TextEncoding encoding = windows1252 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
        ConsoleText whole(encoding);
        whole.feed(bytes);
        QCOMPARE(whole.text(), text);
        // Byte by byte, as reads can cut anything: a character or an escape
        // sequence split between two reads gives the same text.
        ConsoleText pieces(encoding);
        // Feeding one byte at a time splits every multi-byte character, CRLF pair and escape
        // sequence across calls, so the decoder and the escape parser must keep their state
        // between feed calls.
        for (const char byte : bytes)
            pieces.feed(QByteArrayView(&byte, 1));
        QCOMPARE(pieces.text(), text);
    }

    void oldestLinesGoAndAreCounted()
    {
        // The limits are at most 3 kept lines, at most 1000 kept characters, and lines wrapped at
        // 100.
        ConsoleText text(TextEncoding::Utf8, {.lines = 3, .characters = 1000, .lineLength = 100});
        for (int n = 1; n <= 5; ++n)
            text.feed(QByteArray("ligne ") + QByteArray::number(n) + "\r\n");
        // Five lines are completed but only the last three are kept; droppedCount counts the two
        // removed, while completedCount counts all five.
        QCOMPARE(text.lines(), (QStringList{"ligne 3", "ligne 4", "ligne 5"}));
        QCOMPARE(text.droppedCount(), 2);
        QCOMPARE(text.completedCount(), 5);
    }

    void keptCharactersAreBounded()
    {
        ConsoleText text(TextEncoding::Utf8, {.lines = 1000, .characters = 25, .lineLength = 100});
        for (int n = 0; n < 10; ++n)
            text.feed("0123456789\n");
        // Each line fed is ten characters; with a 25-character bound the test expects two complete
        // lines kept and eight of the ten dropped.
        QCOMPARE(text.lines().size(), 2);
        QCOMPARE(text.droppedCount(), 8);
    }

    void aLineWithoutEndWrapsAndKeepsEveryCharacter()
    {
        ConsoleText text(TextEncoding::Utf8, {.lines = 100, .characters = 10000, .lineLength = 1000});
        text.feed(QByteArray(4500, 'x'));
        // Trace: 4500 characters with no line end and a 1000-character wrap give four full lines
        // in lines() and 500 in currentLine(); text() still holds all 4500, which is under the
        // 10000 bound.
        QCOMPARE(text.lines().size(), 4);
        QCOMPARE(text.currentLine().size(), 500);
        QCOMPARE(text.text().count(u'x'), 4500);
    }

    // Tabs at the right margin stay there (found by the fuzzer: they carried
    // the line past its wrap length); the next character wraps.
    void tabsStopAtTheRightMargin()
    {
        ConsoleText text(TextEncoding::Utf8, {.lines = 100, .characters = 10000, .lineLength = 16});
        text.feed("abcdefghijklmn\t\t\tX\n");
        // Trace: the 14 letters end at column 14. The first tab pads to 16, the margin, and the
        // next two tabs add nothing, so the first line is 16 wide and "X" starts the second.
        QCOMPARE(text.lines(), (QStringList{QStringLiteral("abcdefghijklmn  "), QStringLiteral("X")}));
    }

    void appendedLineEndsThePendingOne()
    {
        // Both objects are built with the default encoding and limits.
        ConsoleText text;
        text.feed("Entrez : ");
        // appendLine closes the pending prompt line first, keeping its trailing blank, instead of
        // joining the message onto it.
        text.appendLine(QStringLiteral("Programme terminé (code 0) en 0,01 s"));
        QCOMPARE(text.text(), QStringLiteral("Entrez : \nProgramme terminé (code 0) en 0,01 s\n"));
        ConsoleText ended;
        ended.feed("fin\r\n");
        // After the CRLF no line is pending, so no empty line is added between "fin" and "x".
        ended.appendLine(QStringLiteral("x"));
        QCOMPARE(ended.lines(), (QStringList{"fin", "x"}));
    }

    void argumentsSplitAsAShellSplitsWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("blanks separate, runs of blanks count once")
            << QStringLiteral("  un   deux\ttrois ") << QStringList{"un", "deux", "trois"};
        QTest::newRow("double quotes group words")
            << QStringLiteral("\"deux mots\" x") << QStringList{"deux mots", "x"};
        QTest::newRow("single quotes keep everything") << QStringLiteral("'a \"b\" \\c'") << QStringList{"a \"b\" \\c"};
        QTest::newRow("no expansion, no command separator")
            << QStringLiteral("$(x) ; `id` $HOME *") << QStringList{"$(x)", ";", "`id`", "$HOME", "*"};
        QTest::newRow("backslash keeps a blank and a quote")
            << QStringLiteral("a\\ b \\\"c") << QStringList{"a b", "\"c"};
        QTest::newRow("quotes inside a word join its parts") << QStringLiteral("l'ap'\"re\"s") << QStringList{"lapres"};
        QTest::newRow("an empty quoted word is a word") << QStringLiteral("'' x") << QStringList{"", "x"};
        // Inside double quotes, "\$" gives "$" and "\\" gives "\", while "\n" keeps both of its
        // characters.
        QTest::newRow("in double quotes a backslash keeps only its four")
            << QStringLiteral("\"\\$x \\n \\\\\"") << QStringList{"$x \\n \\"};
        // The input ends inside single quotes; the quote is treated as closed rather than the
        // input being rejected.
        QTest::newRow("an unclosed quote runs to the end") << QStringLiteral("'a b") << QStringList{"a b"};
    }

    void argumentsSplitAsAShellSplitsWords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        // typed fills the first member of RunParameters and the other two are left empty, as in
        // workingFolderAndInputFile.
        QCOMPARE((RunParameters{typed, {}, {}}.argumentList()), words);
    }

    void workingFolderAndInputFile()
    {
        // With nothing set, the working folder is the given source folder and the input file is an
        // empty string.
        const RunParameters none;
        QCOMPARE(none.workingDirFor("/home/me/src/"), QStringLiteral("/home/me/src/"));
        QCOMPARE(none.inputFileFor("/home/me/src/"), QString());
        // A relative folder is joined to the source folder, and a relative input file is resolved
        // from that working folder, not from the source folder.
        const RunParameters relative{{}, QStringLiteral("data"), QStringLiteral("in.txt")};
        QCOMPARE(relative.workingDirFor("/home/me/src/"), QStringLiteral("/home/me/src/data"));
        QCOMPARE(relative.inputFileFor("/home/me/src/"), QStringLiteral("/home/me/src/data/in.txt"));
        // Absolute paths are returned as they stand, whatever the source folder.
        const RunParameters absolute{{}, QStringLiteral("/tmp"), QStringLiteral("/etc/hosts")};
        QCOMPARE(absolute.workingDirFor("/home/me/src/"), QStringLiteral("/tmp"));
        QCOMPARE(absolute.inputFileFor("/home/me/src/"), QStringLiteral("/etc/hosts"));
    }
};

QTEST_GUILESS_MAIN(TestConsoleText)
#include "tst_consoletext.moc"
