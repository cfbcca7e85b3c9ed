// The explanation of a compiler message reached as the user reaches it: a
// real compile in the main window, a click on the message, the text under
// the list, the jump to the cause, the tooltip, and the offer for a unit
// whose file has the wrong case carried out by a click.
#include "support/EditorCaret.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "compile/CompileController.h"
#include "compile/MessageHelpController.h"
#include "documents/SlotEditor.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

void loadDocument(WindowFixture& f, const QString& path)
{
    f.prompts().queueOpen(path);
    f.probe().action("actFileOpen")->trigger();
    f.prompts().takeAsked();
}

int rowContaining(const QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().contains(text))
            return row;
    }
    return -1;
}

void click(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Compiles the active document, selects the first message holding `text`
// and returns the first offer shown for it.
QPushButton* firstOfferAfterCompile(const WindowProbe& w, const QString& text)
{
    w.action("Compiler1")->trigger();
    QListWidget* list = w.messageList();
    const int row = rowContaining(list, text);
    if (row < 0)
        return nullptr;
    click(list, row);
    return w.child<QPushButton>("messageOffer0");
}

} // namespace

class TestMessageHelp : public QObject {
    Q_OBJECT
private slots:
    void selectedMessageIsExplained_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("French") << "fr.lang" << QString::fromUtf8("Vouliez-vous dire « total » ?");
        QTest::newRow("English") << "en.lang" << QStringLiteral("Did you mean \"total\"?");
    }
    void selectedMessageIsExplained()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        WindowFixture f({QStringLiteral("fr.lang"), QStringLiteral("en.lang")});
        TestFiles::writeFile(f.settingsFile(), "[Langue]\nLngEnCours=" + language.toUtf8() + "\n");
        f.restart();
        const WindowProbe w = f.probe();
        const QByteArray source = "program p;\nvar total: integer;\nbegin\n  totl := 1;\nend.\n";
        loadDocument(f, f.writeDocument(QStringLiteral("p.pas"), source));
        w.action("Compiler1")->trigger();
        QListWidget* list = w.messageList();
        const int row = rowContaining(list, QStringLiteral("Identifier not found \"totl\""));
        QVERIFY(row >= 0);
        const QString lineBefore = list->item(row)->text();
        auto* help = w.child<QWidget>("messageHelp");
        QVERIFY(help->isHidden());

        click(list, row);
        QVERIFY(help->isVisible());
        const QString shown = w.child<QPlainTextEdit>("messageHelpText")->toPlainText();
        QVERIFY2(shown.startsWith(expected), qPrintable(shown));
        // The list's line stays as the compiler wrote it.
        QCOMPARE(list->item(row)->text(), lineBefore);
        QVERIFY(w.compileController().messageHelp().tooltipFor(row).contains(expected));

        // Switched off: nothing is shown.
        QVERIFY(w.preferences().setValue(Preference::ExplainMessages, false));
        QVERIFY(help->isHidden());
        QVERIFY(w.compileController().messageHelp().tooltipFor(row).isEmpty());
    }

    // F6 and the double-click go to the ";" that causes the error, not to
    // the "else" where the compiler stopped.
    void jumpGoesToTheSemicolonBeforeElse()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        const QByteArray source = "program p;\nvar x: integer;\nbegin\n  x := 0;\n  if x > 0 then\n    x := 1;\n"
                                  "  else\n    x := 2;\nend.\n";
        loadDocument(f, f.writeDocument(QStringLiteral("p.pas"), source));
        w.action("Compiler1")->trigger();
        QVERIFY(rowContaining(w.messageList(), QStringLiteral("\"ELSE\" found")) >= 0);
        // F6 up to the syntax error.
        for (int step = 0; step < w.messageList()->count(); ++step) {
            QTest::keyClick(&f.window(), Qt::Key_F6);
            if (w.messageList()->currentItem()->text().contains(QStringLiteral("\"ELSE\" found")))
                break;
        }
        QVERIFY(w.messageList()->currentItem()->text().contains(QStringLiteral("\"ELSE\" found")));
        int line = 0;
        int index = 0;
        w.ActiveEditor()->getCursorPosition(&line, &index);
        QCOMPARE(line + 1, 6);
        QCOMPARE(index, 10);
    }

    // The unit's file beside the program with another case: one click
    // renames it through the documents model when it is open, its unsaved
    // text kept, and the next compile finds the unit.
    void unitFileRenamedOnClick()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        const QString unitPath = f.writeDocument(QStringLiteral("MaUnite.pas"),
                                                 "unit maunite;\ninterface\nimplementation\nend.\n");
        loadDocument(f, unitPath);
        f.type(QStringLiteral("{ edited }"));
        w.selectSlot(1);
        loadDocument(f, f.writeDocument(QStringLiteral("p.pas"), "program p;\nuses maunite;\nbegin\nend.\n"));
        QPushButton* offer = firstOfferAfterCompile(w, QStringLiteral("Can't find unit maunite"));
        QVERIFY(offer);
        QCOMPARE(offer->text(), QStringLiteral("Renommer le fichier en maunite.pas"));
        QVERIFY(QFileInfo::exists(unitPath)); // nothing before the click
        QTest::mouseClick(offer, Qt::LeftButton);
        const QString renamed = f.documentPath(QStringLiteral("maunite.pas"));
        QVERIFY(QFileInfo::exists(renamed));
        QVERIFY(!QFileInfo::exists(unitPath));
        QCOMPARE(w.slotFile(0), renamed);
        QVERIFY(w.editor(0)->isDocumentModified());
        QVERIFY(w.editor(0)->utf8Text().startsWith("{ edited }"));
        QVERIFY(f.prompts().asked().isEmpty());
        w.action("Compiler1")->trigger();
        QCOMPARE(rowContaining(w.messageList(), QStringLiteral("Can't find unit")), -1);
    }

    // The unit open from another folder: one click adds that folder to the
    // unit path of the options, and the next compile finds the unit.
    void unitFolderAddedOnClick()
    {
        WindowFixture f({QStringLiteral("fr.lang")});
        const WindowProbe w = f.probe();
        const QString unitFolder = f.documentPath(QStringLiteral("lib"));
        QVERIFY(QDir().mkpath(unitFolder));
        const QString unitPath = unitFolder + QStringLiteral("/maunite.pas");
        TestFiles::writeFile(unitPath, "unit maunite;\ninterface\nimplementation\nend.\n");
        loadDocument(f, unitPath);
        w.selectSlot(1);
        loadDocument(f, f.writeDocument(QStringLiteral("p.pas"), "program p;\nuses maunite;\nbegin\nend.\n"));
        const QString pathBefore = w.compileController().options().text("unipath");
        QPushButton* offer = firstOfferAfterCompile(w, QStringLiteral("Can't find unit maunite"));
        QVERIFY(offer);
        QCOMPARE(offer->text(), QString::fromUtf8("Ajouter ce dossier aux chemins des unités"));
        QVERIFY(w.child<QPlainTextEdit>("messageHelpText")->toPlainText().contains(unitFolder));
        QCOMPARE(w.compileController().options().text("unipath"), pathBefore);
        QTest::mouseClick(offer, Qt::LeftButton);
        QCOMPARE(w.compileController().options().text("unipath"), pathBefore + u';' + unitFolder + u'/');
        w.action("Compiler1")->trigger();
        QCOMPARE(rowContaining(w.messageList(), QStringLiteral("Can't find unit")), -1);
    }
};

QTEST_MAIN(TestMessageHelp)
#include "tst_messagehelp.moc"
