// The compiler's output as the message list shows it, the jump from a
// message line to the place in the active document that it names, the walk
// from message to message, and the marks messages give the document's lines.
#pragma once

#include "documents/MessageMark.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The compiler's output as text, each line on its own: UTF-8 when the line is
// valid UTF-8, otherwise Windows-1252, so that one stray byte (the compiler
// quotes the bytes it rejects) does not turn every other line, file names
// included, into Windows-1252.
QString decodeCompilerOutput(const QByteArray& output);

// The lines of `text`: CR LF, a lone CR and a lone LF each end a line; a
// break at the very end adds no empty line; two breaks in a row give an
// empty line. The empty text has no lines.
QStringList splitOutputLines(const QString& text);

// Where a message sends the caret, as the compiler counts: line and column
// start at 1, and the column counts the bytes of the line as stored on disk.
// The numbers are the message's own: the editor brings a line or column
// beyond the text (or below 1) back inside it.
struct MessageTarget {
    int line = 0;
    int column = 0;
    friend bool operator==(const MessageTarget&, const MessageTarget&) = default;
};

// The place named by a message line of the form "name(line,column) text" when
// `name` is the active document's file name (`activeFileName`, a full path,
// is taken without its folder; letters a to z compare without regard to
// case, nothing else does). Only the first "(" of the line counts; a line
// whose closing ")" or "," is found only at its last character or not at all,
// or whose numbers are not decimal integers, names no place.
std::optional<MessageTarget> parseMessageTarget(const QString& line, const QString& activeFileName);

// The byte column in the editor's text of line `lineNumber` (whose text, as
// the editor holds it, is `lineText`) for the compiler's `column`, which
// counts that line's bytes as stored on disk in `encoding`: a UTF-8
// byte-order mark counts in the first line's columns, and one byte of a
// Windows-1252 file is one character, which may take several bytes in the
// editor. Columns below 1 are returned unchanged.
int editorByteColumn(const QString& lineText, int column, int lineNumber, TextEncoding encoding);

// The kind of a message line ("name(line,column) Kind: text"): Error or
// Fatal is an error, Warning a warning, Note or Hint a note; nothing for any
// other line.
std::optional<MarkKind> messageKind(const QString& line);

// The marks of the active document: one for each error, warning or note
// that parseMessageTarget finds on `activeFileName`, on the line it names,
// with the message line as its text, in the list's order.
QList<MessageMark> messageMarks(const QStringList& lines, const QString& activeFileName);

enum class WalkDirection { Next, Previous };

// The row after (or before) `current` of the message list `lines` whose
// message parseMessageTarget finds on `activeFileName`: the next message a
// double-click would act on. `current` is -1 before the first row. Nothing
// when there is none that way: the walk does not wrap around.
std::optional<int> nextMessageRow(const QStringList& lines, int current, WalkDirection direction,
                                  const QString& activeFileName);
// The same walk over the rows for which `jumpable` holds.
std::optional<int> nextMessageRow(const QStringList& lines, int current, WalkDirection direction,
                                  const std::function<bool(const QString&)>& jumpable);
