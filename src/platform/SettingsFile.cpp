/*
 * Turns `Setting` rows into reads and writes of one INI file, after locate picks where that file
 * lives; each call opens the file anew, so a write is seen by the next read.
 */
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SettingsFile::locate(const QString& programDir)
{
    const QString name = QString::fromLatin1(FileName);
    const QFileInfo folder(programDir);
    // `programDir` must already end with "/", as the name is appended without a separator.
    if (folder.isDir() && folder.isWritable())
        return programDir + name;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillforge/");
    QDir().mkpath(config);
    return config + name;
}

QString SettingsFile::readString(const Setting& setting) const
{
    return open().readString(setting.sectionName(), setting.keyName(), setting.defaultText());
}

int SettingsFile::readInteger(const Setting& setting) const
{
    return open().readInteger(setting.sectionName(), setting.keyName(), setting.defaultText().toInt());
}

// The IniFile is held in a local so the write goes through a named object.
bool SettingsFile::writeString(const Setting& setting, const QString& value, QString* errorText)
{
    IniFile file = open();
    return file.writeString(setting.sectionName(), setting.keyName(), value, errorText);
}

bool SettingsFile::writeInteger(const Setting& setting, int value, QString* errorText)
{
    IniFile file = open();
    return file.writeInteger(setting.sectionName(), setting.keyName(), value, errorText);
}
