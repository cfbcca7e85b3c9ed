// The shape of the table of replaceable texts: sections in reading order,
// keys unique within their section, the window's texts all in "menus", and
// the one key that is read twice. Which object each window text goes to is
// the command table's business (tests/app).
#include "i18n/LanguageDefaults.h"
#include "i18n/TextTable.h"

#include <QSet>
#include <QTest>

// Checks the static table LanguageDefaults on its own, without reading any language file.
class tst_LanguageDefaults : public QObject {
    Q_OBJECT

private slots:
    void sectionsComeInReadingOrder_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("reads");
        // keys counts distinct keys in a section and reads counts the entries read from it; they
        // differ only for menus, where EdUndoHint is read twice.
        QTest::newRow("erreur: 26 keys") << "erreur" << 26 << 26;
        QTest::newRow("menus: 83 keys, EdUndoHint read twice") << "menus" << 83 << 84;
        QTest::newRow("Dialog: 43 keys") << "Dialog" << 43 << 43;
        QTest::newRow("status: 4 keys") << "status" << 4 << 4;
        QTest::newRow("optiondialog: 46 keys") << "optiondialog" << 46 << 46;
        QTest::newRow("debug: 33 keys") << "debug" << 33 << 33;
        QTest::newRow("prefdialog: 14 keys") << "prefdialog" << 14 << 14;
        QTest::newRow("erreur_exec: 58 keys") << "erreur_exec" << 58 << 58;
        QTest::newRow("console: 17 keys") << "console" << 17 << 17;
        QTest::newRow("explication: 33 keys") << "explication" << 33 << 33;
        QTest::newRow("navigation: 7 keys") << "navigation" << 7 << 7;
    }

    void sectionsComeInReadingOrder()
    {
        QFETCH(QString, section);
        QFETCH(int, keys);
        QFETCH(int, reads);

        static const QStringList order{"erreur",     "menus",       "Dialog",  "status",      "optiondialog", "debug",
                                       "prefdialog", "erreur_exec", "console", "explication", "navigation"};
        // -1 cannot occur here, since every row names a section of the list.
        const int rank = order.indexOf(section);
        int readCount = 0;
        QSet<QString> seen;
        // Only the first LanguageReadCount entries are read from a file. Each must belong to a
        // known section and never come before the previous entry's section, so each section forms
        // one block in reading order.
        for (std::size_t i = 0; i < LanguageReadCount; ++i) {
            const LanguageText& entry = LanguageDefaults[i];
            const int entryRank = order.indexOf(entry.sectionName());
            QVERIFY2(entryRank >= 0, entry.section);
            if (i > 0)
                QVERIFY2(entryRank >= order.indexOf(LanguageDefaults[i - 1].sectionName()), entry.key);
            if (entryRank != rank)
                continue;
            ++readCount;
            // Keys are lower-cased, so two keys differing only in case count once and make keys
            // fall short.
            seen.insert(entry.keyName().toLower());
        }
        QCOMPARE(readCount, reads);
        QCOMPARE(seen.size(), keys);
    }

    void windowTextsAreTheMenuSection()
    {
        for (const LanguageText& entry : LanguageDefaults) {
            const bool inTable = entry.target == TextTarget::TextTable;
            // Exactly the entries outside "menus" go to the text table, and each of their defaults
            // must fit in TextTable::MaxLength, so the cut never shortens a French default.
            QVERIFY2(inTable == (entry.sectionName() != QStringLiteral("menus")), entry.key);
            if (inTable)
                QVERIFY2(entry.defaultText().size() <= TextTable::MaxLength, entry.key);
        }
    }

    void keyReadTwiceIsTheUndoHint()
    {
        QList<TextTarget> targets;
        for (const LanguageText& entry : LanguageDefaults) {
            if (entry.keyName() != QStringLiteral("EdUndoHint"))
                continue;
            QCOMPARE(entry.defaultText(), QStringLiteral("Défaire|Rétablir la dernière action"));
            targets << entry.target;
        }
        // The two reads of EdUndoHint go first to the action's hint, then to the toolbar button's,
        // with the same default text.
        QCOMPARE(targets, (QList<TextTarget>{TextTarget::ActionHint, TextTarget::ButtonHint}));
    }
};

QTEST_MAIN(tst_LanguageDefaults)
#include "tst_languagedefaults.moc"
