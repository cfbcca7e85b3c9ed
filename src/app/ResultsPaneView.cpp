/*
 * Builds the results pane as a tab widget whose page for each ResultsPages row is kept in m_pages
 * by its Tab index, while its tab position is whatever addTab or insertTab gave it. The compiler
 * page stacks the message list over an OutputBuffer in one grid cell, with a help frame below; the
 * resource and command pages each hold one read-only text. Pages not built here arrive through
 * addPage hidden and are shown by selectTab. setExpanded keeps m_expanded, announces each change
 * and republishes the Show/Hide command states, and presses on the pane or its tab bar expand it.
 */
#include "app/ResultsPaneView.h"

#include "app/CommandTable.h"
#include "app/Icons.h"
#include "app/OutputBuffer.h"
#include "platform/DialogDesign.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const QColor ResultsText(0, 0, 160);
const QColor ResultsBackground(255, 255, 234);
const QColor OutputBackground(245, 245, 245);

void styleResultsWidget(QWidget* widget, const QColor& background)
{
    widget->setFont(DialogDesign::dialogFont());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, ResultsText);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
}

// Defaults to QPlainTextEdit; OutputBuffer derives from it, so the same read-only, no-wrap,
// always-scrollbar setup applies to both.
template <typename TextControl = QPlainTextEdit>
TextControl* makeResultsText(const char* name, QWidget* parent, const QColor& background)
{
    auto* text = new TextControl(parent);
    text->setObjectName(QLatin1String(name));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    styleResultsWidget(text, background);
    return text;
}

// A page holding `content` alone, edge to edge.
QWidget* pageOf(const ResultsPage& row, QWidget* content)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(row.objectName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content is created without a parent and takes the page as parent here, so the page owns
    // and deletes it.
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

// Each page has one row, so ResultsPages[i] can be read for any Tab index i.
static_assert(std::size(ResultsPages) == ResultsPane::TabCount, "a row of ResultsPages for every page of the pane");

} // namespace

ResultsPaneView::ResultsPaneView(QWidget* parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pagecontrol1"));
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setDocumentMode(false);
    setIconSize(QSize(16, 16));
    tabBar()->setAttribute(Qt::WA_Hover);

    // The output buffer lies under the message list, which covers it.
    auto* compilerPage = new QWidget;
    // Row 0 of ResultsPages describes the compiler page, built by hand here instead of through
    // pageOf.
    compilerPage->setObjectName(QLatin1String(ResultsPages[0].objectName));
    m_compoutput = makeResultsText<OutputBuffer>("compoutput", compilerPage, OutputBackground);
    m_listBox1 = new QListWidget(compilerPage);
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setUniformItemSizes(true);
    m_listBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    styleResultsWidget(m_listBox1, ResultsBackground);
    auto* compilerLayout = new QGridLayout(compilerPage);
    compilerLayout->setContentsMargins(0, 0, 0, 0);
    compilerLayout->addWidget(m_compoutput, 0, 0);
    // Both widgets share cell (0, 0), so they overlap exactly and the list hides the output
    // buffer.
    compilerLayout->addWidget(m_listBox1, 0, 0);
    // Without raising, stacking order would follow creation order and leave the list behind the
    // buffer.
    m_listBox1->raise();
    connect(m_listBox1, &QListWidget::itemDoubleClicked, this, &ResultsPaneView::messageActivated);
    connect(m_listBox1, &QListWidget::activated, this, &ResultsPaneView::messageActivated);
    connect(m_listBox1, &QListWidget::currentRowChanged, this, &ResultsPaneView::messageSelected);
    // Tooltips are shown for the viewport, not the list itself, so the filter sits on the
    // viewport.
    m_listBox1->viewport()->installEventFilter(this);

    // The selected message's explanation, below the list and outside it.
    m_messageHelp = new QFrame(compilerPage);
    m_messageHelp->setObjectName(QStringLiteral("messageHelp"));
    m_messageHelp->setFrameShape(QFrame::StyledPanel);
    m_messageHelp->setAutoFillBackground(true);
    styleResultsWidget(m_messageHelp, ResultsBackground);
    m_messageHelp->setBackgroundRole(QPalette::Base);
    auto* helpLayout = new QHBoxLayout(m_messageHelp);
    helpLayout->setContentsMargins(4, 2, 4, 2);
    // Three lines high whatever it holds, so that the list above keeps its
    // rows; a longer text scrolls.
    m_messageHelpText = new QPlainTextEdit(m_messageHelp);
    m_messageHelpText->setObjectName(QStringLiteral("messageHelpText"));
    m_messageHelpText->setReadOnly(true);
    m_messageHelpText->setFrameShape(QFrame::NoFrame);
    m_messageHelpText->setFocusPolicy(Qt::NoFocus);
    styleResultsWidget(m_messageHelpText, ResultsBackground);
    m_messageHelpText->document()->setDocumentMargin(1);
    // For example, with a line spacing of 16 pixels the text is 3 × 16 + 4 = 52 pixels high.
    m_messageHelpText->setFixedHeight(3 * m_messageHelpText->fontMetrics().lineSpacing() + 4);
    helpLayout->addWidget(m_messageHelpText, 1);
    // Row 1 puts the help frame below the overlapping list and buffer.
    compilerLayout->addWidget(m_messageHelp, 1, 0);
    m_messageHelp->hide();

    m_resmemo = makeResultsText("resmemo", nullptr, ResultsBackground);
    m_comMemo = makeResultsText("comMemo", nullptr, ResultsBackground);
    m_pages = {compilerPage, pageOf(ResultsPages[1], m_resmemo), pageOf(ResultsPages[2], m_comMemo)};
    for (std::size_t i = 0; i < std::size(ResultsPages); ++i) {
        // Pages of extras stay empty here and are skipped; addPage fills them in later.
        if (m_pages[i])
            addTab(m_pages[i], Icons::toolbarIcon(ResultsPages[i].icon), QString());
    }

    // Any press on the pane, its tabs included, expands it.
    installEventFilter(this);
    tabBar()->installEventFilter(this);
}

void ResultsPaneView::addPage(Tab tab, QWidget* page)
{
    const auto index = std::size_t(tab);
    const ResultsPage& row = ResultsPages[index];
    // Only a page not built in the constructor may be added, and only once.
    Q_ASSERT_X(!row.fromStart && !m_pages[index], "ResultsPaneView::addPage", "an extra's page, given once");
    page->setObjectName(QLatin1String(row.objectName));
    // After every page that comes before it.
    int position = 0;
    // Counts the pages already present before this index, e.g. with Tab indexes 0 and 2 present
    // and 1 missing, index 3 goes in at position 2.
    for (std::size_t before = 0; before < index; ++before)
        position += m_pages[before] ? 1 : 0;
    m_pages[index] = page;
    insertTab(position, page, Icons::toolbarIcon(row.icon), QString());
    // Added hidden; selectTab makes it visible.
    setTabVisible(position, false);
}

bool ResultsPaneView::isPageShown(Tab tab) const
{
    QWidget* page = m_pages[std::size_t(tab)];
    // An extra not added yet, or one added but never selected, counts as not shown.
    return page && isTabVisible(indexOf(page));
}

void ResultsPaneView::publishCommandStates()
{
    // Show applies only while collapsed and Hide only while expanded.
    emit commandStatesChanged({{CommandId::ShowResults, !m_expanded}, {CommandId::HideResults, m_expanded}});
}

void ResultsPaneView::showMessageHelp(const QString& text, const QStringList& offers)
{
    m_messageHelpText->setPlainText(text);
    // Deleting the old buttons removes them from the layout, so each call shows only the new
    // offers.
    qDeleteAll(m_messageOffers);
    m_messageOffers.clear();
    for (int index = 0; index < offers.size(); ++index) {
        auto* button = new QPushButton(offers[index], m_messageHelp);
        button->setObjectName(QStringLiteral("messageOffer%1").arg(index));
        button->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value, so each button reports its own position in `offers`.
        connect(button, &QPushButton::clicked, this, [this, index] { emit messageOfferChosen(index); });
        m_messageHelp->layout()->addWidget(button);
        m_messageOffers << button;
    }
    // The frame hides when there is neither text nor offers.
    m_messageHelp->setVisible(!text.isEmpty() || !offers.isEmpty());
}

bool ResultsPaneView::eventFilter(QObject* watched, QEvent* event)
{
    // Without a tooltip callback the event passes on to the default handling.
    if (watched == m_listBox1->viewport() && event->type() == QEvent::ToolTip && m_tooltipOf) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int row = m_listBox1->row(m_listBox1->itemAt(help->pos()));
        // A position over no item gives no row and so no tip; an empty tip hides any shown one.
        const QString tip = row < 0 ? QString() : m_tooltipOf(row);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, m_listBox1->viewport());
        // Consumed so that no default tooltip replaces the one shown here.
        return true;
    }
    if ((watched == this || watched == tabBar()) && event->type() == QEvent::MouseButtonPress)
        ShowResultsPane(); // pagecontrol1MouseDown
    return QTabWidget::eventFilter(watched, event);
}

void ResultsPaneView::setExpanded(bool expanded)
{
    // An unchanged state emits nothing, so repeated presses on the pane send no signals.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged(expanded);
    publishCommandStates();
}

void ResultsPaneView::ShowResultsPane()
{
    setExpanded(true);
}

void ResultsPaneView::HideResultsPane()
{
    setExpanded(false);
}

void ResultsPaneView::selectTab(Tab tab)
{
    QWidget* page = m_pages[std::size_t(tab)];
    if (!page)
        return;
    const int index = indexOf(page);
    // A tab hidden by addPage becomes visible on its first selection.
    setTabVisible(index, true);
    setCurrentIndex(index);
}

void ResultsPaneView::clearResults()
{
    m_compoutput->clearBuffer();
    m_listBox1->clear();
    m_resmemo->clear();
    m_comMemo->clear();
}

void ResultsPaneView::setCompilerOutput(const QString& output, const QStringList& messages)
{
    m_compoutput->setBufferText(output);
    // One insertion, so that a very long output stays quick.
    m_listBox1->clear();
    m_listBox1->addItems(messages);
}

void ResultsPaneView::clearMessages()
{
    m_compoutput->clearBuffer();
    m_listBox1->clear();
}

// Adds to the list only; the output buffer keeps its text.
void ResultsPaneView::appendMessages(const QStringList& messages)
{
    m_listBox1->addItems(messages);
}

void ResultsPaneView::setResourceText(const QString& text)
{
    m_resmemo->setPlainText(text);
}

void ResultsPaneView::setCommandText(const QString& text)
{
    m_comMemo->setPlainText(text);
}

int ResultsPaneView::messageCount() const
{
    return m_listBox1->count();
}

QString ResultsPaneView::messageText(int index) const
{
    const QListWidgetItem* item = m_listBox1->item(index);
    return item ? item->text() : QString();
}

int ResultsPaneView::currentMessage() const
{
    const QList<QListWidgetItem*> selected = m_listBox1->selectedItems();
    // Gives -1 when no message is selected.
    return selected.isEmpty() ? -1 : m_listBox1->row(selected.first());
}

void ResultsPaneView::selectMessage(int index)
{
    QListWidgetItem* item = m_listBox1->item(index);
    // Any index without an item, -1 included, clears the selection instead.
    if (!item) {
        m_listBox1->clearSelection();
        return;
    }
    m_listBox1->setCurrentItem(item);
    m_listBox1->scrollToItem(item);
}
