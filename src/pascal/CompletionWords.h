// What word completion offers, as plain rules: the identifiers of a text
// and, for Pascal, the reserved words, that start with the word being typed.
// Pascal ignores case, so the words do too: each is offered once, spelt as
// the text first spells it (a reserved word as the text spells it too, else
// in lower case), in alphabetical order regardless of case.
#pragma once

#include "pascal/TextChange.h"

#include <QStringList>

#include <string_view>

namespace CompletionWords {

enum class Syntax { Pascal, C };

// The identifiers of `text`, each once: for Pascal those the tokenizer
// finds outside comments, strings and directives (an escaped "&begin" is
// "begin"); for C syntax every word of letters, digits and "_" that does
// not start with a digit. The word at `skip` (the one being typed) is left
// out there, and counts only if it appears elsewhere.
QStringList identifiers(std::string_view text, Syntax syntax, TextRange skip = {});

// The words of `words`, then of `reserved`, that start with `prefix`
// (regardless of case), each once, in alphabetical order regardless of case.
QStringList candidates(const QString& prefix, const QStringList& words, const QStringList& reserved);

// Pascal's reserved words and modifiers, in lower case.
const QStringList& reservedWords();

} // namespace CompletionWords
