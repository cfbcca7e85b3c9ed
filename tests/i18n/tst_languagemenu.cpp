// The "&Langues" menu over a temporary program folder: which entries become
// items and how they look, and what choosing one does to the window, the
// text table, LanguageFile and those who follow the change.
#include "support/FakeMainWindow.h"

#include "i18n/ApplyLanguage.h"
#include "i18n/Hints.h"
#include "i18n/LanguageChoice.h"
#include "i18n/LanguageController.h"
#include "i18n/LanguageMenu.h"
#include "i18n/TextTable.h"

#include <QActionGroup>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace LanguageTest;

namespace {

// Creates the entries in `dir`; a name ending in "/" is made a folder.
bool createEntries(const QString& dir, const QStringList& entries)
{
    // Entries are made in list order, and the loop stops at the first one that cannot be made, so
    // a false result leaves the earlier entries in place.
    for (const QString& entry : entries) {
        // A trailing "/" is dropped before mkdir, so "folder.lang/" makes the folder
        // "folder.lang". Any other entry becomes a file whose [menus] MenFichier value is the
        // entry's own name, so no two files carry the same text.
        const bool made = entry.endsWith(u'/') ? QDir(dir).mkdir(entry.chopped(1))
                                               : writeFile(dir + entry, "[menus]\nMenFichier=" + entry.toUtf8() + "\n");
        if (!made)
            return false;
    }
    // An empty list makes nothing and still counts as success.
    return true;
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that QFETCH reads in the
// slot of the same name without the suffix.
class tst_LanguageMenu : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the folder's entries, the LanguageFile value handed to the builder, the item
    // names expected in menu order, and the one name expected checked, which is empty when none
    // is.
    void buildsOneItemPerLanguageFile_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QStringList>("expectedItems");
        QTest::addColumn<QString>("expectedChecked");

        // Neither the settings file nor a file without the ".lang" ending gives an item, so the
        // list is empty.
        QTest::newRow("no language file: no items")
            << QStringList{"Quillforge.Ini", "readme.txt"} << "fr.lang" << QStringList{} << QString();
        // The entries are created as fr, then en, yet the items come out en, then fr, so their
        // order follows the names and not the order of creation.
        QTest::newRow("two files sorted by name, the current one checked")
            << QStringList{"fr.lang", "en.lang"} << "fr.lang" << QStringList{"en.lang", "fr.lang"} << "fr.lang";
        QTest::newRow("LanguageFile naming no listed file checks nothing")
            << QStringList{"fr.lang", "en.lang"} << "de.lang" << QStringList{"en.lang", "fr.lang"} << QString();
        // "FR.lang" is listed, but LanguageFile "fr.lang" does not check it, so the check compares
        // names with case.
        QTest::newRow("LanguageFile differing in case alone checks nothing")
            << QStringList{"FR.lang"} << "fr.lang" << QStringList{"FR.lang"} << QString();
        // Only "it.lang" is expected here; "de.LANG", "fr.lang.bak", "lang" and "xlang" must give
        // no item.
        QTest::newRow("extension matched with the file system's case rule")
            << QStringList{"de.LANG", "fr.lang.bak", "lang", "xlang", "it.lang"} << "it.lang" << QStringList{"it.lang"}
            << "it.lang";
        // A leading dot does not keep an entry out. A folder whose name ends in ".lang" gets an
        // item and can be the checked one.
        QTest::newRow("hidden files and folders are listed")
            << QStringList{".hidden.lang", "folder.lang/", "fr.lang"} << "folder.lang"
            << QStringList{".hidden.lang", "folder.lang", "fr.lang"} << "folder.lang";
        QTest::newRow("markup and blanks in a file name")
            << QStringList{"<b>x  y.lang"} << "<b>x  y.lang" << QStringList{"<b>x  y.lang"} << "<b>x  y.lang";
        // Every "&" is doubled in the caption, so "c&&d.lang" is expected to show as
        // "c&&&&d.lang", while the hint and the tooltip keep the plain name.
        QTest::newRow("ampersand in a file name")
            << QStringList{"a&b.lang", "c&&d.lang"} << "a&b.lang" << QStringList{"a&b.lang", "c&&d.lang"} << "a&b.lang";
    }

    void buildsOneItemPerLanguageFile()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, languageFile);
        QFETCH(QStringList, expectedItems);
        QFETCH(QString, expectedChecked);

        // Each row gets its own temporary folder. The trailing "/" on dir is needed because
        // createEntries joins names onto it by plain concatenation.
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        QVERIFY(createEntries(dir, entries));

        QMenu MnuLangue;
        // The returned list must equal the menu's actions, in the same order, so the builder puts
        // nothing else into the menu.
        const QList<QAction*> items = BuildLanguageMenu(&MnuLangue, dir, languageFile);
        QCOMPARE(MnuLangue.actions(), items);
        QCOMPARE(items.size(), expectedItems.size());
        for (int i = 0; i < items.size(); ++i) {
            QAction* item = items[i];
            const QString name = expectedItems[i];
            // Object names count from 1 in menu order, so the first item is "MnuLngAuto1".
            QCOMPARE(item->objectName(), QStringLiteral("MnuLngAuto%1").arg(i + 1));
            QCOMPARE(item->parent(), &MnuLangue);
            // A menu caption shows "&&" as one "&" and marks no accelerator.
            QCOMPARE(item->text(), QString(name).replace(u'&', QStringLiteral("&&")));
            // The hint keeps the raw file name. That name is what a chosen item later becomes as
            // LanguageFile, as the test of unreadable entries checks.
            QCOMPARE(Hints::hintOf(item), name);
            QCOMPARE(shownToolTip(item->toolTip()), name);
            QVERIFY(item->isCheckable());
            QVERIFY(item->actionGroup());
            // Every item shares the first item's group, and its exclusive policy lets at most one
            // item be checked.
            QCOMPARE(item->actionGroup(), items.first()->actionGroup());
            QCOMPARE(item->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
            // When expectedChecked is empty, no name matches it, so every item must be unchecked.
            QCOMPARE(item->isChecked(), name == expectedChecked);
        }
    }

    void choosingALanguageAppliesItEverywhere()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        // The two literals are pasted into one string, so QF_SOURCE_DIR must end with a path
        // separator.
        QVERIFY(QFile::copy(QStringLiteral(QF_SOURCE_DIR "lang/fr.lang"), dir + QStringLiteral("fr.lang")));
        // This en.lang has no MenEdit key, so after switching, the Edit menu must keep its French
        // title. Its hint value "Undo|Undo the last action" must show only the part before "|" as
        // the tool button's tooltip.
        QVERIFY(writeFile(dir + QStringLiteral("en.lang"),
                          "[menus]\nMenFichier=&File\nEdUndoHint=Undo|Undo the last action\n"
                          "[status]\nmodif=modified\n[optiondialog]\noptdialtitle=Compiler options\n"));

        FakeMainWindow window;
        LanguageController controller(&window, FakeWindowTexts, dir);
        const TextTable& table = controller.texts();
        const LanguageChoice& language = controller.language();
        QStringList steps;
        // What follows a change reads the texts already applied.
        connect(&controller, &LanguageController::languageChanged, this, [&] {
            // The lambda reads the table when the signal fires, so steps records which texts were
            // already applied by the time languageChanged is emitted.
            steps << table.value({"status", "modif"}) + QStringLiteral(", ")
                    + table.value({"optiondialog", "optdialtitle"});
        });

        const QList<QAction*> items = controller.buildLanguageMenu(window.menu("menLngCapt"));
        // Building and applying the starting language sets the French texts without emitting
        // languageChanged, which is why steps is still empty below.
        controller.applyLanguage();
        QCOMPARE(items.size(), 2);
        QAction* english = items[0];
        QAction* french = items[1];
        QVERIFY(french->isChecked());
        QVERIFY(!english->isChecked());
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&Fichier"));
        QVERIFY(steps.isEmpty());

        // trigger() emits triggered. The group moves the check, and the controller's handling of
        // the choice runs before trigger() returns, so the checks that follow see its effect.
        english->trigger();
        QVERIFY(english->isChecked());
        QVERIFY(!french->isChecked());
        QCOMPARE(language.file(), QStringLiteral("en.lang"));
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&File"));
        QCOMPARE(window.findChild<QToolButton*>(QStringLiteral("EdUndoHint"))->toolTip(), QStringLiteral("Undo"));
        QCOMPARE(window.menu("MenEdit")->title(), QStringLiteral("&Edition"));
        QCOMPARE(steps, QStringList{"modified, Compiler options"});

        steps.clear();
        french->trigger();
        QVERIFY(french->isChecked());
        QVERIFY(!english->isChecked());
        QCOMPARE(language.file(), QStringLiteral("fr.lang"));
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&Fichier"));
        // These values come from the fr.lang file copied from the source tree.
        QCOMPARE(steps, QStringList{"modifié, Options de compilation"});

        // Choosing the checked item again keeps it checked and applies it again.
        steps.clear();
        french->trigger();
        QVERIFY(french->isChecked());
        QCOMPARE(steps.size(), 1);
    }

    void choosingAnUnreadableEntryGivesFrenchDefaults_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("deleteAfterBuild");
        QTest::newRow("folder named x.lang") << "x.lang/" << false;
        QTest::newRow("file deleted after the menu was built") << "gone.lang" << true;
    }

    void choosingAnUnreadableEntryGivesFrenchDefaults()
    {
        QFETCH(QString, entry);
        QFETCH(bool, deleteAfterBuild);

        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        QVERIFY(writeFile(dir + QStringLiteral("en.lang"), "[menus]\nMenFichier=&File\n[status]\nmodif=modified\n"));
        QVERIFY(createEntries(dir, {entry}));

        FakeMainWindow window;
        LanguageController controller(&window, FakeWindowTexts, dir);
        const TextTable& table = controller.texts();
        LanguageChoice& language = controller.language();
        language.setFile(QStringLiteral("en.lang"));
        const QList<QAction*> items = controller.buildLanguageMenu(window.menu("menLngCapt"));
        controller.applyLanguage();
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&File"));
        // Both "en.lang" and the row's entry sort after one another in that order, so items[1] is
        // always the unreadable one.
        QCOMPARE(items.size(), 2);
        // Removing the file only after the menu was built leaves an item that points at nothing.
        if (deleteAfterBuild)
            QVERIFY(QFile::remove(dir + entry));

        QAction* chosen = items[1];
        chosen->trigger();
        QVERIFY(chosen->isChecked());
        // LanguageFile still takes the chosen item's name, even though no text could be read from
        // it.
        QCOMPARE(language.file(), Hints::hintOf(chosen));
        // With nothing readable, the French texts are expected, both for the window and for the
        // table.
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&Fichier"));
        QCOMPARE(table.value({"status", "modif"}), QStringLiteral("modifié"));
    }

    void openingTheMenuItselfDoesNothing()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        FakeMainWindow window;
        LanguageController controller(&window, FakeWindowTexts, programDir.path() + u'/');
        const TextTable& table = controller.texts();
        const LanguageChoice& language = controller.language();
        QSignalSpy changes(&controller, &LanguageController::languageChanged);
        QMenu* MnuLangue = window.menu("menLngCapt");
        // An empty program folder yields no items and leaves the menu with no actions.
        QVERIFY(controller.buildLanguageMenu(MnuLangue).isEmpty());
        QVERIFY(MnuLangue->actions().isEmpty());

        // Neither the menu's own action nor a null pointer may count as a choice.
        controller.MnuLangueClick(MnuLangue->menuAction());
        controller.MnuLangueClick(nullptr);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(language.file(), QStringLiteral("fr.lang"));
        // The table stays empty, so building the controller and its menu loads no texts by itself.
        QVERIFY(table.value({"status", "modif"}).isEmpty());
    }

    void languageFileTakenFromTheHintIsCutTo255()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        FakeMainWindow window;
        LanguageController controller(&window, FakeWindowTexts, programDir.path() + u'/');
        // This item belongs to no menu or group. Only its hint, set through Hints, tells the
        // handler which file was chosen.
        QAction item;
        item.setCheckable(true);
        Hints::setActionHint(&item, QString(300, u'n'));
        controller.MnuLangueClick(&item);
        QVERIFY(item.isChecked());
        // Only the first 255 characters of the 300-character hint are kept.
        QCOMPARE(controller.language().file(), QString(255, u'n'));
        // No file by that name exists, so the French texts are expected.
        QCOMPARE(controller.texts().value({"status", "modif"}), QStringLiteral("modifié"));
    }
};

QTEST_MAIN(tst_LanguageMenu)
#include "tst_languagemenu.moc"
