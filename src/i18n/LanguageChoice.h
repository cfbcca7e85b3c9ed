// The language in force: the language file chosen (LanguageFile, a file name
// in the program's folder) and its row of the settings file. The main window
// owns the one instance; the language menu changes it, the settings are read
// into it at start-up, and it is written whenever the recent files are.
#pragma once

#include "platform/SettingsFile.h"

#include <QString>

class LanguageChoice {
public:
    static constexpr Setting FileSetting{"Langue", "LngEnCours", u"fr.lang"};
    static constexpr int MaxLength = 255;

    const QString& file() const { return m_file; }
    // Keeps the name's first MaxLength characters.
    void setFile(const QString& name) { m_file = name.left(MaxLength); }

    // The file stored in `settings` (the default when none is).
    void load(const SettingsFile& settings) { setFile(settings.readString(FileSetting)); }
    // False with `errorText` set when the settings file cannot be written.
    bool save(SettingsFile& settings, QString* errorText = nullptr) const
    {
        return settings.writeString(FileSetting, m_file, errorText);
    }

private:
    QString m_file = QString::fromUtf16(FileSetting.defaultValue);
};
