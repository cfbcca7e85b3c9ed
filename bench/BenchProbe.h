// The cases that compare the program's editor with the same editor built on
// the system's QScintilla: quillforge-bench-probe (bench/probe/), started with
// the file and the size of the main window's editor, answering one request at
// a time, and the closing line printed when there is nothing to compare with.
#pragma once

#include "BenchSupport.h"
#include "EditorTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSize>

#include <cstdio>
#include <memory>

namespace Bench {

class Probe {
public:
    ~Probe()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }

    // The probe with `path` loaded in an editor of `size`, or none: when this
    // build uses the system's QScintilla itself, or when the probe was not
    // built or does not start (said on the standard error, naming `caseName`).
    static std::unique_ptr<Probe> start(const QString& path, QSize size, const char* caseName)
    {
#ifdef QF_PATCHED_QSCINTILLA
        auto probe = std::make_unique<Probe>();
        const QString program = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("quillforge-bench-probe"));
        if (QFileInfo(program).isExecutable()) {
            probe->m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            probe->m_process.start(program, {path, QString::number(size.width()), QString::number(size.height())});
            if (probe->m_process.waitForStarted() && probe->answer() == "ready")
                return probe;
        }
        std::fprintf(stderr, "quillforge-bench %s: quillforge-bench-probe did not start; timing without it\n",
                     caseName);
#else
        Q_UNUSED(path);
        Q_UNUSED(size);
        Q_UNUSED(caseName);
#endif
        return nullptr;
    }

    double open()
    {
        return request("open").toDouble();
    }
    bool place(EditorTiming::Place place)
    {
        return request(QByteArray("place ") + EditorTiming::placeName(place)) == "ok";
    }
    double keystroke()
    {
        return request("key").toDouble();
    }
    double scroll(int lines)
    {
        return request("scroll " + QByteArray::number(lines)).toDouble();
    }

private:
    QByteArray request(const QByteArray& command)
    {
        m_process.write(command + '\n');
        return answer();
    }
    QByteArray answer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
};

// The closing line of a case timed without the probe, saying why.
inline void printWithoutBaseline(const char* caseName, const QList<double>& times)
{
#ifdef QF_PATCHED_QSCINTILLA
    const char* why = "no system QScintilla to compare with";
#else
    const char* why = "this build uses the system QScintilla";
#endif
    std::printf("%s: %.1f ms (median of %d, peak RSS %.0f MB; %s)\n", caseName, median(times),
                static_cast<int>(times.size()), peakRssMb(), why);
    std::fflush(stdout);
}

// Times `own` and, when the probe answers, `probeStep` in turn, and prints
// the case's closing line; without the probe `own` is timed alone, after the
// same warm-up.
inline void timeAgainstProbe(const char* caseName, bool withProbe, int runs, const std::function<double()>& own,
                             const std::function<double()>& probeStep)
{
    if (withProbe) {
        printClosingLine(caseName, QStringLiteral("system QScintilla"), alternateTimed(runs, own, probeStep));
        return;
    }
    QList<double> times;
    own();
    for (int i = 0; i < runs; ++i)
        times << own();
    printWithoutBaseline(caseName, times);
}

} // namespace Bench
