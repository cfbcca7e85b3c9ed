// What the session makes of gdb's records (stops, breakpoints, a frame's
// variables), which debugger commands apply when, and names as the source
// spells them. The records are gdb 13's own, captured verbatim.
#include "debug/DebugCommandStates.h"
#include "debug/DebugEvents.h"
#include "debug/SourceNames.h"

#include <QTest>

// Tests how gdb's machine-interface records become stop events, placed breakpoints and frame
// variables, which debugger commands are enabled in each state, which files count as Pascal
// documents, and how SourceNames maps gdb's upper-case names back to the source's spelling. The
// tests need no application object. Most cases are data-driven: a `_data` slot builds rows from a
// raw MI line and the expected value, and the matching slot parses the line and compares.
// resultsOf runs each line through readMiRecord, and frameAt and stop build the expected values.
// The Q_DECLARE_METATYPE lines let StopEvent, DebugState and DebugCommandStates be used as QTest
// columns.
Q_DECLARE_METATYPE(StopEvent)
Q_DECLARE_METATYPE(DebugState)
Q_DECLARE_METATYPE(DebugCommandStates)

namespace {

// Parses one whole MI line and returns only its results. A line that does not parse is warned
// about but still yields whatever the record holds, so the comparison that follows fails visibly
// instead of the test stopping here.
MiValue resultsOf(const QByteArray& line)
{
    MiRecord record;
    if (!readMiRecord(line, record))
        qWarning("not read: %s", line.constData());
    return record.results;
}

// Expected frames always carry the same full path, which matches the `fullname` in every captured
// record; gdb's short `file` field is not part of the expected frame.
SourceFrame frameAt(const QString& function, int line, int level = 0)
{
    return SourceFrame{level, function, QStringLiteral("/tmp/dbg/prog.pas"), line};
}

// Builds an expected event whose fields other than reason and frame keep StopEvent's defaults, so
// each row sets only what its record adds.
StopEvent stop(StopEvent::Reason reason, SourceFrame frame = {})
{
    StopEvent event;
    event.reason = reason;
    event.frame = std::move(frame);
    return event;
}

// The comment on the second line spells GINT differently from the declaration, and a string holds
// the text 'gReal', so a reader that took spellings from comments or strings would give a wrong
// result in spellsNamesAsTheSourceDoes.
const char Program[] = "program Demo;\n"
                       "{ GINT is spelled otherwise in this comment }\n"
                       "type\n"
                       "  TFoo = class\n"
                       "    procedure Run(k: Integer);\n"
                       "  end;\n"
                       "var\n"
                       "  gInt: Integer;\n"
                       "  Total: Integer;\n"
                       "  s: string = 'gReal';\n"
                       "  gReal: Double;\n"
                       "procedure TFoo.Run(k: Integer);\n"
                       "begin\n"
                       "end;\n"
                       "function Square(n: Integer): Integer;\n"
                       "begin\n"
                       "  Square := n * n;\n"
                       "end;\n"
                       "begin\n"
                       "  Total := Square(gInt);\n"
                       "end.\n";

} // namespace

class tst_DebugEvents : public QObject {
    Q_OBJECT

private slots:
    void readsStops_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<StopEvent>("event");

        StopEvent breakpoint = stop(StopEvent::Reason::Breakpoint, frameAt("SQUARE", 21));
        breakpoint.breakpoint = 1;
        QTest::newRow("a breakpoint") << QByteArray(
            "*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x00000000004010a1\","
            "func=\"SQUARE\",args=[{name=\"N\",value=\"1\"}],file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\","
            "line=\"21\",arch=\"i386:x86-64\"},thread-id=\"1\",stopped-threads=\"all\",core=\"1\"")
                                      << breakpoint;
        StopEvent temporary = stop(StopEvent::Reason::Breakpoint, frameAt("main", 7));
        temporary.breakpoint = 2;
        // `disp="del"` is what marks the breakpoint as temporary; the "keep" row above leaves the
        // flag false.
        temporary.temporary = true;
        QTest::newRow("a temporary breakpoint") << QByteArray(
            "*stopped,reason=\"breakpoint-hit\",disp=\"del\",bkptno=\"2\",frame={addr=\"0x00000000004010a2\","
            "func=\"main\",args=[],file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"7\","
            "arch=\"i386:x86-64\"},thread-id=\"1\",stopped-threads=\"all\",core=\"0\"")
                                                << temporary;
        // The reason `end-stepping-range` maps to Step, and this row carries no breakpoint number.
        QTest::newRow("a step") << QByteArray(
            "*stopped,reason=\"end-stepping-range\",frame={addr=\"0x00000000004011f0\",func=\"main\",args=[],"
            "file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"42\",arch=\"i386:x86-64\"},"
            "thread-id=\"1\",stopped-threads=\"all\",core=\"1\"")
                                << stop(StopEvent::Reason::Step, frameAt("main", 42));
        StopEvent finished = stop(StopEvent::Reason::RoutineEnd, frameAt("main", 46));
        // The `return-value` string is kept as text; `gdb-result-var` appears in the record but is
        // not in the expected event.
        finished.returnValue = QStringLiteral("1");
        QTest::newRow("out of a function, with its result") << QByteArray(
            "*stopped,reason=\"function-finished\",frame={addr=\"0x0000000000401275\",func=\"main\",args=[],"
            "file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"46\",arch=\"i386:x86-64\"},"
            "gdb-result-var=\"$1\",return-value=\"1\",thread-id=\"1\",stopped-threads=\"all\",core=\"1\"")
                                                            << finished;
        // The signal's name and meaning are copied from `signal-name` and `signal-meaning`; the
        // frame is where the signal arrived.
        StopEvent segv = stop(StopEvent::Reason::Signal, frameAt("main", 20));
        segv.signalName = QStringLiteral("SIGSEGV");
        segv.signalMeaning = QStringLiteral("Segmentation fault");
        QTest::newRow("a signal") << QByteArray(
            "*stopped,reason=\"signal-received\",signal-name=\"SIGSEGV\",signal-meaning=\"Segmentation "
            "fault\",frame={addr=\"0x0000000000401100\",func=\"main\",args=[],file=\"prog.pas\","
            "fullname=\"/tmp/dbg/prog.pas\",line=\"20\",arch=\"i386:x86-64\"},thread-id=\"1\","
            "stopped-threads=\"all\",core=\"0\"")
                                  << segv;
        StopEvent library = stop(StopEvent::Reason::Breakpoint,
                                 SourceFrame{0, "SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER", {}, 0});
        library.breakpoint = 1;
        QTest::newRow("in the run-time library, without a source") << QByteArray(
            "*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x00000000004177c0\","
            "func=\"SYSTEM_$$_HANDLEERRORADDRFRAME$LONGINT$POINTER$POINTER\",args=[],"
            "arch=\"i386:x86-64\"},thread-id=\"1\",stopped-threads=\"all\",core=\"1\"")
                                                                   << library;
        QTest::newRow("the end") << QByteArray("*stopped,reason=\"exited-normally\"")
                                 << stop(StopEvent::Reason::Exited);
        // The exit code is read as octal: "0311" is 3*64 + 1*8 + 1 = 201.
        StopEvent exitCode = stop(StopEvent::Reason::Exited);
        exitCode.exitCode = 201;
        QTest::newRow("an exit code is octal")
            << QByteArray("*stopped,reason=\"exited\",exit-code=\"0311\"") << exitCode;
        // A program ended by a signal has exit code -1 and keeps the signal's name and meaning.
        StopEvent killed = stop(StopEvent::Reason::Exited);
        killed.exitCode = -1;
        killed.signalName = QStringLiteral("SIGKILL");
        killed.signalMeaning = QStringLiteral("Killed");
        QTest::newRow("ended by a signal")
            << QByteArray("*stopped,reason=\"exited-signalled\",signal-name=\"SIGKILL\",signal-meaning=\"Killed\"")
            << killed;
        // A record with no `reason` maps to Other but still gets its frame.
        QTest::newRow("no reason") << QByteArray(
            "*stopped,frame={func=\"main\",fullname=\"/tmp/dbg/prog.pas\",line=\"9\"}")
                                   << stop(StopEvent::Reason::Other, frameAt("main", 9));
    }

    // reason and frame are compared first so that a failing row names the part that differs before
    // the whole event is compared.
    void readsStops()
    {
        QFETCH(QByteArray, line);
        QFETCH(StopEvent, event);
        const StopEvent read = readStopEvent(resultsOf(line));
        QCOMPARE(read.reason, event.reason);
        QCOMPARE(read.frame, event.frame);
        QCOMPARE(read, event);
    }

    void readsWhereABreakpointWent()
    {
        // Asked for line 3 (a comment), placed on the first line with code.
        const PlacedBreakpoint placed = readPlacedBreakpoint(resultsOf(
            "1^done,bkpt={number=\"1\",type=\"breakpoint\",disp=\"keep\",enabled=\"y\",addr=\"0x00000000004010a1\","
            "func=\"SQUARE\",file=\"prog.pas\",fullname=\"/tmp/dbg/prog.pas\",line=\"21\",thread-groups=[\"i1\"],"
            "times=\"0\",original-location=\"prog.pas:3\"}"));
        QCOMPARE(placed, (PlacedBreakpoint{1, QStringLiteral("/tmp/dbg/prog.pas"), 21}));
        // An `^error` answer gives breakpoint number -1.
        QCOMPARE(readPlacedBreakpoint(resultsOf("2^error,msg=\"No line 34 in file \\\"prog.pas\\\".\"")).number, -1);
    }

    void listsTheVariablesTheUserWrote_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("values");

        // Inside function SUM, `highA` (the open array A's hidden high bound) is dropped, the
        // function-named SUM and both result entries become a single "Result" with value "0", and
        // the order of the rest is kept: A, Result, I.
        QTest::newRow("a function's result once, an open array's high bound hidden") << QByteArray(
            "^done,variables=[{name=\"A\",arg=\"1\",value=\"0x7fffffffe754\"},{name=\"highA\",arg=\"1\","
            "value=\"2\"},{name=\"result\",value=\"0\"},{name=\"SUM\",value=\"0\"},{name=\"RESULT\",value=\"0\"},"
            "{name=\"I\",value=\"4289324\"}]") << QStringLiteral("SUM") << QStringList{"A", "Result", "I"}
                                                                                     << QStringList{"0x7fffffffe754",
                                                                                                    "0", "4289324"};
        // gdb's `this` argument is shown as Self.
        QTest::newRow("a method's object is Self")
            << QByteArray("^done,variables=[{name=\"this\",arg=\"1\",value=\"0x7ffff7fef040\"},{name=\"K\",arg=\"1\","
                          "value=\"3\"}]")
            << QStringLiteral("RUN") << QStringList{"Self", "K"} << QStringList{"0x7ffff7fef040", "3"};
        // The `parentfp` argument linking a nested routine to its parent's frame is left out.
        QTest::newRow("a nested routine's link to its parent hidden")
            << QByteArray("^done,variables=[{name=\"parentfp\",arg=\"1\",value=\"0x7fffffffe760\"},"
                          "{name=\"J\",value=\"1\"}]")
            << QStringLiteral("NESTED") << QStringList{"J"} << QStringList{"1"};
        // HIGHEST is an argument whose name begins with "high", yet it is kept.
        QTest::newRow("an argument named like a high bound stays")
            << QByteArray("^done,variables=[{name=\"HIGHEST\",arg=\"1\",value=\"5\"}]") << QStringLiteral("F")
            << QStringList{"HIGHEST"} << QStringList{"5"};
        QTest::newRow("the program's body lists none")
            << QByteArray("^done,variables=[]") << QStringLiteral("main") << QStringList{} << QStringList{};
    }

    // Only names and values are compared, in the order readFrameVariables returns them.
    void listsTheVariablesTheUserWrote()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, function);
        QFETCH(QStringList, names);
        QFETCH(QStringList, values);
        QStringList readNames;
        QStringList readValues;
        for (const FrameVariable& variable : readFrameVariables(resultsOf(line), function)) {
            readNames << variable.name;
            readValues << variable.value;
        }
        QCOMPARE(readNames, names);
        QCOMPARE(readValues, values);
    }

    void commandsApplyWhenTheyCan_data()
    {
        QTest::addColumn<DebugState>("state");
        QTest::addColumn<bool>("pascal");
        QTest::addColumn<DebugCommandStates>("states");

        //                                  start step-in over  out   cursor toggle stop
        QTest::newRow("nothing runs, a Pascal document")
            << DebugState::Idle << true << DebugCommandStates{true, true, true, false, true, true, false};
        // With nothing running, a document that is not Pascal enables no command at all, not even
        // start or breakpoints.
        QTest::newRow("nothing runs, a resource script")
            << DebugState::Idle << false << DebugCommandStates{false, false, false, false, false, false, false};
        // Starting and Running enable only toggle and stop; the step and cursor commands wait for
        // a stop.
        QTest::newRow("starting: only stop and breakpoints")
            << DebugState::Starting << true << DebugCommandStates{false, false, false, false, false, true, true};
        QTest::newRow("running: only stop and breakpoints")
            << DebugState::Running << true << DebugCommandStates{false, false, false, false, false, true, true};
        // Step out is enabled only while Stopped; every Idle row has it false.
        QTest::newRow("stopped, a Pascal document")
            << DebugState::Stopped << true << DebugCommandStates{true, true, true, true, true, true, true};
        // Stopped in a document that is not Pascal keeps start, the steps and stop, but disables
        // run-to-cursor and toggle.
        QTest::newRow("stopped, another document: steps go on, no caret or breakpoint")
            << DebugState::Stopped << false << DebugCommandStates{true, true, true, true, false, false, true};
        // While Ending, stop is disabled too, so only toggle is left.
        QTest::newRow("ending: nothing but breakpoints")
            << DebugState::Ending << true << DebugCommandStates{false, false, false, false, false, true, false};
    }

    void commandsApplyWhenTheyCan()
    {
        QFETCH(DebugState, state);
        QFETCH(bool, pascal);
        QFETCH(DebugCommandStates, states);
        QCOMPARE(debugCommandStates(state, pascal), states);
    }

    void tellsPascalDocuments_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("pascal");
        // The extension check ignores case, so .PP counts as Pascal, and an untitled document (an
        // empty name) counts as Pascal as well.
        QTest::newRow("a program") << "/w/hello.pas" << true;
        QTest::newRow("a unit in upper case") << "/w/UNIT1.PP" << true;
        QTest::newRow("an untitled document") << "" << true;
        // .Rc and .INI are not Pascal, whatever their case.
        QTest::newRow("a resource script") << "/w/app.Rc" << false;
        QTest::newRow("a settings file") << "/w/Quillforge.INI" << false;
    }

    void tellsPascalDocuments()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, pascal);
        QCOMPARE(isPascalDocument(fileName), pascal);
    }

    void spellsNamesAsTheSourceDoes()
    {
        // SourceNames is built from the source text alone and is queried with the upper-case names
        // gdb reports.
        const SourceNames names(Program);
        QCOMPARE(names.programName(), QStringLiteral("Demo"));
        // A routine's name is taken in the spelling of the source.
        QCOMPARE(names.routine(QStringLiteral("SQUARE")), QStringLiteral("Square"));
        // A method's implementation, class and all, not its declaration.
        QCOMPARE(names.routine(QStringLiteral("RUN")), QStringLiteral("TFoo.Run"));
        // A name the source does not contain is returned unchanged.
        QCOMPARE(names.routine(QStringLiteral("NOWHERE")), QStringLiteral("NOWHERE"));
        // Comments and strings are no spelling.
        QCOMPARE(names.identifier(QStringLiteral("GINT")), QStringLiteral("gInt"));
        // GREAL takes the spelling of its declaration even though the string before it also holds
        // the text 'gReal'.
        QCOMPARE(names.identifier(QStringLiteral("GREAL")), QStringLiteral("gReal"));
        // An identifier that is not in the source is returned as given.
        QCOMPARE(names.identifier(QStringLiteral("X")), QStringLiteral("X"));
        // Names are put in the order of their declarations (gInt, Total, gReal), and a name the
        // source lacks goes last.
        QCOMPARE(names.inSourceOrder({"X", "GREAL", "TOTAL", "GINT"}), (QStringList{"GINT", "TOTAL", "GREAL", "X"}));
        // A unit has no program name, so programName gives an empty string.
        QCOMPARE(SourceNames("unit U;\ninterface\nimplementation\nend.\n").programName(), QString());
    }
};

// QTEST_APPLESS_MAIN creates no application object, because these tests only parse text and
// compare values.
QTEST_APPLESS_MAIN(tst_DebugEvents)
#include "tst_debugevents.moc"
