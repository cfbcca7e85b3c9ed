// Helper of tst_snapshotstore: keeps replacing the snapshot of slot 0 under
// the recovery folder given, with two texts of the size given in turn, until
// it is killed. Says "writing N" before each write and "wrote N" after it.
#include "recovery/SnapshotStore.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    const qsizetype size = arguments.at(2).toLongLong();
    SnapshotStore store(arguments.at(1));
    for (long n = 0;; ++n) {
        Snapshot snapshot;
        snapshot.slot = 0;
        snapshot.fileName = QStringLiteral("/tmp/big.pas");
        snapshot.text = QByteArray(size, n % 2 ? 'b' : 'a');
        std::printf("writing %ld\n", n);
        std::fflush(stdout);
        QString reason;
        if (!store.write(snapshot, &reason)) {
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            return 1;
        }
        std::printf("wrote %ld\n", n);
        std::fflush(stdout);
    }
}
