/*
 * Draws the three mark icons, defines them as editor markers, and records each placed mark's
 * marker handle, kind and text so the marks can be read back later. set groups incoming messages
 * by line, adds one marker per line and keeps the handles; clear removes every marker of the three
 * kinds. marks asks the editor for each handle's current line, so tooltipAt and the tooltip filter
 * see lines as they stand after edits. The constructor defines the marker images that set later
 * adds.
 */
#include "documents/MessageMarks.h"

#include "documents/EditorMarkers.h"
#include "documents/SlotEditor.h"

#include <QHelpEvent>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Width and height in pixels of each icon; the fixed coordinates in iconOf are laid out on this
// 12-pixel square.
constexpr int IconSize = 12;

// Maps a kind to its marker number; Note, and any value the switch does not list, gives
// CompilerNote.
int markerOf(MarkKind kind)
{
    switch (kind) {
    case MarkKind::Error:
        return EditorMarker::CompilerError;
    case MarkKind::Warning:
        return EditorMarker::CompilerWarning;
    case MarkKind::Note:
        break;
    }
    return EditorMarker::CompilerNote;
}

// The three icons, drawn: a red disc with a cross, an amber triangle with an
// exclamation mark, a blue disc with an "i".
QImage iconOf(MarkKind kind)
{
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the outline is drawn inside the image rather than clipped at its
    // edge.
    const QRectF box(0.5, 0.5, IconSize - 1, IconSize - 1);
    QPen sign(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap);
    switch (kind) {
    case MarkKind::Error:
        painter.setPen(QColor(150, 20, 20));
        painter.setBrush(QColor(220, 40, 40));
        painter.drawEllipse(box);
        painter.setPen(sign);
        painter.drawLine(QPointF(3.8, 3.8), QPointF(8.2, 8.2));
        painter.drawLine(QPointF(8.2, 3.8), QPointF(3.8, 8.2));
        break;
    case MarkKind::Warning: {
        QPainterPath triangle;
        triangle.moveTo(IconSize / 2.0, 0.5);
        triangle.lineTo(IconSize - 0.5, IconSize - 0.5);
        triangle.lineTo(0.5, IconSize - 0.5);
        triangle.closeSubpath();
        painter.setPen(QColor(150, 100, 0));
        painter.setBrush(QColor(250, 190, 30));
        painter.drawPath(triangle);
        sign.setColor(Qt::black);
        sign.setWidthF(1.5);
        painter.setPen(sign);
        painter.drawLine(QPointF(6, 4.2), QPointF(6, 7.4));
        painter.drawPoint(QPointF(6, 9.6));
        break;
    }
    case MarkKind::Note:
        painter.setPen(QColor(20, 70, 150));
        painter.setBrush(QColor(50, 120, 210));
        painter.drawEllipse(box);
        painter.setPen(sign);
        painter.drawPoint(QPointF(6, 3.6));
        painter.drawLine(QPointF(6, 5.8), QPointF(6, 8.8));
        break;
    }
    return image;
}

} // namespace

MessageMarks::MessageMarks(SlotEditor& editor)
    : QObject(&editor)
    , m_editor(editor)
{
    for (const MarkKind kind : {MarkKind::Error, MarkKind::Warning, MarkKind::Note})
        m_editor.markerDefine(iconOf(kind), markerOf(kind));
    // Tooltip events reach the viewport, not the editor widget itself, so the filter watches the
    // viewport.
    m_editor.viewport()->installEventFilter(this);
}

void MessageMarks::set(const QList<MessageMark>& marks)
{
    clear();
    const int lastLine = std::max(1, m_editor.lines());
    // Per line: the most serious kind (Error comes first) and every message.
    QMap<int, Placed> byLine;
    for (const MessageMark& mark : marks) {
        const int line = std::clamp(mark.line, 1, lastLine);
        auto it = byLine.find(line);
        if (it == byLine.end()) {
            // Handle -1 until the marker is added in the loop below.
            byLine.insert(line, Placed{-1, mark.kind, mark.text});
            continue;
        }
        // Kinds compare in declaration order, so min keeps the most serious: a Warning and then an
        // Error on one line give Error, with both texts joined by a newline.
        it->kind = std::min(it->kind, mark.kind);
        it->text += QLatin1Char('\n') + mark.text;
    }
    for (auto it = byLine.begin(); it != byLine.end(); ++it) {
        Placed placed = *it;
        // Scintilla counts lines from 0, hence key - 1; the handle it returns identifies the
        // marker wherever its line moves.
        placed.handle = int(m_editor.SendScintilla(Sci::SCI_MARKERADD, static_cast<unsigned long>(it.key() - 1),
                                                   long(markerOf(placed.kind))));
        // A negative handle means no marker was added, and that line is not recorded.
        if (placed.handle >= 0)
            m_placed.append(placed);
    }
    m_editor.updateSymbolMargin();
}

void MessageMarks::clear()
{
    // With nothing placed there is nothing to delete, and the margin update is skipped.
    if (m_placed.isEmpty())
        return;
    // Deleting by marker number removes every marker of these kinds in the editor, not only those
    // whose handles are in m_placed.
    for (const int marker : {EditorMarker::CompilerError, EditorMarker::CompilerWarning, EditorMarker::CompilerNote})
        m_editor.SendScintilla(Sci::SCI_MARKERDELETEALL, marker);
    m_placed.clear();
    m_editor.updateSymbolMargin();
}

QList<MessageMark> MessageMarks::marks() const
{
    QList<MessageMark> result;
    for (const Placed& placed : m_placed) {
        // The handle's current 0-based line, or a negative value once the marker is gone, for
        // example when its line was deleted; such marks are dropped.
        const long line = m_editor.SendScintilla(Sci::SCI_MARKERLINEFROMHANDLE, placed.handle);
        if (line >= 0)
            result.append(MessageMark{int(line) + 1, placed.kind, placed.text});
    }
    // Stable, so marks that edits have brought onto one line keep the order in which they were
    // placed.
    std::stable_sort(result.begin(), result.end(),
                     [](const MessageMark& a, const MessageMark& b) { return a.line < b.line; });
    return result;
}

QString MessageMarks::tooltipAt(int line) const
{
    QStringList texts;
    // Uses marks() so a line matches where the mark is now, not where it was set; several marks
    // moved onto one line give one tooltip with all their texts.
    for (const MessageMark& mark : marks())
        if (mark.line == line)
            texts << mark.text;
    return texts.join(QLatin1Char('\n'));
}

bool MessageMarks::eventFilter(QObject* watched, QEvent* event)
{
    // Only tooltip events matter, and only while marks are placed; all other events pass on.
    if (event->type() != QEvent::ToolTip || m_placed.isEmpty())
        return QObject::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Over the symbol margin, which follows the line numbers.
    const int left = int(m_editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0));
    // The pointer must be within [left, left + width): with margin widths 30 and 16, x from 30 to
    // 45 hits the symbol margin.
    const int width = int(m_editor.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 1));
    if (help->pos().x() < left || help->pos().x() >= left + width)
        return QObject::eventFilter(watched, event);
    const long position = m_editor.SendScintilla(Sci::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(left + width),
                                                 long(help->pos().y()));
    const int line = int(m_editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position))) + 1;
    const QString text = tooltipAt(line);
    // No mark on this row: any tooltip still shown from another row is hidden.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, m_editor.viewport());
    // The event is consumed anywhere in the symbol margin, mark or not, so it goes no further.
    return true;
}

#include "moc_MessageMarks.cpp"
