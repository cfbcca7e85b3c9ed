// The compiler's marks in one SlotEditor, which owns them: an error, warning
// or note icon in the symbol margin beside the line numbers on each line a
// message names, the messages themselves as the mark's tooltip. The marks
// are editor markers (EditorMarker::CompilerError, CompilerWarning,
// CompilerNote), so they move with their lines as the text is edited.
#pragma once

#include "documents/MessageMark.h"

#include <QList>
#include <QObject>

class SlotEditor;

class MessageMarks : public QObject {
    Q_OBJECT
public:
    explicit MessageMarks(SlotEditor& editor);

    // Replaces the marks by `marks`. Lines past the last one mark the last;
    // several messages on one line give one mark, of the most serious kind,
    // with all of them, one per line, as its tooltip.
    void set(const QList<MessageMark>& marks);
    void clear();
    // The marks as they stand now, edits included, in line order.
    QList<MessageMark> marks() const;
    // The tooltip of the mark on `line` (1-based); empty when none.
    QString tooltipAt(int line) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        int handle;
        MarkKind kind;
        QString text;
    };
    SlotEditor& m_editor;
    QList<Placed> m_placed;
};
