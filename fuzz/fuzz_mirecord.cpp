// libFuzzer target for the debugger's readers: any line gdb might write is
// read as a record of its machine interface or refused, without fault; a
// record read is written back to a line that reads as the same record and
// writes as the same line again; the events made of it, and the values it
// holds read as printed Pascal values, never fault either.
//
// Input: one line of gdb's output (a line break inside is part of it).
#include "debug/DebugEvents.h"
#include "debug/GdbValue.h"
#include "debug/MiRecord.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_mirecord: %s\n", what);
        std::abort();
    }
}

// Every string the record holds, as the debugger would read a value.
void readValues(const MiValue& value, int budget)
{
    if (budget <= 0)
        return;
    if (value.isString()) {
        const QString text = value.text();
        const GdbValue tree = readGdbValue(text);
        check(tree.text == text.trimmed(), "a value read is not the text given");
        for (const GdbValue& child : tree.children)
            check(!child.text.isEmpty() || child.children.isEmpty(), "an empty part with parts");
        check(!readableString(text).isEmpty() || text.isEmpty(), "a value made readable became empty");
        pascalTypeName(text, {1, -2, 0});
        long long low = 0;
        arrayLowBound(text, text, text, &low);
        return;
    }
    for (const MiResult& entry : value.entries())
        readValues(entry.value, budget - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(data), qsizetype(size));
    MiRecord record;
    QString error;
    if (!readMiRecord(line, record, &error)) {
        check(!error.isEmpty(), "a line refused without a reason");
        return 0;
    }

    const QByteArray written = writeMiRecord(record);
    MiRecord again;
    check(readMiRecord(written, again), "a record written does not read back");
    check(again == record, "a record written reads back as another");
    check(writeMiRecord(again) == written, "a record written twice gives two lines");
    check(!written.contains('\n'), "a record written holds a line break");

    // What the session makes of any record.
    readStopEvent(record.results);
    readPlacedBreakpoint(record.results);
    readFrameVariables(record.results, QStringLiteral("SQUARE"));
    if (const MiValue* frame = record.results.field("frame"))
        readFrame(*frame);
    readValues(record.results, 8);
    return 0;
}
