// Which programs need a real terminal because their `uses` clause names a
// unit that drives the screen; comments and strings never count.
#include "pascal/ScreenUnits.h"

#include <QTest>

class TestScreenUnits : public QObject {
    Q_OBJECT
private slots:
    // Each row holds a source and the unit name expected back, spelled as in the source, or empty
    // when no screen unit is used.
    void screenUnitUsed_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("unit");
        QTest::newRow("crt alone") << QByteArray("program p;\nuses crt;\nbegin ClrScr; end.\n") << "crt";
        // The unit is matched in any case but returned as written, here in capitals.
        QTest::newRow("crt among others, spelled in capitals")
            << QByteArray("program p;\nuses SysUtils,\n  Classes, CRT, Math;\nbegin end.\n") << "CRT";
        QTest::newRow("other screen units")
            << QByteArray("program p; uses sysutils, keyboard; begin end.") << "keyboard";
        QTest::newRow("graph") << QByteArray("program p; uses graph; begin end.") << "graph";
        // Only the last part of a dotted name is matched, but the whole dotted name is returned.
        QTest::newRow("a dotted name counts by its last part")
            << QByteArray("program p; uses System.SysUtils, Console.Crt; begin end.") << "Console.Crt";
        // The "in 'file'" part after a unit name does not change the name that is returned.
        QTest::newRow("a unit in a file") << QByteArray("program p; uses Crt in 'crt.pas'; begin end.") << "Crt";
        QTest::newRow("no uses clause") << QByteArray("program p;\nbegin writeln('crt'); end.\n") << "";
        QTest::newRow("plain console units") << QByteArray("program p; uses sysutils, math; begin end.") << "";
        QTest::newRow("crt in a brace comment in the clause")
            << QByteArray("program p; uses sysutils {, crt}; begin end.") << "";
        QTest::newRow("crt in a line comment in the clause")
            << QByteArray("program p; uses sysutils // crt\n  ; begin end.") << "";
        QTest::newRow("a commented-out uses clause") << QByteArray("program p; (* uses crt; *) begin end.") << "";
        // The clause ends at its semicolon: later text that looks like a uses clause inside a
        // string does not count.
        QTest::newRow("crt in a string after the clause")
            << QByteArray("program p; uses math; begin writeln('uses crt;'); end.") << "";
        QTest::newRow("an identifier named like a unit outside uses")
            << QByteArray("program p; var crt: integer; begin crt := 1; end.") << "";
        // Names are matched whole, so a unit that only starts with a screen unit's name does not
        // count.
        QTest::newRow("a unit whose name starts with crt") << QByteArray("program p; uses crtutils; begin end.") << "";
    }

    void screenUnitUsed()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, unit);
        // The source is handed over as a string_view over the QByteArray's bytes and compared with
        // the returned QString.
        QCOMPARE(::screenUnitUsed(std::string_view(source.constData(), std::size_t(source.size()))), unit);
    }
};

// No GUI is needed to run this test.
QTEST_GUILESS_MAIN(TestScreenUnits)
#include "tst_screenunits.moc"
