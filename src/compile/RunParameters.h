// What a run of the program is given besides the program itself: its
// arguments, the folder it runs in and a file for its standard input. Kept
// per document for the session by the compile command and used by every
// run: in a terminal, in the window's console and under the debugger.
#pragma once

#include <QString>
#include <QStringList>

struct RunParameters {
    QString arguments;  // as typed; split as a shell splits words, never run by one
    QString workingDir; // empty: the program's own folder
    QString inputFile;  // empty: the terminal's keyboard

    // The arguments one by one: blanks separate them, quotes group words,
    // and nothing else of a shell applies ("$(x)" and ";" are characters).
    QStringList argumentList() const;
    // The folder the program runs in: `programDir` when none is given, a
    // relative one taken from `programDir`.
    QString workingDirFor(const QString& programDir) const;
    // The input file as an absolute path (a relative one from the working
    // folder); empty when none is given.
    QString inputFileFor(const QString& programDir) const;

    friend bool operator==(const RunParameters&, const RunParameters&) = default;
};
