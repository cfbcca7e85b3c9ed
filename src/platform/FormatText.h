// The platform's text formatting for messages whose pattern comes from a
// language file: the conversions of the Windows platform's Format function
// that take a string, so that a translator's pattern behaves as it would
// there, and is never handed to a C formatting function.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// `pattern` with its conversions filled from `arguments`: "%s" takes the
// next argument, "%n:s" argument n (and the next "%s" the one after it), "-"
// aligns left within a width ("%-10s", "%10s"), ".n" keeps at most n
// characters, and "%%" stands for "%". Arguments left over are ignored.
// Nothing when the pattern is not well formed, asks for an argument it is not
// given, or for one that is not a string (such as "%d" or a "*" width).
std::optional<QString> formatText(const QString& pattern, const QStringList& arguments);
