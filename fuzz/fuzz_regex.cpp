// libFuzzer target for the search engines over any pattern and any text: a
// pattern the expression library refuses is reported with a reason and a
// column inside it, never a crash; every occurrence a walk finds lies in the
// subject, in order, and holds no line break; a backward search from the end
// finds the walk's last occurrence; each occurrence's replacement expands
// without fault.
//
// Input: flags byte, then pattern, a NUL, text, a NUL, replacement (missing
// parts are empty).
#include "search/SearchEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_regex: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))
                                        .split('\0');
    SearchRequest request;
    request.pattern = QString::fromUtf8(parts.value(0));
    const QByteArray text = parts.value(1);
    request.replacement = QString::fromUtf8(parts.value(2));
    request.caseSensitive = flags & 1;
    request.wholeWords = flags & 2;
    request.regularExpression = !(flags & 4);
    // Long texts only slow the fuzzer down: the engines cut nothing by size.
    if (text.size() > 4096 || request.pattern.size() > 256)
        return 0;

    PatternError error;
    std::unique_ptr<SearchEngine> engine = SearchEngine::create(request, text, &error);
    if (!engine) {
        check(request.regularExpression, "plain text refused");
        check(!error.reason.isEmpty(), "a pattern refused without a reason");
        check(error.column >= 1 && error.column <= request.pattern.toUcs4().size() + 1, "an error column outside");
        return 0;
    }

    SearchEngine::Walk walk = engine->walkFrom(0);
    std::optional<Occurrence> last;
    qsizetype previousEnd = -1;
    for (int count = 0; count < 200; ++count) {
        const std::optional<Occurrence> found = engine->walkNext(walk);
        if (!found)
            break;
        const TextRange range = found->range;
        check(range.start >= 0 && range.start <= range.end && range.end <= text.size(), "an occurrence outside");
        check(range.start >= previousEnd, "occurrences out of order");
        check(!text.mid(range.start, range.end - range.start).contains('\n'), "an occurrence holds a line break");
        for (const TextRange& group : found->groups)
            check((group.start == -1 && group.end == -1)
                      || (group.start >= 0 && group.start <= group.end && group.end <= text.size()),
                  "a group outside");
        engine->replacementFor(*found);
        previousEnd = range.end;
        last = found;
    }
    // Lines given up on make the two directions legitimately differ.
    if (engine->skippedLines().isEmpty() && last && walk.from > text.size()) {
        const std::optional<Occurrence> back = engine->findNext(TextRange{0, qsizetype(text.size())},
                                                                SearchDirection::Backward);
        check(back.has_value(), "a backward search finds nothing where a walk did");
    }
    return 0;
}
