// The preferences dialog on its own: one box per switch in the rows' order
// with its caption in both shipped languages, OK writing only what changed to
// the [Preferences] section, Annuler and Escape writing nothing, a settings
// file that cannot be written said, and the dialog used by keyboard alone and
// read by a screen reader.
#include "app/PreferencesDialog.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"
#include "platform/ScriptedPrompts.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Loads the named language file from the source tree's lang folder into a fresh table, passing
// empty values for the first two arguments.
TextTable textsOf(const QString& language)
{
    TextTable table;
    ApplyLanguage(nullptr, {}, table, QStringLiteral(QF_SOURCE_DIR "lang/"), language);
    return table;
}

// The switches over a settings file, and the texts of a language.
struct Switches {
    // Members initialise in declaration order and preferences is built over settings, so settings
    // must stay declared before preferences.
    Switches(const QString& settingsPath, const QString& language)
        : texts(textsOf(language))
        , settings(settingsPath)
        , preferences(settings)
    {
    }
    TextTable texts;
    SettingsFile settings;
    Preferences preferences;
};

using Act = std::function<int(QDialog&)>;

} // namespace

// Registers the closing action as a metatype, so it can be a QTest data column.
Q_DECLARE_METATYPE(Act)

class TestPreferencesDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every test shares this one file in the class's temporary folder; init deletes it before each
    // case.
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("Quillforge.Ini")); }
    // Reads a key of the [Preferences] section, giving "<missing>" when absent, so an unwritten
    // key differs from any stored value.
    QString written(const char* key) const
    {
        return IniFile(settingsPath())
            .readString(QStringLiteral("Preferences"), QLatin1String(key), QStringLiteral("<missing>"));
    }

private slots:
    // Runs before each test function and data row, so every case starts with no settings file and
    // the switches at their defaults.
    void init() { QFile::remove(settingsPath()); }

    void everySwitchHasItsBoxInOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstCaption");
        QTest::newRow("French") << "fr.lang" << QStringLiteral("Préférences")
                                << QStringLiteral("Avertir quand un fichier change sur le disque");
        QTest::newRow("English") << "en.lang" << QStringLiteral("Preferences")
                                 << QStringLiteral("Warn when a file changes on disk");
    }

    void everySwitchHasItsBoxInOrder()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, firstCaption);
        Switches f(settingsPath(), language);
        const TextTable& texts = f.texts;
        const Preferences& preferences = f.preferences;
        PreferencesDialog dialog(preferences, texts);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), title);
        // One checkbox per row and no other checkbox in the dialog.
        QCOMPARE(dialog.findChildren<QCheckBox*>().size(), qsizetype(PreferenceRows.size()));
        const auto boxOf = [&dialog](const PreferenceRow& row) {
            // Each box is found by its object name, the key name of the row's setting.
            return dialog.findChild<QCheckBox*>(row.setting.keyName());
        };
        const QCheckBox* above = nullptr;
        for (const PreferenceRow& row : PreferenceRows) {
            const QCheckBox* box = boxOf(row);
            QVERIFY2(box, row.setting.key);
            // The caption comes from the prefdialog group under the setting's key; the dereference
            // requires that message to exist.
            QCOMPARE(box->text(), texts.value(*MessageKey::find("prefdialog", row.setting.key)));
            QVERIFY(!box->text().isEmpty());
            // A box opens ticked exactly when its switch is on.
            QCOMPARE(box->isChecked(), preferences.value(row.id));
            // Below one another, in the rows' order.
            if (above)
                QVERIFY2(box->y() > above->y(), row.setting.key);
            above = box;
        }
        // One concrete caption per language checks that the table really switched language.
        QCOMPARE(boxOf(PreferenceRows.front())->text(), firstCaption);
    }

    void okWritesWhatChangedAndNothingElse_data()
    {
        // Each row closes the dialog its own way and returns the dialog's result; the second
        // column says whether changes should be saved.
        QTest::addColumn<Act>("close");
        QTest::addColumn<bool>("written");
        QTest::newRow("OK") << Act([](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            return dialog.result();
        }) << true;
        QTest::newRow("Annuler") << Act([](QDialog& dialog) {
            dialog.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            return dialog.result();
        }) << false;
        QTest::newRow("Escape") << Act([](QDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return dialog.result();
        }) << false;
    }

    void okWritesWhatChangedAndNothingElse()
    {
        QFETCH(Act, close);
        QFETCH(bool, written);
        Switches f(settingsPath(), QStringLiteral("fr.lang"));
        Preferences& preferences = f.preferences;
        ScriptedPrompts prompts;
        // The queued script runs when run() shows the dialog: it toggles two boxes, then closes
        // the dialog with the row's action.
        prompts.queueDialog([&](QDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("BackupUnsaved"))->click();
            dialog.findChild<QCheckBox*>(QStringLiteral("Folding"))->click();
            return close(dialog);
        });
        PreferencesDialog::run(preferences, f.texts, prompts);
        // From the expected values: BackupUnsaved starts on and Folding off, so after OK they read
        // false/true and are stored as "0"/"1".
        QCOMPARE(preferences.value(Preference::BackupUnsaved), !written);
        QCOMPARE(preferences.value(Preference::Folding), written);
        QCOMPARE(this->written("BackupUnsaved"), written ? QStringLiteral("0") : QStringLiteral("<missing>"));
        QCOMPARE(this->written("Folding"), written ? QStringLiteral("1") : QStringLiteral("<missing>"));
        // The switches left alone are not written.
        QCOMPARE(this->written("WarnOnDiskChange"), QStringLiteral("<missing>"));
    }

    void aFileThatCannotBeWrittenIsSaid()
    {
        QTemporaryDir dir;
        // A folder where the file should be: no one can write it, root included.
        const QString path = dir.filePath(QStringLiteral("Quillforge.Ini"));
        // A directory takes the settings file's place, so writing it must fail.
        QVERIFY(QDir().mkdir(path));
        SettingsFile settings(path);
        Preferences preferences(settings);
        ScriptedPrompts prompts;
        prompts.queueDialog([](QDialog& dialog) {
            dialog.findChild<QCheckBox*>(QStringLiteral("Folding"))->click();
            // Accepts directly, as OK would, so the failed write is what the checks see.
            dialog.accept();
            return dialog.result();
        });
        PreferencesDialog::run(preferences, textsOf(QStringLiteral("fr.lang")), prompts);
        // The failure is reported through the prompts as an error, the last thing asked.
        QCOMPARE(prompts.asked().last().kind, ScriptedPrompts::Kind::Error);
        // A change that could not be saved is not kept in memory either.
        QVERIFY(!preferences.value(Preference::Folding));
    }

    void keyboardAlone()
    {
        Switches f(settingsPath(), QStringLiteral("fr.lang"));
        PreferencesDialog dialog(f.preferences, f.texts);
        dialog.show();
        // The dialog must be the active window before key presses reach the focused widget.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The focus starts on the first box; Tab goes down the boxes, Space
        // ticks, Return is OK.
        QTRY_COMPARE(QApplication::focusWidget(), dialog.box(Preference::WarnOnDiskChange));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.box(Preference::BackupUnsaved));
        // Three Tabs from BackupUnsaved land on Folding, so two boxes lie between them in tab
        // order.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.box(Preference::Folding));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(dialog.box(Preference::Folding)->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return triggers the default button, which accepts the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aScreenReaderReadsEveryBox()
    {
        Switches f(settingsPath(), QStringLiteral("fr.lang"));
        const TextTable& texts = f.texts;
        PreferencesDialog dialog(f.preferences, texts);
        dialog.show();
        // Asks Qt's accessibility layer for the dialog's interface; its Name must be the
        // translated title.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&dialog);
        QVERIFY(window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Préférences"));
        for (const PreferenceRow& row : PreferenceRows) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.box(row.id));
            QVERIFY(box);
            QCOMPARE(box->role(), QAccessible::CheckBox);
            QCOMPARE(box->text(QAccessible::Name), texts.value(*MessageKey::find("prefdialog", row.setting.key)));
            // The state a screen reader hears matches the stored switch.
            QCOMPARE(bool(box->state().checked), f.preferences.value(row.id));
        }
    }
};

QTEST_MAIN(TestPreferencesDialog)
#include "tst_preferencesdialog.moc"
