// What a Pascal text declares and where: its routines (for the routine list),
// its declarations with the part of the text where each is visible (for the
// jump to a declaration), its `uses` clauses and the identifier at a
// position. The text is read once, through PascalTokenizer's styles and
// PascalBlocks' block words, so that comments, strings, directives and the
// branches of a conditional directive that do not count (all but the first,
// as PascalBlocks decides) never declare anything. Positions are byte
// offsets into the UTF-8 text.
#pragma once

#include "pascal/TextChange.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PascalSymbols {
public:
    enum class RoutineKind { Procedure, Function, Constructor, Destructor, Operator };

    // A routine with a body, in source order; a nested routine follows its
    // parent and names it.
    struct Routine {
        QString name;       // as written, qualified for a method: "TFoo.Bar"
        QString parameters; // the parameter list as written, blanks squeezed: "(a, b: Integer)" or ""
        RoutineKind kind = RoutineKind::Procedure;
        int line = 0;    // 0-based line of the heading's name
        int parent = -1; // index of the routine it is nested in
        int depth = 0;   // how many routines it is nested in
        TextRange nameRange;
    };

    enum class DeclarationKind { Variable, Constant, Type, Parameter, Field, Routine, Property, Unit };

    struct Declaration {
        std::string lowerName;
        TextRange range; // the name where it is declared
        DeclarationKind kind = DeclarationKind::Variable;
        int scope = 0;            // index into the scopes; 0 is the whole text
        bool hasBody = false;     // a routine heading followed by its body
        std::string routineKey;   // for routines: lowered qualified name, to pair a heading with its body
        std::string parameterKey; // for routines: the parameters, lowered with no blanks
        bool inInterface = false; // declared in a unit's interface part
    };

    enum class ScopeKind { Text, Routine, Type };
    struct Scope {
        ScopeKind kind = ScopeKind::Text;
        TextRange range;       // where its declarations are visible
        std::string lowerName; // the type's name, or the routine's qualifier ("tfoo" of TFoo.Bar)
        int parent = -1;
    };

    // Reads `text`, which must outlive this object.
    explicit PascalSymbols(std::string_view text);

    const std::vector<Routine>& routines() const { return m_routines; }
    const std::vector<Declaration>& declarations() const { return m_declarations; }
    const std::vector<Scope>& scopes() const { return m_scopes; }
    // The units the text's `uses` clauses name, as written, in order.
    const QStringList& usedUnits() const { return m_usedUnits; }

    // The identifier touching `position` (at its start, inside, or at its
    // end) in code, not a reserved word; nothing in a comment, a string or a
    // directive.
    std::optional<TextRange> identifierAt(qsizetype position) const;

    struct Target {
        enum class Kind { Declaration, Unit } kind = Kind::Declaration;
        TextRange range;  // Declaration: the name where it is declared
        QString unitName; // Unit: the unit named in a `uses` clause
    };
    // Where the identifier at `position` is declared: the innermost
    // declaration visible there; on a routine's heading, its other heading
    // (forward or class declaration to the body and back); on a name in a
    // `uses` clause, that unit. Nothing when the text does not declare it.
    std::optional<Target> declarationOf(qsizetype position) const;

    // The declaration of `lowerName` a unit offers to those that use it:
    // declared in its interface part, outside any routine or type.
    std::optional<TextRange> exported(const std::string& lowerName) const;

    static std::string lower(std::string_view word);

private:
    struct Token {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        enum class Kind : unsigned char { Word, Reserved, Symbol, Literal } kind = Kind::Word;
        unsigned char blockEffect = 0; // 0 none, 1 opens, 2 closes
        unsigned char blockWord = 0;   // PascalBlocks::Word
    };
    void tokenize(std::string_view text);
    void parse();
    int declare(qsizetype tokenIndex, DeclarationKind kind, int scope);
    std::size_t parseHeading(std::size_t i, int enclosingScope, bool inTypeBody);
    std::size_t skipParens(std::size_t i) const;
    std::string_view text(const Token& token) const
    {
        return m_text.substr(std::size_t(token.offset), std::size_t(token.length));
    }
    bool isSymbol(std::size_t i, char c) const;
    bool isWord(std::size_t i, std::string_view lowered) const;
    int tokenAt(qsizetype position) const;
    bool visibleAt(const Declaration& declaration, qsizetype position, qsizetype* extent) const;

    std::string_view m_text;
    std::vector<Token> m_tokens;
    std::vector<Routine> m_routines;
    std::vector<Declaration> m_declarations;
    std::vector<Scope> m_scopes;
    std::vector<TextRange> m_unitNames; // the names in `uses` clauses
    QStringList m_usedUnits;
    std::vector<qsizetype> m_lineStarts;
    struct ParseState;
    ParseState* m_parse = nullptr; // while the constructor parses
};
