/*
 * Shows a document's routines, indented by depth and filtered by the words typed, and reports the
 * one picked as an index into the routines given. fill rebuilds every row from the filter text on
 * each change and records in m_rows which routine each row shows. accept reads the current row
 * through that map before it closes the dialog. The filter field keeps the focus: the event filter
 * turns Enter into accept and passes the keys that move through a list on to the list.
 */
#include "documents/RoutineListDialog.h"

#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

RoutineListDialog::RoutineListDialog(std::vector<PascalSymbols::Routine> routines, const TextTable& texts,
                                     QWidget* parent)
    : QDialog(parent)
    , m_routines(std::move(routines))
{
    setObjectName(QStringLiteral("RoutineListDialog"));
    setWindowTitle(texts.value({"navigation", "routines_titre"}));
    setFont(DialogDesign::dialogFont());
    auto* layout = new QVBoxLayout(this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edFilter"));
    m_filter->setPlaceholderText(texts.value({"navigation", "routines_filtre"}));
    // The dialog sees the field's key presses before the field does, through eventFilter.
    m_filter->installEventFilter(this);
    layout->addWidget(m_filter);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstRoutines"));
    m_list->setMinimumSize(420, 320);
    // A long program lists thousands of routines: every row has the font's
    // height, so the list lays out none of them to know it.
    m_list->setUniformItemSizes(true);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(texts.value({"Dialog", "Ok"}), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(texts.value({"Dialog", "Annuler"}), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Each change of the filter text rebuilds the list from the full set of routines.
    connect(m_filter, &QLineEdit::textChanged, this, &RoutineListDialog::fill);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &RoutineListDialog::accept);
    // With the filter still empty, every routine is listed and the first row is current.
    fill();
    m_filter->setFocus();
}

bool RoutineListDialog::matches(const QString& name, const QString& filter)
{
    // Runs of spaces give no empty words, so a filter of blanks alone lists everything; "get item"
    // keeps "GetListItem" but drops "GetList".
    for (const QString& word : filter.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!name.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

void RoutineListDialog::fill()
{
    const QString filter = m_filter->text();
    QStringList lines;
    m_rows.clear();
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        const PascalSymbols::Routine& routine = m_routines[i];
        if (!matches(routine.name, filter))
            continue;
        // Four spaces per level of depth, capped at 8 levels (32 spaces); a routine at depth 2 is
        // indented by 8 spaces.
        lines << QString(std::min(routine.depth, 8) * 4, QLatin1Char(' ')) + routine.name + routine.parameters;
        // Row k shows routine m_rows[k]; after filtering, the two indexes differ.
        m_rows.push_back(int(i));
    }
    // One insertion of every row: the list lays out and repaints once.
    m_list->clear();
    m_list->addItems(lines);
    // The first match is made current so that Enter picks it; an empty list leaves no current
    // item.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QStringList RoutineListDialog::listed() const
{
    QStringList lines;
    for (int row = 0; row < m_list->count(); ++row)
        lines << m_list->item(row)->text();
    return lines;
}

bool RoutineListDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The field keeps the keyboard; the keys that move in a list move in this one.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The same key event goes to the list, which moves its current row; returning true
            // keeps the field from handling it as well.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RoutineListDialog::accept()
{
    QListWidgetItem* item = m_list->currentItem();
    // With nothing listed, Enter or OK leaves the dialog open and chosen() stays -1.
    if (!item)
        return;
    // The row is mapped through m_rows back to the index of the routine in the vector given.
    m_chosen = m_rows[std::size_t(m_list->row(item))];
    QDialog::accept();
}
