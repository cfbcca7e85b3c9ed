// Small helpers shared by the compilation tests: files on disk and the
// installed compiler's own answers, asked directly.
#pragma once

#include "support/TestFiles.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace CompileTest {

using TestFiles::readFile;
using TestFiles::writeFile;

// The names in `dir`, hidden ones included, sorted.
inline QStringList entriesOf(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every path under `root` (files and folders), relative to it.
inline QStringList treeOf(const QString& root)
{
    QStringList paths;
    const QDir base(root);
    const QStringList names = entriesOf(root);
    for (const QString& name : names) {
        const QString path = base.filePath(name);
        paths << name;
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
            for (const QString& inner : treeOf(path))
                paths << name + u'/' + inner;
        }
    }
    return paths;
}

inline QString askFpc(const QString& option)
{
    QProcess fpc;
    fpc.start(QStringLiteral("fpc"), {option});
    fpc.waitForFinished(-1);
    return QString::fromLocal8Bit(fpc.readAllStandardOutput()).trimmed();
}

// "<cpu>-<os>" as the installed compiler gives it.
inline QString fpcTarget()
{
    return askFpc(QStringLiteral("-iTP")) + u'-' + askFpc(QStringLiteral("-iTO"));
}

// A program that needs the run-time units of the default unit path.
inline QByteArray goodProgram()
{
    return "program hello;\n"
           "uses sysutils, classes, strutils, math, crt;\n"
           "var list: TStringList;\n"
           "begin\n"
           "  list := TStringList.Create;\n"
           "  list.Add(ReverseString('olleh'));\n"
           "  writeln(list[0], ' ', Max(2, 3), ' ', IntToStr(42));\n"
           "  list.Free;\n"
           "end.\n";
}

} // namespace CompileTest
