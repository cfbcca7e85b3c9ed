/*
 * Opens a pseudo-terminal pair with posix_openpt, grantpt, unlockpt and ptsname_r, then opens the
 * slave by its path. The object owns both descriptors and closes them, with -1 marking a closed
 * side. master(), slave() and setEcho have no descriptor to work with until open has succeeded.
 */
#include "platform/Pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Pty::~Pty()
{
    closeMaster();
    closeSlave();
}

bool Pty::open(QString* error)
{
    // The message names the failing step and errno's text. Whatever was already opened is closed,
    // so a failed open leaves both sides at -1.
    auto failed = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        closeMaster();
        closeSlave();
        return false;
    };
    // Never the IDE's controlling terminal, and never inherited by a child
    // that is not told to take it.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return failed("posix_openpt");
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return failed("unlockpt");
    // ptsname_r fails rather than truncating when the name does not fit in these 128 bytes.
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return failed("ptsname");
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return failed("open");
    return true;
}

void Pty::setEcho(bool on)
{
    termios attributes{};
    // Without an open slave, or when its attributes cannot be read, nothing changes; TCSANOW
    // applies the change at once.
    if (m_slave < 0 || ::tcgetattr(m_slave, &attributes) != 0)
        return;
    if (on)
        attributes.c_lflag |= ECHO;
    else
        attributes.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(m_slave, TCSANOW, &attributes);
}

void Pty::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Resetting to -1 makes a second close do nothing, for example the destructor's after an
    // explicit close.
    m_master = -1;
}

void Pty::closeSlave()
{
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
}
