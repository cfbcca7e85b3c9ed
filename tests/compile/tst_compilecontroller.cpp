// The compile controller without the main window, with the installed
// compiler: the command line, the results it shows, the message list's jump
// to an error, compile-and-run in a terminal, resource scripts, and the
// options as the dialog leaves them. The window's own part (its button, list
// and panels) is tested in tests/window/tst_compile.
#include "CompileFixture.h"

#include "compile/CompilerOptions.h"
#include "compile/RunCaptured.h"
#include "compile/TerminalLauncher.h"
#include "compile/Toolchain.h"
#include "platform/TextCodec.h"
#include "support/EditorCaret.h"
#include "support/PascalSamples.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using PascalSamples::HelloProgram;
using PascalSamples::OwnErrorProgram;

// The position of the first message matching `pattern`; -1 when none does.
int findMessage(const QStringList& messages, const QRegularExpression& pattern)
{
    // Rows are counted from 0 in the order of the pane's message list, so a found row can go
    // straight to selectMessage.
    for (int row = 0; row < messages.size(); ++row) {
        if (pattern.match(messages[row]).hasMatch())
            return row;
    }
    // Every caller checks that the row is at least 0 before it passes the row on, so -1 never
    // reaches chooseMessage.
    return -1;
}

// Selects message `row` and acts on it, as a double-click in the list does.
void chooseMessage(CompileFixture& f, int row)
{
    // ListBox1DblClick takes no row, so the selection made here is all it has to act on.
    f.results.selectMessage(row);
    f.controller->ListBox1DblClick();
}

using CompileTest::Executable;
using CompileTest::setTerminalSetting;
using CompileTest::writeFakeTerminal;
using EditorCaret::caretLine;
using EditorCaret::textFromCaret;
using TestFiles::writeFile;

// The path is built whether or not the folder exists: the program folder, then bin/, the
// controller's toolchain target and brcc32. With a target T it is <programDir>bin/T/brcc32. The
// resource tests expect it in the command text even when no bin folder was linked.
QString resourceCompilerOf(CompileFixture& f)
{
    return f.programDir() + QStringLiteral("bin/") + f.controller->options().toolchain().target
        + QStringLiteral("/brcc32");
}

// One record per run of the fake terminal: the folder it was started in, from its pwd line, and
// its arguments in the order it got them.
struct TerminalCall {
    QString folder;
    QStringList arguments;
};

// Reads calls.txt as writeFakeTerminal writes it. A "call" line opens a new record, and "pwd=" and
// "arg=" lines fill the last one. "done" lines, and lines seen before any "call", are ignored. For
// example, "call", "pwd=/a", "arg=-e", "arg=sh", "done" gives one call with folder "/a" and
// arguments ["-e", "sh"].
QList<TerminalCall> terminalCalls(const QString& folder)
{
    QList<TerminalCall> calls;
    // SkipEmptyParts drops only blank lines. An empty argument is still written as the line
    // "arg=", so it survives the split and adds an empty string.
    const QStringList lines = QString::fromUtf8(TestFiles::readFile(folder + QStringLiteral("/calls.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // The prefixes "pwd=" and "arg=" are four characters long, so mid(4) keeps exactly the
        // value the script printed.
        if (line == QLatin1String("call"))
            calls.append(TerminalCall{});
        else if (line.startsWith(QLatin1String("pwd=")) && !calls.isEmpty())
            calls.last().folder = line.mid(4);
        else if (line.startsWith(QLatin1String("arg=")) && !calls.isEmpty())
            calls.last().arguments << line.mid(4);
    }
    return calls;
}

} // namespace

// Each slot builds its own CompileFixture, so the temporary folders, the settings file and the
// controller are fresh for every test and every data row. Slots ending in _data supply the rows
// for the slot of the same name.
class TestCompileController : public QObject {
    Q_OBJECT

private slots:
    // Compiles a loaded program that has no errors. It checks the executable beside the source,
    // the exact command line, the messages and the state of the pane, and that no prompt was
    // raised.
    void correctProgramCompiles()
    {
        CompileFixture f;
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        QVERIFY(f.load(source));
        // The pane starts folded, so the later expanded check shows that the compile itself opened
        // it.
        QVERIFY(!f.results.expanded);
        f.controller->Compiler1Click();

        // The executable is the source's base name with no extension, in the source's own folder.
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFileInfo(exe).isFile());
        QVERIFY(QFileInfo(exe).isExecutable());
        // SourceDir keeps a trailing slash, so the comparison adds one to the absolute folder.
        QCOMPARE(f.controller->SourceDir(), QFileInfo(source).absolutePath() + QLatin1Char('/'));

        // The default switches, in their order, after the source and the
        // executable, as the compiler takes them today ("-Og" is "-Os", and
        // "-Op1" is gone).
        const Toolchain toolchain = Toolchain::locate(f.programDir());
        // The source and the output are given relative, as ./hello.pas and -o./hello, yet the
        // executable lands in the documents folder, so the compiler runs in the source folder. The
        // -Fi and -Fu paths come from Toolchain::locate, so the expected line follows whatever the
        // installed toolchain reports.
        const QStringList expected = {QStringLiteral("fpc"),
                                      QStringLiteral("./hello.pas"),
                                      QStringLiteral("-o./hello"),
                                      QStringLiteral("-Fi") + toolchain.defaultIncPath(),
                                      QStringLiteral("-Fu") + toolchain.defaultUnitPath(),
                                      QStringLiteral("-Sd"),
                                      QStringLiteral("-Sh"),
                                      QStringLiteral("-Xs"),
                                      QStringLiteral("-O2"),
                                      QStringLiteral("-Os"),
                                      QStringLiteral("-vw"),
                                      QStringLiteral("-vh"),
                                      QStringLiteral("-vi"),
                                      QStringLiteral("-n"),
                                      QStringLiteral("-l"),
                                      QStringLiteral("-Rintel")};
        // The whole line is compared, so an added, dropped or reordered switch fails the test.
        QCOMPARE(f.results.commandText, commandText(expected));

        const QStringList lines = f.results.messages;
        QVERIFY(lines.size() > 1);
        // The size line is always last, and its number is the executable's size on disk in bytes.
        QCOMPARE(lines.last(), QStringLiteral("File size : %1 octets").arg(QFileInfo(exe).size()));
        QVERIFY(findMessage(lines, QRegularExpression(QStringLiteral("^Free Pascal Compiler version "))) >= 0);
        // The compiler tab's text holds the size line too, not only the list.
        QVERIFY(f.results.compilerOutput.contains(lines.last()));
        QVERIFY(f.results.expanded);
        QCOMPARE(f.results.tab, ResultsPane::Tab::Compiler);
        // What the compiler leaves for this program beside it is gone.
        QVERIFY(!QFileInfo::exists(f.documentPath(QStringLiteral("hello.o"))));
        // A clean compile raises no prompt at all.
        QVERIFY(f.prompts.asked().isEmpty());
    }

    // CompileFile returns the compiler's raw output, and it also fills the message list.
    void compileFileReturnsTheOutput()
    {
        CompileFixture f;
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        QVERIFY(f.load(source));
        const QByteArray output = f.controller->CompileFile(source);
        // Nothing comes before the compiler's banner: no warning about a switch.
        QVERIFY2(output.startsWith("Free Pascal Compiler version "), output.constData());
        // The list shows the output, then the size line.
        const QStringList lines = f.results.messages;
        // The list is the output split on newlines with empty lines dropped, plus the size line.
        // For example, output "A\n\nB\n" gives the rows "A", "B" and then "File size : …".
        QCOMPARE(lines.mid(0, lines.size() - 1), QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts));
    }

    // Each row gives the file's bytes, the line the compiler reports the error on, and the bytes
    // the editor must hold from the caret to the end once the message is double-clicked.
    void doubleClickMovesTheCaret_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("fromCaret"); // the editor's bytes from the caret on, UTF-8

        // The rows differ only in what comes before the error column: multi-byte characters,
        // single-byte accents, a tab, CR LF line ends or a byte-order mark. Any of these could
        // shift a column count, yet the caret must still land on the reported spot.
        QTest::newRow("plain ASCII") << OwnErrorProgram << 3 << QByteArray("x);");
        QTest::newRow("UTF-8 accents before the column")
            << QByteArray("program hello;\nbegin\n  writeln('\xC3\xA9\xC3\xA9', x);\nend.\n") << 3 << QByteArray("x);");
        QTest::newRow("Windows-1252 accents before the column")
            << QByteArray("program hello;\nbegin\n  writeln('\xE9\xE9\xE8', x);\nend.\n") << 3 << QByteArray("x);");
        QTest::newRow("tab before the column")
            << QByteArray("program hello;\nbegin\n\twriteln(x);\nend.\n") << 3 << QByteArray("x);");
        QTest::newRow("CR LF line ends") << QByteArray("program hello;\r\nbegin\r\n  writeln(x);\r\nend.\r\n") << 3
                                         << QByteArray("x);");
        // The compiler counts the byte-order mark in the first line's columns;
        // the editor does not hold it. The error is reported after "x".
        QTest::newRow("byte-order mark, error on the first line")
            << QByteArray("\xEF\xBB\xBFprogram hello; x y;\nbegin\nend.\n") << 1 << QByteArray(" y;");
        // With the mark in the file but the error on a later line, the mark must not shift that
        // line's column.
        QTest::newRow("byte-order mark, error further down")
            << QByteArray("\xEF\xBB\xBFprogram hello;\nbegin\n  writeln('\xC3\xA9', x);\nend.\n") << 3
            << QByteArray("x);");
    }

    // Compiles a program with an error, finds the message for the expected line, puts the caret at
    // the start and double-clicks the message. It then checks the caret's line, the text from the
    // caret on, and the status signal.
    void doubleClickMovesTheCaret()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(QByteArray, fromCaret);

        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), source)));
        f.controller->Compiler1Click();
        // The program must fail to compile, so no executable may exist and the list holds error
        // lines.
        QVERIFY(!QFileInfo::exists(f.documentPath(QStringLiteral("hello"))));

        const QRegularExpression message(QStringLiteral("^hello\\.pas\\(%1,\\d+\\) ").arg(line));
        const int row = findMessage(f.results.messages, message);
        QVERIFY2(row >= 0, qPrintable(f.results.messages.join(u'\n')));
        SlotEditor* editor = f.active();
        // The caret starts at 0,0, so any match on the caret's line and text must come from the
        // jump.
        editor->setCursorPosition(0, 0);

        // The spy is made before the click, so it records only the signals the jump sends.
        QSignalSpy status(&f.documents, &DocumentSlots::statusChanged);
        chooseMessage(f, row);
        QCOMPARE(caretLine(editor), line);
        QCOMPARE(textFromCaret(editor), fromCaret);
        // The status bar follows the caret.
        QVERIFY(!status.isEmpty());
        // The last status sent carries the caret line the jump produced.
        QCOMPARE(status.last().first().value<DocumentStatus>().caretLine, line);
    }

    void strayByteInTheOutputKeepsOtherLinesReadable()
    {
        // The compiler quotes the rejected byte as it stands; the other lines,
        // and the accented file name in them, still read as UTF-8.
        CompileFixture f;
        QVERIFY(
            f.load(f.writeDocument(QStringLiteral("été.pas"), "program p;\nbegin\n  writeln(y);\n  \xE9;\nend.\n")));
        f.controller->Compiler1Click();
        const int row = findMessage(f.results.messages, QRegularExpression(QStringLiteral("^été\\.pas\\(3,11\\) ")));
        QVERIFY2(row >= 0, qPrintable(f.results.messages.join(u'\n')));
        f.active()->setCursorPosition(0, 0);
        chooseMessage(f, row);
        QCOMPARE(caretLine(f.active()), 3);
    }

    void doubleClickBeyondTheLastLine()
    {
        CompileFixture f;
        const QByteArray source = "program hello;\n\n\n\n\n\nbegin\n  writeln(x);\nend.\n";
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), source)));
        f.controller->Compiler1Click();
        const int row = findMessage(f.results.messages, QRegularExpression(QStringLiteral("^hello\\.pas\\(8,")));
        QVERIFY(row >= 0);
        // The list keeps the message while the document got shorter.
        f.active()->loadUtf8("program hello;\nbegin\nend.");
        chooseMessage(f, row);
        QCOMPARE(caretLine(f.active()), 3);
    }

    // Each row names a message whose double-click must leave the caret and the status bar alone.
    void doubleClickThatDoesNothing_data()
    {
        QTest::addColumn<QByteArray>("unit"); // other.pas beside the document; empty: none
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("pattern"); // the message line double-clicked

        // In the unit, y is never declared, so its error messages name other.pas and not the
        // document.
        const QByteArray brokenUnit = "unit other;\ninterface\nprocedure p;\nimplementation\n"
                                      "procedure p; begin y := 1; end;\nend.\n";
        const QByteArray usesUnit = "program hello;\nuses other;\nbegin\n  p;\nend.\n";
        QTest::newRow("message about another file")
            << brokenUnit << usesUnit << QStringLiteral("^other\\.pas\\(\\d+,\\d+\\)");
        // The pattern allows only a line number in the parentheses, with no column after it.
        QTest::newRow("line without a comma")
            << QByteArray() << OwnErrorProgram << QStringLiteral("^hello\\.pas\\(\\d+\\) ");
        QTest::newRow("banner") << QByteArray() << OwnErrorProgram << QStringLiteral("^Free Pascal Compiler");
        QTest::newRow("size line") << QByteArray() << OwnErrorProgram << QStringLiteral("^File size : ");
    }

    void doubleClickThatDoesNothing()
    {
        QFETCH(QByteArray, unit);
        QFETCH(QByteArray, source);
        QFETCH(QString, pattern);

        CompileFixture f;
        // An empty unit means no other.pas is written, so hello.pas is compiled alone.
        if (!unit.isEmpty())
            f.writeDocument(QStringLiteral("other.pas"), unit);
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), source)));
        f.controller->Compiler1Click();
        const int row = findMessage(f.results.messages, QRegularExpression(pattern));
        QVERIFY2(row >= 0, qPrintable(f.results.messages.join(u'\n')));

        SlotEditor* editor = f.active();
        editor->setCursorPosition(1, 2);
        QSignalSpy status(&f.documents, &DocumentSlots::statusChanged);
        chooseMessage(f, row);
        int line = -1;
        int index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 2);
        // Besides an unmoved caret, no status update may be sent at all.
        QCOMPARE(status.count(), 0);
    }

    // No compile has run, so the list has no rows to act on, and the caret at 1,1 must stay where
    // it is.
    void doubleClickOnAnEmptyListDoesNothing()
    {
        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), OwnErrorProgram)));
        f.active()->setCursorPosition(1, 1);
        f.controller->ListBox1DblClick();
        int line = -1;
        int index = -1;
        f.active()->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 1);
    }

    // Compiles a good program, then puts a broken one on disk without reloading it. The second
    // compile fails and the first executable is gone, so the controller removes the old executable
    // before it compiles.
    void previousExecutableIsDeletedFirst()
    {
        CompileFixture f;
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        QVERIFY(f.load(source));
        f.controller->Compiler1Click();
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFileInfo(exe).isFile());

        // The command compiles the file on disk, not the editor's text.
        f.writeDocument(QStringLiteral("hello.pas"), OwnErrorProgram);
        // The editor still holds the good text, but the file on disk is the one compiled, so this
        // run fails.
        f.controller->Compiler1Click();
        QVERIFY(!QFileInfo::exists(exe));
        // With no executable, the size line reports 0.
        QCOMPARE(f.results.messages.last(), QStringLiteral("File size : 0 octets"));
    }

    // The executable's place is taken by a folder that holds a file, so removing it fails.
    void lockedExecutableStopsTheCommand()
    {
        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), HelloProgram)));
        f.controller->Compiler1Click();
        const QString command = f.results.commandText;
        QVERIFY(f.results.messageCount() > 0);

        // Something at the executable's place that cannot be deleted.
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFile::remove(exe));
        QVERIFY(writeFile(exe + QStringLiteral("/inside.txt"), "kept"));
        // The run stops with one Inform prompt. The list is emptied while the command text keeps
        // the first run's line, so the stop comes after the list is cleared and before a new
        // command is shown.
        f.controller->Compiler1Click();

        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Inform);
        QCOMPARE(asked.first().text, QStringLiteral("Impossible d'acceder au fichier  hello"));
        QCOMPARE(f.results.messageCount(), 0);
        QCOMPARE(f.results.commandText, command);
        // The folder and its content are left as they were.
        QCOMPARE(CompileTest::readFile(exe + QStringLiteral("/inside.txt")), QByteArray("kept"));
    }

    // The source is loaded and then its folder is removed, so the file is gone when the compile
    // starts. One Error prompt follows, and the pane stays folded.
    void missingFolderIsReported()
    {
        CompileFixture f;
        const QString source = f.documentPath(QStringLiteral("sub/hello.pas"));
        QVERIFY(writeFile(source, HelloProgram));
        QVERIFY(f.load(source));
        QVERIFY(QDir(f.documentPath(QStringLiteral("sub"))).removeRecursively());
        f.controller->Compiler1Click();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.first().text, QStringLiteral("Fichier introuvable"));
        QVERIFY(!f.results.expanded);
    }

    // Edbin is edited directly, without confirming the dialog, to point at a folder that does not
    // exist.
    void wrongBinFolderGivesOnlyTheSizeLine()
    {
        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), HelloProgram)));
        auto* edbin = f.controller->optionsDialog().findChild<QLineEdit*>(QStringLiteral("Edbin"));
        edbin->setText(f.programDir() + QStringLiteral("nowhere/"));
        // The compiler cannot start there, so the output is empty, and the list still gets the
        // size line with 0. The command text starts with the edited folder, and the pane is opened
        // anyway.
        const QByteArray output = f.controller->CompileFile(f.documents.CurrentFileName());
        QVERIFY(output.isEmpty());
        QCOMPARE(f.results.messages, QStringList{QStringLiteral("File size : 0 octets")});
        QVERIFY(f.results.commandText.startsWith(f.programDir() + QStringLiteral("nowhere/fpc ./hello.pas")));
        QVERIFY(f.results.expanded);
    }

    // Typed text with no file behind it: the compile command is enabled, but running it raises one
    // Inform prompt and does nothing else.
    void untitledDocumentHasNothingToCompile()
    {
        CompileFixture f;
        f.type(QStringLiteral("program p;"));
        // The command is enabled for an untitled document, so the check for a file happens inside
        // Compiler1Click.
        QVERIFY(f.documents.commandStates().compile);
        f.controller->Compiler1Click();
        const QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Inform);
        QCOMPARE(asked.first().text, QStringLiteral("pas de fichier à compiler"));
        QVERIFY(f.results.commandText.isEmpty());
        QVERIFY(!f.results.expanded);
        QVERIFY(f.controller->SourceDir().isEmpty());
    }

    // The rows vary only the case of the .ini extension, so the test covers that the extension is
    // matched without regard to case.
    void settingsFileDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower-case .ini") << QStringLiteral("Quillforge.ini");
        QTest::newRow("upper-case .INI") << QStringLiteral("SETUP.INI");
        QTest::newRow("mixed-case .Ini") << QStringLiteral("setup.Ini");
    }

    // Compiling a settings file is silently ignored: no prompt, no command, no messages, no
    // SourceDir. The file's bytes, read before the click, must be unchanged afterwards.
    void settingsFileDoesNothing()
    {
        QFETCH(QString, name);
        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(name, "[Langue]\nLngEnCours=fr.lang\n")));
        const QByteArray before = CompileTest::readFile(f.documentPath(name));
        QVERIFY(f.documents.commandStates().compile);
        f.controller->Compiler1Click();
        QVERIFY(f.prompts.asked().isEmpty());
        QVERIFY(f.results.commandText.isEmpty());
        QCOMPARE(f.results.messageCount(), 0);
        QVERIFY(!f.results.expanded);
        QVERIFY(f.controller->SourceDir().isEmpty());
        QCOMPARE(CompileTest::readFile(f.documentPath(name)), before);
    }

    // The dialog is opened and its controls are changed without confirming. The next compile
    // already uses the changes while the dialog is still shown.
    void unconfirmedOptionChangeReachesTheCommandLine()
    {
        CompileFixture f;
        QVERIFY(f.load(f.writeDocument(QStringLiteral("hello.pas"), HelloProgram)));
        f.controller->Optionsdecompilation1Click();
        TFmOptPath& dialog = f.controller->optionsDialog();
        QVERIFY(dialog.isVisible());
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->setChecked(true);
        dialog.findChild<QRadioButton*>(QStringLiteral("CheckBox9"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edinc"))->clear();

        f.controller->Compiler1Click();
        const Toolchain toolchain = Toolchain::locate(f.programDir());
        // Against the defaults, the line loses -Fi and -Sd, gains -Sc and -XD, and has -O1 in
        // place of -O2. The other switches keep their order.
        const QStringList expected = {QStringLiteral("fpc"),       QStringLiteral("./hello.pas"),
                                      QStringLiteral("-o./hello"), QStringLiteral("-Fu") + toolchain.defaultUnitPath(),
                                      QStringLiteral("-Sc"),       QStringLiteral("-Sh"),
                                      QStringLiteral("-XD"),       QStringLiteral("-Xs"),
                                      QStringLiteral("-O1"),       QStringLiteral("-Os"),
                                      QStringLiteral("-vw"),       QStringLiteral("-vh"),
                                      QStringLiteral("-vi"),       QStringLiteral("-n"),
                                      QStringLiteral("-l"),        QStringLiteral("-Rintel")};
        QCOMPARE(f.results.commandText, commandText(expected));
        QVERIFY(dialog.isVisible());
        // Nothing was written: the edits are not confirmed.
        QVERIFY(!QFileInfo::exists(f.settingsFile())
                || !CompileTest::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    // -----------------------------------------------------------------------
    // Compile and run

    void compileAndRunStartsTheProgramInATerminal_data()
    {
        // Each row names the folder, under the documents folder, that holds the program.
        QTest::addColumn<QString>("folder"); // under the documents folder
        QTest::newRow("plain folder") << QStringLiteral("work");
        // The second folder has blanks, quotes, a $( ) substitution, backquotes and a semicolon.
        // If the name were ever run as shell text, the touch commands would leave files that the
        // test looks for at its end.
        QTest::newRow("blanks, quotes and shell characters")
            << QStringLiteral("my 'work' $(touch pwned) `touch pwned2` ; x");
    }

    // The fake terminal is set in the settings and the program is compiled and run. The launch
    // does not block, so the test waits up to 30 seconds for "done" in calls.txt.
    void compileAndRunStartsTheProgramInATerminal()
    {
        QFETCH(QString, folder);
        CompileFixture f;
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        // The terminal line is appended after the controller already exists, so the test relies on
        // the setting being read when the run starts.
        setTerminalSetting(f, writeFakeTerminal(terminalDir.path()));

        const QString source = f.documentPath(folder + QStringLiteral("/hello.pas"));
        QVERIFY(writeFile(source, HelloProgram));
        QVERIFY(f.load(source));
        QVERIFY(f.documents.commandStates().compileAndRun);
        f.controller->Compileretlancer1Click();

        // "done" is written only after the wrapped command has ended, so out.txt is complete once
        // this passes.
        QTRY_VERIFY_WITH_TIMEOUT(
            TestFiles::readFile(terminalDir.path() + QStringLiteral("/calls.txt")).contains("done"), 30000);
        const QString sourceDir = QFileInfo(source).absolutePath();
        const QList<TerminalCall> calls = terminalCalls(terminalDir.path());
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().folder, sourceDir);
        const QStringList arguments = calls.first().arguments;
        // The eight arguments are "-e", "sh", "-c", the script, "sh" as its $0, the folder with a
        // slash, the program path and the report path. The fake terminal drops "-e" and runs the
        // rest.
        QCOMPARE(arguments.size(), 8);
        QCOMPARE(arguments.mid(0, 3), (QStringList{QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c")}));
        // The folder and the program reach the wrapper as arguments, never as script text.
        QVERIFY(!arguments[3].contains(QLatin1String("hello")));
        QCOMPARE(arguments[4], QStringLiteral("sh"));
        QCOMPARE(arguments[5], sourceDir + QLatin1Char('/'));
        QCOMPARE(arguments[6], sourceDir + QStringLiteral("/hello"));
        // The run's report goes to a folder of the IDE's own, never beside the program.
        QVERIFY(QFileInfo(arguments[7]).isAbsolute());
        // The report path must be absolute and must lie outside the source folder.
        QVERIFY(!arguments[7].startsWith(sourceDir));

        const QString shown = QString::fromUtf8(TestFiles::readFile(terminalDir.path() + QStringLiteral("/out.txt")));
        QVERIFY2(shown.contains(QLatin1String("Bonjour depuis Quillforge")), qPrintable(shown));
        // Input comes from /dev/null, so a read for Enter meets end of file at once and the script
        // ends. The output still shows the program's greeting and the launcher's press-Enter text.
        QVERIFY(shown.contains(QString::fromUtf16(TerminalLauncher::PressEnterText)));
        // None of the files named by the touch commands may exist in the source folder, the
        // terminal's folder or the documents folder.
        for (const QString& stray : {QStringLiteral("pwned"), QStringLiteral("pwned2")}) {
            QVERIFY(!QFileInfo::exists(sourceDir + u'/' + stray));
            QVERIFY(!QFileInfo::exists(terminalDir.path() + u'/' + stray));
            QVERIFY(!QFileInfo::exists(f.documentPath(stray)));
        }
    }

    // Each row is a document that yields no program: one with compile errors, a resource script
    // and a settings file.
    void compileAndRunStartsNothingWithoutAProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("compile errors") << QStringLiteral("broken.pas") << OwnErrorProgram;
        QTest::newRow("resource script") << QStringLiteral("app.rc")
                                         << QByteArray("STRINGTABLE\nBEGIN\n 1, \"a\"\nEND\n");
        QTest::newRow("settings file") << QStringLiteral("setup.ini") << QByteArray("[a]\nb=1\n");
    }

    // The first CompileAndRun must leave no executable and call no terminal. A second run with a
    // good program then has to be the only call recorded.
    void compileAndRunStartsNothingWithoutAProgram()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        CompileFixture f;
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminalSetting(f, writeFakeTerminal(terminalDir.path()));

        const QString document = f.writeDocument(name, content);
        QVERIFY(f.load(document));
        f.controller->CompileAndRun(document);
        // completeBaseName gives the executable's name, for example "broken" from "broken.pas" and
        // "app" from "app.rc".
        QVERIFY(!QFileInfo::exists(f.documentPath(QFileInfo(name).completeBaseName())));

        // A program that does compile afterwards is the terminal's only call.
        const QString hello = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        QVERIFY(f.load(hello));
        f.controller->CompileAndRun(hello);
        QTRY_VERIFY_WITH_TIMEOUT(
            TestFiles::readFile(terminalDir.path() + QStringLiteral("/calls.txt")).contains("done"), 30000);
        const QList<TerminalCall> calls = terminalCalls(terminalDir.path());
        QCOMPARE(calls.size(), 1);
        // The program, then the path of its run's report.
        const QStringList arguments = calls.first().arguments;
        // The program path is the next-to-last argument, and the report path follows it.
        QCOMPARE(arguments.at(arguments.size() - 2), f.documentPath(QStringLiteral("hello")));
    }

    // -----------------------------------------------------------------------
    // Resource scripts

    void resourceScript_data()
    {
        // Each row is a script's name and content, whether the build's bin folder is linked into
        // the program folder, and whether a .res file is expected.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("withCompiler"); // bin/ of the build in the program folder
        QTest::addColumn<bool>("succeeds");

        const QByteArray good =
            "#define IDS_HELLO 1\nSTRINGTABLE\nBEGIN\n  IDS_HELLO, \"Bonjour tout le monde\"\nEND\n";
        const QByteArray broken = "STRINGTABLE\nBEGIN\n  1, \"one\"\n  this is not a resource\nEND\n";
        // The upper-case row checks that "APP.RC" is treated as a resource script too.
        QTest::newRow("script that compiles") << QStringLiteral("app.rc") << good << true << true;
        QTest::newRow("upper-case extension") << QStringLiteral("APP.RC") << good << true << true;
        QTest::newRow("script with an error") << QStringLiteral("app.rc") << broken << true << false;
        QTest::newRow("no resource compiler") << QStringLiteral("app.rc") << good << false << false;
    }

    // Compiles a resource script through CompileFile and checks the command, the pane's resource
    // tab, the report and the .res file. The compiler tab must stay untouched.
    void resourceScript()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, script);
        QFETCH(bool, withCompiler);
        QFETCH(bool, succeeds);

        CompileFixture f;
        // The link puts the build's resource compiler at the path resourceCompilerOf gives.
        // Without it the command is still shown with that path.
        if (withCompiler)
            QVERIFY(QFile::link(QStringLiteral(QF_BUILD_PROGRAM_DIR "bin"), f.programDir() + QStringLiteral("bin")));
        const QString path = f.writeDocument(name, script);
        QVERIFY(f.load(path));
        // A script can be compiled but not compiled and run.
        QVERIFY(f.documents.commandStates().compile);
        QVERIFY(!f.documents.commandStates().compileAndRun);

        // For a script, CompileFile returns nothing: the report goes to the pane's resource text
        // instead.
        const QByteArray output = f.controller->CompileFile(path);
        QVERIFY(output.isEmpty());
        QCOMPARE(f.controller->SourceDir(), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        // The command is the resource compiler, then the script's absolute path, as writeDocument
        // returns it.
        QCOMPARE(f.results.commandText, commandText({resourceCompilerOf(f), path}));
        QCOMPARE(f.results.tab, ResultsPane::Tab::Resource);
        QVERIFY(f.results.expanded);
        // The compiler's tab is not touched.
        QCOMPARE(f.results.messageCount(), 0);
        QVERIFY(f.results.compilerOutput.isEmpty());

        // The .res file sits in the script's folder under the script's base name. "APP.RC" gives
        // "APP.res", with a lower-case extension whatever the script's case.
        const QString res = QFileInfo(path).absolutePath() + u'/' + QFileInfo(name).completeBaseName()
            + QStringLiteral(".res");
        const QString report = f.results.resourceText;
        if (succeeds) {
            // The report names the full script path, then a CR LF, then only the .res file's name.
            QCOMPARE(report,
                     QStringLiteral(" File ") + path + QStringLiteral(" successfully compiled, \r\n")
                         + QFileInfo(res).fileName() + QStringLiteral(" successfully created."));
            QCOMPARE(report.count(u'\n'), 1);
            // The resources read back.
            const QByteArray readBack = RunCaptured(QStringLiteral("x86_64-w64-mingw32-windres"),
                                                    {QStringLiteral("-i"), res, QStringLiteral("-O"),
                                                     QStringLiteral("rc")});
            // windres turns the .res back into rc text with -O rc, so finding the table's string
            // shows it was written.
            QVERIFY2(readBack.contains("Bonjour tout le monde"), readBack.constData());
        } else if (withCompiler) {
            // The resource compiler's messages, without its banner.
            QVERIFY(!report.isEmpty());
            // On failure the report holds the compiler's messages with its banner removed and no
            // success line, and no .res is left.
            QVERIFY2(!report.contains(QLatin1String("Quillforge Resource Compiler")), qPrintable(report));
            QVERIFY(!report.contains(QLatin1String("successfully")));
            QVERIFY(!QFileInfo::exists(res));
        } else {
            // Without a resource compiler the report stays empty, like the returned output.
            QVERIFY(report.isEmpty());
        }
        // No row raises a prompt, not even the one without a resource compiler.
        QVERIFY(f.prompts.asked().isEmpty());
    }
};

// QTEST_MAIN provides the application object that the fixture's shown window and dialog need.
QTEST_MAIN(TestCompileController)
#include "tst_compilecontroller.moc"
