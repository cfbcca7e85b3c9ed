// The enabled states of Save, Save all, Compile and Compile and run after
// each kind of event, from the active slot's state alone: no window.
#include "documents/CommandStates.h"

#include <QTest>

// These declarations let QTest::addColumn and QFETCH carry the two types through the data rows;
// without them the table columns would not compile.
Q_DECLARE_METATYPE(DocumentCommandStates)
Q_DECLARE_METATYPE(DocumentEvent)

namespace {

// "SACR": Save, Save all, Compile, Compile and run; a letter in lower case
// is off, in upper case on.
DocumentCommandStates states(const char* flags)
{
    // Reads exactly four characters, so `flags` must hold at least four; any character other than
    // the exact upper-case letter counts as off, so "sACR" gives Save off and the other three on.
    return DocumentCommandStates{flags[0] == 'S', flags[1] == 'A', flags[2] == 'C', flags[3] == 'R'};
}

QString shown(const DocumentCommandStates& s)
{
    // The inverse of states(), so a failing QCOMPARE prints the four letters rather than a struct;
    // for example save and compile on, the others off, gives "SaCr".
    return QString::fromLatin1(s.save ? "S" : "s") + (s.saveAll ? "A" : "a") + (s.compile ? "C" : "c")
        + (s.compileAndRun ? "R" : "r");
}

} // namespace

// Exercises nextCommandStates as a plain function: each row gives the states before, one event and
// the facts about the active slot, and names the states expected after.
class TestCommandStates : public QObject {
    Q_OBJECT

private slots:
    void nextStates_data()
    {
        // An empty fileName stands for an untitled slot; the other names only need the extension
        // that decides Pascal or resource script.
        QTest::addColumn<QString>("before");
        QTest::addColumn<DocumentEvent>("event");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("after");
        using E = DocumentEvent;
        QTest::newRow("refresh of a modified document enables Save and Save all") << "sacr" << E::Refresh << true << ""
                                                                                  << "SAcr";
        QTest::newRow("refresh of an unmodified document disables Save, keeps Save all")
            << "SACR" << E::Refresh << false << "/p.pas"
            << "sACR";
        QTest::newRow("an edit enables everything, untitled or not") << "sacr" << E::Edit << true << ""
                                                                     << "SACR";
        QTest::newRow("an edit of a resource script enables compile and run too")
            << "sacr" << E::Edit << true << "/a.rc"
            << "SACR";
        QTest::newRow("a cleared slot disables Save and both compiles, keeps Save all")
            << "SACR" << E::SlotCleared << false << ""
            << "sAcr";
        QTest::newRow("a loaded Pascal file enables both compiles") << "sacr" << E::FileLoaded << false << "/p.pas"
                                                                    << "saCR";
        // The upper-case ".RC" is expected to count as a resource script, so Compile stays on and
        // Compile and run goes off.
        QTest::newRow("a loaded resource script enables Compile only") << "saCR" << E::FileLoaded << false << "/app.RC"
                                                                       << "saCr";
        QTest::newRow("switching to an untitled slot disables both compiles")
            << "sACR" << E::SlotSwitched << false << ""
            << "sAcr";
        QTest::newRow("switching to a named Pascal slot enables both") << "sacr" << E::SlotSwitched << false << "/p.pas"
                                                                       << "saCR";
        QTest::newRow("switching to a resource script enables Compile only")
            << "sacr" << E::SlotSwitched << false << "/a.rc"
            << "saCr";
        QTest::newRow("rc2 is Pascal") << "sacr" << E::SlotSwitched << false << "/a.rc2"
                                       << "saCR";
        QTest::newRow("a name without a dot is Pascal") << "sacr" << E::SlotSwitched << false << "/prog"
                                                        << "saCR";
        QTest::newRow("switching to a modified slot shows Save and Save all")
            << "sacr" << E::SlotSwitched << true << "/p.pas"
            << "SACR";
        QTest::newRow("Save all done disables Save all") << "sACR" << E::SaveAllDone << false << "/p.pas"
                                                         << "saCR";
        // Save all does not clear a slot that is still modified: the expected states keep Save and
        // Save all on.
        QTest::newRow("Save all done with the shown slot still modified enables it again")
            << "SACR" << E::SaveAllDone << true << ""
            << "SACR";
    }

    void nextStates()
    {
        QFETCH(QString, before);
        QFETCH(DocumentEvent, event);
        QFETCH(bool, modified);
        QFETCH(QString, fileName);
        QFETCH(QString, after);
        // The qPrintable buffer lives until the end of this full expression, which is long enough
        // because states() reads it at once.
        const DocumentCommandStates next = nextCommandStates(states(qPrintable(before)), event,
                                                             ActiveSlotFacts{modified, fileName});
        QCOMPARE(shown(next), after);
    }
};

// No widget is made, so the test runs under QCoreApplication.
QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_commandstates.moc"
