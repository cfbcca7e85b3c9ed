// The splash and About window: its controls, its closing rule and its clicks.
#include "app/Splash.h"

#include "app/SplashPicture.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace {

const QColor SubtitleColor(197, 68, 5);
const QColor VersionColor(211, 132, 1);
const QColor DescriptionColor(197, 68, 5);

// Fonts are asked for by the family the window was designed with. Where it
// is missing, `narrowFallback` (a family of close width) comes next, so the
// description still fits its box; otherwise the style hint lets fontconfig
// pick a substitute.
QFont designFont(const QString& family, QFont::StyleHint hint, int pixelSize, QFont::Weight weight, bool italic = false,
                 const QString& narrowFallback = QString())
{
    QFont font(family);
    if (!narrowFallback.isEmpty())
        font.setFamilies({family, narrowFallback});
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setItalic(italic);
    return font;
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, color);
    widget->setPalette(palette);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& text, const QFont& font,
                  const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setCursor(Qt::ArrowCursor);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(label, QPalette::WindowText, color);
    return label;
}

} // namespace

Tsplash::Tsplash(const QString& contactAddress, const QString& compilerSiteAddress, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_contactAddress(contactAddress)
{
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(QStringLiteral("splash"));
    setFixedSize(SplashPicture::Size);
    // Closing this window hides it; it never ends the program, even while it
    // is the only window shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    // Wider and taller than the client area, as designed; the picture is
    // drawn from the top-left corner so it fills the window exactly.
    m_image->setGeometry(0, 0, 413, 269);
    m_image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image->setCursor(Qt::ArrowCursor);
    m_image->setMouseTracking(true);
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    m_image->setPixmap(QPixmap::fromImage(SplashPicture::render(ratio)));

    m_subtitle = makeLabel(this, QStringLiteral("Label9"), QRect(32, 81, 321, 16),
                           QStringLiteral("Mini environnement de développement"),
                           designFont(QStringLiteral("Georgia"), QFont::Serif, 13, QFont::Bold, true), SubtitleColor);
    m_subtitle->setAutoFillBackground(true);
    setTextColor(m_subtitle, QPalette::Window, Qt::white);

    m_version = makeLabel(this, QStringLiteral("Label1"), QRect(232, 9, 153, 24), QStringLiteral("Version 0.2.0.5"),
                          designFont(QStringLiteral("Arial Black"), QFont::SansSerif, 16, QFont::Black), VersionColor);

    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("Memo1"));
    m_description->setGeometry(32, 128, 353, 105);
    m_description->setFrameShape(QFrame::NoFrame);
    m_description->setReadOnly(true);
    m_description->setTextInteractionFlags(Qt::NoTextInteraction);
    m_description->setFocusPolicy(Qt::ClickFocus); // skipped by the Tab key
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setFont(designFont(QStringLiteral("Tahoma"), QFont::SansSerif, 11, QFont::Normal, false,
                                      QStringLiteral("Liberation Sans")));
    m_description->document()->setDocumentMargin(2);
    setTextColor(m_description, QPalette::Text, DescriptionColor);
    setTextColor(m_description, QPalette::Base, Qt::white);
    m_description->viewport()->setCursor(Qt::ArrowCursor);
    m_description->setPlainText(descriptionLines(compilerSiteAddress).join(QLatin1Char('\n')));

    m_contact = makeLabel(this, QStringLiteral("Label8"), QRect(216, 232, 177, 13), contactAddress,
                          designFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 12, QFont::Bold, false,
                                     QStringLiteral("Liberation Sans")),
                          ContactColor);
    // The label is barely taller than its font: sitting on the bottom edge
    // keeps the descenders ("q", "g") inside it; the glyphs' tops have room.
    m_contact->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    const QList<QWidget*> clickable{m_image, m_subtitle, m_version, m_description->viewport(), m_contact};
    for (QWidget* target : clickable)
        target->installEventFilter(this);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(TimerInterval);
    connect(m_timer, &QTimer::timeout, this, &Tsplash::Timer1Timer);
    m_timer->start();
}

void Tsplash::setMainWindow(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
}

bool Tsplash::mayClose() const
{
    return !m_timer->isActive();
}

QStringList Tsplash::descriptionLines(const QString& compilerSiteAddress)
{
    return {
        QStringLiteral("Quillforge est un petit environnement de developpement autonome "),
        QStringLiteral("permettant d'ecrire et de compiler des programmes en utilisant le "),
        QStringLiteral("langage pascal."),
        QStringLiteral("Il utilise le compilateur Freepascal  : ") + compilerSiteAddress + QLatin1Char(' '),
        QStringLiteral("Quillforge est un programme en cours de developpement que vous "),
        QStringLiteral("pouvez telecharger et utiliser gratuitement..."),
        QString(),
    };
}

QUrl Tsplash::mailUrl(const QString& contactAddress)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(contactAddress, QUrl::DecodedMode);
    url.setQuery(QStringLiteral("subject=rapport sur quillforge"));
    return url;
}

void Tsplash::APropos1Click()
{
    show();
    raise();
    activateWindow();
    if (m_mainWindow) {
        m_mainWindow->hide();
        m_hidMainWindow = true;
    }
}

void Tsplash::Timer1Timer()
{
    m_timer->stop();
}

void Tsplash::Image1Click()
{
    hide();
    showMainWindow();
}

void Tsplash::Label8Click()
{
    // The result is not looked at: without a mail program nothing is reported.
    QDesktopServices::openUrl(mailUrl(m_contactAddress));
}

void Tsplash::Label8MouseEnter()
{
    setContactColor(ContactHoverColor);
}

void Tsplash::Label8MouseLeave()
{
    setContactColor(ContactColor);
}

void Tsplash::Image1MouseMove()
{
    setContactColor(ContactColor);
}

void Tsplash::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed by the keyboard or the window manager while it stood in for the
    // main window: the main window must not stay hidden.
    if (m_hidMainWindow)
        showMainWindow();
}

void Tsplash::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect desktop = screen->availableGeometry();
            move(desktop.center() - rect().center());
        }
        m_placed = true;
    }
    QWidget::showEvent(event);
}

bool Tsplash::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // A click is a left-button release over the control that was pressed;
        // the release goes to that control, so only the position is checked.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (mouse->button() != Qt::LeftButton || !widget || !widget->rect().contains(mouse->position().toPoint()))
            break;
        if (watched == m_contact)
            Label8Click();
        else
            Image1Click();
        break;
    }
    case QEvent::Enter:
        if (watched == m_contact)
            Label8MouseEnter();
        break;
    case QEvent::Leave:
        if (watched == m_contact)
            Label8MouseLeave();
        break;
    case QEvent::MouseMove:
        if (watched == m_image)
            Image1MouseMove();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Tsplash::setContactColor(const QColor& color)
{
    setTextColor(m_contact, QPalette::WindowText, color);
}

void Tsplash::showMainWindow()
{
    m_hidMainWindow = false;
    if (!m_mainWindow)
        return;
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

namespace SplashSettings {

QString contactAddress(const SettingsFile& settings)
{
    return settings.readString(ContactAddress);
}

QString compilerSiteAddress(const SettingsFile& settings)
{
    return settings.readString(CompilerSiteAddress);
}

} // namespace SplashSettings

// Compiled here rather than in the library's shared moc unit, so that a
// program using only this window does not pull in the main window.
#include "moc_Splash.cpp"
