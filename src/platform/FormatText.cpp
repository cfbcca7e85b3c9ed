#include "platform/FormatText.h"

namespace {

// The digits at `at`, as a number; -1 when there are none.
int readNumber(const QString& pattern, qsizetype& at)
{
    int value = -1;
    while (at < pattern.size() && pattern[at].isDigit() && pattern[at].unicode() < 0x80) {
        value = std::min((value < 0 ? 0 : value * 10) + (pattern[at].unicode() - u'0'), 1 << 20);
        ++at;
    }
    return value;
}

} // namespace

std::optional<QString> formatText(const QString& pattern, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0; // the argument a conversion without index takes
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != u'%') {
            result += pattern[at];
            continue;
        }
        if (++at >= pattern.size())
            return std::nullopt;
        if (pattern[at] == u'%') {
            result += u'%';
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        qsizetype index = next;
        const qsizetype mark = at;
        const int number = readNumber(pattern, at);
        if (number >= 0 && at < pattern.size() && pattern[at] == u':') {
            index = number;
            ++at;
        } else {
            at = mark;
        }
        const bool left = at < pattern.size() && pattern[at] == u'-';
        if (left)
            ++at;
        const int width = readNumber(pattern, at);
        int precision = -1;
        if (at < pattern.size() && pattern[at] == u'.') {
            ++at;
            precision = std::max(0, readNumber(pattern, at));
        }
        // A "*" takes a number from the arguments; any type but "s" another
        // kind of value than the strings given.
        if (at >= pattern.size() || pattern[at].toLower() != u's' || index >= arguments.size())
            return std::nullopt;
        QString text = arguments.at(index);
        if (precision >= 0 && precision < text.size())
            text.truncate(precision);
        if (width > text.size())
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        result += text;
        next = index + 1;
    }
    return result;
}
