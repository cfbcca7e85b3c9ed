// The conventional options of a Linux program, answered at the program entry
// before any window, splash or application object exists, so that they work
// without a display. Any other first argument is the IDE's own: a file
// offered for opening at start-up.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace CommandLine {

// The text to print before ending with exit code 0 when the first of
// `arguments` (without the program's name) is "--version", "--help" or "-h";
// nothing when the IDE should start. Only the first argument counts, as for
// a file name.
std::optional<QString> conventionalAnswer(const QStringList& arguments);

} // namespace CommandLine
