// Reading and writing documents at the file edge, keeping the bytes of the
// user's text: the encoding a file was read in (UTF-8, with or without its
// byte-order mark, or Windows-1252) and its line break (the first one found)
// are kept and used to write it back. The editor always holds UTF-8.
#pragma once

#include "platform/FileFingerprint.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QString>

struct DocumentFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    QByteArray lineBreak = "\n";
};

struct LoadedDocument {
    QByteArray editorText; // UTF-8 for the editor, NUL bytes included
    DocumentFormat format;
    FileFingerprint fingerprint; // of the bytes read, when read from a file
};

namespace DocumentFile {
// The first CR LF, LF or lone CR of `bytes`; "\n" when there is none.
QByteArray detectLineBreak(const QByteArray& bytes);
// Decodes file bytes for the editor. Valid UTF-8 goes to the editor as it is.
LoadedDocument fromFileBytes(const QByteArray& bytes);
// The bytes to write: every line of `editorText` followed by the format's
// line break, the last line included (a text ending with a break gets no
// extra empty line); an empty text gives no bytes.
QByteArray toFileBytes(const QByteArray& editorText, const DocumentFormat& format);

// Reads the whole file, with the fingerprint of the bytes read. On failure
// returns false with a message that names the file and the system's reason.
bool read(const QString& path, LoadedDocument& document, QString* errorText);
// Replaces the file only once the new content is completely written (a
// temporary file in the same folder, then a rename), keeps its permissions,
// and writes the target of a symbolic link rather than over the link. On
// failure the old file is untouched and `errorText` names the file and the
// system's reason. `written`, when given, gets the fingerprint of the file
// just written.
bool write(const QString& path, const QByteArray& fileBytes, QString* errorText, FileFingerprint* written = nullptr);
// The same write; on failure `reason` gets the system's reason alone, for
// callers that word their own message.
bool replaceContents(const QString& path, const QByteArray& fileBytes, QString* reason);
} // namespace DocumentFile
