/*
 * Path helpers that work on plain strings with "/" as separator. The file-name part starts after
 * the last "/", and an extension counts only when its last "." falls inside that part.
 * executableDir and stateHome consult the application and the environment; the string helpers
 * never touch the file system.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

QString executableDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString stateHome()
{
    // An empty or relative XDG_STATE_HOME is ignored and the home fallback is used.
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/state");
}

QString ShortPath(const QString& path)
{
    return path;
}

static qsizetype fileNameStart(const QString& path)
{
    // lastIndexOf gives -1 when there is no "/", so the start is 0 and the whole string is the
    // file name.
    return path.lastIndexOf(QLatin1Char('/')) + 1;
}

QString extensionOf(const QString& path)
{
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // This also covers the case of no dot at all (-1). For "/a.b/c", start is 5 and dot is 2, so
    // the result is empty. For "prog.pas", start is 0 and dot is 4, giving ".pas".
    if (dot < start)
        return QString();
    return path.mid(dot);
}

QString withExtension(const QString& path, const QString& newExtension)
{
    const qsizetype start = fileNameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < start)
        return path + newExtension;
    return path.left(dot) + newExtension;
}

QString fileNameOf(const QString& path)
{
    return path.mid(fileNameStart(path));
}

QString folderOf(const QString& path)
{
    return path.left(fileNameStart(path));
}

} // namespace Paths

bool IsResourceFile(const QString& name)
{
    return Paths::extensionOf(name).compare(QLatin1String(".rc"), Qt::CaseInsensitive) == 0;
}

QString Paths::upperAsciiLetters(QString text)
{
    for (QChar& c : text) {
        // Only a to z are shifted, by the distance from a to A; accented and other letters stay as
        // they are.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}
