// A print job over a QPrinter: which pages go out in which order for the
// copies and the range chosen in the print dialog, the header and footer
// texts of each page, and sending the pages with a progress report that can
// stop the job.
#pragma once

#include "platform/Prompts.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>

class PageLayout;
class QPrinter;

namespace PrintJob {

// The pages to print, in order: the range (or all pages) from its first to
// its last page, once per copy, copy after copy; a range is clamped to the
// pages there are. Three copies of pages 2 to 3 give 2, 3, 2, 3, 2, 3.
QList<int> pageOrder(int pageCount, const Prompts::PrintDialogState& choice);

// The header's date and time: the short date, a blank and the long time of
// `locale` (without a time zone).
QString dateTimeText(const QDateTime& when, const QLocale& locale);
// "3/5" on the third of five pages.
QString footerText(int page, int pageCount);

enum class Outcome { Printed, Cancelled, Failed };

// Sends `pages` of `layout` to `printer`, each on its own sheet, the header
// `header` on every page and the footer "n/N". `progress(done, total)` is
// called before each sheet; when it returns false the job is aborted (and a
// job printed to a file leaves no file).
// Failed when the printer cannot start (no printer, a file it cannot
// create).
Outcome print(QPrinter& printer, const PageLayout& layout, const QList<int>& pages, const QString& header,
              const std::function<bool(int done, int total)>& progress);

} // namespace PrintJob
