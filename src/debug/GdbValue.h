// Values as gdb prints them for a Pascal program, read into what the
// variables page shows: a record's fields and an array's elements as children
// (so that they can be expanded), strings with their pointer taken off and
// their bytes read as text, and the array types gdb describes in C terms.
#pragma once

#include <QList>
#include <QString>

struct GdbValue {
    QString name; // a record field's name; empty for an array element or the whole value
    QString text; // as printed: "{X = 1, Y = 2}", "-42", "'Hello'"
    QList<GdbValue> children;
    bool isArray = false;   // children are elements, not fields
    bool truncated = false; // gdb left out elements beyond its limit ("...")

    // Not defaulted: QList's comparison cannot see through a type that holds
    // a list of itself.
    friend bool operator==(const GdbValue& a, const GdbValue& b);
};

// Reads `text`, one value printed by gdb: "{...}" holds fields ("NAME = value",
// gdb's "<PARENT> = {...}" included) or elements; anything else is a single
// value whose quotes, brackets and braces are kept together. Elements that
// gdb folds ("0 <repeats 9 times>") count as one child. Never fails: what
// cannot be read is one value without children.
GdbValue readGdbValue(const QString& text);

// A Pascal string or character value made readable: a leading pointer
// ("0x425080 'Hello'") is dropped, and the bytes gdb prints as "#195#169"
// between quoted parts become the characters they encode in UTF-8 (or
// Windows-1252 when they are not UTF-8). Control characters stay "#10".
// Anything that is not a string literal comes back unchanged.
QString readableString(const QString& text);

// The low bound of an array from the addresses gdb gives for `@A`, `@A[0]`
// and `@A[1]` (hexadecimal, "0x..." at the start of each text, anything after
// ignored). False when they cannot be read or make no sense.
bool arrayLowBound(const QString& whole, const QString& element0, const QString& element1, long long* low);

// The type gdb gives in C terms ("LONGINT [2][3]", "struct ShortString")
// written the Pascal way ("array[1..2, 1..3] of LONGINT", "ShortString"),
// with the low bounds of the array's dimensions when they are known (an
// unknown or missing one is written as the element count, "array[2]").
QString pascalTypeName(const QString& cType, const QList<long long>& lowBounds = {});

// The number of dimensions of an array type in C terms: "LONGINT [2][3]" has
// 2, "TARR" none.
int arrayDimensions(const QString& cType);
