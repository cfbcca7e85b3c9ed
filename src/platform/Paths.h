// Small path helpers that stand in for the Windows platform's: the program's
// folder, short (8.3) names, and the extension rules of the program.
#pragma once

#include <QString>

namespace Paths {
// Folder of the running executable, ending in "/".
QString executableDir();
// The user's folder for state that outlives a run but is no setting:
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state; without
// a trailing "/".
QString stateHome();
// Linux file systems have no short names: the path comes back unchanged.
QString ShortPath(const QString& path);
// The extension of the file-name part, from its last "." (dot included);
// empty when the file name has no dot. "/a.b/c" has none.
QString extensionOf(const QString& path);
// `path` with the extension of its file-name part replaced by `newExtension`
// (appended when it has none). `newExtension` may be empty (Linux executables).
QString withExtension(const QString& path, const QString& newExtension);
// The file-name part, without folder.
QString fileNameOf(const QString& path);
// The folder part with a trailing "/"; empty for a bare name.
QString folderOf(const QString& path);
// Upper case for the letters a to z only, as the platform compares file
// names and extensions: every other character stays as it is.
QString upperAsciiLetters(QString text);
} // namespace Paths

// True when the extension of `name` is ".rc" in any case of its letters.
bool IsResourceFile(const QString& name);
