// The compiler options dialog on the real main window: its controls and
// texts, the binding between controls and the live options, OK, Cancel, the
// close box, restoring the defaults, a language change and the main window's
// close, with the settings file on disk.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "compile/CompileController.h"
#include "compile/CompilerOptions.h"
#include "compile/OptionsDialog.h"
#include "compile/Toolchain.h"
#include "i18n/TextTable.h"
#include "platform/IniFile.h"

#include "platform/PageControl.h"
#include "platform/TabRows.h"
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

TFmOptPath& dialogOf(WindowFixture& f)
{
    return f.window().compileController().optionsDialog();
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
    f.window().action("Optionsdecompilation1")->trigger();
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
            QCOMPARE(f.window().compileController().options().text(key), value);
        } else {
            QAbstractButton* box = button(f, key);
            QVERIFY2(box, qPrintable(key));
            QVERIFY2(box->isChecked() == (value == QLatin1String("1")), qPrintable(pair));
            QCOMPARE(f.window().compileController().options().flag(key), value == QLatin1String("1"));
        }
    }
}

// Every option's control against the defaults.
QStringList defaultStates(const Toolchain& toolchain)
{
    QStringList states;
    for (const CompilerOptionInfo& option : CompilerOptionTable) {
        const QString key = option.keyName();
        if (option.kind != OptionKind::Text) {
            states << key + (option.defaultValue ? QStringLiteral("=1") : QStringLiteral("=0"));
            continue;
        }
        QString value;
        if (option.textDefault == TextDefault::IncludePath)
            value = toolchain.defaultIncPath();
        else if (option.textDefault == TextDefault::UnitPath)
            value = toolchain.defaultUnitPath();
        else if (option.textDefault == TextDefault::BinPath)
            value = toolchain.binDir;
        states << key + u'=' + value;
    }
    return states;
}

} // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    void builtHiddenWithItsControls()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        TFmOptPath& dialog = dialogOf(f);
        QCOMPARE(dialog.objectName(), QStringLiteral("FmOptPath"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.parentWidget(), &w);
        QVERIFY(!dialog.isModal());
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.width(), 422);
        QVERIFY(dialog.height() >= 369);

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options de compilation"));
        auto* pages = control<PageControl>(f, "PageControl1");
        QVERIFY(pages);
        const QStringList tabNames = {"tabchem", "TabSynt", "TabCode", "Tabverbose"};
        const QStringList tabTexts = {QStringLiteral("Chemins/répertoires"), QStringLiteral("Options du compilateur"),
                                      QStringLiteral("Génération de code"), QStringLiteral("Options avancées")};
        QCOMPARE(pages->count(), 4);
        for (int tab = 0; tab < 4; ++tab) {
            QCOMPARE(pages->widget(tab)->objectName(), tabNames[tab]);
            QCOMPARE(pages->tabText(tab), tabTexts[tab]);
        }

        // Every option has its control, of the kind its option needs, with
        // the caption of the same key.
        for (const CompilerOptionInfo& option : CompilerOptionTable) {
            QWidget* widget = dialog.findChild<QWidget*>(QLatin1String(option.control));
            QVERIFY2(widget, option.control);
            if (option.kind == OptionKind::Text) {
                QVERIFY2(qobject_cast<QLineEdit*>(widget), option.control);
            } else if (option.kind == OptionKind::Choice) {
                auto* radio = qobject_cast<QRadioButton*>(widget);
                QVERIFY2(radio, option.control);
                QCOMPARE(radio->text(), w.textTable().value(*MessageKey::find("optiondialog", option.key)));
            } else if (option.keyName() != QLatin1String(CompilerOptions::RestoreDefaultsKey)) {
                auto* box = qobject_cast<QCheckBox*>(widget);
                QVERIFY2(box, option.control);
                QCOMPARE(box->text(), w.textTable().value(*MessageKey::find("optiondialog", option.key)));
            }
        }
        QCOMPARE(control<QCheckBox>(f, "CheckBox1")->text(),
                 QStringLiteral("Compatibilité Delphi  -Sd  :  essayer d'etre compatible avec Delphi"));
        QCOMPARE(control<QRadioButton>(f, "RadioButton4")->text(), QStringLiteral("Optimisation 2  -O2"));

        const QList<std::pair<const char*, QString>> groups = {{"GroupBox1", QStringLiteral("Chemins de recherche")},
                                                               {"GroupBox2", QStringLiteral("Chemin du dossier bin")},
                                                               {"GroupBox3", QStringLiteral("Options de syntaxe")},
                                                               {"GroupBox4", QStringLiteral("Executable")},
                                                               {"GroupBox5", QStringLiteral("Vérifications")},
                                                               {"GroupBox6", QStringLiteral("Optimisations")},
                                                               {"GroupBox7", QStringLiteral("Code")},
                                                               {"GroupBox8", QStringLiteral("Messages du compilateur")},
                                                               {"GroupBox9", QString()}};
        for (const auto& [name, title] : groups) {
            auto* box = control<QGroupBox>(f, name);
            QVERIFY2(box, name);
            QCOMPARE(box->title(), title);
        }
        const QList<std::pair<const char*, QString>> labels = {
            {"Label1", QStringLiteral("Aide : Inserez les chemins en les séparant par des points virgules (;)")},
            {"Labobj", QStringLiteral("objets :")},
            {"Lablib", QStringLiteral("Libs :")},
            {"Labinc", QStringLiteral("Inc :")},
            {"Labunits", QStringLiteral("Unités :")},
            {"Labbin", QStringLiteral("bin :")}};
        for (const auto& [name, text] : labels) {
            auto* label = control<QLabel>(f, name);
            QVERIFY2(label, name);
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }

        auto* restore = control<QCheckBox>(f, "CBdefaultparam");
        QCOMPARE(restore->text(), QStringLiteral("Rétablir les paramètres par défaut"));
        QVERIFY(
            restore->toolTip().contains(QStringLiteral("pour rétablir les paramètres par défaut de quillforge...")));
        QVERIFY(!restore->isChecked());
        auto* ok = control<QPushButton>(f, "BtnOk");
        auto* cancel = control<QPushButton>(f, "BtnCancel");
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(cancel->text(), QStringLiteral("A&nnuler"));
        for (QPushButton* b : {ok, cancel}) {
            QVERIFY(!b->autoDefault());
            QVERIFY(!b->isDefault());
        }
        QVERIFY(!control<QWidget>(f, "Button1"));
    }

    void languageTextsArePlainText()
    {
        WindowFixture f;
        QFile lang(f.programDir() + QStringLiteral("fr.lang"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write("[optiondialog]\nlabhint=<b>gras</b>\nc1=<i>Delphi</i> -Sd\n");
        lang.close();
        f.restart();
        QCOMPARE(control<QLabel>(f, "Label1")->text(), QStringLiteral("<b>gras</b>"));
        QCOMPARE(control<QLabel>(f, "Label1")->textFormat(), Qt::PlainText);
        QCOMPARE(control<QCheckBox>(f, "CheckBox1")->text(), QStringLiteral("<i>Delphi</i> -Sd"));
    }

    void controlsShowTheDefaultsWithoutSettings()
    {
        WindowFixture f;
        openDialog(f);
        checkControls(f, defaultStates(Toolchain::locate(f.programDir())));
        QVERIFY(!QFile::exists(f.settingsFile()) || !WindowFixture::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    void storedOptionsShow_data()
    {
        QTest::addColumn<QByteArray>("section"); // the lines of [ParamCompil]
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("include path present but empty") << QByteArray("incpath=\n") << QStringList{"incpath="};
        QTest::newRow("texts as stored") << QByteArray("obpath=/o\nlibpath=/l\nbinpath=/opt/fpc/bin/\n")
                                         << QStringList{"obpath=/o", "libpath=/l", "binpath=/opt/fpc/bin/"};
        QTest::newRow("two linking members set: the later wins")
            << QByteArray("c8=1\nc10b=1\n") << QStringList{"c8=0", "c9=0", "c10=0", "c10b=1"};
        QTest::newRow("no linking member set")
            << QByteArray("c8=0\nc9=0\nc10=0\nc10b=0\n") << QStringList{"c8=0", "c9=0", "c10=0", "c10b=0"};
        QTest::newRow("optimisation level 1 and speed")
            << QByteArray("r3=1\nr4=0\nr1=1\nr2=0\n") << QStringList{"r3=1", "r4=0", "r1=1", "r2=0"};
        QTest::newRow("a flag as a word takes its default")
            << QByteArray("c1=oui\nc2=oui\n") << QStringList{"c1=1", "c2=0"};
        QTest::newRow("a flag as 0x1 or 2 is true")
            << QByteArray("c2=0x1\nc3=2\nc7=0\n") << QStringList{"c2=1", "c3=1", "c7=0"};
        QTest::newRow("restore-defaults box stored ticked")
            << QByteArray("c1=0\nc2=1\nc8=1\nobpath=/o\ncc=1\n")
            << QStringList{"c1=1", "c2=0", "c8=0", "c10b=1", "obpath=", "cc=0"};
    }

    void storedOptionsShow()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, expected);
        WindowFixture f;
        writeSettings(f, "[ParamCompil]\n" + section);
        openDialog(f);
        checkControls(f, expected);

        // What OK writes reads back the same.
        control<QPushButton>(f, "BtnOk")->click();
        QVERIFY(!dialogOf(f).isVisible());
        openDialog(f);
        checkControls(f, expected);
        QVERIFY(f.prompts().asked().isEmpty());
    }

    void radioButtonsAreExclusivePerGroup()
    {
        WindowFixture f;
        openDialog(f);
        auto* pages = control<PageControl>(f, "PageControl1");
        pages->setCurrentWidget(control<QWidget>(f, "TabCode"));
        QTest::mouseClick(control<QRadioButton>(f, "RadioButton3"), Qt::LeftButton);
        checkControls(f, {"r3=1", "r4=0", "r1=0", "r2=1"});
        QTest::mouseClick(control<QRadioButton>(f, "RadioButton1"), Qt::LeftButton);
        checkControls(f, {"r3=1", "r4=0", "r1=1", "r2=0"});

        pages->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QRadioButton>(f, "CheckBox9"), Qt::LeftButton);
        checkControls(f, {"c8=0", "c9=1", "c10=0", "c10b=0", "c22=1"});
        // A click on a wrapped caption's last line counts as well.
        auto* wrapped = control<QCheckBox>(f, "CheckBox5");
        QTest::mouseClick(wrapped, Qt::LeftButton, {}, QPoint(wrapped->width() / 2, wrapped->height() - 3));
        checkControls(f, {"c5=1"});
    }

    void optionsChangedInCodeShowInTheControls()
    {
        WindowFixture f;
        CompilerOptions& options = f.window().compileController().options();
        options.setFlag(u"c10", true);
        options.setText(u"obpath", QStringLiteral("/objets"));
        checkControls(f, {"c10=1", "c10b=0", "obpath=/objets"});
    }

    void unconfirmedChangeThenCancel()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        const QByteArray stored = "[Langue]\nLngEnCours=fr.lang\n\n[ParamCompil]\nc2=0\nobpath=/objets\n";
        writeSettings(f, stored);
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), "program hello;\nbegin\nend.\n");
        f.prompts().queueOpen(source);
        w.action("actFileOpen")->trigger();

        openDialog(f);
        QTest::mouseClick(control<QPushButton>(f, "BtnOk"), Qt::LeftButton); // nothing changed yet
        QCOMPARE(WindowFixture::readFile(f.settingsFile()).count("c2=0"), 1);
        const QByteArray saved = WindowFixture::readFile(f.settingsFile());

        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        control<QLineEdit>(f, "Edobject")->setText(QStringLiteral("/ailleurs"));
        w.compileController().CompileFile(source);
        const QString command = w.commandText()->toPlainText();
        QVERIFY2(command.contains(QLatin1String(" -Fo/ailleurs ")), qPrintable(command));
        QVERIFY2(command.contains(QLatin1String(" -Sd -Sc -Sh ")), qPrintable(command));

        QTest::mouseClick(control<QPushButton>(f, "BtnCancel"), Qt::LeftButton);
        QVERIFY(!dialogOf(f).isVisible());
        checkControls(f, {"c2=0", "obpath=/objets"});
        QCOMPARE(WindowFixture::readFile(f.settingsFile()), saved);
        w.compileController().CompileFile(source);
        QVERIFY(!w.commandText()->toPlainText().contains(QLatin1String(" -Sc ")));
    }

    void okWritesTheEdits()
    {
        WindowFixture f;
        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "Tabverbose"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox19"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(f, "BtnOk"), Qt::LeftButton);
        QVERIFY(!dialogOf(f).isVisible());
        const IniFile settings(f.settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c19"), QString()),
                 QStringLiteral("1"));
        for (const CompilerOptionInfo& option : CompilerOptionTable)
            QVERIFY2(settings.hasKey(QStringLiteral("ParamCompil"), option.keyName()), option.key);
    }

    void closeBoxThrowsEditsAwayAndWritesAllKeys()
    {
        WindowFixture f;
        writeSettings(f, "[Langue]\nLngEnCours=fr.lang\n[ParamCompil]\nc3=1\n");
        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        checkControls(f, {"c2=1"});
        QVERIFY(dialogOf(f).close());
        QVERIFY(!dialogOf(f).isVisible());
        checkControls(f, {"c2=0", "c3=1"});

        const IniFile settings(f.settingsFile());
        const Toolchain toolchain = Toolchain::locate(f.programDir());
        for (const QString& pair : defaultStates(toolchain)) {
            const QString key = pair.section(u'=', 0, 0);
            QVERIFY2(settings.hasKey(QStringLiteral("ParamCompil"), key), qPrintable(key));
            const QString expected = key == QLatin1String("c3") ? QStringLiteral("1") : pair.section(u'=', 1);
            QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), key, QStringLiteral("?")), expected);
        }
        // Other sections stay.
        QCOMPARE(settings.readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QString()),
                 QStringLiteral("fr.lang"));
    }

    void neitherEscapeNorEnterClosesTheDialog()
    {
        WindowFixture f;
        openDialog(f);
        TFmOptPath& dialog = dialogOf(f);
        auto* edobject = control<QLineEdit>(f, "Edobject");
        edobject->setFocus();
        QTest::keyClick(edobject, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(edobject, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        for (const char* name : {"BtnOk", "BtnCancel"}) {
            auto* b = control<QPushButton>(f, name);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClick(b, Qt::Key_Enter);
            QTest::keyClick(b, Qt::Key_Escape);
            QVERIFY2(dialog.isVisible(), name);
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(f.settingsFile()) || !WindowFixture::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    void opensOnTheFirstTabAndOnlyRaisesWhenShown()
    {
        WindowFixture f;
        openDialog(f);
        auto* pages = control<PageControl>(f, "PageControl1");
        pages->setCurrentWidget(control<QWidget>(f, "TabCode"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox11"), Qt::LeftButton);
        // Asked again while shown: it comes to the front, nothing reloaded.
        openDialog(f);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabCode"));
        checkControls(f, {"c11=1"});

        QTest::mouseClick(control<QPushButton>(f, "BtnCancel"), Qt::LeftButton);
        pages->setCurrentWidget(control<QWidget>(f, "Tabverbose"));
        openDialog(f);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tabchem"));
        checkControls(f, {"c11=0"});
    }

    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("then OK saves the defaults") << true;
        QTest::newRow("then Cancel brings the stored options back") << false;
    }

    void restoreDefaults()
    {
        QFETCH(bool, confirm);
        WindowFixture f;
        const QStringList stored = {"obpath=/objets", "incpath=", "binpath=/opt/fpc/bin/",
                                    "c1=0",           "c2=1",     "c8=1",
                                    "c10b=0",         "r3=1",     "r4=0",
                                    "c20=0"};
        writeSettings(f, "[ParamCompil]\n" + stored.join(u'\n').toUtf8() + '\n');
        openDialog(f);
        checkControls(f, stored);

        auto* restore = control<QCheckBox>(f, "CBdefaultparam");
        QTest::mouseClick(restore, Qt::LeftButton);
        QVERIFY(!restore->isChecked());
        const QStringList defaults = defaultStates(Toolchain::locate(f.programDir()));
        checkControls(f, defaults);
        QVERIFY(dialogOf(f).isVisible());

        QTest::mouseClick(control<QPushButton>(f, confirm ? "BtnOk" : "BtnCancel"), Qt::LeftButton);
        QVERIFY(!dialogOf(f).isVisible());
        checkControls(f, confirm ? defaults : stored);
        const IniFile settings(f.settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c2"), QString()),
                 confirm ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("cc"), QStringLiteral("absent")),
                 confirm ? QStringLiteral("0") : QStringLiteral("absent"));
    }

    void languageChangeReloadsTextsAndOptions()
    {
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        TMainForm& w = f.window();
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

        TFmOptPath& dialog = dialogOf(f);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Compiler options"));
        QCOMPARE(control<QCheckBox>(f, "CheckBox1")->text(),
                 QStringLiteral("Delphi compatibility  -Sd : behave like Delphi"));
        QCOMPARE(control<QPushButton>(f, "BtnCancel")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(control<PageControl>(f, "PageControl1")->tabText(0), QStringLiteral("Paths/folders"));
        QCOMPARE(control<QGroupBox>(f, "GroupBox8")->title(), QStringLiteral("Compiler messages"));
        QCOMPARE(control<QLabel>(f, "Labunits")->text(), QStringLiteral("Units:"));
        // The unconfirmed edit gave way to the stored options.
        checkControls(f, {"c2=0"});

        french->trigger();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options de compilation"));
        QCOMPARE(control<QPushButton>(f, "BtnCancel")->text(), QStringLiteral("A&nnuler"));
        QCOMPARE(control<QLabel>(f, "Labunits")->text(), QStringLiteral("Unités :"));
    }

    void mainWindowCloseWritesTheStoredOptionsBack()
    {
        WindowFixture f;
        TMainForm& w = f.window();
        writeSettings(f, "[ParamCompil]\nc4=1\n");
        openDialog(f);
        control<PageControl>(f, "PageControl1")->setCurrentWidget(control<QWidget>(f, "TabSynt"));
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox2"), Qt::LeftButton);
        QVERIFY(w.close());
        QVERIFY(!dialogOf(f).isVisible());
        const IniFile settings(f.settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c2"), QString()),
                 QStringLiteral("0"));
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c4"), QString()),
                 QStringLiteral("1"));
        for (const CompilerOptionInfo& option : CompilerOptionTable)
            QVERIFY2(settings.hasKey(QStringLiteral("ParamCompil"), option.keyName()), option.key);
    }

    void failedWriteIsReported()
    {
        WindowFixture f;
        // A folder where the settings file should be: no write can succeed.
        QVERIFY(QDir().mkpath(f.settingsFile()));
        f.restart();
        TMainForm& restarted = f.window();
        openDialog(f);
        QTest::mouseClick(control<QPushButton>(f, "BtnOk"), Qt::LeftButton);
        QVERIFY(!dialogOf(f).isVisible());
        QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.first().text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());

        // The main window's close box stops at the failed write and stays open.
        QVERIFY(!restarted.close());
        QVERIFY(restarted.isVisible());
        asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
    }
};

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
