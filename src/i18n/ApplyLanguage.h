// Reading a language file into the program: the main window's captions,
// hints and tab captions, and the TextTable.
#pragma once

#include <QString>

class QWidget;
class TextTable;

// Reads `programDir` + `languageFile` (programDir ends with "/") and sets
// every text of LanguageDefaults, in table order: a key the file lacks, and
// every key of a missing or unreadable file, gives its French default; a key
// present with an empty value gives the empty text. TextTable entries are cut
// to TextTable::MaxLength characters, main-window texts are set whole.
// Main-window objects are found by objectName under `mainWindow`; one that
// does not exist is skipped, and a null `mainWindow` fills only `table`.
void ApplyLanguage(QWidget* mainWindow, TextTable& table, const QString& programDir,
                   const QString& languageFile);
