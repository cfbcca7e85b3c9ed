// What every benchmark case shares: timing, alternating runs of an operation
// and its baseline after one warm-up each, medians, peak memory and the one
// closing line each case prints.
#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace Bench {

inline double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The most memory this process has held at once, in megabytes.
inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux gives kilobytes
}

struct Timings {
    QList<double> operation;
    QList<double> baseline;
};

// One warm-up of each, then `runs` rounds of operation and baseline in turn,
// so that a machine growing busier or quieter weighs on both alike.
inline Timings alternate(int runs, const std::function<void()>& operation, const std::function<void()>& baseline)
{
    operation();
    baseline();
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        timings.operation << timeMs(operation);
        timings.baseline << timeMs(baseline);
    }
    return timings;
}

// The same for steps that time themselves (a step run in another process
// reports its own time): each function returns its milliseconds.
inline Timings alternateTimed(int runs, const std::function<double()>& operation,
                              const std::function<double()>& baseline)
{
    operation();
    baseline();
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        timings.operation << operation();
        timings.baseline << baseline();
    }
    return timings;
}

// "<case>: 212.4 ms vs <baseline> 161.0 ms = 1.32x (median of 7, peak RSS 143 MB)"
inline void printClosingLine(const char* caseName, const QString& baselineName, const Timings& timings)
{
    const double operation = median(timings.operation);
    const double baseline = median(timings.baseline);
    const double ratio = baseline > 0.0 ? operation / baseline : 0.0;
    std::printf("%s: %.1f ms vs %s %.1f ms = %.2fx (median of %d, peak RSS %.0f MB)\n", caseName, operation,
                qPrintable(baselineName), baseline, ratio, static_cast<int>(timings.operation.size()), peakRssMb());
    std::fflush(stdout);
}

// The one argument of a case that takes a large file, as an absolute path;
// empty, after the case's usage line naming the script that makes one, when
// it is missing or no file.
inline QString largeFileArgument(const QStringList& arguments, const char* caseName,
                                 const char* maker = "bench/make-large-pascal.sh")
{
    if (arguments.size() == 1 && QFileInfo(arguments.first()).isFile())
        return QFileInfo(arguments.first()).absoluteFilePath();
    std::fprintf(stderr, "usage: quillforge-bench %s FILE [-n RUNS]   (%s makes one)\n", caseName, maker);
    return QString();
}

} // namespace Bench
