// The two search engines and the replace run over plain UTF-8 text, with no
// window: what each finds in either direction and range, how the
// replacement text is read, and what a run asks, counts and changes.
#include "search/ReplaceRun.h"
#include "search/SearchEngine.h"

#include <QTest>

namespace {

// Data-driven Qt Test cases drive SearchEngine::findNext and ReplaceRun directly on byte arrays;
// every position, range and expected value is a UTF-8 byte offset, not a character index. Each
// test slot has a _data companion that adds named rows, and Qt Test runs the slot once per row,
// fetching its columns by name. Expected values use None for "no occurrence", and End is resolved
// to the text's size before any engine sees it. A case always creates its own engine with
// SearchEngine::create, then either calls findNext or hands the engine to a ReplaceRun and reads
// reached(), cancelled() and changes() after run() returns. The helpers request, applied and
// replaceAll are shared by the slots but keep no state between them.
constexpr qsizetype None = -1;
constexpr qsizetype End = -2; // the end of the text

// A start and end pair to compare against a row; both default to None, so an absent occurrence
// compares equal to rows expecting None, None.
struct Found {
    qsizetype start = None;
    qsizetype end = None;
};

// Sets only the five fields the tests vary; the replacement stays an empty QString unless given,
// as in the find-only cases.
SearchRequest request(const QString& pattern, bool caseSensitive, bool wholeWords, bool regex,
                      const QString& replacement = QString())
{
    SearchRequest r;
    r.pattern = pattern;
    r.replacement = replacement;
    r.caseSensitive = caseSensitive;
    r.wholeWords = wholeWords;
    r.regularExpression = regex;
    return r;
}

// Takes the text and the changes by value so the sort never touches the caller's list. Sorting by
// descending start makes each replacement leave every earlier offset as it was: in "a a" with both
// a's replaced by "xyz", replacing at 2 first gives "a xyz", then at 0 gives "xyz xyz", whereas
// front-first would shift the second change by two bytes.
QByteArray applied(QByteArray text, QList<TextChange> changes)
{
    std::sort(changes.begin(), changes.end(),
              [](const TextChange& a, const TextChange& b) { return a.range.start > b.range.start; });
    for (const TextChange& change : changes)
        text.replace(change.range.start, change.range.length(), change.text);
    return text;
}

// Every occurrence of `subject` (the whole text when empty) replaced without
// a question; `count` gets how many there were.
QByteArray replaceAll(const SearchRequest& r, const QByteArray& text,
                      SearchDirection direction = SearchDirection::Forward, int* count = nullptr,
                      TextRange subject = {0, -1})
{
    PatternError error;
    // A negative end, as in the default {0, -1}, stands for the end of the text.
    if (subject.end < 0)
        subject.end = text.size();
    std::unique_ptr<SearchEngine> engine = SearchEngine::create(r, text, subject, &error);
    // On a bad pattern the error text becomes the result, so QCOMPARE prints the reason instead of
    // dereferencing a null engine.
    if (!engine)
        return "error: " + error.reason.toUtf8();
    ReplaceRun run(*engine, subject, direction);
    // Every question is answered with replace-all; after the first answer, the run reaches the
    // remaining occurrences without asking (see runAsksCountsAndStops).
    run.run([](const Occurrence&) { return raReplaceAll; });
    // reached() counts occurrences met, whether or not a question was asked for each.
    if (count)
        *count = run.reached();
    return applied(text, run.changes());
}

} // namespace

// Each private slot is one test; a slot named X_data supplies the rows for slot X.
class tst_SearchEngines : public QObject {
    Q_OBJECT

private slots:
    void findsTheOccurrenceOfTheWalk_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<qsizetype>("rangeStart");
        QTest::addColumn<qsizetype>("rangeEnd");
        QTest::addColumn<qsizetype>("expectedStart");
        QTest::addColumn<qsizetype>("expectedEnd");

        // Plain rows always pass false for the regex column and take the whole-words flag.
        auto plain = [](const char* name, const QByteArray& text, const QString& pattern, bool caseSensitive,
                        bool wholeWords, bool backward, qsizetype from, qsizetype to, qsizetype start, qsizetype end) {
            QTest::newRow(name) << text << pattern << caseSensitive << wholeWords << false << backward << from << to
                                << start << end;
        };
        // Regex rows always pass false for whole words.
        auto regex = [](const char* name, const QByteArray& text, const QString& pattern, bool caseSensitive,
                        bool backward, qsizetype from, qsizetype to, qsizetype start, qsizetype end) {
            QTest::newRow(name) << text << pattern << caseSensitive << false << true << backward << from << to << start
                                << end;
        };

        // Direction and range.
        plain("forward finds the first", "begin end begin", "begin", false, false, false, 0, End, 0, 5);
        // "begin end begin" holds begin at 0-5 and 10-15; backward over the whole text gives the
        // later one.
        plain("backward finds the last", "begin end begin", "begin", false, false, true, 0, End, 10, 15);
        // With the range starting at 1, the occurrence at 0-2 begins outside it, so the first one
        // wholly inside is 3-5.
        plain("forward from the caret skips what lies before", "aa aa aa", "aa", false, false, false, 1, End, 3, 5);
        // The range ends at 5, so 3-5 fits while 6-8 runs past it.
        plain("backward up to the caret skips what lies after", "aa aa aa", "aa", false, false, true, 0, 5, 3, 5);
        // In "aa aa" the range 1-4 holds neither 0-2, which starts before it, nor 3-5, which ends
        // after it.
        plain("an occurrence must lie wholly in the range", "aa aa", "aa", false, false, false, 1, 4, None, None);
        // Range 2-9 cuts 0-2 and 9-11, leaving 3-5 and 6-8; backward takes 6-8.
        plain("backward within a selection", "aa aa aa aa", "aa", false, false, true, 2, 9, 6, 8);
        plain("forward within a selection", "aa aa aa aa", "aa", false, false, false, 2, 9, 3, 5);
        // A forward walk over "aaa" takes 0-2 and resumes at 2 with one "a" left, so backward must
        // also give 0-2, never 1-3.
        plain("backward finds the last occurrence of the forward walk", "aaa", "aa", false, false, true, 0, End, 0, 2);
        plain("an empty range finds nothing", "aa", "aa", false, false, false, 1, 1, None, None);
        // An empty range or an empty plain pattern yields nothing, unlike the regex empty match in
        // an empty range further down.
        plain("an empty pattern finds nothing", "abc", "", false, false, false, 0, End, None, None);

        // Whole words.
        plain("whole word: begin is not found inside beginning", "beginning begin", "begin", false, true, false, 0, End,
              10, 15);
        // An underscore counts as a word character, so "_begin" is not a whole word and the match
        // is the second begin at 7-12.
        plain("whole word: begin is not found after an underscore", "_begin begin", "begin", false, true, false, 0, End,
              7, 12);
        plain("whole word: backward also skips _begin", "begin _begin", "begin", false, true, true, 0, End, 0, 5);
        plain("whole word: a digit joins the word", "begin2 begin", "begin", false, true, false, 0, End, 7, 12);
        // é takes two UTF-8 bytes, so "ébegin " is eight bytes long and the standalone begin lies
        // at 8-13.
        plain("whole word: an accented letter joins the word", "ébegin begin", "begin", false, true, false, 0, End, 8,
              13);
        // The Greek letter is also two bytes, giving the same 8-13.
        plain("whole word: a Greek letter joins the word", "λbegin begin", "begin", false, true, false, 0, End, 8, 13);
        // One tab plus "(" are two bytes, so begin lies at 2-7 and both neighbours count as
        // separators.
        plain("whole word: punctuation and tabs separate", "\t(begin)", "begin", false, true, false, 0, End, 2, 7);
        plain("without whole words it is found inside a word", "beginning", "begin", false, false, false, 0, End, 0, 5);

        // Case and accents.
        plain("case is ignored by default", "BEGIN", "begin", false, false, false, 0, End, 0, 5);
        plain("match case skips the other case", "BEGIN begin", "begin", true, false, false, 0, End, 6, 11);
        // Each É is two bytes, so "ÉTÉ" spans bytes 2-7 and folds to "été".
        plain("accented capitals fold to their small letters", "x ÉTÉ été", "été", false, false, false, 0, End, 2, 7);
        // Plain e does not match é, so the unaccented "ete" at 0 is passed over and "été" at 4-9
        // is found.
        plain("an accent is not ignored", "ete été", "été", false, false, false, 1, End, 4, 9);
        plain("match case keeps accented capitals apart", "ÉTÉ été", "été", true, false, false, 0, End, 6, 11);
        // "é\n" is three bytes, so ABC at 3-6 shows that offsets after a multibyte line are not
        // shifted.
        plain("an ASCII pattern is found after a line with accents", "é\nABC", "abc", false, false, false, 0, End, 3,
              6);
        // The occurrence covers three bytes (the two-byte À plus b) for a two-character pattern,
        // at 1-4.
        plain("an occurrence holding a folded accent", "xÀbc", "àB", false, false, false, 0, End, 1, 4);
        // The Kelvin sign is three bytes in UTF-8, so a one-byte pattern gives a three-byte
        // occurrence at 3-6.
        plain("the Kelvin sign folds to k", "ok \u212A", "K", false, false, false, 2, End, 3, 6);
        // Each "àb\n" is four bytes, so the second àb lies at 4-7 and the backward search stops
        // there.
        plain("backward over lines with accents", "àb\nàb\nx", "ÀB", false, false, true, 0, End, 4, 7);
        plain("folded: a one-letter pattern", "xAx", "a", false, false, false, 0, End, 1, 2);
        // "resultdex" matches the pattern's first eight letters before failing; the real
        // occurrence is "resultDEF" at 10-19.
        plain("folded: near misses before the occurrence", "resultdex resultDEF", "RESULTDEF", false, false, false, 0,
              End, 10, 19);
        // The 26 letters end with XYZ at bytes 23-26, the last bytes of the text.
        plain("folded: an occurrence in the last bytes", "abcdefghijklmnopQRSTUVWXYZ", "xyz", false, false, false, 0,
              End, 23, 26);
        // Ending the range at 25 leaves the occurrence one byte short, so nothing is found.
        plain("folded: an occurrence cut by the range's end", "abcdefghijklmnopQRSTUVWXYZ", "xyz", false, false, false,
              0, 25, None, None);
        // "a_b" at 0-3 also matches when folded, but backward takes the later A_B at 4-7.
        plain("folded: a punctuation byte leads the search", "a_b A_B", "A_B", false, false, true, 0, End, 4, 7);

        // Lines.
        plain("tabs are ordinary characters", "a\tbegin\tb", "\tbegin\t", false, false, false, 0, End, 1, 8);
        // The text does hold "b\r\nc", yet a pattern containing a line break is never found.
        plain("a pattern holding a line break finds nothing", "ab\r\ncd", "b\r\nc", false, false, false, 0, End, None,
              None);
        // "x\r\n" is three bytes, so BEGIN is found at 3-8 with neither CR nor LF counted in it.
        plain("found on a CR LF line", "x\r\nbegin\r\n", "BEGIN", false, false, false, 0, End, 3, 8);

        // Regular expressions.
        regex("regex: groups and classes", "x = $FF;", "\\$([0-9A-F]+)", false, false, 0, End, 4, 7);
        regex("regex: whole words are ignored", "beginning", "begin", false, false, 0, End, 0, 5);
        // "ab\r\n" is four bytes; ^ matches at 4, after the whole CR LF, not between CR and LF.
        regex("regex: ^ at a line start after CR LF", "ab\r\ncd", "^c", false, false, 0, End, 4, 5);
        regex("regex: $ before CR LF", "ab\r\ncd", "b$", false, false, 0, End, 1, 2);
        regex("regex: $ before a lone CR", "ab\rcd", "b$", false, false, 0, End, 1, 2);
        // \s+ cannot run past the line's end, so the match is only "b " at 1-3, without the CR LF.
        regex("regex: a match over a line break is tried within its line", "ab \r\n cd", "b\\s+", false, false, 0, End,
              1, 3);
        // The first a cannot reach a b across the LF, so the search goes on and finds "ab" on the
        // next line at 2-4.
        regex("regex: no match within the line goes on with the next", "a\nab", "a\\s*b", false, false, 0, End, 2, 4);
        // \s* cannot take the line breaks before c, so the match starts at c itself (4-5) in both
        // directions.
        regex("regex: backward over a line break stays within lines", "ab\n\ncd", "\\s*c", false, true, 0, End, 4, 5);
        regex("regex: starts refused for their line break, later ones tried", "ab\n\ncd", "\\s*c", false, false, 0, End,
              4, 5);
        // A lone CR ends a line, so "a.b" cannot match across it.
        regex("regex: the dot does not take a CR", "a\rb", "a.b", false, false, 0, End, None, None);
        regex("regex: case is ignored by default, accents folded", "x ÉTÉ", "été", false, false, 0, End, 2, 7);
        regex("regex: match case", "ÉTÉ", "été", true, false, 0, End, None, None);
        regex("regex: backward finds the last", "a1 a2 a3", "a\\d", false, true, 0, End, 6, 8);
        // a3 at 6-8 runs past the range end of 7, so the last match that fits is a2 at 3-5.
        regex("regex: backward up to the caret", "a1 a2 a3", "a\\d", false, true, 0, 7, 3, 5);
        regex("regex: forward from the caret", "a1 a2 a3", "a\\d", false, false, 1, End, 3, 5);
        // a2 at 3-5 does not fit in 3-4, and "a" alone has no digit.
        regex("regex: within a selection", "a1 a2 a3", "a\\d+", false, false, 3, 4, None, None);
        // x* matches the empty string at 0 before any x is needed.
        regex("regex: an empty match at the start", "abc", "x*", false, false, 0, End, 0, 0);
        // Unlike the plain search, an empty range at 3 still holds the empty match of $.
        regex("regex: an empty match at the range's end", "abc", "$", false, false, 3, 3, 3, 3);
        // é is two bytes, so "élan" as a whole word spans 0-5.
        regex("regex: \\w takes accented letters", "élan", "\\w+", false, false, 0, End, 0, 5);
        // Three é take six bytes and the space one more, so x lies at 7-8.
        regex("regex: byte positions after accented letters", "ééé x", "x", false, false, 0, End, 7, 8);
        // The four leading bytes form one character, which the dot takes whole, so the match spans
        // bytes 0-5.
        regex("regex: a character outside the BMP", "\xF0\x9F\x98\x80x", ".x", false, false, 0, End, 0, 5);
        regex("regex: lookbehind sees the text before the caret", "ab ab", "(?<=b )a", false, false, 1, End, 3, 4);
        regex("regex: an empty pattern finds nothing", "abc", "", false, false, 0, End, None, None);
        // In an empty text the single line has a start at 0, found even backward.
        regex("regex: an empty match in an empty text, backward", "", "^", false, true, 0, End, 0, 0);
        // Backward, the empty match of $ at the text's end (2-2) is the last one.
        regex("regex: backward, an empty match at the text's end", "ab", "$", false, true, 0, End, 2, 2);
        // The position 3 after the final LF is not a line start, so the last ^ is at 0.
        regex("regex: no line after a final line break", "ab\n", "^", false, true, 0, End, 0, 0);
        // The only place right after the CR lies between CR and LF, which is never a match
        // position.
        regex("regex: never inside CR LF", "a\r\nb", "(?<=\\r)", false, false, 0, End, None, None);
    }

    void findsTheOccurrenceOfTheWalk()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, regex);
        QFETCH(bool, backward);
        QFETCH(qsizetype, rangeStart);
        QFETCH(qsizetype, rangeEnd);
        QFETCH(qsizetype, expectedStart);
        QFETCH(qsizetype, expectedEnd);

        PatternError error;
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(pattern, caseSensitive, wholeWords, regex),
                                                                    text, &error);
        QVERIFY2(engine, qPrintable(error.reason));
        // End is resolved here to the text's byte size; every other bound passes through
        // unchanged.
        const TextRange range{rangeStart, rangeEnd == End ? text.size() : rangeEnd};
        const std::optional<Occurrence> found = engine->findNext(range,
                                                                 backward ? SearchDirection::Backward
                                                                          : SearchDirection::Forward);
        // When findNext returns nothing, got keeps its None defaults.
        const Found got = found ? Found{found->range.start, found->range.end} : Found{};
        QCOMPARE(got.start, expectedStart);
        QCOMPARE(got.end, expectedEnd);
    }

    // Texts larger than the blocks the engines decode or scan at a time:
    // the first and last occurrence anywhere, with accents in between to
    // shift byte and character offsets apart.
    void findsAcrossBlocksOfALargeText_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("lastLine");

        // The columns are zero-based line numbers for the two "resultdef :=" lines; equal numbers
        // put one occurrence in the text, so the first and the last coincide.
        QTest::newRow("plain, match case, near both ends") << false << true << 3 << 59990;
        QTest::newRow("plain, folded, near both ends") << false << false << 3 << 59990;
        QTest::newRow("regex, near both ends") << true << false << 3 << 59990;
        QTest::newRow("plain, one occurrence in the middle") << false << false << 30000 << 30000;
        QTest::newRow("regex, one occurrence in the middle") << true << true << 30000 << 30000;
        QTest::newRow("regex, on block edges") << true << false << 13107 << 39321;
    }

    void findsAcrossBlocksOfALargeText()
    {
        QFETCH(bool, regex);
        QFETCH(bool, caseSensitive);
        QFETCH(int, firstLine);
        QFETCH(int, lastLine);

        QByteArray text;
        // All 60000 lines end in CR LF, every seventh holds accented letters, and the rest hold
        // "resultdefs", which shares the needle's first nine bytes but fails at the "s".
        for (int line = 0; line < 60000; ++line) {
            if (line == firstLine || line == lastLine)
                text += "  resultdef := nil; // déjà vu\r\n";
            else if (line % 7 == 0)
                text += "  { les élèves } result := def;\r\n";
            else
                text += "  x := resultdefs[i];\r\n";
        }
        const QByteArray needle = "resultdef :=";
        // Expected positions come from a byte search of the same text, so they are byte offsets.
        const qsizetype first = text.indexOf(needle);
        const qsizetype last = text.lastIndexOf(needle);

        PatternError error;
        // The regex variant uses \s for the space; the plain variant uses the ASCII needle
        // unchanged.
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(regex ? QStringLiteral("resultdef\\s:=")
                                                                                  : QString::fromLatin1(needle),
                                                                            caseSensitive, false, regex),
                                                                    text, &error);
        QVERIFY2(engine, qPrintable(error.reason));
        const TextRange all{0, text.size()};
        const std::optional<Occurrence> forward = engine->findNext(all, SearchDirection::Forward);
        QVERIFY(forward);
        QCOMPARE(forward->range.start, first);
        const std::optional<Occurrence> backward = engine->findNext(all, SearchDirection::Backward);
        QVERIFY(backward);
        QCOMPARE(backward->range.start, last);
        // From just after each, nothing further in that direction.
        QVERIFY(!engine->findNext(TextRange{last + 1, text.size()}, SearchDirection::Forward));
        // Ending one byte before the first occurrence's end excludes it, so backward finds
        // nothing.
        QVERIFY(!engine->findNext(TextRange{0, first + needle.size() - 1}, SearchDirection::Backward));
    }

    void invalidRegularExpressionIsNamed()
    {
        PatternError error;
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(QStringLiteral("é(ab"), false, false, true),
                                                                    "ab", &error);
        QVERIFY(!engine);
        // The reason text is checked by substring and printed on failure.
        QVERIFY2(error.reason.contains(QStringLiteral("missing closing parenthesis")), qPrintable(error.reason));
        // Characters of the pattern as typed, not bytes.
        QCOMPARE(error.column, 5);
    }

    void replacesEveryOccurrence_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("expected");

        // Each hex literal is rewritten with its digits kept as written: $FF gives 0xFF and $1f
        // gives 0x1f.
        QTest::newRow("$1 stands for the first group") << QByteArray("a := $FF + $1f;") << "\\$([0-9A-Fa-f]+)\\b"
                                                       << "0x$1" << true << QByteArray("a := 0xFF + 0x1f;");
        // Braces end the group number, so "2" is copied literally after group 1.
        QTest::newRow("${1} keeps following digits apart") << QByteArray("ab") << "(a)"
                                                           << "${1}2" << true << QByteArray("a2b");
        QTest::newRow("$0 and $& stand for the whole occurrence") << QByteArray("abbc") << "b+"
                                                                  << "[$0|$&]" << true << QByteArray("a[bb|bb]c");
        // In `\$1\\\n`, `\$` gives $, 1 stays, `\\` gives one backslash and `\n` gives a plain n,
        // not a line break.
        QTest::newRow("a backslash takes the next character literally")
            << QByteArray("a") << "a"
            << R"(\$1\\\n)" << true << QByteArray(R"($1\n)");
        // A backslash before 1 makes the digit literal rather than a group reference.
        QTest::newRow("backslash 1 is a literal 1") << QByteArray("$F") << "\\$(F)"
                                                    << R"(0x\1)" << true << QByteArray("0x1");
        // A $ followed by neither a digit, a brace, nor & is copied, as is a trailing $.
        QTest::newRow("$ before anything else stays") << QByteArray("a") << "a"
                                                      << "$x$" << true << QByteArray("$x$");
        // The expression has one group, so $2 and ${3} are copied as written.
        QTest::newRow("a group the expression lacks stays as written") << QByteArray("a") << "(a)"
                                                                       << "$2${3}" << true << QByteArray("$2${3}");
        // Group 12 does not exist, so $1 is taken and the 2 is copied: "a2".
        QTest::newRow("the longest digits naming a group") << QByteArray("a") << "(a)"
                                                           << "$12" << true << QByteArray("a2");
        // Only the first alternative matched, so group 2 is empty and the brackets enclose
        // nothing.
        QTest::newRow("a group that took no part is empty") << QByteArray("a") << "(a)|(b)"
                                                            << "[$2]" << true << QByteArray("[]");
        QTest::newRow("an optional group that took no part, alone") << QByteArray("a") << "a(b)?"
                                                                    << "$1" << true << QByteArray("");
        QTest::newRow("a trailing backslash stays") << QByteArray("a") << "a"
                                                    << "x\\" << true << QByteArray("x\\");
        // For a plain search the dot matches only a literal dot, and the replacement is not parsed
        // for $ or backslashes.
        QTest::newRow("plain text replacement is taken as it stands") << QByteArray("a.a") << "."
                                                                      << "$0\\" << false << QByteArray("a$0\\a");
        // Empty matches occur at 0, 1, 2 and 3, and the walk steps one byte past each, giving four
        // dashes.
        QTest::newRow("empty matches never loop") << QByteArray("abc") << "x*"
                                                  << "-" << true << QByteArray("-a-b-c-");
        // "x" at 0-1 is replaced; the empty match at 1 touching it is dropped, and the empty match
        // at 2 is kept.
        QTest::newRow("no empty match right after a match") << QByteArray("xa") << "x*"
                                                            << "-" << true << QByteArray("-a-");
        // Line starts are at 0, 3 and 5; the position 8 after the final CR LF is not one.
        QTest::newRow("^ at each line start keeps CR LF whole")
            << QByteArray("a\r\n\r\nb\r\n") << "^"
            << "// " << true << QByteArray("// a\r\n// \r\n// b\r\n");
        // The semicolons go at 1 (before CR LF), 4 (before the lone CR) and 6 (before LF); none at
        // 7 after the last break.
        QTest::newRow("$ before each line break, not after the last") << QByteArray("a\r\nb\rc\n") << "$"
                                                                      << ";" << true << QByteArray("a;\r\nb;\rc;\n");
        QTest::newRow("folded accents replaced, bytes around kept")
            << QByteArray("été ÉTÉ\tx") << "été"
            << "summer" << false << QByteArray("summer summer\tx");
        // replaceAll is called here without match case, so "ÉLAN" also matches and its group keeps
        // the two-byte É.
        QTest::newRow("a regex replacement with accents in groups") << QByteArray("élan, ÉLAN") << "(\\w)lan"
                                                                    << "[$1]" << true << QByteArray("[é], [É]");
    }

    void replacesEveryOccurrence()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, regex);
        QFETCH(QByteArray, expected);

        // Every row searches without match case and without whole words.
        QCOMPARE(replaceAll(request(pattern, false, false, regex, replacement), text), expected);
    }

    // A backward run meets the occurrences of a forward one in reverse order,
    // whatever the engine, the case and the empty or overlapping matches.
    void backwardReplaceAllGivesTheForwardText_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");

        QTest::newRow("plain, whole words, match case") << "resultdef" << false << true << true;
        QTest::newRow("plain, overlapping candidates") << "aa" << false << true << false;
        QTest::newRow("plain, case folded, accents") << "ÉTÉ" << false << false << false;
        QTest::newRow("regex, greedy digits") << "\\d+" << true << true << false;
        QTest::newRow("regex, greedy words, case folded") << "\\w+" << true << false << false;
        QTest::newRow("regex, empty matches") << "x*" << true << false << false;
        QTest::newRow("regex, line starts") << "^" << true << false << false;
        QTest::newRow("regex, line ends") << "$" << true << false << false;
        QTest::newRow("regex, word boundaries") << "\\b" << true << false << false;
        QTest::newRow("regex, alternatives of two lengths") << "a|aa" << true << false << false;
        QTest::newRow("regex, look-behind over a line break") << "(?<=\\n)a" << true << false << false;
    }

    void backwardReplaceAllGivesTheForwardText()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, regex);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);

        // The text mixes CR LF, a lone CR, LF, an empty line, accents and whole-word near misses,
        // so each pattern meets many kinds of positions.
        const QByteArray text = "resultdef x; resultdefs; résultdef resultdef\r\n"
                                "aaa aa a 1234 x:=12;\r\n\r\n"
                                "été ÉTÉ xxa\n"
                                "a\r"
                                "aaaa été\n";
        // Wrapping each occurrence in <...> makes any missed, extra or shifted occurrence visible
        // in the resulting text.
        const SearchRequest r = request(pattern, caseSensitive, wholeWords, regex, QStringLiteral("<$0>"));
        int forwardCount = 0;
        int backwardCount = 0;
        const QByteArray forward = replaceAll(r, text, SearchDirection::Forward, &forwardCount);
        // The two texts agree only if both directions find the same set of occurrences.
        QCOMPARE(replaceAll(r, text, SearchDirection::Backward, &backwardCount), forward);
        QCOMPARE(backwardCount, forwardCount);
        // Guards against a row passing only because no direction found anything.
        QVERIFY(forwardCount > 0);
    }

    // Where the regular-expression engine once gave other occurrences than a
    // forward walk over the subject: backward searches, large texts, a
    // search from the caret, an expression too complex for one line, and a
    // selection.
    void regexFindsWhatTheWalkFinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<qsizetype>("subjectStart");
        QTest::addColumn<qsizetype>("subjectEnd");
        QTest::addColumn<qsizetype>("rangeStart");
        QTest::addColumn<qsizetype>("rangeEnd");
        QTest::addColumn<qsizetype>("expectedStart");
        QTest::addColumn<qsizetype>("expectedEnd");
        // Line numbers the engine reports through skippedLines(); most rows expect none.
        QTest::addColumn<QList<int>>("expectedSkippedLines");

        const QList<int> none;
        // subject, range and expected bounds go through at, which turns End into the text's size;
        // None passes through as it is.
        auto row = [&](const char* name, const QByteArray& text, const char* pattern, bool backward, TextRange subject,
                       TextRange range, qsizetype start, qsizetype end, const QList<int>& skipped = {}) {
            const qsizetype size = text.size();
            auto at = [size](qsizetype p) { return p == End ? size : p; };
            QTest::newRow(name) << text << QString::fromUtf8(pattern) << backward << at(subject.start)
                                << at(subject.end) << at(range.start) << at(range.end) << at(start) << at(end)
                                << skipped;
        };
        const TextRange all{0, End};

        // Backward must give the whole word "def" at 4-7, the same match a forward walk gives, not
        // a shorter tail such as "ef".
        row("backward, a greedy match is whole", "abc def", "\\w+", true, all, all, 4, 7);
        // Up to 4 only "abc" fits, at 0-3.
        row("backward again from its start", "abc def", "\\w+", true, all, {0, 4}, 0, 3);
        // "def" at 4-7 crosses the range end of 5, so the occurrence before it, 0-3, is returned
        // rather than a cut "d".
        row("backward from inside an occurrence: the one before", "abc def", "\\w+", true, all, {0, 5}, 0, 3);
        row("backward, digits whole", "x := 1234;", "\\d+", true, all, all, 5, 9);

        // Larger than the blocks a backward search reads at a time.
        QByteArray lines;
        // 140000 lines of "a\n" plus a final "a" make 280001 bytes.
        for (int i = 0; i < 140000; ++i)
            lines += "a\n";
        lines += "a";
        // Every position borders an a on one side and a line break or a text edge on the other, so
        // each is a word boundary and \B never matches.
        row("large text: no \\B anywhere", lines, "\\B", false, all, all, None, None);
        row("large text: \\z only at the end", lines, "\\z", false, all, all, End, End);
        row("large text: \\z only at the end, backward", lines, "\\z", true, all, all, End, End);
        // Backward over the whole text, \A matches only at 0, giving the first a at 0-1.
        row("large text: \\A only at the start, backward", lines, "\\Aa", true, all, all, 0, 1);

        // Searching from 2, the look-behind still reads the LF at 1.
        row("from the caret, look-behind sees the text before it", "x\na", "(?<=\\s)a", false, all, {2, End}, 2, 3);
        // \A stays at the text's byte 0 even when the range starts at 2, so no match is found.
        row("from a later line, \\A is still the text's start", "a\na", "\\Aa", false, all, {2, End}, None, None);
        // The b at 1 is not at the text's end, so b\z fails within the range 0-2.
        row("backward up to the caret, \\z is still the text's end", "ab\nab", "b\\z", true, all, {0, 2}, None, None);

        // A "y" on each long line, so that it is not ruled out before the
        // expression runs.
        const QByteArray tooComplex = QByteArray(32, 'x') + "zy\nxxy\n" + QByteArray(32, 'x') + "zy\nxxy";
        row("too complex for one line: the next line is searched", tooComplex, "(x+x+)+y", false, all, all, 35, 38,
            {0});
        row("too complex for one line, backward", tooComplex, "(x+x+)+y", true, all, all, 74, 77, {0, 2});
        // Each alternative takes the line break: a match from the first line
        // must not be tried into the long line below it.
        row("a short line keeps its occurrence beside a long one", "ab\n" + QByteArray(20, 'c'), "(?:\\D|[^k])+x$y|\\b",
            false, all, all, 0, 0);

        // The subject ends at 2, so a+ stops there and gives 0-2 rather than 0-3.
        row("a selection that cuts a longer match is the subject", "aaa", "a+", false, {0, 2}, {0, 2}, 0, 2);
        // The subject starts at 1, so \A matches there, while the look-behind cannot see the b
        // before it.
        row("the selection's start is the subject's start", "ba", "(?<=b)a|\\Aa", false, {1, 2}, {1, 2}, 1, 2);
        // With only \Aa gone, nothing before the subject's start is visible, so nothing matches.
        row("look-behind stops at the selection", "ba", "(?<=b)a", false, {1, 2}, {1, 2}, None, None);
    }

    void regexFindsWhatTheWalkFinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(bool, backward);
        QFETCH(qsizetype, subjectStart);
        QFETCH(qsizetype, subjectEnd);
        QFETCH(qsizetype, rangeStart);
        QFETCH(qsizetype, rangeEnd);
        QFETCH(qsizetype, expectedStart);
        QFETCH(qsizetype, expectedEnd);
        QFETCH(QList<int>, expectedSkippedLines);

        PatternError error;
        // This overload takes the subject explicitly; these cases always match case.
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(pattern, true, false, true), text,
                                                                    TextRange{subjectStart, subjectEnd}, &error);
        QVERIFY2(engine, qPrintable(error.reason));
        const std::optional<Occurrence> found = engine->findNext(TextRange{rangeStart, rangeEnd},
                                                                 backward ? SearchDirection::Backward
                                                                          : SearchDirection::Forward);
        const Found got = found ? Found{found->range.start, found->range.end} : Found{};
        QCOMPARE(got.start, expectedStart);
        QCOMPARE(got.end, expectedEnd);
        // Checked even when the list is empty, so unexpected skips also fail the row.
        QCOMPARE(engine->skippedLines(), expectedSkippedLines);
    }

    void regexReplaceAllInBothDirections_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QByteArray>("expectedStart"); // what the result starts with

        // The same 280001-byte text as in regexFindsWhatTheWalkFinds.
        QByteArray lines;
        for (int i = 0; i < 140000; ++i)
            lines += "a\n";
        lines += "a";
        QTest::newRow("greedy digits") << QByteArray("x := 1234;") << "\\d+"
                                       << "N" << 1 << QByteArray("x := N;");
        // \A matches once, at 0, so only the first a becomes b.
        QTest::newRow("large text: \\A once") << lines << "\\Aa"
                                              << "b" << 1 << QByteArray("b\na\n");
        // Each of the 140000 line breaks is followed by an a; only the very first a has none
        // before it and stays.
        QTest::newRow("large text: look-behind over every line break") << lines << "(?<=\\n)a"
                                                                       << "b" << 140000 << QByteArray("a\nb\nb\n");
    }

    void regexReplaceAllInBothDirections()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(int, expectedCount);
        QFETCH(QByteArray, expectedStart);

        const SearchRequest r = request(pattern, true, false, true, replacement);
        // Both directions must report the same count and the same beginning of the text.
        for (SearchDirection direction : {SearchDirection::Forward, SearchDirection::Backward}) {
            int count = 0;
            const QByteArray result = replaceAll(r, text, direction, &count);
            QCOMPARE(count, expectedCount);
            QVERIFY(result.startsWith(expectedStart));
        }
    }

    void runAsksCountsAndStops_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("expectedAsked");
        QTest::addColumn<int>("expectedReached");
        QTest::addColumn<QByteArray>("expectedText");
        QTest::addColumn<bool>("expectedCancelled");

        // Answers are used in order; any question past the list's end gets raCancel through
        // QList::value's default.
        const QList<int> replaceReplaceCancel{raReplace, raReplace, raCancel};
        // The cancelled third occurrence is still reached, but only the first two replacements are
        // kept.
        QTest::newRow("cancel at the third occurrence keeps two replacements")
            << false << replaceReplaceCancel << 3 << 3 << QByteArray("b b a a") << true;
        // After the skip and the replace-all, the last two occurrences are reached without being
        // asked, which brings the count to four.
        QTest::newRow("after replace all nothing more is asked")
            << false << QList<int>{raSkip, raReplaceAll} << 2 << 4 << QByteArray("a b b b") << false;
        QTest::newRow("skipping every occurrence still reaches them all")
            << false << QList<int>{raSkip, raSkip, raSkip, raSkip} << 4 << 4 << QByteArray("a a a a") << false;
        QTest::newRow("cancel at once changes nothing")
            << false << QList<int>{raCancel} << 1 << 1 << QByteArray("a a a a") << true;
        // Backward asks at 6, 4, 2 and 0; the skip leaves the a at 4.
        QTest::newRow("backward walks from the end")
            << true << QList<int>{raReplace, raSkip, raReplace, raReplace} << 4 << 4 << QByteArray("b b a b") << false;
    }

    void runAsksCountsAndStops()
    {
        QFETCH(bool, backward);
        QFETCH(QList<int>, answers);
        QFETCH(int, expectedAsked);
        QFETCH(int, expectedReached);
        QFETCH(QByteArray, expectedText);
        QFETCH(bool, expectedCancelled);

        const QByteArray text = "a a a a";
        // No error object is passed, since the plain pattern "a" is expected to be accepted.
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(QStringLiteral("a"), false, false, false,
                                                                            QStringLiteral("b")),
                                                                    text, nullptr);
        QList<qsizetype> askedAt;
        ReplaceRun run(*engine, TextRange{0, text.size()},
                       backward ? SearchDirection::Backward : SearchDirection::Forward);
        run.run([&](const Occurrence& occurrence) {
            askedAt << occurrence.range.start;
            // Answer i goes to question i; askedAt.size() - 1 is the index of the question just
            // recorded.
            return static_cast<TSynReplaceAction>(answers.value(askedAt.size() - 1, raCancel));
        });
        QCOMPARE(askedAt.size(), expectedAsked);
        QCOMPARE(run.reached(), expectedReached);
        QCOMPARE(run.cancelled(), expectedCancelled);
        QCOMPARE(applied(text, run.changes()), expectedText);
        // Asked in walking order.
        QList<qsizetype> ordered = askedAt;
        // Sorting the positions ascending, then reversing when backward, gives the walking order
        // the questions must follow.
        std::sort(ordered.begin(), ordered.end());
        if (backward)
            std::reverse(ordered.begin(), ordered.end());
        QCOMPARE(askedAt, ordered);
    }

    // The changes of a run made in the editor a few at a time, as the
    // questions come: each batch at the positions of the text as the batches
    // before it left it, and every position the run hands out taken there
    // too.
    void changesTakenAsTheRunGoesLandWhereTheyBelong_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QList<int>>("answers");

        QTest::newRow("forward, longer replacements") << false << "xyz" << QList<int>{raReplace, raSkip, raReplace};
        QTest::newRow("forward, shorter, then all") << false << "" << QList<int>{raReplace, raReplaceAll};
        QTest::newRow("backward, longer replacements") << true << "xyz" << QList<int>{raReplace, raReplace, raSkip};
        QTest::newRow("backward, then all") << true << "q" << QList<int>{raSkip, raReplaceAll};
    }

    void changesTakenAsTheRunGoesLandWhereTheyBelong()
    {
        QFETCH(bool, backward);
        QFETCH(QString, replacement);
        QFETCH(QList<int>, answers);

        // Five "ab" start at 0, 3, 6, 9 and 12.
        const QByteArray original = "ab ab ab ab ab";
        std::unique_ptr<SearchEngine> engine = SearchEngine::create(request(QStringLiteral("ab"), true, false, false,
                                                                            replacement),
                                                                    original, nullptr);
        QByteArray text = original; // as the editor holds it
        ReplaceRun run(*engine, TextRange{0, original.size()},
                       backward ? SearchDirection::Backward : SearchDirection::Forward);
        int asked = 0;
        QList<qsizetype> misplaced;
        run.run([&](const Occurrence& occurrence) {
            // takeUnmade hands over only the changes not yet taken, placed for the text as earlier
            // batches left it, so they apply directly to the running text.
            text = applied(text, run.takeUnmade());
            // The occurrence asked about is where the text now holds it.
            const TextRange now = run.nowAt(occurrence.range);
            // The mapped range must hold exactly "ab"; the length check also catches ranges
            // clipped by mid at the text's end.
            if (text.mid(now.start, now.length()) != "ab" || now.length() != 2)
                misplaced << occurrence.range.start;
            // asked counts every question, so answers are consumed in order whatever each answer
            // was.
            return static_cast<TSynReplaceAction>(answers.value(asked++, raCancel));
        });
        // Changes made after the last question, such as those from replace-all, are taken once
        // more after the run ends.
        text = applied(text, run.takeUnmade());
        QCOMPARE(misplaced, QList<qsizetype>());

        // The same as making every change at once.
        QCOMPARE(text, applied(original, run.changes()));
        // changeNowAt(i) maps change i into the final text, where it must hold the replacement
        // bytes; an empty replacement maps to an empty range.
        for (int i = 0; i < run.changes().size(); ++i) {
            const TextRange now = run.changeNowAt(i);
            QCOMPARE(text.mid(now.start, now.length()), replacement.toUtf8());
        }
    }
};

// Runs the test object under a non-GUI application; the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(tst_SearchEngines)
#include "tst_searchengines.moc"
