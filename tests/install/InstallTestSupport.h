// Running the outside tools the install tests check the build with (cmake,
// cpack, dpkg-deb, lintian, ...): a program and its argv, its merged output
// and how it ended.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace InstallTest {

struct Finished {
    bool ended = false;
    int exitCode = -1;
    QString output; // standard output and error, merged
};

inline Finished runTool(const QString& program, const QStringList& arguments, int timeoutMs = 240000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished result;
    result.ended = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!result.ended)
        process.kill();
    result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// What a failed check shows of a run.
inline QString describe(const QString& what, const Finished& run)
{
    return QStringLiteral("%1 (ended %2, exit code %3):\n%4")
        .arg(what)
        .arg(run.ended ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(run.exitCode)
        .arg(run.output);
}

} // namespace InstallTest
