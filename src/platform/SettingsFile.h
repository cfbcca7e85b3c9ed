// The settings file, "Quillforge.Ini": where it lives and typed access to its
// keys. Each part of the program declares the keys it reads beside the code
// that reads them, as `Setting` rows (section, key, default); this class is
// the one owner of the file's location. Every read and write opens the file
// anew, so nothing is cached between operations.
#pragma once

#include "platform/IniFile.h"

#include <QString>

struct Setting {
    const char* section;
    const char* key;
    const char16_t* defaultValue; // as written in the file; "0" for a number

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    QString defaultText() const { return QString::fromUtf16(defaultValue); }
};

class SettingsFile {
public:
    static constexpr char FileName[] = "Quillforge.Ini";

    // "Quillforge.Ini" in `programDir` (which ends with "/") when that folder
    // is writable, else in the per-user configuration folder
    // (~/.config/Quillforge/), which is created when missing.
    static QString locate(const QString& programDir);

    explicit SettingsFile(QString path)
        : m_path(std::move(path))
    {
    }

    const QString& path() const { return m_path; }
    // The file as it is on disk now, for reading or writing several keys.
    IniFile open() const { return IniFile(m_path); }

    QString readString(const Setting& setting) const;
    // The value as a whole number; the default when it is none.
    int readInteger(const Setting& setting) const;
    // False with `errorText` set when the file cannot be written.
    bool writeString(const Setting& setting, const QString& value, QString* errorText = nullptr);
    bool writeInteger(const Setting& setting, int value, QString* errorText = nullptr);

private:
    QString m_path;
};
