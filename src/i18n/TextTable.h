// The replaceable texts that dialogs and messages read when they are shown.
// The main window owns the one instance; only ApplyLanguage writes it, every
// other part of the program reads it by a MessageKey: a section and key that
// the compiler has found among the TextTable rows of LanguageDefaults.
#pragma once

#include "ApplyLanguage.h"
#include "LanguageDefaults.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

class QWidget;

// Never defined: a MessageKey whose section and key no TextTable row of
// LanguageDefaults holds calls it while the program is compiled, which stops
// the build with this name in the compiler's message.
void messageKeyNotInLanguageDefaults();

// The place of one message text in TextTable. Call sites write the section
// and key as literals, `texts.value({"erreur", "info"})`; the lookup runs in
// the compiler, so a misspelt pair is a build error, never an empty message.
// Names are compared exactly, as LanguageDefaults spells them.
class MessageKey {
public:
    consteval MessageKey(const char* section, const char* key)
        : m_index(indexOf(section, key).value_or(TextTableSize))
    {
        if (m_index == TextTableSize)
            messageKeyNotInLanguageDefaults();
    }

    // For code that walks a table of keys, such as LanguageDefaults itself:
    // the key of `section`/`key`, or nothing when it is no TextTable text.
    static constexpr std::optional<MessageKey> find(std::string_view section, std::string_view key)
    {
        const std::optional<std::size_t> index = indexOf(section, key);
        return index ? std::optional<MessageKey>(MessageKey(*index)) : std::nullopt;
    }

    constexpr std::size_t index() const { return m_index; }

private:
    constexpr explicit MessageKey(std::size_t index)
        : m_index(index)
    {
    }

    // Position of `section`/`key` among the TextTable rows.
    static constexpr std::optional<std::size_t> indexOf(std::string_view section, std::string_view key)
    {
        std::size_t index = 0;
        for (const LanguageText& text : LanguageDefaults) {
            if (text.target != TextTarget::TextTable)
                continue;
            if (section == text.section && key == text.key)
                return index;
            ++index;
        }
        return std::nullopt;
    }

    std::size_t m_index;
};

class TextTable {
public:
    static constexpr int MaxLength = 255;

    // The text stored for `key`; empty until the first ApplyLanguage.
    const QString& value(MessageKey key) const { return m_values[key.index()]; }

    // The French text of `key` that LanguageDefaults holds.
    static QString defaultValue(MessageKey key);

    // `text` cut to its first MaxLength characters. A character outside the
    // Basic Multilingual Plane counts as one and is never split.
    static QString cut(const QString& text);

private:
    friend void ApplyLanguage(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                              const QString& programDir, const QString& languageFile);
    void store(std::size_t index, const QString& text) { m_values[index] = cut(text); }

    std::array<QString, TextTableSize> m_values;
};

// `pattern` (a text of the table) with each "%s" replaced by the next of
// `arguments`, in one pass: a text from a language file is never used as a
// format string, and an argument holding "%s" stays as it is.
QString substitute(const QString& pattern, const QStringList& arguments);
