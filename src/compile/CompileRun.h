// The compilation subsystem: the compiler toolchain and its options, the one
// child-process runner, the compile command's work without its window, the
// compiler messages and the resource compiler. This file holds the compile
// command's work: from a document's path and the live options to the
// compiler's output and the text the message list shows. The window shows
// the result; nothing here touches a widget.
#pragma once

#include "compile/CompilerOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class CompileOutcome {
    NoFile,        // the name is empty: the window says there is nothing to compile
    SettingsFile,  // an ".ini" file: nothing is done and nothing is said
    Resource,      // an ".rc" script: the caller runs CompileResource in sourceDir
    ExeLocked,     // the previous executable exists and cannot be deleted
    FolderMissing, // the document's folder does not exist ("Fichier introuvable")
    Compiled,      // the compiler was run (or could not be started: empty output)
};

struct CompileRunResult {
    CompileOutcome kind = CompileOutcome::NoFile;
    QString sourceDir;     // the document's folder, ending in "/"
    QString exeName;       // the executable's file name, without folder
    QString exePath;       // sourceDir + exeName
    QStringList arguments; // argv, the compiler first
    QString commandText;   // what the "Commande" tab shows
    QByteArray output;     // the compiler's output as it wrote it
    qint64 exeSize = 0;    // the executable's size after the run, 0 when absent
    // The message list's text: the output decoded, then the size line
    // "File size : <n> octets" and a line break.
    QString messagesText;
};

// The executable's file name for the document `fileName`: its file name with
// the extension dropped (Linux executables have none). When that would name
// the document itself or nothing at all (no extension, or a name that is
// only an extension such as ".profile"), ".out" is appended to the file name
// instead, so that the document is never deleted or overwritten.
QString executableNameFor(const QString& fileName);

// The compile command up to the compiler's output, for the document stored at
// `fileName` (a relative name is taken from the current folder). Deletes the
// previous executable first, runs the compiler in the document's folder with
// the options as they stand, and afterwards deletes the files the compiler
// leaves for this program beside it (<base>.ow, <base>.owr, <base>.o), never
// the document itself. The document and the executable are given to the
// compiler relative to that folder ("./name"), so that no name is read as a
// switch and the compiler's linker copes with any character in the folder.
// `extraSwitches` go after the options' own switches (a debug build's).
CompileRunResult compileRun(const QString& fileName, const CompilerOptions& options,
                            const QStringList& extraSwitches = {});

// True for a settings file (".ini" in any case), which the compile command
// leaves alone.
bool IsSettingsFile(const QString& fileName);

// The size in bytes of the file at `path`; 0 when there is no such file.
qint64 ExeFileSize(const QString& path);
