// The numbers of the markers a SlotEditor carries, in one table: whoever
// places a marker takes its number from here, and the symbol margin shows the
// rows marked for it. Scintilla has 32 markers; 25 to 31 belong to the fold
// margin.
#pragma once

namespace EditorMarker {
enum : int {
    FirstBookmark = 0,    // bookmark n is FirstBookmark + n, n from 1 to 9
    CompilerError = 10,   // MessageMarks
    CompilerWarning = 11, // MessageMarks
    CompilerNote = 12,    // MessageMarks
    Breakpoint = 13,      // the debugger's breakpoints
    CurrentLine = 14,     // the line a debugged program stands on
    EditedLine = 24,      // invisible: lines edited and not trimmed yet
};
} // namespace EditorMarker

struct EditorMarkerRow {
    int first;
    int count; // the numbers first .. first + count - 1
    bool inSymbolMargin;
};

inline constexpr EditorMarkerRow EditorMarkerTable[] = {
    // Bookmarks 1 to 9 (EditorBookmarks); 0 stays unused.
    {EditorMarker::FirstBookmark, 10, true},  {EditorMarker::CompilerError, 1, true},
    {EditorMarker::CompilerWarning, 1, true}, {EditorMarker::CompilerNote, 1, true},
    {EditorMarker::Breakpoint, 1, true},      {EditorMarker::CurrentLine, 1, true},
    {EditorMarker::EditedLine, 1, false},
};

// The mask of the markers margin 1 shows.
constexpr int symbolMarginMarkers()
{
    int mask = 0;
    for (const EditorMarkerRow& row : EditorMarkerTable) {
        for (int marker = row.first; row.inSymbolMargin && marker < row.first + row.count; ++marker)
            mask |= 1 << marker;
    }
    return mask;
}

namespace EditorMarkerChecks {
constexpr bool rowsApart()
{
    int used = 0;
    for (const EditorMarkerRow& row : EditorMarkerTable) {
        for (int marker = row.first; marker < row.first + row.count; ++marker) {
            if (marker < 0 || marker >= 25 || (used & (1 << marker)) != 0)
                return false;
            used |= 1 << marker;
        }
    }
    return true;
}
static_assert(rowsApart(), "each marker number has one use, below the fold margin's");
} // namespace EditorMarkerChecks
