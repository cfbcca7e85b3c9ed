// ApplyLanguage over a stand-in main window and a temporary program folder:
// which text every target gets from a language file, and how texts that
// look like markup are shown.
#include "support/FakeMainWindow.h"

#include "i18n/ApplyLanguage.h"
#include "i18n/Hints.h"
#include "i18n/LanguageDefaults.h"
#include "i18n/TextTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace LanguageTest;

// Expected texts that differ from the French defaults, by "section/key".
using Overrides = QMap<QString, QString>;

// Each slot drives ApplyLanguage or one of its helpers against a FakeMainWindow and a fresh
// TextTable. It checks the outcome against the French defaults of LanguageDefaults, so a row only
// has to list the texts that differ from them.
class tst_ApplyLanguage : public QObject {
    Q_OBJECT

private:
    // Checks every text of the table against its French default or its
    // override, in the text table and on the window.
    static void verifyAllTexts(const FakeMainWindow& window, const TextTable& table, const Overrides& overrides)
    {
        // Walks every entry, including both entries for EdUndoHint, so the undo command's action
        // and its toolbar button are each checked.
        for (const LanguageText& entry : LanguageDefaults) {
            const QString name = entryName(entry);
            // An entry absent from the overrides expects its French default. An override mapped to
            // an empty QString expects the empty text, because value() falls back only when the
            // key is absent.
            const QString expected = overrides.value(name, entry.defaultText());
            if (entry.target == TextTarget::TextTable) {
                // Text-table entries have no object on the window, so they are looked up by
                // section and key through MessageKey::find. Its result is dereferenced as is, so
                // every table entry of LanguageDefaults must have a message key.
                QVERIFY2(table.value(*MessageKey::find(entry.section, entry.key)) == expected, qPrintable(name));
                continue;
            }
            bool found = false;
            const QString shown = windowText(window, FakeWindowTexts, entry, &found);
            // A missing object fails here, by name, instead of being compared as an empty string,
            // so a renamed object shows up at once.
            QVERIFY2(found,
                     qPrintable(name + QStringLiteral(": no such object ") + objectNameOf(entry, FakeWindowTexts)));
            QVERIFY2(shown == expected, qPrintable(name + QStringLiteral(" shows \"") + shown + u'"'));
            // For hints the whole text, bars included, sits on the object, while the tooltip read
            // after Qt's rich-text rendering must be the part before the first bar; for example
            // "Undo|Undo the last action" gives the tooltip "Undo".
            if (entry.target == TextTarget::ActionHint || entry.target == TextTarget::ButtonHint)
                QVERIFY2(windowToolTip(window, FakeWindowTexts, entry) == Hints::shortHint(expected), qPrintable(name));
        }
    }

    // Written in the UTF-8 of this source. appliesFile_data uses it as is for the UTF-8 rows and
    // re-encodes it byte by byte for the Windows-1252 row, so all three rows expect the same two
    // texts.
    static QByteArray accentedFile()
    {
        return QByteArrayLiteral("[menus]\nMenFichier=&Élément àçè ÿ €\n"
                                 "[erreur]\ntexte_non_trouve=«non trouvé»\n");
    }

private slots:
    // A table that no language has been applied to returns empty strings for every message key,
    // not the French defaults; the defaults arrive only with ApplyLanguage.
    void tableIsEmptyUntilTheFirstApply()
    {
        const TextTable table;
        for (const LanguageText& entry : LanguageDefaults) {
            if (entry.target == TextTarget::TextTable)
                QVERIFY2(table.value(*MessageKey::find(entry.section, entry.key)).isEmpty(),
                         qPrintable(entryName(entry)));
        }
    }

    void appliesFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<Overrides>("expected");

        // Three hundred characters run past the text table's 255-character limit, so one row can
        // show the cut on a table entry and its absence on a menu caption.
        const QString x300(300, u'x');
        const QString y300(300, u'y');
        const Overrides accented{{QStringLiteral("menus/MenFichier"), QStringLiteral("&Élément àçè ÿ €")},
                                 {QStringLiteral("erreur/texte_non_trouve"), QStringLiteral("«non trouvé»")}};

        // A null byte array means no file is written at all (see appliesFile). The next row's
        // QByteArray("") is empty but not null and writes a zero-length file; both rows expect the
        // French defaults.
        QTest::newRow("no language file: every text is its French default")
            << "fr.lang" << QByteArray() << false << Overrides{};
        QTest::newRow("empty file: every text is its French default")
            << "fr.lang" << QByteArray("") << false << Overrides{};
        // The directory is created where the file would be, so the path exists but is no file;
        // every text is still expected at its French default.
        QTest::newRow("folder named like a language file gives the French defaults")
            << "x.lang" << QByteArray() << true << Overrides{};
        // Section and key are matched regardless of case, so "[MENUS]" and "menfichier" still
        // reach menus/MenFichier, and no other text changes.
        QTest::newRow("only [MENUS] menfichier renames the File menu alone")
            << "en.lang" << QByteArray("[MENUS]\nmenfichier=File\n") << false
            << Overrides{{QStringLiteral("menus/MenFichier"), QStringLiteral("File")}};
        // An empty value is a real value: it replaces the French default instead of falling back
        // to it, for a table entry and a tab caption alike.
        QTest::newRow("key present with an empty value gives the empty text")
            << "en.lang" << QByteArray("[erreur]\ninfo=\n[menus]\nTabcompCapt=\n") << false
            << Overrides{{QStringLiteral("erreur/info"), QString()}, {QStringLiteral("menus/TabcompCapt"), QString()}};
        // The cut applies only to table entries: chain_rech keeps its first 255 x, while
        // MenFichier keeps all 300 y.
        QTest::newRow("300 characters: text table entry cut to 255, menu caption whole")
            << "en.lang"
            << ("[erreur]\nchain_rech=" + x300.toLatin1() + "\n[menus]\nMenFichier=" + y300.toLatin1() + "\n") << false
            << Overrides{{QStringLiteral("erreur/chain_rech"), QString(255, u'x')},
                         {QStringLiteral("menus/MenFichier"), y300}};
        // Double quotes are stripped and keep the blanks inside them; an unquoted value is trimmed
        // at both ends but keeps its inner double blank.
        QTest::newRow("quoted value keeps its blanks, unquoted value loses them")
            << "en.lang"
            << QByteArray("[erreur]\nnon_trouv=\" not found\"\nchain_rech=   Searched  text   \n"
                          "[menus]\nactopenhint=\"  Open  \"\n")
            << false
            << Overrides{{QStringLiteral("erreur/non_trouv"), QStringLiteral(" not found")},
                         {QStringLiteral("erreur/chain_rech"), QStringLiteral("Searched  text")},
                         {QStringLiteral("menus/actopenhint"), QStringLiteral("  Open  ")}};
        QTest::newRow("hint with a bar: tooltip is the part before it, on action and button")
            << "en.lang" << QByteArray("[menus]\nEdUndoHint=Undo|Undo the last action\nMenCompHint=A|B|C\n") << false
            << Overrides{{QStringLiteral("menus/EdUndoHint"), QStringLiteral("Undo|Undo the last action")},
                         {QStringLiteral("menus/MenCompHint"), QStringLiteral("A|B|C")}};
        // Markup in a language file must reach the user literally. The objects hold the raw text,
        // and verifyAllTexts compares the tooltip as Qt renders it with the text before the bar,
        // here "a &amp; b <br>".
        QTest::newRow("markup shows literally in captions, hints and tabs")
            << "en.lang"
            << QByteArray("[menus]\nMenFichier=<b>x</b>\nactopencapt=<i>&Open</i>\nactopenhint=<b>x</b>\n"
                          "MenCompHint=<img src=a.png>\nboutTabupHint=a &amp; b <br>|c\nTabcompCapt=<u>t</u>\n"
                          "MenEffHistCapt=<b>x</b>\n[erreur]\ninfo=<b>x</b>\n")
            << false
            << Overrides{{QStringLiteral("menus/MenFichier"), QStringLiteral("<b>x</b>")},
                         {QStringLiteral("menus/actopencapt"), QStringLiteral("<i>&Open</i>")},
                         {QStringLiteral("menus/actopenhint"), QStringLiteral("<b>x</b>")},
                         {QStringLiteral("menus/MenCompHint"), QStringLiteral("<img src=a.png>")},
                         {QStringLiteral("menus/boutTabupHint"), QStringLiteral("a &amp; b <br>|c")},
                         {QStringLiteral("menus/TabcompCapt"), QStringLiteral("<u>t</u>")},
                         {QStringLiteral("menus/MenEffHistCapt"), QStringLiteral("<b>x</b>")},
                         {QStringLiteral("erreur/info"), QStringLiteral("<b>x</b>")}};
        // Each key counts only in the section LanguageDefaults gives it, so MenFichier under
        // [autre], info under [menus] and modif under [Dialog] change nothing.
        QTest::newRow("keys outside their own section are ignored")
            << "en.lang" << QByteArray("[autre]\nMenFichier=X\n[menus]\ninfo=Y\n[Dialog]\nmodif=Z\n") << false
            << Overrides{};
        // A repeated key is not overwritten by its later line, so MenFichier keeps "First".
        QTest::newRow("key given twice: the first counts")
            << "en.lang" << QByteArray("[menus]\nMenFichier=First\nMenFichier=Second\n") << false
            << Overrides{{QStringLiteral("menus/MenFichier"), QStringLiteral("First")}};

        const QString accentedText = QString::fromUtf8(accentedFile());
        QByteArray windows1252;
        // Every character of the accented text except € has the same code in Windows-1252 as in
        // Latin-1, so its UTF-16 unit fits in one byte; € alone becomes 0x80.
        for (const QChar c : accentedText)
            windows1252.append(c == u'€' ? char(0x80) : char(c.unicode()));
        QTest::newRow("Windows-1252 file with accents") << "fr.lang" << windows1252 << false << accented;
        QTest::newRow("UTF-8 file with the same accents") << "fr.lang" << accentedFile() << false << accented;
        // The three bytes are the UTF-8 byte-order mark. The file's first line is "[menus]", so
        // MenFichier is overridden only if the mark does not stick to that section name.
        QTest::newRow("UTF-8 file with a byte-order mark")
            << "fr.lang" << QByteArray("\xEF\xBB\xBF" + accentedFile()) << false << accented;
    }

    void appliesFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isFolder);
        QFETCH(Overrides, expected);

        // Each row gets its own empty program folder, so files written for earlier rows cannot
        // affect it.
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        if (isFolder)
            QVERIFY(QDir(dir).mkdir(fileName));
        else if (!bytes.isNull())
            QVERIFY(writeFile(dir + fileName, bytes));

        FakeMainWindow window;
        TextTable table;
        // The same FakeWindowTexts table tells ApplyLanguage where each window text goes and tells
        // verifyAllTexts where to read it back.
        ApplyLanguage(&window, FakeWindowTexts, table, dir, fileName);
        verifyAllTexts(window, table, expected);
    }

    void switchingBackRestoresEveryFrenchText()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        // fr.lang is copied in as the language to switch back to later.
        QVERIFY(QFile::copy(QStringLiteral(QF_SOURCE_DIR "lang/fr.lang"), dir + QStringLiteral("fr.lang")));

        // The English file without its Cancel text.
        QFile english(QStringLiteral(QF_SOURCE_DIR "lang/en.lang"));
        QVERIFY(english.open(QIODevice::ReadOnly));
        QByteArray reduced;
        while (!english.atEnd()) {
            const QByteArray line = english.readLine();
            // Drops the Cancel line, so en.lang lacks Dialog/Annuler and its French default has to
            // fill the gap.
            if (!line.startsWith("Annuler="))
                reduced += line;
        }
        // Proves a line was actually dropped; without it, an en.lang with no "Annuler=" line would
        // let the test pass without exercising the gap.
        QVERIFY(reduced.size() < english.size());
        QVERIFY(writeFile(dir + QStringLiteral("en.lang"), reduced));

        FakeMainWindow window;
        TextTable table;
        ApplyLanguage(&window, FakeWindowTexts, table, dir, QStringLiteral("en.lang"));
        QCOMPARE(window.menu("MenFichier")->title(), QStringLiteral("&File"));
        QCOMPARE(table.value({"Dialog", "Ok"}), QStringLiteral("&OK"));
        QCOMPARE(table.value({"status", "modif"}), QStringLiteral("modified"));
        // A key missing from the language file takes its French default, even while every other
        // text is English.
        QCOMPARE(table.value({"Dialog", "Annuler"}), QStringLiteral("A&nnuler"));

        // Switching to fr.lang must overwrite every English text, in the table and on the window.
        ApplyLanguage(&window, FakeWindowTexts, table, dir, QStringLiteral("fr.lang"));
        verifyAllTexts(window, table, {});

        ApplyLanguage(&window, FakeWindowTexts, table, dir, QStringLiteral("en.lang"));
        // A language file that does not exist also resets everything to the French defaults, so no
        // English text survives the switch.
        ApplyLanguage(&window, FakeWindowTexts, table, dir, QStringLiteral("deleted.lang"));
        verifyAllTexts(window, table, {});
    }

    void missingTargetsAreSkipped()
    {
        QTemporaryDir programDir;
        QVERIFY(programDir.isValid());
        const QString dir = programDir.path() + u'/';
        QVERIFY(writeFile(dir + QStringLiteral("en.lang"), "[menus]\nMenFichier=File\n[status]\nmodif=modified\n"));

        // A bare window with only the tab control and one stray action: every other window target
        // is missing, yet the table must still be filled.
        QMainWindow bare;
        auto* tabs = new QTabWidget(&bare);
        tabs->setObjectName(QStringLiteral("pagecontrol1"));
        auto* page = new QWidget;
        // The page is found by this object name inside pagecontrol1, and its tab text "before" has
        // to be replaced.
        page->setObjectName(QStringLiteral("TabComCapt"));
        tabs->addTab(page, QStringLiteral("before"));
        // A menu caption whose object is a plain item, not a menu.
        auto* stray = new QAction(QStringLiteral("before"), &bare);
        stray->setObjectName(QStringLiteral("MenEffHistCapt"));

        TextTable table;
        ApplyLanguage(&bare, FakeWindowTexts, table, dir, QStringLiteral("en.lang"));
        QCOMPARE(table.value({"status", "modif"}), QStringLiteral("modified"));
        // This en.lang gives no tab caption, so the page takes its French default.
        QCOMPARE(tabs->tabText(tabs->indexOf(page)), QStringLiteral("Commande"));
        // A menu-caption target falls back to a QAction of that name. It gets its French default
        // because en.lang leaves this key out.
        QCOMPARE(stray->text(), QStringLiteral("E&ffacer l'historique"));

        TextTable alone;
        // With no window at all only the table is filled: keys in the file take its texts and the
        // others their French defaults, such as the leading blank of non_trouv.
        ApplyLanguage(nullptr, FakeWindowTexts, alone, dir, QStringLiteral("en.lang"));
        QCOMPARE(alone.value({"status", "modif"}), QStringLiteral("modified"));
        QCOMPARE(alone.value({"erreur", "non_trouv"}), QStringLiteral(" non trouvée"));
    }

    void cut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString clef = QString::fromUcs4(U"\U0001D11E"); // two UTF-16 units
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("254 characters stay") << QString(254, u'a') << QString(254, u'a');
        QTest::newRow("255 characters stay") << QString(255, u'a') << QString(255, u'a');
        // TextTable::cut counts characters, not UTF-16 units, and keeps at most 255: 256 a lose
        // the last one.
        QTest::newRow("256 characters lose the last") << QString(256, u'a') << QString(255, u'a');
        QTest::newRow("accents count as one character each") << QString(300, u'é') << QString(255, u'é');
        // The 254 a plus the clef are 255 characters in 256 units, so the cut keeps the whole
        // surrogate pair and drops "bc".
        QTest::newRow("a character beyond 16 bits is not split at the end")
            << QString(254, u'a') + clef + QStringLiteral("bc") << QString(254, u'a') + clef;
        // 300 clefs are 600 units; counting by character keeps 255 clefs, 510 units.
        QTest::newRow("characters beyond 16 bits count as one each") << clef.repeated(300) << clef.repeated(255);
    }

    void cut()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextTable::cut(text), expected);
    }

    // Each text must come back unchanged through Hints::plainToolTip and Qt's rendering: anything
    // mightBeRichText could take for markup has to show as its literal characters, blanks and
    // quotes included.
    void plainToolTip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << QStringLiteral("Ouvrir un document");
        QTest::newRow("bold tag") << QStringLiteral("<b>x</b>");
        QTest::newRow("image tag") << QStringLiteral("<img src=\"/tmp/a.png\">");
        QTest::newRow("entity") << QStringLiteral("a &amp; b &lt;");
        // Has no tags, yet holds the "<", ">" and "&" that markup uses.
        QTest::newRow("comparison signs") << QStringLiteral("a < b && c > d");
        QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE html><p>x</p>");
        QTest::newRow("blanks around and inside markup") << QStringLiteral("  <i>two  spaces</i>  ");
        QTest::newRow("quotes and apostrophes") << QStringLiteral("<q>\"l'a\"</q>");
        QTest::newRow("empty") << QString();
    }

    void plainToolTip()
    {
        QFETCH(QString, text);
        QCOMPARE(shownToolTip(Hints::plainToolTip(text)), text);
    }

    void shortHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no bar") << QStringLiteral("Rechercher") << QStringLiteral("Rechercher");
        QTest::newRow("one bar") << QStringLiteral("Défaire|Rétablir") << QStringLiteral("Défaire");
        // Only the part up to the first bar counts; later bars belong to the long text.
        QTest::newRow("two bars: up to the first") << QStringLiteral("a|b|c") << QStringLiteral("a");
        // A leading bar gives an empty tooltip, not the text after it.
        QTest::newRow("leading bar") << QStringLiteral("|long") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void shortHint()
    {
        QFETCH(QString, hint);
        QFETCH(QString, expected);
        QCOMPARE(Hints::shortHint(hint), expected);
    }
};

QTEST_MAIN(tst_ApplyLanguage)
#include "tst_applylanguage.moc"
