// The debugger's commands with the real gdb and the real compiler: stopping
// at breakpoints, reading variables of every common kind, stepping in and
// out, running to the caret, watches, the call stack, run-time errors,
// ending the program by Ctrl+F2, by itself or by closing its terminal, and
// what happens when gdb is missing, answers garbage, dies, or crashes in the
// middle of a run. After every case neither gdb nor the program is left
// running. The program's terminal is a pseudo-terminal the test holds
// (PtyTerminal).
#include "DebuggerFixture.h"

#include <QAction>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>

namespace {

// The line numbers in the trailing comments are the ones the tests pass to caretTo and expect in
// the arrow, the breakpoint margin and the status text.
const QByteArray VariablesProgram = "program prog;\n"                                  // 1
                                    "type\n"                                           // 2
                                    "  TPoint = record\n"                              // 3
                                    "    X, Y: Integer;\n"                             // 4
                                    "    Tag: string[10];\n"                           // 5
                                    "  end;\n"                                         // 6
                                    "var\n"                                            // 7
                                    "  gInt: Integer;\n"                               // 8
                                    "  gReal: Double;\n"                               // 9
                                    "  gBool: Boolean;\n"                              // 10
                                    "  gStr: AnsiString;\n"                            // 11
                                    "  gArr: array[1..3] of Integer;\n"                // 12
                                    "  gRec: TPoint;\n"                                // 13
                                    "begin\n"                                          // 14
                                    "  gInt := -42;\n"                                 // 15
                                    "  gReal := 2.5;\n"                                // 16
                                    "  gBool := true;\n"                               // 17
                                    "  gStr := 'Hello';\n"                             // 18
                                    "  gArr[1] := 10; gArr[2] := 20; gArr[3] := 30;\n" // 19
                                    "  gRec.X := 1; gRec.Y := 2; gRec.Tag := 'tg';\n"  // 20
                                    "  gInt := gInt + 1;\n"                            // 21
                                    "  writeln('done ', gInt);\n"                      // 22
                                    "end.\n";                                          // 23

// The tests expect Twice(21) to give 42, so the step-out status shows "résultat = 42" and the
// watch total * 2 becomes 84.
const QByteArray StepsProgram = "program steps;\n"                       // 1
                                "var\n"                                  // 2
                                "  total: Integer;\n"                    // 3
                                "function Twice(n: Integer): Integer;\n" // 4
                                "var\n"                                  // 5
                                "  t: Integer;\n"                        // 6
                                "begin\n"                                // 7
                                "  t := n * 2;\n"                        // 8
                                "  Twice := t;\n"                        // 9
                                "end;\n"                                 // 10
                                "begin\n"                                // 11
                                "  total := Twice(21);\n"                // 12
                                "  writeln(total);\n"                    // 13
                                "end.\n";                                // 14

const QByteArray StackProgram = "program stack;\n"                   // 1
                                "procedure Inner(var a: Integer);\n" // 2
                                "begin\n"                            // 3
                                "  a := a + 1;\n"                    // 4
                                "end;\n"                             // 5
                                "procedure Outer(b: Integer);\n"     // 6
                                "var\n"                              // 7
                                "  c: Integer;\n"                    // 8
                                "begin\n"                            // 9
                                "  c := b;\n"                        // 10
                                "  Inner(c);\n"                      // 11
                                "  writeln('outer ', c);\n"          // 12
                                "end;\n"                             // 13
                                "begin\n"                            // 14
                                "  Outer(7);\n"                      // 15
                                "end.\n";                            // 16

// The program blocks in readln until the test types a reply on the pseudo-terminal, and then ends
// with halt(3), so its exit code is 3.
const QByteArray EchoProgram = "program echo;\n"
                               "var s: string;\n"
                               "begin\n"
                               "  write('name? ');\n"
                               "  readln(s);\n"
                               "  writeln('hello ', s);\n"
                               "  halt(3);\n"
                               "end.\n";

// The system gdb is looked up on PATH. The fixture starts the program named "gdb" by default, so
// this check is about the same program.
bool gdbInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty();
}

// A missing row gives text that names it instead of a null item, so a failed QCOMPARE says which
// variable was absent.
QString valueOf(QTreeWidget* tree, const QString& name)
{
    QTreeWidgetItem* item = DebuggerFixture::row(tree, name);
    return item ? item->text(1) : QStringLiteral("<no row %1>").arg(name);
}

} // namespace

class tst_Debugger : public QObject {
    Q_OBJECT

private slots:
    // init runs before every test function, so each one is skipped when gdb is absent.
    void init()
    {
        if (!gdbInstalled())
            QSKIP("gdb is not installed (Debian package gdb): the debugger cannot be tested");
    }

    void breakpointRunVariablesAndTheEnd()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("prog.pas"), VariablesProgram);
        f.caretTo(21);
        f.debug->toggleBreakpoint();
        QCOMPARE(f.breakpointLines(), QList<int>{21});
        // The breakpoint margin (margin 1) must become visible once a breakpoint exists.
        QVERIFY(f.editor()->marginWidth(1) > 0);

        // startOrContinue compiles first. The results pane records the command, whose debug
        // switches are appended at the end.
        f.debug->startOrContinue();
        // The debug build is the compile command with its switches, shown.
        QVERIFY2(f.results.commandText.endsWith(QLatin1String(" -g -O- -B")), qPrintable(f.results.commandText));
        // The terminal's title is made from the program name, without the .pas extension.
        QCOMPARE(f.terminal->title(), QStringLiteral("Quillforge - prog"));
        // Counting starts at zero. waitForStop(n) succeeds once the variablesShown counter goes
        // past n.
        QVERIFY(f.waitForStop(0));
        QCOMPARE(f.status, QStringLiteral("Point d'arrêt - prog.pas, ligne 21"));
        QCOMPARE(f.arrowLines(), QList<int>{21});
        QCOMPARE(f.editor()->caretLine(), 21);
        // The debugger's page is in front, in the expanded pane.
        QCOMPARE(f.results.tab, ResultsPane::Tab::Debug);
        QVERIFY(f.results.expanded);

        // The program's globals, in the order and spelling of the source.
        QTreeWidget* variables = f.view.variables();
        // gdb reports upper-case names, and they are shown in the source's spelling and
        // declaration order.
        QCOMPARE(DebuggerFixture::columnOf(variables, 0),
                 (QStringList{"gInt", "gReal", "gBool", "gStr", "gArr", "gRec"}));
        QCOMPARE(DebuggerFixture::columnOf(variables, 1),
                 (QStringList{"-42", "2.5", "true", "'Hello'", "{10, 20, 30}", "{X = 1, Y = 2, TAG = 'tg'}"}));
        // The type column (column 2) keeps gdb's own type names, such as LONGINT for Integer.
        QCOMPARE(DebuggerFixture::row(variables, "gArr")->text(2), QStringLiteral("array[1..3] of LONGINT"));
        QCOMPARE(DebuggerFixture::row(variables, "gRec")->text(2), QStringLiteral("TPOINT"));
        QCOMPARE(DebuggerFixture::row(variables, "gReal")->text(2), QStringLiteral("DOUBLE"));
        // Arrays and records open into their elements and fields.
        QTreeWidgetItem* array = DebuggerFixture::row(variables, "gArr");
        QCOMPARE(array->childCount(), 3);
        QCOMPARE(DebuggerFixture::child(array, "[3]")->text(1), QStringLiteral("30"));
        QTreeWidgetItem* record = DebuggerFixture::row(variables, "gRec");
        QCOMPARE(DebuggerFixture::child(record, "Tag")->text(1), QStringLiteral("'tg'"));
        QCOMPARE(DebuggerFixture::child(record, "X")->text(1), QStringLiteral("1"));
        // A value shown in red (200, 0, 0) has changed since the previous stop, so nothing is red
        // at the first stop.
        QVERIFY(DebuggerFixture::row(variables, "gInt")->foreground(1).color() != QColor(200, 0, 0));

        // A step: the value that changed shows in another colour, the others not.
        variables->expandItem(record);
        f.debug->stepOver();
        QVERIFY(f.waitForStop(1));
        QCOMPARE(f.status, QStringLiteral("Pas à pas - prog.pas, ligne 22"));
        QCOMPARE(f.arrowLines(), QList<int>{22});
        QCOMPARE(valueOf(variables, "gInt"), QStringLiteral("-41"));
        QCOMPARE(DebuggerFixture::row(variables, "gInt")->foreground(1).color(), QColor(200, 0, 0));
        QVERIFY(DebuggerFixture::row(variables, "gReal")->foreground(1).color() != QColor(200, 0, 0));
        QVERIFY(DebuggerFixture::row(variables, "gRec")->isExpanded());

        // On to the end: the exit code, no arrow, the terminal kept open.
        f.debug->startOrContinue();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.status, QStringLiteral("Programme terminé, code de sortie 0"));
        QVERIFY(f.arrowLines().isEmpty());
        QCOMPARE(f.breakpointLines(), QList<int>{21});
        // The terminal has ended but its output can still be read, and the program's writeln of
        // -41 is there.
        QVERIFY(f.terminal->hasEnded());
        QVERIFY(f.terminal->read().contains("done -41"));
        // The variables page is emptied when the run ends, while the breakpoint stays in the
        // margin.
        QCOMPARE(f.view.variables()->topLevelItemCount(), 0);
        QVERIFY(f.noProcessLeft());
        // Both pids were caught by the fixture's 5 ms timer while they lived, so noProcessLeft
        // checked real processes.
        QVERIFY(f.gdbPid > 0 && f.programPid > 0);
        QCOMPARE(f.prompts.asked().size(), 0);
    }

    void breakpointsGoWhereThereIsCode()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("moves.pas"),
               "program moves;\n"      // 1
               "\n"                    // 2
               "procedure Hello;\n"    // 3
               "{ a comment }\n"       // 4
               "begin\n"               // 5
               "  writeln('hello');\n" // 6
               "end;\n"                // 7
               "\n"                    // 8
               "begin\n"               // 9
               "  Hello;\n"            // 10
               "end.\n");              // 11, and an empty line 12
        f.caretTo(4);
        f.debug->toggleBreakpoint();
        f.caretTo(12);
        f.debug->toggleBreakpoint();
        QCOMPARE(f.breakpointLines(), (QList<int>{4, 12}));

        f.debug->startOrContinue();
        QVERIFY(f.waitForStop(0));
        // The comment's breakpoint went to the routine's first line with
        // code; the one after the end could not be set, and the user is told.
        QCOMPARE(f.breakpointLines(), QList<int>{6});
        QCOMPARE(f.arrowLines(), QList<int>{6});
        QTRY_COMPARE(f.prompts.asked().size(), 1);
        QCOMPARE(f.prompts.asked().first().kind, ScriptedPrompts::Kind::Inform);
        QVERIFY2(f.prompts.asked().first().text.startsWith(QStringLiteral("Point d'arrêt impossible à la ligne 12 : ")),
                 qPrintable(f.prompts.asked().first().text));

        // A breakpoint toggled while stopped is set at once.
        f.caretTo(10);
        f.debug->toggleBreakpoint();
        f.caretTo(6);
        f.debug->toggleBreakpoint(); // and one taken off
        QCOMPARE(f.breakpointLines(), QList<int>{10});

        // Ctrl+F2 ends the program and gdb.
        f.debug->stopProgram();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.status, QStringLiteral("Programme arrêté"));
        QVERIFY(f.arrowLines().isEmpty());
        QVERIFY(f.noProcessLeft());
    }

    void stepIntoAndOutOfARoutine()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("steps.pas"), StepsProgram);
        // F7 with nothing running starts and stops on the program's first line.
        f.debug->stepInto();
        QVERIFY(f.waitForStop(0));
        QCOMPARE(f.status, QStringLiteral("Pas à pas - steps.pas, ligne 12"));

        f.debug->stepInto();
        QVERIFY(f.waitForStop(1));
        QCOMPARE(f.status, QStringLiteral("Pas à pas - steps.pas, ligne 8"));
        QCOMPARE(DebuggerFixture::columnOf(f.view.callStack(), 0), (QStringList{"Twice", "steps"}));
        QCOMPARE(DebuggerFixture::columnOf(f.view.variables(), 0), (QStringList{"n", "Result", "t"}));
        QCOMPARE(valueOf(f.view.variables(), "n"), QStringLiteral("21"));
        QCOMPARE(DebuggerFixture::row(f.view.variables(), "n")->text(2), QStringLiteral("LONGINT"));

        f.debug->stepOut();
        QVERIFY(f.waitForStop(2));
        QCOMPARE(f.status, QStringLiteral("Sortie de la routine (résultat = 42) - steps.pas, ligne 12"));
        QCOMPARE(DebuggerFixture::columnOf(f.view.callStack(), 0), QStringList{"steps"});

        // Out of the program's body there is nothing to step out of.
        f.debug->stepOut();
        QTRY_VERIFY(f.status.startsWith(QStringLiteral("Commande impossible : ")));
        QCOMPARE(f.debug->state(), DebugState::Stopped);

        QVERIFY(f.stopAndLeaveNothing());
    }

    void runToTheCaret()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("steps.pas"), StepsProgram);
        // From nothing running, into a routine.
        f.caretTo(9);
        f.debug->runToCursor();
        QVERIFY(f.waitForStop(0));
        QCOMPARE(f.status, QStringLiteral("Curseur atteint - steps.pas, ligne 9"));
        QCOMPARE(valueOf(f.view.variables(), "t"), QStringLiteral("42"));

        // While stopped, on to a line of the program's body.
        f.caretTo(13);
        f.debug->runToCursor();
        QVERIFY(f.waitForStop(1));
        QCOMPARE(f.status, QStringLiteral("Curseur atteint - steps.pas, ligne 13"));
        QCOMPARE(valueOf(f.view.variables(), "total"), QStringLiteral("42"));

        // Nothing of those runs is left: the program goes to its end.
        f.debug->startOrContinue();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.status, QStringLiteral("Programme terminé, code de sortie 0"));
        QCOMPARE(f.stops, 2);
        QVERIFY(f.noProcessLeft());
    }

    void watchExpressions()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("steps.pas"), StepsProgram);
        f.debug->stepOver();
        QVERIFY(f.waitForStop(0));
        // Added by typing in the entry line, as the user does.
        QTest::keyClicks(f.view.watchEntry(), QStringLiteral("total * 2"));
        QTest::keyClick(f.view.watchEntry(), Qt::Key_Return);
        // Adding a watch refreshes the shown values and counts as one more variablesShown, so the
        // counter is awaited again.
        QVERIFY(f.waitForStop(1));
        f.debug->addWatch(QStringLiteral("nosuch"));
        QVERIFY(f.waitForStop(2));
        QTreeWidget* watches = f.view.watches();
        QCOMPARE(DebuggerFixture::columnOf(watches, 0), (QStringList{"total * 2", "nosuch"}));
        QCOMPARE(valueOf(watches, "total * 2"), QStringLiteral("0"));
        // An expression gdb cannot evaluate shows gdb's error text as its value.
        QCOMPARE(valueOf(watches, "nosuch"), QStringLiteral("No symbol \"nosuch\" in current context."));

        f.debug->stepOver();
        QVERIFY(f.waitForStop(3));
        QCOMPARE(valueOf(watches, "total * 2"), QStringLiteral("84"));
        QCOMPARE(DebuggerFixture::row(watches, "total * 2")->foreground(1).color(), QColor(200, 0, 0));

        // Removed with the Delete key on its row.
        watches->setCurrentItem(DebuggerFixture::row(watches, "nosuch"));
        QTest::keyClick(watches, Qt::Key_Delete);
        QCOMPARE(f.debug->watchExpressions(), QStringList{"total * 2"});

        // The watches stay for the next run.
        f.debug->stopProgram();
        QVERIFY(f.waitForEnd());
        QCOMPARE(DebuggerFixture::columnOf(watches, 0), QStringList{"total * 2"});
        QVERIFY(f.noProcessLeft());
        // And go from the row's menu too.
        watches->setCurrentItem(watches->topLevelItem(0));
        // The row's context-menu action is reached by its object name and triggered directly.
        watches->findChild<QAction*>(QStringLiteral("DebugRemoveWatch"))->trigger();
        QVERIFY(f.debug->watchExpressions().isEmpty());
        QCOMPARE(watches->topLevelItemCount(), 0);
    }

    void callStackOfANestedCall()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("stack.pas"), StackProgram);
        f.caretTo(4);
        f.debug->toggleBreakpoint();
        f.debug->startOrContinue();
        QVERIFY(f.waitForStop(0));
        QTreeWidget* stack = f.view.callStack();
        QCOMPARE(DebuggerFixture::columnOf(stack, 0), (QStringList{"Inner", "Outer", "stack"}));
        QCOMPARE(DebuggerFixture::columnOf(stack, 1), (QStringList{"stack.pas", "stack.pas", "stack.pas"}));
        QCOMPARE(DebuggerFixture::columnOf(stack, 2), (QStringList{"4", "11", "15"}));
        QCOMPARE(valueOf(f.view.variables(), "a"), QStringLiteral("7"));

        // A double-click on the caller's frame shows its variables and line.
        const QPoint centre = stack->visualItemRect(stack->topLevelItem(1)).center();
        QTest::mouseClick(stack->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(stack->viewport(), Qt::LeftButton, {}, centre);
        // Selecting a frame shows its variables again, which counts as one more variablesShown.
        QVERIFY(f.waitForStop(1));
        QCOMPARE(DebuggerFixture::columnOf(f.view.variables(), 0), (QStringList{"b", "c"}));
        QCOMPARE(DebuggerFixture::columnOf(f.view.variables(), 1), (QStringList{"7", "7"}));
        QCOMPARE(f.editor()->caretLine(), 11);
        QCOMPARE(f.arrowLines(), QList<int>{4});

        QVERIFY(f.stopAndLeaveNothing());
    }

    void runtimeErrorsStopAtTheirLine_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("reason"); // how the status starts: the error and its meaning
        QTest::addColumn<int>("line");

        QTest::newRow("a range-check error")
            << QByteArray("program fault;\n{$R+}\nvar\n  a: array[1..3] of Integer;\n  i: Integer;\n"
                          "begin\n  i := 4;\n  a[i] := 1;\n  writeln('unreached');\nend.\n")
            << QStringLiteral("Erreur d'exécution 201 : valeur hors des bornes (indice de tableau ou intervalle)") << 8;
        QTest::newRow("a nil pointer")
            << QByteArray("program fault;\nvar\n  p: ^Integer;\nbegin\n  p := nil;\n"
                          "  writeln('before');\n  p^ := 1;\n  writeln('unreached');\nend.\n")
            << QStringLiteral("Signal SIGSEGV (Segmentation fault) - Erreur d'exécution 216 : accès mémoire interdit")
            << 7;
    }

    void runtimeErrorsStopAtTheirLine()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, reason);
        QFETCH(int, line);
        DebuggerFixture f;
        f.open(QStringLiteral("fault.pas"), source);
        f.debug->startOrContinue();
        QVERIFY(f.waitForStop(0));
        // The status is checked at both ends: it starts with the reason and ends with the file and
        // line.
        QVERIFY2(f.status.startsWith(reason), qPrintable(f.status));
        QVERIFY2(f.status.endsWith(QStringLiteral(" - fault.pas, ligne %1").arg(line)), qPrintable(f.status));
        QCOMPARE(f.arrowLines(), QList<int>{line});
        // The page says it too, and the compiler's list has its line.
        const auto* reasonLabel = f.view.findChild<QLabel*>(QStringLiteral("DebugStopReason"));
        QVERIFY(reasonLabel);
        QCOMPARE(reasonLabel->text(), f.status);
        // The error is also added to the compiler's message list in compiler form, "file(line,1)
        // Error: ".
        const QString expected = QStringLiteral("fault.pas(%1,1) Error: ").arg(line);
        QVERIFY2(!f.results.messages.isEmpty() && f.results.messages.last().startsWith(expected),
                 qPrintable(f.results.messages.join(u'\n')));
        QVERIFY(f.stopAndLeaveNothing());
        // Once the run is stopped, the reason label is emptied.
        QVERIFY(reasonLabel->text().isEmpty());
    }

    void theProgramReadsItsTerminalAndEndsByItself()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("echo.pas"), EchoProgram);
        f.debug->startOrContinue();
        QByteArray output;
        // Every read is added to `output`, so the later check for "hello Ada" also sees what
        // arrived while waiting for the prompt.
        QVERIFY(QTest::qWaitFor([&] { return (output += f.terminal->read()).contains("name? "); }, 20000));
        // The typed line answers the program's readln; without it the program would wait and the
        // run would not end.
        f.terminal->type("Ada\n");
        QVERIFY(f.waitForEnd());
        // halt(3) ends the program on its own, and the status reports exit code 3.
        QCOMPARE(f.status, QStringLiteral("Programme terminé, code de sortie 3"));
        output += f.terminal->read();
        QVERIFY2(output.contains("hello Ada"), output.constData());
        QVERIFY(f.terminal->hasEnded());
        // The terminal is reported as ended but not closed, so its window stays open for the user
        // to read.
        QVERIFY(!f.terminal->isClosed());
        QVERIFY(f.noProcessLeft());
    }

    void closingTheTerminalEndsTheRun()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("echo.pas"), EchoProgram);
        f.debug->startOrContinue();
        QVERIFY(QTest::qWaitFor([&] { return f.terminal->read().contains("name? "); }, 20000));
        // The hang-up happens while readln waits. It ends the run with its own status, and nothing
        // is asked.
        f.terminal->hangUp();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.status, QStringLiteral("Terminal fermé : programme arrêté"));
        QVERIFY(f.noProcessLeft());
        QCOMPARE(f.prompts.asked().size(), 0);
    }

    void quittingWhileAProgramRunsAsksFirst()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("stack.pas"), StackProgram);
        f.caretTo(4);
        f.debug->toggleBreakpoint();
        f.debug->startOrContinue();
        QVERIFY(f.waitForStop(0));

        // Answering No keeps the session: closeQuery returns false and the program stays Stopped.
        f.prompts.queueAnswer(Prompts::Answer::No);
        QVERIFY(!f.debug->closeQuery());
        QCOMPARE(f.debug->state(), DebugState::Stopped);
        // Answering Yes stops the program and gdb before closeQuery returns true.
        f.prompts.queueAnswer(Prompts::Answer::Yes);
        QVERIFY(f.debug->closeQuery());
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).text, QStringLiteral("Un programme est en cours de débogage. L'arrêter et quitter ?"));
        QVERIFY(f.noProcessLeft());

        // With nothing running, nothing is asked.
        QVERIFY(f.debug->closeQuery());
        QCOMPARE(f.prompts.asked().size(), 0);
    }

    void aFailedCompileStartsNothing()
    {
        DebuggerFixture f;
        f.open(QStringLiteral("broken.pas"), "program broken;\nbegin\n  writeln(x);\nend.\n");
        f.debug->startOrContinue();
        QCOMPARE(f.debug->state(), DebugState::Idle);
        // No terminal was made, because the failed compile ended the start before a run began.
        QCOMPARE(f.terminalsMade, 0);
        QVERIFY(f.results.messages.join(u'\n').contains(QLatin1String("broken.pas(3,11) Error")));
        QVERIFY(f.results.commandText.endsWith(QLatin1String(" -g -O- -B")));
    }

    void aUnitIsOpenedInAFreeSlot()
    {
        DebuggerFixture f;
        // The unit is only written to disk, not opened, so slot 1 is free when the debugger needs
        // it.
        f.write(QStringLiteral("greet.pas"),
                "unit greet;\n"         // 1
                "interface\n"           // 2
                "procedure Hello;\n"    // 3
                "implementation\n"      // 4
                "procedure Hello;\n"    // 5
                "begin\n"               // 6
                "  writeln('hello');\n" // 7
                "end;\n"                // 8
                "end.\n");              // 9
        f.open(QStringLiteral("main.pas"), "program main;\nuses greet;\nbegin\n  Hello;\nend.\n");
        f.debug->stepOver();
        QVERIFY(f.waitForStop(0));
        f.debug->stepInto();
        QVERIFY(f.waitForStop(1));
        QCOMPARE(f.documents.CurrentSlot(), 1);
        QCOMPARE(QFileInfo(f.documents.slotFile(1)).fileName(), QStringLiteral("greet.pas"));
        QCOMPARE(f.arrowLines(), QList<int>{7});
        QCOMPARE(f.status, QStringLiteral("Pas à pas - greet.pas, ligne 7"));
        // The program's own document stays where it was.
        QCOMPARE(QFileInfo(f.documents.slotFile(0)).fileName(), QStringLiteral("main.pas"));

        QVERIFY(f.stopAndLeaveNothing());
    }

    void gdbCrashingMidRunLeavesNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("a segmentation fault") << SIGSEGV;
        QTest::newRow("killed") << SIGKILL;
    }

    // gdb gone while the program waits at a breakpoint: one message, and
    // the program it held goes too.
    void gdbCrashingMidRunLeavesNothing()
    {
        QFETCH(int, signal);
        DebuggerFixture f;
        f.open(QStringLiteral("stack.pas"), StackProgram);
        f.caretTo(4);
        f.debug->toggleBreakpoint();
        f.debug->startOrContinue();
        QVERIFY(f.waitForStop(0));
        QVERIFY(f.gdbPid > 0 && f.programPid > 0);

        // The signal is sent to gdb's own pid, which the fixture noted; kill returns 0 when the
        // signal was delivered.
        QCOMPARE(::kill(pid_t(f.gdbPid), signal), 0);
        QVERIFY(f.waitForEnd());
        // Exactly one error prompt is shown, whichever signal killed gdb.
        QTRY_COMPARE(f.prompts.asked().size(), 1);
        QCOMPARE(f.prompts.asked().first().kind, ScriptedPrompts::Kind::Error);
        QVERIFY2(f.prompts.asked().first().text.startsWith(
                     QStringLiteral("Le débogueur gdb s'est arrêté de façon inattendue.")),
                 qPrintable(f.prompts.asked().first().text));
        QVERIFY(f.arrowLines().isEmpty());
        // The breakpoint stays in the margin, while the arrow is removed.
        QCOMPARE(f.breakpointLines(), QList<int>{4});
        QVERIFY(f.noProcessLeft());
        // The start command is enabled again, so a new run can begin.
        QVERIFY(f.debug->commandStates().start);
    }

    void gdbThatFailsGivesOneMessage_data()
    {
        // With an empty script no file is written, so the path given to the fixture does not
        // exist.
        QTest::addColumn<QByteArray>("script"); // empty: no gdb at all
        QTest::addColumn<QString>("message");

        QTest::newRow("no gdb installed")
            << QByteArray() << QStringLiteral("Impossible de lancer le débogueur gdb : installez le paquet gdb.");
        // This script prints a line that is not a gdb MI record and then sleeps instead of
        // exiting, so the only fault left to report is the unreadable answer.
        QTest::newRow("a gdb that answers garbage")
            << QByteArray("#!/bin/sh\necho 'this is not gdb'\nexec sleep 60\n")
            << QStringLiteral("Le débogueur gdb a donné une réponse illisible.");
        // This script reads one line and exits with code 3, so gdb ends early rather than
        // answering wrongly.
        QTest::newRow("a gdb that dies") << QByteArray("#!/bin/sh\nread line\nexit 3\n")
                                         << QStringLiteral("Le débogueur gdb s'est arrêté de façon inattendue.");
    }

    void gdbThatFailsGivesOneMessage()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        QTemporaryDir tools;
        const QString gdb = tools.filePath(QStringLiteral("gdb"));
        if (!script.isEmpty())
            QVERIFY(TestFiles::writeFile(gdb, script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        DebuggerFixture f(gdb);
        f.open(QStringLiteral("steps.pas"), StepsProgram);
        f.debug->startOrContinue();
        QVERIFY(f.waitForEnd());
        QTRY_COMPARE(f.prompts.asked().size(), 1);
        QCOMPARE(f.prompts.asked().first().kind, ScriptedPrompts::Kind::Error);
        QVERIFY2(f.prompts.asked().first().text.startsWith(message), qPrintable(f.prompts.asked().first().text));
        // runsEnded counts exactly one end of the run, whichever way gdb failed.
        QCOMPARE(f.runsEnded, 1);
        // Each row made a terminal for the run, and it has ended.
        QVERIFY(f.terminal->hasEnded());
        QVERIFY(f.noProcessLeft());
        // The IDE goes on: a new run can be started.
        QVERIFY(f.debug->commandStates().start);
    }

    // The run parameters reach the debugged program word for word, with no
    // shell reading them, and it runs in the working folder given.
    void runParametersReachTheProgram_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("printed");
        // The words are split on blanks, and shell characters such as $( ), ; and * arrive as
        // typed. The backslash before the quote and the double quotes around g are removed, giving
        // l'a and g.
        QTest::newRow("words without blanks, shell characters among them")
            << QStringLiteral("un $(x) ; l\\'a \"g\" *")
            << QByteArray("[un]\r\n[$(x)]\r\n[;]\r\n[l'a]\r\n[g]\r\n[*]\r\n");
        // Single or double quotes keep blanks, the other kind of quote and shell characters inside
        // one word, and '' gives an empty word.
        QTest::newRow("words with blanks, quotes and an empty one")
            << QStringLiteral("'deux mots' \"l'a\" '' '$(x) ;'")
            << QByteArray("[deux mots]\r\n[l'a]\r\n[]\r\n[$(x) ;]\r\n");
    }

    void runParametersReachTheProgram()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, printed);
        DebuggerFixture f;
        const QString path = f.open(QStringLiteral("args.pas"),
                                    "program args;\nuses sysutils;\nvar i: integer;\nbegin\n"
                                    "  for i := 1 to ParamCount do writeln('[', ParamStr(i), ']');\n"
                                    "  writeln('dossier=', GetCurrentDir);\nend.\n");
        QVERIFY(!path.isEmpty());
        QTemporaryDir elsewhere;
        // The parameters go with the working folder `elsewhere`; the third field is left empty.
        f.compile->setRunParameters({typed, elsewhere.path(), {}});
        f.debug->startOrContinue();
        QVERIFY(f.waitForEnd());
        const QByteArray output = f.terminal->read();
        // The bracketed words must be followed directly by the working-folder line, with the path
        // in the file system's encoding.
        QVERIFY2(output.contains(printed + "dossier=" + QFile::encodeName(elsewhere.path())), output.constData());
        QVERIFY(f.noProcessLeft());
    }
};

QTEST_MAIN(tst_Debugger)
#include "tst_debugger.moc"
