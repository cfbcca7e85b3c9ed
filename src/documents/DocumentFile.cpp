/*
 * Turns file bytes into editor text and back, and reads and writes document files along with a
 * fingerprint of what was read or written. Reading detects the line break and the encoding and
 * decodes to UTF-8 for the editor; writing gives every line the document's break and encodes
 * again. The fingerprint joins the file's stamp, its bytes and a time taken before the stamp.
 */
#include "documents/DocumentFile.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>

namespace DocumentFile {

QByteArray detectLineBreak(const QByteArray& bytes)
{
    // Only the first break decides: an LF before the first CR means LF, and a CR means CRLF only
    // when LF follows at once. For example "a\r\nb\n" gives CRLF and "a\rb\r\n" gives CR.
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    // A file with no break at all gets LF.
    if (cr < 0 && lf < 0)
        return "\n";
    if (cr < 0)
        return "\n";
    if (lf >= 0 && lf < cr)
        return "\n";
    if (cr + 1 < bytes.size() && bytes.at(cr + 1) == '\n')
        return "\r\n";
    return "\r";
}

LoadedDocument fromFileBytes(const QByteArray& bytes)
{
    LoadedDocument document;
    document.format.lineBreak = detectLineBreak(bytes);
    // The byte order mark counts only when the whole file is valid UTF-8; it is cut from the
    // editor text and put back on write.
    if (bytes.startsWith("\xEF\xBB\xBF") && TextCodec::isValidUtf8(bytes)) {
        document.format.encoding = TextEncoding::Utf8WithBom;
        document.editorText = bytes.mid(3);
    } else if (TextCodec::isValidUtf8(bytes)) {
        document.format.encoding = TextEncoding::Utf8;
        document.editorText = bytes;
    } else {
        // Any invalid UTF-8 sequence makes the whole file Windows-1252.
        document.format.encoding = TextEncoding::Windows1252;
        document.editorText = TextCodec::windows1252ToUtf8(bytes);
    }
    return document;
}

QByteArray toFileBytes(const QByteArray& editorText, const DocumentFormat& format)
{
    QByteArray out;
    // Empty text writes an empty file, without a line break or byte order mark.
    if (editorText.isEmpty())
        return out;
    out.reserve(editorText.size() + editorText.size() / 32 + 8);
    const char* data = editorText.constData();
    const qsizetype size = editorText.size();
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n')
            continue;
        out.append(data + lineStart, i - lineStart);
        out.append(format.lineBreak);
        // A CRLF pair counts as one break, and a lone CR or LF as one too, so mixed breaks all
        // come out as the format's break.
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    // The last line gets a break even when the text lacked one: "a\nb" with CRLF becomes
    // "a\r\nb\r\n".
    if (lineStart < size) {
        out.append(data + lineStart, size - lineStart);
        out.append(format.lineBreak);
    }
    if (format.encoding == TextEncoding::Windows1252)
        return TextCodec::encodeWindows1252(QString::fromUtf8(out));
    if (format.encoding == TextEncoding::Utf8WithBom)
        out.prepend("\xEF\xBB\xBF");
    return out;
}

bool read(const QString& path, LoadedDocument& document, QString* errorText)
{
    const QFileInfo info(path);
    QFile file(path);
    QString reason;
    // The stamp before the bytes: a write in between makes the next check
    // read the file and compare what was read.
    const qint64 taken = Fingerprint::nowNs();
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (info.isDir())
        reason = QStringLiteral("c'est un dossier");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    if (reason.isEmpty()) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            // The fingerprint's hash is taken on another thread while the
            // bytes are decoded: a large file opens in the time of the longer
            // of the two, not of both.
            std::future<FileFingerprint> fingerprint;
            if (stamp)
                fingerprint = std::async(std::launch::async,
                                         [&bytes, &stamp, taken] { return FileFingerprint::of(*stamp, bytes, taken); });
            document = fromFileBytes(bytes);
            if (fingerprint.valid())
                document.fingerprint = fingerprint.get();
            return true;
        }
        reason = file.errorString();
    }
    if (errorText)
        *errorText = QStringLiteral("Impossible de lire le fichier \"%1\".\n%2")
                         .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

bool replaceContents(const QString& path, const QByteArray& fileBytes, QString* reason)
{
    // Write through a symbolic link to its target, keeping the link.
    QString target = path;
    const QFileInfo info(path);
    // A broken link has no canonical path, so the link's own target is used.
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        target = resolved.isEmpty() ? info.symLinkTarget() : resolved;
    }
    QString failure;
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        failure = QStringLiteral("c'est un dossier");
    } else if (targetInfo.exists() && !targetInfo.isWritable()) {
        // A rename would replace a file the user protected against writing.
        failure = QStringLiteral("le fichier est en lecture seule");
    } else if (FileReplace::replace(target, {fileBytes}, &failure)) {
        return true;
    }
    if (reason)
        *reason = failure;
    return false;
}

bool write(const QString& path, const QByteArray& fileBytes, QString* errorText, FileFingerprint* written)
{
    QString reason;
    if (replaceContents(path, fileBytes, &reason)) {
        // The stamp is taken after the write; a missing stamp leaves a default, empty fingerprint.
        if (written) {
            const qint64 taken = Fingerprint::nowNs();
            const std::optional<FileStamp> stamp = FileStamp::of(path);
            *written = stamp ? FileFingerprint::of(*stamp, fileBytes, taken) : FileFingerprint{};
        }
        return true;
    }
    if (errorText)
        *errorText = QStringLiteral("Impossible d'enregistrer le fichier \"%1\".\n%2")
                         .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

} // namespace DocumentFile
