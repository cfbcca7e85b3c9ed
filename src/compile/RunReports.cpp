/*
 * Hands out report paths run1, run2 and so on in a temporary folder made on the first request. It
 * watches that folder, and on each change reads every complete report, deletes its files, and
 * emits runEnded only for paths still awaited.
 */
#include "compile/RunReports.h"

#include <QDir>
#include <QFile>

RunReports::RunReports(QObject* parent)
    : QObject(parent)
{
    // Any change in the folder triggers a scan of all its files.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &RunReports::scan);
}

QString RunReports::newReport()
{
    if (!m_folder) {
        // QTemporaryDir replaces the X characters with a unique suffix and removes the folder when
        // it is destroyed.
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillforge-runs-XXXXXX"));
        if (m_folder->isValid())
            m_watcher.addPath(m_folder->path());
    }
    if (!m_folder->isValid())
        return {};
    // The counter is incremented first, so the first report is "run1".
    const QString report = m_folder->filePath(QStringLiteral("run%1").arg(++m_count));
    m_waiting.insert(report);
    return report;
}

void RunReports::forget(const QString& report)
{
    m_waiting.remove(report);
}

void RunReports::scan()
{
    const QDir folder(m_folder->path());
    for (const QString& name : folder.entryList(QDir::Files)) {
        // The exit code's file appears under the report's own name last.
        if (name.contains(u'.'))
            continue;
        const QString report = folder.filePath(name);
        QFile codeFile(report);
        QFile errorFile(report + QStringLiteral(".err"));
        bool ok = false;
        const int exitCode = codeFile.open(QIODevice::ReadOnly) ? codeFile.readAll().trimmed().toInt(&ok) : 0;
        const QByteArray errorOutput = errorFile.open(QIODevice::ReadOnly) ? errorFile.readAll() : QByteArray();
        codeFile.close();
        errorFile.close();
        QFile::remove(report);
        QFile::remove(report + QStringLiteral(".err"));
        // A report that is no longer awaited is removed without a signal.
        if (ok && m_waiting.remove(report))
            emit runEnded(report, exitCode, errorOutput);
    }
}
