// The preference switches: defaults when the file has none, a change written
// through and announced once, and a file that cannot be written leaving the
// switch as it was.
#include "platform/Preferences.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void defaultsWhenTheFileHasNone()
    {
        QTemporaryDir dir;
        SettingsFile settings(dir.filePath(QStringLiteral("Quillforge.Ini")));
        Preferences preferences(settings);
        for (const PreferenceRow& row : PreferenceRows)
            QCOMPARE(preferences.value(row.id), row.setting.defaultText() == QLatin1String("1"));
    }

    void aChangeIsWrittenAndAnnouncedOnce()
    {
        QTemporaryDir dir;
        SettingsFile settings(dir.filePath(QStringLiteral("Quillforge.Ini")));
        Preferences preferences(settings);
        QSignalSpy spy(&preferences, &Preferences::changed);
        QVERIFY(preferences.setValue(Preference::Folding, true));
        QVERIFY(preferences.setValue(Preference::Folding, true));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings.readInteger(PreferenceRows[std::size_t(Preference::Folding)].setting), 1);
        QVERIFY(Preferences(settings).value(Preference::Folding));

        // Another instance's change is picked up on reload.
        QVERIFY(settings.writeInteger(PreferenceRows[std::size_t(Preference::WarnOnDiskChange)].setting, 0));
        preferences.reload();
        QVERIFY(!preferences.value(Preference::WarnOnDiskChange));
        QCOMPARE(spy.count(), 2);
    }

    void anUnwritableFileKeepsTheSwitch()
    {
        QTemporaryDir dir;
        // A folder where the file should be: it can be neither read nor written.
        const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
        QVERIFY(QDir().mkdir(path));
        SettingsFile settings(path);
        Preferences preferences(settings);
        QSignalSpy spy(&preferences, &Preferences::changed);
        QString error;
        QVERIFY(!preferences.setValue(Preference::Folding, true, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!preferences.value(Preference::Folding));
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
