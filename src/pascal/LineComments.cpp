/*
 * Builds the edits that toggle "//" line comments over a set of lines, and maps a position across
 * those edits. toggle decides once for all lines whether to remove or to insert; mapPosition walks
 * the changes in order, summing the length each one adds or removes.
 */
#include "pascal/LineComments.h"

#include <algorithm>

namespace LineComments {

namespace {

const QByteArray Marker = QByteArrayLiteral("//");
const QByteArray MarkerWithBlank = QByteArrayLiteral("// ");

} // namespace

QList<TextChange> toggle(const QList<Line>& lines)
{
    QList<TextChange> changes;
    // An empty list counts as not all commented, and it yields no changes.
    const bool allCommented = !lines.isEmpty()
        && std::all_of(lines.begin(), lines.end(), [](const Line& line) { return line.text.startsWith(Marker); });
    for (const Line& line : lines) {
        if (allCommented) {
            const qsizetype length = line.text.startsWith(MarkerWithBlank) ? MarkerWithBlank.size() : Marker.size();
            changes.append(TextChange{TextRange{line.start, line.start + length}, QByteArray()});
        } else {
            changes.append(TextChange{TextRange{line.start, line.start}, MarkerWithBlank});
        }
    }
    return changes;
}

qsizetype mapPosition(qsizetype position, const QList<TextChange>& changes)
{
    qsizetype shift = 0;
    for (const TextChange& change : changes) {
        // Changes at or after the position end the walk. An insertion exactly at it still moves
        // the position: inserting "// " at 10 moves 10 to 13.
        if (change.range.start >= position && !(change.range.isEmpty() && change.range.start == position))
            break;
        // A position inside removed text, such as the second "/" of a removed "// ", goes to the
        // change's start.
        if (position < change.range.end)
            return change.range.start + shift;
        shift += change.text.size() - change.range.length();
    }
    return position + shift;
}

} // namespace LineComments
