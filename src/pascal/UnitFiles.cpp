/*
 * Builds the list of folders to search for units and finds a unit's file in them. searchFolders
 * puts the document's folder first and expands each unit path entry ending in "*" into its
 * subfolders, sorted by name. find lists each folder's files once, matches names without regard to
 * case, stops at the first source, and keeps the first .ppu seen before it.
 */
#include "pascal/UnitFiles.h"

#include <QDir>

namespace UnitFiles {

namespace {

// The entry of `folder` named `name` in any case; empty when none.
QString entryOf(const QDir& folder, const QStringList& entries, const QString& name)
{
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

} // namespace

QStringList searchFolders(const QString& documentFolder, const QString& unitPath)
{
    QStringList folders;
    if (!documentFolder.isEmpty())
        folders << documentFolder;
    // Entries are trimmed after splitting, so an entry of only spaces still adds an empty path,
    // which find skips.
    for (QString path : unitPath.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        path = path.trimmed();
        if (!path.endsWith(QLatin1Char('*'))) {
            folders << path;
            continue;
        }
        // A base folder that does not exist lists no subfolders, so its "*" entry adds nothing.
        path.chop(1);
        const QDir base(path);
        for (const QString& sub : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders << base.filePath(sub);
    }
    return folders;
}

Found find(const QString& unitName, const QStringList& folders)
{
    Found found;
    if (unitName.isEmpty())
        return found;
    for (const QString& path : folders) {
        if (path.isEmpty())
            continue;
        const QDir folder(path);
        const QStringList entries = folder.entryList(QDir::Files);
        for (const char* extension : {".pas", ".pp", ".p"}) {
            const QString source = entryOf(folder, entries, unitName + QLatin1String(extension));
            if (!source.isEmpty()) {
                found.source = source;
                // A source in a later folder wins over a .ppu found in an earlier one, so the
                // compiled name is dropped.
                found.compiled.clear();
                return found;
            }
        }
        if (found.compiled.isEmpty())
            found.compiled = entryOf(folder, entries, unitName + QStringLiteral(".ppu"));
    }
    return found;
}

} // namespace UnitFiles
