// The terminal that compile-and-run starts a program in: which one is chosen
// (the setting, $TERMINAL, x-terminal-emulator, the common ones on PATH) and
// the argv it gets, never a shell line.
#include "compile/TerminalLauncher.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Owner read, write and execute: each file written with it can be found and run as a program.
const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
using TestFiles::writeFile;

} // namespace

// Each private slot is a test, and each _data slot supplies the rows of the slot with the same
// name.
class TestTerminalLauncher : public QObject {
    Q_OBJECT

private slots:
    void terminalChoice_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("terminalVariable"); // $TERMINAL
        QTest::addColumn<QStringList>("onPath");       // programs in the PATH folder
        QTest::addColumn<QString>("program");          // expected, relative to the PATH folder when not absolute
        QTest::addColumn<QStringList>("leading");      // expected arguments before the wrapper

        // Most rows put both of these on PATH, so the row's setting or variable decides between
        // candidates that all exist.
        const QStringList common{QStringLiteral("xterm"), QStringLiteral("x-terminal-emulator")};
        // The setting wins even though $TERMINAL names a terminal that is on PATH.
        QTest::newRow("the setting first") << QStringLiteral("konsole") << QStringLiteral("xterm") << common
                                           << QStringLiteral("konsole") << QStringList{QStringLiteral("-e")};
        // The setting is split into words, and the quotes keep "Mono 12" as one argument. Its own
        // arguments come before "-e".
        QTest::newRow("the setting with its own arguments")
            << QStringLiteral("xterm -fa \"Mono 12\"") << QString() << common << QStringLiteral("xterm")
            << QStringList{QStringLiteral("-fa"), QStringLiteral("Mono 12"), QStringLiteral("-e")};
        // The setting's program cannot be found, so the choice falls to $TERMINAL.
        QTest::newRow("a setting not found falls back to $TERMINAL")
            << QStringLiteral("no-such-terminal") << QStringLiteral("xterm") << common << QStringLiteral("xterm")
            << QStringList{QStringLiteral("-e")};
        // xfce4-terminal is given the command after "-x" rather than "-e".
        QTest::newRow("$TERMINAL without a setting")
            << QString() << QStringLiteral("xfce4-terminal")
            << QStringList{QStringLiteral("xfce4-terminal"), QStringLiteral("xterm")}
            << QStringLiteral("xfce4-terminal") << QStringList{QStringLiteral("-x")};
        // With neither a setting nor $TERMINAL, x-terminal-emulator comes before xterm.
        QTest::newRow("x-terminal-emulator before the common ones")
            << QString() << QString() << common << QStringLiteral("x-terminal-emulator")
            << QStringList{QStringLiteral("-e")};
        QTest::newRow("gnome-terminal takes the command after --")
            << QString() << QString() << QStringList{QStringLiteral("gnome-terminal")}
            << QStringLiteral("gnome-terminal") << QStringList{QStringLiteral("--")};
        // With no terminal anywhere, the command is the executable itself with no arguments.
        QTest::newRow("no terminal at all: the program alone")
            << QString() << QString() << QStringList() << QString() << QStringList();
    }

    void terminalChoice()
    {
        QFETCH(QString, setting);
        QFETCH(QString, terminalVariable);
        QFETCH(QStringList, onPath);
        QFETCH(QString, program);
        QFETCH(QStringList, leading);

        QTemporaryDir pathDir;
        QVERIFY(pathDir.isValid());
        for (const QString& name : onPath)
            QVERIFY(writeFile(pathDir.path() + u'/' + name, "#!/bin/sh\n", Executable));
        // A setting naming a program found on PATH, whatever it is called.
        if (!setting.isEmpty() && !setting.startsWith(QLatin1String("no-such")))
            QVERIFY(
                writeFile(pathDir.path() + u'/' + QProcess::splitCommand(setting).first(), "#!/bin/sh\n", Executable));
        // A default-constructed QProcessEnvironment is empty. Only this PATH and any $TERMINAL are
        // seen, so the machine's own terminals stay out.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), pathDir.path());
        if (!terminalVariable.isEmpty())
            environment.insert(QStringLiteral("TERMINAL"), terminalVariable);

        const TerminalLauncher launcher(setting, environment);
        // The blank in the folder name shows the path goes through as a single argument.
        const QString exe = QStringLiteral("/home/me/my work/hello");
        const TerminalLauncher::Command command = launcher.commandFor(exe, QStringLiteral("/home/me/my work/"));
        if (program.isEmpty()) {
            QCOMPARE(command.program, exe);
            QVERIFY(command.arguments.isEmpty());
            return;
        }
        // The chosen terminal comes back as a full path inside the PATH folder.
        QCOMPARE(command.program, pathDir.path() + u'/' + program);
        QCOMPARE(command.arguments.mid(0, leading.size()), leading);
        const QStringList wrapper = command.arguments.mid(leading.size());
        // The wrapper has six arguments: sh, -c, the script, "sh" as the script's $0, the folder
        // and the executable. The script text itself is not compared.
        QCOMPARE(wrapper.size(), 6);
        QCOMPARE(wrapper[0], QStringLiteral("sh"));
        QCOMPARE(wrapper[1], QStringLiteral("-c"));
        QCOMPARE(wrapper.mid(3), (QStringList{QStringLiteral("sh"), QStringLiteral("/home/me/my work/"), exe}));
    }

    void terminalSettingNamingAProgramWithBlanks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A program whose path contains a blank.
        const QString terminal = dir.path() + QStringLiteral("/my terminal");
        QVERIFY(writeFile(terminal, "#!/bin/sh\n", Executable));
        const TerminalLauncher launcher(terminal, QProcessEnvironment());
        // A setting that names an existing file is kept whole rather than split at the blank.
        QCOMPARE(launcher.terminal(), QStringList{terminal});
    }

    // The wrapper the terminal runs, run here by sh itself: the arguments
    // reach the program word for word, the input file is its standard
    // input, and the report still gets the exit code and standard error.
    void wrapperPassesTheRunParameters_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withInput");
        QTest::addColumn<bool>("withReport");
        // A blank, a command substitution, a semicolon, a quote, an empty string and a glob. Each
        // must reach the program unchanged, and the empty one as its own argument.
        const QStringList odd{"deux mots", "$(x)", ";", "l'a", "", "*"};
        QTest::newRow("arguments alone") << odd << false << false;
        QTest::newRow("arguments and an input file") << odd << true << false;
        QTest::newRow("an input file alone, with a report") << QStringList{} << true << true;
        QTest::newRow("arguments with a report") << odd << false << true;
    }

    void wrapperPassesTheRunParameters()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withInput);
        QFETCH(bool, withReport);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.path() + QStringLiteral("/my prog");
        // The program prints each argument in brackets, its working folder and one line read from
        // standard input. It then writes "oops" to standard error and exits with 3.
        QVERIFY(writeFile(program,
                          "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n"
                          "printf 'pwd=%s\\n' \"$(pwd)\"\nread line && printf 'lu=%s\\n' \"$line\"\n"
                          "echo oops >&2\nexit 3\n",
                          Executable));
        const QString input = withInput ? dir.path() + QStringLiteral("/in put.txt") : QString();
        if (withInput)
            QVERIFY(writeFile(input, "du fichier\n"));
        const QString report = withReport ? dir.path() + QStringLiteral("/report") : QString();
        // The result is an argv: its first element is the program to start, and the rest are its
        // arguments.
        const QStringList wrapper = TerminalLauncher::wrapperCommand(program, dir.path(), report, arguments, input);
        QProcess shell;
        shell.start(wrapper.first(), wrapper.mid(1));
        QVERIFY(shell.waitForStarted());
        // The keyboard: a line for the program when it has no file, then
        // Enter for the wrapper's last question.
        shell.write("du clavier\n\n");
        // Closing the channel gives any further read an end of file.
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished(10000));
        QByteArray expected;
        for (const QString& argument : arguments)
            expected += '[' + argument.toUtf8() + "]\n";
        // The working folder must be the one passed to wrapperCommand, compared as encoded bytes.
        expected += "pwd=" + QFile::encodeName(dir.path()) + '\n';
        expected += withInput ? "lu=du fichier\n" : "lu=du clavier\n";
        const QByteArray output = shell.readAllStandardOutput();
        // startsWith leaves room for anything the wrapper prints after the program has ended.
        QVERIFY2(output.startsWith(expected), output.constData());
        if (withReport) {
            // The report holds the exit status 3, with trimmed() removing the line end. The
            // program's standard error goes beside it, in the same name plus ".err".
            QCOMPARE(TestFiles::readFile(report).trimmed(), QByteArray("3"));
            QCOMPARE(TestFiles::readFile(report + QStringLiteral(".err")), QByteArray("oops\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTerminalLauncher)
#include "tst_terminallauncher.moc"
