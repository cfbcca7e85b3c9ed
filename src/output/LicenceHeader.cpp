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
    // The characters between the first field of the format and the next,
    // skipping quoted literals' quotes: "dd/MM/yyyy" gives "/", "d. M. yyyy"
    // gives ".", "yyyy-MM-dd" gives "-".
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString separator;
    bool seenField = false;
    for (const QChar ch : format) {
        const bool field = ch == u'd' || ch == u'M' || ch == u'y';
        if (field) {
            if (!separator.isEmpty())
                break;
            seenField = true;
        } else if (seenField && ch != u'\'') {
            separator += ch;
        }
    }
    const QString trimmed = separator.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

QString LicenceDate(const QDate& date, const QLocale& locale)
{
    const QString separator = DateSeparator(locale);
    const auto digits = [](int value, int width) { return QString::number(value).rightJustified(width, u'0'); };
    return digits(date.month(), 2) + separator + digits(date.day(), 2) + separator + digits(date.year(), 4);
}
