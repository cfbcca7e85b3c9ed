// The language menu's click handler and the start-up calls of the
// localisation subsystem; see LanguageController.h.
#include "LanguageController.h"

#include "ApplyLanguage.h"
#include "Hints.h"
#include "LanguageMenu.h"
#include "TextTable.h"

#include <QAction>
#include <QMenu>

#include <utility>

LanguageController::LanguageController(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                                       QString programDir, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_windowTexts(windowTexts)
    , m_table(table)
    , m_programDir(std::move(programDir))
    , m_hooks(std::move(hooks))
{
}

QList<QAction*> LanguageController::buildLanguageMenu(QMenu* languageMenu)
{
    const QList<QAction*> items = BuildLanguageMenu(languageMenu, m_programDir, m_hooks.languageFile());
    for (QAction* item : items)
        connect(item, &QAction::triggered, this, [this, item] { MnuLangueClick(item); });
    return items;
}

void LanguageController::applyLanguage()
{
    ApplyLanguage(m_mainWindow, m_windowTexts, m_table, m_programDir, m_hooks.languageFile());
}

void LanguageController::MnuLangueClick(QAction* item)
{
    if (!item || item->menu())
        return;
    item->setChecked(true);
    m_hooks.setLanguageFile(TextTable::cut(Hints::hintOf(item)));
    applyLanguage();
    if (m_hooks.refreshStatus)
        m_hooks.refreshStatus();
    if (m_hooks.applyOptionsDialogTexts)
        m_hooks.applyOptionsDialogTexts();
}
