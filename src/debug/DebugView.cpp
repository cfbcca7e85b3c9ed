/*
 * Builds the debug page as a stop-reason label above a horizontal splitter of three trees:
 * variables, watches with their entry line, and the call stack. The controller pushes whole lists
 * through setVariables, setWatches and setFrames, and fillTree rebuilds a tree from scratch each
 * time. Each row keeps its path in column 0's Qt::UserRole data, and the expanded-path sets are
 * what carry the user's opened rows from one stop to the next. User actions leave the view only as
 * the signals watchAdded, watchRemoved and frameActivated.
 */
#include "debug/DebugView.h"

#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The results pane's look: dark blue on pale yellow; what changed in red.
const QColor Text(0, 0, 160);
const QColor Background(255, 255, 234);
const QColor Changed(200, 0, 0);
const QColor Failed(128, 128, 128);

// Every tree gets this setup. The palette gives the pane its dark-on-pale colours, and single
// selection lets removeSelectedWatch and the stack's Enter key act on one current item.
QTreeWidget* makeTree(const char* name, int columns, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setColumnCount(columns);
    tree->setFont(DialogDesign::dialogFont());
    tree->setUniformRowHeights(true);
    tree->setAlternatingRowColors(false);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIndentation(12);
    tree->header()->setStretchLastSection(true);
    tree->header()->setMinimumSectionSize(24);
    QPalette palette = tree->palette();
    palette.setColor(QPalette::Text, Text);
    palette.setColor(QPalette::Base, Background);
    tree->setPalette(palette);
    return tree;
}

// Paths join names with a slash from the top row down, so field X of top row GREC gets "GREC/X".
// Rows of the same name under the same parent share one path, so they open and close together at
// the next fill.
QString childPath(const QString& parentPath, const VariableRow& row)
{
    return parentPath.isEmpty() ? row.name : parentPath + u'/' + row.name;
}

} // namespace

DebugView::DebugView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DebugView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stopReason = new QLabel(this);
    m_stopReason->setObjectName(QStringLiteral("DebugStopReason"));
    m_stopReason->setWordWrap(true);
    m_stopReason->hide();
    layout->addWidget(m_stopReason);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_variables = makeTree("DebugVariables", 3, m_splitter);
    m_variables->header()->resizeSection(0, 110);
    m_variables->header()->resizeSection(1, 150);

    auto* watchPanel = new QWidget(m_splitter);
    auto* watchLayout = new QVBoxLayout(watchPanel);
    watchLayout->setContentsMargins(0, 0, 0, 0);
    watchLayout->setSpacing(1);
    m_watches = makeTree("DebugWatches", 3, watchPanel);
    m_watches->header()->resizeSection(0, 90);
    m_watches->header()->resizeSection(1, 100);
    m_watchEntry = new QLineEdit(watchPanel);
    m_watchEntry->setObjectName(QStringLiteral("DebugWatchEntry"));
    m_watchEntry->setFont(DialogDesign::dialogFont());
    m_watchEntry->setClearButtonEnabled(true);
    watchLayout->addWidget(m_watches);
    watchLayout->addWidget(m_watchEntry);

    m_stack = makeTree("DebugCallStack", 3, m_splitter);
    m_stack->setRootIsDecorated(false);
    m_stack->header()->resizeSection(0, 100);
    m_stack->header()->resizeSection(1, 80);

    m_splitter->addWidget(m_variables);
    m_splitter->addWidget(watchPanel);
    m_splitter->addWidget(m_stack);
    // Extra width is shared 5:3:3 among variables, watches and stack: a widening of 110 pixels
    // gives the variables 50 and each of the other two 30.
    m_splitter->setStretchFactor(0, 5);
    m_splitter->setStretchFactor(1, 3);
    m_splitter->setStretchFactor(2, 3);

    // Only a non-blank expression, trimmed, is sent on. The view adds no row itself; the row
    // appears when the controller next calls setWatches.
    connect(m_watchEntry, &QLineEdit::returnPressed, this, [this] {
        const QString expression = m_watchEntry->text().trimmed();
        if (expression.isEmpty())
            return;
        m_watchEntry->clear();
        emit watchAdded(expression);
    });
    m_watches->installEventFilter(this);
    // Removed with the Delete key (eventFilter) or from the row's menu.
    m_removeWatch = new QAction(m_watches);
    m_removeWatch->setObjectName(QStringLiteral("DebugRemoveWatch"));
    m_watches->addAction(m_removeWatch);
    m_watches->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_removeWatch, &QAction::triggered, this, &DebugView::removeSelectedWatch);

    // A double-click, or Enter on the current frame (eventFilter).
    connect(m_stack, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The index is the top-level position, which is the frame's index in the list last given
        // to setFrames, since the stack has only top-level rows.
        if (item)
            emit frameActivated(m_stack->indexOfTopLevelItem(item));
    });
    m_stack->installEventFilter(this);

    // What the user opens stays open at the next stop.
    for (auto [tree, expanded] : {std::pair{m_variables, &m_expandedVariables}, {m_watches, &m_expandedWatches}}) {
        connect(tree, &QTreeWidget::itemExpanded, this, [this, expanded](QTreeWidgetItem* item) {
            // m_filling is set while fillTree rebuilds, so expansions made by the rebuild itself
            // leave the saved sets unchanged; only the user's expanding and collapsing changes
            // them.
            if (!m_filling)
                expanded->insert(item->data(0, Qt::UserRole).toString());
        });
        connect(tree, &QTreeWidget::itemCollapsed, this, [this, expanded](QTreeWidgetItem* item) {
            if (!m_filling)
                expanded->remove(item->data(0, Qt::UserRole).toString());
        });
    }
}

void DebugView::applyTexts(const TextTable& texts)
{
    const QString name = texts.value({"debug", "col_nom"});
    const QString value = texts.value({"debug", "col_valeur"});
    const QString type = texts.value({"debug", "col_type"});
    m_variables->setHeaderLabels({name, value, type});
    m_watches->setHeaderLabels({texts.value({"debug", "col_expression"}), value, type});
    m_stack->setHeaderLabels({texts.value({"debug", "col_routine"}), texts.value({"debug", "col_fichier"}),
                              texts.value({"debug", "col_ligne"})});
    m_watchEntry->setPlaceholderText(texts.value({"debug", "ajout_surv"}));
    m_removeWatch->setText(texts.value({"debug", "retirer_surv"}));
}

void DebugView::addRow(QTreeWidget* tree, QTreeWidgetItem* parent, const VariableRow& row, const QString& path,
                       const QSet<QString>& expanded)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, row.name);
    item->setText(1, row.value);
    item->setText(2, row.type);
    item->setToolTip(1, row.value);
    item->setData(0, Qt::UserRole, path);
    // Changed wins over failed: a row with both flags shows red in name and value and is not
    // greyed. A failed row greys only its value.
    if (row.changed) {
        item->setForeground(1, Changed);
        item->setForeground(0, Changed);
    } else if (row.failed) {
        item->setForeground(1, Failed);
    }
    // Children are added before the parent is opened. Only a row that has children and whose path
    // is saved gets opened; a saved path with no row now stays in the set.
    for (const VariableRow& child : row.children)
        addRow(tree, item, child, childPath(path, child), expanded);
    if (!row.children.isEmpty() && expanded.contains(path))
        item->setExpanded(true);
}

void DebugView::fillTree(QTreeWidget* tree, const QList<VariableRow>& rows, QSet<QString>& expanded)
{
    m_filling = true;
    // The scroll position is read before clear() resets it and restored after the rebuild, so the
    // list does not jump to the top at each stop. Painting stays off meanwhile.
    const int scroll = tree->verticalScrollBar() ? tree->verticalScrollBar()->value() : 0;
    tree->setUpdatesEnabled(false);
    tree->clear();
    for (const VariableRow& row : rows)
        addRow(tree, nullptr, row, row.name, expanded);
    tree->setUpdatesEnabled(true);
    if (tree->verticalScrollBar())
        tree->verticalScrollBar()->setValue(scroll);
    m_filling = false;
}

void DebugView::setVariables(const QList<VariableRow>& rows)
{
    fillTree(m_variables, rows, m_expandedVariables);
}

void DebugView::setWatches(const QList<VariableRow>& rows)
{
    // The selection is kept by top-level position, not by expression, so after removals the same
    // position may hold another watch. A position past the new count leaves nothing selected.
    const int selected = m_watches->indexOfTopLevelItem(m_watches->currentItem());
    fillTree(m_watches, rows, m_expandedWatches);
    if (selected >= 0 && selected < m_watches->topLevelItemCount())
        m_watches->setCurrentItem(m_watches->topLevelItem(selected));
}

void DebugView::setFrames(const QList<StackRow>& frames, int current)
{
    m_stack->clear();
    for (const StackRow& frame : frames) {
        auto* item = new QTreeWidgetItem(m_stack);
        item->setText(0, frame.routine);
        item->setText(1, frame.file);
        item->setText(2, frame.line > 0 ? QString::number(frame.line) : QString());
    }
    setCurrentFrame(current);
}

void DebugView::setCurrentFrame(int current)
{
    // Every row is visited so a former current frame loses its bold. A current outside 0..count-1
    // leaves no row bold and the current item unchanged.
    for (int i = 0; i < m_stack->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_stack->topLevelItem(i);
        QFont font = item->font(0);
        font.setBold(i == current);
        for (int column = 0; column < 3; ++column)
            item->setFont(column, font);
        if (i == current)
            m_stack->setCurrentItem(item);
    }
}

void DebugView::setStopReason(const QString& text)
{
    m_stopReason->setText(text);
    m_stopReason->setVisible(!text.isEmpty());
}

void DebugView::clearRun(const QStringList& watchExpressions)
{
    setStopReason(QString());
    m_variables->clear();
    m_stack->clear();
    QList<VariableRow> rows;
    for (const QString& expression : watchExpressions)
        rows.append(VariableRow{expression, {}, {}, false, false, {}});
    setWatches(rows);
}

void DebugView::removeSelectedWatch()
{
    QTreeWidgetItem* item = m_watches->currentItem();
    // Selecting a field of a watch selects the whole watch: the item is climbed to its top-level
    // ancestor, whose position is sent. With nothing selected the index is -1 and nothing is sent.
    while (item && item->parent())
        item = item->parent();
    const int index = m_watches->indexOfTopLevelItem(item);
    if (index >= 0)
        emit watchRemoved(index);
}

bool DebugView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == m_watches && (key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
        removeSelectedWatch();
        return true;
    }
    if (watched == m_stack && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_stack->currentItem()) {
        emit frameActivated(m_stack->indexOfTopLevelItem(m_stack->currentItem()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
