#include "documents/RecentFiles.h"

#include "documents/DocumentSlots.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QAction>
#include <QMenu>

namespace {

QAction* itemAt(QMenu& menu, int position)
{
    const QList<QAction*> actions = menu.actions();
    return position < actions.size() ? actions.at(position) : nullptr;
}

QString escapeAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentFiles::RecentFiles(SettingsFile& settings, DocumentSlots& documents, Prompts& prompts, const TextTable& texts,
                         QMenu& fileMenu, LanguageHooks language, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_slots(documents)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_fileMenu(fileMenu)
    , m_language(std::move(language))
{
    connect(itemAt(m_fileMenu, SeparatorPosition + 1), &QAction::triggered, this, &RecentFiles::r0Click);
    for (int n = 1; n <= MaxEntries; ++n)
        connect(itemAt(m_fileMenu, SeparatorPosition + 1 + n), &QAction::triggered, this, [this, n] { r1Click(n); });
}

void RecentFiles::LoadSettings()
{
    m_language.setLanguageFile(m_settings.readString(LanguageSetting));
    rebuildItems();
}

void RecentFiles::rebuildItems()
{
    for (int n = 1; n <= MaxEntries; ++n)
        itemAt(m_fileMenu, SeparatorPosition + 1 + n)->setVisible(false);

    m_list.load(m_settings);
    for (int n = 1; n <= m_list.count(); ++n) {
        QAction* item = itemAt(m_fileMenu, SeparatorPosition + 1 + n);
        item->setText(QStringLiteral("-&%1 ").arg(n) + escapeAmpersands(Paths::ShortPath(m_list.entry(n))));
        item->setVisible(true);
    }
    // With no entry the separator and the clear command keep their state.
    if (m_list.count() > 0) {
        itemAt(m_fileMenu, SeparatorPosition)->setVisible(true);
        QAction* clear = itemAt(m_fileMenu, SeparatorPosition + 1);
        clear->setText(m_texts.value({"erreur", "eff_hist"}));
        clear->setVisible(true);
    }
}

bool RecentFiles::SaveSettings()
{
    QString error;
    const bool ok = m_settings.writeString(LanguageSetting, m_language.languageFile(), &error)
        && m_list.save(m_settings, &error);
    if (!ok)
        m_prompts.error(error);
    return ok;
}

bool RecentFiles::AddRecentFile(const QString& name)
{
    if (!m_list.add(name))
        return true; // nothing to store: the list and the file stay as they are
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
    m_list.clear();
    for (int n = 1; n <= MaxEntries; ++n) {
        QAction* item = itemAt(m_fileMenu, SeparatorPosition + 1 + n);
        item->setText(QString());
        item->setVisible(false);
    }
    itemAt(m_fileMenu, SeparatorPosition + 1)->setVisible(false);
    itemAt(m_fileMenu, SeparatorPosition)->setVisible(false);
    return SaveSettings();
}

void RecentFiles::r0Click()
{
    if (ClearRecentFiles())
        UpdateRecentFiles(m_slots.CurrentFileName());
}

void RecentFiles::r1Click(int n)
{
    emit openRequested(m_list.entry(n));
}
