// Where a unit named in a `uses` clause is found on disk: real files in a
// temporary folder tree.
#include "pascal/UnitFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_UnitFiles : public QObject {
    Q_OBJECT

private slots:
    void find_data()
    {
        QTest::addColumn<QStringList>("files");   // relative to the temporary folder
        QTest::addColumn<QStringList>("folders"); // searched, relative
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("source"); // expected, relative; empty: none
        QTest::addColumn<QString>("compiled");

        // The unit is named in other capitals than on disk and still found, and no compiled file
        // is reported.
        QTest::newRow("source in the document's folder")
            << QStringList{"doc/shapes.pas"} << QStringList{"doc"} << "Shapes"
            << "doc/shapes.pas"
            << "";
        QTest::newRow("name in another case on disk") << QStringList{"doc/MyUnit.PAS"} << QStringList{"doc"} << "myunit"
                                                      << "doc/MyUnit.PAS"
                                                      << "";
        // A .pp source is found in the second folder searched.
        QTest::newRow(".pp and .p sources") << QStringList{"lib/tools.pp"} << QStringList{"doc", "lib"} << "Tools"
                                            << "lib/tools.pp"
                                            << "";
        // Folders are searched in the order given, so the copy in the first folder is returned.
        QTest::newRow("first folder wins") << QStringList{"doc/a.pas", "lib/a.pas"} << QStringList{"doc", "lib"} << "a"
                                           << "doc/a.pas"
                                           << "";
        // Sources are looked for in every folder before compiled units are: lib/b.pas wins over
        // doc/b.ppu. Once a source is found, the compiled column is empty even though a compiled
        // file exists.
        QTest::newRow("a source later beats a compiled unit earlier")
            << QStringList{"doc/b.ppu", "lib/b.pas"} << QStringList{"doc", "lib"} << "b"
            << "lib/b.pas"
            << "";
        // Only the .ppu is reported as the compiled unit, not the .o beside it.
        QTest::newRow("only compiled") << QStringList{"rtl/sysutils.ppu", "rtl/sysutils.o"} << QStringList{"doc", "rtl"}
                                       << "SysUtils"
                                       << ""
                                       << "rtl/sysutils.ppu";
        QTest::newRow("nowhere") << QStringList{"doc/other.pas"} << QStringList{"doc"} << "Missing"
                                 << ""
                                 << "";
        // Creating "doc/crt.pas/x" makes crt.pas a folder, and a folder by that name does not
        // count as a source.
        QTest::newRow("a folder named like a unit is no unit")
            << QStringList{"doc/crt.pas/x"} << QStringList{"doc"} << "crt"
            << ""
            << "";
    }

    void find()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, unit);
        QFETCH(QString, source);
        QFETCH(QString, compiled);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // Parent folders are made first, then each file is created empty by opening it for
        // writing. Only names matter to the search.
        for (const QString& file : files) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(file)).path()));
            QFile out(root.filePath(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        QStringList searched;
        // Relative folder names become paths under the temporary root, in the same order.
        for (const QString& folder : folders)
            searched << root.filePath(folder);
        const UnitFiles::Found found = UnitFiles::find(unit, searched);
        // An empty expected column means a null QString; otherwise it is the full path under the
        // root.
        QCOMPARE(found.source, source.isEmpty() ? QString() : root.filePath(source));
        QCOMPARE(found.compiled, compiled.isEmpty() ? QString() : root.filePath(compiled));
    }

    void searchFolders()
    {
        QTemporaryDir root;
        for (const char* folder : {"units/rtl", "units/fcl-base", "other"})
            QVERIFY(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        const QString unitPath = root.filePath("other") + u';' + root.filePath("units/") + u'*' + u';';
        QCOMPARE(UnitFiles::searchFolders(root.filePath("doc"), unitPath),
                 (QStringList{root.filePath("doc"), root.filePath("other"), root.filePath("units/fcl-base"),
                              root.filePath("units/rtl")}));
        // With no document folder and no unit path, the list is empty.
        QCOMPARE(UnitFiles::searchFolders(QString(), QString()), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_UnitFiles)
#include "tst_unitfiles.moc"
