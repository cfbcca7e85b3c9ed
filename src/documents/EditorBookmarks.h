// The numbered bookmarks of one SlotEditor, which owns them: bookmark n
// (1 to 9) is marker EditorMarker::FirstBookmark + n on one line, drawn as
// a ribbon in the symbol margin. The editor moves a marker with its line
// through every edit; loading a document clears them.
#pragma once

#include <QObject>

class SlotEditor;

class EditorBookmarks : public QObject {
    Q_OBJECT
public:
    static constexpr int First = 1;
    static constexpr int Last = 9;

    explicit EditorBookmarks(SlotEditor& editor);

    // Sets bookmark `number` on the caret's line, moving it from wherever it
    // was, or clears it when it is on that line already. Returns whether it
    // is set now.
    bool toggle(int number);
    // Moves the caret to the start of the bookmark's line; false when it is
    // not set.
    bool goTo(int number);
    // The 0-based line of the bookmark, -1 when it is not set.
    int line(int number) const;

private:
    SlotEditor& m_editor;
};
