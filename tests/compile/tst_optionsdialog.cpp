// The compiler options dialog of the compile controller, without the main
// window: its controls and texts, the binding between controls and the live
// options, OK, Cancel, the close box, restoring the defaults, a language
// change and the main window's close, with the settings file on disk; its
// captions in both shipped languages, its page tabs by mouse, keyboard and
// screen reader.
#include "CompileFixture.h"

#include "compile/CompilerOptions.h"
#include "compile/Toolchain.h"
#include "platform/IniFile.h"
#include "platform/PageControl.h"
#include "platform/TabRows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Returns the check box or radio button bound to an option key, or nullptr when the key is not in
// the option table. Because findChild filters by type, it also returns nullptr when the key's
// control exists but is not a button.
QAbstractButton* button(CompileFixture& f, const QString& key)
{
    // A negative index means the key is unknown. Testing it before the cast keeps a -1 from
    // turning into a huge std::size_t index.
    const int index = CompilerOptions::indexOf(key);
    return index < 0 ? nullptr
                     : f.dialog().findChild<QAbstractButton*>(
                         QLatin1String(CompilerOptionTable[static_cast<std::size_t>(index)].control));
}

// Same lookup as button(), but typed as QLineEdit. Flag and choice keys therefore come back as
// nullptr, and checkControls uses that to tell text options from buttons.
QLineEdit* edit(CompileFixture& f, const QString& key)
{
    const int index = CompilerOptions::indexOf(key);
    return index < 0
        ? nullptr
        : f.dialog().findChild<QLineEdit*>(QLatin1String(CompilerOptionTable[static_cast<std::size_t>(index)].control));
}

// A failing QVERIFY here returns only from this helper. QTest still records the failure for the
// running test, which then goes on.
void writeSettings(CompileFixture& f, const QByteArray& bytes)
{
    QVERIFY(TestFiles::writeFile(f.settingsFile(), bytes));
}

// Opens the dialog through the controller's menu handler, as the user would. A second call while
// the dialog is shown must not reload it, as opensOnTheFirstTabAndOnlyRaisesWhenShown checks.
void openDialog(CompileFixture& f)
{
    f.controller->Optionsdecompilation1Click();
    QVERIFY(f.dialog().isVisible());
}

// "key=value" pairs: a text option's edit shows the value, a flag's or
// choice's control is ticked for "1" and clear for "0".
void checkControls(CompileFixture& f, const QStringList& expected)
{
    // Each pair is checked twice: against the widget and against the controller's live options.
    // Both must agree, so a control that drifts from the options fails here.
    for (const QString& pair : expected) {
        // section() splits at the first '=' only. "obpath=/o" gives key "obpath" and value "/o",
        // and "incpath=" gives an empty value rather than a missing one.
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        // Text options are tried first because edit() returns nullptr for every other kind.
        if (QLineEdit* text = edit(f, key)) {
            QVERIFY2(text->text() == value, qPrintable(key + QStringLiteral(": ") + text->text()));
            QCOMPARE(f.controller->options().text(key), value);
        } else {
            QAbstractButton* box = button(f, key);
            QVERIFY2(box, qPrintable(key));
            // Only "1" expects a ticked control; any other value, such as "0", expects it clear
            // and the flag false.
            QVERIFY2(box->isChecked() == (value == QLatin1String("1")), qPrintable(pair));
            QCOMPARE(f.controller->options().flag(key), value == QLatin1String("1"));
        }
    }
}

// Every option's control against the defaults.
QStringList defaultStates(const Toolchain& toolchain)
{
    // Builds one "key=value" entry per table row, in table order, from the table's defaults and
    // the located toolchain. Tests compare against it after a restore or when no settings exist.
    QStringList states;
    for (const CompilerOptionInfo& option : CompilerOptionTable) {
        const QString key = option.keyName();
        // Flags and choices map their boolean default to "=1" or "=0".
        if (option.kind != OptionKind::Text) {
            states << key + (option.defaultValue ? QStringLiteral("=1") : QStringLiteral("=0"));
            continue;
        }
        // A text option whose textDefault is none of the three path kinds keeps an empty value.
        // That is why the restore row expects "obpath=".
        QString value;
        if (option.textDefault == TextDefault::IncludePath)
            value = toolchain.defaultIncPath();
        else if (option.textDefault == TextDefault::UnitPath)
            value = toolchain.defaultUnitPath();
        else if (option.textDefault == TextDefault::BinPath)
            value = toolchain.binDir;
        // The toolchain passed in must be located the same way the controller locates it, or the
        // path defaults will differ.
        states << key + u'=' + value;
    }
    return states;
}

// The dialog shown and active, as the user meets it.
void showDialog(CompileFixture& f)
{
    // openDialog only shows the window. Activation is needed so keyboard focus, shortcuts and
    // accessibility queries see the dialog as the active window.
    openDialog(f);
    QApplication::setActiveWindow(&f.dialog());
}

// The caption of a check box or radio button, wrapped at the width the
// style leaves it beside the indicator, fits in the control.
bool captionFits(QAbstractButton* button)
{
    // initFrom copies the button's state, font and palette. Then subElementRect returns the area
    // the style actually leaves for the text beside the indicator.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button);
    // Radio buttons and check boxes use different sub-elements, so the indicator width can differ
    // between them.
    const QRect contents = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                                                 : QStyle::SE_CheckBoxContents,
                                                           &option, button);
    // The bounding rect is constrained to the contents width and given a very tall height, so word
    // wrapping adds lines instead of clipping. TextShowMnemonic keeps an '&' from being measured
    // as a visible character.
    const QRect needed = button->fontMetrics().boundingRect(QRect(contents.left(), 0, contents.width(), 10000),
                                                            Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
    // Both bounds matter. The wrapped height must fit the button, and the width can still exceed
    // the contents when a single word is too long to break.
    return needed.height() <= button->height() && needed.width() <= contents.width();
}

} // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    // Checks the dialog as the fixture builds it, before any open. It must be hidden, non-modal,
    // on top, fixed-size, with every table option wired to a control of the right kind and
    // caption.
    void builtHiddenWithItsControls()
    {
        CompileFixture f;
        TFmOptPath& dialog = f.dialog();
        QCOMPARE(dialog.objectName(), QStringLiteral("FmOptPath"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.parentWidget(), &f.window); // the prompts' parent, the main window
        QVERIFY(!dialog.isModal());
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.width(), 422);
        QVERIFY(dialog.height() >= 369);

        // Without a language argument the fixture's captions are the French ones, so every literal
        // below is French.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options de compilation"));
        auto* pages = f.control<PageControl>("PageControl1");
        QVERIFY(pages);
        const QStringList tabNames = {"tabchem", "TabSynt", "TabCode", "Tabverbose"};
        const QStringList tabTexts = {QStringLiteral("Chemins/répertoires"), QStringLiteral("Options du compilateur"),
                                      QStringLiteral("Génération de code"), QStringLiteral("Options avancées")};
        // Page order matters: keyboardReachesTheTabsAndSwitchesPages and
        // screenReadersSeeThePageTabs rely on these four pages at indexes 0 to 3.
        QCOMPARE(pages->count(), 4);
        for (int tab = 0; tab < 4; ++tab) {
            QCOMPARE(pages->widget(tab)->objectName(), tabNames[tab]);
            QCOMPARE(pages->tabText(tab), tabTexts[tab]);
        }

        // Every option has its control, of the kind its option needs, with
        // the caption of the same key.
        for (const CompilerOptionInfo& option : CompilerOptionTable) {
            // The control is found by the object name stored in the table. So a renamed widget or
            // table entry fails here with the control's name in the message.
            QWidget* widget = dialog.findChild<QWidget*>(QLatin1String(option.control));
            QVERIFY2(widget, option.control);
            if (option.kind == OptionKind::Text) {
                QVERIFY2(qobject_cast<QLineEdit*>(widget), option.control);
            } else if (option.kind == OptionKind::Choice) {
                auto* radio = qobject_cast<QRadioButton*>(widget);
                QVERIFY2(radio, option.control);
                QCOMPARE(radio->text(), f.texts.value(*MessageKey::find("optiondialog", option.key)));
            } else if (option.keyName() != QLatin1String(CompilerOptions::RestoreDefaultsKey)) {
                auto* box = qobject_cast<QCheckBox*>(widget);
                QVERIFY2(box, option.control);
                QCOMPARE(box->text(), f.texts.value(*MessageKey::find("optiondialog", option.key)));
            }
        }
        // Spot checks against literal texts, independent of the loaded text table, so a caption
        // cannot pass only because the key and the text table changed together.
        QCOMPARE(f.control<QCheckBox>("CheckBox1")->text(),
                 QStringLiteral("Compatibilité Delphi  -Sd  :  essayer d'etre compatible avec Delphi"));
        QCOMPARE(f.control<QRadioButton>("RadioButton4")->text(), QStringLiteral("Optimisation 2  -O2"));

        // GroupBox9 is expected with an empty title.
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
            auto* box = f.control<QGroupBox>(name);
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
            auto* label = f.control<QLabel>(name);
            QVERIFY2(label, name);
            QCOMPARE(label->text(), text);
            // Plain text format makes markup from a language file show literally, as
            // languageTextsArePlainText checks.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }

        auto* restore = f.control<QCheckBox>("CBdefaultparam");
        QCOMPARE(restore->text(), QStringLiteral("Rétablir les paramètres par défaut"));
        QVERIFY(
            restore->toolTip().contains(QStringLiteral("pour rétablir les paramètres par défaut de quillforge...")));
        // The restore box starts clear. Ticking it is an action, not a stored state, as
        // restoreDefaults shows.
        QVERIFY(!restore->isChecked());
        auto* ok = f.control<QPushButton>("BtnOk");
        auto* cancel = f.control<QPushButton>("BtnCancel");
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(cancel->text(), QStringLiteral("A&nnuler"));
        // Neither button may be default or auto-default, so Return in a field cannot trigger OK.
        // neitherEscapeNorEnterClosesTheDialog depends on this.
        for (QPushButton* b : {ok, cancel}) {
            QVERIFY(!b->autoDefault());
            QVERIFY(!b->isDefault());
        }
        // No control named Button1 may exist in the dialog.
        QVERIFY(!f.control<QWidget>("Button1"));
    }

    // A language file holding markup is written into the program folder and applied. The fixture
    // then restarts so the dialog is rebuilt with those texts, and the tags must show as typed.
    void languageTextsArePlainText()
    {
        CompileFixture f;
        QFile lang(f.programDir() + QStringLiteral("fr.lang"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        lang.write("[optiondialog]\nlabhint=<b>gras</b>\nc1=<i>Delphi</i> -Sd\n");
        lang.close();
        f.applyLanguage(QStringLiteral("fr.lang"));
        f.restart();
        QCOMPARE(f.control<QLabel>("Label1")->text(), QStringLiteral("<b>gras</b>"));
        QCOMPARE(f.control<QLabel>("Label1")->textFormat(), Qt::PlainText);
        QCOMPARE(f.control<QCheckBox>("CheckBox1")->text(), QStringLiteral("<i>Delphi</i> -Sd"));
    }

    // With no settings file, opening the dialog shows the defaults and writes no [ParamCompil]
    // section.
    void controlsShowTheDefaultsWithoutSettings()
    {
        CompileFixture f;
        openDialog(f);
        checkControls(f, defaultStates(Toolchain::locate(f.programDir())));
        QVERIFY(!QFile::exists(f.settingsFile()) || !CompileTest::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    // Each row is a stored section and the control states it must produce. The same states must
    // survive an OK and a reopen.
    void storedOptionsShow_data()
    {
        QTest::addColumn<QByteArray>("section"); // the lines of [ParamCompil]
        QTest::addColumn<QStringList>("expected");

        // A present but empty include path stays empty; it is not replaced by the toolchain
        // default.
        QTest::newRow("include path present but empty") << QByteArray("incpath=\n") << QStringList{"incpath="};
        QTest::newRow("texts as stored") << QByteArray("obpath=/o\nlibpath=/l\nbinpath=/opt/fpc/bin/\n")
                                         << QStringList{"obpath=/o", "libpath=/l", "binpath=/opt/fpc/bin/"};
        // c8 and c10b are both stored as set, but only c10b shows ticked. The four keys form one
        // choice group, and the one read later wins.
        QTest::newRow("two linking members set: the later wins")
            << QByteArray("c8=1\nc10b=1\n") << QStringList{"c8=0", "c9=0", "c10=0", "c10b=1"};
        QTest::newRow("no linking member set")
            << QByteArray("c8=0\nc9=0\nc10=0\nc10b=0\n") << QStringList{"c8=0", "c9=0", "c10=0", "c10b=0"};
        QTest::newRow("optimisation level 1 and speed")
            << QByteArray("r3=1\nr4=0\nr1=1\nr2=0\n") << QStringList{"r3=1", "r4=0", "r1=1", "r2=0"};
        // A non-numeric value falls back to the option's default. With these defaults that shows
        // as c1=1 and c2=0.
        QTest::newRow("a flag as a word takes its default")
            << QByteArray("c1=oui\nc2=oui\n") << QStringList{"c1=1", "c2=0"};
        // Numeric values other than 0 read as true, in hex and in decimal alike.
        QTest::newRow("a flag as 0x1 or 2 is true")
            << QByteArray("c2=0x1\nc3=2\nc7=0\n") << QStringList{"c2=1", "c3=1", "c7=0"};
        // A stored ticked restore box (cc=1) makes every option show its default, including an
        // empty obpath. The box itself then shows clear.
        QTest::newRow("restore-defaults box stored ticked")
            << QByteArray("c1=0\nc2=1\nc8=1\nobpath=/o\ncc=1\n")
            << QStringList{"c1=1", "c2=0", "c8=0", "c10b=1", "obpath=", "cc=0"};
    }

    // Writes "[ParamCompil]" followed by the row's lines, opens the dialog, then checks again
    // after an OK round trip. This proves that reading and writing agree.
    void storedOptionsShow()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, expected);
        CompileFixture f;
        writeSettings(f, "[ParamCompil]\n" + section);
        openDialog(f);
        checkControls(f, expected);

        // What OK writes reads back the same.
        f.control<QPushButton>("BtnOk")->click();
        QVERIFY(!f.dialog().isVisible());
        openDialog(f);
        checkControls(f, expected);
        // No prompt may appear, so neither the read nor the write reported an error.
        QVERIFY(f.prompts.asked().isEmpty());
    }

    // Radio buttons are exclusive only within their group. These clicks show r3/r4 and r1/r2 as
    // two independent pairs.
    void radioButtonsAreExclusivePerGroup()
    {
        CompileFixture f;
        openDialog(f);
        auto* pages = f.control<PageControl>("PageControl1");
        pages->setCurrentWidget(f.control<QWidget>("TabCode"));
        // After this click the expected states are r3=1, r4=0, r1=0 and r2=1.
        QTest::mouseClick(f.control<QRadioButton>("RadioButton3"), Qt::LeftButton);
        checkControls(f, {"r3=1", "r4=0", "r1=0", "r2=1"});
        // This click flips the r1/r2 pair while r3/r4 keep their states from the previous click.
        QTest::mouseClick(f.control<QRadioButton>("RadioButton1"), Qt::LeftButton);
        checkControls(f, {"r3=1", "r4=0", "r1=1", "r2=0"});

        pages->setCurrentWidget(f.control<QWidget>("TabSynt"));
        // CheckBox9 is a radio button despite its name. Clicking it ticks c9, clears the other
        // three members of its group, and c22 reads 1.
        QTest::mouseClick(f.control<QRadioButton>("CheckBox9"), Qt::LeftButton);
        checkControls(f, {"c8=0", "c9=1", "c10=0", "c10b=0", "c22=1"});
        // A click on a wrapped caption's last line counts as well.
        auto* wrapped = f.control<QCheckBox>("CheckBox5");
        // The click lands three pixels above the bottom edge, on the last line of a wrapped
        // caption, and must still toggle c5.
        QTest::mouseClick(wrapped, Qt::LeftButton, {}, QPoint(wrapped->width() / 2, wrapped->height() - 3));
        checkControls(f, {"c5=1"});
    }

    // Options changed through the controller in code must show in the controls without opening the
    // dialog. Setting c10 also clears c10b, its group member.
    void optionsChangedInCodeShowInTheControls()
    {
        CompileFixture f;
        CompilerOptions& options = f.controller->options();
        options.setFlag(u"c10", true);
        options.setText(u"obpath", QStringLiteral("/objets"));
        checkControls(f, {"c10=1", "c10b=0", "obpath=/objets"});
    }

    // Edits reach the live options at once, so a compile while the dialog is open uses them.
    // Cancel must then bring back both the stored options and the exact file bytes.
    void unconfirmedChangeThenCancel()
    {
        CompileFixture f;
        const QByteArray stored = "[Langue]\nLngEnCours=fr.lang\n\n[ParamCompil]\nc2=0\nobpath=/objets\n";
        writeSettings(f, stored);
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), "program hello;\nbegin\nend.\n");
        QVERIFY(f.load(source));

        openDialog(f);
        // An OK with nothing changed still writes the file, and c2=0 must appear in it once, not
        // duplicated.
        QTest::mouseClick(f.control<QPushButton>("BtnOk"), Qt::LeftButton); // nothing changed yet
        QCOMPARE(CompileTest::readFile(f.settingsFile()).count("c2=0"), 1);
        // Snapshot of the file after that OK. Cancel later must leave these bytes untouched.
        const QByteArray saved = CompileTest::readFile(f.settingsFile());

        openDialog(f);
        f.control<PageControl>("PageControl1")->setCurrentWidget(f.control<QWidget>("TabSynt"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox2"), Qt::LeftButton);
        f.control<QLineEdit>("Edobject")->setText(QStringLiteral("/ailleurs"));
        // Compiles with the dialog still open and unconfirmed. The command must already carry the
        // new object path and the flag just ticked.
        f.controller->CompileFile(source);
        const QString command = f.results.commandText;
        QVERIFY2(command.contains(QLatin1String(" -Fo/ailleurs ")), qPrintable(command));
        QVERIFY2(command.contains(QLatin1String(" -Sd -Sc -Sh ")), qPrintable(command));

        // Cancel hides the dialog, resets c2 and obpath to their stored values, writes nothing,
        // and the next compile loses " -Sc ".
        QTest::mouseClick(f.control<QPushButton>("BtnCancel"), Qt::LeftButton);
        QVERIFY(!f.dialog().isVisible());
        checkControls(f, {"c2=0", "obpath=/objets"});
        QCOMPARE(CompileTest::readFile(f.settingsFile()), saved);
        f.controller->CompileFile(source);
        QVERIFY(!f.results.commandText.contains(QLatin1String(" -Sc ")));
    }

    // Ticking CheckBox19 and pressing OK writes c19=1. It also writes a key for every table
    // option, not only the one changed.
    void okWritesTheEdits()
    {
        CompileFixture f;
        openDialog(f);
        f.control<PageControl>("PageControl1")->setCurrentWidget(f.control<QWidget>("Tabverbose"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox19"), Qt::LeftButton);
        QTest::mouseClick(f.control<QPushButton>("BtnOk"), Qt::LeftButton);
        QVERIFY(!f.dialog().isVisible());
        const IniFile settings(f.settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c19"), QString()),
                 QStringLiteral("1"));
        for (const CompilerOptionInfo& option : CompilerOptionTable)
            QVERIFY2(settings.hasKey(QStringLiteral("ParamCompil"), option.keyName()), option.key);
    }

    // The close box discards the unconfirmed tick, like Cancel. Unlike Cancel, it writes every
    // key: the stored c3=1 and defaults for all the rest.
    void closeBoxThrowsEditsAwayAndWritesAllKeys()
    {
        CompileFixture f;
        writeSettings(f, "[Langue]\nLngEnCours=fr.lang\n[ParamCompil]\nc3=1\n");
        openDialog(f);
        f.control<PageControl>("PageControl1")->setCurrentWidget(f.control<QWidget>("TabSynt"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox2"), Qt::LeftButton);
        checkControls(f, {"c2=1"});
        QVERIFY(f.dialog().close());
        QVERIFY(!f.dialog().isVisible());
        checkControls(f, {"c2=0", "c3=1"});

        const IniFile settings(f.settingsFile());
        const Toolchain toolchain = Toolchain::locate(f.programDir());
        for (const QString& pair : defaultStates(toolchain)) {
            const QString key = pair.section(u'=', 0, 0);
            QVERIFY2(settings.hasKey(QStringLiteral("ParamCompil"), key), qPrintable(key));
            // c3 was stored as 1. Every other key must hold its default as listed by
            // defaultStates.
            const QString expected = key == QLatin1String("c3") ? QStringLiteral("1") : pair.section(u'=', 1);
            QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), key, QStringLiteral("?")), expected);
        }
        // Other sections stay.
        QCOMPARE(settings.readString(QStringLiteral("Langue"), QStringLiteral("LngEnCours"), QString()),
                 QStringLiteral("fr.lang"));
    }

    // Escape, Return and Enter must leave the dialog open wherever they are pressed: in a field,
    // on either button, or on the dialog itself.
    void neitherEscapeNorEnterClosesTheDialog()
    {
        CompileFixture f;
        openDialog(f);
        TFmOptPath& dialog = f.dialog();
        auto* edobject = f.control<QLineEdit>("Edobject");
        edobject->setFocus();
        QTest::keyClick(edobject, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(edobject, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        for (const char* name : {"BtnOk", "BtnCancel"}) {
            auto* b = f.control<QPushButton>(name);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            QTest::keyClick(b, Qt::Key_Enter);
            QTest::keyClick(b, Qt::Key_Escape);
            QVERIFY2(dialog.isVisible(), name);
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        // Nothing was confirmed, so no [ParamCompil] section may exist.
        QVERIFY(!QFile::exists(f.settingsFile()) || !CompileTest::readFile(f.settingsFile()).contains("ParamCompil"));
    }

    // Asking again while the dialog is shown only raises it, keeping the page and the unconfirmed
    // tick. After Cancel, a reopen starts on the first page with the stored options.
    void opensOnTheFirstTabAndOnlyRaisesWhenShown()
    {
        CompileFixture f;
        openDialog(f);
        auto* pages = f.control<PageControl>("PageControl1");
        pages->setCurrentWidget(f.control<QWidget>("TabCode"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox11"), Qt::LeftButton);
        // Asked again while shown: it comes to the front, nothing reloaded.
        openDialog(f);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabCode"));
        checkControls(f, {"c11=1"});

        QTest::mouseClick(f.control<QPushButton>("BtnCancel"), Qt::LeftButton);
        // A page chosen while the dialog is hidden does not survive the next open.
        pages->setCurrentWidget(f.control<QWidget>("Tabverbose"));
        openDialog(f);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tabchem"));
        checkControls(f, {"c11=0"});
    }

    // Both rows restore the defaults. They differ only in which button ends the session.
    void restoreDefaults_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("then OK saves the defaults") << true;
        QTest::newRow("then Cancel brings the stored options back") << false;
    }

    void restoreDefaults()
    {
        QFETCH(bool, confirm);
        CompileFixture f;
        const QStringList stored = {"obpath=/objets", "incpath=", "binpath=/opt/fpc/bin/",
                                    "c1=0",           "c2=1",     "c8=1",
                                    "c10b=0",         "r3=1",     "r4=0",
                                    "c20=0"};
        // The stored pairs are joined with newlines and given a trailing one, so every key sits on
        // its own line.
        writeSettings(f, "[ParamCompil]\n" + stored.join(u'\n').toUtf8() + '\n');
        openDialog(f);
        checkControls(f, stored);

        auto* restore = f.control<QCheckBox>("CBdefaultparam");
        // Clicking the restore box resets every control to its default at once. The box itself
        // stays clear and the dialog stays open for confirmation.
        QTest::mouseClick(restore, Qt::LeftButton);
        QVERIFY(!restore->isChecked());
        const QStringList defaults = defaultStates(Toolchain::locate(f.programDir()));
        checkControls(f, defaults);
        QVERIFY(f.dialog().isVisible());

        QTest::mouseClick(f.control<QPushButton>(confirm ? "BtnOk" : "BtnCancel"), Qt::LeftButton);
        QVERIFY(!f.dialog().isVisible());
        checkControls(f, confirm ? defaults : stored);
        const IniFile settings(f.settingsFile());
        // c2 is stored as 1. OK replaces it with its default 0, and Cancel leaves it as stored.
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("c2"), QString()),
                 confirm ? QStringLiteral("0") : QStringLiteral("1"));
        // The stored file never had a cc key. OK writes it as 0, and Cancel writes nothing, so the
        // key stays absent.
        QCOMPARE(settings.readString(QStringLiteral("ParamCompil"), QStringLiteral("cc"), QStringLiteral("absent")),
                 confirm ? QStringLiteral("0") : QStringLiteral("absent"));
    }

    // Starts in French and copies the English file from the sources beside the program. Then it
    // switches both ways with the dialog open and an unconfirmed tick.
    void languageChangeReloadsTextsAndOptions()
    {
        CompileFixture f(QStringLiteral("fr.lang"));
        QVERIFY(QFile::copy(QStringLiteral(QF_SOURCE_DIR "lang/en.lang"), f.programDir() + QStringLiteral("en.lang")));
        openDialog(f);
        f.control<PageControl>("PageControl1")->setCurrentWidget(f.control<QWidget>("TabSynt"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox2"), Qt::LeftButton);
        checkControls(f, {"c2=1"});

        // What the language menu does: the texts, then the controller.
        f.applyLanguage(QStringLiteral("en.lang"));
        f.controller->applyLanguage();

        TFmOptPath& dialog = f.dialog();
        // A language change keeps the dialog open but replaces all its captions.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Compiler options"));
        QCOMPARE(f.control<QCheckBox>("CheckBox1")->text(),
                 QStringLiteral("Delphi compatibility  -Sd : behave like Delphi"));
        QCOMPARE(f.control<QPushButton>("BtnCancel")->text(), QStringLiteral("&Cancel"));
        auto* pages = f.control<PageControl>("PageControl1");
        QCOMPARE(pages->tabText(pages->indexOf(f.control<QWidget>("tabchem"))), QStringLiteral("Paths/folders"));
        QCOMPARE(f.control<QGroupBox>("GroupBox8")->title(), QStringLiteral("Compiler messages"));
        QCOMPARE(f.control<QLabel>("Labunits")->text(), QStringLiteral("Units:"));
        // The unconfirmed edit gave way to the stored options.
        checkControls(f, {"c2=0"});

        // Switching back to French restores the French captions in place.
        f.applyLanguage(QStringLiteral("fr.lang"));
        f.controller->applyLanguage();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options de compilation"));
        QCOMPARE(f.control<QPushButton>("BtnCancel")->text(), QStringLiteral("A&nnuler"));
        QCOMPARE(f.control<QLabel>("Labunits")->text(), QStringLiteral("Unités :"));
    }

    // Closing the main window hides the dialog and writes the stored options back with all keys.
    // The unconfirmed c2 tick is not saved, while the stored c4=1 is.
    void mainWindowCloseWritesTheStoredOptionsBack()
    {
        CompileFixture f;
        writeSettings(f, "[ParamCompil]\nc4=1\n");
        openDialog(f);
        f.control<PageControl>("PageControl1")->setCurrentWidget(f.control<QWidget>("TabSynt"));
        QTest::mouseClick(f.control<QCheckBox>("CheckBox2"), Qt::LeftButton);
        // closeQuery returns true here because the write succeeds.
        QVERIFY(f.controller->closeQuery());
        QVERIFY(!f.dialog().isVisible());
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
        CompileFixture f;
        // A folder where the settings file should be: no write can succeed.
        QVERIFY(QDir().mkpath(f.settingsFile()));
        // The fixture restarts so the controller starts again with a directory where the settings
        // file should be.
        f.restart();
        openDialog(f);
        // OK still hides the dialog even though the write fails. The failure is reported as one
        // error prompt that names the path.
        QTest::mouseClick(f.control<QPushButton>("BtnOk"), Qt::LeftButton);
        QVERIFY(!f.dialog().isVisible());
        QList<ScriptedPrompts::Asked> asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.first().text, QStringLiteral("Impossible d'écrire dans ") + f.settingsFile());

        // The main window's close stops at the failed write.
        QVERIFY(!f.controller->closeQuery());
        asked = f.prompts.takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Error);
    }

    // Runs the layout checks once per shipped language, because caption lengths differ between
    // them.
    void captionsAreNotCut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << QStringLiteral("fr.lang");
        QTest::newRow("English") << QStringLiteral("en.lang");
    }

    void captionsAreNotCut()
    {
        QFETCH(QString, language);
        CompileFixture f(language);
        showDialog(f);
        TFmOptPath& dialog = f.dialog();
        auto* pages = f.control<PageControl>("PageControl1");
        for (int tab = 0; tab < pages->count(); ++tab) {
            // Each page is shown and events are processed before measuring, so its layout has real
            // geometry.
            pages->setCurrentIndex(tab);
            QApplication::processEvents();
            const QList<QWidget*> widgets = pages->widget(tab)->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                const QString name = widget->objectName();
                // Inside its parent, which holds it whole.
                QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(name));
                // Buttons are measured with captionFits. Word-wrapped labels must be at least
                // their heightForWidth, and other labels at least their size hint width.
                if (auto* option = qobject_cast<QAbstractButton*>(widget))
                    QVERIFY2(captionFits(option), qPrintable(name));
                else if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap())
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(name));
                else if (qobject_cast<QLabel*>(widget))
                    QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(name));
                // The group title's advance plus 16 pixels must still fit within the box width.
                if (auto* box = qobject_cast<QGroupBox*>(widget))
                    QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width() - 16, qPrintable(name));
            }
        }
        // The restore box, OK and Cancel sit outside the pages, so they are checked separately
        // against the dialog.
        for (const char* name : {"CBdefaultparam", "BtnOk", "BtnCancel"}) {
            auto* widget = f.control<QAbstractButton>(name);
            QVERIFY2(widget->width() >= widget->sizeHint().width(), name);
            QVERIFY2(dialog.rect().contains(widget->geometry()), name);
        }
        QVERIFY(dialog.rect().contains(QRect(pages->mapTo(&dialog, QPoint()), pages->size())));

        // The tabs take as many rows as their captions need.
        auto* tabs = f.control<QWidget>("PageControl1Tabs");
        QVERIFY(tabs->isVisible());
        QVERIFY(dialog.findChildren<QTabBar*>().isEmpty()); // no hidden one-row bar beside them
        // QTRY retries because the tab rows may settle their height after later layout passes. The
        // message reports height, needed height and width.
        QTRY_VERIFY2(tabs->height() >= tabs->heightForWidth(tabs->width()),
                     qPrintable(QStringLiteral("%1 < %2 at width %3")
                                    .arg(tabs->height())
                                    .arg(tabs->heightForWidth(tabs->width()))
                                    .arg(tabs->width())));
        QVERIFY(dialog.rect().contains(QRect(tabs->mapTo(&dialog, QPoint()), tabs->size())));
    }

    // Page switching by Ctrl+Tab, Ctrl+PageDown, Ctrl+PageUp and Ctrl+Shift+Backtab must wrap at
    // both ends. The focus must follow into the page shown, and the tab header must accept the
    // arrow, Home and End keys.
    void keyboardReachesTheTabsAndSwitchesPages()
    {
        CompileFixture f;
        showDialog(f);
        TFmOptPath& dialog = f.dialog();
        QApplication::setActiveWindow(&dialog);
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<TabRows>("PageControl1Tabs");
        // At opening the focus is on the first control of the first page.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Edobject"));

        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        // Expected pages step by step: 0 to 1, to 2, to 3, then it wraps to 0. Ctrl+Shift+Backtab
        // wraps back to 3, and Ctrl+PageUp goes to 2.
        const Key keys[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier, 3},
            {Qt::Key_Tab, Qt::ControlModifier, 0},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
            {Qt::Key_PageUp, Qt::ControlModifier, 2},
        };
        for (const Key& key : keys) {
            // Each key goes to whatever holds focus now. So each step also proves that the
            // previous step moved the focus into a page where the shortcuts still work.
            QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
            QCOMPARE(pages->currentIndex(), key.page);
            // The focus follows into the page shown.
            QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        }

        // The header takes the focus from the Tab key, and its arrows choose.
        tabs->setFocus(Qt::TabFocusReason);
        // The header's focus policy must include TabFocus, or the Tab key could never reach it.
        QCOMPARE(tabs->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // Home and End jump to the first and last page. Right and Left move one page at a time.
        QTest::keyClick(tabs, Qt::Key_Home);
        QCOMPARE(pages->currentIndex(), 0);
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(pages->currentIndex(), 1);
        QTest::keyClick(tabs, Qt::Key_End);
        QCOMPARE(pages->currentIndex(), 3);
        QTest::keyClick(tabs, Qt::Key_Left);
        QCOMPARE(pages->currentIndex(), 2);
        // Tab from the header moves the focus into the current page's controls.
        QTest::keyClick(tabs, Qt::Key_Tab);
        QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    }

    // Screen readers must see one page tab list with four page tabs. Each tab is named by its
    // caption without the mnemonic '&', lies inside the dialog, and is selected only when current;
    // pressing a tab switches the page.
    void screenReadersSeeThePageTabs()
    {
        CompileFixture f;
        showDialog(f);
        TFmOptPath& dialog = f.dialog();
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<TabRows>("PageControl1Tabs");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 4);
        const QRect dialogArea(dialog.mapToGlobal(QPoint()), dialog.size());
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* tab = list->child(i);
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->parent(), list);
            QCOMPARE(list->indexOfChild(tab), i);
            // The caption is copied into a QString first because remove() changes the string it is
            // called on.
            QCOMPARE(tab->text(QAccessible::Name), QString(pages->tabText(i)).remove(QLatin1Char('&')));
            // Accessible rects are in screen coordinates, so the dialog's area is mapped to global
            // coordinates to compare.
            QVERIFY2(dialogArea.contains(tab->rect()), qPrintable(tab->text(QAccessible::Name)));
            QCOMPARE(tab->state().selected, i == pages->currentIndex());
        }
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Options du compilateur"));
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pages->currentIndex(), 2);
        QVERIFY(list->child(2)->state().selected);

        // The only list of page tabs in the dialog is this one.
        int tabLists = 0;
        // The lambda is held in a std::function so it can call itself to walk the whole accessible
        // tree.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (node->role() == QAccessible::PageTabList)
                ++tabLists;
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface* child = node->child(i))
                    walk(child);
        };
        walk(QAccessible::queryAccessibleInterface(&dialog));
        // Exactly one list means no hidden QTabBar also exposes the pages to screen readers.
        QCOMPARE(tabLists, 1);
    }

    // Clicks a grid every 8 pixels across and every 4 down, starting at 2, over the whole tab
    // header. Every page must be reached by some click, so a tab drawn where it cannot be hit
    // fails.
    void everyTabCanBeClicked()
    {
        CompileFixture f;
        showDialog(f);
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<QWidget>("PageControl1Tabs");
        QSet<int> reached;
        for (int y = 2; y < tabs->height(); y += 4) {
            for (int x = 2; x < tabs->width(); x += 8) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(x, y));
                reached.insert(pages->currentIndex());
            }
        }
        QCOMPARE(reached, (QSet<int>{0, 1, 2, 3}));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end
// of the file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
