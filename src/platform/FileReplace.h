// How the program replaces a file it writes (a document, an export, the
// settings file, a snapshot): a temporary file beside it, written whole,
// flushed to the disk and renamed over it, then the folder flushed, so that a
// full disk, a refused step or a kill at any instant leaves the old file or
// the new one whole, never a mix, also across a power cut. Until the rename
// the old file is untouched; a failed replace removes its temporary file.
//
// Every step of that path goes through this one place, where the tests make
// the system refuse a step (WriteFaults) or kill the process at one.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace FileReplace {

struct Options {
    // Permissions of a file that does not exist yet (the umask applies); an
    // existing one keeps its own unless `forceMode` is set.
    int newFileMode = 0666;
    bool forceMode = false; // newFileMode always, umask aside
    // Write to the target of a symbolic link, keeping the link; otherwise a
    // link in its place is replaced by the file.
    bool throughLinks = true;
};

// Replaces `path` by `parts` one after the other; false with the system's
// reason when a step was refused (the old file, if any, is then untouched).
bool replace(const QString& path, std::initializer_list<QByteArrayView> parts, QString* reason,
             const Options& options = {});

// The text the system gives for `error` (an errno value).
QString systemReason(int error);

// Writes all of `bytes` to `fd`, again after an interruption; false with
// errno set when the system refused.
bool writeAll(int fd, QByteArrayView bytes);

} // namespace FileReplace

// The failure seam of FileReplace, for tests: a step refused as the system
// would refuse it. A process started with QF_WRITE_KILL_AT=N[:PART] in its
// environment kills itself (SIGKILL) just before the Nth step of the replaces
// of paths that contain PART (all when absent), counted from 1.
namespace WriteFaults {

enum class Step {
    Create, // the temporary file
    Write,  // each part written into it
    Sync,   // its flush to the disk
    Close,
    Rename,     // over the target
    SyncFolder, // the folder's flush (a kill point only: the file is in place)
};

// The next `times` steps `step` of replaces of paths that contain `pathPart`
// (any path when empty) fail with `error`.
void inject(Step step, int error, const QString& pathPart = QString(), int times = 1);
// Forgets every injected failure.
void clear();

} // namespace WriteFaults
