// The compiler options dialog where it meets the main window: opened from its
// menu, following the language menu, and written back or stopping the
// window's close, with the settings file on disk. The dialog's own rules are
// tested with the compile controller alone (tests/compile).
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "compile/CompilerOptions.h"
#include "compile/OptionsDialog.h"
#include "platform/IniFile.h"
#include "platform/PageControl.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

TFmOptPath& dialogOf(WindowFixture& f)
{
    return f.probe().compileController().optionsDialog();
}

template <class T>
T* control(WindowFixture& f, const char* name)
{
    return dialogOf(f).findChild<T*>(QLatin1String(name));
}

QAbstractButton* button(WindowFixture& f, const QString& key)
{
    const int index = CompilerOptions::indexOf(key);
    return index < 0 ? nullptr
                     : dialogOf(f).findChild<QAbstractButton*>(
                         QLatin1String(CompilerOptionTable[static_cast<std::size_t>(index)].control));
}

QLineEdit* edit(WindowFixture& f, const QString& key)
{
    const int index = CompilerOptions::indexOf(key);
    return index < 0 ? nullptr
                     : dialogOf(f).findChild<QLineEdit*>(
                         QLatin1String(CompilerOptionTable[static_cast<std::size_t>(index)].control));
}

void writeSettings(WindowFixture& f, const QByteArray& bytes)
{
    QVERIFY(TestFiles::writeFile(f.settingsFile(), bytes));
}

void openDialog(WindowFixture& f)
{
    f.probe().action("Optionsdecompilation1")->trigger();
    QVERIFY(dialogOf(f).isVisible());
}

// "key=value" pairs: a text option's edit shows the value, a flag's or
// choice's control is ticked for "1" and clear for "0".
void checkControls(WindowFixture& f, const QStringList& expected)
{
    for (const QString& pair : expected) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (QLineEdit* text = edit(f, key)) {
            QVERIFY2(text->text() == value, qPrintable(key + QStringLiteral(": ") + text->text()));
            QCOMPARE(f.probe().compileController().options().text(key), value);
        } else {
            QAbstractButton* box = button(f, key);
            QVERIFY2(box, qPrintable(key));
            QVERIFY2(box->isChecked() == (value == QLatin1String("1")), qPrintable(pair));
            QCOMPARE(f.probe().compileController().options().flag(key), value == QLatin1String("1"));
        }
    }
}

} // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:

    void languageChangeReloadsTextsAndOptions()
    {
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        const WindowProbe w = f.probe();
        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        checkControls(f, {"c2=1"});

        QAction* english = nullptr;
        QAction* french = nullptr;
        for (QAction* item : w.languageMenu()->actions()) {
            if (item->text().contains(QLatin1String("en.lang")))
                english = item;
            if (item->text().contains(QLatin1String("fr.lang")))
                french = item;
        }
        QVERIFY(english && french);
        english->trigger();

        // The menu told the controller: the open dialog speaks English (each
        // control's text is the controller's test) and its unconfirmed edit
        // gave way to the stored options.
        TFmOptPath& dialog = dialogOf(f);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Compiler options"));
        checkControls(f, {"c2=0"});

        french->trigger();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options de compilation"));
    }

    void mainWindowCloseWritesTheStoredOptionsBack()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        writeSettings(f, "[ParamCompil]\nc4=1\n");
        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        QCOMPARE(dialogOf(f).parentWidget(), &w.window());
        QVERIFY(w.window().close());
        QVERIFY(!dialogOf(f).isVisible());
        // What is written is the controller's test; that it is written at the
        // window's close is the window's.
        const IniFile settings(f.settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c2"), QString()),
                 QStringLiteral("0"));
    }

    void aFailedWriteStopsTheWindowsClose()
    {
        WindowFixture f;
        // A folder where the settings file should be: no write can succeed.
        QVERIFY(QDir().mkpath(f.settingsFile()));
        f.restart();
        const WindowProbe restarted = f.probe();
        f.prompts().takeAsked();

        // The main window's close box stops at the failed write and stays open.
        QVERIFY(!restarted.window().close());
        QVERIFY(restarted.window().isVisible());
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.first().text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
