// Reading a language file into the program: the main window's captions,
// hints and tab captions, and the TextTable.
#pragma once

#include "i18n/LanguageDefaults.h"

#include <QString>

#include <span>

class QWidget;
class TextTable;

// One window text's object: the language key, the kind of target and the
// objectName of the object under the main window that shows it.
struct WindowText {
    const char* section = nullptr;
    const char* key = nullptr;
    TextTarget target = TextTarget::TextTable;
    const char* objectName = nullptr;
};

// Reads `programDir` + `languageFile` (programDir ends with "/") and sets
// every text of LanguageDefaults, in table order: a key the file lacks, and
// every key of a missing or unreadable file, gives its French default; a key
// present with an empty value gives the empty text. TextTable entries are cut
// to TextTable::MaxLength characters, main-window texts are set whole.
// A window text goes to the objects of `windowTexts` with its section, key
// and target, found by objectName under `mainWindow`; one that does not
// exist is skipped, and a null `mainWindow` fills only `table`.
void ApplyLanguage(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                   const QString& programDir, const QString& languageFile);
