// A stand-in for the main window in the localisation tests: one object for
// each window text of LanguageDefaults, named after the text's key and of the
// kind its target needs (a menu for a menu caption), with nothing behind
// them; and helpers that read back what a language gave the objects of a
// window, the real one's included.
#pragma once

#include "i18n/ApplyLanguage.h"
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

#include <array>
#include <span>

// Every window text goes to the stand-in's object named like its key.
inline constexpr auto FakeWindowTexts = [] {
    std::array<WindowText, MainWindowTextCount> texts{};
    std::size_t i = 0;
    for (const LanguageText& text : LanguageDefaults)
        if (text.target != TextTarget::TextTable)
            texts[i++] = WindowText{text.section, text.key, text.target, text.key};
    return texts;
}();

class FakeMainWindow : public QMainWindow {
public:
    FakeMainWindow()
    {
        auto* toolbar = addToolBar(QStringLiteral("tbMain"));
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("pagecontrol1"));
        setCentralWidget(tabs);
        auto* items = menuBar()->addMenu(QStringLiteral("items"));
        for (const WindowText& text : FakeWindowTexts) {
            const QString name = QString::fromLatin1(text.objectName);
            switch (text.target) {
            case TextTarget::MenuCaption:
                menuBar()->addMenu(name)->setObjectName(name);
                break;
            case TextTarget::ActionCaption:
            case TextTarget::ActionHint: {
                auto* action = new QAction(name, this);
                action->setObjectName(name);
                items->addAction(action);
                break;
            }
            case TextTarget::ButtonHint: {
                auto* button = new QToolButton(toolbar);
                button->setObjectName(name);
                toolbar->addWidget(button);
                break;
            }
            case TextTarget::TabCaption: {
                auto* page = new QWidget(tabs);
                page->setObjectName(name);
                tabs->addTab(page, name);
                break;
            }
            case TextTarget::TextTable:
                break;
            }
        }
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

// The object a window text goes to, as `windowTexts` says.
inline QString objectNameOf(const LanguageText& entry, std::span<const WindowText> windowTexts)
{
    for (const WindowText& text : windowTexts)
        if (text.target == entry.target && QLatin1StringView(text.section) == QLatin1StringView(entry.section)
            && QLatin1StringView(text.key) == QLatin1StringView(entry.key))
            return QString::fromLatin1(text.objectName);
    return QString();
}

// The text that `entry` controls in `window`, read back from its target;
// for a hint, the whole hint. `found` tells whether the target exists.
inline QString windowText(const QMainWindow& window, std::span<const WindowText> windowTexts, const LanguageText& entry,
                          bool* found = nullptr)
{
    const QString name = objectNameOf(entry, windowTexts);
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
inline QString windowToolTip(const QMainWindow& window, std::span<const WindowText> windowTexts,
                             const LanguageText& entry)
{
    const QString name = objectNameOf(entry, windowTexts);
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
