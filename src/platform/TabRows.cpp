/*
 * Draws the tabs of a multi-row tab header and lets the user choose one by mouse or keyboard.
 * Every paint, hit test and tabRect call rebuilds the layout through places(), which takes rows
 * from rowsFor() and spreads each row over the width; nothing about positions is stored.
 * setCurrentIndex is the one path that changes the current tab: it repaints, sends accessibility
 * events and emits currentChanged. An accessibility factory, installed by the first constructor,
 * shows the header as a page tab list whose children are per-index TabAccessible objects.
 */
#include "platform/TabRows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {

// Removing at `i` shifts the next character into `i`, which the loop then skips, so "Save &&
// &Quit" becomes "Save & Quit".
QString withoutMnemonic(QString text)
{
    // "&&" is a literal ampersand; a single "&" marks the accelerator.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'&')
            text.remove(i, 1);
    return text;
}

// One tab as screen readers see it: a page tab that can be pressed.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The interface refers to the tab by index only, so after captions change the same object
    // names whatever tab now has that index.
    TabAccessible(TabRows* rows, int index)
        : m_rows(rows)
        , m_index(index)
    {
    }

    // `m_rows` is a QPointer, so it reads null once the widget is deleted and every query below
    // then answers as invalid.
    bool isValid() const override { return m_rows && m_index < m_rows->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* parentInterface = parent();
        return parentInterface ? parentInterface->window() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_rows.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return QString();
        return withoutMnemonic(m_rows->tabText(m_index));
    }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect local = m_rows->tabRect(m_index);
        return QRect(m_rows->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Selection follows the current tab; focus is reported only when the header itself has the
        // keyboard focus.
        const bool current = m_rows->currentIndex() == m_index;
        state.selectable = true;
        state.selected = current;
        state.focusable = true;
        state.focused = current && m_rows->hasFocus();
        state.invisible = !m_rows->isVisible();
        state.disabled = !m_rows->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The press action goes through setCurrentIndex, so it has the same effects as a click.
    void doAction(const QString& actionName) override
    {
        if (isValid() && actionName == pressAction())
            m_rows->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TabRows> m_rows;
    int m_index;
};

// The tab header as a list of page tabs. The tabs' interfaces are made once
// per index and handed back to the accessibility registry on destruction.
class TabRowsAccessible : public QAccessibleWidget {
public:
    explicit TabRowsAccessible(TabRows* rows)
        : QAccessibleWidget(rows, QAccessible::PageTabList)
    {
    }
    // Each cached id was handed to the registry in child(), which owns the interface until it is
    // deleted here.
    ~TabRowsAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return rows()->count(); }
    // Interfaces are made on first request and cached by index, so repeated queries return the
    // same object rather than a new one each time.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= rows()->count())
            return nullptr;
        const auto found = m_children.constFind(index);
        if (found != m_children.cend())
            return QAccessible::accessibleInterface(found.value());
        auto* tab = new TabAccessible(rows(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    // Only indexes already handed out are in the cache, so a child not made by child() gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    // Screen coordinates are mapped into the widget so they can be compared with tabRect, which is
    // local.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = rows()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < rows()->count(); ++i)
            if (rows()->tabRect(i).contains(local))
                return child(i);
        return nullptr;
    }

private:
    TabRows* rows() const { return static_cast<TabRows*>(widget()); }
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* tabRowsAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks the factory with the object's class name; any other class falls through to the other
    // factories.
    if (className == QLatin1String("TabRows") && object && object->isWidgetType())
        return new TabRowsAccessible(static_cast<TabRows*>(object));
    return nullptr;
}

} // namespace

TabRows::TabRows(QWidget* parent)
    : QWidget(parent)
{
    // A function-local static is initialised once, so the factory is installed by the first
    // TabRows made and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(tabRowsAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Tab focus, as a tab bar: the Tab key reaches the header, a click on a
    // tab does not take the focus from the page.
    setFocusPolicy(Qt::TabFocus);
    // Not Fixed: the layout bounds a fixed widget by its one-row hint.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height depends on width because tabs wrap onto more rows as the widget narrows;
    // heightForWidth gives that height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TabRows::addTab(const QString& text)
{
    m_texts.append(text);
    // The first tab added becomes current without emitting currentChanged.
    if (m_current < 0)
        m_current = 0;
    captionsChanged();
    return count() - 1;
}

void TabRows::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return;
    m_texts[index] = text;
    captionsChanged();
}

void TabRows::setCurrentIndex(int index)
{
    // Out-of-range indexes and the current one are ignored, so no signal is sent unless the tab
    // really changes.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    // The current tab's row moves next to the pages.
    update();
    announceCurrent();
    emit currentChanged(index);
}

void TabRows::captionsChanged()
{
    // A new caption can change a tab's width and so the number of rows, which needs a new height
    // from the layout.
    updateGeometry();
    update();
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TabRows::announceCurrent()
{
    // With no tabs there is nothing to announce.
    if (m_current < 0)
        return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(m_current);
    QAccessible::updateAccessibility(&selection);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_current);
        QAccessible::updateAccessibility(&focus);
    }
}

// The rectangle comes from a full layout pass, so each call costs as much as a repaint's layout.
QRect TabRows::tabRect(int index) const
{
    for (const TabPlace& place : places())
        if (place.tab == index)
            return place.rect;
    return QRect();
}

int TabRows::heightForWidth(int width) const
{
    // Example: three tabs that wrap into two rows at this width give twice tabHeight().
    return int(rowsFor(width).size()) * tabHeight();
}

QSize TabRows::sizeHint() const
{
    // The hint is every tab on one row; the real height comes from heightForWidth.
    int width = 0;
    for (int tab = 0; tab < count(); ++tab)
        width += tabWidth(tab);
    return QSize(width, tabHeight());
}

QSize TabRows::minimumSizeHint() const
{
    return QSize(0, tabHeight());
}

void TabRows::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const TabPlace& place : places()) {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = place.rect;
        option.text = m_texts.at(place.tab);
        option.position = place.position;
        // The style's own focus state is cleared so that the focus frame is drawn separately
        // below, only around the current tab.
        option.state &= ~QStyle::State_HasFocus;
        if (place.tab == m_current)
            option.state |= QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &option, &painter, this);
        if (place.tab == m_current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = place.rect.adjusted(3, 3, -3, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

// A press outside every tab does nothing; with Tab focus only, a click does not move the keyboard
// focus here.
void TabRows::mousePressEvent(QMouseEvent* event)
{
    for (const TabPlace& place : places()) {
        if (place.rect.contains(event->position().toPoint())) {
            setCurrentIndex(place.tab);
            return;
        }
    }
}

void TabRows::keyPressEvent(QKeyEvent* event)
{
    // Keys with Ctrl or Alt go to the base class, so shortcuts such as Ctrl+Tab are not eaten by
    // the header.
    if (count() == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // At the first tab max keeps the index at 0, which setCurrentIndex ignores; Right at the
        // last tab likewise stays put.
        setCurrentIndex(std::max(0, m_current - 1));
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setCurrentIndex(std::min(count() - 1, m_current + 1));
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TabRows::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    announceCurrent();
}

void TabRows::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TabRows::changeEvent(QEvent* event)
{
    // Font and style set tab sizes, so both are treated like a caption change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        captionsChanged();
    QWidget::changeEvent(event);
}

int TabRows::tabWidth(int tab) const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = m_texts.at(tab);
    const QFontMetrics metrics = fontMetrics();
    // Measured with TextShowMnemonic, so an "&" that marks an accelerator adds no width while "&&"
    // counts as one character.
    const QSize text(metrics.size(Qt::TextShowMnemonic, option.text).width()
                         + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                     metrics.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).width();
}

int TabRows::tabHeight() const
{
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    // Only the height is used, so any text width does here.
    const QSize text(10, fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).height();
}

QList<QList<int>> TabRows::rowsFor(int width) const
{
    // The tabs of each row, first row on top; a tab wider than the row has a
    // row of its own.
    QList<QList<int>> rows;
    int used = 0;
    for (int tab = 0; tab < count(); ++tab) {
        const int needed = tabWidth(tab);
        // A new row starts when the tab would overflow, but never while the last row is empty; so
        // a tab wider than the row still gets a row. Example: width 200 and tabs of 80, 80, 80
        // give rows [0, 1] and [2].
        if (rows.isEmpty() || (used + needed > width && !rows.last().isEmpty())) {
            rows.append(QList<int>());
            used = 0;
        }
        rows.last().append(tab);
        used += needed;
    }
    for (int row = 0; row < rows.size(); ++row) {
        // The row holding the current tab is moved to the end, the bottom row next to the pages;
        // with current tab 0 the rows above become [2], [0, 1].
        if (rows[row].contains(m_current)) {
            rows.append(rows.takeAt(row));
            break;
        }
    }
    return rows;
}

QList<TabRows::TabPlace> TabRows::places() const
{
    QList<TabPlace> placed;
    const QList<QList<int>> rows = rowsFor(width());
    const int height = tabHeight();
    for (int row = 0; row < rows.size(); ++row) {
        const QList<int>& tabs = rows[row];
        int natural = 0;
        for (int tab : tabs)
            natural += tabWidth(tab);
        // Several rows share the width out: each row fills it.
        const int spare = rows.size() > 1 ? std::max(0, width() - natural) : 0;
        int x = 0;
        for (int i = 0; i < tabs.size(); ++i) {
            // Integer division can leave pixels over; the last tab of each row takes the rest.
            // Example: width 200, tabs of 80 and 80 get 100 and then 200 - 100 = 100.
            int w = tabWidth(tabs[i]) + spare / int(tabs.size());
            if (i == tabs.size() - 1 && rows.size() > 1)
                w = width() - x;
            QStyleOptionTab::TabPosition position = QStyleOptionTab::Middle;
            if (tabs.size() == 1)
                position = QStyleOptionTab::OnlyOneTab;
            else if (i == 0)
                position = QStyleOptionTab::Beginning;
            else if (i == tabs.size() - 1)
                position = QStyleOptionTab::End;
            // Rows are laid top to bottom in the order rowsFor gives, each tabHeight() tall.
            placed.append(TabPlace{tabs[i], QRect(x, row * height, w, height), position});
            x += w;
        }
    }
    return placed;
}
