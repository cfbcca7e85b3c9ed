// The editor's colour scheme: the font and paper of all text and, for each
// highlighter, the look (foreground, bold, italic) of every style that is not
// plain black text. The lexers are set up from these tables only; whatever
// renders a document in colour (export, printing) reads the lexer's look of
// each style, so it always matches the screen.
#pragma once

#include "pascal/PascalTokenizer.h"

#include <Qsci/qscilexercpp.h>

#include <QFont>
#include <QRgb>

#include <span>

struct StyleLook {
    int style;
    QRgb foreground;
    bool bold;
    bool italic;
};

namespace ColourScheme {

inline constexpr const char* FontFamily = "Courier New";
inline constexpr int FontPointSize = 10; // 13 pixels at 96 dots per inch
inline constexpr QRgb Paper = qRgb(255, 255, 255);
inline constexpr QRgb PlainText = qRgb(0, 0, 0);

inline constexpr QRgb Assembler = qRgb(128, 0, 64);
inline constexpr QRgb Comment = qRgb(64, 128, 128);
inline constexpr QRgb Directive = qRgb(0, 221, 0);
inline constexpr QRgb Keyword = qRgb(0, 0, 0);
inline constexpr QRgb Number = qRgb(221, 0, 0);
inline constexpr QRgb HexOrFloatNumber = qRgb(183, 0, 183);
inline constexpr QRgb String = qRgb(0, 0, 160);

// Every style without a row of its own, and the editor's default style.
inline constexpr StyleLook Plain{0, PlainText, false, false};

// The Pascal highlighter's styles (PascalTokenizer::Style).
inline constexpr StyleLook PascalLooks[] = {
    {PascalTokenizer::CommentBrace, Comment, false, false},
    {PascalTokenizer::CommentParen, Comment, false, false},
    {PascalTokenizer::CommentLine, Comment, false, false},
    {PascalTokenizer::AsmCommentBrace, Comment, false, false},
    {PascalTokenizer::AsmCommentParen, Comment, false, false},
    {PascalTokenizer::DirectiveBrace, Directive, false, false},
    {PascalTokenizer::DirectiveParen, Directive, false, false},
    {PascalTokenizer::Keyword, Keyword, true, false},
    {PascalTokenizer::Number, Number, false, false},
    {PascalTokenizer::HexNumber, HexOrFloatNumber, false, false},
    {PascalTokenizer::FloatNumber, HexOrFloatNumber, false, false},
    {PascalTokenizer::String, String, false, false},
    {PascalTokenizer::Character, String, false, false},
    {PascalTokenizer::UnclosedString, String, false, false},
    {PascalTokenizer::Asm, Assembler, false, false},
};

// The C-syntax highlighter's styles (QsciLexerCPP), for resource scripts. It
// has one style for all numbers. Each look also holds for the style's
// inactive twin (the style plus 64) inside a disabled preprocessor branch.
inline constexpr StyleLook CSyntaxLooks[] = {
    {QsciLexerCPP::Comment, Comment, false, false},
    {QsciLexerCPP::CommentLine, Comment, false, false},
    {QsciLexerCPP::CommentDoc, Comment, false, false},
    {QsciLexerCPP::CommentLineDoc, Comment, false, false},
    {QsciLexerCPP::CommentDocKeyword, Comment, false, false},
    {QsciLexerCPP::CommentDocKeywordError, Comment, false, false},
    {QsciLexerCPP::PreProcessorComment, Comment, false, false},
    {QsciLexerCPP::PreProcessorCommentLineDoc, Comment, false, false},
    {QsciLexerCPP::PreProcessor, Directive, false, false},
    {QsciLexerCPP::Keyword, Keyword, true, false},
    {QsciLexerCPP::Number, Number, false, false},
    {QsciLexerCPP::DoubleQuotedString, String, false, false},
    {QsciLexerCPP::SingleQuotedString, String, false, false},
    {QsciLexerCPP::UnclosedString, String, false, false},
    {QsciLexerCPP::VerbatimString, String, false, false},
    {QsciLexerCPP::RawString, String, false, false},
    {QsciLexerCPP::TripleQuotedVerbatimString, String, false, false},
    {QsciLexerCPP::HashQuotedString, String, false, false},
};
inline constexpr int CSyntaxInactiveOffset = 64;

// The look of `style` in `looks`: its row, or plain black text.
StyleLook lookOf(std::span<const StyleLook> looks, int style);

// The editor's font, bold and italic as `look` says.
QFont fontOf(const StyleLook& look);

} // namespace ColourScheme
