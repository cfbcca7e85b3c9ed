// The variable reader over answers recorded from a real gdb 13 on a program
// built by fpc 3.2.2 with -g: a nested routine stopped inside its outer one,
// then the program's body at its end. The recorded debugger answers them in
// the order asked, in another order, with errors and missing fields, or dies
// between two questions; each case checks the rows the page would show.
#include "debug/VariableReader.h"

#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <map>

namespace {

// The program the answers were recorded on (rec.pas).
const QByteArray RecordedSource = "program rec;\n"
                                  "type\n"
                                  "  TPoint = record\n"
                                  "    X, Y: Integer;\n"
                                  "    Tag: string[10];\n"
                                  "  end;\n"
                                  "  TRow = array[5..7] of Integer;\n"
                                  "  PPoint = ^TPoint;\n"
                                  "var\n"
                                  "  gInt: Integer;\n"
                                  "  gStr: AnsiString;\n"
                                  "  gShort: string[20];\n"
                                  "  gArr: array[-2..1] of Integer;\n"
                                  "  gGrid: array[1..2, 0..2] of Integer;\n"
                                  "  gRow: TRow;\n"
                                  "  gRec: TPoint;\n"
                                  "  gPtr: PPoint;\n"
                                  "  gNil: PPoint;\n"
                                  "  gEmpty: AnsiString;\n"
                                  "  gRecs: array[3..4] of TPoint;\n"
                                  "\n"
                                  "function Outer(n: Integer): Integer;\n"
                                  "var\n"
                                  "  local: array[10..12] of Integer;\n"
                                  "  name: AnsiString;\n"
                                  "  procedure Inner(var a: Integer);\n"
                                  "  var\n"
                                  "    k: Integer;\n"
                                  "  begin\n"
                                  "    k := a * 2;\n"
                                  "    a := k + 1;\n" // 31: the first stop
                                  "  end;\n"
                                  "begin\n"
                                  "  local[10] := n; local[11] := n + 1; local[12] := n + 2;\n"
                                  "  name := 'h'#195#169'llo';\n"
                                  "  Inner(n);\n"
                                  "  Outer := n;\n"
                                  "end;\n"
                                  "\n"
                                  "begin\n"
                                  "  gInt := -42;\n"
                                  "  gStr := 'it''s \"q\"';\n"
                                  "  gShort := 'short';\n"
                                  "  gArr[-2] := 7; gArr[1] := 9;\n"
                                  "  gGrid[2, 2] := 5;\n"
                                  "  gRow[5] := 55; gRow[7] := 77;\n"
                                  "  gRec.X := 1; gRec.Y := 2; gRec.Tag := 'tg';\n"
                                  "  gRecs[4].X := 44;\n"
                                  "  New(gPtr); gPtr^ := gRec;\n"
                                  "  gNil := nil;\n"
                                  "  gInt := Outer(3);\n"
                                  "  writeln(gInt);\n" // 53: the second stop
                                  "end.\n";
// The only path recordedNames knows. Every frame built by frameAt points at it.
const QString SourcePath = QStringLiteral("/tmp/rec/rec.pas");

// One answer of gdb at a frame level: "-data-evaluate-expression" (value or
// error) or, under "whatis:", the C type "whatis" printed (empty: an error).
struct Recorded {
    // Frame level the answer belongs to. The same question can be answered differently at two
    // levels, as LOCAL is at 0 and 1.
    int level;
    // Either the expression as evaluated, or whatis: followed by it for a type question.
    const char* question;
    // Null for an error answer. For a whatis question, an empty string stands for gdb's error.
    const char* value;
    // A non-null error makes evaluate answer with this error instead of the value.
    const char* error = nullptr;
};

// Stopped in INNER (level 0), called by OUTER (level 1), from main (level 2).
const char* const InnerVariables =
    R"(^done,variables=[{name="parentfp",arg="1",value="0x7fffffffe4a0"},{name="A",arg="1",value="3"},{name="K",value="6"}])";
// result and OUTER both hold the function's result, yet the expected rows show a single untyped
// Result row. NAME's value carries a pointer and Pascal #-escapes, and the expected row shows the
// string alone.
const char* const OuterVariables =
    R"(^done,variables=[{name="N",arg="1",value="3"},{name="result",value="0"},{name="OUTER",value="0"},{name="LOCAL",value="{3, 4, 5}"},{name="NAME",value="0x424018 'h'#195#169'llo'"}])";
// Level 0 is INNER and level 1 is OUTER. The address answers give LOCAL's low bound: @LOCAL[1]
// minus @LOCAL[0] is the element size, 2, and @LOCAL minus @LOCAL[0] is 0x14, so 0x14 / 2 gives
// 10.
const Recorded InInner[] = {
    {0, "K", "6"},
    {0, "local", nullptr, R"(No symbol "local" in current context.)"}, // an outer routine's local
    {1, "LOCAL", "{3, 4, 5}"},
    {1, "@LOCAL", "0x7fffffffe48c"},
    {1, "@LOCAL[0]", "0x7fffffffe478"},
    {1, "@LOCAL[1]", "0x7fffffffe47a"},
    {1, "whatis:LOCAL", "SMALLINT [3]"},
    {1, "whatis:NAME", "ANSISTRING"},
    {1, "whatis:N", "SMALLINT"},
    {1, "whatis:RESULT", ""}, // No symbol "RESULT" in current context.
    {0, "whatis:A", "SMALLINT"},
    {0, "whatis:K", "SMALLINT"},
    {0, "whatis:LOCAL", ""},
};

// Stopped in main at its end: "-stack-list-variables" lists nothing there,
// and the globals come from "-symbol-info-variables" under language c.
const QList<DebugQueries::GlobalVariable> RecordedGlobals = {
    {"GARR", "SMALLINT [4]"},
    {"GEMPTY", "ANSISTRING"},
    {"GGRID", "SMALLINT [2][3]"},
    {"GINT", "SMALLINT"},
    {"GNIL", "PPOINT"},
    {"GPTR", "PPOINT"},
    {"GREC", "TPOINT"},
    {"GRECS", "TPOINT [2]"},
    {"GROW", "TROW"},
    {"GSHORT", "struct ShortString"},
    {"GSTR", "ANSISTRING"},
};
// Everything is asked at level 0. The same address rule gives -2 for GARR ((0x890 - 0x894) / 2), 1
// for GGRID (6 / 6), 5 for GROW (10 / 2) and 3 for GRECS (0x30 / 16).
const Recorded AtEnd[] = {
    {0, "GINT", "7"},
    {0, "GSTR", R"(0x424038 'it''s "q"')"},
    {0, "GSHORT", "'short'"},
    {0, "GARR", "{7, 0, 0, 9}"},
    {0, "GGRID", "{{0, 0, 0}, {0, 0, 5}}"},
    {0, "GROW", "{55, 0, 77}"},
    {0, "GREC", "{X = 1, Y = 2, TAG = 'tg'}"},
    {0, "GPTR", "0x7ffff7fef040"},
    {0, "GNIL", "0x0"},
    {0, "GEMPTY", "0x0"},
    {0, "GRECS", "{{X = 0, Y = 0, TAG = ''}, {X = 44, Y = 0, TAG = ''}}"},
    {0, "gPtr^", "{X = 1, Y = 2, TAG = 'tg'}"},
    {0, "gNil^", nullptr, "Cannot access memory at address 0x0"},
    {0, "gRec.Tag", "'tg'"},
    {0, "gArr[-2]", "7"},
    {0, "gGrid[2]", "{0, 0, 5}"},
    {0, "gRecs[4]", "{X = 44, Y = 0, TAG = ''}"},
    {0, "bogus", nullptr, R"(No symbol "bogus" in current context.)"},
    {0, "gInt +", nullptr, "A syntax error in expression, near `'."},
    {0, "@GARR", "0x42e890"},
    {0, "@GARR[0]", "0x42e894"},
    {0, "@GARR[1]", "0x42e896"},
    {0, "@GGRID", "0x42e8a0"},
    {0, "@GGRID[0]", "0x42e89a"},
    {0, "@GGRID[1]", "0x42e8a0"},
    {0, "@GGRID[1][0]", "0x42e8a0"},
    {0, "@GGRID[1][1]", "0x42e8a2"},
    {0, "@GROW", "0x42e8b0"},
    {0, "@GROW[0]", "0x42e8a6"},
    {0, "@GROW[1]", "0x42e8a8"},
    {0, "@GRECS", "0x42e900"},
    {0, "@GRECS[0]", "0x42e8d0"},
    {0, "@GRECS[1]", "0x42e8e0"},
    {0, "@gGrid[2]", "0x42e8a6"},
    {0, "@gGrid[2][0]", "0x42e8a6"},
    {0, "@gGrid[2][1]", "0x42e8a8"},
    {0, "whatis:GREC.TAG", "struct ShortString"},
    {0, "whatis:GARR[-2]", "SMALLINT"},
    {0, "whatis:GGRID[2]", "SMALLINT [3]"},
    {0, "whatis:GRECS[4]", "TPOINT"},
};

// The recorded debugger: questions are queued and answered when the test
// says, from the tables above, as DebugQueries' contract allows: in the order
// asked or another, and, once it has died, with the answers of a debugger
// that has gone. It notes every question.
class RecordedDebugger : public DebugQueries {
public:
    // Reversed turns around each round of answers, not the whole run. Answers asked for during a
    // round are queued for the next one.
    enum class Order { AsAsked, Reversed };

    // Keys every answer by level and question. A question repeated at the same level keeps the
    // last answer in the table.
    RecordedDebugger(const Recorded* begin, const Recorded* end)
    {
        for (const Recorded* each = begin; each != end; ++each)
            m_answers[{each->level, QString::fromUtf8(each->question)}] = *each;
    }

    // A level with no record set gives an empty line. readMiRecord refuses it, so
    // readFrameVariables gets empty results. Once gone, it reads gdb's error record instead.
    void listVariables(int frameLevel, const QString& function,
                       std::function<void(const QList<FrameVariable>&)> done) override
    {
        asked.append(QStringLiteral("variables %1").arg(frameLevel));
        queue([this, frameLevel, function, done] {
            MiRecord record;
            readMiRecord(m_gone ? QByteArrayView("^error,msg=\"gdb has ended\"") : m_frameVariables.value(frameLevel),
                         record);
            done(readFrameVariables(record.results, function));
        });
    }
    // Ignores the name it is given. Once gone, it answers an empty list.
    void globalVariables(const QString&, std::function<void(const QList<GlobalVariable>&)> done) override
    {
        asked.append(QStringLiteral("globals"));
        queue([this, done] { done(m_gone ? QList<GlobalVariable>() : globals); });
    }
    // Whether the debugger has gone is checked when the answer is given, not when the question is
    // asked. So dying also affects questions already in the queue. An expression missing from the
    // table gets gdb's No symbol error.
    void evaluate(const QString& expression, int frameLevel, std::function<void(const Evaluation&)> done) override
    {
        asked.append(expression);
        queue([this, expression, frameLevel, done] {
            Evaluation evaluation;
            const auto found = m_answers.find({frameLevel, expression});
            if (m_gone)
                evaluation.error = QStringLiteral("gdb has ended");
            else if (found == m_answers.end())
                evaluation.error = QStringLiteral("No symbol \"%1\" in current context.").arg(expression);
            else if (found->second.error)
                evaluation.error = QString::fromUtf8(found->second.error);
            else
                evaluation.value = QString::fromUtf8(found->second.value);
            done(evaluation);
        });
    }
    // Answers at most typesAnswered types and stops early once gone, so the list can be shorter
    // than the expressions asked. A whatis missing from the table answers an empty string.
    void cTypes(const QStringList& expressions, int frameLevel, std::function<void(const QStringList&)> done) override
    {
        asked.append(QStringLiteral("whatis ") + expressions.join(u','));
        queue([this, expressions, frameLevel, done] {
            QStringList types;
            for (const QString& expression : expressions) {
                if (m_gone || types.size() >= typesAnswered)
                    break; // a debugger gone in the middle answers the types it had
                const auto found = m_answers.find({frameLevel, QStringLiteral("whatis:") + expression});
                types.append(found == m_answers.end() ? QString() : QString::fromUtf8(found->second.value));
            }
            done(types);
        });
    }

    // Stores the pointer as it is, so the record must outlive the answers; the string literals
    // used here do.
    void setFrameVariables(int level, const char* record) { m_frameVariables[level] = record; }
    // Answers everything asked, and what the answers make the reader ask.
    void answerAll()
    {
        // Answers given inside a round can queue more questions. Swapping the queue out first puts
        // those into the next round and keeps the loop running until nothing is left.
        while (!m_waiting.empty()) {
            std::deque<std::function<void()>> round;
            round.swap(m_waiting);
            if (order == Order::Reversed)
                std::reverse(round.begin(), round.end());
            for (const auto& answer : round) {
                answer();
                // Counts answers across all rounds. With dieAfter 1, the first answer is real and
                // every later one, in this round or the next, sees a gone debugger. The default -1
                // is never reached.
                if (++m_answered == dieAfter)
                    m_gone = true;
            }
        }
    }

    // Public so a test can change the globals before any read.
    QList<GlobalVariable> globals = RecordedGlobals;
    Order order = Order::AsAsked;
    int dieAfter = -1;              // the number of answers it gives before it dies
    // The default 1000 is more than any whatis round here asks, so every type is answered.
    qsizetype typesAnswered = 1000; // how many types a "whatis" round answers
    // Every question in the order it was asked: variables and a level, globals, whatis with its
    // expressions, or a bare expression.
    QStringList asked;

private:
    void queue(std::function<void()> answer) { m_waiting.push_back(std::move(answer)); }

    // Filled once by the constructor and only looked up after that.
    std::map<std::pair<int, QString>, Recorded> m_answers;
    QHash<int, QByteArray> m_frameVariables;
    std::deque<std::function<void()>> m_waiting;
    int m_answered = 0;
    bool m_gone = false;
};

// Builds a frame in the recorded source at a level, a function and a source line.
SourceFrame frameAt(int level, const char* function, int line)
{
    return SourceFrame{level, QString::fromUtf8(function), SourcePath, line};
}

// The rows as lines: "name : type = value", parts indented below, "*" after
// a changed value, "!" before a failed one.
void writeRows(const QList<VariableRow>& rows, int depth, QStringList& lines)
{
    // Depth d indents a row by 2*d blanks. A row without a type has no type part, so the line
    // reads name = value.
    for (const VariableRow& row : rows) {
        QString line = QString(depth * 2, u' ') + row.name;
        if (!row.type.isEmpty())
            line += QStringLiteral(" : ") + row.type;
        line += (row.failed ? QStringLiteral(" = !") : QStringLiteral(" = ")) + row.value;
        if (row.changed)
            line += u'*';
        lines.append(line);
        writeRows(row.children, depth + 1, lines);
    }
}

// times counts rowsRead signals. The two lists hold only the rows of the last signal, because each
// signal clears them.
struct Shown {
    int times = 0;
    QStringList variables;
    QStringList watches;
};

// Reads `frame` and `watches` from `debugger` and gives what the reader showed.
Shown readOnce(VariableReader& reader, RecordedDebugger& debugger, const std::optional<SourceFrame>& frame,
               const QStringList& watches)
{
    Shown shown;
    // Counts and records every rowsRead signal the read emits, including any extra ones, so a test
    // can demand exactly one.
    const auto connection = QObject::connect(&reader, &VariableReader::rowsRead,
                                             [&](const QList<VariableRow>& variables, const QList<VariableRow>& rows) {
                                                 ++shown.times;
                                                 shown.variables.clear();
                                                 shown.watches.clear();
                                                 writeRows(variables, 0, shown.variables);
                                                 writeRows(rows, 0, shown.watches);
                                             });
    reader.read(debugger, frame, watches);
    // The reader gets its answers only here, after read has asked all its first questions.
    debugger.answerAll();
    // The lambda refers to shown by reference. Disconnecting before returning keeps a later signal
    // from writing to a dead local.
    QObject::disconnect(connection);
    return shown;
}

VariableReader::NamesOf recordedNames()
{
    // Gives the recorded program's names only for SourcePath and empty names for any other file,
    // so the rows can take the source's spelling.
    return [](const QString& file) { return file == SourcePath ? SourceNames(RecordedSource) : SourceNames(); };
}

} // namespace

class tst_VariableReader : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a frame level and a function, with an empty function meaning no frame, the
    // watches, and the expected variable and watch rows.
    void rowsOfARecordedStop_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("watches");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("watchRows");

        // A and K come from gdb, but the rows show a and k as the source spells them. parentfp has
        // no row. The K watch gets its type from whatis:K at level 0.
        QTest::newRow("a nested routine: its own variables as spelt, the outer frame's pointer left out")
            << 0 << "INNER" << QStringList{QStringLiteral("K"), QStringLiteral("local")}
            << QStringList{"a : SMALLINT = 3", "k : SMALLINT = 6"}
            << QStringList{"K : SMALLINT = 6", R"(local = !No symbol "local" in current context.)"};
        // "local" and "name" stay as gdb spells them: the highlighter's
        // tokenizer takes them for directives, and the source's names are
        // only its identifiers.
        QTest::newRow("the outer routine: bounds of its own, a UTF-8 string, its result once and untyped")
            << 1 << "OUTER" << QStringList()
            << QStringList{"n : SMALLINT = 3",
                           "Result = 0",
                           "LOCAL : array[10..12] of SMALLINT = {3, 4, 5}",
                           "  [10] : SMALLINT = 3",
                           "  [11] : SMALLINT = 4",
                           "  [12] : SMALLINT = 5",
                           "NAME : ANSISTRING = 'héllo'"}
            << QStringList();
        // The rows follow the order of the source's declarations, not the alphabetical order
        // RecordedGlobals has. GROW's whatis is the type name TROW, and its element rows stay
        // untyped.
        QTest::newRow("the program's body: its globals in the order it declares them")
            << 0 << "main" << QStringList()
            << QStringList{"gInt : SMALLINT = 7",
                           R"(gStr : ANSISTRING = 'it''s "q"')",
                           "gShort : ShortString = 'short'",
                           "gArr : array[-2..1] of SMALLINT = {7, 0, 0, 9}",
                           "  [-2] : SMALLINT = 7",
                           "  [-1] : SMALLINT = 0",
                           "  [0] : SMALLINT = 0",
                           "  [1] : SMALLINT = 9",
                           "gGrid : array[1..2, 0..2] of SMALLINT = {{0, 0, 0}, {0, 0, 5}}",
                           "  [1] : array[0..2] of SMALLINT = {0, 0, 0}",
                           "    [0] : SMALLINT = 0",
                           "    [1] : SMALLINT = 0",
                           "    [2] : SMALLINT = 0",
                           "  [2] : array[0..2] of SMALLINT = {0, 0, 5}",
                           "    [0] : SMALLINT = 0",
                           "    [1] : SMALLINT = 0",
                           "    [2] : SMALLINT = 5",
                           "gRow : TROW = {55, 0, 77}",
                           "  [5] = 55",
                           "  [6] = 0",
                           "  [7] = 77",
                           "gRec : TPOINT = {X = 1, Y = 2, TAG = 'tg'}",
                           "  X = 1",
                           "  Y = 2",
                           "  Tag = 'tg'",
                           "gPtr : PPOINT = 0x7ffff7fef040",
                           "gNil : PPOINT = 0x0",
                           "gEmpty : ANSISTRING = ''",
                           "gRecs : array[3..4] of TPOINT = {{X = 0, Y = 0, TAG = ''}, {X = 44, Y = 0, TAG = ''}}",
                           "  [3] : TPOINT = {X = 0, Y = 0, TAG = ''}",
                           "    X = 0",
                           "    Y = 0",
                           "    Tag = ''",
                           "  [4] : TPOINT = {X = 44, Y = 0, TAG = ''}",
                           "    X = 44",
                           "    Y = 0",
                           "    Tag = ''"}
            << QStringList();
        // Without a frame that has a source, fields keep gdb's spelling.
        QTest::newRow("watches: a pointer's record, nil, fields, indexes, typos")
            << 0 << QString()
            << QStringList{"gPtr^", "gNil^", "gRec.Tag", "gArr[-2]", "gGrid[2]", "gRecs[4]", "bogus", "gInt +"}
            << QStringList()
            << QStringList{"gPtr^ = {X = 1, Y = 2, TAG = 'tg'}",
                           "  X = 1",
                           "  Y = 2",
                           "  TAG = 'tg'",
                           "gNil^ = !Cannot access memory at address 0x0",
                           "gRec.Tag : ShortString = 'tg'",
                           "gArr[-2] : SMALLINT = 7",
                           "gGrid[2] : array[0..2] of SMALLINT = {0, 0, 5}",
                           "  [0] : SMALLINT = 0",
                           "  [1] : SMALLINT = 0",
                           "  [2] : SMALLINT = 5",
                           "gRecs[4] : TPOINT = {X = 44, Y = 0, TAG = ''}",
                           "  X = 44",
                           "  Y = 0",
                           "  TAG = ''",
                           R"(bogus = !No symbol "bogus" in current context.)",
                           "gInt + = !A syntax error in expression, near `'."};
    }

    // Each recorded stop read in full, answered in the order asked and in
    // the reverse order: the same rows.
    void rowsOfARecordedStop()
    {
        // Only watches are read when the function is empty. Any function other than main, OUTER
        // included, uses the InInner answers.
        QFETCH(int, level);
        QFETCH(QString, function);
        QFETCH(QStringList, watches);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, watchRows);
        const bool inInner = !function.isEmpty() && function != QLatin1String("main");
        // Each order gets a new debugger and reader, so nothing learned in the first pass helps
        // the second.
        for (const auto order : {RecordedDebugger::Order::AsAsked, RecordedDebugger::Order::Reversed}) {
            RecordedDebugger debugger = inInner ? RecordedDebugger(std::begin(InInner), std::end(InInner))
                                                : RecordedDebugger(std::begin(AtEnd), std::end(AtEnd));
            debugger.setFrameVariables(0, InnerVariables);
            debugger.setFrameVariables(1, OuterVariables);
            debugger.order = order;
            VariableReader reader(recordedNames());
            // Every test starts a run before reading. startRun is also where a new run drops what
            // the reader knew, as the step test shows.
            reader.startRun(SourcePath);
            // No function: stopped where no source is, watches only.
            const std::optional<SourceFrame> frame = function.isEmpty()
                ? std::nullopt
                : std::optional(frameAt(level, qPrintable(function), 31));
            // The same source line is used for every row; the expected rows do not change with it.
            const Shown shown = readOnce(reader, debugger, frame, watches);
            QCOMPARE(shown.times, 1);
            QCOMPARE(shown.variables, variables);
            QCOMPARE(shown.watches, watchRows);
            // Once every answer has been given, the reader must no longer count as reading.
            QVERIFY(!reader.isReading());
        }
    }

    // Bad answers and a debugger that goes away: one showing, no crash, and
    // rows that say what could not be read.
    void badAnswers_data()
    {
        // dieAfter and typesAnswered go to the recorded debugger. outerVariables replaces the
        // stack-list-variables answer at level 1.
        QTest::addColumn<int>("dieAfter");
        QTest::addColumn<int>("typesAnswered");
        QTest::addColumn<QByteArray>("outerVariables");
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QStringList>("watchRows");

        const QByteArray recorded = OuterVariables;
        const QStringList watchedLocal = QStringList{"LOCAL : array[10..12] of SMALLINT = {3, 4, 5}",
                                                     "  [10] : SMALLINT = 3", "  [11] : SMALLINT = 4",
                                                     "  [12] : SMALLINT = 5"};
        // The LOCAL watch is still read and typed from its own answers, even though the frame
        // shows no variables.
        QTest::newRow("a variables answer without its list shows none")
            << -1 << 1000 << QByteArray("^done") << QStringList() << watchedLocal;
        QTest::newRow("a variables answer that is an error shows none")
            << -1 << 1000 << QByteArray(R"(^error,msg="No frame selected.")") << QStringList() << watchedLocal;
        // An entry without a value shows an empty value. An entry without a name shows an empty
        // name. K has no whatis answer at level 1, so it stays untyped.
        QTest::newRow("variables without a name or value field are shown as far as given")
            << -1 << 1000 << QByteArray(R"(^done,variables=[{name="N"},{value="4"},{name="K",value="6"}])")
            << QStringList{"n : SMALLINT = ", " = 4", "k = 6"} << watchedLocal;
        QTest::newRow("types answered in part leave the rest untyped")
            << -1 << 2 << recorded << QStringList{"n : SMALLINT = 3", "Result = 0", "LOCAL = {3, 4, 5}", "  [10] = 3",
                                                  "  [11] = 4",       "  [12] = 5", "NAME = 'héllo'"}
            << QStringList{"LOCAL = {3, 4, 5}", "  [10] = 3", "  [11] = 4", "  [12] = 5"};
        // With one answer given, every later one is gone: the rows keep gdb's names and the bounds
        // from 0, and the watch shows the error.
        QTest::newRow("the debugger dies after the frame's variables")
            << 1 << 1000 << recorded << QStringList{"n = 3",     "Result = 0", "LOCAL = {3, 4, 5}", "  [0] = 3",
                                                    "  [1] = 4", "  [2] = 5",  "NAME = 'héllo'"}
            << QStringList{"LOCAL = !gdb has ended"};
        // A low bound that could not be read counts from 0.
        QTest::newRow("the debugger dies between the types and the bounds")
            << 3 << 1000 << recorded << QStringList{"n : SMALLINT = 3",
                                                    "Result = 0",
                                                    "LOCAL : array[0..2] of SMALLINT = {3, 4, 5}",
                                                    "  [0] : SMALLINT = 3",
                                                    "  [1] : SMALLINT = 4",
                                                    "  [2] : SMALLINT = 5",
                                                    "NAME : ANSISTRING = 'héllo'"}
            << QStringList{"LOCAL : array[0..2] of SMALLINT = {3, 4, 5}", "  [0] : SMALLINT = 3",
                           "  [1] : SMALLINT = 4", "  [2] : SMALLINT = 5"};
    }

    // Only level 1 has a variables record. Level 0 is never asked, since the frame is OUTER.
    void badAnswers()
    {
        QFETCH(int, dieAfter);
        QFETCH(int, typesAnswered);
        QFETCH(QByteArray, outerVariables);
        QFETCH(QStringList, variables);
        QFETCH(QStringList, watchRows);
        RecordedDebugger debugger(std::begin(InInner), std::end(InInner));
        debugger.setFrameVariables(1, outerVariables.constData());
        debugger.dieAfter = dieAfter;
        debugger.typesAnswered = typesAnswered;
        VariableReader reader(recordedNames());
        reader.startRun(SourcePath);
        // The watch is LOCAL, spelt as gdb spells it at level 1.
        const Shown shown = readOnce(reader, debugger, frameAt(1, "OUTER", 36), {QStringLiteral("LOCAL")});
        QCOMPARE(shown.times, 1);
        QCOMPARE(shown.variables, variables);
        QCOMPARE(shown.watches, watchRows);
        QVERIFY(!reader.isReading());
    }

    // A second stop of the same run asks only the values: the types and
    // bounds are known; what changed since the first is marked.
    void aStepAsksValuesOnlyAndMarksChanges()
    {
        // The first stop of the run asks everything: the globals, their types and the addresses
        // for the bounds.
        RecordedDebugger first(std::begin(AtEnd), std::end(AtEnd));
        VariableReader reader(recordedNames());
        reader.startRun(SourcePath);
        const SourceFrame body = frameAt(0, "main", 53);
        readOnce(reader, first, body, {QStringLiteral("gArr[-2]")});
        QVERIFY(first.asked.contains(QStringLiteral("globals")));
        QVERIFY(first.asked.contains(QStringLiteral("@GARR")));

        // Copies the recorded answers. Only two values change, and the pointers still point at
        // string literals.
        Recorded changed[std::size(AtEnd)];
        std::copy(std::begin(AtEnd), std::end(AtEnd), changed);
        for (Recorded& each : changed) {
            if (qstrcmp(each.question, "GARR") == 0)
                each.value = "{7, 0, 1, 9}";
            if (qstrcmp(each.question, "gArr[-2]") == 0)
                each.value = "8";
        }
        RecordedDebugger second(std::begin(changed), std::end(changed));
        const Shown shown = readOnce(reader, second, body, {QStringLiteral("gArr[-2]")});
        // One evaluation per global plus one for the watch. With 11 globals that makes 12
        // questions, so no globals list, whatis or address question is asked again.
        QCOMPARE(second.asked.size(), qsizetype(std::size(RecordedGlobals)) + 1);
        QVERIFY(!second.asked.contains(QStringLiteral("globals")));
        // Skips gInt, gStr and gShort. The gArr row and its [0] element, whose value went from 0
        // to 1, are marked; the others are not.
        QCOMPARE(shown.variables.mid(3, 5),
                 (QStringList{"gArr : array[-2..1] of SMALLINT = {7, 0, 1, 9}*", "  [-2] : SMALLINT = 7",
                              "  [-1] : SMALLINT = 0", "  [0] : SMALLINT = 1*", "  [1] : SMALLINT = 9"}));
        QCOMPARE(shown.watches, QStringList{"gArr[-2] : SMALLINT = 8*"});

        // A new run forgets it all.
        RecordedDebugger third(std::begin(AtEnd), std::end(AtEnd));
        // A new run with a fresh debugger must ask for the globals again and mark nothing.
        reader.startRun(SourcePath);
        const Shown fresh = readOnce(reader, third, body, {});
        QVERIFY(third.asked.contains(QStringLiteral("globals")));
        QVERIFY(!fresh.variables.join(u'\n').contains(u'*'));
    }

    // A read given up (the program ran on, another frame was chosen) shows
    // nothing, even when its answers come after the next read's.
    void aReadGivenUpShowsNothing()
    {
        RecordedDebugger debugger(std::begin(InInner), std::end(InInner));
        debugger.setFrameVariables(0, InnerVariables);
        debugger.setFrameVariables(1, OuterVariables);
        VariableReader reader(recordedNames());
        reader.startRun(SourcePath);
        // The spy counts every rowsRead signal across all the reads below.
        QSignalSpy shown(&reader, &VariableReader::rowsRead);
        reader.read(debugger, frameAt(1, "OUTER", 36), {});
        // Cancelling before any answer: the queued answers still arrive in answerAll, and none of
        // them may be shown.
        reader.cancel();
        QVERIFY(!reader.isReading());
        debugger.answerAll();
        QCOMPARE(shown.size(), 0);

        reader.read(debugger, frameAt(1, "OUTER", 36), {});
        // A second read before any answer replaces the OUTER read. Reversed order gives INNER's
        // answers before OUTER's, and only INNER's rows may be shown.
        reader.read(debugger, frameAt(0, "INNER", 31), {});
        debugger.order = RecordedDebugger::Order::Reversed;
        debugger.answerAll();
        QCOMPARE(shown.size(), 1);
        QStringList lines;
        // The first argument of the only signal is the frame's variables.
        writeRows(shown.first().first().value<QList<VariableRow>>(), 0, lines);
        QCOMPARE(lines, (QStringList{"a : SMALLINT = 3", "k : SMALLINT = 6"}));
    }

    // Without a frame that has a source (stopped in the run-time library),
    // only the watches are read.
    void noFrameReadsOnlyTheWatches()
    {
        RecordedDebugger debugger(std::begin(AtEnd), std::end(AtEnd));
        VariableReader reader(recordedNames());
        reader.startRun(SourcePath);
        // No frame: only the watch is read. Its field keeps the watch's spelling Tag and is typed
        // from whatis:GREC.TAG.
        const Shown shown = readOnce(reader, debugger, std::nullopt, {QStringLiteral("gRec.Tag")});
        QCOMPARE(shown.times, 1);
        QVERIFY(shown.variables.isEmpty());
        QCOMPARE(shown.watches, QStringList{"gRec.Tag : ShortString = 'tg'"});
        // Without a frame, the globals are never asked for.
        QVERIFY(!debugger.asked.contains(QStringLiteral("globals")));
    }
};

// QTEST_MAIN creates an application object, unlike the other test file, which uses the applesss
// main.
QTEST_MAIN(tst_VariableReader)
#include "tst_variablereader.moc"
