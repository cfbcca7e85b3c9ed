#include "documents/PascalLexer.h"

#include "documents/ColourScheme.h"
#include "documents/PascalTokenizer.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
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

void PascalLexer::styleText(int start, int end)
{
    QsciScintilla* scintilla = editor();
    if (!scintilla || end <= start)
        return;
    // The editor asks from a line start; make sure of it, since the state is
    // only known there.
    start = int(scintilla->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                         scintilla->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start)));
    PascalTokenizer::State state = PascalTokenizer::State::Code;
    const long styledEnd = std::min<long>(end, scintilla->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    if (const long resume = resumePosition(*scintilla, start, styledEnd); resume > start)
        start = int(resume); // a byte scanned as code
    else if (start > 0)
        state = PascalTokenizer::stateAfterLineBreakStyled(
            static_cast<unsigned char>(scintilla->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, start - 1)));

    const int length = end - start;
    // A pointer into the editor's buffer that stays valid until the next
    // change; unlike the whole-text pointer it does not move the gap unless
    // the range straddles it.
    const auto* text = reinterpret_cast<const char*>(
        scintilla->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, start, long(length)));
    if (!text)
        return;
    const std::unique_ptr<unsigned char[]> styles(new unsigned char[std::size_t(length)]);
    PascalTokenizer::style({text, std::size_t(length)}, state, styles.get());

    scintilla->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, start);
    scintilla->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                             reinterpret_cast<const char*>(styles.get()));
}

#include "moc_PascalLexer.cpp"
