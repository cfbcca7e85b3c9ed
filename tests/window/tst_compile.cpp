// The compile commands on the real main window with the installed compiler:
// the command line, the results pane, the message list and its jump to an
// error, compile-and-run in a terminal, and resource scripts.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "app/OutputBuffer.h"

#include "compile/CompileController.h"
#include "compile/CompilerOptions.h"
#include "compile/OptionsDialog.h"
#include "compile/RunCaptured.h"
#include "compile/TerminalLauncher.h"
#include "compile/Toolchain.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

const QByteArray HelloProgram = "program hello;\n"
                                "begin\n"
                                "  writeln('Bonjour depuis Quillforge');\n"
                                "end.\n";

// "x" is not declared: the compiler names its line and column.
const QByteArray OwnErrorProgram = "program hello;\n"
                                   "begin\n"
                                   "  writeln(x);\n"
                                   "end.\n";

void loadDocument(WindowFixture& f, const QString& path)
{
    f.prompts().queueOpen(path);
    f.window().action("actFileOpen")->trigger();
    f.prompts().takeAsked();
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

QListWidgetItem* findItem(QListWidget* list, const QRegularExpression& pattern)
{
    for (int row = 0; row < list->count(); ++row) {
        if (pattern.match(list->item(row)->text()).hasMatch())
            return list->item(row);
    }
    return nullptr;
}

// Selects `item` and double-clicks it, as the user does.
void doubleClick(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// The editor's bytes from the caret to the end of its line, and its line (1-based).
QByteArray textFromCaret(SlotEditor* editor)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    return editor->utf8Text().mid(position, end - position);
}

int caretLine(SlotEditor* editor)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    return int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position)) + 1;
}

using TestFiles::writeFile;

QString resourceCompilerOf(WindowFixture& f)
{
    return f.programDir() + QStringLiteral("bin/") + f.window().compileController().options().toolchain().target
        + QStringLiteral("/brcc32");
}

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A stand-in terminal: records each call (its folder and arguments) in
// calls.txt beside it, then runs what it was given after its "-e" with no
// input, its output going to out.txt, and writes "done".
QString writeFakeTerminal(const QString& folder)
{
    const QString script = folder + QStringLiteral("/term.sh");
    const QByteArray dir = QFile::encodeName(folder);
    writeFile(script,
              "#!/bin/sh\n"
              "log='"
                  + dir
                  + "/calls.txt'\n"
                    "{ echo call; printf 'pwd=%s\\n' \"$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; "
                    "} >> \"$log\"\n"
                    "shift\n"
                    "\"$@\" < /dev/null > '"
                  + dir
                  + "/out.txt' 2>&1\n"
                    "echo done >> \"$log\"\n",
              Executable);
    return script;
}

void setTerminalSetting(WindowFixture& f, const QString& terminal)
{
    QFile settings(f.settingsFile());
    QVERIFY(settings.open(QIODevice::Append));
    settings.write("\n[Outils]\nTerminal=" + terminal.toUtf8() + "\n");
}

struct TerminalCall {
    QString folder;
    QStringList arguments;
};

QList<TerminalCall> terminalCalls(const QString& folder)
{
    QList<TerminalCall> calls;
    const QStringList lines = QString::fromUtf8(WindowFixture::readFile(folder + QStringLiteral("/calls.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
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

class TestCompile : public QObject {
    Q_OBJECT

private slots:
    void correctProgramCompiles()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        loadDocument(f, source);
        QVERIFY(!w.resultsPaneExpanded());

        // The toolbar button is the command as much as the menu item.
        auto* button = w.findChild<QToolButton*>(QStringLiteral("tbtcompile"));
        QVERIFY(button->isEnabled());
        button->click();

        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFileInfo(exe).isFile());
        QVERIFY(QFileInfo(exe).isExecutable());
        QCOMPARE(w.SourceDir(), QFileInfo(source).absolutePath() + QLatin1Char('/'));

        // The default switches, in their order, after the source and the
        // executable, as the compiler takes them today ("-Og" is "-Os", and
        // "-Op1" is gone).
        const Toolchain toolchain = Toolchain::locate(f.programDir());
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
        QCOMPARE(w.commandText()->toPlainText(), commandText(expected));

        const QStringList lines = listLines(w.messageList());
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.last(), QStringLiteral("File size : %1 octets").arg(QFileInfo(exe).size()));
        QVERIFY(findItem(w.messageList(), QRegularExpression(QStringLiteral("^Free Pascal Compiler version "))));
        QVERIFY(w.compilerOutput()->bufferText().contains(lines.last()));
        QVERIFY(w.resultsPaneExpanded());
        QCOMPARE(w.resultsPane()->currentWidget(), w.compilerTab());
        // What the compiler leaves for this program beside it is gone.
        QVERIFY(!QFileInfo::exists(f.documentPath(QStringLiteral("hello.o"))));
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void compileFileReturnsTheOutput()
    {
        WindowFixture f;
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        loadDocument(f, source);
        const QByteArray output = f.window().compileController().CompileFile(source);
        // Nothing comes before the compiler's banner: no warning about a switch.
        QVERIFY2(output.startsWith("Free Pascal Compiler version "), output.constData());
        // The list shows the output, then the size line.
        const QStringList lines = listLines(f.window().messageList());
        QCOMPARE(lines.mid(0, lines.size() - 1), QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts));
    }

    void doubleClickMovesTheCaret_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("fromCaret"); // the editor's bytes from the caret on, UTF-8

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
        QTest::newRow("byte-order mark, error further down")
            << QByteArray("\xEF\xBB\xBFprogram hello;\nbegin\n  writeln('\xC3\xA9', x);\nend.\n") << 3
            << QByteArray("x);");
    }

    void doubleClickMovesTheCaret()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, line);
        QFETCH(QByteArray, fromCaret);

        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), source));
        w.action("Compiler1")->trigger();
        QVERIFY(!QFileInfo::exists(f.documentPath(QStringLiteral("hello"))));

        const QRegularExpression message(QStringLiteral("^hello\\.pas\\(%1,\\d+\\) ").arg(line));
        QListWidgetItem* item = findItem(w.messageList(), message);
        QVERIFY2(item, qPrintable(listLines(w.messageList()).join(u'\n')));
        SlotEditor* editor = w.ActiveEditor();
        editor->setCursorPosition(0, 0);
        w.messageList()->setFocus();

        doubleClick(w.messageList(), item);
        QCOMPARE(caretLine(editor), line);
        QCOMPARE(textFromCaret(editor), fromCaret);
        QTRY_VERIFY(editor->hasFocus());
        // The status bar follows the caret.
        QVERIFY(w.statusPanel(0)->text().startsWith(QStringLiteral("   %1 :  ").arg(line)));
    }

    void strayByteInTheOutputKeepsOtherLinesReadable()
    {
        // The compiler quotes the rejected byte as it stands; the other lines,
        // and the accented file name in them, still read as UTF-8.
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f,
                     f.writeDocument(QStringLiteral("été.pas"), "program p;\nbegin\n  writeln(y);\n  \xE9;\nend.\n"));
        w.action("Compiler1")->trigger();
        QListWidgetItem* item = findItem(w.messageList(), QRegularExpression(QStringLiteral("^été\\.pas\\(3,11\\) ")));
        QVERIFY2(item, qPrintable(listLines(w.messageList()).join(u'\n')));
        w.ActiveEditor()->setCursorPosition(0, 0);
        doubleClick(w.messageList(), item);
        QCOMPARE(caretLine(w.ActiveEditor()), 3);
    }

    void doubleClickBeyondTheLastLine()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QByteArray source = "program hello;\n\n\n\n\n\nbegin\n  writeln(x);\nend.\n";
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), source));
        w.action("Compiler1")->trigger();
        QListWidgetItem* item = findItem(w.messageList(), QRegularExpression(QStringLiteral("^hello\\.pas\\(8,")));
        QVERIFY(item);
        // The list keeps the message while the document got shorter.
        w.ActiveEditor()->loadUtf8("program hello;\nbegin\nend.");
        doubleClick(w.messageList(), item);
        QCOMPARE(caretLine(w.ActiveEditor()), 3);
    }

    void doubleClickThatDoesNothing_data()
    {
        QTest::addColumn<QByteArray>("unit"); // other.pas beside the document; empty: none
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("pattern"); // the message line double-clicked

        const QByteArray brokenUnit = "unit other;\ninterface\nprocedure p;\nimplementation\n"
                                      "procedure p; begin y := 1; end;\nend.\n";
        const QByteArray usesUnit = "program hello;\nuses other;\nbegin\n  p;\nend.\n";
        QTest::newRow("message about another file")
            << brokenUnit << usesUnit << QStringLiteral("^other\\.pas\\(\\d+,\\d+\\)");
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

        WindowFixture f;
        TMainForm& w = f.window();
        if (!unit.isEmpty())
            f.writeDocument(QStringLiteral("other.pas"), unit);
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), source));
        w.action("Compiler1")->trigger();
        QListWidgetItem* item = findItem(w.messageList(), QRegularExpression(pattern));
        QVERIFY2(item, qPrintable(listLines(w.messageList()).join(u'\n')));

        SlotEditor* editor = w.ActiveEditor();
        editor->setCursorPosition(1, 2);
        w.messageList()->setFocus();
        doubleClick(w.messageList(), item);
        int line = -1;
        int index = -1;
        editor->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 2);
        QVERIFY(w.messageList()->hasFocus());
    }

    void doubleClickOnAnEmptyListDoesNothing()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), OwnErrorProgram));
        w.ActiveEditor()->setCursorPosition(1, 1);
        w.compileController().ListBox1DblClick();
        int line = -1;
        int index = -1;
        w.ActiveEditor()->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 1);
    }

    void previousExecutableIsDeletedFirst()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        loadDocument(f, source);
        w.action("Compiler1")->trigger();
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFileInfo(exe).isFile());

        // The command compiles the file on disk, not the editor's text.
        f.writeDocument(QStringLiteral("hello.pas"), OwnErrorProgram);
        w.action("Compiler1")->trigger();
        QVERIFY(!QFileInfo::exists(exe));
        QCOMPARE(listLines(w.messageList()).last(), QStringLiteral("File size : 0 octets"));
    }

    void lockedExecutableStopsTheCommand()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloProgram));
        w.action("Compiler1")->trigger();
        const QString command = w.commandText()->toPlainText();
        QVERIFY(w.messageList()->count() > 0);

        // Something at the executable's place that cannot be deleted.
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFile::remove(exe));
        QVERIFY(writeFile(exe + QStringLiteral("/inside.txt"), "kept"));
        w.action("Compiler1")->trigger();

        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Inform);
        QCOMPARE(asked.first().text, QStringLiteral("Impossible d'acceder au fichier  hello"));
        QCOMPARE(w.messageList()->count(), 0);
        QCOMPARE(w.commandText()->toPlainText(), command);
        QCOMPARE(WindowFixture::readFile(exe + QStringLiteral("/inside.txt")), QByteArray("kept"));
    }

    void missingFolderIsReported()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QString source = f.documentPath(QStringLiteral("sub/hello.pas"));
        QVERIFY(writeFile(source, HelloProgram));
        loadDocument(f, source);
        QVERIFY(QDir(f.documentPath(QStringLiteral("sub"))).removeRecursively());
        w.action("Compiler1")->trigger();
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.first().text, QStringLiteral("Fichier introuvable"));
        QVERIFY(!w.resultsPaneExpanded());
    }

    void wrongBinFolderGivesOnlyTheSizeLine()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloProgram));
        auto* edbin = w.compileController().optionsDialog().findChild<QLineEdit*>(QStringLiteral("Edbin"));
        edbin->setText(f.programDir() + QStringLiteral("nowhere/"));
        const QByteArray output = w.compileController().CompileFile(w.CurrentFileName());
        QVERIFY(output.isEmpty());
        QCOMPARE(listLines(w.messageList()), QStringList{QStringLiteral("File size : 0 octets")});
        QVERIFY(w.commandText()->toPlainText().startsWith(f.programDir() + QStringLiteral("nowhere/fpc ./hello.pas")));
        QVERIFY(w.resultsPaneExpanded());
    }

    void veryLongOutputFillsTheList()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        // A compiler stand-in that writes 150,000 lines.
        const QString bin = f.programDir() + QStringLiteral("fakebin/");
        QVERIFY(writeFile(bin + QStringLiteral("fpc"), "#!/bin/sh\nseq 1 150000\n", Executable));
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloProgram));
        w.compileController().options().setText(u"binpath", bin);
        w.action("Compiler1")->trigger();
        QListWidget* list = w.messageList();
        QCOMPARE(list->count(), 150001);
        QCOMPARE(list->item(0)->text(), QStringLiteral("1"));
        QCOMPARE(list->item(149999)->text(), QStringLiteral("150000"));
        QCOMPARE(list->item(150000)->text(), QStringLiteral("File size : 0 octets"));
    }

    void untitledDocumentHasNothingToCompile()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        f.type(QStringLiteral("program p;"));
        QVERIFY(w.isCompileEnabled());
        w.action("Compiler1")->trigger();
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Inform);
        QCOMPARE(asked.first().text, QStringLiteral("pas de fichier à compiler"));
        QVERIFY(w.commandText()->toPlainText().isEmpty());
        QVERIFY(!w.resultsPaneExpanded());
        QVERIFY(w.SourceDir().isEmpty());
    }

    void settingsFileDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower-case .ini") << QStringLiteral("Quillforge.ini");
        QTest::newRow("upper-case .INI") << QStringLiteral("SETUP.INI");
        QTest::newRow("mixed-case .Ini") << QStringLiteral("setup.Ini");
    }

    void settingsFileDoesNothing()
    {
        QFETCH(QString, name);
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(name, "[Langue]\nLngEnCours=fr.lang\n"));
        const QByteArray before = WindowFixture::readFile(f.documentPath(name));
        QVERIFY(w.isCompileEnabled());
        w.action("Compiler1")->trigger();
        QVERIFY(f.prompts().asked().isEmpty());
        QVERIFY(w.commandText()->toPlainText().isEmpty());
        QCOMPARE(w.messageList()->count(), 0);
        QVERIFY(!w.resultsPaneExpanded());
        QVERIFY(w.SourceDir().isEmpty());
        QCOMPARE(WindowFixture::readFile(f.documentPath(name)), before);
    }

    void unconfirmedOptionChangeReachesTheCommandLine()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloProgram));
        w.action("Optionsdecompilation1")->trigger();
        TFmOptPath& dialog = w.compileController().optionsDialog();
        QVERIFY(dialog.isVisible());
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
        dialog.findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->setChecked(true);
        dialog.findChild<QRadioButton*>(QStringLiteral("CheckBox9"))->setChecked(true);
        dialog.findChild<QLineEdit*>(QStringLiteral("edinc"))->clear();

        w.action("Compiler1")->trigger();
        const Toolchain toolchain = Toolchain::locate(f.programDir());
        const QStringList expected = {QStringLiteral("fpc"),       QStringLiteral("./hello.pas"),
                                      QStringLiteral("-o./hello"), QStringLiteral("-Fu") + toolchain.defaultUnitPath(),
                                      QStringLiteral("-Sc"),       QStringLiteral("-Sh"),
                                      QStringLiteral("-XD"),       QStringLiteral("-Xs"),
                                      QStringLiteral("-O1"),       QStringLiteral("-Os"),
                                      QStringLiteral("-vw"),       QStringLiteral("-vh"),
                                      QStringLiteral("-vi"),       QStringLiteral("-n"),
                                      QStringLiteral("-l"),        QStringLiteral("-Rintel")};
        QCOMPARE(w.commandText()->toPlainText(), commandText(expected));
        QVERIFY(dialog.isVisible());
        // Nothing was written: the edits are not confirmed.
        QVERIFY(!QFileInfo::exists(f.settingsFile())
                || !WindowFixture::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    // -----------------------------------------------------------------------
    // Compile and run

    void compileAndRunStartsTheProgramInATerminal_data()
    {
        QTest::addColumn<QString>("folder"); // under the documents folder
        QTest::newRow("plain folder") << QStringLiteral("work");
        QTest::newRow("blanks, quotes and shell characters")
            << QStringLiteral("my 'work' $(touch pwned) `touch pwned2` ; x");
    }

    void compileAndRunStartsTheProgramInATerminal()
    {
        QFETCH(QString, folder);
        WindowFixture f;
        TMainForm& w = f.window();
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminalSetting(f, writeFakeTerminal(terminalDir.path()));

        const QString source = f.documentPath(folder + QStringLiteral("/hello.pas"));
        QVERIFY(writeFile(source, HelloProgram));
        loadDocument(f, source);
        QVERIFY(w.isCompileAndRunEnabled());
        w.action("Compileretlancer1")->trigger();

        QTRY_VERIFY_WITH_TIMEOUT(
            WindowFixture::readFile(terminalDir.path() + QStringLiteral("/calls.txt")).contains("done"), 30000);
        const QString sourceDir = QFileInfo(source).absolutePath();
        const QList<TerminalCall> calls = terminalCalls(terminalDir.path());
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().folder, sourceDir);
        const QStringList arguments = calls.first().arguments;
        QCOMPARE(arguments.size(), 7);
        QCOMPARE(arguments.mid(0, 3), (QStringList{QStringLiteral("-e"), QStringLiteral("sh"), QStringLiteral("-c")}));
        // The folder and the program reach the wrapper as arguments, never as script text.
        QVERIFY(!arguments[3].contains(QLatin1String("hello")));
        QCOMPARE(arguments[4], QStringLiteral("sh"));
        QCOMPARE(arguments[5], sourceDir + QLatin1Char('/'));
        QCOMPARE(arguments[6], sourceDir + QStringLiteral("/hello"));

        const QString shown = QString::fromUtf8(
            WindowFixture::readFile(terminalDir.path() + QStringLiteral("/out.txt")));
        QVERIFY2(shown.contains(QLatin1String("Bonjour depuis Quillforge")), qPrintable(shown));
        QVERIFY(shown.contains(QString::fromUtf16(TerminalLauncher::PressEnterText)));
        for (const QString& stray : {QStringLiteral("pwned"), QStringLiteral("pwned2")}) {
            QVERIFY(!QFileInfo::exists(sourceDir + u'/' + stray));
            QVERIFY(!QFileInfo::exists(terminalDir.path() + u'/' + stray));
            QVERIFY(!QFileInfo::exists(f.documentPath(stray)));
        }
    }

    void compileAndRunStartsNothingWithoutAProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("compile errors") << QStringLiteral("broken.pas") << OwnErrorProgram;
        QTest::newRow("resource script") << QStringLiteral("app.rc")
                                         << QByteArray("STRINGTABLE\nBEGIN\n 1, \"a\"\nEND\n");
        QTest::newRow("settings file") << QStringLiteral("setup.ini") << QByteArray("[a]\nb=1\n");
    }

    void compileAndRunStartsNothingWithoutAProgram()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        WindowFixture f;
        TMainForm& w = f.window();
        QTemporaryDir terminalDir;
        QVERIFY(terminalDir.isValid());
        setTerminalSetting(f, writeFakeTerminal(terminalDir.path()));

        const QString document = f.writeDocument(name, content);
        loadDocument(f, document);
        w.compileController().CompileAndRun(document);
        QVERIFY(!QFileInfo::exists(f.documentPath(QFileInfo(name).completeBaseName())));

        // A program that does compile afterwards is the terminal's only call.
        const QString hello = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        loadDocument(f, hello);
        w.compileController().CompileAndRun(hello);
        QTRY_VERIFY_WITH_TIMEOUT(
            WindowFixture::readFile(terminalDir.path() + QStringLiteral("/calls.txt")).contains("done"), 30000);
        const QList<TerminalCall> calls = terminalCalls(terminalDir.path());
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().arguments.last(), f.documentPath(QStringLiteral("hello")));
    }

    // -----------------------------------------------------------------------
    // Resource scripts

    void resourceScript_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("withCompiler"); // bin/ of the build in the program folder
        QTest::addColumn<bool>("succeeds");

        const QByteArray good =
            "#define IDS_HELLO 1\nSTRINGTABLE\nBEGIN\n  IDS_HELLO, \"Bonjour tout le monde\"\nEND\n";
        const QByteArray broken = "STRINGTABLE\nBEGIN\n  1, \"one\"\n  this is not a resource\nEND\n";
        QTest::newRow("script that compiles") << QStringLiteral("app.rc") << good << true << true;
        QTest::newRow("upper-case extension") << QStringLiteral("APP.RC") << good << true << true;
        QTest::newRow("script with an error") << QStringLiteral("app.rc") << broken << true << false;
        QTest::newRow("no resource compiler") << QStringLiteral("app.rc") << good << false << false;
    }

    void resourceScript()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, script);
        QFETCH(bool, withCompiler);
        QFETCH(bool, succeeds);

        WindowFixture f;
        TMainForm& w = f.window();
        if (withCompiler)
            QVERIFY(QFile::link(QStringLiteral(QF_BUILD_PROGRAM_DIR "bin"), f.programDir() + QStringLiteral("bin")));
        const QString path = f.writeDocument(name, script);
        loadDocument(f, path);
        QVERIFY(w.isCompileEnabled());
        QVERIFY(!w.isCompileAndRunEnabled());

        const QByteArray output = w.compileController().CompileFile(path);
        QVERIFY(output.isEmpty());
        QCOMPARE(w.SourceDir(), QFileInfo(path).absolutePath() + QLatin1Char('/'));
        QCOMPARE(w.commandText()->toPlainText(), commandText({resourceCompilerOf(f), path}));
        QCOMPARE(w.resultsPane()->currentWidget(), w.resourceTab());
        QVERIFY(w.resultsPaneExpanded());
        // The compiler's tab is not touched.
        QCOMPARE(w.messageList()->count(), 0);
        QVERIFY(w.compilerOutput()->bufferText().isEmpty());

        const QString res = QFileInfo(path).absolutePath() + u'/' + QFileInfo(name).completeBaseName()
            + QStringLiteral(".res");
        const QString report = w.resourceText()->toPlainText();
        if (succeeds) {
            QCOMPARE(report,
                     QStringLiteral(" File ") + path + QStringLiteral(" successfully compiled, \n")
                         + QFileInfo(res).fileName() + QStringLiteral(" successfully created."));
            QCOMPARE(w.resourceText()->document()->blockCount(), 2);
            // The resources read back.
            const QByteArray readBack = RunCaptured(QStringLiteral("x86_64-w64-mingw32-windres"),
                                                    {QStringLiteral("-i"), res, QStringLiteral("-O"),
                                                     QStringLiteral("rc")});
            QVERIFY2(readBack.contains("Bonjour tout le monde"), readBack.constData());
        } else if (withCompiler) {
            // The resource compiler's messages, without its banner.
            QVERIFY(!report.isEmpty());
            QVERIFY2(!report.contains(QLatin1String("Quillforge Resource Compiler")), qPrintable(report));
            QVERIFY(!report.contains(QLatin1String("successfully")));
            QVERIFY(!QFileInfo::exists(res));
        } else {
            QVERIFY(report.isEmpty());
        }
        QVERIFY(f.prompts().asked().isEmpty());
    }
};

QTEST_MAIN(TestCompile)
#include "tst_compile.moc"
