// A page control: pages stacked under a header of tabs on several rows
// (TabRows), standing in for the platform's multi-line page control. It
// offers the part of QTabWidget's interface the dialogs use. Ctrl+Tab and
// Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the one
// before, from anywhere in the window.
#pragma once

#include <QWidget>

class QStackedWidget;
class TabRows;

class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& text);
    int count() const;
    QWidget* widget(int index) const;
    int indexOf(const QWidget* page) const;
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    int currentIndex() const;
    QWidget* currentWidget() const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);

    TabRows* tabRows() const { return m_tabs; }
    // The frame drawn around the pages, in pixels on each side.
    int frameWidth() const;
    // Gives the keyboard focus to the first control of the current page that
    // takes it from the Tab key.
    void focusFirstControl();

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int delta);

    TabRows* m_tabs;
    QStackedWidget* m_pages;
};
