/*
 * Turns a print dialog choice and a page layout into printed sheets. pageOrder lists the pages to
 * send. dateTimeText and footerText build the header and footer texts. print opens one painter on
 * the printer and draws each listed page through PageLayout::drawPage, starting a new sheet
 * between pages and asking the progress callback before each one whether to go on.
 */
#include "output/PrintJob.h"

#include "output/PageLayout.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace PrintJob {

QList<int> pageOrder(int pageCount, const Prompts::PrintDialogState& choice)
{
    int first = 1;
    int last = pageCount;
    if (choice.pageRange) {
        first = std::max(1, choice.fromPage);
        // Clamped to the existing pages. A range that lies wholly outside them, or whose start is
        // past its end, leaves first above last and yields an empty list.
        last = std::min(pageCount, choice.toPage);
    }
    QList<int> pages;
    // At least one copy, even when the dialog reports zero.
    for (int copy = 0; copy < std::max(1, choice.copies); ++copy) {
        for (int page = first; page <= last; ++page)
            pages.append(page);
    }
    return pages;
}

QString dateTimeText(const QDateTime& when, const QLocale& locale)
{
    // Qt's long time format ends with the time zone, which a clock's long
    // time does not show.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Strips a trailing run of 't' with the blanks around it, and the next line strips a leading
    // one: "HH:mm:ss t" becomes "HH:mm:ss".
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    timeFormat.remove(QRegularExpression(QStringLiteral("^\\s*t+\\s*")));
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' + locale.toString(when.time(), timeFormat);
}

QString footerText(int page, int pageCount)
{
    return QString::number(page) + u'/' + QString::number(pageCount);
}

Outcome print(QPrinter& printer, const PageLayout& layout, const QList<int>& pages, const QString& header,
              const std::function<bool(int done, int total)>& progress)
{
    // Nothing to send: no painter is opened, so the printer starts no job.
    if (pages.isEmpty())
        return Outcome::Printed;
    QPainter painter;
    if (!painter.begin(&printer))
        return Outcome::Failed;
    const int total = int(pages.size());
    for (int done = 0; done < total; ++done) {
        if (progress && !progress(done, total)) {
            printer.abort();
            painter.end();
            // A file printer cannot abort: the pages already sent would make
            // a partial file, which a cancelled job must not leave.
            if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            return Outcome::Cancelled;
        }
        // begin already started the first sheet, so each page after it needs newPage first.
        if (done > 0 && !printer.newPage()) {
            painter.end();
            return Outcome::Failed;
        }
        const int page = pages.at(done);
        layout.drawPage(painter, page, header, footerText(page, layout.pageCount()));
    }
    // One last call reports completion; by this point the job cannot be cancelled, so its answer
    // is ignored.
    if (progress)
        progress(total, total);
    // Ending the painter finishes the job, and its result decides between Printed and Failed.
    return painter.end() ? Outcome::Printed : Outcome::Failed;
}

} // namespace PrintJob
