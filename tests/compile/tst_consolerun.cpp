// The run console with real programs built by the installed compiler: the
// prompt shows before any input, typed lines and the end of input reach the
// program, the transcript is what a terminal session under `script` records,
// Stop ends a runaway or stubborn program and its children, and the bad
// inputs a learner's program gives (floods, binary, vanished files) end in a
// clear state.
#include "CompileTestSupport.h"
#include "support/RecordingResultsPane.h"

#include "compile/ConsoleController.h"
#include "compile/ConsolePage.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/ScriptedPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

const QByteArray PromptProgram = "program prompt;\n"
                                 "var n: integer;\n"
                                 "begin\n"
                                 "  write('Entrez un nombre : ');\n"
                                 "  readln(n);\n"
                                 "  writeln('Le double est ', 2 * n);\n"
                                 "end.\n";

const QByteArray LoopProgram = "program loop;\n"
                               "var i: longint;\n"
                               "begin\n"
                               "  i := 0;\n"
                               "  while true do begin writeln('ligne ', i); inc(i); end;\n"
                               "end.\n";

// Range checks on: index 5 of a three-element array is run-time error 201.
const QByteArray CrashProgram = "program crash;\n"
                                "var a: array[1..3] of integer; i: integer;\n"
                                "begin\n"
                                "  i := 5;\n"
                                "  a[i] := 1;\n"
                                "  writeln(a[1]);\n"
                                "end.\n";

const QByteArray ArgsProgram = "program args;\n"
                               "uses sysutils;\n"
                               "var i: integer;\n"
                               "begin\n"
                               "  for i := 1 to ParamCount do writeln('[', ParamStr(i), ']');\n"
                               "  writeln('dossier=', GetCurrentDir);\n"
                               "end.\n";

const QByteArray ReadMoreProgram =
    "program readmore;\n"
    "var s: string; n: integer;\n"
    "begin\n"
    "  n := 0;\n"
    "  write('> ');\n"
    "  while not eof do begin readln(s); inc(n); writeln('lu : ', s); write('> '); end;\n"
    "  writeln;\n"
    "  writeln('fin apres ', n, ' lignes');\n"
    "end.\n";

const QByteArray LongLineProgram = "program longline;\n"
                                   "var i: longint;\n"
                                   "begin\n"
                                   "  for i := 1 to 1048576 do write('x');\n"
                                   "end.\n";

const QByteArray BinaryProgram = "program binary;\n"
                                 "var i: integer;\n"
                                 "begin\n"
                                 "  for i := 0 to 255 do write(chr(i));\n"
                                 "  writeln;\n"
                                 "  writeln('fin');\n"
                                 "end.\n";

// The child stays long after its parent: it writes its number for the test.
const QByteArray ForkProgram = "program forker;\n"
                               "uses baseunix, sysutils;\n"
                               "var pid: TPid; f: text;\n"
                               "begin\n"
                               "  pid := fpFork;\n"
                               "  if pid = 0 then begin Sleep(30000); halt(0); end;\n"
                               "  assign(f, 'child.pid'); rewrite(f); writeln(f, pid); close(f);\n"
                               "  writeln('parent sorti');\n"
                               "end.\n";

const QByteArray ClosedOutputProgram = "program quiet;\n"
                                       "uses baseunix, sysutils;\n"
                                       "begin\n"
                                       "  writeln('avant');\n"
                                       "  flush(output);\n"
                                       "  fpClose(1); fpClose(2);\n"
                                       "  Sleep(1000);\n"
                                       "  halt(3);\n"
                                       "end.\n";

const QByteArray StubbornProgram = "program stubborn;\n"
                                   "uses baseunix, sysutils;\n"
                                   "begin\n"
                                   "  fpSignal(SIGTERM, SignalHandler(SIG_IGN));\n"
                                   "  fpSignal(SIGINT, SignalHandler(SIG_IGN));\n"
                                   "  fpSignal(SIGHUP, SignalHandler(SIG_IGN));\n"
                                   "  writeln('je reste');\n"
                                   "  while true do Sleep(1000);\n"
                                   "end.\n";

// A string literal in Windows-1252 bytes, as a cp1252 document holds it.
const QByteArray Cp1252Program = "program accents;\n"
                                 "begin\n"
                                 "  writeln('\xe9l\xe8ve \xe0 No\xebl');\n"
                                 "end.\n";

bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // A zombie no one reaps yet is gone for the user.
    const QByteArray stat = CompileTest::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.isEmpty() || stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// What `script` records, without its own first and last lines.
QByteArray sessionOf(QByteArray typescript)
{
    typescript = typescript.mid(typescript.indexOf('\n') + 1);
    const qsizetype footer = typescript.lastIndexOf("\nScript done");
    return footer >= 0 ? typescript.left(footer) : typescript;
}

QString singleQuoted(const QString& word)
{
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// One step of a session: when `waitFor` has shown, `keys` are typed.
struct Step {
    QByteArray waitFor;
    QByteArray keys;
};

class Fixture {
public:
    Fixture()
    {
        ApplyLanguage(nullptr, {}, texts, dir.path() + u'/', QStringLiteral("fr.lang"));
        window.resize(700, 400);
        page = new ConsolePage(&window);
        page->resize(700, 400);
        window.show();
        prompts.setParentWindow(&window);
        console = std::make_unique<ConsoleController>(*page, results, prompts, texts);
        QObject::connect(&console->process(), &ConsoleRun::output, &window,
                         [this](const QByteArray& bytes) { raw += bytes; });
    }

    // Builds `source` as `name` in the temporary folder; the executable's path.
    QString build(const QString& name, const QByteArray& source, const QStringList& switches = {})
    {
        const QString sourcePath = path(name + QStringLiteral(".pas"));
        CompileTest::writeFile(sourcePath, source);
        QProcess fpc;
        fpc.setWorkingDirectory(dir.path());
        fpc.start(QStringLiteral("fpc"), switches + QStringList{QStringLiteral("-v0"), sourcePath});
        fpc.waitForFinished(120000);
        const QString exe = path(name);
        if (fpc.exitCode() != 0 || !QFileInfo(exe).isExecutable())
            qWarning() << fpc.readAll();
        return exe;
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    ConsoleLaunch launch(const QString& exe, const QStringList& arguments = {}) const
    {
        return {exe, arguments, dir.path(), {}};
    }

    QString pageText() const { return page->output()->toPlainText(); }

    // Waits for the end of the run; the end reported.
    ConsoleEnd waitForEnd(QSignalSpy& ended, int timeoutMs = 20000) const
    {
        if (ended.isEmpty() && !ended.wait(timeoutMs))
            return {-1, -1, -1, false};
        return ended.first().first().value<ConsoleEnd>();
    }

    // The same program, arguments and typing in a terminal session under
    // `script`: what it recorded.
    QByteArray underScript(const QString& exe, const QStringList& arguments, const QList<Step>& steps) const
    {
        const QString typescript = path(QStringLiteral("typescript"));
        QFile::remove(typescript);
        QStringList words{singleQuoted(exe)};
        for (const QString& argument : arguments)
            words << singleQuoted(argument);
        QProcess script;
        script.setWorkingDirectory(dir.path());
        script.start(QStringLiteral("script"),
                     {QStringLiteral("-q"), QStringLiteral("-c"), words.join(u' '), typescript});
        if (!script.waitForStarted())
            return "script did not start";
        for (const Step& step : steps) {
            QElapsedTimer waited;
            waited.start();
            while (!sessionOf(CompileTest::readFile(typescript)).contains(step.waitFor) && waited.elapsed() < 20000)
                QTest::qWait(10);
            script.write(step.keys);
            script.waitForBytesWritten();
        }
        script.waitForFinished(20000);
        return sessionOf(CompileTest::readFile(typescript));
    }

    QTemporaryDir dir;
    QWidget window;
    ConsolePage* page = nullptr;
    RecordingResultsPane results;
    ScriptedPrompts prompts;
    TextTable texts;
    std::unique_ptr<ConsoleController> console;
    QByteArray raw; // every byte the program wrote, as read
};

QString decoded(const QByteArray& bytes)
{
    ConsoleText text;
    text.feed(bytes);
    return text.text();
}

} // namespace

Q_DECLARE_METATYPE(ConsoleEnd)
Q_DECLARE_METATYPE(RuntimeErrorReport)

class TestConsoleRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<ConsoleEnd>(); }

    // A session typed by the user: each row's prompt is on the page before
    // anything is typed, and the transcript equals the terminal session of
    // the same program under `script`, fed the same keys at the same points.
    void sessionMatchesATerminal_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<QByteArray>>("waitFor"); // before each typing
        QTest::addColumn<QList<QByteArray>>("typed");   // "\x04" is Ctrl+D
        QTest::addColumn<QString>("expected");          // in the page at the end
        QTest::addColumn<int>("exitCode");

        QTest::newRow("a prompt with write, then readln")
            << PromptProgram << QStringList{} << QList<QByteArray>{"Entrez un nombre : "} << QList<QByteArray>{"21\n"}
            << QStringLiteral("Entrez un nombre : 21\nLe double est 42\n") << 0;
        QTest::newRow("reading past the input given ends at Ctrl+D")
            << ReadMoreProgram << QStringList{} << QList<QByteArray>{"> ", "lu : un\r\n> "}
            << QList<QByteArray>{"un\n", "\x04"} << QStringLiteral("> un\nlu : un\n> \nfin apres 1 lignes\n") << 0;
        QTest::newRow("arguments with quotes, blanks and shell characters reach ParamStr")
            << ArgsProgram << QStringList{"un", "deux mots", "$(x)", ";", "l'apostrophe", "\"guillemets\""}
            << QList<QByteArray>{} << QList<QByteArray>{}
            << QStringLiteral("[un]\n[deux mots]\n[$(x)]\n[;]\n[l'apostrophe]\n[\"guillemets\"]\n") << 0;
    }

    void sessionMatchesATerminal()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, arguments);
        QFETCH(QList<QByteArray>, waitFor);
        QFETCH(QList<QByteArray>, typed);
        QFETCH(QString, expected);
        QFETCH(int, exitCode);
        Fixture f;
        const QString exe = f.build(QStringLiteral("session"), source);
        QVERIFY(QFileInfo(exe).isExecutable());

        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QVERIFY(f.console->run(f.launch(exe, arguments), TextEncoding::Utf8));
        QCOMPARE(f.results.tab, ResultsPane::Tab::Console);
        QVERIFY(f.results.expanded);
        for (qsizetype step = 0; step < typed.size(); ++step) {
            // Shown before anything is typed: the program wrote it without
            // a line end and did not wait for input to flush it.
            const QString prompt = decoded(waitFor[step]);
            QTRY_VERIFY_WITH_TIMEOUT(f.pageText().endsWith(prompt), 20000);
            if (typed[step] == "\x04") {
                QTest::keyClick(f.page->input(), Qt::Key_D, Qt::ControlModifier);
            } else {
                f.page->input()->setText(QString::fromUtf8(typed[step]).chopped(1));
                QTest::keyClick(f.page->input(), Qt::Key_Return);
            }
        }
        const ConsoleEnd end = f.waitForEnd(ended);
        QCOMPARE(end.exitCode, exitCode);
        QCOMPARE(end.signal, 0);
        QVERIFY2(f.pageText().contains(expected), qPrintable(f.pageText()));
        QVERIFY2(f.pageText().endsWith(QStringLiteral("Programme terminé (code %1) en ").arg(exitCode)
                                       + f.pageText().section(u' ', -2)),
                 qPrintable(f.pageText()));
        QVERIFY(QRegularExpression(QStringLiteral("en \\d+,\\d\\d s$")).match(f.pageText()).hasMatch());
        QVERIFY(!f.page->input()->isEnabled());

        QList<Step> steps;
        for (qsizetype step = 0; step < typed.size(); ++step)
            steps << Step{waitFor[step], typed[step]};
        const QByteArray recorded = f.underScript(exe, arguments, steps);
        QCOMPARE(decoded(f.raw), decoded(recorded));
        // The page shows that transcript, then its end line.
        QVERIFY(f.pageText().startsWith(decoded(recorded)));
    }

    // Stop ends a program whatever it does with SIGTERM, and the end line
    // names the signal that ended it.
    void stopEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("signal");
        QTest::newRow("an endless writeln loop") << LoopProgram << QStringLiteral("ligne ") << SIGTERM;
        QTest::newRow("a program that ignores SIGTERM") << StubbornProgram << QStringLiteral("je reste") << SIGKILL;
    }

    void stopEndsTheProgram()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, shown);
        QFETCH(int, signal);
        Fixture f;
        const QString exe = f.build(QStringLiteral("runaway"), source);
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QSignalSpy running(f.console.get(), &ConsoleController::runningChanged);
        QVERIFY(f.console->run(f.launch(exe), TextEncoding::Utf8));
        const qint64 pid = f.console->process().processId();
        QTRY_VERIFY_WITH_TIMEOUT(f.pageText().contains(shown), 20000);
        QVERIFY(f.page->stopButton()->isEnabled());
        QTest::mouseClick(f.page->stopButton(), Qt::LeftButton);
        const ConsoleEnd end = f.waitForEnd(ended);
        QCOMPARE(end.signal, signal);
        QVERIFY(end.stopped);
        QVERIFY(processGone(pid));
        QVERIFY(!f.console->isRunning());
        QCOMPARE(running.size(), 2);
        QVERIFY(
            f.pageText().endsWith(QStringLiteral("Programme terminé par le signal %1 en ")
                                      .arg(signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGKILL"))
                                  + f.pageText().section(u' ', -2)));
        QVERIFY(!f.page->stopButton()->isEnabled());
    }

    // A flood keeps a bounded transcript: the oldest lines go and the page
    // says how many.
    void floodKeepsABoundedTranscript()
    {
        Fixture f;
        const QString exe = f.build(QStringLiteral("flood"), LoopProgram);
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QVERIFY(f.console->run(f.launch(exe), TextEncoding::Utf8));
        const qsizetype limit = ConsoleText::Limits{}.lines;
        QTRY_VERIFY_WITH_TIMEOUT(f.console->text().droppedCount() > 0, 60000);
        f.console->stop();
        f.waitForEnd(ended);
        QVERIFY(f.console->text().lines().size() <= limit);
        QVERIFY(f.page->output()->document()->blockCount() <= limit + 1);
        const QString dropped = f.page->findChild<QLabel*>(QStringLiteral("ConsoleDropped"))->text();
        QCOMPARE(dropped, QStringLiteral("%1 lignes plus anciennes retirées").arg(f.console->text().droppedCount()));
        // The last line kept is whole: the lines go by whole lines.
        QVERIFY(f.console->text().lines().constFirst().startsWith(QStringLiteral("ligne ")));
    }

    // The run-time library's report of an error is read off the terminal:
    // the page says which error it was, and the error is signalled for the
    // message list with its place.
    void runtimeErrorIsReported()
    {
        Fixture f;
        const QString exe = f.build(QStringLiteral("crash"), CrashProgram,
                                    {QStringLiteral("-Cr"), QStringLiteral("-gl")});
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QSignalSpy errors(f.console.get(), &ConsoleController::runtimeError);
        QVERIFY(f.console->run(f.launch(exe), TextEncoding::Utf8));
        QCOMPARE(f.waitForEnd(ended).exitCode, 201);
        QCOMPARE(errors.size(), 1);
        const auto report = errors.first().first().value<RuntimeErrorReport>();
        QCOMPARE(report.number, 201);
        QVERIFY(!report.frames.isEmpty());
        QCOMPARE(report.frames.first().line, 5);
        QVERIFY(f.pageText().contains(QStringLiteral("Runtime error 201")));
        QVERIFY2(f.pageText().endsWith(runtimeErrorText(f.texts, 201) + u'\n'), qPrintable(f.pageText()));
    }

    // Bad output and bad behaviour: the run still ends, with every byte
    // accounted for.
    void oddProgramsEndCleanly()
    {
        Fixture f;
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);

        // A megabyte without a line end.
        QVERIFY(f.console->run(f.launch(f.build(QStringLiteral("longline"), LongLineProgram)), TextEncoding::Utf8));
        QCOMPARE(f.waitForEnd(ended).exitCode, 0);
        QCOMPARE(f.console->text().text().count(u'x'), 1048576);

        // Binary output: no control character shows but the line end, and
        // bytes that are no UTF-8 show as the replacement character.
        ended.clear();
        QVERIFY(f.console->run(f.launch(f.build(QStringLiteral("binary"), BinaryProgram)), TextEncoding::Utf8));
        QCOMPARE(f.waitForEnd(ended).exitCode, 0);
        const QString binary = f.console->text().text();
        for (const QChar c : binary)
            QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F),
                     qPrintable(QString::number(c.unicode())));
        QVERIFY(binary.contains(QChar(0xFFFD)));
        QVERIFY(binary.contains(QStringLiteral("0123456789:;<=>?@ABC")));
        QVERIFY(binary.contains(QStringLiteral("\nfin\n")));

        // Output closed, still running: the end comes with its exit.
        ended.clear();
        QVERIFY(f.console->run(f.launch(f.build(QStringLiteral("quiet"), ClosedOutputProgram)), TextEncoding::Utf8));
        QCOMPARE(f.waitForEnd(ended).exitCode, 3);
        QVERIFY(f.pageText().startsWith(QStringLiteral("avant\n")));

        // A child left behind: the run ends with its parent, and the child,
        // hung up with the terminal, goes too.
        ended.clear();
        QVERIFY(f.console->run(f.launch(f.build(QStringLiteral("forker"), ForkProgram)), TextEncoding::Utf8));
        const ConsoleEnd end = f.waitForEnd(ended, 10000);
        QCOMPARE(end.exitCode, 0);
        QVERIFY(f.pageText().contains(QStringLiteral("parent sorti")));
        const qint64 child = CompileTest::readFile(f.path(QStringLiteral("child.pid"))).trimmed().toLongLong();
        QVERIFY(child > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
    }

    void windows1252DocumentsOutputDecodes()
    {
        Fixture f;
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QVERIFY(f.console->run(f.launch(f.build(QStringLiteral("accents"), Cp1252Program)), TextEncoding::Windows1252));
        f.waitForEnd(ended);
        QVERIFY2(f.pageText().startsWith(QStringLiteral("élève à Noël\n")), qPrintable(f.pageText()));
    }

    void inputFileAndWorkingFolder()
    {
        Fixture f;
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        CompileTest::writeFile(f.path(QStringLiteral("entree.txt")), "21\n");
        ConsoleLaunch launch = f.launch(f.build(QStringLiteral("prompt"), PromptProgram));
        launch.inputFile = f.path(QStringLiteral("entree.txt"));
        QVERIFY(f.console->run(launch, TextEncoding::Utf8));
        f.waitForEnd(ended);
        // What the file gave is not echoed: the terminal did not read it.
        QVERIFY2(f.pageText().startsWith(QStringLiteral("Entrez un nombre : Le double est 42\n")),
                 qPrintable(f.pageText()));

        ended.clear();
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("ailleurs")));
        launch = f.launch(f.build(QStringLiteral("args"), ArgsProgram));
        launch.workingDir = f.path(QStringLiteral("ailleurs"));
        QVERIFY(f.console->run(launch, TextEncoding::Utf8));
        f.waitForEnd(ended);
        QVERIFY2(f.pageText().contains(QStringLiteral("dossier=") + launch.workingDir), qPrintable(f.pageText()));
    }

    // Nothing runs when the run cannot be what was asked; the reason is said.
    void refusedRuns_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("a working folder that does not exist")
            << "folder" << QStringLiteral("Le dossier de travail n'existe pas : ");
        QTest::newRow("an executable that vanished after the compile")
            << "exe" << QStringLiteral("Le programme n'existe plus : ");
        QTest::newRow("an input file that does not exist")
            << "input" << QStringLiteral("Le fichier d'entrée n'existe pas : ");
    }

    void refusedRuns()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        Fixture f;
        ConsoleLaunch launch = f.launch(f.build(QStringLiteral("prompt"), PromptProgram));
        if (what == QLatin1String("folder"))
            launch.workingDir = f.path(QStringLiteral("absent"));
        else if (what == QLatin1String("exe"))
            QVERIFY(QFile::remove(launch.program));
        else
            launch.inputFile = f.path(QStringLiteral("absent.txt"));
        QVERIFY(!f.console->run(launch, TextEncoding::Utf8));
        QVERIFY(!f.console->isRunning());
        QCOMPARE(f.prompts.asked().size(), 1);
        QCOMPARE(f.prompts.asked().first().kind, ScriptedPrompts::Kind::Error);
        QVERIFY2(f.prompts.asked().first().text.startsWith(message), qPrintable(f.prompts.asked().first().text));
        QVERIFY(f.results.tab != ResultsPane::Tab::Console);
    }

    // Starting a run while one runs asks first; No keeps the run, Yes ends
    // it and starts the new one. Closing the IDE asks the same.
    void anotherRunAsksFirst()
    {
        Fixture f;
        const QString exe = f.build(QStringLiteral("prompt"), PromptProgram);
        QSignalSpy ended(f.console.get(), &ConsoleController::runEnded);
        QVERIFY(f.console->run(f.launch(exe), TextEncoding::Utf8));
        const qint64 first = f.console->process().processId();
        QTRY_VERIFY_WITH_TIMEOUT(f.pageText().endsWith(QStringLiteral("Entrez un nombre : ")), 20000);

        f.prompts.queueAnswer(Prompts::Answer::No);
        QVERIFY(!f.console->run(f.launch(exe), TextEncoding::Utf8));
        QCOMPARE(f.console->process().processId(), first);
        f.prompts.queueAnswer(Prompts::Answer::No);
        QVERIFY(!f.console->closeQuery());
        QVERIFY(f.console->isRunning());

        f.prompts.queueAnswer(Prompts::Answer::Yes);
        QVERIFY(f.console->run(f.launch(exe), TextEncoding::Utf8));
        QVERIFY(processGone(first));
        QVERIFY(f.console->process().processId() != first);
        f.prompts.queueAnswer(Prompts::Answer::Yes);
        QVERIFY(f.console->closeQuery());
        QVERIFY(!f.console->isRunning());
        const QList<ScriptedPrompts::Asked> asked = f.prompts.asked();
        QCOMPARE(asked.size(), 4);
        for (const ScriptedPrompts::Asked& question : asked) {
            QCOMPARE(question.kind, ScriptedPrompts::Kind::YesNo);
            QCOMPARE(question.text, QStringLiteral("Un programme s'exécute dans la fenêtre. L'arrêter ?"));
        }
        QCOMPARE(f.prompts.pendingReplies(), 0);
    }

    // The page brought up to date piece by piece shows exactly the text,
    // also when lines go for their characters rather than their number.
    void pageFollowsTheText_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("characters");
        QTest::newRow("prompt, echo, carriage return over a pending line")
            << QList<QByteArray>{"Entrez : ", "21\r\n", "50%\r", "100%\r\n", "fin"} << 100 << 1000;
        QTest::newRow("more lines than kept in one refresh")
            << QList<QByteArray>{"a\nb\nc\nd\ne\nf\n", "g"} << 3 << 1000;
        QTest::newRow("long lines dropped by their characters")
            << QList<QByteArray>{QByteArray(30, 'x') + '\n', QByteArray(30, 'y') + '\n', QByteArray(30, 'z') + '\n',
                                 "w\n"}
            << 100 << 50;
    }

    void pageFollowsTheText()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, lines);
        QFETCH(int, characters);
        ConsolePage page;
        ConsoleText text(TextEncoding::Utf8, {.lines = lines, .characters = characters, .lineLength = 100});
        page.clear(lines);
        for (const QByteArray& piece : pieces) {
            text.feed(piece);
            page.showText(text);
            QCOMPARE(page.output()->toPlainText(), text.text());
        }
    }
};

QTEST_MAIN(TestConsoleRun)
#include "tst_consolerun.moc"
