/*
 * Reads a compiler message file into numbered templates and finds which template a line of
 * compiler output comes from. parse keeps only "name=NNNNN_K_text" entries, skips comments, help
 * blocks and lower-case word entries, and turns the "%" lines that follow an entry into that
 * template's plain-text note. match splits an output line into place, kind word and text, turns
 * each template into fixed pieces and "$n" holes, and matches it with the shortest possible holes,
 * backtracking when needed. Of the templates that fit with the same value in each repeated hole,
 * it keeps the best one by kind and then by length of fixed text.
 */
#include "compile/MessageCatalogue.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A template as fixed pieces and holes: piece i is followed by hole i, the
// last piece by none.
struct TemplateShape {
    // shapeOf always gives one more piece than holes, and matchFrom relies on that when it takes
    // the piece after each hole.
    QStringList pieces;
    QList<int> holes; // the argument number of each hole
};

// Only "$" followed by one digit from 1 to 9 opens a hole, so "$12" is hole 1 followed by the text
// "2", and "$0" or a trailing "$" stay as text. For example, "Identifier not found \"$1\"" gives
// the pieces ["Identifier not found \"", "\""] and the holes [1].
TemplateShape shapeOf(const QString& text)
{
    TemplateShape shape;
    QString piece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'$' && i + 1 < text.size() && text[i + 1].isDigit() && text[i + 1] != u'0') {
            shape.pieces << piece;
            piece.clear();
            shape.holes << text[i + 1].digitValue();
            ++i;
        } else {
            piece += text[i];
        }
    }
    // The final piece, which may be empty, closes the shape.
    shape.pieces << piece;
    return shape;
}

// Matches pieces[index...] against text[from...], the holes taking as
// little as they can; fills `values` with each hole's text.
bool matchFrom(const TemplateShape& shape, qsizetype index, QStringView text, qsizetype from, QStringList& values)
{
    const QString& piece = shape.pieces[index];
    // Once every hole is placed, only the last piece is left, and it must cover the rest of the
    // text exactly.
    if (index == shape.holes.size()) // the last piece ends the text
        return text.size() - from == piece.size() && text.sliced(from) == piece;
    // Every other piece must begin exactly at `from`.
    if (text.sliced(from).left(piece.size()) != piece)
        return false;
    const qsizetype holeStart = from + piece.size();
    const QString& next = shape.pieces[index + 1];
    const bool nextIsLast = index + 1 == shape.holes.size();
    // Hole ends are tried from the shortest, recursing at each place where the next piece begins.
    // For example, pieces ["a ", " b ", ""] against "a x b y b z" give hole 1 "x" and hole 2 "y b
    // z".
    for (qsizetype end = holeStart; end <= text.size(); ++end) {
        // When the next piece is the last one, its position is fixed by the end of the text, so
        // there is only one try.
        if (nextIsLast)
            end = text.size() - next.size(); // the hole takes what the last piece leaves
        // The rest of the text is shorter than the last piece needs.
        if (end < holeStart)
            return false;
        if (text.sliced(end).startsWith(next)) {
            values << text.sliced(holeStart, end - holeStart).toString();
            if (matchFrom(shape, index + 1, text, end, values))
                return true;
            // That split failed further on, so its value is taken back and a longer hole is tried.
            values.removeLast();
        }
        if (nextIsLast)
            return false;
    }
    return false;
}

// Turns the kind word from splitMessageLine into the letter a template stores; an empty word and
// "Info" both give 'I'.
QChar kindLetterOf(const QString& kindWord)
{
    if (kindWord == u"Error")
        return u'E';
    if (kindWord == u"Fatal")
        return u'F';
    if (kindWord == u"Warning")
        return u'W';
    if (kindWord == u"Note")
        return u'N';
    if (kindWord == u"Hint")
        return u'H';
    return u'I';
}

// The note's TeX reduced to text: "\var{-vt}" gives "-vt", list markup goes,
// escaped characters lose their backslash.
QString plainNote(const QStringList& lines)
{
    // The pattern takes only braces with no braces inside, so each pass unwraps the innermost
    // command; for example, "\var{\file{x}}" becomes "\var{x}" and then "x". Three passes unwrap
    // up to three levels.
    static const QRegularExpression command(QStringLiteral(R"(\\[A-Za-z]+\*?\{([^{}]*)\})"));
    // Removes the listed commands where no braced argument follows them.
    static const QRegularExpression bareCommand(QStringLiteral(R"(\\(begin|end|item|var|seeo|see|file|cmd)\b)"));
    QString note;
    for (QString line : lines) {
        if (line.contains(QLatin1String("\\begin{")) || line.contains(QLatin1String("\\end{")))
            continue;
        line.replace(QLatin1String("\\item"), QStringLiteral("-"));
        for (int pass = 0; pass < 3; ++pass)
            line.replace(command, QStringLiteral("\\1"));
        line.remove(bareCommand);
        // For example, "\_" becomes "_" and a doubled backslash becomes one backslash.
        line.replace(QRegularExpression(QStringLiteral(R"(\\([_$#%&{}\\]))")), QStringLiteral("\\1"));
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // A list item ("- ...") starts a new line and any other line joins with a space, so "\item
        // one" and "\item two" give "- one\n- two".
        if (!note.isEmpty())
            note += line.startsWith(u'-') ? u'\n' : u' ';
        note += line;
    }
    return note;
}

} // namespace

MessageLineParts splitMessageLine(const QString& line)
{
    // The place "name(line,column) " comes first when there is one.
    qsizetype start = 0;
    // The lazy ".*?" stops at the first "(digits) " or "(digits,digits) ", so "prog.pas(12,5)
    // Error: Identifier not found" gives the kind "Error" and the text "Identifier not found".
    static const QRegularExpression place(QStringLiteral(R"(^.*?\(\d+(,\d+)?\) )"));
    const QRegularExpressionMatch placed = place.match(line);
    if (placed.hasMatch())
        start = placed.capturedLength();
    static const QRegularExpression kind(QStringLiteral(R"(^(Error|Fatal|Warning|Note|Hint|Info): ?)"));
    const QRegularExpressionMatch kinded = kind.match(line.sliced(start));
    // A line with no known kind word keeps all its text after the place, and its kind stays empty.
    if (!kinded.hasMatch())
        return {QString(), line.sliced(start)};
    return {kinded.captured(1), line.sliced(start + kinded.capturedLength())};
}

MessageCatalogue MessageCatalogue::parse(const QByteArray& bytes)
{
    MessageCatalogue catalogue;
    // Each line has its trailing "\r" removed below, so files with CRLF line ends parse the same
    // way.
    const QString text = TextCodec::decode(bytes).text;
    const QStringList lines = text.split(u'\n');
    static const QRegularExpression entry(QStringLiteral(R"(^([A-Za-z][A-Za-z0-9_]*)=(.*)$)"));
    // For example, "03050_E_Identifier $1" gives the number 3050, the kind "E" and the text
    // "Identifier $1". A kind of several letters keeps only its first letter, after any leading
    // "-".
    static const QRegularExpression field(QStringLiteral(R"(^(\d{5})_(-?[A-Z]{1,3})_(.*)$)"));
    static const QRegularExpression block(QStringLiteral(R"(^\d{5}_\[\s*$)"));
    // Words the compiler prints around its messages ("01019_bytes code"):
    // no kind, in lower case.
    static const QRegularExpression word(QStringLiteral(R"(^\d{5}_[a-z])"));
    // current points into m_templates. It is cleared by closeNote before each append, so it is
    // never used after an append could move the list.
    MessageTemplate* current = nullptr;
    QStringList noteLines;
    const auto closeNote = [&] {
        if (current)
            current->note = plainNote(noteLines);
        noteLines.clear();
        current = nullptr;
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // "%" lines belong to the template just read; when there is no such template they are
        // dropped.
        if (line.startsWith(u'%')) {
            if (current)
                noteLines << line.mid(1);
            continue;
        }
        // Comments, blank lines and lines that are not entries do not close a note, so a note can
        // run past them.
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch named = entry.match(line);
        if (!named.hasMatch())
            continue;
        // Every entry closes the note before it, including help blocks and entries that are
        // skipped.
        closeNote();
        const QString value = named.captured(2);
        if (block.match(value).hasMatch()) {
            // Help text, up to a line that is "]" alone (or the end of a cut file).
            while (index + 1 < lines.size() && lines[index + 1].trimmed() != u"]")
                ++index;
            // Steps over the "]" line, or past the end of a file with no closing line.
            ++index;
            continue;
        }
        const QRegularExpressionMatch fields = field.match(value);
        // Lower-case word entries are neither kept nor counted as skipped.
        if (!fields.hasMatch() && word.match(value).hasMatch())
            continue;
        if (!fields.hasMatch()) {
            // Counts the entries whose value fits none of the known forms.
            ++catalogue.m_skipped;
            continue;
        }
        const QString kind = fields.captured(2);
        catalogue.m_templates.append({named.captured(1), fields.captured(1).toInt(),
                                      kind.at(kind.startsWith(u'-') ? 1 : 0), fields.captured(3), QString()});
        current = &catalogue.m_templates.last();
    }
    // Closes the note of the last template in the file.
    closeNote();
    return catalogue;
}

MessageCatalogue MessageCatalogue::load(const QString& path)
{
    QFile file(path);
    // An empty path or an unreadable file gives an empty catalogue, with the reason kept in
    // m_error.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        MessageCatalogue empty;
        empty.m_error = path.isEmpty() ? QStringLiteral("no message file") : file.errorString();
        return empty;
    }
    return parse(file.readAll());
}

QString MessageCatalogue::locate(const Toolchain& toolchain)
{
    // "<libDir>fpc/<version>/units/<target>/": the message folder is beside "units".
    QDir dir(toolchain.unitRoot);
    // An empty unit root, or one with fewer than two parent folders, gives an empty path, and so
    // does a missing file.
    if (toolchain.unitRoot.isEmpty() || !dir.cdUp() || !dir.cdUp())
        return {};
    const QString path = dir.filePath(QStringLiteral("msg/errore.msg"));
    return QFile::exists(path) ? path : QString();
}

const MessageTemplate* MessageCatalogue::byNumber(int number) const
{
    // A linear search that returns the first template with that number.
    for (const MessageTemplate& entry : m_templates) {
        if (entry.number == number)
            return &entry;
    }
    return nullptr;
}

std::optional<MessageMatch> MessageCatalogue::match(const QString& line) const
{
    const MessageLineParts parts = splitMessageLine(line);
    const QChar kind = kindLetterOf(parts.kindWord);
    std::optional<MessageMatch> best;
    int bestScore = -1;
    int fitted = 0;
    for (const MessageTemplate& entry : m_templates) {
        const TemplateShape shape = shapeOf(entry.text);
        // A template that is all holes ("$1") says nothing of the message.
        const QString fixedText = shape.pieces.join(QString());
        // For example, "$1" and "$1: $2" have no letters in their fixed text, so they would fit
        // almost any line.
        if (std::count_if(fixedText.cbegin(), fixedText.cend(), [](QChar c) { return c.isLetter(); }) < 3)
            continue;
        QStringList values;
        if (!matchFrom(shape, 0, parts.text, 0, values))
            continue;
        // A hole that stands twice ("$1 ... $1") holds one value.
        QStringList arguments;
        QList<bool> given;
        bool consistent = true;
        // Arguments are stored by hole number, not by order of appearance, so "$2 of $1" still
        // gives argument 1 first; a number that no hole uses stays an empty string.
        for (qsizetype hole = 0; hole < shape.holes.size() && consistent; ++hole) {
            const int number = shape.holes[hole];
            while (arguments.size() < number) {
                arguments << QString();
                given << false;
            }
            consistent = !given[number - 1] || arguments[number - 1] == values[hole];
            arguments[number - 1] = values[hole];
            given[number - 1] = true;
        }
        if (!consistent)
            continue;
        // Counts every template that fits consistently, whatever its score.
        ++fitted;
        // The line's kind first, then the most fixed text.
        const int fixed = int(fixedText.size());
        // A matching kind adds 1048576, which outweighs any fixed text shorter than that. For
        // example, a template of kind E with 20 fixed characters scores 1048596 and beats a kind W
        // template with 40, which scores 40.
        const int score = (entry.kind == kind ? 1 << 20 : 0) + fixed;
        // On a tie the earlier template in the file stays.
        if (score <= bestScore)
            continue;
        bestScore = score;
        best = MessageMatch{&entry, arguments, 0};
    }
    if (best)
        best->otherCandidates = fitted - 1;
    return best;
}
