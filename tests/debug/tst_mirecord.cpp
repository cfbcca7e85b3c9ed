// gdb's machine-interface lines read into records and written back. The
// accepted lines are gdb 13's own, captured verbatim while it debugged
// small programs built by fpc 3.2.2 with -g.
#include "debug/MiRecord.h"

#include <QTest>

// Registers MiRecord::Type as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(MiRecord::Type)

namespace {

// A result record with a token, a nested tuple and a list of plain strings. The round trip also
// uses it, so its bytes must stay exactly as gdb wrote them.
const QByteArray BreakpointInserted =
    "1^done,bkpt={number=\"1\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\",addr=\"0x00000000004010a1\",func="
    "\"SQUARE\","
    "file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"21\",thread-groups=[\"i1\"],times=\"0\","
    "original-location=\"prog.pas:3\"}";
// An exec-async record with no token: its frame tuple holds a list of tuples under args.
const QByteArray StoppedInRoutine =
    "*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x00000000004010a1\",func=\"SQUARE\","
    "args=[{name=\"N\",value=\"1\"}],file=\"prog.pas\",fullname=\"/tmp/dbg/"
    "prog.pas\",line=\"21\",arch=\"i386:x86-64\"},"
    "thread-id=\"1\",stopped-threads=\"all\",core=\"1\"";
// A result whose list holds named results, not bare values: two entries, both named frame, in
// stack order.
const QByteArray Stack =
    "13^done,stack=[frame={level=\"0\",addr=\"0x00000000004010a1\",func=\"SQUARE\",file=\"prog.pas\","
    "fullname=\"/tmp/dbg/prog.pas\",line=\"21\",arch=\"i386:x86-64\"},frame={level=\"1\",addr=\"0x0000000000401275\","
    "func=\"main\",file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"46\",arch=\"i386:x86-64\"}]";

// Reads a line the test expects to be valid. On failure it only warns and returns the default
// record, so the checks that follow fail with the line and the reader's error already in the log.
MiRecord read(const QByteArray& line)
{
    MiRecord record;
    QString error;
    if (!readMiRecord(line, record, &error))
        qWarning("not read: %s (%s)", line.constData(), qPrintable(error));
    return record;
}

} // namespace

class tst_MiRecord : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a line and what reading it must yield: the record's type, its token (-1 when
    // the line has none) and its class name. Stream records and the prompt leave the class name
    // empty.
    void readsEachKindOfRecord_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<MiRecord::Type>("type");
        QTest::addColumn<qint64>("token");
        QTest::addColumn<QByteArray>("className");

        QTest::newRow("a result with its token")
            << BreakpointInserted << MiRecord::Type::Result << qint64(1) << QByteArray("done");
        // The msg string holds escaped quotes, so reading the string must not stop at a
        // backslash-quote.
        QTest::newRow("an error result") << QByteArray("7^error,msg=\"No line 34 in file \\\"dbg.pas\\\".\"")
                                         << MiRecord::Type::Result << qint64(7) << QByteArray("error");
        QTest::newRow("a result without token")
            << QByteArray("^exit") << MiRecord::Type::Result << qint64(-1) << QByteArray("exit");
        QTest::newRow("the program stopped")
            << StoppedInRoutine << MiRecord::Type::ExecAsync << qint64(-1) << QByteArray("stopped");
        QTest::newRow("the program runs") << QByteArray("*running,thread-id=\"all\"") << MiRecord::Type::ExecAsync
                                          << qint64(-1) << QByteArray("running");
        QTest::newRow("a notification") << QByteArray("=thread-group-started,id=\"i1\",pid=\"16856\"")
                                        << MiRecord::Type::NotifyAsync << qint64(-1)
                                        << QByteArray("thread-group-started");
        QTest::newRow("a status") << QByteArray("+download,section=\".text\"") << MiRecord::Type::StatusAsync
                                  << qint64(-1) << QByteArray("download");
        QTest::newRow("console text") << QByteArray("~\"21\\t  t := n * n;\\n\"") << MiRecord::Type::ConsoleStream
                                      << qint64(-1) << QByteArray();
        QTest::newRow("the program's text")
            << QByteArray("@\"outer 8\\n\"") << MiRecord::Type::TargetStream << qint64(-1) << QByteArray();
        QTest::newRow("gdb's own text") << QByteArray("&\"Fatal signal: \"") << MiRecord::Type::LogStream << qint64(-1)
                                        << QByteArray();
        QTest::newRow("the prompt") << QByteArray("(gdb) ") << MiRecord::Type::Prompt << qint64(-1) << QByteArray();
        // The prompt must be accepted both with and without its trailing blank.
        QTest::newRow("the prompt without its blank")
            << QByteArray("(gdb)") << MiRecord::Type::Prompt << qint64(-1) << QByteArray();
        // The trailing carriage return must be dropped, so the class is running and not running
        // with a CR after it.
        QTest::newRow("a carriage return before the end is ignored")
            << QByteArray("3^running\r") << MiRecord::Type::Result << qint64(3) << QByteArray("running");
    }

    void readsEachKindOfRecord()
    {
        QFETCH(QByteArray, line);
        QFETCH(MiRecord::Type, type);
        QFETCH(qint64, token);
        QFETCH(QByteArray, className);
        MiRecord record;
        QString error;
        // The reader's error text becomes the failure message, so a refused line says why.
        QVERIFY2(readMiRecord(line, record, &error), qPrintable(error));
        QCOMPARE(record.type, type);
        QCOMPARE(record.token, token);
        QCOMPARE(record.className, className);
    }

    // field() returns null for an absent name. number() falls back to its second argument both
    // when the field is missing and when its text is not a number: func holds SQUARE, so it gives
    // -7.
    void readsNestedValues()
    {
        const MiRecord inserted = read(BreakpointInserted);
        const MiValue* bkpt = inserted.results.field("bkpt");
        QVERIFY(bkpt);
        QCOMPARE(bkpt->kind(), MiValue::Kind::Tuple);
        QCOMPARE(bkpt->text("fullname"), QStringLiteral("/tmp/dbg/prog.pas"));
        QCOMPARE(bkpt->number("line"), 21);
        QCOMPARE(bkpt->number("missing", -7), -7);
        QCOMPARE(bkpt->number("func", -7), -7); // not a number
        const MiValue* groups = bkpt->field("thread-groups");
        QVERIFY(groups);
        QCOMPARE(groups->kind(), MiValue::Kind::List);
        QCOMPARE(groups->entries().size(), std::size_t(1));
        // Entries of a list of plain values have empty names. Entries of a list of results, such
        // as the stack below, keep theirs.
        QVERIFY(groups->entries().front().name.isEmpty());
        QCOMPARE(groups->entries().front().value.text(), QStringLiteral("i1"));

        // A list of results: every frame keeps its name and its order.
        const MiRecord stackRecord = read(Stack);
        const MiValue* stack = stackRecord.results.field("stack");
        QVERIFY(stack);
        QCOMPARE(stack->entries().size(), std::size_t(2));
        QCOMPARE(stack->entries().at(0).name, QByteArray("frame"));
        QCOMPARE(stack->entries().at(1).value.text("func"), QStringLiteral("main"));

        const MiRecord stopped = read(StoppedInRoutine);
        const MiValue* args = stopped.results.field("frame")->field("args");
        QVERIFY(args);
        QCOMPARE(args->entries().front().value.text("value"), QStringLiteral("1"));

        // Empty braces and brackets must still read as a Tuple and a List, not as a missing value
        // or the other kind.
        const MiRecord empty = read("^done,value={},list=[]");
        QCOMPARE(empty.results.field("value")->kind(), MiValue::Kind::Tuple);
        QVERIFY(empty.results.field("value")->entries().empty());
        QCOMPARE(empty.results.field("list")->kind(), MiValue::Kind::List);
    }

    // Each row is a console-stream line and the bytes its stream must hold once it is unescaped.
    void unescapesStrings_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("c escapes") << QByteArray("~\"a\\tb\\nc\\rd\"") << QByteArray("a\tb\nc\rd");
        QTest::newRow("quote and backslash")
            << QByteArray("~\"'it''s a \\\"q\\\"'#10'x\\\\y'\"") << QByteArray("'it''s a \"q\"'#10'x\\y'");
        QTest::newRow("octal escapes give bytes") << QByteArray("~\"\\303\\251\\001\"") << QByteArray("\xc3\xa9\x01");
        // An octal escape takes up to three digits. Here \7 is followed by x, so it gives byte 7
        // and then x.
        QTest::newRow("a short octal escape ends at a non-digit") << QByteArray("~\"\\7x\"") << QByteArray("\ax");
        // Bytes above 0x7f that are not escaped are copied as they are, not re-encoded.
        QTest::newRow("raw bytes stay") << QByteArray("~\"h\xc3\xa9\"") << QByteArray("h\xc3\xa9");
        // \e is not a C escape, but the reader must still turn it into the ESC byte 033.
        QTest::newRow("escape of gdb's own") << QByteArray("~\"\\e[0m\"") << QByteArray("\033[0m");
    }

    void unescapesStrings()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, bytes);
        // stream is a QByteArray, so the comparison is on bytes and not on decoded text.
        QCOMPARE(read(line).stream, bytes);
    }

    // Each row is a line that readMiRecord must refuse with a non-empty error.
    void refusesWhatIsNoRecord_data()
    {
        QTest::addColumn<QByteArray>("line");

        // Program output sharing gdb's pipe starts with none of the record prefixes and must not
        // be taken for a record.
        QTest::newRow("the program's output on gdb's pipe") << QByteArray("outer 8");
        QTest::newRow("an empty line") << QByteArray();
        QTest::newRow("a token alone") << QByteArray("12");
        QTest::newRow("no class") << QByteArray("^");
        QTest::newRow("a string not closed") << QByteArray("^done,value=\"abc");
        QTest::newRow("a tuple not closed") << QByteArray("^done,a={b=\"1\"");
        QTest::newRow("a list not closed") << QByteArray("^done,a=[\"1\"");
        QTest::newRow("a name without value") << QByteArray("^done,a");
        QTest::newRow("a comma and nothing") << QByteArray("^done,");
        QTest::newRow("a value without quotes") << QByteArray("^done,a=1");
        QTest::newRow("a stream with a token") << QByteArray("1~\"x\"");
        QTest::newRow("text after a stream's string") << QByteArray("~\"x\"y");
        QTest::newRow("a control character in the class") << QByteArray("^do\nne");
        // Nineteen digits are more than the reader accepts for a token, even though this value
        // would still fit in a qint64.
        QTest::newRow("a token too long") << QByteArray("1234567890123456789^done");
        // A hundred nested tuples, each closed and well formed, so depth is the only reason left
        // to refuse the line.
        QTest::newRow("nested deeper than gdb ever writes")
            << QByteArray("^done,a=") + QByteArray("{b=").repeated(100) + "\"x\"" + QByteArray("}").repeated(100);
    }

    void refusesWhatIsNoRecord()
    {
        QFETCH(QByteArray, line);
        MiRecord record;
        QString error;
        QVERIFY(!readMiRecord(line, record, &error));
        QVERIFY(!error.isEmpty());
    }

    // Lines whose written form must come back byte for byte: field order, escapes, empty
    // containers and the prompt's blank all have to survive.
    void writesWhatItReads_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a breakpoint") << BreakpointInserted;
        QTest::newRow("a stop") << StoppedInRoutine;
        QTest::newRow("a stack") << Stack;
        QTest::newRow("empty tuple and list") << QByteArray("5^done,value={},list=[]");
        // Mixes \", \\, \n and an octal escape, so the writer must choose the same escape gdb used
        // for each byte; \001 must come back as octal, not as a raw byte.
        QTest::newRow("a stream with escapes") << QByteArray("~\"a\\\"b\\\\c\\n\\001\"");
        QTest::newRow("the prompt") << QByteArray("(gdb) ");
    }

    void writesWhatItReads()
    {
        QFETCH(QByteArray, line);
        const MiRecord record = read(line);
        // First the written bytes must equal the line. Then reading them again must give an equal
        // record, which relies on MiRecord's equality operator.
        QCOMPARE(writeMiRecord(record), line);
        MiRecord again;
        QVERIFY(readMiRecord(writeMiRecord(record), again));
        QCOMPARE(again, record);
    }

    // Each row is a command argument and the quoted bytes miQuoted must give for it.
    void quotesCommandArguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("quoted");

        QTest::newRow("a path with a blank")
            << QStringLiteral("/home/a b/prog.pas:7") << QByteArray("\"/home/a b/prog.pas:7\"");
        QTest::newRow("quote and backslash") << QStringLiteral("s = 'a\"\\'") << QByteArray("\"s = 'a\\\"\\\\'\"");
        // A raw newline would end the MI command, so newline, tab and CR become C escapes.
        QTest::newRow("line breaks and tabs cannot end the command")
            << QStringLiteral("a\nb\tc\r") << QByteArray("\"a\\nb\\tc\\r\"");
        QTest::newRow("other control characters in octal") << QStringLiteral("a\x01z") << QByteArray("\"a\\001z\"");
        // The QString is written as UTF-8 bytes inside the quotes.
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é") << QByteArray("\"\xc3\xa9\"");
        // A null QString still gives a quoted empty string: two quote marks.
        QTest::newRow("nothing") << QString() << QByteArray("\"\"");
    }

    void quotesCommandArguments()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, quoted);
        QCOMPARE(miQuoted(text), quoted);
        // What gdb reads back is the text.
        MiRecord record;
        // A leading ~ turns the quoted argument into a console-stream record. Reading it back
        // checks that unescaping undoes miQuoted for every row.
        QVERIFY(readMiRecord("~" + quoted, record));
        QCOMPARE(QString::fromUtf8(record.stream), text);
    }
};

// QTEST_APPLESS_MAIN creates no application object; these tests use neither signals nor an event
// loop.
QTEST_APPLESS_MAIN(tst_MiRecord)
#include "tst_mirecord.moc"
