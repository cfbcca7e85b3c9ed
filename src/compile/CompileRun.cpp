#include "compile/CompileRun.h"

#include "compile/CompilerMessages.h"
#include "compile/RunCaptured.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool somethingAt(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString executableNameFor(const QString& fileName)
{
    const QString name = Paths::fileNameOf(fileName);
    const QString base = Paths::withExtension(name, QString());
    if (base.isEmpty() || base == name)
        return name + QStringLiteral(".out");
    return base;
}

bool IsSettingsFile(const QString& fileName)
{
    return Paths::upperAsciiLetters(Paths::extensionOf(fileName)) == QLatin1String(".INI");
}

qint64 ExeFileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

CompileRunResult compileRun(const QString& fileName, const CompilerOptions& options, const QStringList& extraSwitches)
{
    CompileRunResult result;
    if (fileName.isEmpty())
        return result;

    const QString source = QFileInfo(fileName).absoluteFilePath();
    result.sourceDir = Paths::folderOf(source);

    if (IsResourceFile(source)) {
        result.kind = CompileOutcome::Resource;
        return result;
    }
    if (IsSettingsFile(source)) {
        result.kind = CompileOutcome::SettingsFile;
        return result;
    }

    result.exeName = executableNameFor(source);
    result.exePath = Paths::ShortPath(result.sourceDir) + result.exeName;

    // A failed compilation must leave no executable behind, so the previous
    // one goes first; one that cannot go (a folder of that name, a file the
    // system refuses to delete) stops the command.
    if (somethingAt(result.exePath) && !QFile::remove(result.exePath)) {
        result.kind = CompileOutcome::ExeLocked;
        return result;
    }

    if (!QFileInfo(result.sourceDir).isDir()) {
        result.kind = CompileOutcome::FolderMissing;
        return result;
    }

    const QString sourceName = Paths::fileNameOf(source);
    result.arguments << Paths::ShortPath(options.text(u"binpath")) + QStringLiteral("fpc")
                     << QStringLiteral("./") + Paths::ShortPath(sourceName) << QStringLiteral("-o./") + result.exeName;
    result.arguments << options.switchArguments() << extraSwitches;
    result.commandText = commandText(result.arguments);

    result.kind = CompileOutcome::Compiled;
    result.output = RunCaptured(result.arguments.first(), result.arguments.mid(1), result.sourceDir);
    result.exeSize = ExeFileSize(result.exePath);
    result.messagesText = decodeCompilerOutput(result.output) + QStringLiteral("File size : ")
        + QString::number(result.exeSize) + QStringLiteral(" octets\n");

    // What the compiler leaves for this program: named after the document
    // without its extension, beside it. Anything else in the folder, and the
    // document itself whatever its name, stays.
    const QString base = Paths::withExtension(sourceName, QString());
    if (!base.isEmpty()) {
        for (const char* leftover : {".ow", ".owr", ".o"}) {
            const QString path = result.sourceDir + base + QLatin1String(leftover);
            if (path != source)
                QFile::remove(path);
        }
    }
    return result;
}
