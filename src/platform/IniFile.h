// The settings file and the language files are INI files read and written
// with the Windows profile-string rules (QSettings does not follow them):
// case-insensitive section and key names, the value after the first "=" with
// blanks trimmed and one pair of enclosing quotes removed, the first of a
// duplicated key wins, at most 2047 characters of a value, and a write that
// replaces one value in place while every other line stays as it was.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class IniFile {
public:
    static constexpr int MaxValueLength = 2047;

    // Reads the file at `path`; a missing or unreadable file reads as empty.
    // The text is UTF-8 when the bytes are valid UTF-8 (a byte-order mark is
    // honoured), otherwise Windows-1252.
    explicit IniFile(QString path);

    // For tests and the fuzzer: parses `bytes` as if read from a file.
    static IniFile fromBytes(const QByteArray& bytes);

    const QString& path() const { return m_path; }

    bool hasKey(const QString& section, const QString& key) const;
    // The stored value, or `defaultValue` when the section or key is missing.
    // A key present with an empty value gives the empty text.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with a sign, "$" hexadecimal, or "0x"/"0X" hexadecimal when the
    // value has more than two characters; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each write updates the file on disk at once, atomically (temporary file,
    // then rename). On failure returns false, leaves the old file untouched and
    // sets `errorText` to "Impossible d'écrire dans <path>". A value holding a
    // line break or a NUL, or an empty section or key name, is refused the
    // same way, so a value can never add keys or sections to the file; so is
    // a section name holding "]" and a key name holding "=" or starting with
    // ";" or "[", which could not be read back. A value with blanks at either
    // end, or enclosed in a pair of quotes, is written between double quotes
    // so that it reads back as given. The file is written in UTF-8 (with a
    // byte-order mark when it had one) and new lines take its first line break.
    bool writeString(const QString& section, const QString& key, const QString& value, QString* errorText = nullptr);
    bool writeInteger(const QString& section, const QString& key, int value, QString* errorText = nullptr);
    bool writeBool(const QString& section, const QString& key, bool value, QString* errorText = nullptr);

    // The failure text for `path`, shared by every writer of the program.
    static QString writeErrorText(const QString& path);

private:
    // Where a key's line and parts lie in m_text.
    struct KeyEntry {
        qsizetype lineStart = 0; // the line, without its line break
        qsizetype lineEnd = 0;
        qsizetype nameStart = 0; // the name as spelled in the file, trimmed
        qsizetype nameLength = 0;
        qsizetype valueStart = 0; // the value, trimmed and unquoted, not yet cut
        qsizetype valueLength = 0;
    };
    struct Section {
        QHash<QString, KeyEntry> keys; // by case-folded name; the first of a name only
        // A new key is inserted here: the end of the last line of the section's
        // first occurrence that is neither blank nor a comment (its header at least).
        qsizetype insertAt = 0;
    };

    IniFile() = default;
    void parse(const QByteArray& bytes);
    void index();
    const KeyEntry* find(const QString& section, const QString& key) const;
    QString valueOf(const KeyEntry& entry) const;
    // Writes `text` as the whole file and, once it is on disk, makes it the
    // instance's text. On failure nothing changes, on disk or here.
    bool store(const QString& text, QString* errorText);

    QString m_path;
    QString m_text; // the whole file, without its byte-order mark
    bool m_hasByteOrderMark = false;
    QString m_lineBreak = QStringLiteral("\n"); // the file's first line break
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // case-folded name -> index in m_sections
};
