// The search, export, print and licence commands as the main window wires
// them: the shortcuts and menu items reach their controllers, the enabled
// states follow, and what they change shows in the status and the commands.
// The commands' own rules are tested in tests/search and tests/output.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "output/OutputController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {

// The user types `text` (and `replacement` in the replace dialog) and
// presses OK.
std::function<int(QDialog&)> confirmSearch(const QString& text, const QString& replacement = QString())
{
    return [=](QDialog& dialog) {
        auto type = [&](const char* name, const QString& value) {
            if (auto* box = dialog.findChild<QComboBox*>(QLatin1String(name))) {
                box->lineEdit()->clear();
                QTest::keyClicks(box->lineEdit(), value);
            }
        };
        type("cbSearchText", text);
        type("cbReplaceText", replacement);
        dialog.findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
        return dialog.result();
    };
}

std::function<int(QDialog&)> pressButton(const char* name)
{
    return [name](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QLatin1String(name))->click();
        return dialog.result();
    };
}

} // namespace

class TestSearchOutput : public QObject {
    Q_OBJECT

private slots:
    void searchShortcutsReachTheActiveEditor()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("begin x end begin y end"));
        QVERIFY(!w.action("actSearchNext")->isEnabled());
        QVERIFY(!w.action("actSearchPrev")->isEnabled());

        f.prompts().queueDialog(confirmSearch(QStringLiteral("begin")));
        QTest::keyClick(w.ActiveEditor(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(f.prompts().asked().last().text, QStringLiteral("Chercher"));
        QCOMPARE(w.ActiveEditor()->selectedText(), QStringLiteral("begin"));
        QVERIFY(w.action("actSearchNext")->isEnabled());
        QVERIFY(w.action("actSearchPrev")->isEnabled());

        QTest::keyClick(w.ActiveEditor(), Qt::Key_F3);
        int line = 0, index = 0;
        w.ActiveEditor()->getCursorPosition(&line, &index);
        QCOMPARE(index, 17); // after the second "begin"
        // No wrap-around: past the last one, the status says so. (The key's
        // release goes to the message box in the running program.) The text
        // is the documents model's, the panel's one writer, and the next
        // refresh puts the caret's place back.
        QSignalSpy status(&w.documents(), &DocumentSlots::statusChanged);
        QTest::keyPress(w.ActiveEditor(), Qt::Key_F3);
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("texte non trouvé"));
        QCOMPARE(f.prompts().asked().last().kind, Kind::Inform);
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().first().value<DocumentStatus>().notice,
                 std::optional<QString>(QStringLiteral("texte non trouvé")));
        w.documents().refreshStatus();
        QCOMPARE(w.statusPanel(0)->text(), QStringLiteral("   1 :  18"));
    }

    // That the replacement is one undo step is the search controller's test;
    // here, that the window shows the document modified.
    void replaceAllMarksTheDocumentModified()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("a a a"));
        w.ActiveEditor()->setDocumentModified(false);
        w.documents().refreshStatus();
        f.prompts().queueDialog(confirmSearch(QStringLiteral("a"), QStringLiteral("bb")));
        f.prompts().queueDialog(pressButton("btnReplaceAll"));
        QTest::keyClick(w.ActiveEditor(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(w.ActiveEditor()->text(), QStringLiteral("bb bb bb"));
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QVERIFY(w.ActiveEditor()->isDocumentModified());
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("modifié"));
        QVERIFY(w.action("actFileSave")->isEnabled());
    }

    void licenceHeaderCountsAsAnEdit()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        const QString path = f.writeDocument(QStringLiteral("prog.pas"), "begin end.\r\n");
        f.prompts().queueOpen(path);
        w.action("actFileOpen")->trigger();
        QVERIFY(!w.action("actFileSave")->isEnabled());
        w.action("mnulice")->trigger();
        const QString text = w.ActiveEditor()->text();
        QVERIFY(text.startsWith(QStringLiteral("{---")));
        QVERIFY(text.contains(QStringLiteral("\r\nprog.pas  ")));
        QVERIFY(text.endsWith(QStringLiteral("begin end.\r\n")));
        QVERIFY(w.action("actFileSave")->isEnabled());
        QVERIFY(w.action("actfilesaveall")->isEnabled());
        QCOMPARE(w.statusPanel(1)->text(), QStringLiteral("modifié"));
        QVERIFY(!w.ActiveEditor()->isUndoAvailable());
    }

    void exportOverTheSourceIsOfferedForSavingAtQuit_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes: the quit offers the source") << Answer::Yes;
        QTest::newRow("no: nothing written, nothing to offer") << Answer::No;
    }

    void exportOverTheSourceIsOfferedForSavingAtQuit()
    {
        // After a save-as the export proposes the document's own file.
        QFETCH(Answer, answer);
        WindowFixture f;
        const WindowProbe w = f.probe();
        const QString path = f.writeDocument(QStringLiteral("prog.pas"), "begin end.\n");
        f.prompts().queueOpen(path);
        w.action("actFileOpen")->trigger();
        f.prompts().queueSave(QString());
        w.action("ActFileSaveAs")->trigger();
        f.prompts().queueSave(QString());
        f.prompts().queueAnswer(answer);
        w.action("mnuhtml")->trigger();
        QCOMPARE(f.prompts().asked().last().kind, Kind::Confirm);
        QCOMPARE(TestFiles::readFile(path).startsWith("<!DOCTYPE html"), answer == Answer::Yes);
        f.prompts().takeAsked();

        // Yes to the save question puts the source back.
        if (answer == Answer::Yes)
            f.prompts().queueAnswer(Answer::Yes);
        QVERIFY(w.window().QuitProgram());
        QCOMPARE(f.prompts().pendingReplies(), 0);
        const auto asked = f.prompts().asked();
        QCOMPARE(asked.size(), answer == Answer::Yes ? 1 : 0);
        if (answer == Answer::Yes)
            QCOMPARE(asked.at(0).text, QStringLiteral("Enregistrer les modifications dans  prog.pas ?\r\n Edit 0 "));
        QCOMPARE(TestFiles::readFile(path), QByteArray("begin end.\n"));
    }

    void exportAndPrintWriteTheirFiles()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        f.type(QStringLiteral("begin end."));
        const QString html = f.documentPath(QStringLiteral("page"));
        f.prompts().queueSave(html);
        w.action("mnuhtml")->trigger();
        QVERIFY(TestFiles::readFile(html + QStringLiteral(".html")).contains("begin"));

        const QString pdf = f.documentPath(QStringLiteral("printed.pdf"));
        w.outputController().printer().setOutputFileName(pdf);
        f.prompts().queuePrint(false, 1, 1, 1);
        QTest::keyClick(w.ActiveEditor(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QVERIFY(TestFiles::readFile(pdf).startsWith("%PDF"));
    }
};

QTEST_MAIN(TestSearchOutput)
#include "tst_searchoutput.moc"
