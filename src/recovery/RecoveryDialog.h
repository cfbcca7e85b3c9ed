// The one dialog at start that lists the snapshots of unsaved documents left
// by runs that ended without a quit (file name or "sans titre", time, size,
// damaged ones marked so) and asks what to do with them: "Récupérer",
// "Supprimer" or "Plus tard". It only asks; DocumentBackup acts.
#pragma once

#include "recovery/SnapshotStore.h"

#include <QDialog>

class TextTable;

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's result codes; Escape and the close box mean Later.
    enum Result { Later = QDialog::Rejected, Recover = QDialog::Accepted, Discard = 2 };

    RecoveryDialog(const QList<RecoveryEntry>& entries, const TextTable& texts, QWidget* parent = nullptr);
};
