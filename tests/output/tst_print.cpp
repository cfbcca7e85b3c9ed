// Printing: the order of the pages for copies and ranges, the header's date
// and time, the page layout, and the print command printing a real editor's
// document to a PDF file read back with pdftotext: header, footer, line
// numbers, copies and ranges, and the jobs that print nothing.
#include "CommandFixture.h"
#include "OutputTestSupport.h"

#include "output/PageLayout.h"
#include "output/PrintJob.h"

#include <QPrinter>
#include <QTest>

using namespace OutputTest;
using Kind = ScriptedPrompts::Kind;

namespace {

Prompts::PrintDialogState choice(bool pageRange, int from, int to, int copies)
{
    Prompts::PrintDialogState state;
    state.pageRange = pageRange;
    state.fromPage = from;
    state.toPage = to;
    state.copies = copies;
    return state;
}

QByteArray numberedLines(int count)
{
    QByteArray text = "program P;\n";
    for (int i = 2; i <= count; ++i)
        text += "  x := " + QByteArray::number(i) + "; { line " + QByteArray::number(i) + " }\n";
    return text;
}

// One style byte per UTF-16 unit, all zero, so every character gets style 0 and styles.size()
// equals text.size(), as PageLayout reads them in step.
StyledText plainText(const QString& text)
{
    StyledText styled;
    styled.text = text;
    styled.styles = QByteArray(text.size(), '\0');
    return styled;
}

// Takes the last line of each page's extracted text, trimmed, as that page's footer; pages run
// from 1 to the count reported for the PDF.
QStringList footersOf(const QString& pdf)
{
    QStringList footers;
    const int pages = pdfPageCount(pdf);
    for (int page = 1; page <= pages; ++page)
        footers << pdfText(pdf, page).split(u'\n').last().trimmed();
    return footers;
}

} // namespace

class tst_Print : public QObject {
    Q_OBJECT

private slots:
    // Stops the whole run at once when the PDF readers are absent, instead of letting every
    // printing test fail on an unreadable file.
    void initTestCase()
    {
        for (const char* program : {"pdftotext", "pdfinfo"})
            QVERIFY2(hasProgram(QLatin1StringView(program)), "poppler-utils is missing: run scripts/setup.sh");
    }

    // Copies are collated: the chosen pages go out once, then again for each further copy. For
    // example, 5 pages with range 2..3 and 3 copies gives 2,3,2,3,2,3. A range that runs past the
    // last page is cut at that page, and a range that starts after it gives an empty list.
    void pageOrder_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<Prompts::PrintDialogState>("chosen");
        QTest::addColumn<QList<int>>("pages");
        QTest::newRow("all pages, one copy") << 3 << choice(false, 1, 3, 1) << QList<int>{1, 2, 3};
        QTest::newRow("three copies of pages 2 to 3, copy after copy")
            << 5 << choice(true, 2, 3, 3) << QList<int>{2, 3, 2, 3, 2, 3};
        QTest::newRow("all pages twice") << 2 << choice(false, 1, 2, 2) << QList<int>{1, 2, 1, 2};
        QTest::newRow("range past the last page is cut there") << 3 << choice(true, 2, 9, 1) << QList<int>{2, 3};
        QTest::newRow("range after the last page prints nothing") << 3 << choice(true, 5, 6, 1) << QList<int>{};
    }

    void pageOrder()
    {
        QFETCH(int, pageCount);
        QFETCH(Prompts::PrintDialogState, chosen);
        QFETCH(QList<int>, pages);
        // pageOrder is checked with no printer at all, so these rows cover only how range and
        // copies become a page list.
        QCOMPARE(PrintJob::pageOrder(pageCount, chosen), pages);
    }

    void headerDateAndTime_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        // A fixed moment and a named locale make the text exact: the locale's short date, one
        // blank, then the time with seconds and no zone. The French short date keeps a four-digit
        // year and the German one keeps two.
        QTest::newRow("French: short date, a blank, the time without a zone")
            << QLocale(QLocale::French, QLocale::France) << "05/03/2004 14:07:09";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "05.03.04 14:07:09";
    }

    void headerDateAndTime()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(PrintJob::dateTimeText(QDateTime(QDate(2004, 3, 5), QTime(14, 7, 9)), locale), text);
    }

    // pieces counts lines after wrapping. The empty text has 0 lines yet one page. In the long
    // row, the 60 x's break at the blank and the 200 y's, which hold no blank, take two more
    // pieces, so a printed line holds fewer than 200 characters. The 24 tabs widen to their stops
    // past the line's end, which pushes "x" into a second piece.
    void layout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pieces"); // lines once wrapped
        QTest::newRow("empty document: one page") << "" << 0;
        QTest::newRow("final line break adds no line") << "a\nb\n" << 2;
        QTest::newRow("CR LF and lone CR end lines") << "a\r\nb\rc" << 3;
        QTest::newRow("long line wraps at a blank") << QString(60, u'x') + u' ' + QString(200, u'y') << 3;
        QTest::newRow("tabs count as blanks to the next stop") << QString(24, u'\t') + u'x' << 2;
    }

    void layout()
    {
        QFETCH(QString, text);
        QFETCH(int, pieces);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(dir.filePath(QStringLiteral("layout.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The paper size in device pixels and the pixels per millimetre (dpi / 25.4, about 47.24
        // at 1200 dpi) let PageLayout turn its millimetre margins into device units.
        const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
        const PageLayout layout(plainText(text), PrintSettings(), &printer, paper, printer.resolution() / 25.4);
        QCOMPARE(layout.lineCount(), pieces);
        // Rounds up with a floor of one page: 130 lines at 70 a page gives (130 + 69) / 70 = 2
        // pages, and 0 lines gives 0, which max lifts to 1.
        QCOMPARE(layout.pageCount(), std::max(1, (pieces + layout.linesPerPage() - 1) / layout.linesPerPage()));
        // 8-point text between margins of 25 and 30 mm on A4: some 70 lines.
        QVERIFY(layout.linesPerPage() > 60 && layout.linesPerPage() < 80);
    }

    void printsHeaderFooterAndLineNumbers_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("headerName");
        QTest::newRow("named document") << "/work/prog.pas"
                                        << "prog.pas";
        QTest::newRow("untitled document: the date and time alone") << ""
                                                                    << "";
    }

    void printsHeaderFooterAndLineNumbers()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, headerName);
        CommandFixture f;
        f.load(numberedLines(150), fileName);
        const QString pdf = f.path(QStringLiteral("out.pdf"));
        f.controller->printer().setOutputFileName(pdf);
        // The scripted answer is the whole document and one copy; the from and to pages stay 0
        // because no range is chosen.
        f.prompts.queuePrint(false, 0, 0, 1);
        f.controller->mnuprintClick();

        // The dialog must be offered the full span 1..pageCount, already chosen, and 150 lines at
        // some 70 a page need at least two pages.
        QCOMPARE(f.prompts.lastPrintState.minPage, 1);
        QCOMPARE(f.prompts.lastPrintState.fromPage, 1);
        const int pages = f.prompts.lastPrintState.maxPage;
        QCOMPARE(f.prompts.lastPrintState.toPage, pages);
        QVERIFY(pages >= 2);
        QCOMPARE(pdfPageCount(pdf), pages);
        // The header is the file's name with no folder, followed by the date and time of the
        // fixture's clock; an untitled document shows the date and time alone.
        const QString header = headerName + PrintJob::dateTimeText(f.now, QLocale::system());
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = pdfText(pdf, page).split(u'\n');
            QCOMPARE(lines.first().trimmed(), header);
            QCOMPARE(lines.last().trimmed(), QStringLiteral("%1/%2").arg(page).arg(pages));
        }
        const QStringList first = pdfText(pdf, 1).split(u'\n');
        // The gutter number, then blanks, then the line's own text, which names the same number,
        // so a gutter that is off by one fails.
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("^\\s*1\\s+program P;$"))),
                 qPrintable(first.join(u'\n')));
        QVERIFY(first.contains(QRegularExpression(QStringLiteral("^\\s*2\\s+x := 2; \\{ line 2 \\}$"))));
        QVERIFY(pdfText(pdf, pages).contains(QRegularExpression(QStringLiteral("\\n\\s*150\\s+x := 150;"))));
        // Printing must leave the buffer as it is and must not mark the document as modified.
        QCOMPARE(f.editor->utf8Text(), numberedLines(150));
        QVERIFY(!f.editor->isDocumentModified());
    }

    void copiesAndRangeInTheirOrder()
    {
        CommandFixture f;
        f.load(numberedLines(400), QStringLiteral("/work/long.pas"));
        const QString pdf = f.path(QStringLiteral("copies.pdf"));
        f.controller->printer().setOutputFileName(pdf);
        f.prompts.queuePrint(true, 2, 3, 3);
        f.controller->mnuprintClick();
        const int pages = f.prompts.lastPrintState.maxPage;
        QVERIFY(pages >= 3);
        const QString n = QString::number(pages);
        // Each footer names the page's place in the whole document over the total page count, not
        // its place in the job, so the footers show the collated order 2,3 three times.
        QCOMPARE(footersOf(pdf), (QStringList{"2/" + n, "3/" + n, "2/" + n, "3/" + n, "2/" + n, "3/" + n}));
    }

    void cancelledDialogPrintsNothing()
    {
        CommandFixture f;
        f.load(numberedLines(10), QStringLiteral("/work/prog.pas"));
        const QString pdf = f.path(QStringLiteral("none.pdf"));
        f.controller->printer().setOutputFileName(pdf);
        f.prompts.queueCancelDialog();
        f.controller->mnuprintClick();
        // A cancelled dialog is the only prompt: no error follows and no PDF is created.
        QCOMPARE(f.prompts.asked().size(), 1);
        QCOMPARE(f.prompts.asked().first().kind, Kind::Print);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(f.editor->utf8Text(), numberedLines(10));
    }

    void jobStoppedFromItsProgressLeavesNoFile()
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("stopped.pdf"));
        printer.setOutputFileName(pdf);
        const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
        const PageLayout layout(plainText(QString::fromLatin1(numberedLines(300))), PrintSettings(), &printer, paper,
                                printer.resolution() / 25.4);
        QList<int> reported;
        // The progress callback gets the number of pages done and returns whether to go on. It
        // returns true for 0 and false for 1, so the job prints one of the three pages, then
        // stops.
        const auto outcome = PrintJob::print(printer, layout, {1, 2, 3}, QStringLiteral("h"), [&](int done, int) {
            reported << done;
            return done < 1;
        });
        QCOMPARE(outcome, PrintJob::Outcome::Cancelled);
        // Progress is reported once before the first page (0) and once after it (1), and nothing
        // is reported after the stop.
        QCOMPARE(reported, (QList<int>{0, 1}));
        QVERIFY(!QFile::exists(pdf));
    }

    void printerThatCannotStartIsReported()
    {
        CommandFixture f;
        f.load(numberedLines(10), QStringLiteral("/work/prog.pas"));
        // The output folder does not exist, so the printer cannot begin its job once the dialog
        // has been accepted.
        f.controller->printer().setOutputFileName(f.path(QStringLiteral("missing/folder/out.pdf")));
        f.prompts.queuePrint(false, 0, 0, 1);
        f.controller->mnuprintClick();
        const auto asked = f.prompts.asked();
        // The first prompt is the print dialog and the second is the error, with the exact text
        // the user sees.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(1).kind, Kind::Error);
        QCOMPARE(asked.at(1).text, QStringLiteral("Impossible d'imprimer le document."));
    }
};

QTEST_MAIN(tst_Print)
#include "tst_print.moc"
