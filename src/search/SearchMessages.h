// The messages of the search commands, read from the language in force with
// their arguments put in by the platform's formatting (FormatText); a
// language file's text that does not fit its arguments gives way to the
// French default, so that a message is never lost to a translation.
#pragma once

#include "i18n/TextTable.h"

#include <QString>
#include <QStringList>

QString searchMessage(const TextTable& texts, MessageKey key, const QStringList& arguments);
