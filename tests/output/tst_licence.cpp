// The licence header: its eighteen lines byte for byte, the date with the
// system's separator in month/day/year order, and the command that puts it
// on top of the active document as one change that cannot be undone.
#include "CommandFixture.h"
#include "OutputTestSupport.h"

#include "output/LicenceHeader.h"

#include <QTest>

namespace {

// The header as a document holds it, every line written out.
QByteArray expectedHeader(const QByteArray& line2, const QByteArray& lineBreak)
{
    // 77 hyphens, so the opening line "{" plus hyphens and the closing line hyphens plus "}" are
    // both 78 characters.
    const QByteArray hyphens(77, '-');
    // Eighteen entries, the last a single blank. Each is followed by the break, the last too, so
    // the document's text starts on a line of its own.
    const QList<QByteArray> lines{
        "{" + hyphens,
        line2,
        "",
        "This program is free software; you can redistribute it and/or",
        "modify it under the terms of the GNU General Public License",
        "as published by the Free Software Foundation; either version 2",
        "of the License, or (at your option) any later version.",
        "",
        "This program is distributed in the hope that it will be useful,",
        "but WITHOUT ANY WARRANTY; without even the implied warranty of",
        "MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the",
        "GNU General Public License for more details.",
        "",
        "You should have received a copy of the GNU General Public License",
        "along with this program; if not, write to the Free Software",
        "Foundation, Inc., 59 Temple Place - Suite 330, Boston, MA  02111-1307, USA.",
        hyphens + "}",
        " ",
    };
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + lineBreak;
    return out;
}

} // namespace

class tst_Licence : public QObject {
    Q_OBJECT

private slots:
    void headerBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::addColumn<QByteArray>("line2");
        const QLocale french(QLocale::French, QLocale::France);
        QTest::newRow("named document, French settings, CR LF")
            << "prog.pas" << QDate(2004, 3, 5) << french << QByteArray("\r\n")
            << QByteArray("prog.pas  03/05/2004 copyright (c) author");
        QTest::newRow("untitled document starts line 2 with two blanks")
            << "" << QDate(2004, 3, 5) << french << QByteArray("\n") << QByteArray("  03/05/2004 copyright (c) author");
        // German short dates put the day first, yet the header always puts the month first and
        // only borrows the locale's separator, here a dot.
        QTest::newRow("month first even where the day comes first, German separator")
            << "unit1.pas" << QDate(2024, 12, 31) << QLocale(QLocale::German, QLocale::Germany) << QByteArray("\n")
            << QByteArray("unit1.pas  12.31.2024 copyright (c) author");
        QTest::newRow("ISO-style locale gives its hyphen")
            << "a.pp" << QDate(2010, 1, 2) << QLocale(QLocale::Swedish, QLocale::Sweden) << QByteArray("\n")
            << QByteArray("a.pp  01-02-2010 copyright (c) author");
        QTest::newRow("US settings keep the slash and the leading zeros")
            << "b.pas" << QDate(2009, 7, 4) << QLocale(QLocale::English, QLocale::UnitedStates) << QByteArray("\n")
            << QByteArray("b.pas  07/04/2009 copyright (c) author");
        // The C locale's short format, "d MMM yyyy", has a month name and no
        // numeric separator: the slash, as POSIX's own "%m/%d/%y".
        QTest::newRow("C locale gives the slash") << "c.pas" << QDate(2026, 12, 16) << QLocale::c() << QByteArray("\n")
                                                  << QByteArray("c.pas  12/16/2026 copyright (c) author");
        // The POSIX locale ends the same way as the C locale: a slash.
        QTest::newRow("POSIX locale gives the slash")
            << "p.pas" << QDate(2026, 12, 16) << QLocale(QStringLiteral("POSIX")) << QByteArray("\n")
            << QByteArray("p.pas  12/16/2026 copyright (c) author");
        // The name is written as UTF-8 bytes, so é takes two bytes.
        QTest::newRow("accented name in UTF-8") << "café.pas" << QDate(2004, 3, 5) << french << QByteArray("\n")
                                                << QByteArray("caf\xc3\xa9.pas  03/05/2004 copyright (c) author");
    }

    void headerBytes()
    {
        QFETCH(QString, name);
        QFETCH(QDate, date);
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, lineBreak);
        QFETCH(QByteArray, line2);
        // LicenceDate formats the date for the given locale; LicenceHeader builds the bytes with
        // the given line break.
        QCOMPARE(LicenceHeader(name, LicenceDate(date, locale), lineBreak), expectedHeader(line2, lineBreak));
    }

    void insertion_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("untitled document") << QByteArray("begin\nend.\n") << "" << QByteArray("\n");
        QTest::newRow("empty document: the header alone") << QByteArray() << "/tmp/x/prog.pas" << QByteArray("\n");
        QTest::newRow("CR LF document gets CR LF lines")
            << QByteArray("begin\r\nend.\r\n") << "/tmp/x/prog.pas" << QByteArray("\r\n");
        // A trailing empty line of the document must survive the insertion.
        QTest::newRow("last empty line kept") << QByteArray("end.\n\n") << "/tmp/y/u.pp" << QByteArray("\n");
        QTest::newRow("long document scrolled to its end")
            << QByteArray("x := 1;\n").repeated(500) << "/tmp/z/long.pas" << QByteArray("\n");
    }

    void insertion()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, lineBreak);
        CommandFixture f;
        f.load(document, fileName, lineBreak);
        // Shown, so that scrolling and the first visible line take effect as they would for a
        // user.
        f.window.show();
        // Caret and view are put on the last line first, so the checks below show that the command
        // moves both to the top.
        f.editor->setCursorPosition(f.editor->lines() - 1, 0);
        f.editor->setFirstVisibleLine(f.editor->lines() - 1);
        f.controller->mnuliceClick();

        // Only the file name goes into the header, never its folder.
        const QString name = QFileInfo(fileName).fileName();
        // The date comes from the fixture's fixed clock hook, formatted with the system locale the
        // command itself uses.
        const QByteArray line2 = name.toUtf8() + "  " + LicenceDate(f.now.date(), QLocale::system()).toUtf8()
            + " copyright (c) author";
        QCOMPARE(f.editor->utf8Text(), expectedHeader(line2, lineBreak) + document);
        // One change, as after an edit; the caret at the start, the view at
        // the top, and nothing to undo.
        QCOMPARE(f.changes, 1);
        QVERIFY(f.editor->isDocumentModified());
        // Caret line and column count from 1, so (1, 1) is the first character, while
        // firstVisibleLine counts from 0.
        QCOMPARE(f.editor->caretLine(), 1);
        QCOMPARE(f.editor->caretColumn(), 1);
        QCOMPARE(f.editor->firstVisibleLine(), 0);
        // The insertion cannot be undone, and nothing done before it can be either.
        QVERIFY(!f.editor->isUndoAvailable());
        QVERIFY(f.prompts.asked().isEmpty());
    }

    void insertingTwicePutsTheNewerOnTop()
    {
        CommandFixture f;
        f.load("end.\n", QStringLiteral("/p/first.pas"));
        f.controller->mnuliceClick();
        // Renames the slot's file without editing the text, so the second header shows the new
        // name.
        f.documents.renameSlot(0, QStringLiteral("/p/second.pas"));
        f.controller->mnuliceClick();
        const QList<QByteArray> lines = f.editor->utf8Text().split('\n');
        QVERIFY(lines.at(1).startsWith("second.pas  "));
        QVERIFY(lines.at(19).startsWith("first.pas  "));
        QCOMPARE(lines.at(36), QByteArray("end."));
        QCOMPARE(f.changes, 2);
    }

    void readOnlyDocumentIsLeftAloneAndSaysWhy()
    {
        CommandFixture f;
        f.load("end.\n", QStringLiteral("/p/locked.pas"));
        f.editor->setReadOnly(true);
        f.controller->mnuliceClick();
        QCOMPARE(f.editor->utf8Text(), QByteArray("end.\n"));
        QCOMPARE(f.changes, 0);
        QVERIFY(!f.editor->isDocumentModified());
        const auto asked = f.prompts.asked();
        // Exactly one prompt, an error, and no confirmation before it.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).kind, ScriptedPrompts::Kind::Error);
        QCOMPARE(asked.at(0).text,
                 QStringLiteral("Ce document est en lecture seule : l'en-tête de licence ne peut pas y être inséré."));
    }
};

QTEST_MAIN(tst_Licence)
#include "tst_licence.moc"
