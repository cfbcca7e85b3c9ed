/*
 * Holds the built-in template table as text, splits a table's text into Template entries, and
 * expands the word before the caret into the matching template. parse starts a new template at
 * each valid "[word]" heading and collects the lines that follow as its body until the next
 * heading. expand looks up the word that ends at the caret and builds the replacement text. That
 * text has the body's later lines indented like the caret's line, line breaks like the text's own,
 * and the first "|" turned into the caret position. Both functions compare words without regard to
 * case.
 */
#include "pascal/CodeTemplates.h"

#include <QStringList>

namespace CodeTemplates {

namespace {

// ASCII letters, digits and "_" only; bytes 0x80 and up never count, so a UTF-8 letter ends a
// word.
bool isWordByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// clang-format off
constexpr const char* BuiltIn =
    "Code templates: Ctrl+J replaces the word before the caret by the text of\n"
    "its template. A template starts with a line \"[word]\"; its text runs to\n"
    "the next such line, and \"|\" marks where the caret goes. Lines before the\n"
    "first template, like these, are comments.\n"
    "\n"
    "[for]\n"
    "for | := 1 to  do\n"
    "begin\n"
    "  \n"
    "end;\n"
    "[if]\n"
    "if | then\n"
    "begin\n"
    "  \n"
    "end;\n"
    "[ife]\n"
    "if | then\n"
    "begin\n"
    "  \n"
    "end\n"
    "else\n"
    "begin\n"
    "  \n"
    "end;\n"
    "[while]\n"
    "while | do\n"
    "begin\n"
    "  \n"
    "end;\n"
    "[repeat]\n"
    "repeat\n"
    "  |\n"
    "until ;\n"
    "[case]\n"
    "case | of\n"
    "  1: ;\n"
    "else\n"
    "  ;\n"
    "end;\n"
    "[proc]\n"
    "procedure |;\n"
    "begin\n"
    "  \n"
    "end;\n"
    "[func]\n"
    "function |: Integer;\n"
    "begin\n"
    "  Result := 0;\n"
    "end;\n"
    "[rec]\n"
    "| = record\n"
    "  \n"
    "end;\n"
    "[try]\n"
    "try\n"
    "  |\n"
    "finally\n"
    "  \n"
    "end;\n"
    "[prog]\n"
    "program |;\n"
    "\n"
    "begin\n"
    "  \n"
    "end.\n";
// clang-format on

} // namespace

QString builtInTable()
{
    return QString::fromUtf8(BuiltIn);
}

QList<Template> parse(const QString& table)
{
    QList<Template> templates;
    QStringList lines = table.split(QLatin1Char('\n'));
    // Points at the template whose body lines are being gathered; it is set again right after each
    // removeAt and append, so it never points at a removed entry when used.
    Template* current = nullptr;
    QStringList body;
    // Closes the template being gathered: trailing lines that are empty or only blanks are
    // dropped, so the blank line before the next heading is not part of the text. Does nothing
    // before the first heading.
    auto finish = [&] {
        if (!current)
            return;
        while (!body.isEmpty() && body.last().trimmed().isEmpty())
            body.removeLast();
        current->text = body.join(QLatin1Char('\n'));
        body.clear();
    };
    for (QString line : lines) {
        // A table saved with "\r\n" still has a "\r" on each line after splitting on "\n".
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A heading needs at least one character between the brackets, so "[]" is ordinary text;
        // blanks around the line are allowed.
        if (trimmed.size() > 2 && trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString word = trimmed.mid(1, trimmed.size() - 2).trimmed();
            bool valid = !word.isEmpty();
            // Only ASCII word characters: "[my word]" is not a heading and becomes a body line of
            // the current template, or commentary before the first.
            for (const QChar c : word)
                valid = valid && c.unicode() < 0x80 && isWordByte(uchar(c.unicode()));
            if (valid) {
                finish();
                qsizetype existing = -1;
                // A repeated word, compared without case, drops the earlier template, and the new
                // one goes to the end of the list.
                for (qsizetype i = 0; i < templates.size(); ++i)
                    if (templates[i].word.compare(word, Qt::CaseInsensitive) == 0)
                        existing = i;
                if (existing >= 0)
                    templates.removeAt(existing);
                templates.append(Template{word, {}});
                current = &templates.last();
                continue;
            }
        }
        // Lines before the first heading are commentary and are dropped.
        if (current)
            body << line;
    }
    finish();
    return templates;
}

std::optional<Expansion> expand(const QList<Template>& templates, std::string_view text, qsizetype caret)
{
    if (caret < 0 || caret > qsizetype(text.size()))
        return std::nullopt;
    // Walks back over word bytes: with text "  if" and caret 4, start stops at 2 and the word is
    // "if".
    qsizetype start = caret;
    while (start > 0 && isWordByte(static_cast<unsigned char>(text[std::size_t(start - 1)])))
        --start;
    // The byte before the caret is not a word byte, for example a blank.
    if (start == caret)
        return std::nullopt;
    // A word that goes on past the caret is not the one typed.
    if (caret < qsizetype(text.size()) && isWordByte(static_cast<unsigned char>(text[std::size_t(caret)])))
        return std::nullopt;
    // Word bytes are ASCII, so Latin-1 reads them exactly.
    const QString word = QString::fromLatin1(text.data() + start, caret - start);
    const Template* found = nullptr;
    for (const Template& candidate : templates)
        if (candidate.word.compare(word, Qt::CaseInsensitive) == 0)
            found = &candidate;
    if (!found)
        return std::nullopt;

    // The indentation is the run of blanks and tabs at the start of the caret's line, up to the
    // word at most.
    qsizetype lineStart = start;
    while (lineStart > 0 && text[std::size_t(lineStart - 1)] != '\n')
        --lineStart;
    qsizetype indentEnd = lineStart;
    while (indentEnd < start && (text[std::size_t(indentEnd)] == ' ' || text[std::size_t(indentEnd)] == '\t'))
        ++indentEnd;
    const QByteArray indent(text.data() + lineStart, indentEnd - lineStart);
    // The line break the text already uses.
    const QByteArray lineBreak = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";

    // The body goes back to UTF-8 bytes, so sizes of `out` are byte offsets, like `caret` in
    // `text`.
    QByteArray body = found->text.toUtf8();
    QByteArray out;
    qsizetype caretInText = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // Only the first "|" marks the caret and is dropped; any later one is copied as text.
        if (c == '|' && caretInText < 0) {
            caretInText = out.size();
        } else if (c == '\n') {
            // Each later template line starts with the text's line break and the indent: with an
            // indent of two blanks, "begin\nend;" becomes "begin\n  end;". The first line needs no
            // indent because it replaces the word in place.
            out += lineBreak;
            // Blank lines of the template stay empty.
            if (i + 1 < body.size() && body[i + 1] != '\n')
                out += indent;
        } else {
            out += c;
        }
    }
    // A template without "|" leaves the caret after the inserted text.
    if (caretInText < 0)
        caretInText = out.size();
    Expansion expansion;
    // Only the word [start, caret) is replaced; the indentation before it stays.
    expansion.change = TextChange{TextRange{start, caret}, out};
    // caretInText counts bytes of `out`, including inserted indents and line breaks, so it adds to
    // start directly.
    expansion.caret = start + caretInText;
    return expansion;
}

} // namespace CodeTemplates
