// The reports the terminal run's wrapper writes when a program ends (its
// exit code, and what it wrote to standard error) in a folder of the IDE's
// own: hands out a report path for each run, notices the report when it
// appears, reads it, removes it and says so. The folder is made at the first
// run, not at start. The compile controller owns it; the folder goes with it.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class RunReports : public QObject {
    Q_OBJECT
public:
    explicit RunReports(QObject* parent = nullptr);

    // The path a new run's wrapper writes its report to (TerminalLauncher);
    // empty when the folder could not be made, and the run is then not followed.
    QString newReport();
    // Stops waiting for `report`: a run whose end no longer matters. Its
    // files are removed when they come.
    void forget(const QString& report);

signals:
    // A run's report is complete. `report` is the path newReport() gave.
    void runEnded(const QString& report, int exitCode, const QByteArray& errorOutput);

private:
    void scan();

    std::unique_ptr<QTemporaryDir> m_folder;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_waiting;
    int m_count = 0;
};
