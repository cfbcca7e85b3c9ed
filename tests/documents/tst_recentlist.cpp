// The recent-files list as plain data: its rules and its stored form in the
// settings file, without a menu or a window.
#include "documents/RecentList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRecentList : public QObject {
    Q_OBJECT

private:
    // Entries are numbered from 1 to count(), newest first, as add() orders them.
    static QStringList entries(const RecentList& list)
    {
        QStringList result;
        for (int n = 1; n <= list.count(); ++n)
            result << list.entry(n);
        return result;
    }

private slots:
    void add_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("newest first") << QStringList{"/a", "/b"} << QStringList{"/b", "/a"};
        // Adding a listed name again keeps its old place rather than moving it to the front.
        QTest::newRow("a name already listed changes nothing, not even the order")
            << QStringList{"/a", "/b", "/a"} << QStringList{"/b", "/a"};
        // Names are compared with case, so the two spellings are both kept, newest first.
        QTest::newRow("names differing in case are two entries")
            << QStringList{"/x/A.pas", "/x/a.pas"} << QStringList{"/x/a.pas", "/x/A.pas"};
        QTest::newRow("an empty name is not added") << QStringList{"/a", ""} << QStringList{"/a"};
        // Both "\n" and "\r" make add() refuse the name, because a stored entry is one value on
        // one line of the settings file.
        QTest::newRow("a name with a line break cannot be stored")
            << QStringList{"/a", "/b\nc", "/d\re"} << QStringList{"/a"};
        QStringList ten;
        for (int i = 1; i <= 10; ++i)
            ten << QStringLiteral("/f%1").arg(i);
        QStringList lastNine;
        for (int i = 10; i >= 2; --i)
            lastNine << QStringLiteral("/f%1").arg(i);
        // After ten adds, only nine are kept: "/f1", the oldest, drops out, and the rest run from
        // "/f10" down to "/f2".
        QTest::newRow("ten files keep the last nine") << ten << lastNine;
    }

    void add()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        RecentList list;
        for (const QString& name : added)
            list.add(name);
        QCOMPARE(entries(list), expected);
    }

    void storedForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no file: an empty list") << QByteArray() << QStringList{};
        // "total" in [Nombre] says how many keys of the form r<n> in [Recents] are read; "r3" lies
        // past the count and is not read.
        QTest::newRow("count and entries")
            << QByteArray("[Nombre]\ntotal=2\n[Recents]\nr1=/a\nr2=/b\nr3=/ignored\n") << QStringList{"/a", "/b"};
        QTest::newRow("a count above the entries written gives empty entries")
            << QByteArray("[Nombre]\ntotal=2\n[Recents]\nr1=/a\n") << QStringList{"/a", ""};
        // The count is capped at nine. Keys that are missing read as empty strings, so 40 gives
        // nine empty entries.
        QTest::newRow("a count above nine keeps nine")
            << QByteArray("[Nombre]\ntotal=40\n") << QStringList(9, QString());
        // Both a negative count and a count that is not a number give an empty list, whatever
        // [Recents] holds.
        QTest::newRow("a negative count shows nothing")
            << QByteArray("[Nombre]\ntotal=-3\n[Recents]\nr1=/a\n") << QStringList{};
        QTest::newRow("a count that is no number shows nothing")
            << QByteArray("[Nombre]\ntotal=two\n[Recents]\nr1=/a\n") << QStringList{};
    }

    void storedForm()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
        // A null QByteArray means no file is written at all, which is not the same as writing an
        // empty file.
        if (!file.isNull()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        SettingsFile settings(path);
        RecentList list;
        list.load(settings);
        QCOMPARE(entries(list), expected);

        // Written back: the count and all nine keys, the unused ones empty.
        list.add(QStringLiteral("/new"));
        QVERIFY(list.save(settings, nullptr));
        RecentList again;
        again.load(settings);
        QCOMPARE(entries(again), entries(list));
        // Every key from r1 to MaxEntries is written, even past the count, so stale entries from
        // an earlier save are overwritten.
        const IniFile written = settings.open();
        for (int n = 1; n <= RecentList::MaxEntries; ++n)
            QVERIFY(written.hasKey(QStringLiteral("Recents"), QStringLiteral("r%1").arg(n)));
    }
};

QTEST_GUILESS_MAIN(TestRecentList)
#include "tst_recentlist.moc"
