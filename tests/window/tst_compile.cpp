// The compile command where it meets the main window, with the installed
// compiler: its toolbar button, the results pane it fills and expands, and
// the message list's double-click back into the editor. The command's own
// rules are tested on the compile controller alone (tests/compile).
#include "support/EditorCaret.h"
#include "support/PascalSamples.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "app/OutputBuffer.h"

#include "compile/CompilerOptions.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using PascalSamples::HelloProgram;
using PascalSamples::OwnErrorProgram;

void loadDocument(WindowFixture& f, const QString& path)
{
    f.prompts().queueOpen(path);
    f.probe().action("actFileOpen")->trigger();
    f.prompts().takeAsked();
}

QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

QListWidgetItem* findItem(QListWidget* list, const QRegularExpression& pattern)
{
    for (int row = 0; row < list->count(); ++row) {
        if (pattern.match(list->item(row)->text()).hasMatch())
            return list->item(row);
    }
    return nullptr;
}

// Selects `item` and double-clicks it, as the user does.
void doubleClick(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

using EditorCaret::caretLine;
using EditorCaret::textFromCaret;
using TestFiles::writeFile;

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

class TestCompile : public QObject {
    Q_OBJECT

private slots:
    void correctProgramCompiles()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        const QString source = f.writeDocument(QStringLiteral("hello.pas"), HelloProgram);
        loadDocument(f, source);
        QVERIFY(!w.resultsPaneExpanded());

        // The toolbar button is the command as much as the menu item.
        auto* button = w.window().findChild<QToolButton*>(QStringLiteral("tbtcompile"));
        QVERIFY(button->isEnabled());
        button->click();

        // What the program is made of and where it goes are the compile
        // controller's tests; here, that the window shows what it reports.
        const QString exe = f.documentPath(QStringLiteral("hello"));
        QVERIFY(QFileInfo(exe).isFile());

        // The Commande tab shows the command line that ran.
        const QString shown = w.commandText()->toPlainText();
        QVERIFY2(shown.startsWith(QStringLiteral("fpc ./hello.pas -o./hello ")), qPrintable(shown));

        const QStringList lines = listLines(w.messageList());
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.last(), QStringLiteral("File size : %1 octets").arg(QFileInfo(exe).size()));
        QVERIFY(findItem(w.messageList(), QRegularExpression(QStringLiteral("^Free Pascal Compiler version "))));
        QVERIFY(w.compilerOutput()->bufferText().contains(lines.last()));
        QVERIFY(w.resultsPaneExpanded());
        QCOMPARE(w.resultsPane()->currentWidget(), w.compilerTab());
    }

    // The list's double-click reaches the compile controller, which moves the
    // caret; the encodings and odd messages are the controller's own tests.
    void doubleClickMovesTheCaret()
    {
        const int line = 3;
        const QByteArray fromCaret = "x);";
        WindowFixture f;
        const WindowProbe w = f.probe();
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), OwnErrorProgram));
        w.action("Compiler1")->trigger();
        QVERIFY(!QFileInfo::exists(f.documentPath(QStringLiteral("hello"))));

        const QRegularExpression message(QStringLiteral("^hello\\.pas\\(%1,\\d+\\) ").arg(line));
        QListWidgetItem* item = findItem(w.messageList(), message);
        QVERIFY2(item, qPrintable(listLines(w.messageList()).join(u'\n')));
        SlotEditor* editor = w.ActiveEditor();
        editor->setCursorPosition(0, 0);
        w.messageList()->setFocus();

        doubleClick(w.messageList(), item);
        QCOMPARE(caretLine(editor), line);
        QCOMPARE(textFromCaret(editor), fromCaret);
        QTRY_VERIFY(editor->hasFocus());
        // The status bar follows the caret.
        QVERIFY(w.statusPanel(0)->text().startsWith(QStringLiteral("   %1 :  ").arg(line)));
    }

    void veryLongOutputFillsTheList()
    {
        WindowFixture f;
        const WindowProbe w = f.probe();
        // A compiler stand-in that writes 150,000 lines.
        const QString bin = f.programDir() + QStringLiteral("fakebin/");
        QVERIFY(writeFile(bin + QStringLiteral("fpc"), "#!/bin/sh\nseq 1 150000\n", Executable));
        loadDocument(f, f.writeDocument(QStringLiteral("hello.pas"), HelloProgram));
        w.compileController().options().setText(u"binpath", bin);
        w.action("Compiler1")->trigger();
        QListWidget* list = w.messageList();
        QCOMPARE(list->count(), 150001);
        QCOMPARE(list->item(0)->text(), QStringLiteral("1"));
        QCOMPARE(list->item(149999)->text(), QStringLiteral("150000"));
        QCOMPARE(list->item(150000)->text(), QStringLiteral("File size : 0 octets"));
    }
};

QTEST_MAIN(TestCompile)
#include "tst_compile.moc"
