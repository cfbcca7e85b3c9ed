// The compiler's message file (errore.msg next to its units): every message
// as a numbered template ("sym_e_id_not_found=05000_E_Identifier not found
// "$1"") with the English note under it, and the reading of a captured
// message line back to its template, so that the message's number is known
// without changing the compiler's command line. Plain data: no widget, no
// process; whoever shows explanations owns one catalogue and reads it once.
#pragma once

#include "compile/Toolchain.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct MessageTemplate {
    QString name;   // "sym_e_id_not_found"
    int number = 0; // 5000
    QChar kind;     // the first letter of the kind field: E, F, W, N, H, I, ...
    QString text;   // "Identifier not found \"$1\""
    QString note;   // the English note, TeX markup reduced to plain text
};

// A captured message line read back to its template.
struct MessageMatch {
    const MessageTemplate* entry = nullptr;
    QStringList arguments; // what stood for $1, $2... in the line
    // Other templates the text fitted as well, left out by the message's
    // kind or by being less specific.
    int otherCandidates = 0;
};

// The parts of a message line "name(line,column) Kind: text".
struct MessageLineParts {
    QString kindWord; // "Error", "Fatal", "Warning", "Note", "Hint"; empty when none
    QString text;     // the message after its kind
};
MessageLineParts splitMessageLine(const QString& line);

class MessageCatalogue {
public:
    // Reads the message file's bytes: UTF-8 when valid, otherwise
    // Windows-1252 (the file names its code page in a comment; the English
    // one is plain ASCII). A line that looks like a template but has no
    // five-digit number or kind field is skipped and counted; the multi-line
    // blocks of the command-line help ("=11025_[" ... "]") are no messages.
    static MessageCatalogue parse(const QByteArray& bytes);
    // The file at `path`; empty with `errorText` set when it cannot be read.
    static MessageCatalogue load(const QString& path);

    // The English message file of the compiler `toolchain` names: "msg/errore.msg"
    // in the folder above its units ("<libDir>fpc/<version>/msg/"); empty when
    // there is none.
    static QString locate(const Toolchain& toolchain);

    bool isEmpty() const { return m_templates.isEmpty(); }
    const QList<MessageTemplate>& templates() const { return m_templates; }
    int skippedLines() const { return m_skipped; }
    const QString& errorText() const { return m_error; }
    const MessageTemplate* byNumber(int number) const;

    // The template `line` (a line of the message list) was made from.
    // Several may fit ("Found declaration: $1" is both a hint and an error):
    // one of the line's own kind wins, then the one with the most fixed
    // text. Nothing when none fits.
    std::optional<MessageMatch> match(const QString& line) const;

private:
    QList<MessageTemplate> m_templates;
    int m_skipped = 0;
    QString m_error;
};
