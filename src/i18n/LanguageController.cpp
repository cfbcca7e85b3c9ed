// The language menu's click handler and the start-up calls of the
// localisation subsystem; see LanguageController.h.
#include "LanguageController.h"

#include "ApplyLanguage.h"
#include "Hints.h"
#include "LanguageMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>

// The span is stored as a view, not a copy, so the caller's array of window texts must stay alive
// as long as the controller. The program folder is moved in, and the table and the language choice
// start in their default states.
LanguageController::LanguageController(QWidget* mainWindow, std::span<const WindowText> windowTexts, QString programDir,
                                       QObject* parent)
    : QObject(parent)
    , m_mainWindow(mainWindow)
    , m_windowTexts(windowTexts)
    , m_programDir(std::move(programDir))
{
}

QList<QAction*> LanguageController::buildLanguageMenu(QMenu* languageMenu)
{
    // BuildLanguageMenu checks the item whose file name equals the language file in force, so the
    // menu opens with the current choice already marked.
    const QList<QAction*> items = BuildLanguageMenu(languageMenu, m_programDir, m_language.file());
    for (QAction* item : items)
        connect(item, &QAction::triggered, this, [this, item] { MnuLangueClick(item); });
    return items;
}

void LanguageController::applyLanguage()
{
    // The language file is reread and applied each time this is called, filling m_table and the
    // main window's texts.
    ApplyLanguage(m_mainWindow, m_windowTexts, m_table, m_programDir, m_language.file());
}

void LanguageController::MnuLangueClick(QAction* item)
{
    // An action that carries a submenu is the "&Langues" menu's own action, not a language. A null
    // item also returns here, before anything changes.
    if (!item || item->menu())
        return;
    item->setChecked(true);
    // The hint holds the file name that BuildLanguageMenu stored. It is cut to
    // TextTable::MaxLength characters before it becomes the LanguageFile.
    m_language.setFile(TextTable::cut(Hints::hintOf(item)));
    applyLanguage();
    // The signal is sent only after applyLanguage, so listeners that read texts() already see the
    // new language.
    emit languageChanged();
}
