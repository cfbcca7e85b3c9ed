// The main window's shared state on the real window: enabled states and
// the owners that publish them, the results pane's geometry, slot switching,
// status texts and the editors' key bindings.
#include "support/WindowFixture.h"

#include "app/CommandTable.h"
#include "debug/DebugController.h"
#include "documents/DocumentSlots.h"
#include "documents/FileCommands.h"
#include "search/SearchController.h"

#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Each private slot runs as one test on its own WindowFixture. A slot named with _data supplies
// the rows that the slot of the same name without _data runs once each. The static helpers read
// the window only through WindowProbe, so no test keeps state from another.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Panel 0 shows the caret as line and column ("   1 :  1"), panel 1 shows "modifié" or
    // nothing, and panel 2 shows two spaces then the file path.
    static QString panel(const WindowProbe& w, int i) { return w.statusPanel(i)->text(); }
    // Every height that paneGeometry checks is measured from this client height.
    static int clientHeight(const WindowProbe& w) { return w.window().centralWidget()->height(); }
    // Callers use the result without a null check, so each name passed in must match a child of
    // the window.
    static QWidget* widget(const WindowProbe& w, const char* name)
    {
        return w.window().findChild<QWidget*>(QLatin1String(name));
    }
    // Loads `path` into the active slot as Open does, without the dialog.
    static void load(WindowFixture& f, const QString& path)
    {
        // The path must be queued before the trigger, because the Open command takes its answer
        // from the scripted prompts at that moment.
        f.prompts().queueOpen(path);
        f.probe().action("actFileOpen")->trigger();
    }

    // Every command's enabled state as shown, by its object's name: its
    // action, or its button for a toolbar-only command.
    static QMap<QString, bool> shownStates(const WindowProbe& w)
    {
        // Commands missing from the map read as false through value(). That is the default that
        // the comparisons in ownersStatesReachTheirCommandsOnly rely on.
        QMap<QString, bool> states;
        for (const Command& row : CommandTable) {
            // The CommandId::None rows have no command to show, so they are left out.
            if (row.id == CommandId::None)
                continue;
            // The action wins when a command has both an action and a button. The button is read
            // only for a toolbar-only command.
            if (QAction* action = w.action(row.objectName))
                states[QLatin1String(row.objectName)] = action->isEnabled();
            else if (auto* button = w.child<QToolButton>(row.objectName))
                states[QLatin1String(row.objectName)] = button->isEnabled();
        }
        return states;
    }
    // Calls `use` with the owner of commands named `owner`.
    template <class Use>
    static void withOwner(const WindowProbe& w, const QString& owner, Use use)
    {
        // The owner names are fixed strings. Any other name calls nothing, so a misspelt owner
        // leaves the caller's result empty and the name comparison fails.
        if (owner == u"documents")
            use(w.documents());
        else if (owner == u"search")
            use(w.part<SearchController>());
        else if (owner == u"debugger")
            use(w.part<DebugController>());
        else if (owner == u"results pane")
            use(*w.resultsPane());
    }
    // What `owner` says of all its commands when asked to publish.
    template <class Owner>
    static CommandStates publishedBy(Owner& owner)
    {
        // The spy has to exist before publishing, because QSignalSpy records only the emissions
        // that come after it is created.
        QSignalSpy published(&owner, &Owner::commandStatesChanged);
        owner.publishCommandStates();
        // Anything other than exactly one emission, whether none or two, yields an empty list.
        // That empty list then fails the caller's comparison of names.
        return published.size() == 1 ? published.first().first().value<CommandStates>() : CommandStates{};
    }
    static QStringList namesOf(const CommandStates& states)
    {
        // Order and duplicates are kept as published. noCommandHasTwoOwners depends on this to
        // catch a name that occurs twice.
        QStringList names;
        for (const CommandState& state : states)
            names << QLatin1String(findCommand(state.id)->objectName);
        return names;
    }

private slots:
    // Each owner of commands publishes their states with one signal, which
    // the window's one painter shows on exactly those commands.
    void ownersStatesReachTheirCommandsOnly_data()
    {
        // Each row pairs an owner key used by withOwner with its commands in publishing order.
        // QStringList comparison is sensitive to order.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("documents model: saving, compiling, running in the window, redo")
            << "documents" << QStringList{"actFileSave",       "actfilesaveall", "Compiler1",
                                          "Compileretlancer1", "mnuRunInWindow", "EditRedo1"};
        QTest::newRow("search: next and previous") << "search" << QStringList{"actSearchNext", "actSearchPrev"};
        QTest::newRow("debugger: its seven commands")
            << "debugger" << QStringList{"Deboguer1",       "Pasapasdetaille1", "Pasapas1", "Sortirdelaroutine1",
                                         "Jusquaucurseur1", "Pointdarret1",     "Arreter1"};
        QTest::newRow("results pane: its two buttons") << "results pane" << QStringList{"Tbtntabup", "Tbtntabdown"};
    }

    // A row passes only if the owner publishes exactly its listed commands and the painter applies
    // them to those commands and no others.
    void ownersStatesReachTheirCommandsOnly()
    {
        QFETCH(QString, owner);
        QFETCH(QStringList, commands);
        WindowFixture f;
        const WindowProbe w = f.probe();
        // One typed character marks the document modified, so the commands start in a mix of
        // enabled and disabled states.
        f.type(QStringLiteral("x"));
        // This snapshot is taken before anything is published. It is compared first with what the
        // owner says and then with the flipped states.
        const QMap<QString, bool> before = shownStates(w);

        // What the owner publishes names its commands, and is what shows.
        CommandStates published;
        // The generic lambda lets withOwner pass each owner as its own type, so publishedBy is
        // instantiated per owner.
        withOwner(w, owner, [&](auto& each) { published = publishedBy(each); });
        QCOMPARE(namesOf(published), commands);
        // The shown state must already equal the published one, which proves the painter received
        // it earlier.
        for (const CommandState& state : published)
            QCOMPARE(before.value(QLatin1String(findCommand(state.id)->objectName)), state.enabled);

        // Each state turned over reaches its command, and no other changes.
        CommandStates turned = published;
        // Every state is inverted, so each listed command has to change visibly. Re-emitting the
        // same states could not tell a working connection from a missing one.
        for (CommandState& state : turned)
            state.enabled = !state.enabled;
        // The test emits the owner's signal itself, so only the painter's handling is exercised
        // here.
        withOwner(w, owner, [&](auto& each) { emit each.commandStatesChanged(turned); });
        const QMap<QString, bool> after = shownStates(w);
        // A listed command must show the inverse of its earlier state, and every other command
        // must be unchanged. The failure message names the command.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == (commands.contains(it.key()) ? !it.value() : it.value()),
                     qPrintable(it.key()));
    }

    // A command painted by two owners would show whichever spoke last.
    void noCommandHasTwoOwners()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QStringList owned;
        // The same four keys that withOwner knows are used here, so every owner's published names
        // are collected.
        for (const char* owner : {"documents", "search", "debugger", "results pane"})
            withOwner(w, QLatin1String(owner), [&](auto& each) { owned << namesOf(publishedBy(each)); });
        // This check stops the test from passing with nothing collected.
        QVERIFY(!owned.isEmpty());
        // The set is smaller than the list only when some command name was published by more than
        // one owner.
        QCOMPARE(QSet<QString>(owned.cbegin(), owned.cend()).size(), owned.size());
    }

    void startState()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QCOMPARE(w.window().windowTitle(), QStringLiteral("Quillforge IDE"));
        // All three status panels are empty before any click or typing.
        for (int i = 0; i < 3; ++i)
            QVERIFY(panel(w, i).isEmpty());
        QCOMPARE(w.CurrentSlot(), 0);
        // The results pane has its three pages; the extras' come with their use.
        for (auto tab : {ResultsPane::Tab::Compiler, ResultsPane::Tab::Resource, ResultsPane::Tab::Command})
            QVERIFY(w.resultsPane()->isPageShown(tab));
        QVERIFY(!w.resultsPane()->isPageShown(ResultsPane::Tab::Debug));
        // Slot 0's editor is the active one at start.
        QCOMPARE(w.ActiveEditor()->objectName(), QStringLiteral("SynEdit0"));
        QVERIFY(!w.resultsPaneExpanded());
        // With nothing modified, saving and compiling are disabled. With no search done, next and
        // previous are disabled too.
        QVERIFY(!w.action("actFileSave")->isEnabled());
        QVERIFY(!w.action("actfilesaveall")->isEnabled());
        QVERIFY(!w.action("Compiler1")->isEnabled());
        QVERIFY(!w.action("Compileretlancer1")->isEnabled());
        QVERIFY(!w.action("actSearchNext")->isEnabled());
        QVERIFY(!w.action("actSearchPrev")->isEnabled());
        // Toolbar buttons and menu items follow the same commands.
        for (const char* name :
             {"tbtnsave", "tbtnsaveall", "tbtcompile", "tbtcompandrun", "tbtnsearchnext", "tbtnsearchprevious"})
            QVERIFY2(!widget(w, name)->isEnabled(), name);
        QVERIFY(!w.action("Compiler1")->isEnabled());
        QVERIFY(!w.action("Compileretlancer1")->isEnabled());
        // Starting the window must not show any prompt.
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void menuAndToolbarLayout()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // These are the top-level menus by object name, in menu-bar order.
        const QStringList topMenus = {"Fichier1",   "edition1",  "Chercher1", "outils1",
                                      "MnuOptions", "MnuLangue", "MnuIns",    "aide1"};
        QCOMPARE(WindowProbe::itemNames(w.window().menuBar()), topMenus);
        // The recent-file part ends the File menu.
        const QStringList file = WindowProbe::itemNames(w.fileMenu());
        // This is the entry count as itemNames lists it for the File menu.
        QCOMPARE(file.size(), 22);
        // The recent part has 12 entries: Quitter1, N4, and r0 to r9. Because mid() must match
        // them exactly, they are the last 12 of the 22.
        QStringList recentPart = {"Quitter1", "N4", "r0"};
        for (int n = 1; n <= 9; ++n)
            recentPart << QStringLiteral("r%1").arg(n);
        QCOMPARE(file.mid(file.indexOf(QStringLiteral("Quitter1"))), recentPart);
        // mid(1) skips Quitter1, so N4 and r0 to r9 must each resolve to an action that starts
        // hidden.
        for (const QString& name : recentPart.mid(1))
            QVERIFY2(!w.action(qPrintable(name))->isVisible(), qPrintable(name));

        const QStringList buttons = {
            "tbtnnew",       "tbtnFileOpen",   "tbtnsave",           "tbtnsaveall", "tbtnclose",
            "tbtncut",       "tbtncopy",       "tbtnpaste",          "tbtnundo",    "tbtnredo",
            "tbtnSearch",    "tbtnsearchnext", "tbtnsearchprevious", "tbtnreplace", "tbtcompile",
            "tbtcompandrun", "Tbtntabup",      "Tbtntabdown"};
        // Only the widgets that are QToolButton instances are collected, so any other widget on
        // tbMain is ignored.
        auto* toolbar = w.window().findChild<QToolBar*>(QStringLiteral("tbMain"));
        QList<QToolButton*> shown;
        for (QAction* a : toolbar->actions())
            if (auto* b = qobject_cast<QToolButton*>(toolbar->widgetForAction(a)))
                shown.append(b);
        // The count check comes first, so the loop below can index both lists in step.
        QCOMPARE(shown.size(), buttons.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i]->objectName(), buttons[i]);
            QVERIFY2(!shown[i]->icon().isNull(), qPrintable(buttons[i]));
            QVERIFY2(!shown[i]->toolTip().isEmpty(), qPrintable(buttons[i]));
        }
        // A hint with a bar shows its first part.
        QCOMPARE(widget(w, "tbtnundo")->toolTip(), QStringLiteral("Défaire"));
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("keys");
        // An empty QKeySequence, as for actnew, expects no shortcut at all.
        const QList<QPair<const char*, QKeySequence>> table = {
            {"actFileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"actFileSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"actfilesaveall", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
            {"actSearch", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {"actSearchNext", QKeySequence(Qt::Key_F3)},
            {"actSearchPrev", QKeySequence(Qt::CTRL | Qt::Key_F3)},
            {"actSearchReplace", QKeySequence(Qt::CTRL | Qt::Key_R)},
            {"mnuprint", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"Quitter1", QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {"Compiler1", QKeySequence(Qt::CTRL | Qt::Key_F9)},
            {"Compileretlancer1", QKeySequence(Qt::Key_F9)},
            {"Deboguer1", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
            {"Pasapasdetaille1", QKeySequence(Qt::Key_F7)},
            {"Pasapas1", QKeySequence(Qt::Key_F8)},
            {"Sortirdelaroutine1", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
            {"Jusquaucurseur1", QKeySequence(Qt::Key_F4)},
            {"Pointdarret1", QKeySequence(Qt::Key_F5)},
            {"Arreter1", QKeySequence(Qt::CTRL | Qt::Key_F2)},
            {"aidewin321", QKeySequence(Qt::Key_F1)},
            {"Aidefpc1", QKeySequence(Qt::Key_F2)},
            {"actnew", QKeySequence()}, // Ctrl+N is named in a hint but bound to nothing
        };
        // Each row is named after the action, so a failure names the action.
        for (const auto& row : table)
            QTest::newRow(row.first) << QString::fromLatin1(row.first) << row.second;
    }
    void shortcuts()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, keys);
        WindowFixture f;
        // QAction::shortcut() returns only the first binding, so only that one is checked.
        QCOMPARE(f.probe().action(qPrintable(name))->shortcut(), keys);
    }

    void windowAsShownHasTheDesignedClientArea()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // QTRY_COMPARE polls until layout after showing has settled. With the pane collapsed, the
        // editor height is 551 - 72 = 479.
        QTRY_COMPARE(w.window().centralWidget()->size(), QSize(696, 551));
        QCOMPARE(w.ActiveEditor()->height(), 479);
        // Never smaller than its minimum, whatever is asked.
        w.window().resize(300, 200);
        QTRY_COMPARE(w.window().centralWidget()->size(), QSize(696, 400));
    }

    void paneGeometry()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // Only the client part changes. For example, a window 600 high with a client 540 high
        // becomes 600 - 540 + 551 = 611 high.
        w.window().resize(w.window().width(), w.window().height() - clientHeight(w) + 551);
        QTRY_COMPARE(clientHeight(w), 551);
        // With CH 551, the collapsed pane sits at 506 with height 27, the button at 509, and every
        // editor is 479 high. Expanded, these become 406, 127, 409 and 379.
        auto check = [&](bool expanded) {
            const int CH = clientHeight(w);
            QCOMPARE(w.resultsPaneExpanded(), expanded);
            QCOMPARE(w.resultsPane()->y(), CH - (expanded ? 145 : 45));
            QCOMPARE(w.resultsPane()->height(), expanded ? 127 : 27);
            QCOMPARE(widget(w, "btntab")->y(), CH - (expanded ? 142 : 42));
            // Every slot's editor is resized, hidden or not, so switching slots needs no new
            // layout.
            for (int s = 0; s < DocumentSlots::SlotCount; ++s)
                QCOMPARE(w.editor(s)->height(), CH - (expanded ? 172 : 72));
            // The up button is enabled only while the pane is collapsed, and the down button only
            // while it is expanded.
            QCOMPARE(widget(w, "Tbtntabup")->isEnabled(), !expanded);
            QCOMPARE(widget(w, "Tbtntabdown")->isEnabled(), expanded);
        };
        check(false);
        QCOMPARE(w.ActiveEditor()->height(), 479);
        auto* btntab = w.window().findChild<QPushButton*>(QStringLiteral("btntab"));
        btntab->click();
        check(true);
        QCOMPARE(w.ActiveEditor()->height(), 379);
        QCOMPARE(w.resultsPane()->y(), 406);
        // Focus returns to the editor, or is nowhere when the test window is not active.
        QVERIFY(w.ActiveEditor()->hasFocus() || QApplication::focusWidget() == nullptr);

        // Showing while expanded changes nothing; a resize keeps the rules.
        w.resultsPane()->ShowResultsPane();
        check(true);
        // Adding 100 to the window height gives CH 651. The expanded editor is then 651 - 172 =
        // 479 high.
        w.window().resize(w.window().width() + 50, w.window().height() + 100);
        QTRY_COMPARE(clientHeight(w), 651);
        check(true);
        QCOMPARE(w.ActiveEditor()->width(), w.window().centralWidget()->width());
        btntab->click();
        check(false);

        // A press anywhere on the collapsed pane's tabs expands it.
        QTest::mouseClick(w.resultsPane()->tabBar(), Qt::LeftButton, {},
                          w.resultsPane()->tabBar()->tabRect(1).center());
        check(true);
        // The down button collapses the pane and the up button expands it again.
        w.child<QToolButton>("Tbtntabdown")->click();
        check(false);
        w.child<QToolButton>("Tbtntabup")->click();
        check(true);
    }

    void statusAfterClickAndTyping()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        const int textLeft = int(w.ActiveEditor()->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, 0L));
        QTest::mouseClick(w.ActiveEditor()->viewport(), Qt::LeftButton, {}, QPoint(textLeft + 1, 5));
        QCOMPARE(panel(w, 0), QStringLiteral("   1 :  1"));
        QCOMPARE(panel(w, 1), QString());
        // With no file, panel 2 and the title each end in just two spaces.
        QCOMPARE(panel(w, 2), QStringLiteral("  "));
        QCOMPARE(w.window().windowTitle(), QStringLiteral("Quillforge IDE  "));

        // One character moves the caret to column 2, marks the document modified, and enables
        // saving and both compile commands.
        f.type(QStringLiteral("x"));
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
        QCOMPARE(panel(w, 0), QStringLiteral("   1 :  2"));
        QVERIFY(w.action("actFileSave")->isEnabled());
        QVERIFY(w.action("actfilesaveall")->isEnabled());
        QVERIFY(w.action("Compiler1")->isEnabled());
        QVERIFY(w.action("Compileretlancer1")->isEnabled());

        // Undoing every change still counts as modified.
        w.ActiveEditor()->undo();
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
        QVERIFY(w.ActiveEditor()->isDocumentModified());

        f.type(QStringLiteral("line one\nline two\nab"));
        QCOMPARE(panel(w, 0), QStringLiteral("   3 :  3"));
    }

    void saveKeepsSaveAllEnabled()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("program p; begin end."));
        // The path is queued before the trigger because the document has no file yet, so the save
        // dialog is asked.
        f.prompts().queueSave(f.documentPath(QStringLiteral("p.pas")));
        w.action("actFileSave")->trigger();
        // Saving clears the modified mark and disables Save, but Save all stays enabled.
        QCOMPARE(panel(w, 1), QString());
        QVERIFY(!w.action("actFileSave")->isEnabled());
        QVERIFY(w.action("actfilesaveall")->isEnabled());
        // Once saved, the path follows the two spaces in both the title and panel 2.
        QCOMPARE(w.window().windowTitle(),
                 QStringLiteral("Quillforge IDE  ") + f.documentPath(QStringLiteral("p.pas")));
        QCOMPARE(panel(w, 2), QStringLiteral("  ") + f.documentPath(QStringLiteral("p.pas")));
    }

    void slotSwitchKeepsCaretAndMark()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("abc\ndef"));
        // Slot 3 is empty, so its status is blank and compiling is disabled, even though slot 0
        // holds modified text.
        w.selectSlot(3);
        QCOMPARE(w.CurrentSlot(), 3);
        QCOMPARE(w.ActiveEditor(), w.editor(3));
        QVERIFY(w.editor(3)->isVisible());
        QVERIFY(!w.editor(0)->isVisible());
        QCOMPARE(panel(w, 1), QString());
        QCOMPARE(panel(w, 2), QStringLiteral("  "));
        QCOMPARE(w.window().windowTitle(), QStringLiteral("Quillforge IDE  "));
        QVERIFY(!w.action("Compiler1")->isEnabled());
        QVERIFY(!w.action("Compileretlancer1")->isEnabled());

        // Switching by a click on the tab.
        QTabBar* tabs = w.slotTabs();
        // The switch back restores slot 0's modified mark, its caret, and its text.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QCOMPARE(w.CurrentSlot(), 0);
        QCOMPARE(panel(w, 1), QStringLiteral("modifié"));
        QCOMPARE(panel(w, 0), QStringLiteral("   2 :  4"));
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("abc\ndef"));
    }

    void slotSwitchCompileCommands_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("compile");
        QTest::addColumn<bool>("run");
        // Compiling is allowed for every file. Running is refused only for the .rc extension, in
        // any case; .rc2 and files with no extension are treated like Pascal.
        QTest::newRow("pascal source") << "prog.pas" << true << true;
        QTest::newRow("resource script lower case") << "app.rc" << true << false;
        QTest::newRow("resource script any case") << "app.RC" << true << false;
        QTest::newRow("rc2 counts as pascal") << "app.rc2" << true << true;
        QTest::newRow("no dot counts as pascal") << "makefile" << true << true;
    }
    void slotSwitchCompileCommands()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, compile);
        QFETCH(bool, run);
        WindowFixture f;
        const WindowProbe w = f.probe();
        // The file is loaded into slot 2. A trip through empty slot 0 then shows that the states
        // are recomputed on each switch, not just kept from loading.
        w.selectSlot(2);
        load(f, f.writeDocument(fileName, "x\n"));
        w.selectSlot(0);
        QVERIFY(!w.action("Compiler1")->isEnabled());
        w.selectSlot(2);
        QCOMPARE(w.action("Compiler1")->isEnabled(), compile);
        QCOMPARE(w.action("Compileretlancer1")->isEnabled(), run);
        QCOMPARE(w.action("Compiler1")->isEnabled(), compile);
        QCOMPARE(widget(w, "tbtcompandrun")->isEnabled(), run);
    }

    void slotSwitchKeepsSizeAndResults()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // The short wait lets the resize events be processed before the pane is expanded.
        w.window().resize(w.window().width() + 120, w.window().height() + 80);
        QTest::qWait(10);
        // The pane is expanded, its command page chosen, and a line of output added. All three
        // must survive the switch.
        w.resultsPane()->ShowResultsPane();
        w.resultsPane()->setCurrentWidget(w.commandTab());
        w.messageList()->addItem(QStringLiteral("earlier output"));
        w.selectSlot(3);
        // Slot 3's editor was hidden during the resize yet still matches slot 0's size.
        QCOMPARE(w.editor(3)->size(), w.editor(0)->size());
        QCOMPARE(w.editor(3)->width(), w.window().centralWidget()->width());
        QVERIFY(w.resultsPaneExpanded());
        QCOMPARE(w.resultsPane()->currentWidget(), w.commandTab());
        QCOMPARE(w.messageList()->count(), 1);
    }

    void removedKeyBindings_data()
    {
        // The keys and modifiers are stored as ints in the data columns and cast back to Qt types
        // in the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("shift+backspace deletes nothing") << int(Qt::Key_Backspace) << int(Qt::ShiftModifier);
        QTest::newRow("shift+return breaks no line") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("shift+enter breaks no line") << int(Qt::Key_Enter) << int(Qt::ShiftModifier);
    }
    // Each shifted key must leave "abc" as it is, while the same key without Shift must change it.
    void removedKeyBindings()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WindowFixture f;
        f.type(QStringLiteral("abc"));
        QTest::keyClick(f.probe().ActiveEditor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.probe().ActiveEditor()->text(), QStringLiteral("abc"));
        // The unmodified keys still work.
        QTest::keyClick(f.probe().ActiveEditor(), Qt::Key(key));
        QVERIFY(f.probe().ActiveEditor()->text() != QStringLiteral("abc"));
    }

    void shortcutsReachTheWindowFromTheEditor()
    {
        WindowFixture f;
        f.type(QStringLiteral("abc"));
        // The save dialog is cancelled, so Ctrl+S is counted only by the prompt it raises.
        f.prompts().queueCancelDialog();
        QTest::keyClick(f.probe().ActiveEditor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.prompts().asked().size(), 1);
        QCOMPARE(f.prompts().asked().first().kind, ScriptedPrompts::Kind::Save);
        f.prompts().queueAnswer(Prompts::Answer::No); // the unsaved text is offered for saving first
        f.prompts().queueCancelDialog();
        // Ctrl+O asks two prompts: the unsaved-text question, answered No, and then the Open
        // dialog, which is cancelled. That makes 3 prompts in all.
        QTest::keyClick(f.probe().ActiveEditor(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.prompts().asked().size(), 3);
        QCOMPARE(f.prompts().asked().last().kind, ScriptedPrompts::Kind::Open);
        // A cancelled Open leaves the text as it was.
        QCOMPARE(f.probe().ActiveEditor()->text(), QStringLiteral("abc"));
    }

    void editingOptions()
    {
        WindowFixture f;
        SlotEditor* editor = f.probe().ActiveEditor();
        // Trailing blanks go when the caret leaves the line; a new line keeps
        // the indentation of the one above; a typed tab becomes spaces.
        f.type(QStringLiteral("  begin   \nx"));
        QTRY_COMPARE(editor->text(), QStringLiteral("  begin\n  x"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY(!editor->text().contains(QLatin1Char('\t')));
        // A file's own trailing blanks stay until that line is edited.
        f.probe().fileCommands().ClearSlot();
        editor->loadUtf8("keep   \nthis\n");
        // Moving the caret to the second line without editing the first must keep its blanks.
        editor->setCursorPosition(1, 0);
        QCOMPARE(editor->text(), QStringLiteral("keep   \nthis\n"));
    }

    void f1InEditorReachesHelpCommand()
    {
        WindowFixture f;
        f.type(QStringLiteral("abc"));
        QTest::keyClick(f.probe().ActiveEditor(), Qt::Key_F1);
        // No help file in the temporary program folder: the command says so.
        QCOMPARE(f.prompts().asked().size(), 1);
        // The prompt names the help file that was not found.
        QVERIFY(f.prompts().asked().first().text.contains(QStringLiteral("win32.hlp")));
        // F1 runs the command without inserting anything into the text.
        QCOMPARE(f.probe().ActiveEditor()->text(), QStringLiteral("abc"));
    }

    void redoFollowsEditor()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        QAction* redo = w.action("EditRedo1");
        QVERIFY(!redo->isEnabled());
        f.type(QStringLiteral("abc"));
        w.ActiveEditor()->undo();
        // refreshRedo is called by the test after each change, and the action's enabled state is
        // read right after.
        w.documents().refreshRedo();
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("abc"));
        w.ActiveEditor()->undo();
        // A read-only editor disables Redo even though a redo step exists.
        w.ActiveEditor()->setReadOnly(true);
        w.documents().refreshRedo();
        QVERIFY(!redo->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
