// The comment that states a document's name, the date and the GNU General
// Public License notice, put on top of a document by "&license GPL". Plain
// functions over plain values; the command itself is OutputController's.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

// The eighteen lines of the header, without their line breaks. `name` is the
// document's file name without its folder (empty for an untitled one).
QStringList LicenceHeaderLines(const QString& name, const QString& date);

// The header as the document's bytes (UTF-8): each line followed by
// `lineBreak`, the document's own, so that the document never mixes breaks.
QByteArray LicenceHeader(const QString& name, const QString& date, const QByteArray& lineBreak);

// `date` as month, day and year in "mm/dd/yyyy" order whatever the locale's
// usual order, joined by the locale's date separator.
QString LicenceDate(const QDate& date, const QLocale& locale);

// The separator between the numeric fields of `locale`'s short date format
// ("/" in French, "." in German, "-" in an ISO-style format); "/" when no two
// numeric fields of the format stand side by side (the C locale's).
QString DateSeparator(const QLocale& locale);
