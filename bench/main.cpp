// quillforge-bench: runs one benchmark case, headless, and prints its closing
// line. Usage: quillforge-bench <case> ARGS [-n RUNS]. The cases register
// themselves (BenchCase.h); this file only dispatches.
#include "BenchCase.h"

#include <QApplication>

#include <cstdio>

namespace {

std::vector<BenchCase>& registry()
{
    static std::vector<BenchCase> cases;
    return cases;
}

int usage()
{
    std::fprintf(stderr, "usage: quillforge-bench <case> ARGS [-n RUNS]   (RUNS defaults to 7)\ncases:\n");
    for (const BenchCase& benchCase : benchCases())
        std::fprintf(stderr, "  quillforge-bench %s %s\n", benchCase.name, benchCase.usage);
    return 2;
}

} // namespace

const std::vector<BenchCase>& benchCases()
{
    return registry();
}

BenchRegistration::BenchRegistration(const BenchCase& benchCase)
{
    registry().push_back(benchCase);
}

int main(int argc, char* argv[])
{
    // The cases drive real widgets where the program does; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QStringList arguments = application.arguments().mid(1);
    int runs = 7;
    const qsizetype runsAt = arguments.indexOf(QStringLiteral("-n"));
    if (runsAt >= 0) {
        bool ok = false;
        runs = runsAt + 1 < arguments.size() ? arguments.at(runsAt + 1).toInt(&ok) : 0;
        if (!ok || runs < 1)
            return usage();
        arguments.remove(runsAt, 2);
    }
    if (arguments.isEmpty())
        return usage();

    const QString name = arguments.takeFirst();
    for (const BenchCase& benchCase : benchCases()) {
        if (name == QLatin1String(benchCase.name))
            return benchCase.run(arguments, runs);
    }
    std::fprintf(stderr, "quillforge-bench: unknown case \"%s\"\n", qPrintable(name));
    return usage();
}
