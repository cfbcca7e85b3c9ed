// libFuzzer target for the symbol reader, the template expansion and the
// block completion. Any bytes must read without fault; every routine,
// declaration and jump target must lie within the text, a routine's parent
// must come before it, and the completion's change must be at the caret.
#include "pascal/BlockCompletion.h"
#include "pascal/CodeTemplates.h"
#include "pascal/PascalSymbols.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_pascalsymbols: %s\n", what);
        std::abort();
    }
}

bool within(const TextRange& range, std::size_t size)
{
    return range.start >= 0 && range.start <= range.end && range.end <= qsizetype(size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PascalSymbols symbols(text);
    const auto& routines = symbols.routines();
    for (std::size_t i = 0; i < routines.size(); ++i) {
        check(within(routines[i].nameRange, size), "routine outside the text");
        check(routines[i].parent < int(i), "routine's parent after it");
    }
    for (const PascalSymbols::Declaration& declaration : symbols.declarations())
        check(within(declaration.range, size), "declaration outside the text");
    // A few carets spread over the text.
    for (std::size_t at = 0; at <= size; at += 1 + size / 16) {
        if (const auto target = symbols.declarationOf(qsizetype(at)))
            check(within(target->range, size), "target outside the text");
        const std::string copy(text);
        if (const auto expansion = CodeTemplates::expand(CodeTemplates::parse(CodeTemplates::builtInTable()), copy,
                                                         qsizetype(at)))
            check(within(expansion->change.range, size) && expansion->change.range.end == qsizetype(at),
                  "template not at the caret");
        PlainBlockSource source(copy);
        if (const auto completion = BlockCompletion::atEnter(source, qsizetype(at), 2))
            check(completion->change.range == (TextRange{qsizetype(at), qsizetype(at)}), "completion not at the caret");
    }
    CodeTemplates::parse(QString::fromUtf8(text.data(), qsizetype(size)));
    return 0;
}
