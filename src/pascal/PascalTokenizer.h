// Pascal layer (src/pascal): what the program knows of the Pascal language,
// as plain code over text with no widget and no editor: this tokenizer, the
// block reader and matcher built on it, the words offered for completion and
// the toggling of line comments. The editor (documents/) and the features above
// it ask here; nothing here asks them.
//
// The Pascal highlighter's scanner: UTF-8 bytes of source text and the state
// in force at their start give one style number per byte. It knows nothing of
// widgets, so the editor's lexer, tests and benchmarks share it.
//
// Every state that can outlive a line (inside a comment or a directive, inside
// an asm block) has a style of its own, and a line break is styled with the
// state in force after it. So the style of the line break that ends a line is
// enough to resume at the start of the next one: no per-line state is kept.
#pragma once

#include <span>
#include <string_view>

class PascalTokenizer {
public:
    // Style numbers, as the editor and the colour scheme use them; all below
    // 32, where the editor's predefined styles start.
    enum Style : unsigned char {
        Default = 0, // blanks, line breaks outside comments, bytes that start no token
        Identifier,
        CommentBrace,    // { }
        CommentParen,    // (* *)
        CommentLine,     // // to the end of the line
        DirectiveBrace,  // {$ }
        DirectiveParen,  // (*$ *)
        Number,          // 42, octal &17, binary %1010
        HexNumber,       // $FF
        FloatNumber,     // 1.5, 2e10, 3.0E-2
        Keyword,         // reserved words and modifiers, in any case
        String,          // 'it''s'
        Character,       // #13, #$0D
        UnclosedString,  // a quote not closed on its line
        Operator,        // symbols and punctuation
        Asm,             // the body of an asm block
        AsmCommentBrace, // { } inside an asm block
        AsmCommentParen, // (* *) inside an asm block
        StyleCount
    };

    enum class State : unsigned char {
        Code,
        InCommentBrace,
        InCommentParen,
        InDirectiveBrace,
        InDirectiveParen,
        InAsm,
        InAsmCommentBrace,
        InAsmCommentParen,
    };

    // The state at the start of a line, from the style of the byte that ends
    // the line before it.
    static State stateAfterLineBreakStyled(unsigned char style);

    // Writes text.size() styles to `styles`, scanning from `state`; returns
    // the state in force after the last byte. A text cut at line starts
    // gives the same styles as the whole, each piece scanned from the state
    // the piece before it returned.
    static State style(std::string_view text, State state, unsigned char* styles);

    // True for a reserved word or modifier, compared without regard to case.
    static bool isKeyword(std::string_view word);
    // Every reserved word and modifier, in lower case and alphabetical order.
    static std::span<const std::string_view> keywords();
};
