// What a user sees of an editor's text, gathered the same way from the
// program's editor and from layout-reference (the same editor built on the
// system's QScintilla), so that tst_longlines can compare the two: where the
// editor puts every position of the text, and the pixels of its text area
// scrolled to given horizontal offsets.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QDataStream>
#include <QImage>
#include <QList>
#include <QPoint>

struct EditorLook {
    QList<QPoint> positions; // x and y of each byte position, the end of the text included
    QList<QImage> views;     // the text area at each offset asked for

    friend QDataStream& operator<<(QDataStream& out, const EditorLook& look)
    {
        return out << look.positions << look.views;
    }
    friend QDataStream& operator>>(QDataStream& in, EditorLook& look) { return in >> look.positions >> look.views; }

    // Hides the caret and the horizontal scroll bar of a new editor, so that
    // the pixels depend neither on where the caret was left nor on the widths
    // of the lines seen so far. Done before anything is laid out: a change of
    // the editor's look makes it lay out every line again, which would hide
    // how the lines came to be laid out.
    static void prepare(QsciScintilla& editor)
    {
        editor.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
        editor.SendScintilla(QsciScintillaBase::SCI_SETHSCROLLBAR, 0UL);
    }

    // Nothing selected and the caret at the start, then the look of the shown
    // editor at each of `xOffsets`, from the first line. The lines on screen
    // are painted first, which styles them as a user sees them.
    static EditorLook of(QsciScintilla& editor, const QList<int>& xOffsets)
    {
        editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0UL);
        editor.repaint();
        EditorLook look;
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        look.positions.reserve(length + 1);
        for (long position = 0; position <= length; ++position) {
            const auto at = static_cast<unsigned long>(position);
            look.positions.append(
                QPoint(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(at))),
                       int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(at)))));
        }
        for (const int xOffset : xOffsets) {
            editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(xOffset));
            look.views.append(editor.viewport()->grab().toImage());
        }
        return look;
    }
};
