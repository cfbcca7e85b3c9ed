#include "documents/PascalLexer.h"

#include "documents/ColourScheme.h"
#include "pascal/PascalTokenizer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Where styling may resume within the line starting at `lineStart`, whose
// bytes before `styledEnd` kept their styles: the last of those bytes styled
// Default, else the line's start. Only blanks and bytes that start no token
// are styled Default, and only when scanned as code (comments, strings and asm
// blocks style theirs otherwise); the token before such a byte ended at or
// before it without looking beyond it, and scanning from it as code gives the
// styles that scanning the whole line gives from there. So typing in a long
// line restyles from the token typed in, not from the line's start. Looked
// for no further back than this.
constexpr long ResumeSearchLength = 4096;

long resumePosition(QsciScintilla& editor, long lineStart, long styledEnd)
{
    const long limit = std::max(lineStart, styledEnd - ResumeSearchLength);
    for (long position = styledEnd - 1; position > limit; --position) {
        if (editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position))
            == PascalTokenizer::Default)
            return position;
    }
    return lineStart;
}

} // namespace

PascalLexer::PascalLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
    const StyleLook& plain = ColourScheme::Plain;
    setDefaultFont(ColourScheme::fontOf(plain));
    setDefaultColor(QColor(plain.foreground));
    setDefaultPaper(QColor(ColourScheme::Paper));
}

const char* PascalLexer::language() const
{
    return "Pascal";
}

QString PascalLexer::description(int style) const
{
    // A style the editor sets up is one with a description.
    switch (style) {
    case PascalTokenizer::Default:
        return QStringLiteral("Default");
    case PascalTokenizer::Identifier:
        return QStringLiteral("Identifier");
    case PascalTokenizer::CommentBrace:
        return QStringLiteral("{ } comment");
    case PascalTokenizer::CommentParen:
        return QStringLiteral("(* *) comment");
    case PascalTokenizer::CommentLine:
        return QStringLiteral("// comment");
    case PascalTokenizer::DirectiveBrace:
        return QStringLiteral("{$ } directive");
    case PascalTokenizer::DirectiveParen:
        return QStringLiteral("(*$ *) directive");
    case PascalTokenizer::Number:
        return QStringLiteral("Number");
    case PascalTokenizer::HexNumber:
        return QStringLiteral("Hexadecimal number");
    case PascalTokenizer::FloatNumber:
        return QStringLiteral("Floating-point number");
    case PascalTokenizer::Keyword:
        return QStringLiteral("Keyword");
    case PascalTokenizer::String:
        return QStringLiteral("String");
    case PascalTokenizer::Character:
        return QStringLiteral("Character");
    case PascalTokenizer::UnclosedString:
        return QStringLiteral("Unclosed string");
    case PascalTokenizer::Operator:
        return QStringLiteral("Operator");
    case PascalTokenizer::Asm:
        return QStringLiteral("Assembler");
    case PascalTokenizer::AsmCommentBrace:
        return QStringLiteral("{ } comment in assembler");
    case PascalTokenizer::AsmCommentParen:
        return QStringLiteral("(* *) comment in assembler");
    default:
        return QString();
    }
}

QColor PascalLexer::defaultColor(int style) const
{
    return QColor(ColourScheme::lookOf(ColourScheme::PascalLooks, style).foreground);
}

QFont PascalLexer::defaultFont(int style) const
{
    return ColourScheme::fontOf(ColourScheme::lookOf(ColourScheme::PascalLooks, style));
}

QColor PascalLexer::defaultPaper(int) const
{
    return QColor(ColourScheme::Paper);
}

namespace {

bool startsInComment(PascalTokenizer::State state)
{
    return state == PascalTokenizer::State::InCommentBrace || state == PascalTokenizer::State::InCommentParen;
}

// The end of the line that starts at `from` in `text`, its break included.
std::size_t lineEnd(const char* text, std::size_t from, std::size_t size)
{
    const void* found = std::memchr(text + from, '\n', size - from);
    const std::size_t newline = found ? std::size_t(static_cast<const char*>(found) - text) : size;
    // A lone CR ends a line too; the search for it stops at the LF.
    const void* cr = std::memchr(text + from, '\r', newline - from);
    if (cr) {
        const std::size_t at = std::size_t(static_cast<const char*>(cr) - text);
        return at + 1 < size && text[at + 1] == '\n' ? at + 2 : at + 1;
    }
    return found ? newline + 1 : size;
}

} // namespace

void PascalLexer::styleText(int start, int end)
{
    using Sci = QsciScintillaBase;
    QsciScintilla* scintilla = editor();
    if (!scintilla || end <= start)
        return;
    // The editor asks from a line start; make sure of it, since the state is
    // only known there. The range ends at a line's end, so that every line
    // is read whole.
    const int firstLine = int(scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, start));
    start = int(scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine));
    const int endLine = int(scintilla->SendScintilla(Sci::SCI_LINEFROMPOSITION, end));
    if (scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, endLine) != end)
        end = int(scintilla->SendScintilla(Sci::SCI_POSITIONFROMLINE, endLine + 1));
    const int lineCount = int(scintilla->SendScintilla(Sci::SCI_GETLINECOUNT));
    if (endLine + 1 >= lineCount)
        end = int(scintilla->SendScintilla(Sci::SCI_GETLENGTH));
    if (end <= start)
        return;

    // The state at the first line's start.
    PascalTokenizer::State lineState = PascalTokenizer::State::Code;
    if (start > 0)
        lineState = PascalTokenizer::stateAfterLineBreakStyled(
            static_cast<unsigned char>(scintilla->SendScintilla(Sci::SCI_GETSTYLEAT, start - 1)));
    // The editor is given styles from the resume point on; the bytes before
    // it keep theirs, which the scan from the line's start gives again (the
    // block structure needs them, and the editor hands its styles out one
    // byte at a time).
    const long styledEnd = std::min<long>(end, scintilla->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    const int styleFrom = int(resumePosition(*scintilla, start, styledEnd));

    const int length = end - start;
    const int kept = styleFrom - start;
    // A pointer into the editor's buffer that stays valid until the next
    // change; unlike the whole-text pointer it does not move the gap unless
    // the range straddles it.
    const auto* text = reinterpret_cast<const char*>(
        scintilla->SendScintilla(Sci::SCI_GETRANGEPOINTER, start, long(length)));
    if (!text)
        return;
    const std::unique_ptr<unsigned char[]> styles(new unsigned char[std::size_t(length)]);
    PascalTokenizer::style({text, std::size_t(length)}, lineState, styles.get());

    // The block structure, line by line, from the state kept for the first.
    // Entries up to the line after the last one styled: a large file's
    // table grows as it is styled, not all at once on its first screen.
    if (const std::size_t needed = std::min<std::size_t>(lineCount, endLine + 1) + 1; m_lines.size() < needed)
        m_lines.resize(needed);
    PascalBlocks::State blocks = firstLine > 0 ? m_lines[std::size_t(firstLine)].start : PascalBlocks::State{};
    int line = firstLine;
    bool inComment = startsInComment(lineState);
    PascalTokenizer::State tokenState = lineState;
    for (std::size_t from = 0; from < std::size_t(length); ++line) {
        const std::size_t to = lineEnd(text, from, std::size_t(length));
        if (to - from >= LongLine)
            m_longLine = {tokenState, std::string(text + from, to - from),
                          std::vector<unsigned char>(styles.get() + from, styles.get() + to)};
        const PascalBlocks::LineResult result = PascalBlocks::scanLine({text + from, to - from}, styles.get() + from,
                                                                       blocks);
        m_lines[std::size_t(line)] = LineBlocks{blocks, result.minDepth};
        m_lines[std::size_t(line) + 1].start = result.end;
        const bool nextInComment = startsInComment(PascalTokenizer::stateAfterLineBreakStyled(styles[to - 1]));
        if (m_folding) {
            const int level = result.minDepth + (inComment ? 1 : 0);
            const int next = to < std::size_t(length) || line + 1 < lineCount
                ? result.end.depth + (nextInComment ? 1 : 0)
                : level;
            int value = (Sci::SC_FOLDLEVELBASE + level) & Sci::SC_FOLDLEVELNUMBERMASK;
            if (next > level)
                value |= Sci::SC_FOLDLEVELHEADERFLAG;
            scintilla->SendScintilla(Sci::SCI_SETFOLDLEVEL, line, value);
        }
        blocks = result.end;
        inComment = nextInComment;
        tokenState = PascalTokenizer::stateAfterLineBreakStyled(styles[to - 1]);
        from = to;
    }
    // The empty line after a final line break is read with nothing on it.
    if (line < lineCount && end == int(scintilla->SendScintilla(Sci::SCI_GETLENGTH)))
        m_lines[std::size_t(line)].minDepth = blocks.depth;

    scintilla->SendScintilla(Sci::SCI_STARTSTYLING, styleFrom);
    scintilla->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(length - kept),
                             reinterpret_cast<const char*>(styles.get() + kept));
}

void PascalLexer::styleLine(long lineStart, std::string_view text, unsigned char* styles) const
{
    PascalTokenizer::State state = PascalTokenizer::State::Code;
    if (QsciScintilla* scintilla = editor(); scintilla && lineStart > 0)
        state = PascalTokenizer::stateAfterLineBreakStyled(static_cast<unsigned char>(
            scintilla->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(lineStart - 1))));
    // The styles are those of the state and the bytes: a long line styled
    // last with both unchanged has them already.
    if (text.size() >= LongLine && state == m_longLine.state && text == m_longLine.text) {
        std::memcpy(styles, m_longLine.styles.data(), text.size());
        return;
    }
    PascalTokenizer::style(text, state, styles);
}

#include "moc_PascalLexer.cpp"
