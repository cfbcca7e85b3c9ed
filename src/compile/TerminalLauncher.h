// Starts the program that compile-and-run produced inside a terminal
// emulator, so that a console program's output stays on screen until the
// user presses Enter; without any terminal the program is started on its own.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class TerminalLauncher {
public:
    // What the launcher starts: a program and its argv, never a shell line.
    struct Command {
        QString program;
        QStringList arguments;
        friend bool operator==(const Command&, const Command&) = default;
    };

    // The text the wrapper shows once the program has ended.
    static constexpr char16_t PressEnterText[] = u"Appuyez sur Entrée...";

    // `configured` is the user's terminal setting (empty when unset), a
    // program name or path optionally followed by its own arguments;
    // `environment` gives $TERMINAL and the PATH searched for terminals.
    explicit TerminalLauncher(QString configured,
                              QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // The terminal command to use, split into argv: the setting, else
    // $TERMINAL, else x-terminal-emulator, else the first common terminal
    // found on PATH. Empty when there is none.
    QStringList terminal() const;

    // What starts `executable` (an absolute path) in `workingDir`: the
    // terminal with its "run this" option and a small POSIX shell wrapper
    // that changes to the folder, runs the program, then waits for Enter.
    // The folder and the program reach the wrapper as its arguments, so no
    // character of theirs is ever read by a shell. Without a terminal, the
    // program itself with no arguments. With a `reportPath` (a path of the
    // IDE's own), the wrapper also keeps what the program writes to standard
    // error in "<reportPath>.err" and, once the program has ended, writes its
    // exit code to `reportPath` (RunReports reads them).
    // The run parameters: `arguments` reach the program word for word, and
    // `inputFile` (when not empty) is its standard input. Without a
    // terminal, the program itself with its arguments.
    Command commandFor(const QString& executable, const QString& workingDir, const QString& reportPath = {},
                       const QStringList& arguments = {}, const QString& inputFile = {}) const;

    // The wrapper's own argv ("sh", "-c", its script and arguments), which
    // the terminal runs.
    static QStringList wrapperCommand(const QString& executable, const QString& workingDir,
                                      const QString& reportPath = {}, const QStringList& arguments = {},
                                      const QString& inputFile = {});

    // Starts commandFor() detached in `workingDir`; false when the system
    // could not start it.
    bool start(const QString& executable, const QString& workingDir, const QString& reportPath = {},
               const QStringList& arguments = {}, const QString& inputFile = {}) const;

    // The option after which a terminal takes the command to run as separate
    // arguments: "--" for gnome-terminal, "-x" for the terminals whose "-e"
    // takes one string, nothing for those that run their trailing arguments,
    // "-e" for xterm and every other (x-terminal-emulator promises xterm's).
    static QStringList runOptionFor(const QString& terminalProgram);

private:
    QString findOnPath(const QString& name) const;

    QString m_configured;
    QProcessEnvironment m_environment;
};
