// Helper of tst_killedsave: does what the program does when the user saves an
// edited document — the edit is already in a snapshot, then the document is
// written, then the snapshot goes — in a process that the test kills at a
// chosen step of the document's write (QF_WRITE_KILL_AT). Arguments: the
// recovery folder, the document's path, the new text's length in bytes.
#include "documents/DocumentFile.h"
#include "recovery/SnapshotStore.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const QString document = arguments.at(2);
    QByteArray text;
    for (qsizetype i = 0; text.size() < arguments.at(3).toLongLong(); ++i)
        text += "writeln(" + QByteArray::number(i) + ");\n";
    text.truncate(arguments.at(3).toLongLong());

    SnapshotStore store(arguments.at(1));
    Snapshot snapshot;
    snapshot.slot = 0;
    snapshot.fileName = document;
    snapshot.text = text;
    QString reason;
    if (!store.write(snapshot, &reason)) {
        std::fprintf(stderr, "snapshot: %s\n", qPrintable(reason));
        return 1;
    }
    QString error;
    if (!DocumentFile::write(document, text, &error)) {
        std::fprintf(stderr, "save: %s\n", qPrintable(error));
        return 1;
    }
    store.remove(0);
    store.endRun();
    std::printf("saved\n");
    return 0;
}
