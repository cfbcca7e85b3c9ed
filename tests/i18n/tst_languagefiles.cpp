// The two language files that ship with the program (lang/ in the source
// tree, read only): fr.lang restates every French default in Windows-1252,
// en.lang translates every key in UTF-8 with usable accelerators.
#include "i18n/LanguageDefaults.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString langPath(const char* name)
{
    // Paths point into the source tree, so the files tested are the ones that ship, read in place.
    return QStringLiteral(QF_SOURCE_DIR "lang/") + QLatin1StringView(name);
}

QByteArray readBytes(const QString& path)
{
    return TestFiles::readFile(path);
}

// The raw text after "=" of every key line, by "section/key" as written,
// in file order; `sections` gets the section headers in file order.
QList<std::pair<QString, QString>> rawEntries(const QString& text, QStringList* sections = nullptr)
{
    QList<std::pair<QString, QString>> entries;
    QString section;
    // Splits on any of the three line endings, so a CRLF file leaves no trailing carriage return
    // on its values.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString trimmed = line.trimmed();
        // Only a ';' at the start of the trimmed line makes a comment; a ';' later on stays part
        // of the value.
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            // The header name is the text between '[' and the first ']', as written, case
            // included.
            section = trimmed.mid(1, trimmed.indexOf(u']') - 1);
            if (sections)
                *sections << section;
            continue;
        }
        // A line with no '=', or one that starts with '=', gives no entry. Key and value are
        // trimmed but their quotes stay, so englishKeepsTheBlanksThatFrenchQuotes can see them.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            entries.append({section + u'/' + line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return entries;
}

// Every key of the table once, in reading order.
QStringList tableKeys()
{
    QStringList keys;
    for (const LanguageText& entry : LanguageDefaults) {
        const QString name = entry.sectionName() + u'/' + entry.keyName();
        // EdUndoHint appears twice in LanguageDefaults but only once here, as it does in the
        // files.
        if (!keys.contains(name))
            keys << name;
    }
    return keys;
}

QString defaultOf(const QString& sectionAndKey)
{
    // Returns the first matching entry's default, or an empty string when the name is not in the
    // table.
    for (const LanguageText& entry : LanguageDefaults) {
        if (entry.sectionName() + u'/' + entry.keyName() == sectionAndKey)
            return entry.defaultText();
    }
    return {};
}

// The accelerator letter of a caption ("&" before it, "&&" being a literal
// ampersand), lower-cased; empty when the caption has none.
QString accelerator(const QString& caption)
{
    // Stops one short of the end, so a trailing lone '&' gives no accelerator. For example, "Save
    // && &Quit" skips the pair at positions 5 and 6 and returns "q" from position 9.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            // Steps over the second ampersand as well, so it cannot start an accelerator itself.
            ++i;
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return {};
}

} // namespace

class tst_LanguageFiles : public QObject {
    Q_OBJECT

private slots:
    void frenchFileIsWindows1252()
    {
        const QByteArray bytes = readBytes(langPath("fr.lang"));
        QVERIFY(!bytes.isEmpty());
        // Both shipped files open with a ';' comment line.
        QVERIFY(bytes.startsWith(';'));
        QVERIFY(bytes.contains("\xE9")); // "é" as one Windows-1252 byte
        // A lone 0xE9 byte followed by ASCII is not valid UTF-8, which is what sets this file
        // apart from en.lang for TextCodec::isValidUtf8.
        QVERIFY(!TextCodec::isValidUtf8(bytes));
    }

    void englishFileIsUtf8()
    {
        const QByteArray bytes = readBytes(langPath("en.lang"));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.startsWith(';'));
        QVERIFY(TextCodec::isValidUtf8(bytes));
    }

    void filesHoldExactlyTheKeysInReadingOrder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("fr.lang") << langPath("fr.lang");
        QTest::newRow("en.lang") << langPath("en.lang");
    }

    void filesHoldExactlyTheKeysInReadingOrder()
    {
        QFETCH(QString, path);
        QStringList sections;
        // Decoding through TextCodec turns both encodings into the same QString keys before
        // comparing.
        const auto entries = rawEntries(TextCodec::decode(readBytes(path)).text, &sections);
        QStringList keys;
        for (const auto& entry : entries)
            keys << entry.first;
        // Keys must match tableKeys in order and spelling, case included, so each file lists each
        // table key exactly once, in reading order.
        QCOMPARE(keys, tableKeys());
        // Every section header appears once, in the same reading order that tst_languagedefaults
        // checks for the table.
        QCOMPARE(sections,
                 (QStringList{"erreur", "menus", "Dialog", "status", "optiondialog", "debug", "prefdialog",
                              "erreur_exec", "console", "explication", "navigation"}));
    }

    void frenchFileGivesEveryDefault()
    {
        // IniFile reads values with their quotes removed, so every default must come back exactly,
        // blanks included, such as the leading blank of non_trouv.
        const IniFile french(langPath("fr.lang"));
        for (const LanguageText& entry : LanguageDefaults) {
            const QString name = entry.sectionName() + u'/' + entry.keyName();
            QVERIFY2(french.hasKey(entry.sectionName(), entry.keyName()), qPrintable(name));
            QVERIFY2(french.readString(entry.sectionName(), entry.keyName(), QString()) == entry.defaultText(),
                     qPrintable(name));
        }
    }

    void englishFileTranslatesEveryKey()
    {
        const IniFile english(langPath("en.lang"));
        for (const LanguageText& entry : LanguageDefaults) {
            const QString name = entry.sectionName() + u'/' + entry.keyName();
            QVERIFY2(english.hasKey(entry.sectionName(), entry.keyName()), qPrintable(name));
            const QString text = english.readString(entry.sectionName(), entry.keyName(), QString());
            // Every key must have a non-empty English text, so no English caption or message comes
            // out empty.
            QVERIFY2(!text.isEmpty(), qPrintable(name));
            // A caption with an accelerator in French has one in English.
            if (entry.target != TextTarget::ActionHint && entry.target != TextTarget::ButtonHint)
                QVERIFY2(accelerator(entry.defaultText()).isEmpty() == accelerator(text).isEmpty(), qPrintable(name));
        }
        // AskRepText is a format string with one "%s" slot; counting every '%' also rules out any
        // other directive or stray percent sign.
        const QString question = english.readString(QStringLiteral("Dialog"), QStringLiteral("AskRepText"), {});
        QCOMPARE(question.count(QStringLiteral("%s")), 1);
        QCOMPARE(question.count(u'%'), 1);
        // EdUndoHint needs a bar so that the English tooltip, the part before the bar, differs
        // from the full hint.
        QVERIFY(english.readString(QStringLiteral("menus"), QStringLiteral("EdUndoHint"), {}).contains(u'|'));
    }

    void englishKeepsTheBlanksThatFrenchQuotes()
    {
        const auto french = rawEntries(TextCodec::decode(readBytes(langPath("fr.lang"))).text);
        const auto englishList = rawEntries(TextCodec::decode(readBytes(langPath("en.lang"))).text);
        QMap<QString, QString> english;
        for (const auto& [name, raw] : englishList)
            english.insert(name, raw);
        const IniFile englishFile(langPath("en.lang"));
        int quoted = 0;
        for (const auto& [name, raw] : french) {
            const QString text = defaultOf(name);
            // A text needs quotes only when it has leading or trailing blanks, because unquoted
            // values are trimmed on reading.
            const bool needsQuotes = text != text.trimmed();
            // Quotes must appear exactly when needed: neither missing around a padded text nor
            // added around one without outer blanks.
            QVERIFY2(needsQuotes == (raw.startsWith(u'"') && raw.endsWith(u'"')), qPrintable(name));
            if (!needsQuotes)
                continue;
            ++quoted;
            const QString section = name.section(u'/', 0, 0);
            const QString key = name.section(u'/', 1);
            const QString translated = englishFile.readString(section, key, {});
            // The English translation keeps the blank at the same end or ends as the French
            // default, and is quoted in the raw file too.
            QVERIFY2(translated.startsWith(u' ') == text.startsWith(u' '), qPrintable(name));
            QVERIFY2(translated.endsWith(u' ') == text.endsWith(u' '), qPrintable(name));
            QVERIFY2(english.value(name).startsWith(u'"'), qPrintable(name));
        }
        // Ensures the loop checked something, so it cannot pass with no quoted entry at all.
        QVERIFY(quoted > 0);
    }

    void acceleratorsAreDistinctWithinEachMenu_data()
    {
        QTest::addColumn<QStringList>("keys");
        // The French captions of these menus are checked too: the others
        // are kept as the program has always shown them.
        QTest::addColumn<bool>("french");
        // Each row lists the captions shown together, where two captions with the same accelerator
        // letter would clash.
        QTest::newRow("menu bar") << QStringList{"menus/MenFichier",    "menus/MenEdit",    "menus/MenSearch",
                                                 "menus/MenOutCaption", "menus/menOptCapt", "menus/menLngCapt",
                                                 "menus/menInsCapt",    "menus/MenAideCapt"}
                                  << false;
        QTest::newRow("File menu") << QStringList{"menus/MenFicNouv",     "menus/actopencapt",
                                                  "menus/actfclosecapt",  "menus/actfSavecapt",
                                                  "menus/actfSaveAscapt", "menus/actfSaveAllcapt",
                                                  "menus/menprint",       "menus/menexp",
                                                  "menus/MenQuitCapt",    "menus/MenEffHistCapt"}
                                   << false;
        QTest::newRow("Export menu") << QStringList{"menus/menhtml", "menus/menRtf", "menus/menTex"} << false;
        QTest::newRow("Edit menu") << QStringList{"menus/EdUndoCapt",  "menus/EdRedoCapt",  "menus/EdCutCapt",
                                                  "menus/EdCopyCapt",  "menus/EdPasteCapt", "menus/MenCommCapt",
                                                  "menus/MenComplCapt"}
                                   << true;
        QTest::newRow("Search menu") << QStringList{"menus/actsearchcapt",  "menus/actsearchNcapt",
                                                    "menus/actsearchPcapt", "menus/actsearchRcapt",
                                                    "menus/MenLigneCapt",   "menus/MenBlocCapt"}
                                     << true;
        QTest::newRow("Tools menu") << QStringList{"menus/MenCompCapt",      "menus/MenCompRCapt",
                                                   "menus/MenDebugCapt",     "menus/MenStepIntoCapt",
                                                   "menus/MenStepOverCapt",  "menus/MenStepOutCapt",
                                                   "menus/MenRunCursorCapt", "menus/MenBreakCapt",
                                                   "menus/MenStopCapt",      "menus/MenMsgSuivCapt",
                                                   "menus/MenMsgPrecCapt"}
                                    << true;
        QTest::newRow("Help menu") << QStringList{"menus/MenAPropCapt", "menus/MenAWinCapt"} << false;
        QTest::newRow("search dialog") << QStringList{"Dialog/Rech",   "Dialog/DifMm",   "Dialog/MotsEnt",
                                                      "Dialog/ExpReg", "Dialog/TextSel", "Dialog/DepCurs",
                                                      "Dialog/Avant",  "Dialog/Arriere", "Dialog/Ok",
                                                      "Dialog/Annuler"}
                                       << false;
        QTest::newRow("replace dialog") << QStringList{"Dialog/Chercher", "Dialog/RempPar", "Dialog/DifMm",
                                                       "Dialog/MotsEnt",  "Dialog/ExpReg",  "Dialog/TextSel",
                                                       "Dialog/DepCurs",  "Dialog/Avant",   "Dialog/Arriere",
                                                       "Dialog/Ok",       "Dialog/Annuler"}
                                        << false;
        QTest::newRow("confirmation dialog")
            << QStringList{"Dialog/Ok", "Dialog/Non", "Dialog/Annuler", "Dialog/Ouiptous"} << false;
        QTest::newRow("Options menu") << QStringList{"menus/menoptCCapt", "menus/menPrefCapt"} << false;
        // The bar's buttons share the window with the menu bar.
        QTest::newRow("notice bar beside the menu bar")
            << QStringList{"menus/MenFichier", "menus/MenEdit",        "menus/MenSearch",  "menus/MenOutCaption",
                           "menus/menOptCapt", "menus/menLngCapt",     "menus/menInsCapt", "menus/MenAideCapt",
                           "Dialog/recharger", "Dialog/reenregistrer", "Dialog/ignorer"}
            << true;
        // Each of the three recovery buttons needs its own letter, checked in both languages.
        QTest::newRow("recovery dialog") << QStringList{"Dialog/recuperer", "Dialog/supprimer", "Dialog/plus_tard"}
                                         << true;
        QTest::newRow("preferences dialog") << QStringList{"Dialog/Ok", "Dialog/Annuler"} << false;
    }

    void acceleratorsAreDistinctWithinEachMenu()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, french);
        // Each file is checked on its own, so letters are compared only within one language.
        for (const char* file : {"en.lang", "fr.lang"}) {
            if (!french && QByteArrayView(file) == "fr.lang")
                continue;
            const IniFile language(langPath(file));
            QMap<QString, QString> used;
            for (const QString& name : keys) {
                const QString text = language.readString(name.section(u'/', 0, 0), name.section(u'/', 1), {});
                const QString letter = accelerator(text);
                // Names the file and key in failure messages.
                const QString where = QString::fromLatin1(file) + u' ' + name;
                QVERIFY2(!letter.isEmpty(), qPrintable(where + QStringLiteral(": no accelerator in ") + text));
                QVERIFY2(!letter.at(0).isDigit(), qPrintable(where)); // digits belong to the recent files
                // used maps each letter to the first key that took it, so a clash reports both
                // keys.
                QVERIFY2(!used.contains(letter), qPrintable(where + QStringLiteral(" and ") + used.value(letter)));
                used.insert(letter, name);
            }
        }
    }
};

QTEST_MAIN(tst_LanguageFiles)
#include "tst_languagefiles.moc"
