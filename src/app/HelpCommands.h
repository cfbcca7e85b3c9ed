// The two documentation commands of the Aide menu: the Win32 help file, opened
// with the desktop's handler, and the compiler's HTML documentation, shown in
// the program's own viewer. Missing files are reported through the prompts.
#pragma once

#include <QString>
#include <QStringList>

class Prompts;
class Thtmlform;

namespace HelpCommands {

// Where the compiler's documentation package installs its version folders.
inline const QString InstalledDocumentationRoot = QStringLiteral("/usr/share/doc/fp-docs/");

// `programDir` (ending in "/") followed by "doc/win32.hlp".
QString win32HelpFile(const QString& programDir);

// The contents page of the compiler's documentation: "<programDir>doc/fpctoc.html"
// when it exists, else "<installedRoot><version>/fpctoc.html" of the highest
// version folder that has one; empty when there is none. `tried` receives the
// paths looked at, in order (a placeholder "<version>" when the installed
// root holds no version folder).
QString documentationContents(const QString& programDir, const QString& installedRoot = InstalledDocumentationRoot,
                              QStringList* tried = nullptr);

// F1: opens the Win32 help file with the desktop's handler; a missing file or
// one no program could open is reported, naming the path.
void aidewin321Click(const QString& programDir, Prompts& prompts);

// F2: shows the viewer (raised when already shown) at the top right of the
// primary screen, 20 pixels from its top, and loads the contents page again,
// whatever page was shown. Without any contents page the viewer stays as it
// was and a message names the paths tried.
void Aidefpc1Click(Thtmlform& form, const QString& programDir, Prompts& prompts,
                   const QString& installedRoot = InstalledDocumentationRoot);

} // namespace HelpCommands
