// The command table against the table of replaceable texts: every window
// text goes to one object of the table, the undo hint to the action and to
// its button, and the recent files' clear item has a menu key of its own.
#include "app/CommandTable.h"

#include <QTest>

namespace {

// The objects a window text goes to, as the command table says.
QStringList objectsOf(const LanguageText& entry)
{
    QStringList names;
    for (const WindowText& text : WindowTexts)
        if (text.target == entry.target && QLatin1StringView(text.section) == QLatin1StringView(entry.section)
            && QLatin1StringView(text.key) == QLatin1StringView(entry.key))
            names << QString::fromLatin1(text.objectName);
    return names;
}

} // namespace

class TestCommandTable : public QObject {
    Q_OBJECT

private slots:
    void everyWindowTextHasOneObject()
    {
        for (const LanguageText& entry : LanguageDefaults) {
            const bool inTable = entry.target == TextTarget::TextTable;
            QVERIFY2(objectsOf(entry).size() == (inTable ? 0 : 1), entry.key);
        }
    }

    void undoHintGoesToTheActionAndItsButton()
    {
        QStringList targets;
        for (const LanguageText& entry : LanguageDefaults)
            if (entry.keyName() == QStringLiteral("EdUndoHint"))
                targets << objectsOf(entry);
        QCOMPARE(targets, (QStringList{"EditUndo1", "tbtnundo"}));
    }

    void clearHistoryItemTakesItsOwnMenuKey()
    {
        int found = 0;
        for (const LanguageText& entry : LanguageDefaults) {
            if (objectsOf(entry).contains(QStringLiteral("r0"))) {
                QCOMPARE(entry.keyName(), QStringLiteral("MenEffHistCapt"));
                QCOMPARE(entry.target, TextTarget::MenuCaption);
                ++found;
            }
        }
        QCOMPARE(found, 1);
    }
};

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"
