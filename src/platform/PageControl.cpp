/*
 * Builds a tabbed page control from a TabRows header stacked above a QStackedWidget and keeps the
 * two in step. The header holds the current index: its currentChanged signal switches the stack
 * and is then re-emitted. Pages go into the stack and the header in the same call, so an index
 * names the same page in each. Window-wide shortcuts step through the pages with wrap-around, and
 * carry the keyboard focus along when it was inside the pages. The style paints the frame around
 * the stack, in the margin the layout leaves for it.
 */
#include "platform/PageControl.h"

#include "platform/TabRows.h"

#include <QApplication>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QVBoxLayout>

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new TabRows(this))
    , m_pages(new QStackedWidget(this))
{
    // The outer layout has no margins or spacing, so the header sits flush on the frame. The stack
    // goes into an inner layout whose margins equal frameWidth() on every side, which is the room
    // paintEvent draws in. Stretch 1 gives the pages all the extra height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    auto* framed = new QVBoxLayout;
    const int frame = frameWidth();
    framed->setContentsMargins(frame, frame, frame, frame);
    framed->addWidget(m_pages);
    layout->addLayout(framed, 1);

    // Selection always goes through the header: setCurrentIndex forwards to TabRows, and this
    // connection makes the stack follow before anyone outside hears of the change.
    connect(m_tabs, &TabRows::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        emit currentChanged(index);
    });

    // Each key combination with the step it makes, +1 forward and -1 back; Shift+Tab can arrive as
    // Key_Backtab, so both forms are listed.
    const struct {
        QKeyCombination keys;
        int delta;
    } moves[] = {
        {QKeyCombination(Qt::CTRL, Qt::Key_Tab), 1},
        {QKeyCombination(Qt::CTRL, Qt::Key_PageDown), 1},
        {QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Tab), -1},
        {QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Backtab), -1},
        {QKeyCombination(Qt::CTRL, Qt::Key_Backtab), -1},
        {QKeyCombination(Qt::CTRL, Qt::Key_PageUp), -1},
    };
    for (const auto& move : moves) {
        auto* shortcut = new QShortcut(QKeySequence(move.keys), this);
        // WindowShortcut fires while any widget in the same window has focus, not only while this
        // control has it.
        shortcut->setContext(Qt::WindowShortcut);
        const int delta = move.delta;
        connect(shortcut, &QShortcut::activated, this, [this, delta] { step(delta); });
    }
}

int PageControl::addTab(QWidget* page, const QString& text)
{
    // The stack and the header are appended together, so the index TabRows returns is also the
    // page's index in the stack.
    m_pages->addWidget(page);
    return m_tabs->addTab(text);
}

int PageControl::count() const
{
    return m_pages->count();
}

QWidget* PageControl::widget(int index) const
{
    return m_pages->widget(index);
}

int PageControl::indexOf(const QWidget* page) const
{
    return m_pages->indexOf(page);
}

QString PageControl::tabText(int index) const
{
    return m_tabs->tabText(index);
}

void PageControl::setTabText(int index, const QString& text)
{
    m_tabs->setTabText(index, text);
}

int PageControl::currentIndex() const
{
    return m_tabs->currentIndex();
}

QWidget* PageControl::currentWidget() const
{
    return m_pages->currentWidget();
}

void PageControl::setCurrentIndex(int index)
{
    m_tabs->setCurrentIndex(index);
}

void PageControl::setCurrentWidget(QWidget* page)
{
    // indexOf gives -1 for a page not in the stack; that value is passed on to TabRows as it is.
    setCurrentIndex(m_pages->indexOf(page));
}

int PageControl::frameWidth() const
{
    // The style's default frame width plus 2 pixels. paintEvent draws only the style's width as
    // line width, inside this margin.
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
}

void PageControl::focusFirstControl()
{
    QWidget* page = currentWidget();
    if (!page)
        return;
    // Walks the focus chain from the page until it returns to the page or ends, skipping widgets
    // outside it. The first enabled, visible widget that accepts Tab focus gets the focus; when
    // none qualifies, the focus stays where it was.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PageControl::step(int delta)
{
    // With 0 or 1 page there is nothing to move to.
    if (count() < 2)
        return;
    // Focus inside the page that goes away moves to the page that comes.
    const bool focusInPages = m_pages->isAncestorOf(QApplication::focusWidget());
    // Adding count() before the modulo keeps the index non-negative when stepping back. With 4
    // pages at index 0 and delta -1, (0 - 1 + 4) % 4 = 3, the last page; forward from 3 gives (3 +
    // 1 + 4) % 4 = 0.
    setCurrentIndex((currentIndex() + delta + count()) % count());
    if (focusInPages)
        focusFirstControl();
}

void PageControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The stack's geometry grown by frameWidth() on each side, which is exactly the margin the
    // inner layout left. RoundedNorth tells the style that the tabs sit above.
    frame.rect = m_pages->geometry().adjusted(-frameWidth(), -frameWidth(), frameWidth(), frameWidth());
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
