// What a program run on a pseudo-terminal has written, as a terminal shows
// it: the bytes decoded (UTF-8, or Windows-1252 for a program whose source
// is a Windows-1252 file), carriage return, backspace and tab moving the
// column, line feed ending the line, and every other control character and
// escape sequence dropped. The text is bounded: past the limits the oldest
// lines go and are counted. No widget: the run console page shows it, the
// tests feed it bytes.
#pragma once

#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <deque>

// What a transcript keeps at most.
struct ConsoleTextLimits {
    qsizetype lines = 20000;        // complete lines kept
    qsizetype characters = 8 << 20; // characters kept in those lines
    qsizetype lineLength = 1 << 16; // a longer line continues on the next, as a terminal wraps
};

class ConsoleText {
public:
    using Limits = ConsoleTextLimits;

    explicit ConsoleText(TextEncoding encoding = TextEncoding::Utf8, Limits limits = Limits{});

    // Takes bytes as they came; a character cut between two calls is whole
    // once its last byte comes. Invalid bytes show as U+FFFD.
    void feed(QByteArrayView bytes);
    // Ends the line being written (when it holds anything) and adds `line`
    // below it: what the IDE itself says in the transcript.
    void appendLine(const QString& line);

    // The complete lines kept, oldest first, and the line being written.
    QStringList lines() const;
    const QString& currentLine() const { return m_line; }
    // Every line ever completed, kept or not; the ones no longer kept.
    qint64 completedCount() const { return m_completed; }
    qint64 droppedCount() const { return m_dropped; }
    // The lines kept and the current one, joined with "\n".
    QString text() const;

private:
    void put(QStringView characters);
    void writeCharacters(QStringView run);
    void endLine();

    enum class Escape { None, Start, Sequence, String, StringEscape };

    TextEncoding m_encoding;
    Limits m_limits;
    QByteArray m_pendingUtf8; // the start of a character cut by the end of a read
    std::deque<QString> m_lines;
    qsizetype m_keptCharacters = 0;
    QString m_line;
    qsizetype m_column = 0;
    Escape m_escape = Escape::None;
    qint64 m_completed = 0;
    qint64 m_dropped = 0;
};
