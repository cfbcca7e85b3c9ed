// The language switch on the real main window: the French texts it starts
// with, a language file chosen from the "&Langues" menu changing every menu,
// action, toolbar tooltip and result tab at once, the choice kept through the
// settings file at quit, and language texts that look like markup.
#include "support/WindowFixture.h"

#include "i18n/Hints.h"
#include "i18n/LanguageDefaults.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "support/FakeMainWindow.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

using namespace LanguageTest;

namespace {

// Expected texts that differ from the French defaults, by "section/key".
using Overrides = QMap<QString, QString>;

// Every toolbar button and the key of section "menus" whose hint it shows:
// its own hint, or the hint of the action it is bound to.
struct ToolbarTip {
    // Object name of the QToolButton that verifyAllTexts looks up with findChild; a name the
    // window lacks fails there with this name as the message.
    const char* button;
    // Key in section "menus" whose text, from the overrides or else the French default, gives the
    // expected tooltip after Hints::shortHint.
    const char* key;
};
// verifyAllTexts walks this table after the per-entry checks, so a toolbar button's tooltip is
// checked only if it has a row here.
constexpr ToolbarTip ToolbarTips[] = {
    {"tbtnnew", "boutnouvcapt"},
    {"tbtnFileOpen", "actopenhint"},
    {"tbtnsave", "actfSavehint"},
    {"tbtnsaveall", "actfSaveAllhint"},
    {"tbtnclose", "actfclosehint"},
    {"tbtncut", "EdCutHint"},
    {"tbtncopy", "EdCopyHint"},
    {"tbtnpaste", "EdPasteHint"},
    {"tbtnundo", "EdUndoHint"},
    {"tbtnredo", "EdRedoHint"},
    {"tbtnSearch", "actsearchhint"},
    {"tbtnsearchnext", "actsearchNhint"},
    {"tbtnsearchprevious", "actsearchPhint"},
    {"tbtnreplace", "actsearchRhint"},
    {"tbtcompile", "MenCompHint"},
    {"tbtcompandrun", "MenCompRHint"},
    {"Tbtntabup", "boutTabupHint"},
    {"Tbtntabdown", "boutTabdownHint"},
};

// Every key that `path` holds, with the value the program reads for it.
Overrides textsOfFile(const QString& path)
{
    // Reads the file with the program's own IniFile reader, so the case of sections and keys and
    // any quoting are handled as the window handles them.
    const IniFile file(path);
    Overrides texts;
    // Only keys listed in LanguageDefaults are collected; other keys in the file are left out, so
    // the map's size counts only the keys the program reads.
    for (const LanguageText& entry : LanguageDefaults)
        if (file.hasKey(entry.sectionName(), entry.keyName()))
            texts.insert(entryName(entry), file.readString(entry.sectionName(), entry.keyName(), QString()));
    // Keys are "section/key" as entryName builds them, the form verifyAllTexts and the tests'
    // override maps use.
    return texts;
}

// The language item of the real "&Langues" menu that shows `fileName`.
QAction* languageItem(const WindowProbe& w, const QString& fileName)
{
    // The anchors and the leading [1-9] accept only names of the form MnuLngAuto plus a number
    // from 1 up, so an action of the menu that merely shows the same text is not taken.
    static const QRegularExpression itemName(QStringLiteral("^MnuLngAuto[1-9][0-9]*$"));
    for (QAction* item : w.languageMenu()->actions())
        if (item->text() == fileName && itemName.match(item->objectName()).hasMatch())
            return item;
    // nullptr when no item shows the name; callers wrap the result in QVERIFY.
    return nullptr;
}

// Chooses the language item showing `fileName`; false when there is none.
bool choose(const WindowProbe& w, const QString& fileName)
{
    // Triggers the action directly, without opening the menu as clickInLanguageMenu does.
    QAction* item = languageItem(w, fileName);
    if (item)
        item->trigger();
    // Tells only whether an item was found; the callers check the language that results on their
    // own.
    return item != nullptr;
}

// The language items that are checked, by the file names they show.
QStringList checkedItems(const WindowProbe& w)
{
    // Every checked action of the menu counts, so a result of exactly one name also shows that no
    // other item stayed checked after a switch.
    QStringList names;
    for (QAction* item : w.languageMenu()->actions())
        if (item->isChecked())
            names << item->text();
    return names;
}

// Shows `widget`'s tooltip as resting the mouse on it does and returns the
// text the tooltip label displays, as the user reads it.
QString hoverToolTip(QWidget* widget)
{
    // The centre in the widget's own coordinates; the event carries both it and its global
    // position, as a real hover does.
    const QPoint local = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    // sendEvent delivers at once, so any tooltip label the event raises already exists when the
    // loop below runs.
    QApplication::sendEvent(widget, &event);
    QString shown;
    // The tooltip label is searched among top-level widgets, not among the window's children, by
    // the name Qt gives it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(top);
        // Only a visible label counts, so a hidden one left from an earlier tooltip gives no stale
        // text; if several match, the last one wins.
        if (label && label->objectName() == QLatin1String("qtooltip_label") && label->isVisible())
            shown = label->textFormat() == Qt::PlainText ? label->text() : shownToolTip(label->text());
    }
    // Hides the tooltip so the next call does not find this label still showing.
    QToolTip::hideText();
    // Empty when no tooltip label was visible.
    return shown;
}

} // namespace

// Each test builds its own WindowFixture, drives the window through a WindowProbe and checks the
// texts with verifyAllTexts against the French defaults plus the texts it expects to differ.
class TestLanguage : public QObject {
    Q_OBJECT

private:
    // Checks all 147 texts of the running window against the French defaults
    // and `overrides`: the text table, every main-window target, the tooltip
    // every toolbar button shows, and the texts no language file replaces.
    static void verifyAllTexts(const WindowProbe& w, const Overrides& overrides)
    {
        // Each entry is checked by its target: table texts against the language controller's
        // table, the others against the window object they name.
        for (const LanguageText& entry : LanguageDefaults) {
            const QString name = entryName(entry);
            // An override replaces the default; an empty map expects French everywhere.
            const QString expected = overrides.value(name, entry.defaultText());
            if (entry.target == TextTarget::TextTable) {
                // The table is compared with TextTable::cut of the expected text, so overrides are
                // given as they stand in the language file.
                QVERIFY2(w.languageController().texts().value(*MessageKey::find(entry.section, entry.key))
                             == TextTable::cut(expected),
                         qPrintable(name));
                // Table texts have no window object, so the object checks below are skipped for
                // them.
                continue;
            }
            // found keeps a missing object apart from one showing the wrong text, so the failure
            // message says which.
            bool found = false;
            const QString shown = windowText(w.window(), WindowTexts, entry, &found);
            QVERIFY2(found, qPrintable(name + QStringLiteral(": no object ") + objectNameOf(entry, WindowTexts)));
            QVERIFY2(shown == expected, qPrintable(name + QStringLiteral(" shows \"") + shown + u'"'));
            // For hints the tooltip is checked too, as the short part: per markupShowsLiterally,
            // "<b>x</b>|<i>long</i>" is expected to show "<b>x</b>".
            if (entry.target == TextTarget::ActionHint || entry.target == TextTarget::ButtonHint)
                QVERIFY2(windowToolTip(w.window(), WindowTexts, entry) == Hints::shortHint(expected), qPrintable(name));
        }
        // Buttons are checked on their own because a button can show the hint of the action it is
        // bound to, not a text of its own.
        for (const ToolbarTip& tip : ToolbarTips) {
            auto* button = w.window().findChild<QToolButton*>(QLatin1String(tip.button));
            QVERIFY2(button, tip.button);
            // Overrides use the "menus/key" names of entryName, so a language file that changes an
            // action's hint is expected on its button as well.
            const QString hint = overrides.value(QStringLiteral("menus/") + QLatin1String(tip.key),
                                                 defaultOf("menus", tip.key));
            // The raw tooltip goes through shownToolTip first, as hoverToolTip does for a
            // rich-text label.
            QVERIFY2(shownToolTip(button->toolTip()) == Hints::shortHint(hint),
                     qPrintable(QLatin1String(tip.button) + QStringLiteral(" shows \"") + button->toolTip() + u'"'));
        }
        // Fixed texts stay whatever the language.
        QCOMPARE(w.action("Aidefpc1")->text(), QStringLiteral("Aide fpc"));
        // The hint is read through Hints::hintOf and must stay this French text after any switch.
        QCOMPARE(Hints::hintOf(w.action("SourceVide1")), QStringLiteral("Nouveau document vierge (ctrl+N)"));
    }

    // Linear search of LanguageDefaults by exact section and key; a key not listed there gives an
    // empty string, so its button would be expected to show the short hint of an empty text.
    static QString defaultOf(const char* section, const char* key)
    {
        for (const LanguageText& entry : LanguageDefaults)
            if (qstrcmp(entry.section, section) == 0 && qstrcmp(entry.key, key) == 0)
                return entry.defaultText();
        return QString();
    }

    // Text of status panel `i`; the tests read panel 1, where the modified mark shows.
    static QString panel(const WindowProbe& w, int i) { return w.statusPanel(i)->text(); }
    // The caption of the results pane's tab that shows `page`.
    static QString tabText(const WindowProbe& w, QWidget* page)
    {
        return w.resultsPane()->tabText(w.resultsPane()->indexOf(page));
    }

    // Opens "&Langues" from the menu bar and clicks `item` in it, as the user does.
    static void clickInLanguageMenu(const WindowProbe& w, QAction* item)
    {
        // The click lands on the centre of the menu's title in the menu bar, as a user's click
        // does.
        QMenuBar* bar = w.window().menuBar();
        QMenu* menu = w.languageMenu();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The popup opens asynchronously, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(menu->isVisible());
        // An invalid geometry means the item is not laid out in the open menu, and a click there
        // would hit nothing.
        QVERIFY(menu->actionGeometry(item).isValid());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // The menu closes once an item is clicked, so waiting for that makes sure the switch has
        // run before the caller checks.
        QTRY_VERIFY(!menu->isVisible());
    }

private slots:
    // With the default fixture the language menu has no items, yet the current language is fr.lang
    // and every text is its French default.
    void frenchWithoutLanguageFile()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QCOMPARE(w.languageController().language().file(), QStringLiteral("fr.lang"));
        verifyAllTexts(w, {});
        QVERIFY(w.languageMenu()->actions().isEmpty());
        // Opening the empty menu changes nothing.
        w.languageMenu()->menuAction()->trigger();
        QCOMPARE(w.languageController().language().file(), QStringLiteral("fr.lang"));
        verifyAllTexts(w, {});
        f.type(QStringLiteral("x"));
        // Typing sets the modified mark in the status bar, in French.
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
        // Nothing in this path may show a prompt.
        QVERIFY(f.prompts().asked().isEmpty());
    }

    // Each row gives the language file's name, its bytes, and the File menu title expected from
    // it.
    void fileWithOneKeyChangesOnlyThatText_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("fileMenu");
        // fr.lang needs no settings entry, since it is the language used without one.
        QTest::newRow("default fr.lang, names as in the table")
            << "fr.lang" << QByteArray("[menus]\nMenFichier=File\n") << "File";
        QTest::newRow("chosen in the settings, section in capitals, key in small letters")
            << "english.lang" << QByteArray("[MENUS]\nmenfichier=File\n") << "File";
        // CRLF line ends, and a quoted value: the blanks inside the quotes are kept in the title.
        QTest::newRow("quoted value keeps its blanks")
            << "english.lang" << QByteArray("[MENUS]\r\nmenfichier=\" File \"\r\n") << " File ";
        // An unknown key, and a known key under an unknown section, must change nothing.
        QTest::newRow("other sections and keys ignored")
            << "english.lang" << QByteArray("[menus]\nMenFichier=File\nNoSuchKey=x\n[nosuchsection]\nMenEdit=y\n")
            << "File";
    }
    void fileWithOneKeyChangesOnlyThatText()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, fileMenu);
        WindowFixture f;
        QVERIFY(writeFile(f.programDir() + fileName, content));
        // Any other file has to be chosen through LngEnCours of section [Langue], the entry the
        // quit writes.
        if (fileName != QLatin1String("fr.lang"))
            QVERIFY(writeFile(f.settingsFile(), "[Langue]\nLngEnCours=" + fileName.toUtf8() + "\n"));
        // The window reads the language files and the settings only at start, hence the restart.
        f.restart();
        const WindowProbe w = f.probe();
        QCOMPARE(w.fileMenu()->title(), fileMenu);
        QCOMPARE(w.fileMenu()->menuAction()->text(), fileMenu);
        // Only MenFichier differs; every other text must keep its default.
        verifyAllTexts(w, {{QStringLiteral("menus/MenFichier"), fileMenu}});
        // The file's item is checked as the current language, and no other item is.
        QCOMPARE(checkedItems(w), QStringList{fileName});
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void switchingToEnglishChangesEveryTextAtOnce_data()
    {
        QTest::addColumn<bool>("modified");
        // Both rows check that the modified mark and the save action follow the document's state
        // across the switch.
        QTest::newRow("modified document") << true;
        QTest::newRow("unmodified document") << false;
    }
    void switchingToEnglishChangesEveryTextAtOnce()
    {
        QFETCH(bool, modified);
        // The fixture puts both named language files in the program folder, so the menu lists both
        // from the start.
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        const WindowProbe w = f.probe();
        verifyAllTexts(w, {});
        QCOMPARE(checkedItems(w), QStringList{QStringLiteral("fr.lang")});
        if (modified)
            f.type(QStringLiteral("x"));
        // The panel stays empty for an unmodified document.
        QCOMPARE(panel(w, 1), modified ? QStringLiteral("modifié") : QString());

        QAction* english = languageItem(w, QStringLiteral("en.lang"));
        QVERIFY(english);
        // Goes through the real menu bar and popup rather than trigger(), the path a user takes.
        clickInLanguageMenu(w, english);
        // A failed QVERIFY inside clickInLanguageMenu returns only from that helper, so the test
        // stops here instead of piling up follow-on failures.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(w.languageController().language().file(), QStringLiteral("en.lang"));
        QCOMPARE(checkedItems(w), QStringList{QStringLiteral("en.lang")});
        // The expected English texts come from en.lang itself, so the test does not restate each
        // of them.
        const Overrides englishTexts = textsOfFile(f.programDir() + QStringLiteral("en.lang"));
        QCOMPARE(englishTexts.size(), int(LanguageReadCount) - 1); // every key, one of them read twice
        verifyAllTexts(w, englishTexts);
        // The English texts by name, whatever the file's reader makes of them.
        QCOMPARE(w.fileMenu()->title(), QStringLiteral("&File"));
        QCOMPARE(w.window().findChild<QToolButton*>(QStringLiteral("tbtnnew"))->toolTip(),
                 QStringLiteral("New blank document"));
        QCOMPARE(w.window().findChild<QToolButton*>(QStringLiteral("tbtnundo"))->toolTip(), QStringLiteral("Undo"));
        QCOMPARE(w.window().findChild<QToolButton*>(QStringLiteral("tbtcompile"))->toolTip(),
                 QStringLiteral("Compile the current document"));
        QCOMPARE(w.window().findChild<QToolButton*>(QStringLiteral("Tbtntabup"))->toolTip(),
                 QStringLiteral("Show the results"));
        QCOMPARE(tabText(w, w.compilerTab()), QStringLiteral("Compiler"));
        QCOMPARE(tabText(w, w.resourceTab()), QStringLiteral("Resource"));
        QCOMPARE(tabText(w, w.commandTab()), QStringLiteral("Command"));
        // The modified mark switches language as well, and stays empty when nothing was typed.
        QCOMPARE(panel(w, 1), modified ? QStringLiteral("modified") : QString());
        // The switch must leave the save action's state as the document's modification set it.
        QCOMPARE(w.action("actFileSave")->isEnabled(), modified);
        // The switch shows no prompt.
        QVERIFY(f.prompts().asked().isEmpty());
    }

    // The debugger's page is not among the pane's pages at start; it shows
    // from the first use, with its caption in the language chosen, and a
    // change of language retitles it as the others.
    void debugPageShowsFromItsFirstUseInEitherLanguage_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("otherFile");
        QTest::addColumn<QString>("otherCaption");
        QTest::newRow("French, then English") << "fr.lang"
                                              << "Débogage"
                                              << "en.lang"
                                              << "Debugging";
        QTest::newRow("English, then French") << "en.lang"
                                              << "Debugging"
                                              << "fr.lang"
                                              << "Débogage";
    }

    void debugPageShowsFromItsFirstUseInEitherLanguage()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, caption);
        QFETCH(QString, otherFile);
        QFETCH(QString, otherCaption);
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        QVERIFY(writeFile(f.settingsFile(), "[Langue]\nLngEnCours=" + fileName.toUtf8() + "\n"));
        f.restart();
        const WindowProbe w = f.probe();
        ResultsPaneView* pane = w.resultsPane();
        // The page already exists as a child of the window, but it is not among the pages the pane
        // shows.
        QVERIFY(!pane->isPageShown(ResultsPane::Tab::Debug));
        QWidget* debugPage = w.child("Debogage");
        QVERIFY(debugPage);

        // Hiding the pane first makes the check below show that showPage expands it again.
        pane->HideResultsPane();
        pane->showPage(ResultsPane::Tab::Debug);
        QVERIFY(pane->isPageShown(ResultsPane::Tab::Debug));
        QCOMPARE(pane->currentWidget(), debugPage);
        QVERIFY(w.resultsPaneExpanded());
        // The caption is in the language chosen at start.
        QCOMPARE(pane->tabText(pane->indexOf(debugPage)), caption);

        // A later switch retitles the page and keeps it shown.
        QVERIFY(choose(w, otherFile));
        QCOMPARE(pane->tabText(pane->indexOf(debugPage)), otherCaption);
        QVERIFY(pane->isPageShown(ResultsPane::Tab::Debug));
    }

    void keyMissingFromTheNewFileGetsItsFrenchDefault()
    {
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        // A copy of en.lang without some of its keys, from three sections.
        const QStringList dropped = {QStringLiteral("MenFichier="), QStringLiteral("EdUndoHint="),
                                     QStringLiteral("TabComCapt="), QStringLiteral("modif="),
                                     QStringLiteral("chain_rech=")};
        // Builds the reduced copy line by line from en.lang.
        QString reduced;
        for (const QString& line :
             QString::fromUtf8(WindowFixture::readFile(f.programDir() + QStringLiteral("en.lang"))).split(u'\n'))
            if (std::none_of(dropped.begin(), dropped.end(), [&](const QString& key) { return line.startsWith(key); }))
                reduced += line + u'\n';
        // Written before the restart, so the menu lists it from the start.
        QVERIFY(writeFile(f.programDir() + QStringLiteral("en-short.lang"), reduced.toUtf8()));
        f.restart();
        const WindowProbe w = f.probe();
        // Typing sets the modified mark, so the fallback of status/modif can be seen in the panel.
        f.type(QStringLiteral("x"));

        // Switching to full English first makes the French texts seen later come from the
        // fallback, not from the start.
        QVERIFY(choose(w, QStringLiteral("en.lang")));
        Overrides english = textsOfFile(f.programDir() + QStringLiteral("en.lang"));
        verifyAllTexts(w, english);

        QVERIFY(choose(w, QStringLiteral("en-short.lang")));
        QCOMPARE(checkedItems(w), QStringList{QStringLiteral("en-short.lang")});
        for (const char* key :
             {"menus/MenFichier", "menus/EdUndoHint", "menus/TabComCapt", "status/modif", "erreur/chain_rech"})
            QVERIFY(english.remove(QLatin1String(key)) == 1);
        verifyAllTexts(w, english);
        // The dropped keys show their French defaults.
        QCOMPARE(w.fileMenu()->title(), QStringLiteral("&Fichier"));
        QCOMPARE(w.window().findChild<QToolButton*>(QStringLiteral("tbtnundo"))->toolTip(), QStringLiteral("Défaire"));
        QCOMPARE(tabText(w, w.commandTab()), QStringLiteral("Commande"));
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
        // A key kept in the short file still shows English next to the French fallbacks.
        QCOMPARE(w.menu("edition1")->menuAction()->text(), QStringLiteral("&Edit"));

        // Going back to fr.lang restores every default; the document is still modified, so the
        // mark stays.
        QVERIFY(choose(w, QStringLiteral("fr.lang")));
        QCOMPARE(checkedItems(w), QStringList{QStringLiteral("fr.lang")});
        verifyAllTexts(w, {});
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
    }

    void choiceIsKeptOnlyThroughQuit_data()
    {
        QTest::addColumn<bool>("quit");
        // Both rows choose English and then restart; only the first runs the quit routine in
        // between.
        QTest::newRow("quit writes the choice, the next run brings it back") << true;
        QTest::newRow("ending without the quit routine keeps the old choice") << false;
    }
    void choiceIsKeptOnlyThroughQuit()
    {
        QFETCH(bool, quit);
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        // Choosing a language writes to the settings file only at quit, which the lines below
        // check.
        QVERIFY(choose(f.window(), QStringLiteral("en.lang")));
        // The click itself writes nothing.
        QCOMPARE(
            IniFile(f.settingsFile()).readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QString()),
            QString());
        if (quit) {
            // Nothing is modified, so the quit asks nothing, succeeds, and writes the settings
            // with the current language.
            QVERIFY(f.window().QuitProgram());
            QCOMPARE(IniFile(f.settingsFile()).readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), {}),
                     QStringLiteral("en.lang"));
        }

        // Without the quit routine, the restart plays a run ended some other way.
        f.restart();
        const WindowProbe w = f.probe();
        const QString expected = quit ? QStringLiteral("en.lang") : QStringLiteral("fr.lang");
        QCOMPARE(w.languageController().language().file(), expected);
        QCOMPARE(checkedItems(w), QStringList{expected});
        // The French run is checked against the defaults alone.
        verifyAllTexts(w, quit ? textsOfFile(f.programDir() + expected) : Overrides{});
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void entryWithoutTextsGivesFrenchDefaults_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder named x.lang") << true;
        // Both rows leave an item in the menu whose file gives no texts when it is chosen.
        QTest::newRow("file deleted after start-up") << false;
    }
    void entryWithoutTextsGivesFrenchDefaults()
    {
        QFETCH(bool, folder);
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        const QString entry = f.programDir() + QStringLiteral("x.lang");
        // Either a folder named like a language file, or a real file that the second row removes
        // after start-up.
        QVERIFY(folder ? QDir().mkdir(entry) : writeFile(entry, "[menus]\nMenFichier=&Gone\n"));
        f.restart();
        const WindowProbe w = f.probe();
        // The item is looked up while the entry exists, so it is listed at start.
        QAction* x = languageItem(w, QStringLiteral("x.lang"));
        QVERIFY(x);
        if (!folder)
            QVERIFY(QFile::remove(entry));

        // Switching to English first makes the return to French defaults visible.
        QVERIFY(choose(w, QStringLiteral("en.lang")));
        QCOMPARE(w.fileMenu()->title(), QStringLiteral("&File"));
        x->trigger();
        // The choice still switches to x.lang and checks its item; with no texts read, every text
        // goes back to its French default rather than staying English.
        QCOMPARE(w.languageController().language().file(), QStringLiteral("x.lang"));
        QCOMPARE(checkedItems(w), QStringList{QStringLiteral("x.lang")});
        verifyAllTexts(w, {});
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void markupShowsLiterally()
    {
        WindowFixture f;
        const QString markup = QStringLiteral("<b>x</b>");
        // fr.lang is replaced by markup values: a menu title, an action's hint, a hint with a bar,
        // and a button's own hint.
        QVERIFY(writeFile(f.programDir() + QStringLiteral("fr.lang"),
                          "[menus]\nMenFichier=<b>x</b>\nactopenhint=<b>x</b>\n"
                          "EdUndoHint=<b>x</b>|<i>long</i>\nboutTabupHint=<b>x</b>\n"));
        f.restart();
        const WindowProbe w = f.probe();
        // The title shows the tags as written, not as bold text.
        QCOMPARE(w.fileMenu()->title(), markup);
        QCOMPARE(w.fileMenu()->menuAction()->text(), markup);
        verifyAllTexts(w,
                       {{QStringLiteral("menus/MenFichier"), markup},
                        {QStringLiteral("menus/actopenhint"), markup},
                        {QStringLiteral("menus/EdUndoHint"), QStringLiteral("<b>x</b>|<i>long</i>")},
                        {QStringLiteral("menus/boutTabupHint"), markup}});
        // The tooltips as they show: a button's own hint, an action's hint
        // on its button, and the short part of a hint with a bar.
        for (const char* name : {"Tbtntabup", "tbtnFileOpen", "tbtnundo"})
            QCOMPARE(hoverToolTip(w.window().findChild<QToolButton*>(QLatin1String(name))), markup);
        // boutTabdownHint is not in the file, so that button keeps its French default.
        QCOMPARE(hoverToolTip(w.window().findChild<QToolButton*>(QStringLiteral("Tbtntabdown"))),
                 QStringLiteral("Cacher les résultats"));
    }
};

// QTEST_MAIN builds the application object that the window and its tooltips need, then runs each
// private slot as a test, each _data slot feeding its rows.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
