// Go to line: which texts name a line of the document, and the dialog run
// by keyboard alone: OK with a bad number keeps it open with a message that
// gives the range, Escape leaves it.
#include "SearchTestSupport.h"

#include "search/GoToLineDialog.h"

#include <QLabel>
#include <QLineEdit>

// Lets std::optional<int> be a data column, empty where a text names no line.
Q_DECLARE_METATYPE(std::optional<int>)

class tst_GoToLine : public QObject {
    Q_OBJECT

private slots:
    // The dialog's texts are checked in French, so fr.lang is loaded once for all tests.
    void initTestCase() { QVERIFY(SearchTest::loadTexts(m_texts, QStringLiteral("fr.lang"))); }

    void lineNumberFrom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("expected");
        // An empty optional: the text names no line of a 40-line document.
        const std::optional<int> none;
        QTest::newRow("the first line") << "1" << std::optional(1);
        QTest::newRow("the last line") << "40" << std::optional(40);
        // Blanks and tabs around the digits are dropped before the digits are read.
        QTest::newRow("blanks around the number") << " \t12 " << std::optional(12);
        QTest::newRow("leading zeros") << "007" << std::optional(7);
        QTest::newRow("zero") << "0" << none;
        QTest::newRow("a negative number") << "-3" << none;
        QTest::newRow("a plus sign") << "+3" << none;
        QTest::newRow("past the last line") << "41" << none;
        // Past INT_MAX, 2147483647, so a reading that wrapped or clamped must not land on a line.
        QTest::newRow("past the range of int") << "99999999999" << none;
        QTest::newRow("text") << "abc" << none;
        QTest::newRow("a number followed by text") << "12abc" << none;
        QTest::newRow("a decimal point") << "1.5" << none;
        QTest::newRow("a blank inside") << "1 2" << none;
        QTest::newRow("nothing") << "" << none;
        // Digits of another script: only ASCII digits count.
        QTest::newRow("non-Latin digits") << QStringLiteral("\u0661\u0662") << none;
    }

    void lineNumberFrom()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, expected);
        // 40 is the document's line count, the upper end of the range.
        QCOMPARE(::lineNumberFrom(text, 40), expected);
    }

    void dialogByKeyboard()
    {
        TGoToLineDialog dialog(40, 7, m_texts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Aller à la ligne"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbLine"))->text(),
                 QStringLiteral("&Numéro de ligne (1 à 40) :"));
        QCOMPARE(dialog.findChild<QAbstractButton*>(QStringLiteral("btnOK"))->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.findChild<QAbstractButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("A&nnuler"));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edLine"));
        auto* error = dialog.findChild<QLabel*>(QStringLiteral("lbError"));
        QVERIFY(field->hasFocus());
        QCOMPARE(field->text(), QStringLiteral("7"));
        QCOMPARE(field->selectedText(), QStringLiteral("7")); // typing replaces it

        // Typing replaces the selected "7", giving "41".
        QTest::keyClicks(field, QStringLiteral("41"));
        QTest::keyClick(field, Qt::Key_Return);
        // Return with 41 keeps the dialog open, shows the range in the message and selects the bad
        // text, so the next typing replaces it.
        QVERIFY(dialog.isVisible());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Le numéro de ligne doit être un nombre entier de 1 à 40."));
        QCOMPARE(field->selectedText(), QStringLiteral("41"));

        QTest::keyClicks(field, QStringLiteral("23"));
        // Any edit hides the message again.
        QVERIFY(!error->isVisible());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.lineNumber(), 23);
    }

    void escapeLeavesTheDialog()
    {
        TGoToLineDialog dialog(3, 1, m_texts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("edLine")), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

private:
    TextTable m_texts;
};

QTEST_MAIN(tst_GoToLine)
#include "tst_gotoline.moc"
