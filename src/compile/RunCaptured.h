// The one runner for the outside tools (compiler, resource compiler): starts a
// program without a shell and gives back everything it wrote to its standard
// output and standard error, interleaved as written.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs `program` with `arguments` as its argv and waits, without time-out and
// without processing the caller's events, until it has ended. A bare program
// name is looked up on PATH; a name holding a "/" is used as it stands. The
// child runs in `workingDir` (the caller's current folder when empty), with
// an empty standard input so that a program asking for input never hangs.
// Returns the bytes exactly as the child wrote them; empty when the program
// cannot be started (not found, not executable, missing working folder).
// The exit code is not part of the contract and is not returned.
QByteArray RunCaptured(const QString& program, const QStringList& arguments, const QString& workingDir = {});

// How the "Commande" tab shows an argv: the pieces joined by blanks, each
// piece that holds white space or a quote shown in single quotes (a single
// quote inside is written '\'' as a POSIX shell would read it back).
QString commandText(const QStringList& argv);
