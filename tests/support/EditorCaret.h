// Where an editor's caret stands, read as the tests that follow a jump check it.
#pragma once

#include "documents/SlotEditor.h"

#include <QByteArray>

namespace EditorCaret {

// The editor's bytes from the caret to the end of its line.
inline QByteArray textFromCaret(SlotEditor* editor)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    return editor->utf8Text().mid(position, end - position);
}

// The caret's line, 1-based.
inline int caretLine(SlotEditor* editor)
{
    const long position = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    return int(editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position)) + 1;
}

} // namespace EditorCaret
