// The tab header of a PageControl: its tabs on as many rows as their captions
// need, the row of the current tab next to the pages, each row spread over the
// whole width, as the platform's multi-line tab control shows them. It takes
// the keyboard focus like a tab bar (arrow keys, Home and End choose a tab)
// and shows itself to screen readers as a list of page tabs.
#pragma once

#include <QList>
#include <QStringList>
#include <QStyleOptionTab>
#include <QWidget>

class TabRows : public QWidget {
    Q_OBJECT
public:
    explicit TabRows(QWidget* parent = nullptr);

    int addTab(const QString& text);
    int count() const { return int(m_texts.size()); }
    QString tabText(int index) const { return m_texts.value(index); }
    void setTabText(int index, const QString& text);
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // Where tab `index` is drawn, in this widget's coordinates; empty when
    // there is no such tab.
    QRect tabRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TabPlace {
        int tab;
        QRect rect;
        QStyleOptionTab::TabPosition position;
    };

    int tabWidth(int tab) const;
    int tabHeight() const;
    QList<QList<int>> rowsFor(int width) const;
    QList<TabPlace> places() const;
    void captionsChanged();
    void announceCurrent();

    QStringList m_texts;
    int m_current = -1;
};
