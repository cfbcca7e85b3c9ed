// QProcess stands in for the pipe-and-poll runner of the Windows platform.
#include "compile/RunCaptured.h"

#include <QProcess>

QByteArray RunCaptured(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);

    // The waits below are synchronous, but a failure to start must end the
    // wait at once rather than leave it pending: note it from the signal too.
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::errorOccurred, [&failedToStart](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failedToStart = true;
    });

    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1) || failedToStart)
        return {};
    // waitForFinished keeps draining the pipe into QProcess's buffer while it
    // waits, so a child writing far more than a pipe holds never blocks.
    process.waitForFinished(-1);
    return process.readAll();
}

static bool needsQuoting(const QString& piece)
{
    if (piece.isEmpty())
        return true;
    for (const QChar c : piece) {
        if (c.isSpace() || c == u'\'' || c == u'"')
            return true;
    }
    return false;
}

QString commandText(const QStringList& argv)
{
    QStringList shown;
    shown.reserve(argv.size());
    for (const QString& piece : argv) {
        if (!needsQuoting(piece)) {
            shown << piece;
            continue;
        }
        QString quoted = piece;
        quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
        shown << QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return shown.join(QLatin1Char(' '));
}
