/*
 * Caches each switch as a bool, read from the settings file through the PreferenceRows table and
 * indexed by the enum. Any nonzero stored integer counts as on. reload and setValue keep the cache
 * in step and emit changed only for switches whose value actually moved.
 */
#include "platform/Preferences.h"

Preferences::Preferences(SettingsFile& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
    for (const PreferenceRow& row : PreferenceRows)
        m_values[std::size_t(row.id)] = m_settings.readInteger(row.setting) != 0;
}

void Preferences::reload()
{
    for (const PreferenceRow& row : PreferenceRows) {
        const bool on = m_settings.readInteger(row.setting) != 0;
        bool& value = m_values[std::size_t(row.id)];
        if (value != on) {
            value = on;
            emit changed(row.id, on);
        }
    }
}

bool Preferences::setValue(Preference id, bool on, QString* errorText)
{
    const PreferenceRow& row = PreferenceRows[std::size_t(id)];
    // The file is written before the cache is touched, so on failure neither the cached value nor
    // any signal changes.
    if (!m_settings.writeInteger(row.setting, on ? 1 : 0, errorText))
        return false;
    bool& value = m_values[std::size_t(id)];
    if (value != on) {
        value = on;
        emit changed(id, on);
    }
    return true;
}
