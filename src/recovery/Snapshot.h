// A snapshot of an unsaved document, as the crash recovery keeps it: the
// slot, the file name (none for an untitled document), the format to write it
// back in, what its file was when the document was last read or saved, and
// the editor's text. The file form is a short text header and the text; the
// header holds the text's length and SHA-256, so a damaged or truncated
// snapshot is known as such and never loaded in part.
#pragma once

#include "documents/DocumentFile.h"

#include <QByteArray>
#include <QString>

struct Snapshot {
    int slot = -1;
    QString fileName; // empty: untitled
    DocumentFormat format;
    qint64 savedMs = 0;   // when it was taken, ms since the epoch
    FileFingerprint disk; // the file as last read or written; null for none
    QByteArray text;      // the editor's text (UTF-8)
};

namespace SnapshotFile {

// The header of the snapshot's file, which the text follows; it holds the
// text's length and hash.
QByteArray header(const Snapshot& snapshot);

struct Decoded {
    // Whole: every field and the text, checked against its length and hash.
    // Otherwise the fields that could be read, and no text.
    bool whole = false;
    Snapshot snapshot;
    qint64 textLength = -1; // as the header gives it; -1 when unreadable
};
Decoded decode(const QByteArray& bytes);

} // namespace SnapshotFile
