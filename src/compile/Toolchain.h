// Where the Free Pascal compiler and its run-time units are: the compiler's
// own folders under the program's folder when the program sits in the root
// of a compiler installation, otherwise the compiler installed on the system.
#pragma once

#include <QString>
#include <QStringList>

struct Toolchain {
    QString programDir; // the program's folder, ending in "/"
    // Default of the bin-folder option: "<programDir>bin/<target>/" when that
    // folder holds an "fpc", else empty so that "fpc" is found on PATH.
    QString binDir;
    // "<programDir>units/<target>/" when it exists, else the installed
    // compiler's unit folder; both end in "/". When neither is found it is
    // still "<programDir>units/<target>/", so the defaults keep their form.
    QString unitRoot;
    QString target;     // the compiler's target, "<cpu>-<os>", e.g. "x86_64-linux"
    QString fpcVersion; // as "fpc -iV" gives it; empty when no compiler answered

    // Looks the toolchain up for a program living in `programDir` (with or
    // without its trailing "/"). The compiler's answers are asked once per
    // compiler per process and kept.
    static Toolchain locate(const QString& programDir);

    // The unit folder "<libDir>fpc/<version>/units/<target>/" of the first of
    // `libDirs` (each ending in "/") that has it; empty when none has.
    static QString findInstalledUnitRoot(const QStringList& libDirs, const QString& version, const QString& target);
    // The folders an installed compiler's units are looked for in: each
    // multiarch folder of /usr/lib ("/usr/lib/x86_64-linux-gnu/"), then
    // "/usr/lib/" and "/usr/local/lib/".
    static QStringList systemLibDirs();

    // Defaults of the include-path and unit-path options.
    QString defaultIncPath() const;  // "<unitRoot>rtl/"
    QString defaultUnitPath() const; // "<unitRoot>;<unitRoot>rtl/;<unitRoot>*"
};
