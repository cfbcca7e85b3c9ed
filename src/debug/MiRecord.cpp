/*
 * Reads and writes gdb/MI output records, one line at a time. readMiRecord drops a trailing
 * carriage return and hands the line to Reader, a recursive-descent parser whose position moves
 * forward through record, result, value, tuple, list and cString. Each of these returns false once
 * fail has stored a message with the byte offset. MiValue's factories build the string, tuple and
 * list kinds the parser fills, and field, text and number look up named entries. writeMiRecord and
 * writeValue turn a record back into MI text, quoting strings with miQuoted.
 */
#include "debug/MiRecord.h"

#include <limits>

namespace {

// Deeper nesting than gdb ever writes is taken as garbage, so that a hostile
// line cannot exhaust the stack.
constexpr int MaxDepth = 64;
// Longer tokens would not fit the number the session keeps.
constexpr int MaxTokenDigits = 18;

// A byte of a class or a result's name: visible ASCII but the delimiters.
bool isNameByte(char c)
{
    return c > ' ' && c < 127 && c != '=' && c != ',' && c != '{' && c != '}' && c != '[' && c != ']' && c != '"';
}

// Parses one line. Its position starts at 0 and only moves forward, and error() holds a message
// only after record() has returned false.
class Reader {
public:
    explicit Reader(QByteArrayView line)
        : m_line(line)
    {
    }

    bool record(MiRecord& record)
    {
        // The prompt may be followed only by whitespace. "(gdb) x" is parsed as an ordinary record
        // and fails as an unknown type.
        if (m_line.startsWith("(gdb)") && m_line.sliced(5).trimmed().isEmpty()) {
            record = MiRecord{};
            record.type = MiRecord::Type::Prompt;
            return true;
        }
        // Cleared before parsing, so fields from an earlier use of the same object never remain.
        record = MiRecord{};
        const qsizetype digits = digitCount();
        // In "12^done" the 2 digits become token 12, and parsing resumes at the '^'.
        if (digits > MaxTokenDigits)
            return fail("token too long");
        if (digits > 0) {
            record.token = m_line.first(digits).toLongLong();
            m_pos = digits;
        }
        if (atEnd())
            return fail("no record type");
        const char type = m_line[m_pos++];
        switch (type) {
        case '^':
            record.type = MiRecord::Type::Result;
            break;
        case '*':
            record.type = MiRecord::Type::ExecAsync;
            break;
        case '+':
            record.type = MiRecord::Type::StatusAsync;
            break;
        case '=':
            record.type = MiRecord::Type::NotifyAsync;
            break;
        case '~':
        case '@':
        case '&':
            if (digits > 0)
                return fail("a stream record has no token");
            record.type = type == '~' ? MiRecord::Type::ConsoleStream
                : type == '@'         ? MiRecord::Type::TargetStream
                                      : MiRecord::Type::LogStream;
            if (!cString(record.stream))
                return false;
            // Returns true when the string ends the line; otherwise it returns false and sets the
            // error.
            return atEnd() || fail("text after the stream's string");
        default:
            return fail("unknown record type");
        }

        // The class: up to the first comma or the end.
        const qsizetype classStart = m_pos;
        // The class runs to the first comma, for example "done" in ^done,value="1".
        while (!atEnd() && m_line[m_pos] != ',')
            ++m_pos;
        record.className = m_line.sliced(classStart, m_pos - classStart).toByteArray();
        if (record.className.isEmpty())
            return fail("no class");
        for (char c : record.className) {
            if (!isNameByte(c))
                return fail("a class holds a character it cannot");
        }
        // Results follow the class, each after a separating comma. A trailing comma with nothing
        // after it fails in result() as a result without a name.
        while (!atEnd()) {
            ++m_pos; // the comma
            MiResult entry;
            if (!result(entry, 0))
                return false;
            record.results.entries().push_back(std::move(entry));
        }
        return true;
    }

    const QString& error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_line.size(); }
    // At the end peek() gives '\0', which matches no delimiter, so callers fail instead of reading
    // past the line.
    char peek() const { return atEnd() ? '\0' : m_line[m_pos]; }

    qsizetype digitCount() const
    {
        // Counts from the start of the line, not from m_pos, because a token can only lead the
        // record.
        qsizetype n = 0;
        while (n < m_line.size() && m_line[n] >= '0' && m_line[n] <= '9')
            ++n;
        return n;
    }

    bool fail(const char* what)
    {
        // Reports m_pos at the time of failure. "^,x=\"1\"" gives "no class at byte 1".
        m_error = QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(m_pos);
        return false;
    }

    // variable "=" value (gdb writes names such as "thread-id" and
    // "gdb-result-var").
    bool result(MiResult& entry, int depth)
    {
        // The name must be non-empty and followed directly by '=', with no spaces between.
        const qsizetype start = m_pos;
        while (!atEnd() && isNameByte(m_line[m_pos]))
            ++m_pos;
        if (m_pos == start)
            return fail("a result without a name");
        if (peek() != '=')
            return fail("a name without \"=\"");
        entry.name = m_line.sliced(start, m_pos - start).toByteArray();
        ++m_pos;
        return value(entry.value, depth);
    }

    bool value(MiValue& out, int depth)
    {
        // Each nested tuple or list level adds one to depth, so anything deeper than MaxDepth
        // fails here before recursing further.
        if (depth > MaxDepth)
            return fail("nested too deeply");
        switch (peek()) {
        case '"': {
            QByteArray bytes;
            if (!cString(bytes))
                return false;
            out = MiValue::string(std::move(bytes));
            return true;
        }
        case '{':
            return tuple(out, depth);
        case '[':
            return list(out, depth);
        default:
            return fail("a value that is no string, tuple or list");
        }
    }

    bool tuple(MiValue& out, int depth)
    {
        // Called with m_pos on '{'. After each entry the next byte is consumed: '}' ends the
        // tuple, ',' continues it, and anything else fails, including the end of the line.
        ++m_pos; // {
        out = MiValue::tuple();
        if (peek() == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            MiResult entry;
            if (!result(entry, depth + 1))
                return false;
            out.entries().push_back(std::move(entry));
            const char next = peek();
            ++m_pos;
            if (next == '}')
                return true;
            if (next != ',')
                return fail("a tuple not closed");
        }
    }

    bool list(MiValue& out, int depth)
    {
        ++m_pos; // [
        out = MiValue::list();
        if (peek() == ']') {
            ++m_pos;
            return true;
        }
        // All named (results) or all plain values, decided by the first.
        const char first = peek();
        // A list that starts with a name byte is read as results, as in [frame={...},frame={...}].
        // Otherwise it is read as bare values, as in ["1","2"], whose entries keep empty names.
        const bool named = first != '"' && first != '{' && first != '[';
        for (;;) {
            MiResult entry;
            if (named) {
                if (!result(entry, depth + 1))
                    return false;
            } else if (!value(entry.value, depth + 1)) {
                return false;
            }
            out.entries().push_back(std::move(entry));
            const char next = peek();
            ++m_pos;
            if (next == ']')
                return true;
            if (next != ',')
                return fail("a list not closed");
        }
    }

    // A c-string as gdb writes it: C escapes, octal escapes for the other
    // control characters, any other byte as it is.
    bool cString(QByteArray& out)
    {
        if (peek() != '"')
            return fail("no string");
        ++m_pos;
        while (!atEnd()) {
            const char c = m_line[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out.append(c);
                continue;
            }
            // A backslash at the very end leaves the string unclosed.
            if (atEnd())
                break;
            const char e = m_line[m_pos++];
            switch (e) {
            case 'n':
                out.append('\n');
                break;
            case 't':
                out.append('\t');
                break;
            case 'r':
                out.append('\r');
                break;
            case 'b':
                out.append('\b');
                break;
            case 'f':
                out.append('\f');
                break;
            case 'v':
                out.append('\v');
                break;
            case 'a':
                out.append('\a');
                break;
            case 'e':
                out.append('\033');
                break;
            default:
                // An octal escape takes up to three digits and keeps the low 8 bits: \101 gives
                // 'A', and \777 gives byte 0xFF.
                if (e >= '0' && e <= '7') {
                    int code = e - '0';
                    for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i)
                        code = code * 8 + (m_line[m_pos++] - '0');
                    out.append(char(code & 0xff));
                } else {
                    out.append(e); // \" \\ \' and anything gdb may add
                }
            }
        }
        return fail("a string not closed");
    }

    QByteArrayView m_line;
    qsizetype m_pos = 0;
    QString m_error;
};

// Declared ahead because writeEntries and writeValue call each other for nested tuples and lists.
void writeValue(QByteArray& out, const MiValue& value);

void writeEntries(QByteArray& out, const std::vector<MiResult>& entries)
{
    bool first = true;
    for (const MiResult& entry : entries) {
        if (!first)
            out.append(',');
        first = false;
        // Entries with empty names, as in value lists, are written without "name=".
        if (!entry.name.isEmpty()) {
            out.append(entry.name);
            out.append('=');
        }
        writeValue(out, entry.value);
    }
}

void writeValue(QByteArray& out, const MiValue& value)
{
    switch (value.kind()) {
    case MiValue::Kind::String:
        out.append(miQuoted(QByteArrayView(value.bytes())));
        return;
    case MiValue::Kind::Tuple:
        out.append('{');
        writeEntries(out, value.entries());
        out.append('}');
        return;
    case MiValue::Kind::List:
        out.append('[');
        writeEntries(out, value.entries());
        out.append(']');
        return;
    }
}

} // namespace

// The factories only set the kind and, optionally, the contents. The parser fills an empty tuple()
// or list() afterwards through entries().
MiValue MiValue::string(QByteArray bytes)
{
    MiValue value;
    value.m_kind = Kind::String;
    value.m_bytes = std::move(bytes);
    return value;
}

MiValue MiValue::tuple()
{
    MiValue value;
    value.m_kind = Kind::Tuple;
    return value;
}

MiValue MiValue::list()
{
    MiValue value;
    value.m_kind = Kind::List;
    return value;
}

MiValue MiValue::tuple(std::vector<MiResult> entries)
{
    MiValue value;
    value.m_kind = Kind::Tuple;
    value.m_entries = std::move(entries);
    return value;
}

MiValue MiValue::list(std::vector<MiResult> entries)
{
    MiValue value;
    value.m_kind = Kind::List;
    value.m_entries = std::move(entries);
    return value;
}

const MiValue* MiValue::field(std::string_view name) const
{
    // Linear search by bytes; the first entry with the name wins, and null means none matched.
    for (const MiResult& entry : m_entries) {
        if (QByteArrayView(entry.name) == QByteArrayView(name.data(), qsizetype(name.size())))
            return &entry.value;
    }
    return nullptr;
}

QString MiValue::text(std::string_view name) const
{
    const MiValue* value = field(name);
    // A missing field gives a null QString.
    return value ? value->text() : QString();
}

int MiValue::number(std::string_view name, int fallback) const
{
    const MiValue* value = field(name);
    // A missing field, a tuple or list, or text that is not an int ("12a", out of range) gives
    // fallback.
    if (!value || !value->isString())
        return fallback;
    bool ok = false;
    const int n = value->bytes().toInt(&ok);
    return ok ? n : fallback;
}

bool operator==(const MiValue& a, const MiValue& b)
{
    // Kind, bytes and entries must all match, and entries are compared element by element by
    // std::vector.
    return a.m_kind == b.m_kind && a.m_bytes == b.m_bytes && a.m_entries == b.m_entries;
}

bool readMiRecord(QByteArrayView line, MiRecord& record, QString* error)
{
    // Dropping one trailing \r lets CRLF line endings parse.
    if (line.endsWith('\r'))
        line.chop(1);
    Reader reader(line);
    if (reader.record(record))
        return true;
    // error may be null when the caller does not want the message.
    if (error)
        *error = reader.error();
    return false;
}

QByteArray writeMiRecord(const MiRecord& record)
{
    QByteArray out;
    switch (record.type) {
    case MiRecord::Type::Prompt:
        // A prompt is always written as "(gdb) " with one trailing space. Stream records carry no
        // token.
        return QByteArrayLiteral("(gdb) ");
    case MiRecord::Type::ConsoleStream:
        return '~' + miQuoted(QByteArrayView(record.stream));
    case MiRecord::Type::TargetStream:
        return '@' + miQuoted(QByteArrayView(record.stream));
    case MiRecord::Type::LogStream:
        return '&' + miQuoted(QByteArrayView(record.stream));
    case MiRecord::Type::Result:
    case MiRecord::Type::ExecAsync:
    case MiRecord::Type::StatusAsync:
    case MiRecord::Type::NotifyAsync:
        break;
    }
    // A negative token is written as no token.
    if (record.token >= 0)
        out.append(QByteArray::number(record.token));
    const char types[] = {'^', '*', '+', '='};
    // Indexes by distance from Result, which requires Result, ExecAsync, StatusAsync and
    // NotifyAsync to be consecutive in that order.
    out.append(types[int(record.type) - int(MiRecord::Type::Result)]);
    out.append(record.className);
    for (const MiResult& entry : record.results.entries()) {
        out.append(',');
        out.append(entry.name);
        out.append('=');
        writeValue(out, entry.value);
    }
    return out;
}

QByteArray miQuoted(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 2);
    out.append('"');
    for (const char c : bytes) {
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\r':
            out.append("\\r");
            break;
        default:
            // Other control bytes and DEL are written as three octal digits, for example byte 27
            // as \033, which cString reads back to the same byte. Bytes from 0x80 up are copied
            // unchanged.
            if ((unsigned char)(c) < 0x20 || c == 0x7f) {
                const auto u = (unsigned char)(c);
                out.append('\\');
                out.append(char('0' + (u >> 6)));
                out.append(char('0' + ((u >> 3) & 7)));
                out.append(char('0' + (u & 7)));
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
    return out;
}
