// What the file commands ask of the recent-files list (RecentFiles in the
// program): one method, so that they can be tested with a list of their own.
#pragma once

#include <QString>

class RecentFilesUpdate {
public:
    virtual ~RecentFilesUpdate() = default;
    // `name` was opened or saved: it goes to the top of the list, which is
    // stored at once. False (after a message) when the settings file could
    // not be written.
    virtual bool UpdateRecentFiles(const QString& name) = 0;
};
