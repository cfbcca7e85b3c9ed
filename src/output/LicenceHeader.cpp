#include "output/LicenceHeader.h"

QStringList LicenceHeaderLines(const QString& name, const QString& date)
{
    const QString hyphens(77, u'-');
    return {
        u'{' + hyphens,
        name + QStringLiteral("  ") + date + QStringLiteral(" copyright (c) author"),
        QString(),
        QStringLiteral("This program is free software; you can redistribute it and/or"),
        QStringLiteral("modify it under the terms of the GNU General Public License"),
        QStringLiteral("as published by the Free Software Foundation; either version 2"),
        QStringLiteral("of the License, or (at your option) any later version."),
        QString(),
        QStringLiteral("This program is distributed in the hope that it will be useful,"),
        QStringLiteral("but WITHOUT ANY WARRANTY; without even the implied warranty of"),
        QStringLiteral("MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the"),
        QStringLiteral("GNU General Public License for more details."),
        QString(),
        QStringLiteral("You should have received a copy of the GNU General Public License"),
        QStringLiteral("along with this program; if not, write to the Free Software"),
        QStringLiteral("Foundation, Inc., 59 Temple Place - Suite 330, Boston, MA  02111-1307, USA."),
        hyphens + u'}',
        QStringLiteral(" "),
    };
}

QByteArray LicenceHeader(const QString& name, const QString& date, const QByteArray& lineBreak)
{
    QByteArray out;
    for (const QString& line : LicenceHeaderLines(name, date))
        out.append(line.toUtf8()).append(lineBreak);
    return out;
}

QString DateSeparator(const QLocale& locale)
{
    // The text between the first two numeric fields that stand side by side,
    // without the quotes of literal text: "dd/MM/yyyy" gives "/", "d. M. yyyy"
    // gives ".", "yyyy-MM-dd" gives "-". A month or day name is no numeric
    // field: the C locale's "d MMM yyyy" has no numeric separator, and gets
    // "/" as POSIX's own date format "%m/%d/%y" has it.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    bool afterNumericField = false;
    QString between;
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format.at(i);
        if (ch != u'd' && ch != u'M' && ch != u'y') {
            if (ch != u'\'')
                between += ch;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && format.at(end) == ch)
            ++end;
        // "ddd", "dddd", "MMM" and "MMMM" are names; years are numbers.
        const bool numeric = ch == u'y' || end - i <= 2;
        if (numeric && afterNumericField && !between.isEmpty()) {
            const QString trimmed = between.trimmed();
            return trimmed.isEmpty() ? between : trimmed;
        }
        afterNumericField = numeric;
        between.clear();
        i = end;
    }
    return QStringLiteral("/");
}

QString LicenceDate(const QDate& date, const QLocale& locale)
{
    const QString separator = DateSeparator(locale);
    const auto digits = [](int value, int width) { return QString::number(value).rightJustified(width, u'0'); };
    return digits(date.month(), 2) + separator + digits(date.day(), 2) + separator + digits(date.year(), 4);
}
