// Where the unit a `uses` clause names is on disk: its source in one of the
// folders searched (the document's own first, then the compiler's unit
// paths), or only its compiled form. File names are matched without regard
// to case, as the compiler does on Linux.
#pragma once

#include <QString>
#include <QStringList>

namespace UnitFiles {

struct Found {
    QString source;   // the unit's source file; empty when none was found
    QString compiled; // its .ppu, when there is no source but that
};

// The folders to search for a document in `documentFolder` (empty for an
// untitled one): that folder, then each folder of the compiler's unit path
// option (`unitPath`, folders joined by ";"), where a folder ending in "*"
// stands for each of its subfolders.
QStringList searchFolders(const QString& documentFolder, const QString& unitPath);

// The first folder of `folders` that holds `unitName` with the extension
// .pas, .pp or .p (in that order within a folder); else the first that holds
// its .ppu. A dotted name is looked up as written ("System.Math").
Found find(const QString& unitName, const QStringList& folders);

} // namespace UnitFiles
