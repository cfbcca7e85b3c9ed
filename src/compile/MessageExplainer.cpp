/*
 * Explains a captured compiler message line to a learner. `explain` reads the line back to its
 * catalogue template, then takes the explanation from the `ExplainedMessages` table or, failing
 * that, from the template's English note. For four message numbers it also reads the source with
 * the Pascal tokenizer and block scanner to build a hint, the place of the real cause, or file
 * offers. The helpers share no state: each call re-tokenizes the bytes it is given, so a style at
 * index i always describes byte i of the same buffer.
 */
#include "compile/MessageExplainer.h"

#include "i18n/TextTable.h"
#include "pascal/CompletionWords.h"
#include "pascal/PascalBlocks.h"
#include "pascal/PascalTokenizer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Ties a message number to the text-table key of its learner's explanation; `explain` scans the
// table linearly and takes the first row with the number.
struct Explained {
    int number;
    MessageKey key;
};

// One row per message a learner meets often; a message without a row shows
// the message file's note.
constexpr Explained ExplainedMessages[] = {
    {2000, {"explication", "m2000"}},   {2001, {"explication", "m2001"}}, {2002, {"explication", "m2002"}},
    {2003, {"explication", "m2003"}},   {2042, {"explication", "m2042"}}, {3026, {"explication", "m3026"}},
    {3069, {"explication", "m3069"}},   {3162, {"explication", "m3162"}}, {3203, {"explication", "m3203"}},
    {4001, {"explication", "m4001"}},   {4002, {"explication", "m4002"}}, {4004, {"explication", "m4004"}},
    {4025, {"explication", "m4025"}},   {4032, {"explication", "m4032"}}, {5000, {"explication", "m5000"}},
    {5002, {"explication", "m5002"}},   {5005, {"explication", "m5005"}}, {5007, {"explication", "m5007"}},
    {5009, {"explication", "m5009"}},   {5024, {"explication", "m5024"}}, {5033, {"explication", "m5033"}},
    {5036, {"explication", "m5037"}},   {5037, {"explication", "m5037"}}, {10022, {"explication", "m10022"}},
    {10026, {"explication", "m10026"}},
};

// Routines and types of the standard units a learner calls most, for the
// "did you mean" of an identifier not found.
const QStringList& standardNames()
{
    // Built once on first call; the entries are compared after `toLower`, so their own case does
    // not matter.
    static const QStringList names = {
        QStringLiteral("abs"),       QStringLiteral("append"),  QStringLiteral("assign"),   QStringLiteral("boolean"),
        QStringLiteral("break"),     QStringLiteral("byte"),    QStringLiteral("char"),     QStringLiteral("chr"),
        QStringLiteral("close"),     QStringLiteral("concat"),  QStringLiteral("continue"), QStringLiteral("copy"),
        QStringLiteral("cos"),       QStringLiteral("dec"),     QStringLiteral("delete"),   QStringLiteral("dispose"),
        QStringLiteral("double"),    QStringLiteral("eof"),     QStringLiteral("eoln"),     QStringLiteral("exit"),
        QStringLiteral("exp"),       QStringLiteral("false"),   QStringLiteral("frac"),     QStringLiteral("halt"),
        QStringLiteral("high"),      QStringLiteral("inc"),     QStringLiteral("insert"),   QStringLiteral("int64"),
        QStringLiteral("integer"),   QStringLiteral("length"),  QStringLiteral("ln"),       QStringLiteral("longint"),
        QStringLiteral("low"),       QStringLiteral("new"),     QStringLiteral("odd"),      QStringLiteral("ord"),
        QStringLiteral("pi"),        QStringLiteral("pos"),     QStringLiteral("pred"),     QStringLiteral("random"),
        QStringLiteral("randomize"), QStringLiteral("read"),    QStringLiteral("readln"),   QStringLiteral("real"),
        QStringLiteral("reset"),     QStringLiteral("rewrite"), QStringLiteral("round"),    QStringLiteral("setlength"),
        QStringLiteral("sin"),       QStringLiteral("sizeof"),  QStringLiteral("sqr"),      QStringLiteral("sqrt"),
        QStringLiteral("str"),       QStringLiteral("string"),  QStringLiteral("succ"),     QStringLiteral("text"),
        QStringLiteral("true"),      QStringLiteral("trunc"),   QStringLiteral("upcase"),   QStringLiteral("val"),
        QStringLiteral("word"),      QStringLiteral("write"),   QStringLiteral("writeln"),
    };
    return names;
}

// Edits between `a` and `b` (both lower case): a letter changed, added or
// removed, or two neighbours swapped, each one.
int editDistance(const QString& a, const QString& b)
{
    // Fills an (n+1)×(m+1) table where d[i][j] is the edits between the first i letters of `a` and
    // the first j of `b`. Row and column 0 are pure insertions or deletions. The result is in the
    // last cell.
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<std::vector<int>> d(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbours costs one edit instead of two substitutions. For "ab"
            // against "ba", substitutions alone give 2, but d[0][0]+1 gives 1, so "wirteln" is one
            // edit from "writeln".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// One style byte per source byte, starting in plain code, so callers can index `styles` with the
// same byte offsets they use in `source`.
std::vector<unsigned char> stylesOf(const QByteArray& source)
{
    std::vector<unsigned char> styles(std::size_t(source.size()));
    PascalTokenizer::style(std::string_view(source.constData(), std::size_t(source.size())),
                           PascalTokenizer::State::Code, styles.data());
    return styles;
}

// Styles that hold no token of the program itself; the backward and line scans step over them.
bool isBlankOrComment(unsigned char style)
{
    switch (style) {
    case PascalTokenizer::Default:
    case PascalTokenizer::CommentBrace:
    case PascalTokenizer::CommentParen:
    case PascalTokenizer::CommentLine:
    case PascalTokenizer::DirectiveBrace:
    case PascalTokenizer::DirectiveParen:
        return true;
    default:
        return false;
    }
}

// Byte offset of each line start in `source`.
QList<qsizetype> lineStarts(const QByteArray& source)
{
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == '\n')
            starts << i + 1;
    }
    return starts;
}

MessageTarget targetAt(const QList<qsizetype>& starts, qsizetype offset)
{
    const auto next = std::upper_bound(starts.cbegin(), starts.cend(), offset);
    const qsizetype line = next - starts.cbegin();
    return {int(line), int(offset - starts[line - 1] + 1)};
}

// Spaces and tabs each count one, with no tab width. Only the comparison between two lines uses
// this count.
int indentationOf(const QByteArray& line)
{
    int count = 0;
    while (count < line.size() && (line[count] == ' ' || line[count] == '\t'))
        ++count;
    return count;
}

// Replaces every "%s" in the translated text, not only the first.
QString withArgument(QString text, const QString& argument)
{
    return text.replace(QLatin1String("%s"), argument);
}

// A unit name the compiler could look up as a file: letters, digits, "_"
// and the dots of a dotted name, starting with a letter or "_".
bool isFileableUnitName(const QString& name)
{
    // Compiled once. A leading digit, a space or a path separator makes the name unfit, and
    // `unitOffers` then offers nothing.
    static const QRegularExpression identifier(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z_][A-Za-z0-9_]*)*$)"));
    return identifier.match(name).hasMatch();
}

// An empty folder stays empty, so `unitOffers` can skip it instead of listing the root "/".
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

namespace MessageExplainer {

// Numbers come out in table order, duplicates included if the table had any.
QList<int> explainedNumbers()
{
    QList<int> numbers;
    for (const Explained& row : ExplainedMessages)
        numbers << row.number;
    return numbers;
}

QString nearestIdentifier(const QString& word, const QByteArray& source)
{
    const QString wanted = word.toLower();
    // A word of up to four letters may be one edit away, a longer one two. `bestDistance` starts
    // just above that bound, so a name is taken only when it lies within it. "wrte" accepts
    // "write" at distance 1.
    const int allowed = wanted.size() <= 4 ? 1 : 2;
    QString best;
    int bestDistance = allowed + 1;
    const auto consider = [&](const QStringList& names) {
        for (const QString& name : names) {
            const QString lower = name.toLower();
            // The word itself, in any case, is skipped: it may well appear in the source, and it
            // is the name the compiler could not find.
            if (lower == wanted)
                continue;
            const int distance = editDistance(wanted, lower);
            // Strict '<' keeps the first name on a tie, which is why the source's words are
            // considered before the standard names.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = name;
            }
        }
    };
    // The source's own words first: on a tie they stay.
    consider(CompletionWords::identifiers(std::string_view(source.constData(), std::size_t(source.size())),
                                          CompletionWords::Syntax::Pascal));
    consider(standardNames());
    return best;
}

std::optional<MessageTarget> semicolonBeforeElse(const QByteArray& source, MessageTarget elseAt)
{
    const QList<qsizetype> starts = lineStarts(source);
    // A line outside the source gives no cause instead of indexing past `starts`.
    if (elseAt.line < 1 || elseAt.line > starts.size())
        return std::nullopt;
    const std::vector<unsigned char> styles = stylesOf(source);
    // The end includes the line's '\n', so an "else" that ends the line is still checked.
    const qsizetype lineEnd = elseAt.line < starts.size() ? starts[elseAt.line] : source.size();
    // The "else" at the column, or the first on the line after it.
    qsizetype at = starts[elseAt.line - 1] + std::max(0, elseAt.column - 1);
    for (; at + 4 <= lineEnd; ++at) {
        // The byte after the four letters must not be keyword-styled too, so that a longer keyword
        // beginning with these letters is not taken for "else".
        if (styles[std::size_t(at)] == PascalTokenizer::Keyword && source.mid(at, 4).toLower() == "else"
            && (at + 4 >= source.size() || styles[std::size_t(at + 4)] != PascalTokenizer::Keyword))
            break;
    }
    // No "else" from the column to the line's end means no cause.
    if (at + 4 > lineEnd)
        return std::nullopt;
    // Walks back over blanks, comments and directives. Only an operator-styled ';' as the first
    // real token counts; any other token, or reaching the file start, gives nothing.
    for (qsizetype before = at - 1; before >= 0; --before) {
        if (isBlankOrComment(styles[std::size_t(before)]))
            continue;
        if (source[before] == ';' && styles[std::size_t(before)] == PascalTokenizer::Operator)
            return targetAt(starts, before);
        return std::nullopt;
    }
    return std::nullopt;
}

bool looksLikeEqualsAssignment(const QByteArray& lineText)
{
    // Styles come from the line alone, so a comment or string opened on an earlier line is not
    // known here.
    const std::vector<unsigned char> styles = stylesOf(lineText);
    // The code alone: comments, strings and directives become blanks.
    QByteArray code = lineText;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const unsigned char style = styles[std::size_t(i)];
        if (isBlankOrComment(style) || style == PascalTokenizer::String || style == PascalTokenizer::UnclosedString
            || style == PascalTokenizer::Character)
            code[i] = ' ';
    }
    // Any real ":=" on the line means the assignment is already written correctly.
    if (code.contains(":="))
        return false;
    // A variable (with fields, indexes and dereferences), "=", then a value.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*[A-Za-z_][A-Za-z0-9_]*(\s*(\.\s*[A-Za-z_][A-Za-z0-9_]*|\[[^\]]*\]|\^))*\s*=[^=<>])"));
    const QRegularExpressionMatch match = shape.match(QString::fromUtf8(code));
    if (!match.hasMatch())
        return false;
    // The first run of identifier characters; a keyword such as "if" in "if a = b then" shows that
    // the "=" is a comparison.
    const QString first = QString::fromUtf8(code).trimmed().section(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")),
                                                                    0, 0);
    return !PascalTokenizer::isKeyword(first.toLower().toStdString());
}

std::optional<MessageTarget> blockLeftOpen(const QByteArray& source, int endLine)
{
    const QList<qsizetype> starts = lineStarts(source);
    const std::vector<unsigned char> styles = stylesOf(source);
    struct Open {
        int line;
        qsizetype offset;
    };
    std::vector<Open> open;
    std::optional<MessageTarget> mismatched;
    PascalBlocks::State state;
    for (int line = 1; line <= std::min(endLine, int(starts.size())); ++line) {
        const qsizetype start = starts[line - 1];
        const qsizetype end = line < starts.size() ? starts[line] : source.size();
        const QByteArray text = source.mid(start, end - start);
        std::vector<PascalBlocks::Token> tokens;
        state = PascalBlocks::scanLine(std::string_view(text.constData(), std::size_t(text.size())),
                                       styles.data() + start, state, &tokens)
                    .end;
        for (const PascalBlocks::Token& token : tokens) {
            if (token.effect == PascalBlocks::Effect::Open) {
                open.push_back({line, start + token.offset});
            } else if (token.effect == PascalBlocks::Effect::Close && !open.empty()) {
                const Open opener = open.back();
                open.pop_back();
                // Only the opener line's indentation is needed, so 64 bytes are read; an indent
                // longer than that counts as 64.
                const QByteArray openerLine = source.mid(starts[opener.line - 1], 64);
                if (!mismatched && indentationOf(text) < indentationOf(openerLine))
                    mismatched = targetAt(starts, opener.offset);
            }
        }
    }
    if (mismatched)
        return mismatched;
    // Without an indentation mismatch, the outermost block still open is reported.
    if (!open.empty())
        return targetAt(starts, open.front().offset);
    return std::nullopt;
}

QList<UnitOffer> unitOffers(const QString& unitName, const UnitSearch& search)
{
    QList<UnitOffer> offers;
    if (!isFileableUnitName(unitName))
        return offers;
    const QString wanted = unitName.toLower();
    // Folders the compiler searched: a file there with the right name in
    // lower case would have been found.
    QStringList searched{withSlash(QDir::cleanPath(search.sourceDir))};
    for (const QString& entry : search.unitPath.split(u';', Qt::SkipEmptyParts)) {
        if (!entry.contains(u'*'))
            searched << withSlash(QDir::cleanPath(entry.trimmed()));
    }
    QStringList folders = searched;
    for (const QString& folder : search.documentDirs)
        folders << withSlash(QDir::cleanPath(folder));
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        // Files are matched on the base name with case ignored and on the suffix pas, pp or p, so
        // "Outils.PAS" fits the unit "outils".
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Readable);
        for (const QString& name : names) {
            const QFileInfo info(name);
            const QString suffix = info.suffix().toLower();
            if (info.completeBaseName().toLower() != wanted || (suffix != u"pas" && suffix != u"pp" && suffix != u"p"))
                continue;
            // The name the compiler looks for is all lower case, suffix included. A Rename offer
            // is made only when the file differs from it and no file of that exact name already
            // exists beside it.
            const QString expected = wanted + u'.' + info.suffix().toLower();
            if (name != expected && !QFileInfo::exists(folder + expected))
                offers << UnitOffer{UnitOffer::Kind::Rename, folder + name, expected};
            // An AddUnitPath offer is only for folders the compiler did not search: the open
            // documents' folders outside the unit path.
            if (!searched.contains(folder))
                offers << UnitOffer{UnitOffer::Kind::AddUnitPath, folder, QString()};
        }
    }
    // One offer of each kind per place.
    QList<UnitOffer> unique;
    // Several matching files in one folder repeat the same AddUnitPath offer; the first of each
    // equal offer is kept, in folder order.
    for (const UnitOffer& offer : offers) {
        if (!unique.contains(offer))
            unique << offer;
    }
    return unique;
}

MessageHelp explain(const MessageCatalogue& catalogue, const QString& line, const MessageSource& source,
                    const UnitSearch& units, const TextTable& texts)
{
    MessageHelp help;
    const std::optional<MessageMatch> match = catalogue.match(line);
    // An unmatched line gives help with number 0, which `isEmpty` reports.
    if (!match)
        return help;
    help.number = match->entry->number;
    const auto row = std::find_if(std::cbegin(ExplainedMessages), std::cend(ExplainedMessages),
                                  [&](const Explained& explained) { return explained.number == help.number; });
    if (row != std::cend(ExplainedMessages)) {
        help.explanation = texts.value(row->key);
    } else if (!match->entry->note.isEmpty()) {
        // The note is shown after a translated label, and `englishNote` tells the caller that the
        // text is not in the user's language.
        help.explanation = texts.value({"explication", "note_anglais"}) + u' ' + match->entry->note;
        help.englishNote = true;
    }

    // A missing argument reads as empty, so a template with fewer "$n" than expected falls through
    // the checks below.
    const auto argument = [&](int index) {
        return index < match->arguments.size() ? match->arguments[index] : QString();
    };
    // The place the compiler names, in the editor's columns.
    const QStringList lines = QString::fromUtf8(source.utf8).split(u'\n');
    std::optional<MessageTarget> place;
    // Reads "(line,column) " after the file name. A line number outside the document leaves no
    // place, so the checks that need one are skipped.
    static const QRegularExpression placed(QStringLiteral(R"(^[^(]*\((\d+),(\d+)\) )"));
    const QRegularExpressionMatch where = placed.match(line);
    if (where.hasMatch()) {
        const int lineNumber = where.captured(1).toInt();
        const int column = where.captured(2).toInt();
        if (lineNumber >= 1 && lineNumber <= lines.size())
            place = MessageTarget{lineNumber,
                                  editorByteColumn(lines[lineNumber - 1], column, lineNumber, source.encoding)};
    }

    switch (help.number) {
    case 5000: {
        const QString nearest = nearestIdentifier(argument(0), source.utf8);
        if (!nearest.isEmpty())
            help.hint = withArgument(texts.value({"explication", "vouliez"}), nearest);
        break;
    }
    case 2003:
        if (!place)
            break;
        // The second argument names what the compiler found: "ELSE" leads to the ';' before it,
        // and "." to the block left open before the final "end.".
        if (argument(1) == u"ELSE") {
            help.cause = semicolonBeforeElse(source.utf8, *place);
            if (help.cause)
                help.hint = withArgument(texts.value({"explication", "point_virgule"}),
                                         QString::number(help.cause->line));
        } else if (argument(1) == u".") {
            help.cause = blockLeftOpen(source.utf8, place->line);
            if (help.cause)
                help.hint = withArgument(texts.value({"explication", "bloc_ouvert"}),
                                         QString::number(help.cause->line));
        }
        break;
    case 3203:
        // `place` holds only line numbers already checked against `lines`, so the index is valid.
        if (place && looksLikeEqualsAssignment(lines[place->line - 1].toUtf8()))
            help.hint = texts.value({"explication", "egal"});
        break;
    case 10022:
        // Unit not found: the offers need no place in the source, only the unit's name and the
        // search folders.
        help.offers = unitOffers(argument(0), units);
        break;
    default:
        break;
    }
    return help;
}

} // namespace MessageExplainer
