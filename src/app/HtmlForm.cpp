// The help viewer window.
#include "app/HtmlForm.h"

#include <QTextBrowser>
#include <QVBoxLayout>

Thtmlform::Thtmlform(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("htmlform"));
    setWindowTitle(QString());
    // The window's only control is the browser, whose pages bring their own
    // fonts, so the window keeps the desktop's font.
    resize(DesignSize);
    // Closing the viewer hides it; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

// Compiled here rather than in the library's shared moc unit, so that a
// program using only this window does not pull in the main window.
#include "moc_HtmlForm.cpp"
