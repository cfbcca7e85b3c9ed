// BuildLanguageMenu; see LanguageMenu.h.
#include "LanguageMenu.h"

#include "Hints.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>

QList<QAction*> BuildLanguageMenu(QMenu* languageMenu, const QString& programDir, const QString& languageFile)
{
    const QDir folder(programDir);
    // The pattern is matched case-sensitively, so a name ending in ".LANG" is left out. AllEntries
    // lets folders whose names match appear too, and QDir::Name sorts the list.
    const QStringList names = folder.entryList({QStringLiteral("*.lang")},
                                               QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot
                                                   | QDir::CaseSensitive,
                                               QDir::Name);

    QList<QAction*> items;
    // When there is no language file, no group is created, the menu is left as it was, and the
    // list comes back empty.
    if (names.isEmpty())
        return items;
    // The group is a child of the menu and is destroyed with it. The Exclusive policy unchecks the
    // other items when one is checked, and MnuLangueClick's setChecked depends on this.
    auto* group = new QActionGroup(languageMenu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const QString& name : names) {
        auto* item = new QAction(languageMenu);
        // The number is read before append, which makes it 1-based: the first name gives
        // "MnuLngAuto1", the second "MnuLngAuto2".
        item->setObjectName(QStringLiteral("MnuLngAuto%1").arg(items.size() + 1));
        // A single "&" would mark an accelerator and vanish from the caption.
        item->setText(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        Hints::setActionHint(item, name);
        item->setCheckable(true);
        item->setActionGroup(group);
        languageMenu->addAction(item);
        // The names are compared exactly. If the language file matches no listed name, for example
        // when it is empty, no item is checked.
        if (name == languageFile)
            item->setChecked(true);
        items.append(item);
    }
    return items;
}
