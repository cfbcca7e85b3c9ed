// The search settings of the running program, filled from the search and
// replace dialogs when the user confirms one and never saved.
#pragma once

#include <QString>

struct SearchState {
    bool Backwards = false;         // the dialog's direction: toward the start
    bool CaseSensitive = false;     // letter case must match
    bool FromCursor = false;        // the dialog's "from the caret" choice
    bool SelectedOnly = false;      // search within the selection only
    bool WholeWords = false;        // whole words only (plain text)
    bool RegularExpression = false; // the search text is a regular expression
    QString SearchText;             // while empty, search next and previous are disabled
    QString SearchHistory;          // up to 10 earlier search texts, most recent first, joined by CR LF
    QString ReplaceText;
    QString ReplaceHistory; // up to 10 earlier replacement texts, joined by CR LF
};
