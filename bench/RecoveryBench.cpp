// "fingerprint FILE": the check made before every save over a named file and
// when the window gets the focus back, on FILE (1 MB for the target): once
// settled by the stamp alone (the file last written well before it was read),
// against a bare stat(); once by comparing the bytes' SHA-256 (a file read
// just after its last write, or whose stamp moved), against reading the file
// whole. Target: at most 5 ms each.
//
// "snapshot FILE": the crash-safe snapshots with FILE (10 MB) open and
// modified in the main window: the GUI thread's part of a snapshot (the copy
// of the text handed to the worker) against a bare copy of the editor's text,
// and a keystroke at the end of the text to the screen while the worker
// writes a snapshot, against one while it is idle. Target: a frame (16 ms)
// for the keystroke. Run it under Xvfb with QT_QPA_PLATFORM=xcb.
#include "BenchCase.h"
#include "BenchIde.h"
#include "BenchSupport.h"
#include "EditorTiming.h"

#include "documents/DocumentFile.h"
#include "documents/SlotEditor.h"
#include "platform/FileFingerprint.h"
#include "recovery/DocumentBackup.h"

#include <QFile>
#include <QThread>

#include <cstdio>

#include <sys/stat.h>

namespace {

int runFingerprintBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "fingerprint");
    if (path.isEmpty())
        return 2;
    LoadedDocument document;
    QString error;
    if (!DocumentFile::read(path, document, &error)) {
        std::fprintf(stderr, "quillforge-bench fingerprint: %s\n", qPrintable(error));
        return 1;
    }
    // As read long after the file's last write: the stamp settles it.
    FileFingerprint trusted = document.fingerprint;
    trusted.takenNs += 3 * FileFingerprint::GranularityNs;
    // As read just after the file's last write: the bytes settle it.
    FileFingerprint untrusted = document.fingerprint;
    untrusted.takenNs = std::max(untrusted.stamp.modifiedNs, untrusted.stamp.changedNs);
    if (checkDisk(trusted, path).hashed || !checkDisk(untrusted, path).hashed) {
        std::fprintf(stderr, "quillforge-bench fingerprint: the file changed while it was timed\n");
        return 1;
    }
    const QByteArray native = QFile::encodeName(path);
    Bench::printClosingLine("fingerprint, settled by the stamp", QStringLiteral("stat()"),
                            Bench::alternate(
                                runs, [&] { checkDisk(trusted, path); },
                                [&] {
                                    struct stat info { };
                                    ::stat(native.constData(), &info);
                                }));
    Bench::printClosingLine("fingerprint, settled by SHA-256", QStringLiteral("reading the file"),
                            Bench::alternate(
                                runs, [&] { checkDisk(untrusted, path); },
                                [&] {
                                    QFile file(path);
                                    if (file.open(QIODevice::ReadOnly))
                                        file.readAll();
                                }));
    return 0;
}

int runSnapshotBench(const QStringList& arguments, int runs)
{
    const QString path = Bench::largeFileArgument(arguments, "snapshot");
    if (path.isEmpty())
        return 2;
    BenchIde ide;
    const WindowProbe& window = ide.probe;
    if (!ide.open(path, "snapshot"))
        return 1;
    SlotEditor& editor = *window.ActiveEditor();
    DocumentBackup& backup = window.backup();
    EditorTiming::placeCaret(editor, EditorTiming::Place::End);

    // The GUI thread's part: a key makes the document due for a snapshot,
    // outside the timing; then the snapshot is taken.
    Bench::printClosingLine("snapshot, the GUI thread's part", QStringLiteral("copying the editor's text"),
                            Bench::alternateTimed(
                                runs,
                                [&] {
                                    EditorTiming::keystroke(editor);
                                    return Bench::timeMs([&] { backup.snapshotNow(); });
                                },
                                [&] {
                                    EditorTiming::keystroke(editor);
                                    return Bench::timeMs([&] {
                                        const QByteArray copy = editor.utf8Text();
                                        Q_UNUSED(copy);
                                    });
                                }));
    backup.flush();

    // A key while the worker writes: the snapshot of the key before is
    // started, the worker given a moment to be well into it, the key timed.
    // The baseline's key comes once every write has ended.
    auto whileWriting = [&] {
        EditorTiming::keystroke(editor);
        backup.snapshotNow();
        QThread::msleep(5);
        return EditorTiming::keystroke(editor);
    };
    auto whileIdle = [&] {
        backup.flush();
        return EditorTiming::keystroke(editor);
    };
    Bench::printClosingLine("snapshot, keystroke at the end during a write", QStringLiteral("no write"),
                            Bench::alternateTimed(runs, whileWriting, whileIdle));
    backup.flush();
    return 0;
}

const BenchRegistration fingerprint({"fingerprint", "FILE", &runFingerprintBench});
const BenchRegistration snapshot({"snapshot", "FILE", &runSnapshotBench});

} // namespace
