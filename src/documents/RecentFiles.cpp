#include "documents/RecentFiles.h"

#include "app/MainForm.h"
#include "documents/FileCommands.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace {

const QString SettingsFileName = QStringLiteral("Quillforge.Ini");

QAction* itemAt(QMenu* menu, int position)
{
    const QList<QAction*> actions = menu->actions();
    return position < actions.size() ? actions.at(position) : nullptr;
}

QString escapeAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentFiles::RecentFiles(TMainForm& window)
    : QObject(&window)
    , m_window(window)
{
    connect(m_window.action("r0"), &QAction::triggered, this, &RecentFiles::r0Click);
    for (int n = 1; n <= MaxEntries; ++n)
        connect(m_window.action(qPrintable(QStringLiteral("r%1").arg(n))), &QAction::triggered, this,
                [this, n] { r1Click(n); });
}

QString RecentFiles::settingsPath(const QString& programDir)
{
    const QFileInfo folder(programDir);
    if (folder.isDir() && folder.isWritable())
        return programDir + SettingsFileName;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/Quillforge/");
    QDir().mkpath(config);
    return config + SettingsFileName;
}

void RecentFiles::LoadSettings()
{
    const IniFile ini(m_window.settingsFile());
    m_window.setLanguageFile(ini.readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QStringLiteral("fr.lang")));
    rebuildItems();
}

void RecentFiles::rebuildItems()
{
    QMenu* menu = m_window.fileMenu();
    for (int n = 1; n <= MaxEntries; ++n)
        itemAt(menu, SeparatorPosition + 1 + n)->setVisible(false);

    const IniFile ini(m_window.settingsFile());
    // A hand-edited count outside 0..9 is brought into that range.
    m_recentCount = std::clamp(ini.readInteger(QStringLiteral("Nombre"), QStringLiteral("total"), 0), 0, MaxEntries);
    for (int n = 1; n <= m_recentCount; ++n) {
        m_entries[n - 1] = ini.readString(QStringLiteral("Recents"), QStringLiteral("r%1").arg(n), QString());
        QAction* item = itemAt(menu, SeparatorPosition + 1 + n);
        item->setText(QStringLiteral("-&%1 ").arg(n) + escapeAmpersands(Paths::ShortPath(m_entries[n - 1])));
        item->setVisible(true);
    }
    // With no entry the separator and the clear command keep their state.
    if (m_recentCount > 0) {
        itemAt(menu, SeparatorPosition)->setVisible(true);
        QAction* clear = itemAt(menu, SeparatorPosition + 1);
        clear->setText(m_window.textTable().value("erreur", "eff_hist"));
        clear->setVisible(true);
    }
    for (int n = m_recentCount + 1; n <= MaxEntries; ++n)
        m_entries[n - 1].clear();
}

bool RecentFiles::SaveSettings()
{
    IniFile ini(m_window.settingsFile());
    QString error;
    bool ok = ini.writeString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), m_window.LanguageFile(), &error)
              && ini.writeInteger(QStringLiteral("Nombre"), QStringLiteral("total"), m_recentCount, &error);
    for (int n = 1; ok && n <= MaxEntries; ++n)
        ok = ini.writeString(QStringLiteral("Recents"), QStringLiteral("r%1").arg(n), m_entries[n - 1], &error);
    if (!ok)
        m_window.prompts().error(error);
    return ok;
}

bool RecentFiles::AddRecentFile(const QString& name)
{
    if (name.isEmpty())
        return true;
    // A path holding a line break cannot be kept in the settings file.
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) || name.contains(QChar(0)))
        return true;
    for (const QString& entry : m_entries)
        if (entry == name)
            return true;
    for (int i = MaxEntries - 1; i > 0; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[0] = name;
    if (m_recentCount < MaxEntries)
        ++m_recentCount;
    return SaveSettings();
}

bool RecentFiles::UpdateRecentFiles(const QString& name)
{
    if (!AddRecentFile(name))
        return false;
    rebuildItems();
    return true;
}

bool RecentFiles::ClearRecentFiles()
{
    QMenu* menu = m_window.fileMenu();
    for (int n = 1; n <= MaxEntries; ++n) {
        m_entries[n - 1].clear();
        QAction* item = itemAt(menu, SeparatorPosition + 1 + n);
        item->setText(QString());
        item->setVisible(false);
    }
    itemAt(menu, SeparatorPosition + 1)->setVisible(false);
    itemAt(menu, SeparatorPosition)->setVisible(false);
    m_recentCount = 0;
    return SaveSettings();
}

void RecentFiles::r0Click()
{
    if (ClearRecentFiles())
        UpdateRecentFiles(m_window.CurrentFileName());
}

void RecentFiles::r1Click(int n)
{
    m_window.fileCommands().OpenGivenFile(m_entries[n - 1]);
}
