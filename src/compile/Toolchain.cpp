#include "compile/Toolchain.h"

#include "compile/RunCaptured.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>

namespace {

struct CompilerAnswers {
    QString version;
    QString processor; // "fpc -iTP"
    QString system;    // "fpc -iTO"
};

QString firstLine(const QByteArray& bytes)
{
    return QString::fromLocal8Bit(bytes).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Starting a compiler three times costs a noticeable fraction of a second,
// and its answers cannot change while the program runs.
CompilerAnswers askCompiler(const QString& fpc)
{
    static QMutex mutex;
    static QHash<QString, CompilerAnswers> answers;
    QMutexLocker lock(&mutex);
    const auto found = answers.constFind(fpc);
    if (found != answers.constEnd())
        return *found;
    CompilerAnswers asked;
    asked.version = firstLine(RunCaptured(fpc, {QStringLiteral("-iV")}));
    if (!asked.version.isEmpty()) {
        asked.processor = firstLine(RunCaptured(fpc, {QStringLiteral("-iTP")}));
        asked.system = firstLine(RunCaptured(fpc, {QStringLiteral("-iTO")}));
    }
    answers.insert(fpc, asked);
    return asked;
}

// The target this program was built for, in the compiler's spelling; used to
// find a compiler under the program's folder before any compiler is asked.
QString builtTarget()
{
#if defined(__x86_64__)
    const QString cpu = QStringLiteral("x86_64");
#elif defined(__i386__)
    const QString cpu = QStringLiteral("i386");
#elif defined(__aarch64__)
    const QString cpu = QStringLiteral("aarch64");
#elif defined(__arm__)
    const QString cpu = QStringLiteral("arm");
#else
    const QString cpu = QSysInfo::buildCpuArchitecture();
#endif
    return cpu + QStringLiteral("-linux");
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString withSlash(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

Toolchain Toolchain::locate(const QString& programDir)
{
    Toolchain toolchain;
    toolchain.programDir = withSlash(programDir);

    // A compiler under the program's folder answers for itself; otherwise the
    // one on PATH says which target the installed units are for.
    const QString ownBin = toolchain.programDir + QStringLiteral("bin/") + builtTarget() + QLatin1Char('/');
    const QString ownFpc = ownBin + QStringLiteral("fpc");
    const bool hasOwnCompiler = isExecutableFile(ownFpc);
    const CompilerAnswers answers = askCompiler(hasOwnCompiler ? ownFpc : QStringLiteral("fpc"));
    toolchain.fpcVersion = answers.version;
    toolchain.target = (!answers.processor.isEmpty() && !answers.system.isEmpty())
        ? answers.processor + QLatin1Char('-') + answers.system
        : builtTarget();

    // The bin folder counts only when it holds the compiler: the program's
    // own build puts the resource compiler front-end in bin/<target>/ too.
    const QString binDir = toolchain.programDir + QStringLiteral("bin/") + toolchain.target + QLatin1Char('/');
    if (isExecutableFile(binDir + QStringLiteral("fpc")))
        toolchain.binDir = Paths::ShortPath(binDir);

    const QString ownUnits = toolchain.programDir + QStringLiteral("units/") + toolchain.target + QLatin1Char('/');
    if (QFileInfo(ownUnits).isDir()) {
        toolchain.unitRoot = ownUnits;
    } else {
        toolchain.unitRoot = findInstalledUnitRoot(systemLibDirs(), toolchain.fpcVersion, toolchain.target);
        if (toolchain.unitRoot.isEmpty())
            toolchain.unitRoot = ownUnits;
    }
    return toolchain;
}

QString Toolchain::findInstalledUnitRoot(const QStringList& libDirs, const QString& version, const QString& target)
{
    if (version.isEmpty() || target.isEmpty())
        return {};
    for (const QString& libDir : libDirs) {
        const QString candidate = withSlash(libDir) + QStringLiteral("fpc/") + version + QStringLiteral("/units/")
            + target + QLatin1Char('/');
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return {};
}

QStringList Toolchain::systemLibDirs()
{
    QStringList dirs;
    // Multiarch folders are named "<cpu>-<kernel>-<abi>", e.g. x86_64-linux-gnu.
    const QStringList multiarch = QDir(QStringLiteral("/usr/lib"))
                                      .entryList({QStringLiteral("*-linux-*")}, QDir::Dirs | QDir::NoDotAndDotDot,
                                                 QDir::Name);
    for (const QString& name : multiarch)
        dirs << QStringLiteral("/usr/lib/") + name + QLatin1Char('/');
    dirs << QStringLiteral("/usr/lib/") << QStringLiteral("/usr/local/lib/");
    return dirs;
}

QString Toolchain::defaultIncPath() const
{
    return Paths::ShortPath(unitRoot + QStringLiteral("rtl/"));
}

QString Toolchain::defaultUnitPath() const
{
    // A list joined by ";" is not one path: each folder goes through
    // ShortPath on its own, the wildcard one as it stands.
    return Paths::ShortPath(unitRoot) + QLatin1Char(';') + Paths::ShortPath(unitRoot + QStringLiteral("rtl/"))
        + QLatin1Char(';') + unitRoot + QLatin1Char('*');
}
