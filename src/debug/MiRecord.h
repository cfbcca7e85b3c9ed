// The debugger subsystem (src/debug): debugging a Pascal program with GNU gdb
// through its machine interface. This file holds that interface's lines as
// plain values: one line gdb writes (a result, an asynchronous record, a
// stream text or the prompt) read into an MiRecord, and written back, and the
// quoting of the arguments of the commands sent to it. Nothing here knows
// about processes or widgets.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string_view>
#include <vector>

struct MiResult;

// A value of the interface: a c-string (kept as the bytes it stands for), a
// tuple of named values, or a list of values that are all named or all not.
class MiValue {
public:
    enum class Kind : unsigned char { String, Tuple, List };

    MiValue() = default;
    static MiValue string(QByteArray bytes);
    static MiValue tuple();
    static MiValue tuple(std::vector<MiResult> entries);
    static MiValue list();
    static MiValue list(std::vector<MiResult> entries);

    Kind kind() const { return m_kind; }
    bool isString() const { return m_kind == Kind::String; }
    // A string's bytes; empty for a tuple or a list.
    const QByteArray& bytes() const { return m_bytes; }
    // A string's bytes read as UTF-8; empty for a tuple or a list.
    QString text() const { return QString::fromUtf8(m_bytes); }
    // The entries of a tuple or a list, in order; a list of plain values has
    // entries with empty names.
    const std::vector<MiResult>& entries() const { return m_entries; }
    std::vector<MiResult>& entries() { return m_entries; }

    // The first entry named `name` (of a tuple or a list of named values),
    // or nullptr.
    const MiValue* field(std::string_view name) const;
    // That entry's text; empty when there is none or it is not a string.
    QString text(std::string_view name) const;
    // That entry's text as a decimal number; `fallback` when absent or not one.
    int number(std::string_view name, int fallback = -1) const;

    friend bool operator==(const MiValue& a, const MiValue& b);

private:
    Kind m_kind = Kind::String;
    QByteArray m_bytes;
    std::vector<MiResult> m_entries;
};

struct MiResult {
    QByteArray name; // empty for the values of a list of plain values
    MiValue value;
    friend bool operator==(const MiResult&, const MiResult&) = default;
};

struct MiRecord {
    enum class Type : unsigned char {
        Result,        // [token]^class,results: the answer to one command
        ExecAsync,     // [token]*class,results: the program ran or stopped
        StatusAsync,   // [token]+class,results: progress of a long command
        NotifyAsync,   // [token]=class,results: breakpoints, threads, libraries
        ConsoleStream, // ~"text": what the console would have printed
        TargetStream,  // @"text": the program's own output
        LogStream,     // &"text": gdb's messages about itself
        Prompt,        // (gdb): the end of one batch of output
    };

    Type type = Type::Prompt;
    qint64 token = -1;                  // the command's token; -1 when the line has none
    QByteArray className;               // "done", "running", "stopped", "breakpoint-modified"...
    MiValue results = MiValue::tuple(); // the named values after the class
    QByteArray stream;                  // a stream record's text, unescaped

    bool isStream() const
    {
        return type == Type::ConsoleStream || type == Type::TargetStream || type == Type::LogStream;
    }
    bool isAsync() const { return type == Type::ExecAsync || type == Type::StatusAsync || type == Type::NotifyAsync; }
    friend bool operator==(const MiRecord&, const MiRecord&) = default;
};

// Reads one line of gdb's output (without its line break; a final carriage
// return is ignored). Returns false, with `error` saying where and why when
// given, for anything that is not a record of the interface.
bool readMiRecord(QByteArrayView line, MiRecord& record, QString* error = nullptr);

// The line gdb would write for `record`, without a line break; reading it
// gives `record` back.
QByteArray writeMiRecord(const MiRecord& record);

// `bytes` as an interface c-string: in double quotes, with backslash, double
// quote and control characters escaped. Command arguments that may hold
// blanks or quotes (paths, expressions, console commands) are sent so.
QByteArray miQuoted(QByteArrayView bytes);
inline QByteArray miQuoted(const QString& text)
{
    return miQuoted(QByteArrayView(text.toUtf8()));
}
