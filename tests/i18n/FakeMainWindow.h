// A stand-in for the main window in the localisation tests: menus, actions,
// toolbar buttons and result tabs named like the real ones, with nothing
// behind them, and helpers that read back what a language gave each of them.
#pragma once

#include "i18n/Hints.h"
#include "i18n/LanguageDefaults.h"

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
    FakeMainWindow()
    {
        for (const char* name : {"actnew", "actFileOpen", "actFileClose", "actFileSave", "ActFileSaveAs",
                                 "actfilesaveall", "EditUndo1", "EditRedo1", "EditCut1", "EditCopy1", "EditPaste1",
                                 "actSearch", "actSearchNext", "actSearchPrev", "actSearchReplace"}) {
            auto* action = new QAction(QString::fromLatin1(name), this);
            action->setObjectName(QString::fromLatin1(name));
        }

        QMenu* file = addMenu(QStringLiteral("Fichier1"));
        QMenu* fresh = subMenu(file, "Nouveau1");
        item(fresh, "SourceVide1");
        file->addActions({act("actFileOpen"), act("actFileClose"), act("actFileSave"), act("ActFileSaveAs"),
                          act("actfilesaveall")});
        file->addSeparator();
        item(file, "mnuprint");
        QMenu* exportMenu = subMenu(file, "Export1");
        item(exportMenu, "mnuhtml");
        item(exportMenu, "mnuRtf");
        item(exportMenu, "mnuTex");
        file->addSeparator();
        item(file, "Quitter1");
        file->addSeparator();
        for (int n = 0; n <= 9; ++n)
            item(file, QStringLiteral("r%1").arg(n).toLatin1().constData());

        QMenu* edit = addMenu(QStringLiteral("edition1"));
        edit->addActions({act("EditUndo1"), act("EditRedo1"), act("EditCut1"), act("EditCopy1"), act("EditPaste1")});
        QMenu* search = addMenu(QStringLiteral("Chercher1"));
        search->addActions({act("actSearch"), act("actSearchNext"), act("actSearchPrev"), act("actSearchReplace")});
        QMenu* tools = addMenu(QStringLiteral("outils1"));
        item(tools, "Compiler1");
        item(tools, "Compileretlancer1");
        item(addMenu(QStringLiteral("MnuOptions")), "Optionsdecompilation1");
        addMenu(QStringLiteral("MnuLangue"));
        item(addMenu(QStringLiteral("MnuIns")), "mnulice");
        QMenu* help = addMenu(QStringLiteral("aide1"));
        item(help, "APropos1");
        item(help, "aidewin321");
        item(help, "Aidefpc1");

        auto* toolbar = addToolBar(QStringLiteral("tbMain"));
        const std::pair<const char*, const char*> buttons[] = {
            {"tbtnnew", "actnew"},
            {"tbtnFileOpen", "actFileOpen"},
            {"tbtnsave", "actFileSave"},
            {"tbtnsaveall", "actfilesaveall"},
            {"tbtnclose", "actFileClose"},
            {"tbtncut", "EditCut1"},
            {"tbtncopy", "EditCopy1"},
            {"tbtnpaste", "EditPaste1"},
            {"tbtnundo", "EditUndo1"},
            {"tbtnredo", "EditRedo1"},
            {"tbtnSearch", "actSearch"},
            {"tbtnsearchnext", "actSearchNext"},
            {"tbtnsearchprevious", "actSearchPrev"},
            {"tbtnreplace", "actSearchReplace"},
            {"tbtcompile", nullptr},
            {"tbtcompandrun", nullptr},
            {"Tbtntabup", nullptr},
            {"Tbtntabdown", nullptr},
        };
        for (const auto& [name, actionName] : buttons) {
            auto* button = new QToolButton(toolbar);
            button->setObjectName(QString::fromLatin1(name));
            if (actionName)
                button->setDefaultAction(act(actionName));
            toolbar->addWidget(button);
        }

        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pagecontrol1"));
        for (const char* name : {"tabcompiler", "Resource", "Tabcom"}) {
            auto* page = new QWidget(tabs);
            page->setObjectName(QString::fromLatin1(name));
            tabs->addTab(page, QString::fromLatin1(name));
        }
        setCentralWidget(tabs);
    }

    QAction* act(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* menu(const char* name) const { return findChild<QMenu*>(QString::fromLatin1(name)); }

private:
    QMenu* subMenu(QMenu* parent, const char* name)
    {
        QMenu* menu = parent->addMenu(QString::fromLatin1(name));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    }
    QMenu* addMenu(const QString& name)
    {
        QMenu* menu = menuBar()->addMenu(name);
        menu->setObjectName(name);
        return menu;
    }
    void item(QMenu* menu, const char* name)
    {
        QAction* action = menu->addAction(QString::fromLatin1(name));
        action->setObjectName(QString::fromLatin1(name));
        action->setParent(this);
    }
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

// The text that `entry` controls in `window`, read back from its target;
// for a hint, the whole hint. `found` tells whether the target exists.
inline QString windowText(const QMainWindow& window, const LanguageText& entry, bool* found = nullptr)
{
    const QString name = QString::fromLatin1(entry.objectName);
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
    const QString name = QString::fromLatin1(entry.objectName);
    if (entry.target == TextTarget::ActionHint)
        return shownToolTip(window.findChild<QAction*>(name)->toolTip());
    return shownToolTip(window.findChild<QToolButton*>(name)->toolTip());
}

inline QString entryName(const LanguageText& entry)
{
    return entry.sectionName() + QLatin1Char('/') + entry.keyName();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace LanguageTest
