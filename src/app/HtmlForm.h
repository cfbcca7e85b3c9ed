// The help viewer: a plain sizeable window holding one HTML browser that shows
// the compiler's documentation. The start-up code creates it hidden and keeps
// it to the end; closing it only hides it.
#pragma once

#include <QWidget>

class QTextBrowser;

class Thtmlform : public QWidget {
    Q_OBJECT
public:
    // Outer size at creation; the user may resize the window afterwards.
    static constexpr QSize DesignSize{408, 673};

    explicit Thtmlform(QWidget* parent = nullptr);

    // Fills the client area. Relative links are followed inside the viewer;
    // links to other schemes (web pages, mail) go to the desktop's handler.
    QTextBrowser* WebBrowser1() const { return m_browser; }

private:
    QTextBrowser* m_browser = nullptr;
};
