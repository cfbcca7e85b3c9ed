// The 90 replaceable texts that dialogs and messages read when they are
// shown. The main window owns the one instance; only ApplyLanguage writes it,
// every other part of the program reads it by section and key.
#pragma once

#include "ApplyLanguage.h"
#include "LanguageDefaults.h"

#include <QAnyStringView>
#include <QString>

#include <array>

class QWidget;

class TextTable {
public:
    static constexpr int MaxLength = 255;

    // The text stored for `section`/`key` (names compared without regard to
    // case, as in the language file). Empty until the first ApplyLanguage.
    // Asking for a key the table does not hold is a programming error: it
    // asserts, and gives the empty text in a release build.
    QString value(QAnyStringView section, QAnyStringView key) const;

    // `text` cut to its first MaxLength characters. A character outside the
    // Basic Multilingual Plane counts as one and is never split.
    static QString cut(const QString& text);

private:
    friend void ApplyLanguage(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                              const QString& programDir, const QString& languageFile);
    void store(std::size_t index, const QString& text) { m_values[index] = cut(text); }

    std::array<QString, TextTableSize> m_values;
};
