// An X server of a test's own, for the tests that run the built program as a
// user does (header only: no library to link).
#pragma once

#include <QProcess>
#include <QString>

namespace Xvfb {

// Starts Xvfb in `server` on a display it numbers itself, so that tests run
// side by side never meet, without key repeat (on a busy machine a key held
// between press and release would type again); returns the display (":N"),
// or an empty text when the server did not start.
inline QString start(QProcess& server, const QString& screen = QStringLiteral("1280x800x24"))
{
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-r")});
    if (!server.waitForStarted())
        return {};
    QByteArray number;
    while (!number.endsWith('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    return number.trimmed().isEmpty() ? QString() : QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

} // namespace Xvfb
