// Values as gdb 13 prints them for programs built by fpc 3.2.2 with -g
// (captured verbatim), read into what the variables page shows.
#include "debug/GdbValue.h"

#include <QTest>

namespace {

GdbValue leaf(const QString& text, const QString& name = {})
{
    GdbValue value;
    value.name = name;
    value.text = text;
    return value;
}

// Builds an expected composite value whose text is the whole input, just as readGdbValue keeps it;
// children carry their own text and, for records, their field names, while isArray and truncated
// are set only from the arguments.
GdbValue aggregate(const QString& text, QList<GdbValue> children, bool isArray, bool truncated = false)
{
    GdbValue value;
    value.text = text;
    value.children = std::move(children);
    value.isArray = isArray;
    value.truncated = truncated;
    return value;
}

} // namespace

// Each row gives gdb's printed text and what is expected from readGdbValue, readableString,
// arrayLowBound, pascalTypeName or arrayDimensions; the functions take only strings and numbers,
// so every case can be checked without gdb.
class tst_GdbValue : public QObject {
    Q_OBJECT

private slots:
    // The rows compare whole trees: the top-level text, then each child's name, text, children and
    // flags.
    void readsValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<GdbValue>("value");

        QTest::newRow("a number has no parts") << QStringLiteral("-42") << leaf(QStringLiteral("-42"));
        QTest::newRow("a set is one value") << QStringLiteral("[CRED, CBLUE]") << leaf(QStringLiteral("[CRED, CBLUE]"));
        QTest::newRow("a note is one value") << QStringLiteral("<error: Cannot access memory at address 0x0>")
                                             << leaf(QStringLiteral("<error: Cannot access memory at address 0x0>"));
        // Record fields are split at the top-level commas, and the name before " = " becomes the
        // child's name, so the child's text holds only the value.
        QTest::newRow("a record's fields") << QStringLiteral("{X = 1, Y = 2, TAG = 'tg'}")
                                           << aggregate(QStringLiteral("{X = 1, Y = 2, TAG = 'tg'}"),
                                                        {leaf("1", "X"), leaf("2", "Y"), leaf("'tg'", "TAG")}, false);
        QTest::newRow("an array's elements")
            << QStringLiteral("{10, 20, 0}")
            << aggregate(QStringLiteral("{10, 20, 0}"), {leaf("10"), leaf("20"), leaf("0")}, true);
        QTest::newRow("an array of arrays") << QStringLiteral("{{0, 0}, {0, 9}}")
                                            << aggregate(QStringLiteral("{{0, 0}, {0, 9}}"),
                                                         {aggregate("{0, 0}", {leaf("0"), leaf("0")}, true),
                                                          aggregate("{0, 9}", {leaf("0"), leaf("9")}, true)},
                                                         true);
        // Commas and braces inside quotes, including a quote doubled as in 'it''s, x', must not
        // split an element or end the aggregate.
        QTest::newRow("commas and braces inside strings stay")
            << QStringLiteral("{'a, b', '}{', 'it''s, x'}")
            << aggregate(QStringLiteral("{'a, b', '}{', 'it''s, x'}"),
                         {leaf("'a, b'"), leaf("'}{'"), leaf("'it''s, x'")}, true);
        // An object's parent part appears as a nested field named "<TOBJECT>"; the lambda adds
        // that name because aggregate sets none.
        QTest::newRow("an object's parent part and fields")
            << QStringLiteral("{<TOBJECT> = {_vptr$TOBJECT = 0x426660}, FNAME = 0x4250b8 'Rex', FLEGS = 4}")
            << aggregate(QStringLiteral("{<TOBJECT> = {_vptr$TOBJECT = 0x426660}, FNAME = 0x4250b8 'Rex', FLEGS = 4}"),
                         {[] {
                              GdbValue parent = aggregate("{_vptr$TOBJECT = 0x426660}",
                                                          {leaf("0x426660", "_vptr$TOBJECT")}, false);
                              parent.name = QStringLiteral("<TOBJECT>");
                              return parent;
                          }(),
                          leaf("0x4250b8 'Rex'", "FNAME"), leaf("4", "FLEGS")},
                         false);
        // Both ways gdb shows a cut-off list, "2..." and a separate "...", give truncated = true
        // and no child for the ellipsis.
        QTest::newRow("elements beyond gdb's limit")
            << QStringLiteral("{1, 2...}")
            << aggregate(QStringLiteral("{1, 2...}"), {leaf("1"), leaf("2")}, true, true);
        QTest::newRow("gdb's ellipsis element")
            << QStringLiteral("{1, 2, ...}")
            << aggregate(QStringLiteral("{1, 2, ...}"), {leaf("1"), leaf("2")}, true, true);
        // After a <repeats N times> run, the comma before 'end' still belongs to the same string,
        // so S keeps both pieces and only N becomes another field.
        QTest::newRow("a folded string is one field")
            << QStringLiteral("{S = 'x' <repeats 30 times>, 'end', N = 3}")
            << aggregate(QStringLiteral("{S = 'x' <repeats 30 times>, 'end', N = 3}"),
                         {leaf("'x' <repeats 30 times>, 'end'", "S"), leaf("3", "N")}, false);
        QTest::newRow("folded elements are one element")
            << QStringLiteral("{0 <repeats 9 times>, 5}")
            << aggregate(QStringLiteral("{0 <repeats 9 times>, 5}"), {leaf("0 <repeats 9 times>"), leaf("5")}, true);
        // Empty braces give an aggregate with no children, marked as a record rather than an
        // array.
        QTest::newRow("nothing inside") << QStringLiteral("{}") << aggregate(QStringLiteral("{}"), {}, false);
        // This row and the next two show malformed input falling back to a single leaf that holds
        // the text unchanged.
        QTest::newRow("an unbalanced brace is one value") << QStringLiteral("{1, 2") << leaf(QStringLiteral("{1, 2"));
        QTest::newRow("two values side by side are one value")
            << QStringLiteral("{1} {2}") << leaf(QStringLiteral("{1} {2}"));
        QTest::newRow("a quote never closed is one value")
            << QStringLiteral("{'abc, 1}") << leaf(QStringLiteral("{'abc, 1}"));
    }

    void readsValues()
    {
        QFETCH(QString, text);
        QFETCH(GdbValue, value);
        QCOMPARE(readGdbValue(text), value);
    }

    // readableString is what the variables page shows for a value: pointer prefixes are dropped
    // and #N character codes are merged into the quoted text.
    void makesStringsReadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readable");

        QTest::newRow("an AnsiString's pointer goes")
            << QStringLiteral("0x425080 'Hello, Ansi'") << QStringLiteral("'Hello, Ansi'");
        // Per these rows, a run of #N codes forming a UTF-8 sequence becomes one character, and a
        // lone high code is read as Windows-1252.
        QTest::newRow("UTF-8 bytes become characters")
            << QStringLiteral("'h'#195#169'llo'") << QStringLiteral("'héllo'");
        QTest::newRow("Windows-1252 bytes become characters")
            << QStringLiteral("'caf'#233") << QStringLiteral("'café'");
        // Control codes such as #10 and #13 stay as numbers, and doubled quotes, double quotes and
        // backslashes are left as they are.
        QTest::newRow("control characters stay numbers")
            << QStringLiteral("'it''s a \"q\"'#10'x\\y'") << QStringLiteral("'it''s a \"q\"'#10'x\\y'");
        QTest::newRow("a string of control characters only") << QStringLiteral("#13#10") << QStringLiteral("#13#10");
        QTest::newRow("wide characters") << QStringLiteral("'1 '#8364") << QStringLiteral("'1 €'");
        QTest::newRow("the empty string") << QStringLiteral("''") << QStringLiteral("''");
        // A Char keeps its leading ordinal, unlike the AnsiString at 331 whose address is removed.
        QTest::newRow("a char keeps its number") << QStringLiteral("81 'Q'") << QStringLiteral("81 'Q'");
        QTest::newRow("a nil pointer stays") << QStringLiteral("0x0") << QStringLiteral("0x0");
        QTest::newRow("a number stays") << QStringLiteral("-42") << QStringLiteral("-42");
        QTest::newRow("a folded string stays")
            << QStringLiteral("'x' <repeats 30 times>, 'end'") << QStringLiteral("'x' <repeats 30 times>, 'end'");
        QTest::newRow("a quote never closed stays") << QStringLiteral("'abc") << QStringLiteral("'abc");
    }

    void makesStringsReadable()
    {
        QFETCH(QString, text);
        QFETCH(QString, readable);
        QCOMPARE(readableString(text), readable);
    }

    // whole is the address printed for the array, and element0 and element1 are those printed for
    // indexes 0 and 1; every found row fits low = (whole - element0) / (element1 - element0).
    void findsLowBounds_data()
    {
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("element0");
        QTest::addColumn<QString>("element1");
        QTest::addColumn<bool>("found");
        QTest::addColumn<long long>("low");

        // array[-2..1] of Char: gdb shows the element's text after its address.
        QTest::newRow("a negative bound") << "0x4300d0"
                                          << "0x4300d2 ''"
                                          << "0x4300d3 ''" << true << -2LL;
        // array[1..2, 1..3] of Integer, rows of 12 bytes.
        QTest::newRow("a bound of one") << "0x4300b0"
                                        << "0x4300a4"
                                        << "0x4300b0" << true << 1LL;
        // For this row, (0x4300e0 - 0x4300e0) / 4 = 0; in the negative row, (0x4300d0 - 0x4300d2)
        // / 1 = -2, and in the row above, (0x4300b0 - 0x4300a4) / 12 = 1.
        QTest::newRow("a bound of zero") << "0x4300e0"
                                         << "0x4300e0"
                                         << "0x4300e4" << true << 0LL;
        // A negative step between elements gives no bound.
        QTest::newRow("elements in the wrong order") << "0x4300e0"
                                                     << "0x4300e4"
                                                     << "0x4300e0" << false << 0LL;
        // Here whole - element0 = 2 is not a whole number of 4-byte steps, so no bound is found.
        QTest::newRow("the whole between two elements") << "0x4300e2"
                                                        << "0x4300e0"
                                                        << "0x4300e4" << false << 0LL;
        QTest::newRow("no addresses") << "No symbol \"x\""
                                      << ""
                                      << "" << false << 0LL;
    }

    void findsLowBounds()
    {
        QFETCH(QString, whole);
        QFETCH(QString, element0);
        QFETCH(QString, element1);
        QFETCH(bool, found);
        QFETCH(long long, low);
        // Seeded with a value that no row expects, so a found row whose result was never written
        // fails; rows that are not found do not check result.
        long long result = 12345;
        QCOMPARE(arrayLowBound(whole, element0, element1, &result), found);
        if (found)
            QCOMPARE(result, low);
    }

    // cType is gdb's C-style type; lows gives the known low bound of each dimension, in order.
    void writesTypesThePascalWay_data()
    {
        QTest::addColumn<QString>("cType");
        QTest::addColumn<QList<long long>>("lows");
        QTest::addColumn<QString>("pascal");
        QTest::addColumn<int>("dimensions");

        QTest::newRow("a named type stays") << "TPOINT" << QList<long long>{} << "TPOINT" << 0;
        QTest::newRow("a short string's struct goes")
            << "struct ShortString" << QList<long long>{} << "ShortString" << 0;
        QTest::newRow("an array with its bounds") << "CHAR [4]" << QList<long long>{-2} << "array[-2..1] of CHAR" << 1;
        QTest::newRow("two dimensions with their bounds")
            << "LONGINT [2][3]" << QList<long long>{1, 1} << "array[1..2, 1..3] of LONGINT" << 2;
        // With only one low bound known, the first dimension is written 1..2 and the second falls
        // back to its count of 3.
        QTest::newRow("bounds not known give counts")
            << "LONGINT [2][3]" << QList<long long>{1} << "array[1..2, 3] of LONGINT" << 2;
        QTest::newRow("an array of records") << "struct TPOINT [3]" << QList<long long>{} << "array[3] of TPOINT" << 1;
        // A pointer to an array without a size becomes Pascal's dynamic "array of", and it counts
        // as zero fixed dimensions.
        QTest::newRow("a dynamic array") << "LONGINT (*)[]" << QList<long long>{} << "array of LONGINT" << 0;
        QTest::newRow("a pointer") << "CHAR *" << QList<long long>{} << "^CHAR" << 0;
    }

    void writesTypesThePascalWay()
    {
        QFETCH(QString, cType);
        QFETCH(QList<long long>, lows);
        QFETCH(QString, pascal);
        QFETCH(int, dimensions);
        QCOMPARE(pascalTypeName(cType, lows), pascal);
        QCOMPARE(arrayDimensions(cType), dimensions);
    }
};

// No QApplication is created, since every function tested here works only on strings and numbers.
QTEST_APPLESS_MAIN(tst_GdbValue)
#include "tst_gdbvalue.moc"
