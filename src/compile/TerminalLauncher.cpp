#include "compile/TerminalLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Looked for on PATH, in this order, when neither the setting nor $TERMINAL
// names one.
const QStringList CommonTerminals = {
    QStringLiteral("x-terminal-emulator"),
    QStringLiteral("xterm"),
    QStringLiteral("gnome-terminal"),
    QStringLiteral("konsole"),
    QStringLiteral("xfce4-terminal"),
    QStringLiteral("mate-terminal"),
    QStringLiteral("terminator"),
    QStringLiteral("alacritty"),
    QStringLiteral("kitty"),
    QStringLiteral("foot"),
    QStringLiteral("urxvt"),
    QStringLiteral("uxterm"),
};

// $1 is the folder, $2 the program, $3 (when given) the report's path. The
// text after the run is fixed.
QString wrapperScript(bool report)
{
    // With a report, what the program writes to standard error still reaches
    // the terminal and is also kept in "$3.err"; its exit code goes to
    // "$3.code", renamed to "$3" once both are complete, so that the report
    // appears whole or not at all.
    const QString run = report
        ? QStringLiteral("{ { \"$2\" 2>&1 1>&3 3>&-; echo $? >\"$3.code\"; } | tee -- \"$3.err\" >&2; } 3>&1; "
                         "mv -f -- \"$3.code\" \"$3\" 2>/dev/null")
        : QStringLiteral("\"$2\"");
    return QStringLiteral("cd -- \"$1\" && ") + run + QStringLiteral("; echo; printf '%s' '")
        + QString::fromUtf16(TerminalLauncher::PressEnterText) + QStringLiteral("'; read _");
}

// A run with parameters: $1 the folder, $2 the program, $3 the report's path
// (or empty), $4 the file for its standard input (or empty), then the
// program's own arguments, which reach it word for word as "$@".
QString wrapperScriptWithParameters(bool report)
{
    const QString program = QStringLiteral("\"$p\" \"$@\" <\"$i\"");
    const QString run = report ? QStringLiteral("{ { ") + program
            + QStringLiteral(" 2>&1 1>&3 3>&-; echo $? >\"$r.code\"; } | tee -- \"$r.err\" >&2; } 3>&1; "
                             "mv -f -- \"$r.code\" \"$r\" 2>/dev/null")
                               : program;
    return QStringLiteral("d=$1 p=$2 r=$3 i=${4:-/dev/stdin}; shift 4; cd -- \"$d\" && ") + run
        + QStringLiteral("; echo; printf '%s' '") + QString::fromUtf16(TerminalLauncher::PressEnterText)
        + QStringLiteral("'; read _");
}

} // namespace

TerminalLauncher::TerminalLauncher(QString configured, QProcessEnvironment environment)
    : m_configured(std::move(configured))
    , m_environment(std::move(environment))
{
}

QString TerminalLauncher::findOnPath(const QString& name) const
{
    const QStringList path = m_environment.value(QStringLiteral("PATH"))
                                 .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // An empty list would make findExecutable search the system PATH.
    if (path.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, path);
}

QStringList TerminalLauncher::terminal() const
{
    // The setting and $TERMINAL are commands of their own: a program that may
    // carry arguments, split at blanks with double quotes grouping words, and
    // never run through a shell.
    // An absolute path to an existing program counts as that one program,
    // blanks and all.
    for (const QString& command : {m_configured.trimmed(), m_environment.value(QStringLiteral("TERMINAL")).trimmed()}) {
        if (command.isEmpty())
            continue;
        const QFileInfo whole(command);
        if (whole.isAbsolute() && whole.isFile() && whole.isExecutable())
            return {command};
        QStringList words = QProcess::splitCommand(command);
        if (words.isEmpty())
            continue;
        if (!words.first().contains(QLatin1Char('/'))) {
            const QString found = findOnPath(words.first());
            if (found.isEmpty())
                continue;
            words.first() = found;
        }
        return words;
    }
    for (const QString& name : CommonTerminals) {
        const QString found = findOnPath(name);
        if (!found.isEmpty())
            return {found};
    }
    return {};
}

QStringList TerminalLauncher::runOptionFor(const QString& terminalProgram)
{
    const QString name = QFileInfo(terminalProgram).fileName();
    if (name == QLatin1String("gnome-terminal") || name == QLatin1String("kgx") || name == QLatin1String("ptyxis"))
        return {QStringLiteral("--")};
    if (name == QLatin1String("xfce4-terminal") || name == QLatin1String("mate-terminal")
        || name == QLatin1String("terminator"))
        return {QStringLiteral("-x")};
    if (name == QLatin1String("kitty") || name == QLatin1String("foot"))
        return {};
    return {QStringLiteral("-e")};
}

TerminalLauncher::Command TerminalLauncher::commandFor(const QString& executable, const QString& workingDir,
                                                       const QString& reportPath, const QStringList& arguments,
                                                       const QString& inputFile) const
{
    const QStringList words = terminal();
    if (words.isEmpty())
        return {executable, arguments};
    Command command{words.first(), words.mid(1)};
    command.arguments << runOptionFor(command.program)
                      << wrapperCommand(executable, workingDir, reportPath, arguments, inputFile);
    return command;
}

QStringList TerminalLauncher::wrapperCommand(const QString& executable, const QString& workingDir,
                                             const QString& reportPath, const QStringList& arguments,
                                             const QString& inputFile)
{
    if (!arguments.isEmpty() || !inputFile.isEmpty())
        return QStringList{QStringLiteral("sh"),
                           QStringLiteral("-c"),
                           wrapperScriptWithParameters(!reportPath.isEmpty()),
                           QStringLiteral("sh"),
                           workingDir,
                           executable,
                           reportPath,
                           inputFile}
        + arguments;
    QStringList words{QStringLiteral("sh"), QStringLiteral("-c"), wrapperScript(!reportPath.isEmpty()),
                      QStringLiteral("sh"), workingDir,           executable};
    if (!reportPath.isEmpty())
        words << reportPath;
    return words;
}

bool TerminalLauncher::start(const QString& executable, const QString& workingDir, const QString& reportPath,
                             const QStringList& arguments, const QString& inputFile) const
{
    const Command command = commandFor(executable, workingDir, reportPath, arguments, inputFile);
    return QProcess::startDetached(command.program, command.arguments, workingDir);
}
