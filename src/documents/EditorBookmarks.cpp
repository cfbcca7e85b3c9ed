/*
 * Sets, clears and finds the numbered bookmarks as Scintilla markers, one marker number per
 * bookmark, each defined once in the constructor. Both toggle and goTo learn where a bookmark
 * stands through line(), which asks the editor for the first line carrying that marker. A toggle
 * always ends by updating the symbol margin.
 */
#include "documents/EditorBookmarks.h"

#include "documents/EditorMarkers.h"
#include "documents/SlotEditor.h"

#include <QColor>

namespace {

using Sci = QsciScintillaBase;

int markerOf(int number)
{
    // With FirstBookmark at 0, bookmark 3 is marker 3.
    return EditorMarker::FirstBookmark + number;
}

bool valid(int number)
{
    return number >= EditorBookmarks::First && number <= EditorBookmarks::Last;
}

} // namespace

EditorBookmarks::EditorBookmarks(SlotEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    for (int number = First; number <= Last; ++number) {
        const int marker = markerOf(number);
        m_editor.SendScintilla(Sci::SCI_MARKERDEFINE, marker, Sci::SC_MARK_BOOKMARK);
        m_editor.SendScintilla(Sci::SCI_MARKERSETFORE, marker, QColor(0, 60, 140));
        m_editor.SendScintilla(Sci::SCI_MARKERSETBACK, marker, QColor(40, 120, 220));
    }
}

bool EditorBookmarks::toggle(int number)
{
    if (!valid(number))
        return false;
    const long caretLine = m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION,
                                                  m_editor.SendScintilla(Sci::SCI_GETCURRENTPOS));
    const bool wasHere = line(number) == caretLine;
    // Deleting every instance first keeps a bookmark on at most one line, so setting it elsewhere
    // moves it.
    m_editor.SendScintilla(Sci::SCI_MARKERDELETEALL, markerOf(number));
    if (!wasHere)
        m_editor.SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(caretLine), markerOf(number));
    m_editor.updateSymbolMargin();
    return !wasHere;
}

bool EditorBookmarks::goTo(int number)
{
    const int at = valid(number) ? line(number) : -1;
    if (at < 0)
        return false;
    // goToLine counts lines from 1, while line() counts from 0.
    m_editor.goToLine(at + 1);
    return true;
}

int EditorBookmarks::line(int number) const
{
    if (!valid(number))
        return -1;
    return int(m_editor.SendScintilla(Sci::SCI_MARKERNEXT, 0L, long(1 << markerOf(number))));
}
