// A stand-in for the main window in the localisation tests, built from the
// main window's command table: menus, actions, toolbar buttons and result
// tabs named like the real ones, with nothing behind them, and helpers that
// read back what a language gave each of them.
#pragma once

#include "app/CommandTable.h"
#include "i18n/Hints.h"
#include "i18n/LanguageDefaults.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

class FakeMainWindow : public QMainWindow {
public:
    // Menus, actions and toolbar buttons as the command table lays them out,
    // and the results pane's pages; nothing is connected to them.
    FakeMainWindow()
    {
        for (const Command& row : CommandTable) {
            const QString name = QString::fromLatin1(row.objectName);
            QMenu* parent = row.menu ? menu(row.menu) : nullptr;
            switch (row.kind) {
            case CommandKind::Menu: {
                QMenu* m = parent ? parent->addMenu(name) : menuBar()->addMenu(name);
                m->setObjectName(name);
                break;
            }
            case CommandKind::Separator:
                parent->addSeparator()->setObjectName(name);
                break;
            case CommandKind::Action:
            case CommandKind::MenuItem: {
                auto* action = new QAction(name, this);
                action->setObjectName(name);
                if (parent)
                    parent->addAction(action);
                break;
            }
            case CommandKind::ToolButton:
            case CommandKind::ToolSeparator:
                break;
            }
        }
        auto* toolbar = addToolBar(QStringLiteral("tbMain"));
        for (const Command& row : CommandTable) {
            if (row.toolbarPosition < 0 || row.kind == CommandKind::ToolSeparator)
                continue;
            auto* button = new QToolButton(toolbar);
            if (row.kind == CommandKind::ToolButton) {
                button->setObjectName(QString::fromLatin1(row.objectName));
            } else {
                button->setObjectName(QString::fromLatin1(row.toolButton));
                button->setDefaultAction(act(row.objectName));
            }
            toolbar->addWidget(button);
        }

        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pagecontrol1"));
        for (const ResultsPage& resultsPage : ResultsPages) {
            auto* page = new QWidget(tabs);
            page->setObjectName(QString::fromLatin1(resultsPage.objectName));
            tabs->addTab(page, page->objectName());
        }
        setCentralWidget(tabs);
    }

    QAction* act(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* menu(const char* name) const { return findChild<QMenu*>(QString::fromLatin1(name)); }
};

namespace LanguageTest {

// What the user sees of a tooltip: Qt renders it as rich text when it looks
// like rich text, as plain text otherwise.
inline QString shownToolTip(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// The object a window text goes to, as the command table says.
inline QString objectNameOf(const LanguageText& entry)
{
    for (const WindowText& text : WindowTexts)
        if (text.target == entry.target && QLatin1StringView(text.section) == QLatin1StringView(entry.section)
            && QLatin1StringView(text.key) == QLatin1StringView(entry.key))
            return QString::fromLatin1(text.objectName);
    return QString();
}

// The text that `entry` controls in `window`, read back from its target;
// for a hint, the whole hint. `found` tells whether the target exists.
inline QString windowText(const QMainWindow& window, const LanguageText& entry, bool* found = nullptr)
{
    const QString name = objectNameOf(entry);
    QString text;
    bool exists = false;
    switch (entry.target) {
    case TextTarget::MenuCaption:
        if (auto* menu = window.findChild<QMenu*>(name)) {
            text = menu->title();
            exists = true;
        } else if (auto* action = window.findChild<QAction*>(name)) {
            text = action->text();
            exists = true;
        }
        break;
    case TextTarget::ActionCaption:
        if (auto* action = window.findChild<QAction*>(name)) {
            text = action->text();
            exists = true;
        }
        break;
    case TextTarget::ActionHint:
        if (auto* action = window.findChild<QAction*>(name)) {
            text = Hints::hintOf(action);
            exists = true;
        }
        break;
    case TextTarget::ButtonHint:
        if (auto* button = window.findChild<QToolButton*>(name)) {
            text = Hints::hintOf(button);
            exists = true;
        }
        break;
    case TextTarget::TabCaption:
        if (auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pagecontrol1"))) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->widget(i)->objectName() == name) {
                    text = tabs->tabText(i);
                    exists = true;
                }
            }
        }
        break;
    case TextTarget::TextTable:
        break;
    }
    if (found)
        *found = exists;
    return text;
}

// The tooltip a hint target shows, as the user reads it.
inline QString windowToolTip(const QMainWindow& window, const LanguageText& entry)
{
    const QString name = objectNameOf(entry);
    if (entry.target == TextTarget::ActionHint)
        return shownToolTip(window.findChild<QAction*>(name)->toolTip());
    return shownToolTip(window.findChild<QToolButton*>(name)->toolTip());
}

inline QString entryName(const LanguageText& entry)
{
    return entry.sectionName() + QLatin1Char('/') + entry.keyName();
}

using TestFiles::writeFile;

} // namespace LanguageTest
