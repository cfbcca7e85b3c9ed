/*
 * Keeps the File menu's recent items in step with a RecentList and stores that list, together with
 * the language in force, whenever it changes. The constructor connects the clear command and each
 * of the nine file items. rebuildItems reloads the list from the settings file before it relabels
 * the items, so the menu shows what is stored. Adding saves only when the list really changed,
 * updating adds and then rebuilds, and clearing hides the items and then saves the empty list.
 * Choosing an item only emits openRequested with its path.
 */
#include "documents/RecentFiles.h"

#include "documents/DocumentSlots.h"
#include "i18n/LanguageChoice.h"
#include "i18n/TextTable.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QAction>

namespace {

QString escapeAmpersands(QString text)
{
    // A single '&' in a menu text marks the shortcut letter; doubled, it is shown as it is, so
    // "A&B.pas" keeps its ampersand.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RecentFiles::RecentFiles(SettingsFile& settings, const LanguageChoice& language, DocumentSlots& documents,
                         Prompts& prompts, const TextTable& texts, const Items& items, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_language(language)
    , m_slots(documents)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_items(items)
{
    connect(m_items.clear, &QAction::triggered, this, &RecentFiles::r0Click);
    // Each lambda captures its own n, so item n reports the 1-based index of the entry it shows.
    for (int n = 1; n <= MaxEntries; ++n)
        connect(fileItem(n), &QAction::triggered, this, [this, n] { r1Click(n); });
}

QAction* RecentFiles::fileItem(int n) const
{
    // n is 1-based: n = 1 gives files[0]; it must lie in 1..MaxEntries.
    return m_items.files[std::size_t(n - 1)];
}

void RecentFiles::LoadSettings()
{
    rebuildItems();
}

void RecentFiles::rebuildItems()
{
    // Every item is hidden first, so a list shorter than before leaves no stale item showing.
    for (int n = 1; n <= MaxEntries; ++n)
        fileItem(n)->setVisible(false);

    m_list.load(m_settings);
    for (int n = 1; n <= m_list.count(); ++n) {
        QAction* item = fileItem(n);
        // Entry 2 is labelled "-&2 " followed by its short path, and the digit after '&' becomes
        // its shortcut key.
        item->setText(QStringLiteral("-&%1 ").arg(n) + escapeAmpersands(Paths::ShortPath(m_list.entry(n))));
        item->setVisible(true);
    }
    // With no entry the separator and the clear command keep their state.
    if (m_list.count() > 0) {
        m_items.separator->setVisible(true);
        m_items.clear->setText(m_texts.value({"erreur", "eff_hist"}));
        m_items.clear->setVisible(true);
    }
}

bool RecentFiles::SaveSettings()
{
    QString error;
    // && stops at the first failure: when the language cannot be written, the list is not written
    // either, and `error` holds the language's message.
    const bool ok = m_language.save(m_settings, &error) && m_list.save(m_settings, &error);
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
    // When the save fails, the menu items are left as they were.
    if (!AddRecentFile(name))
        return false;
    rebuildItems();
    return true;
}

bool RecentFiles::ClearRecentFiles()
{
    m_list.clear();
    for (int n = 1; n <= MaxEntries; ++n) {
        QAction* item = fileItem(n);
        item->setText(QString());
        item->setVisible(false);
    }
    m_items.clear->setVisible(false);
    m_items.separator->setVisible(false);
    return SaveSettings();
}

void RecentFiles::r0Click()
{
    // After a clear, the current document becomes the only entry; an untitled one has an empty
    // name, which add refuses, so the list stays empty.
    if (ClearRecentFiles())
        UpdateRecentFiles(m_slots.CurrentFileName());
}

void RecentFiles::r1Click(int n)
{
    emit openRequested(m_list.entry(n));
}
