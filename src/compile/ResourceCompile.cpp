/*
 * Runs the resource compiler found under the program folder on a script and turns what it printed
 * into the report that the results show.
 */
#include "compile/ResourceCompile.h"

#include "compile/RunCaptured.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

QString resourceReport(const QString& output, const QString& scriptPath)
{
    // Output longer or shorter than ResourceBannerLength is shown from past its first
    // ResourceBannerLength characters; output of exactly that length gets a success text naming
    // the script and its .res file.
    if (output.size() != ResourceBannerLength)
        return output.mid(ResourceBannerLength);
    return QStringLiteral(" File ") + scriptPath + QStringLiteral(" successfully compiled, \r\n")
        + Paths::fileNameOf(Paths::withExtension(scriptPath, QStringLiteral(".res")))
        + QStringLiteral(" successfully created.");
}

ResourceResult CompileResource(const QString& programDir, const QString& target, const QString& scriptPath)
{
    QString folder = Paths::ShortPath(programDir);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // An absolute path starts with "/", so a script named "-x.rc" is never
    // taken for a switch.
    const QString script = QFileInfo(scriptPath).absoluteFilePath();

    ResourceResult result;
    // The compiler lies at bin/<target>/brcc32 under the program folder, and the script's own
    // folder is the working folder.
    result.arguments << folder + QStringLiteral("bin/") + target + QStringLiteral("/brcc32")
                     << Paths::ShortPath(script);
    result.commandText = commandText(result.arguments);
    result.output = RunCaptured(result.arguments.first(), result.arguments.mid(1), Paths::folderOf(script));
    result.report = resourceReport(TextCodec::decode(result.output).text, scriptPath);
    return result;
}
