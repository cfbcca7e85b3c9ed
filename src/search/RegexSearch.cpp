#include "search/RegexSearch.h"

#include "platform/Utf8Text.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// ---------------------------------------------------------------------------
// Replacement text

RegexReplacement::RegexReplacement(const QString& replacement, int groupCount)
{
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            m_pieces.emplace_back(literal.toUtf8());
        literal.clear();
    };
    auto addGroup = [&](int group) {
        flushLiteral();
        m_pieces.emplace_back(group);
    };
    // The group named by the digits [from, to), or -1 when there is none.
    auto groupNamed = [&](qsizetype from, qsizetype to) {
        if (to - from > 9)
            return -1;
        const int value = QStringView(replacement).mid(from, to - from).toInt();
        return value <= groupCount ? value : -1;
    };

    const qsizetype n = replacement.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = replacement[i];
        if (c == u'\\') {
            if (i + 1 >= n) {
                literal += c;
                ++i;
                continue;
            }
            const qsizetype length = replacement[i + 1].isHighSurrogate() && i + 2 < n ? 2 : 1;
            literal += QStringView(replacement).mid(i + 1, length);
            i += 1 + length;
            continue;
        }
        if (c != u'$' || i + 1 >= n) {
            literal += c;
            ++i;
            continue;
        }
        const QChar next = replacement[i + 1];
        if (next == u'&') {
            addGroup(0);
            i += 2;
            continue;
        }
        if (isAsciiDigit(next)) {
            qsizetype digitsEnd = i + 1;
            while (digitsEnd < n && isAsciiDigit(replacement[digitsEnd]))
                ++digitsEnd;
            // The longest run of the digits that names a group.
            qsizetype groupEnd = digitsEnd;
            while (groupEnd > i + 1 && groupNamed(i + 1, groupEnd) < 0)
                --groupEnd;
            if (groupEnd > i + 1) {
                addGroup(groupNamed(i + 1, groupEnd));
                i = groupEnd;
                continue;
            }
        }
        if (next == u'{') {
            qsizetype digitsEnd = i + 2;
            while (digitsEnd < n && isAsciiDigit(replacement[digitsEnd]))
                ++digitsEnd;
            if (digitsEnd > i + 2 && digitsEnd < n && replacement[digitsEnd] == u'}') {
                const int group = groupNamed(i + 2, digitsEnd);
                if (group >= 0) {
                    addGroup(group);
                    i = digitsEnd + 1;
                    continue;
                }
            }
        }
        literal += c;
        ++i;
    }
    flushLiteral();
}

QByteArray RegexReplacement::expand(const QByteArray& text, const OccurrenceGroups& groups) const
{
    // The bytes of each piece, measured first so that the result is made
    // once: a replace all expands hundreds of thousands of these.
    auto bytesOf = [&](const std::variant<QByteArray, int>& piece) -> QByteArrayView {
        if (const auto* literal = std::get_if<QByteArray>(&piece))
            return *literal;
        const int group = std::get<int>(piece);
        if (group < groups.size() && groups[group].start >= 0)
            return QByteArrayView(text.constData() + groups[group].start, groups[group].length());
        return {};
    };
    if (m_pieces.size() == 1 && std::holds_alternative<QByteArray>(m_pieces.front()))
        return std::get<QByteArray>(m_pieces.front());
    qsizetype size = 0;
    for (const auto& piece : m_pieces)
        size += bytesOf(piece).size();
    QByteArray result(size, Qt::Uninitialized);
    char* out = result.data();
    for (const auto& piece : m_pieces) {
        // A group that took no part in the match has no bytes, and no address
        // to copy from.
        const QByteArrayView bytes = bytesOf(piece);
        if (bytes.isEmpty())
            continue;
        std::memcpy(out, bytes.data(), std::size_t(bytes.size()));
        out += bytes.size();
    }
    return result;
}

// ---------------------------------------------------------------------------
// Engine

namespace {

// The options PCRE2 takes only at the very start of a pattern, as "(*NAME)"
// or "(*NAME=digits)".
constexpr const char* StartOptions[] = {
    "UTF",
    "UCP",
    "NO_AUTO_POSSESS",
    "NO_DOTSTAR_ANCHOR",
    "NO_JIT",
    "NO_START_OPT",
    "NOTEMPTY",
    "NOTEMPTY_ATSTART",
    "CR",
    "LF",
    "CRLF",
    "ANYCRLF",
    "ANY",
    "NUL",
    "BSR_ANYCRLF",
    "BSR_UNICODE",
    "LIMIT_DEPTH=",
    "LIMIT_HEAP=",
    "LIMIT_MATCH=",
    "LIMIT_RECURSION=",
};

// How long the run of start options at the head of `pattern` is.
qsizetype startOptionsLength(const QByteArray& pattern)
{
    qsizetype at = 0;
    while (pattern.mid(at, 2) == "(*") {
        const qsizetype close = pattern.indexOf(')', at);
        if (close < 0)
            break;
        const QByteArray item = pattern.mid(at + 2, close - at - 2);
        const qsizetype equals = item.indexOf('=');
        const QByteArray name = equals < 0 ? item : item.left(equals + 1);
        const QByteArray digits = equals < 0 ? QByteArray() : item.mid(equals + 1);
        const bool known = std::any_of(std::begin(StartOptions), std::end(StartOptions),
                                       [&](const char* option) { return name == option; });
        const bool wellFormed = equals < 0
            || (!digits.isEmpty()
                && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
        if (!known || !wellFormed)
            break;
        at = close + 1;
    }
    return at;
}

// Called by the library at the end of every match it would report (and at
// any callout of the user's own): refuses one that holds a line break or
// starts or ends inside a CR LF pair, so that the library tries the next
// way to match instead, and notes in `refused` (a bool) that it did.
int refuseLineBreaks(pcre2_callout_block* block, void* refused)
{
    const auto* subject = reinterpret_cast<const char*>(block->subject);
    const qsizetype size = qsizetype(block->subject_length);
    const qsizetype start = qsizetype(block->start_match);
    const qsizetype end = qsizetype(block->current_position);
    const bool refuse = Utf8Text::insideCrLf(subject, size, start) || Utf8Text::insideCrLf(subject, size, end)
        || (end > start
            && (std::memchr(subject + start, '\n', std::size_t(end - start))
                || std::memchr(subject + start, '\r', std::size_t(end - start))));
    if (refuse)
        *static_cast<bool*>(refused) = true;
    return refuse ? 1 : 0;
}

// What the library says when it gives up on a start rather than finding no
// match there.
bool gaveUp(int result)
{
    return result < 0 && result != PCRE2_ERROR_NOMATCH;
}

} // namespace

void RegexSearch::Free::operator()(pcre2_real_code_8* code) const
{
    pcre2_code_free(code);
}

void RegexSearch::Free::operator()(pcre2_real_match_data_8* data) const
{
    pcre2_match_data_free(data);
}

void RegexSearch::Free::operator()(pcre2_real_match_context_8* context) const
{
    pcre2_match_context_free(context);
}

void RegexSearch::Free::operator()(pcre2_real_jit_stack_8* stack) const
{
    pcre2_jit_stack_free(stack);
}

RegexSearch::RegexSearch(const SearchRequest& request, QByteArray text, TextRange subject)
    : SearchEngine(std::move(text), subject)
    , m_searchable(!request.pattern.isEmpty())
{
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF | PCRE2_USE_OFFSET_LIMIT;
    if (!request.caseSensitive)
        options |= PCRE2_CASELESS;
    std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> compileContext(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    // CR LF, LF and CR all end a line for "^", "$" and ".".
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANYCRLF);
    auto compile = [&](const QByteArray& pattern, int* errorCode, PCRE2_SIZE* errorOffset) {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), PCRE2_SIZE(pattern.size()), options,
                             errorCode, errorOffset, compileContext.get());
    };

    // The pattern as typed must be valid on its own; the engine then asks the
    // library to call it at the end of every match, within a group of the
    // whole pattern. "\E" ends a quotation the pattern leaves open; a line
    // break ends a comment of the extended syntax that would swallow the rest.
    // (A pattern that fits neither is used as typed, without that call.)
    const QByteArray typed = request.pattern.toUtf8();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code.reset(compile(typed, &errorCode, &errorOffset));
    if (!m_code) {
        PCRE2_UCHAR message[256];
        const int length = pcre2_get_error_message(errorCode, message, sizeof message);
        m_error.reason = QString::fromUtf8(reinterpret_cast<const char*>(message), std::max(0, length));
        m_error.column = QString::fromUtf8(typed.left(qsizetype(errorOffset))).toUcs4().size() + 1;
        return;
    }
    // The library must be free to take less of a repeat at the end of the
    // pattern when the call refuses a match: no repeat is made possessive.
    // Its fast ways to skip start positions assume that a match does not
    // depend on where it starts, which a refusal breaks: a search in which
    // the call refused a match is done again without them.
    options |= PCRE2_NO_AUTO_POSSESS;
    const qsizetype head = startOptionsLength(typed);
    for (const char* close : {"\\E)(?C)", "\\E\n)(?C)"}) {
        const QByteArray wrapped = typed.left(head) + "(?:" + typed.mid(head) + close;
        if (pcre2_code* code = compile(wrapped, &errorCode, &errorOffset)) {
            m_code.reset(code);
            options |= PCRE2_NO_START_OPTIMIZE;
            m_everyStartCode.reset(compile(wrapped, &errorCode, &errorOffset));
            pcre2_jit_compile(m_everyStartCode.get(), PCRE2_JIT_COMPLETE);
            break;
        }
    }
    pcre2_jit_compile(m_code.get(), PCRE2_JIT_COMPLETE);
    pcre2_pattern_info(m_code.get(), PCRE2_INFO_CAPTURECOUNT, &m_groupCount);
    m_matchData.reset(pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
    m_matchContext.reset(pcre2_match_context_create(nullptr));
    m_jitStack.reset(pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr));
    pcre2_jit_stack_assign(m_matchContext.get(), nullptr, m_jitStack.get());
    pcre2_set_callout(m_matchContext.get(), &refuseLineBreaks, &m_refused);
    m_replacement = RegexReplacement(request.replacement, m_groupCount);
}

RegexSearch::~RegexSearch() = default;

QByteArray RegexSearch::replacementFor(const Occurrence& occurrence) const
{
    return m_replacement.expand(m_text, occurrence.groups);
}

int RegexSearch::match(qsizetype from, qsizetype startLimit, qsizetype subjectEnd)
{
    pcre2_set_offset_limit(m_matchContext.get(), PCRE2_SIZE(startLimit - m_subject.start));
    const qsizetype end = subjectEnd < 0 ? m_subject.end : subjectEnd;
    auto run = [&](const pcre2_code* code) {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(m_text.constData() + m_subject.start),
                           PCRE2_SIZE(end - m_subject.start), PCRE2_SIZE(from - m_subject.start), 0, m_matchData.get(),
                           m_matchContext.get());
    };
    m_refused = false;
    const int result = run(m_code.get());
    return m_refused && m_everyStartCode ? run(m_everyStartCode.get()) : result;
}

std::optional<Occurrence> RegexSearch::occurrence() const
{
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(m_matchData.get());
    Occurrence found;
    found.groups.reserve(m_groupCount + 1);
    for (int group = 0; group <= m_groupCount; ++group) {
        const PCRE2_SIZE start = offsets[2 * group];
        if (start == PCRE2_UNSET) {
            found.groups.append(TextRange{-1, -1});
            continue;
        }
        found.groups.append(
            TextRange{m_subject.start + qsizetype(start), m_subject.start + qsizetype(offsets[2 * group + 1])});
    }
    found.range = found.groups.first();
    // A subject that ends with a line break has no line after it: "$"
    // matches before that break, not again after it (as "^" does not).
    const qsizetype end = m_subject.end;
    if (found.range.start >= end && end > m_subject.start && Utf8Text::isLineBreak(m_text[end - 1]))
        return std::nullopt;
    return found;
}

std::optional<Occurrence> RegexSearch::findFirst(qsizetype from, qsizetype startLimit)
{
    if (!m_searchable || !m_code)
        return std::nullopt;
    // Once the library gave up on the rest of the text twice, every later
    // search of this engine goes line by line at once: each would otherwise
    // give up again first (a walk over a few lines took seconds).
    if (lineByLineOnly())
        return findLineByLine(from, startLimit);
    const int result = match(from, startLimit);
    if (result >= 0)
        return occurrence();
    if (gaveUp(result)) {
        ++m_restGivenUp;
        return findLineByLine(from, startLimit);
    }
    return std::nullopt;
}

std::optional<Occurrence> RegexSearch::findLineByLine(qsizetype from, qsizetype startLimit)
{
    const char* data = m_text.constData();
    const qsizetype end = m_subject.end;
    for (qsizetype line = from; line <= startLimit;) {
        const qsizetype lineEnd = Utf8Text::lineEnd(data, end, line);
        const qsizetype next = lineEnd >= end ? end : Utf8Text::nextLineStart(data, end, lineEnd);
        // The line is matched as a subject that ends after its line break, so
        // that no backtracking can run into the lines below it (a match never
        // holds a break anyway): a line is skipped only when it is itself too
        // complex. Anchors keep their meaning there, except that "\Z" also
        // matches before that break.
        int result = match(line, std::min(startLimit, lineEnd), next);
        if (result >= 0)
            return occurrence();
        if (lineEnd >= end)
            return std::nullopt;
        if (gaveUp(result)) {
            skipLineAt(line);
            // Past that line, the whole rest at once again (far faster than
            // line by line over a long text), unless that gave up too often.
            if (next > startLimit)
                return std::nullopt;
            if (!lineByLineOnly()) {
                result = match(next, startLimit);
                if (result >= 0)
                    return occurrence();
                if (!gaveUp(result))
                    return std::nullopt;
                ++m_restGivenUp;
            }
        }
        line = next;
    }
    return std::nullopt;
}
