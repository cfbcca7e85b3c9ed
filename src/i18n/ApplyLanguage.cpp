// ApplyLanguage: one pass over LanguageDefaults, reading each key with its
// French default and handing the text to its target.
#include "ApplyLanguage.h"

#include "Hints.h"
#include "LanguageDefaults.h"
#include "TextTable.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace {

// Captions are the toolkit's menu texts, where "&" marks the accelerator as
// in the language file, and which show everything else literally.
void setMenuCaption(QWidget* mainWindow, const QString& name, const QString& text)
{
    // The name is tried first as a menu, then as an action, so a menu with that name takes the
    // text ahead of an action with the same name.
    if (auto* menu = mainWindow->findChild<QMenu*>(name))
        menu->setTitle(text);
    else if (auto* action = mainWindow->findChild<QAction*>(name))
        action->setText(text);
}

void setTabCaption(QWidget* mainWindow, const QString& pageName, const QString& text)
{
    // Tab captions are looked for only in the tab widget named "pagecontrol1"; without one, tab
    // texts are dropped. Pages are matched by objectName, and only the first match is set.
    auto* tabs = mainWindow->findChild<QTabWidget*>(QStringLiteral("pagecontrol1"));
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->objectName() == pageName) {
            tabs->setTabText(i, text);
            return;
        }
    }
}

// Names are compared without regard to case as Latin-1, so "Menu" matches "MENU".
bool sameName(const char* a, const char* b)
{
    return QLatin1StringView(a).compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

void applyToObject(QWidget* mainWindow, TextTarget target, const QString& name, const QString& text)
{
    switch (target) {
    case TextTarget::MenuCaption:
        setMenuCaption(mainWindow, name, text);
        break;
    case TextTarget::ActionCaption:
        if (auto* action = mainWindow->findChild<QAction*>(name))
            action->setText(text);
        break;
    case TextTarget::ActionHint:
        if (auto* action = mainWindow->findChild<QAction*>(name))
            Hints::setActionHint(action, text);
        break;
    case TextTarget::ButtonHint:
        if (auto* button = mainWindow->findChild<QToolButton*>(name))
            Hints::setWidgetHint(button, text);
        break;
    case TextTarget::TabCaption:
        setTabCaption(mainWindow, name, text);
        break;
    // TextTable entries are stored by ApplyLanguage itself and are never passed here.
    case TextTarget::TextTable:
        break;
    }
}

void applyToWindow(QWidget* mainWindow, std::span<const WindowText> windowTexts, const LanguageText& entry,
                   const QString& text)
{
    // Every matching WindowText is applied, so one language key can set the text of several
    // objects.
    for (const WindowText& windowText : windowTexts) {
        if (windowText.target == entry.target && sameName(windowText.section, entry.section)
            && sameName(windowText.key, entry.key))
            applyToObject(mainWindow, entry.target, QString::fromLatin1(windowText.objectName), text);
    }
}

} // namespace

void ApplyLanguage(QWidget* mainWindow, std::span<const WindowText> windowTexts, TextTable& table,
                   const QString& programDir, const QString& languageFile)
{
    const IniFile file(programDir + languageFile);
    // Counts only TextTable entries. The n-th such entry of LanguageDefaults, in table order, goes
    // to slot n of the table, so reordering LanguageDefaults reorders the table.
    std::size_t tableIndex = 0;
    for (const LanguageText& entry : LanguageDefaults) {
        const QString text = file.readString(entry.sectionName(), entry.keyName(), entry.defaultText());
        if (entry.target == TextTarget::TextTable)
            table.store(tableIndex++, text);
        else if (mainWindow)
            applyToWindow(mainWindow, windowTexts, entry, text);
    }
}
