/*
 * Turns the typed run parameters into what a run needs. argumentList splits the text into words
 * with a small state machine that tracks the quote mode. The two path methods resolve the working
 * folder against the program's folder, and the input file against that working folder.
 */
#include "compile/RunParameters.h"

#include <QDir>

QStringList RunParameters::argumentList() const
{
    // A shell's quoting, none of its expansions: outside quotes a backslash
    // keeps the next character and blanks separate words; single quotes keep
    // everything up to the next one; in double quotes a backslash keeps only
    // '"', '\\', '$' and '`'.
    QStringList words;
    QString word;
    // A quote marks the word as started, so "''" yields an empty word.
    bool inWord = false;
    enum class Quote { None, Single, Double } quote = Quote::None;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QChar c = arguments[i];
        switch (quote) {
        case Quote::Single:
            if (c == u'\'')
                quote = Quote::None;
            else
                word += c;
            continue;
        case Quote::Double:
            if (c == u'"') {
                quote = Quote::None;
            } else if (c == u'\\' && i + 1 < arguments.size() && QStringView(u"\"\\$`").contains(arguments[i + 1])) {
                word += arguments[++i];
            } else {
                word += c;
            }
            continue;
        case Quote::None:
            break;
        }
        // Only space, tab and newline separate words, so `a 'b c' "d\"e"` gives a, b c and d"e.
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        // A backslash at the very end has no next character and is kept as itself.
        inWord = true;
        if (c == u'\'')
            quote = Quote::Single;
        else if (c == u'"')
            quote = Quote::Double;
        else if (c == u'\\' && i + 1 < arguments.size())
            word += arguments[++i];
        else
            word += c;
    }
    if (inWord)
        words << word;
    return words;
}

QString RunParameters::workingDirFor(const QString& programDir) const
{
    if (workingDir.trimmed().isEmpty())
        return programDir;
    // A relative folder is taken from programDir and an absolute one kept as it is.
    return QDir::cleanPath(QDir(programDir).absoluteFilePath(workingDir.trimmed()));
}

QString RunParameters::inputFileFor(const QString& programDir) const
{
    if (inputFile.trimmed().isEmpty())
        return {};
    // With programDir "/p", workingDir "data" and inputFile "in.txt", the result is
    // "/p/data/in.txt".
    return QDir::cleanPath(QDir(workingDirFor(programDir)).absoluteFilePath(inputFile.trimmed()));
}
