/*
 * Writes and reads the text header of a snapshot file. The header is a signature line, then one
 * "key: value" line for each of eight fields, then a blank line, and the text bytes are expected
 * right after it. header() builds the header from a Snapshot, and decode() parses it back.
 * decode() sets `whole` only when every known field parsed, exactly eight were read, the slot is
 * not negative, and the body matches the recorded length and SHA-256. The two tables map enum
 * values to the names stored in the file and are used both ways by nameOf and valueNamed.
 */
#include "recovery/Snapshot.h"

#include <QFile>
#include <QList>

#include <array>
#include <utility>

namespace {

constexpr char Signature[] = "Quillforge snapshot 1";

constexpr std::array<std::pair<TextEncoding, const char*>, 3> Encodings{{
    {TextEncoding::Utf8, "utf-8"},
    {TextEncoding::Utf8WithBom, "utf-8-bom"},
    {TextEncoding::Windows1252, "windows-1252"},
}};
constexpr std::array<std::pair<const char*, const char*>, 3> LineBreaks{{
    {"\n", "lf"},
    {"\r\n", "crlf"},
    {"\r", "cr"},
}};

// The name of `value` in `table`; the first row's when it has none.
template <class Table, class Value>
QByteArray nameOf(const Table& table, const Value& value)
{
    for (const auto& [each, name] : table)
        if (value == each)
            return name;
    // An unlisted value is written under the first row's name, so on reading it comes back as that
    // row.
    return table[0].second;
}

// The value named `name` in `table` into `value`; false when none is.
template <class Table, class Value>
bool valueNamed(const Table& table, const QByteArray& name, Value& value)
{
    for (const auto& [each, eachName] : table) {
        if (name == eachName) {
            value = each;
            return true;
        }
    }
    // `value` is left as it was, and decode counts the field as failed.
    return false;
}

// "<size> <mtime> <ctime> <inode> <device> <taken> <sha256>", or nothing.
QByteArray diskLine(const FileFingerprint& disk)
{
    if (disk.isNull())
        return {};
    const FileStamp& s = disk.stamp;
    return QByteArray::number(s.size) + ' ' + QByteArray::number(s.modifiedNs) + ' ' + QByteArray::number(s.changedNs)
        + ' ' + QByteArray::number(s.inode) + ' ' + QByteArray::number(s.device) + ' '
        + QByteArray::number(disk.takenNs) + ' ' + disk.sha256.toHex();
}

bool parseDisk(const QByteArray& value, FileFingerprint& disk)
{
    // An empty value is what diskLine writes for a null fingerprint, so it is accepted as null.
    if (value.isEmpty()) {
        disk = {};
        return true;
    }
    const QList<QByteArray> parts = value.split(' ');
    if (parts.size() != 7)
        return false;
    // Six numeric parts are checked here. The hash part must decode to exactly 32 bytes, the size
    // of a SHA-256 digest.
    bool ok[6] = {};
    disk.stamp.size = parts[0].toLongLong(&ok[0]);
    disk.stamp.modifiedNs = parts[1].toLongLong(&ok[1]);
    disk.stamp.changedNs = parts[2].toLongLong(&ok[2]);
    disk.stamp.inode = parts[3].toULongLong(&ok[3]);
    disk.stamp.device = parts[4].toULongLong(&ok[4]);
    disk.takenNs = parts[5].toLongLong(&ok[5]);
    disk.sha256 = QByteArray::fromHex(parts[6]);
    for (bool each : ok)
        if (!each)
            return false;
    return disk.sha256.size() == 32;
}

} // namespace

namespace SnapshotFile {

QByteArray header(const Snapshot& snapshot)
{
    // Every field is one line, and the percent-encoded file name cannot hold a newline. So the
    // first blank line always ends the header, even when the disk value is empty.
    QByteArray header;
    header += Signature;
    header += "\nslot: " + QByteArray::number(snapshot.slot);
    // Percent-encoded: a file name may hold any byte but "/" and NUL.
    header += "\nfile: " + QFile::encodeName(snapshot.fileName).toPercentEncoding("/");
    header += "\nencoding: " + nameOf(Encodings, snapshot.format.encoding);
    header += "\nline-break: " + nameOf(LineBreaks, snapshot.format.lineBreak);
    header += "\nsaved: " + QByteArray::number(snapshot.savedMs);
    header += "\ndisk: " + diskLine(snapshot.disk);
    // The length counts the text's bytes, so decode can cut the body exactly and reject a short or
    // padded one.
    header += "\nlength: " + QByteArray::number(snapshot.text.size());
    header += "\nsha256: " + Fingerprint::sha256(snapshot.text).toHex();
    header += "\n\n";
    return header;
}

Decoded decode(const QByteArray& bytes)
{
    Decoded decoded;
    // No header line is empty, so the first "\n\n" ends the header, and the text after it may hold
    // any bytes.
    const qsizetype end = bytes.indexOf("\n\n");
    // Without a blank line the whole input is still parsed for its fields, but the result is never
    // whole.
    const QList<QByteArray> lines = bytes.left(end < 0 ? bytes.size() : end).split('\n');
    if (lines.isEmpty() || lines.first() != Signature)
        return decoded;

    int fieldsRead = 0;
    bool fieldsOk = true;
    QByteArray textHash;
    Snapshot& s = decoded.snapshot;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(": ");
        // A line without ": " becomes a key with no value, minus a trailing ':'. For example,
        // "disk:" gives key "disk" and an empty value, which is a null fingerprint.
        const QByteArray key = colon < 0 ? line.chopped(line.endsWith(':') ? 1 : 0) : line.left(colon);
        const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 2);
        bool ok = true;
        if (key == "slot") {
            s.slot = value.toInt(&ok);
        } else if (key == "file") {
            s.fileName = QFile::decodeName(QByteArray::fromPercentEncoding(value));
        } else if (key == "encoding") {
            ok = valueNamed(Encodings, value, s.format.encoding);
        } else if (key == "line-break") {
            ok = valueNamed(LineBreaks, value, s.format.lineBreak);
        } else if (key == "saved") {
            s.savedMs = value.toLongLong(&ok);
        } else if (key == "disk") {
            ok = parseDisk(value, s.disk);
        } else if (key == "length") {
            decoded.textLength = value.toLongLong(&ok);
            if (!ok)
                decoded.textLength = -1;
        } else if (key == "sha256") {
            textHash = QByteArray::fromHex(value);
            ok = textHash.size() == 32;
        } else {
            // Unknown keys are neither counted nor checked.
            continue; // a field of a later version
        }
        // A field that fails still counts toward fieldsRead, so a bad field shows up through
        // fieldsOk rather than as a missing one.
        fieldsOk = fieldsOk && ok;
        ++fieldsRead;
    }
    // On any failure the fields read so far stay in `decoded`, with whole left false.
    if (end < 0 || !fieldsOk || fieldsRead != 8 || s.slot < 0 || decoded.textLength < 0)
        return decoded;
    const QByteArray text = bytes.mid(end + 2);
    // For example, a header saying length 5 followed by 6 bytes is rejected, as is a body whose
    // hash differs.
    if (text.size() != decoded.textLength || Fingerprint::sha256(text) != textHash)
        return decoded;
    s.text = text;
    decoded.whole = true;
    return decoded;
}

} // namespace SnapshotFile
