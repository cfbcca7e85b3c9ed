// Run-time errors from the end of a run: real programs built by the real
// compiler with the run-time checks preference, run through the terminal
// wrapper by compile-and-run, their error read from the report and shown as a
// message line that the list's double-click and F6 follow; the reader's
// answers to endings that are not the library's own; and the compile command
// line with the preference off and on.
#include "CompileFixture.h"

#include "compile/CompileRun.h"
#include "compile/RunCaptured.h"
#include "compile/RunEnd.h"
#include "documents/MessageMarks.h"
#include "platform/TextCodec.h"
#include "support/EditorCaret.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using EditorCaret::caretLine;
using TestFiles::writeFile;

// Owner read, write and execute only: enough for the process that starts the terminal script to
// run it.
const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A stand-in terminal: runs what it was given after its "-e" with the
// test's input on standard input (then an empty line for the wrapper's
// "press Enter"), and leaves "done" beside it once that has ended.
QString writeInputTerminal(const QString& folder, const QByteArray& input)
{
    // QFile::encodeName gives the folder as bytes in the local file-name encoding, so the paths
    // written into the script name the same folder on disk.
    const QByteArray dir = QFile::encodeName(folder);
    // The first newline ends the test's input line, which is an empty line when the input is
    // empty. The second newline is the empty line the wrapper's closing prompt waits for.
    writeFile(folder + QStringLiteral("/input.txt"), input + "\n\n");
    // The script's shift drops exactly one argument. It then runs every remaining argument as one
    // command, with input.txt on standard input and all output thrown away. This fits a launcher
    // that puts a single option before the wrapper.
    const QString script = folder + QStringLiteral("/term.sh");
    writeFile(script,
              "#!/bin/sh\nshift\n\"$@\" < '" + dir + "/input.txt' > /dev/null 2>&1\ntouch '" + dir
                  + "/done' 2>/dev/null\n",
              Executable);
    // The script's absolute path, which the tests store as the terminal setting.
    return script;
}

void setTerminal(CompileFixture& f, const QString& terminal)
{
    // On failure QVERIFY records the failure and returns from this helper only. The calling test
    // goes on after it.
    QVERIFY(f.settings.writeString(CompileController::TerminalSetting, terminal));
}

// The message lines after the compiler's, once the run has ended.
QStringList runLines(CompileFixture& f, qsizetype compilerLines)
{
    // mid() returns an empty list when compilerLines is at or past the end. The polling loops
    // below start from that empty list and wait for the run's lines.
    return f.results.messages.mid(compilerLines);
}

const QByteArray UnitSource = "unit MyUnit;\n"
                              "interface\n"
                              "procedure Boom(i: integer);\n"
                              "implementation\n"
                              "var a: array[1..3] of integer;\n"
                              "procedure Boom(i: integer);\n"
                              "begin\n"
                              "  a[i] := 1;\n"
                              "end;\n"
                              "end.\n";

} // namespace

// Each private slot is a test. A slot whose name ends in _data supplies the rows for the slot of
// the same name, and that slot reads them with QFETCH.
class TestRunEnd : public QObject {
    Q_OBJECT

private slots:
    // -----------------------------------------------------------------------
    // Real programs, real compiler, real wrapper

    void runtimeErrorBecomesAMessageLine_data()
    {
        // One row is a program that must fail at run time, the text fed to its standard input, the
        // source line the error must be placed on, and the expected meaning.
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("error"); // the start of the message after "Error: "

        QTest::newRow("index one past the end of an array: 201")
            << QByteArray("program prog;\nvar a: array[1..5] of integer; i: integer;\nbegin\n  i := 6;\n"
                          "  a[i] := 2;\n  writeln('ok');\nend.\n")
            << QByteArray() << 5 << QStringLiteral("Erreur d'exécution 201 : valeur hors des bornes");
        QTest::newRow("value too big for a byte: 201")
            << QByteArray(
                   "program prog;\nvar b: byte; i: integer;\nbegin\n  i := 300;\n  b := i;\n  writeln(b);\nend.\n")
            << QByteArray() << 5 << QStringLiteral("Erreur d'exécution 201 : valeur hors des bornes");
        QTest::newRow("factorial past int64: 215")
            << QByteArray("program prog;\nvar f, i: int64;\nbegin\n  f := 1;\n  for i := 1 to 30 do\n"
                          "    f := f * i;\n  writeln(f);\nend.\n")
            << QByteArray() << 6 << QStringLiteral("Erreur d'exécution 215 : dépassement arithmétique");
        QTest::newRow("division by a variable that became 0: 200")
            << QByteArray("program prog;\nvar a, b: integer;\nbegin\n  a := 5; b := 0;\n  writeln(a div b);\nend.\n")
            << QByteArray() << 5 << QStringLiteral("Erreur d'exécution 200 : division par zéro");
        QTest::newRow("letters read as a number: 106")
            << QByteArray("program prog;\nvar n: integer;\nbegin\n  write('nombre : ');\n  readln(n);\n"
                          "  writeln(n * 2);\nend.\n")
            << QByteArray("abc") << 5 << QStringLiteral("Erreur d'exécution 106 : nombre illisible");
        QTest::newRow("nil pointer: 216")
            << QByteArray("program prog;\ntype PInt = ^integer;\nvar p: PInt;\nbegin\n  p := nil;\n  p^ := 3;\nend.\n")
            << QByteArray() << 6 << QStringLiteral("Erreur d'exécution 216 : accès mémoire interdit");
        QTest::newRow("endless recursion: 202")
            << QByteArray("program prog;\nfunction f(n: longint): longint;\nvar big: array[1..100] of longint;\n"
                          "begin\n  big[1] := n;\n  f := f(n + 1) + big[1];\nend;\nbegin\n  writeln(f(1));\nend.\n")
            << QByteArray() << 6 << QStringLiteral("Erreur d'exécution 202 : débordement de pile");
        QTest::newRow("missing file: 2") << QByteArray(
            "program prog;\nvar t: text;\nbegin\n  assign(t, 'absent.txt');\n  reset(t);\n"
            "  close(t);\nend.\n") << QByteArray()
                                         << 5 << QStringLiteral("Erreur d'exécution 2 : fichier introuvable");
        QTest::newRow("unhandled exception with SysUtils: 217")
            << QByteArray("program prog;\nuses SysUtils;\nvar a: array[1..5] of integer; i: integer;\nbegin\n"
                          "  i := 6;\n  a[i] := 2;\nend.\n")
            << QByteArray() << 6 << QStringLiteral("Erreur d'exécution 217 : exception non traitée");
    }

    // The test turns the checks preference on and points the terminal setting at the script. It
    // then compiles and runs, and waits for exactly two new message lines: a separator and the
    // placed error.
    void runtimeErrorBecomesAMessageLine()
    {
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, input);
        QFETCH(int, line);
        QFETCH(QString, error);

        CompileFixture f;
        QVERIFY(f.preferences.setValue(Preference::RuntimeChecks, true));
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminal(f, writeInputTerminal(terminalDir.path(), input));
        const QString source = f.writeDocument(QStringLiteral("prog.pas"), program);
        QVERIFY(f.load(source));

        // The message count is taken right after this call, so the test relies on the compile's
        // lines being complete when it returns. The run's lines arrive later through the event
        // loop.
        f.controller->Compileretlancer1Click();
        const qsizetype compilerLines = f.results.messages.size();
        // A last compiler line starting with "File size : " shows the program was built. Otherwise
        // the full compiler output is printed to explain the failure.
        QVERIFY2(f.results.messages.last().startsWith(QLatin1String("File size : ")),
                 qPrintable(f.results.compilerOutput));
        // The QTRY macro spins the event loop while it polls, so the end of the run can be
        // noticed. The 30 s limit covers the slow cases, such as the recursion.
        QTRY_COMPARE_WITH_TIMEOUT(runLines(f, compilerLines).size(), 2, 30000);

        const QStringList lines = runLines(f, compilerLines);
        QCOMPARE(lines[0], f.texts.value({"erreur_exec", "separateur"}));
        // The error uses the compiler's file(line,column) form with column 1. For the first row
        // the message starts "prog.pas(5,1) Error: ".
        const QString prefix = QStringLiteral("prog.pas(%1,1) Error: ").arg(line);
        QVERIFY2(lines[1].startsWith(prefix + error), qPrintable(lines[1]));

        // A double-click lands on the line, which carries an error mark.
        f.active()->setCaretLineAndByteColumn(1, 1);
        // The run's separator sits at index compilerLines, so the error line is the one after it.
        f.results.selectMessage(int(compilerLines) + 1);
        f.controller->ListBox1DblClick();
        QCOMPARE(caretLine(f.active()), line);
        const QList<MessageMark> marks = f.active()->messageMarks().marks();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().line, line);
        QCOMPARE(marks.first().kind, MarkKind::Error);

        // F6 from nowhere finds it too.
        f.active()->setCaretLineAndByteColumn(1, 1);
        // With no selection, F6 must search from the top. The expected index shows it skips every
        // earlier line, both the compiler's and the separator.
        f.results.selectMessage(-1);
        f.controller->nextMessage();
        QCOMPARE(f.results.currentMessage(), int(compilerLines) + 1);
        QCOMPARE(caretLine(f.active()), line);
    }

    // The unit exists only on disk. Boom(7) fails inside it, so the place names a file the editor
    // has not loaded.
    void errorInAUnitThatIsNotOpenOpensIt()
    {
        CompileFixture f;
        QVERIFY(f.preferences.setValue(Preference::RuntimeChecks, true));
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminal(f, writeInputTerminal(terminalDir.path(), {}));
        const QString unit = f.writeDocument(QStringLiteral("myunit.pas"), UnitSource);
        const QString source = f.writeDocument(QStringLiteral("useu.pas"),
                                               "program useu;\nuses MyUnit;\nbegin\n  Boom(7);\nend.\n");
        QVERIFY(f.load(source));

        f.controller->Compileretlancer1Click();
        const qsizetype compilerLines = f.results.messages.size();
        QTRY_COMPARE_WITH_TIMEOUT(runLines(f, compilerLines).size(), 2, 30000);
        const QString message = runLines(f, compilerLines)[1];
        QVERIFY2(message.startsWith(QStringLiteral("myunit.pas(8,1) Error: Erreur d'exécution 201 : ")),
                 qPrintable(message));

        f.results.selectMessage(int(compilerLines) + 1);
        f.controller->ListBox1DblClick();
        // The unit comes up in slot 1, and the program keeps slot 0.
        QCOMPARE(f.documents.CurrentFileName(), unit);
        QCOMPARE(f.documents.CurrentSlot(), 1);
        QCOMPARE(caretLine(f.active()), 8);
        QCOMPARE(f.active()->messageMarks().marks().size(), 1);
        // The unit was read into its slot, not opened as Open does: the
        // compile's lines and the run's stay.
        QCOMPARE(runLines(f, compilerLines).size(), 2);

        // Back in the program's slot, the line goes to the unit's slot again.
        f.documents.switchToSlot(0);
        f.controller->ListBox1DblClick();
        QCOMPARE(f.documents.CurrentSlot(), 1);
        QCOMPARE(caretLine(f.active()), 8);
    }

    // The program writes the exact text of a library ending to standard error but exits with 0.
    // The exit code, not the text, must decide that there is no error.
    void programWithoutErrorAddsNothing()
    {
        CompileFixture f;
        QVERIFY(f.preferences.setValue(Preference::RuntimeChecks, true));
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminal(f, writeInputTerminal(terminalDir.path(), {}));
        // Prints the library's ending as ordinary text, then ends with 0.
        const QString source = f.writeDocument(
            QStringLiteral("fake.pas"),
            "program fake;\nbegin\n  writeln(stderr, 'Runtime error 201 at $00000000004010C1');\n"
            "  writeln(stderr, '  $00000000004010C1  main,  line 3 of fake.pas');\nend.\n");
        QVERIFY(f.load(source));
        f.controller->Compileretlancer1Click();
        // A snapshot of the messages after the compile, to compare against once the run has ended.
        const QStringList before = f.results.messages;
        QVERIFY(!before.isEmpty());
        // "done" is created by the terminal script after the wrapped run returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(terminalDir.filePath(QStringLiteral("done"))), 30000);
        // The report was written before the terminal ended; give its notice time to arrive.
        QTest::qWait(500);
        // Any line added by a misread ending would make this comparison fail.
        QCOMPARE(f.results.messages, before);
    }

    // -----------------------------------------------------------------------
    // The reader, on endings that are not the library's own

    void readRunEnd_data()
    {
        // errorOutput is the program's standard error. exitCode is the exit status passed along
        // with it.
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("number");         // 0: no run-time error
        QTest::addColumn<QStringList>("frames"); // "FUNCTION|file|line"

        // A typical ending: a header with the number and address, one frame with function, line
        // and file, and one frame that is only an address.
        const QByteArray ending = "Runtime error 201 at $00000000004010C1\n"
                                  "  $00000000004010C1  main,  line 5 of rng.pas\n"
                                  "  $0000000000422EEC\n";
        QTest::newRow("the library's ending with its exit code")
            << ending << 201 << 201 << QStringList{"main|rng.pas|5", "||0"};
        // The same text with exit status 0 yields no report.
        QTest::newRow("the same text and a normal end is the program's own text") << ending << 0 << 0 << QStringList();
        // An exit status of 137 with text naming error 201 yields no report either.
        QTest::newRow("killed by a signal after printing it") << ending << 137 << 0 << QStringList();
        QTest::newRow("no line information")
            << QByteArray("Runtime error 201 at $00000000004010C1\n  $00000000004010C1\n  $0000000000422EEC\n") << 201
            << 201 << QStringList{"||0", "||0"};
        // The earlier "Runtime error 5" header and the stray line after it are passed over. The
        // number and frames come from the later ending, which matches the exit status.
        QTest::newRow("the last ending counts") << QByteArray("Runtime error 5 at $1\nmore text\n") + ending << 201
                                                << 201 << QStringList{"main|rng.pas|5", "||0"};
        // The exception header has a different wording. The number comes out as 217, and the frame
        // after the exception class line is still read.
        QTest::newRow("unhandled exception")
            << QByteArray("An unhandled exception occurred at $00000000004010B8:\nERangeError: Range check error\n"
                          "  $00000000004010B8  main,  line 6 of exc.pas\n")
            << 217 << 217 << QStringList{"main|exc.pas|6"};
        QTest::newRow("crlf line ends") << QByteArray(
            "Runtime error 200 at $00000000004010D2\r\n  $00000000004010D2  main,  line 5 of dz.pas\r\n")
                                        << 200 << 200 << QStringList{"main|dz.pas|5"};
        // A failing exit with empty standard error yields no report.
        QTest::newRow("nothing on standard error") << QByteArray() << 1 << 0 << QStringList();
    }

    // Each frame is formatted as "function|file|line", so the order and content of all frames are
    // checked in one comparison.
    void readRunEnd()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(int, exitCode);
        QFETCH(int, number);
        QFETCH(QStringList, frames);
        // The :: qualifier reaches the free function. Without it, lookup inside this member would
        // find the slot of the same name.
        const std::optional<RuntimeErrorReport> report = ::readRunEnd(errorOutput, exitCode);
        QCOMPARE(report.has_value(), number != 0);
        if (!report)
            return;
        QCOMPARE(report->number, number);
        QStringList read;
        for (const BacktraceFrame& frame : report->frames)
            read << QStringLiteral("%1|%2|%3").arg(frame.function, frame.file).arg(frame.line);
        QCOMPARE(read, frames);
    }

    void userPlace_data()
    {
        // Every row is read with exit status 201, the number its header gives.
        QTest::addColumn<QByteArray>("errorOutput"); // exit code 201
        QTest::addColumn<QStringList>("onDisk");     // files in the source folder
        QTest::addColumn<QStringList>("open");       // open documents, in the source folder
        QTest::addColumn<QString>("file");           // empty: no place
        QTest::addColumn<int>("line");

        const QByteArray head = "Runtime error 201 at $1\n";
        // Frames run innermost first. The library frame is passed over, and the next frame, in
        // u/myunit.pas, is taken rather than the outer main. The file comes back under the source
        // folder with its relative part.
        QTest::newRow("the innermost user frame, past the library's") << head
                + "  $1  FPC_RANGEERROR,  line 120 of ../inc/system.inc\n  $2  BOOM,  line 8 of u/myunit.pas\n"
                  "  $3  main,  line 4 of useu.pas\n" << QStringList{"u/myunit.pas", "useu.pas"}
                                                                      << QStringList{"useu.pas"} << "u/myunit.pas" << 8;
        // When only library and address-only frames remain, no place is given.
        QTest::newRow("only the library's frames")
            << head + "  $1  FPC_RANGEERROR,  line 120 of system.inc\n  $2\n"
            << QStringList{"prog.pas"} << QStringList{"prog.pas"} << QString() << 0;
        QTest::newRow("no line information") << head + "  $1\n  $2\n"
                                             << QStringList{"prog.pas"} << QStringList{"prog.pas"} << QString() << 0;
        // The report's upper-case name matches the file on disk even with no open document. The
        // place uses the name as it is on disk.
        QTest::newRow("name in other letter case") << head + "  $1  main,  line 5 of RNG.PAS\n"
                                                   << QStringList{"rng.pas"} << QStringList() << "rng.pas" << 5;
        // The bare name in the report is matched to the open document lib/myunit.pas, in a
        // subfolder.
        QTest::newRow("bare name of a document open elsewhere")
            << head + "  $1  BOOM,  line 8 of myunit.pas\n"
            << QStringList{"lib/myunit.pas"} << QStringList{"lib/myunit.pas"} << "lib/myunit.pas" << 8;
        // The name in the report is raw single bytes, not UTF-8. It must still match the document
        // with the same letters in Unicode.
        QTest::newRow("Windows-1252 file name")
            << head + "  $1  main,  line 3 of \xc9l\xe8ve.pas\n"
            << QStringList{"\u00c9l\u00e8ve.pas"} << QStringList{"\u00c9l\u00e8ve.pas"} << "\u00c9l\u00e8ve.pas" << 3;
    }

    // The test builds the source folder from the row: each file is a minimal program, and
    // subfolders are created with mkpath.
    void userPlace()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(QStringList, onDisk);
        QFETCH(QStringList, open);
        QFETCH(QString, file);
        QFETCH(int, line);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The trailing slash lets sourceDir + name form both the files written here and the
        // expected place.
        const QString sourceDir = dir.path() + u'/';
        for (const QString& name : onDisk) {
            QDir().mkpath(QFileInfo(sourceDir + name).absolutePath());
            QVERIFY(writeFile(sourceDir + name, "program x;\nbegin\nend.\n"));
        }
        QStringList openFiles;
        for (const QString& name : open)
            openFiles << sourceDir + name;

        const std::optional<RuntimeErrorReport> report = ::readRunEnd(errorOutput, 201);
        QVERIFY(report);
        // The place is compared whole, including the absolute path and the line.
        const std::optional<RunErrorPlace> place = ::userPlace(*report, sourceDir, openFiles);
        QCOMPARE(place.has_value(), !file.isEmpty());
        if (place)
            QCOMPARE(*place, (RunErrorPlace{sourceDir + file, line}));
    }

    void messageLines_data()
    {
        // The language column is a language file name, or empty for the defaults.
        QTest::addColumn<QString>("language"); // empty: the French defaults
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("expected");

        // The first text has a frame with line information. The second has only an address.
        const QByteArray withLines = "Runtime error 201 at $1\n  $1  main,  line 5 of rng.pas\n";
        const QByteArray withoutLines = "Runtime error 201 at $1\n  $1\n";
        QTest::newRow("French, placed")
            << QString() << withLines << true
            << "rng.pas(5,1) Error: Erreur d'exécution 201 : valeur hors des bornes (indice "
               "de tableau ou intervalle)";
        QTest::newRow("English, placed") << "en.lang" << withLines << true
                                         << "rng.pas(5,1) Error: Run-time error 201: value out of range (array index "
                                            "or subrange)";
        // Without a place, the line starts directly with the meaning. The "sans_ligne" text is
        // expected at its end.
        QTest::newRow("French, no line information says how to get it")
            << QString() << withoutLines << false
            << "Erreur d'exécution 201 : valeur hors des bornes (indice de tableau "
               "ou intervalle)";
        QTest::newRow("English, no line information says how to get it")
            << "en.lang" << withoutLines << false << "Run-time error 201: value out of range (array index or subrange)";
    }

    void messageLines()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, errorOutput);
        QFETCH(bool, placed);
        QFETCH(QString, expected);
        CompileFixture f(language);
        const std::optional<RuntimeErrorReport> report = ::readRunEnd(errorOutput, 201);
        QVERIFY(report);
        // The place is given to runEndMessages directly rather than looked up. The lines then
        // depend only on the report, the place and the texts.
        const std::optional<RunErrorPlace> place = placed
            ? std::optional<RunErrorPlace>(RunErrorPlace{QStringLiteral("/x/rng.pas"), 5})
            : std::nullopt;
        const QStringList lines = runEndMessages(f.texts, *report, place);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], f.texts.value({"erreur_exec", "separateur"}));
        QVERIFY2(lines[1].startsWith(expected), qPrintable(lines[1]));
        const QString howTo = f.texts.value({"erreur_exec", "sans_ligne"});
        // The how-to text ends the line exactly when the report has no line information.
        QCOMPARE(lines[1].endsWith(howTo), !hasLineInformation(*report));
    }

    void everyErrorNumberIsExplained()
    {
        // The library's list (its manual and the messages of SysUtils) and
        // the numbers its signal handler makes.
        const QList<int> numbers{1,   2,   3,   4,   5,   6,   12,  15,  16,  17,  18,  100, 101, 102, 103, 104,
                                 105, 106, 107, 150, 151, 152, 154, 156, 157, 158, 159, 160, 161, 162, 200, 201,
                                 202, 203, 204, 205, 206, 207, 208, 210, 211, 212, 213, 214, 215, 216, 217, 218,
                                 219, 220, 221, 222, 223, 224, 225, 227, 228, 229, 230, 231, 232, 233, 235, 255};
        for (const QString& language : {QString(), QStringLiteral("en.lang")}) {
            CompileFixture f(language);
            // 9999 is outside the list. Its meaning is the unknown-number text, which every listed
            // number must differ from.
            const QString unknown = runtimeErrorMeaning(f.texts, 9999);
            for (int number : numbers) {
                // Each listed number must be known, and must have a non-empty meaning of its own
                // in both the default and the English texts.
                QVERIFY2(isKnownRuntimeError(number), qPrintable(QString::number(number)));
                const QString meaning = runtimeErrorMeaning(f.texts, number);
                QVERIFY2(!meaning.isEmpty() && meaning != unknown, qPrintable(QString::number(number)));
            }
        }
    }

    // -----------------------------------------------------------------------
    // The compile command line

    void checksPreferenceAndTheCommandLine()
    {
        CompileFixture f;
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), "program hello;\nbegin\nend.\n");
        QVERIFY(f.load(source));
        // These are the three arguments of the command that come before the option switches.
        const QStringList plain = {QStringLiteral("fpc"), QStringLiteral("./hello.pas"), QStringLiteral("-o./hello")};

        // Off, the command is the one the options alone make, byte for byte.
        f.controller->CompileFile(source);
        // CompileFile records its command text. With the preference off, that text must equal the
        // plain arguments plus the option switches exactly.
        QCOMPARE(f.results.commandText, commandText(plain + f.controller->options().switchArguments()));

        QVERIFY(f.preferences.setValue(Preference::RuntimeChecks, true));
        f.controller->CompileFile(source);
        // On, six compiler switches are appended in this order: range, overflow, I/O and stack
        // checks, line information for the backtrace, and no optimisation.
        QCOMPARE(f.results.commandText,
                 commandText(plain + f.controller->options().switchArguments()
                             + QStringList{"-Cr", "-Co", "-Ci", "-Ct", "-gl", "-O-"}));

        // Turning the preference off again must give back the first command, with none of the
        // switches left over.
        QVERIFY(f.preferences.setValue(Preference::RuntimeChecks, false));
        f.controller->CompileFile(source);
        QCOMPARE(f.results.commandText, commandText(plain + f.controller->options().switchArguments()));
    }
};

QTEST_MAIN(TestRunEnd)
#include "tst_runend.moc"
