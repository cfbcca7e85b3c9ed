// The splash and About window: its controls, the closing rule of its timer,
// the clicks that dismiss it, the About command, the contact address's
// colours and mail link, and its settings.
#include "app/Splash.h"
#include "app/SplashPicture.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWindow>

namespace {

// Passed to every Tsplash built here. The contact reappears as Label8's text and as the mail
// link's recipient.
const QString Contact = QStringLiteral("auteur@example.org");
const QString Site = QStringLiteral("https://www.example.org/fpc");

// Records the URLs that the program hands to the desktop, so no test starts
// a real mail program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL received, in the order received; init clears it before each test.
    QList<QUrl> urls;
public slots:
    // Registered by its string name through setUrlHandler, so it must stay a slot taking a const
    // QUrl&.
    void openUrl(const QUrl& url) { urls << url; }
};

// The contact label's hover colours are read through this role.
QColor textColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

// A left click at the widget's centre with no modifiers.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAreWhereTheWindowWasDesigned_data();
    void controlsAreWhereTheWindowWasDesigned();
    void windowIsFramelessOnTopAndOfTheDesignedSize();
    void descriptionNamesTheCompilerSite();
    void pictureIsOpaqueAndFillsTheWindow();

    void closingIsRefusedUntilTheTimerHasTicked();
    void timerTicksOnceAfterTwoSeconds();

    void clickDismissesAndShowsTheMainWindow_data();
    void clickDismissesAndShowsTheMainWindow();
    void clickOnRightButtonDoesNotDismiss();
    void clickWithoutMainWindowOnlyHides();
    void aboutCommandHidesTheMainWindowAndAClickBringsItBack();
    void aboutWindowIsCentredOnceAndStaysThere();
    void closingTheAboutWindowAfterTheTickShowsTheMainWindow_data();
    void closingTheAboutWindowAfterTheTickShowsTheMainWindow();
    void closingTheStartupSplashLeavesTheMainWindowAlone();

    void contactColourFollowsThePointer();
    void contactClickOpensTheMailLinkAndKeepsTheWindow();
    void mailLinkKeepsTheAddressAsRecipientOnly_data();
    void mailLinkKeepsTheAddressAsRecipientOnly();

    void settingsAreReadFromTheAproposSection_data();
    void settingsAreReadFromTheAproposSection();

private:
    UrlRecorder m_mail;
    QWidget* m_main = nullptr;
};

// Before each test, mailto links go to the recorder and a fresh, never-shown main window is made
// for Tsplash to show or hide.
void TestSplash::init()
{
    m_mail.urls.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_mail, "openUrl");
    m_main = new QWidget;
    m_main->setObjectName(QStringLiteral("standInMainWindow"));
    m_main->resize(300, 200);
}

// Removes the handler so the recorder is not called after the test. It also deletes the window
// made by init.
void TestSplash::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    delete m_main;
    m_main = nullptr;
}

void TestSplash::controlsAreWhereTheWindowWasDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("color");

    // An empty family ends the checks after geometry and cursor, since the picture has no text
    // style.
    QTest::newRow("picture Image1") << "Image1" << QRect(0, 0, 413, 269) << QString() << 0 << 0 << false << QColor();
    QTest::newRow("subtitle Label9 in bold italic Georgia")
        << "Label9" << QRect(32, 81, 321, 16) << "Georgia" << 13 << int(QFont::Bold) << true << QColor(197, 68, 5);
    QTest::newRow("version Label1 in Arial Black") << "Label1" << QRect(232, 9, 153, 24) << "Arial Black" << 16
                                                   << int(QFont::Black) << false << QColor(211, 132, 1);
    QTest::newRow("description Memo1 in Tahoma")
        << "Memo1" << QRect(32, 128, 353, 105) << "Tahoma" << 11 << int(QFont::Normal) << false << QColor(197, 68, 5);
    QTest::newRow("contact Label8 in bold MS Sans Serif") << "Label8" << QRect(216, 232, 177, 13) << "MS Sans Serif"
                                                          << 12 << int(QFont::Bold) << false << QColor(197, 68, 5);
}

void TestSplash::controlsAreWhereTheWindowWasDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(QColor, color);

    Tsplash splash(Contact, Site);
    auto* control = splash.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Every control keeps the ordinary arrow cursor.
    QCOMPARE(control->cursor().shape(), Qt::ArrowCursor);
    if (family.isEmpty())
        return;
    QCOMPARE(control->font().family(), family);
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(int(control->font().weight()), weight);
    QCOMPARE(control->font().italic(), italic);
    // A QPlainTextEdit paints its text in the Text role and labels paint theirs in WindowText, so
    // the checked role follows the widget's type.
    const QPalette::ColorRole role = qobject_cast<QPlainTextEdit*>(control) ? QPalette::Text : QPalette::WindowText;
    QCOMPARE(control->palette().color(role), color);
}

void TestSplash::windowIsFramelessOnTopAndOfTheDesignedSize()
{
    Tsplash splash(Contact, Site);
    QCOMPARE(splash.objectName(), QStringLiteral("splash"));
    // The window is 405×260, while the picture control is given 413×269.
    QCOMPARE(splash.size(), QSize(405, 260));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Closing it never ends the program, even while it is the only window shown.
    QVERIFY(!splash.testAttribute(Qt::WA_QuitOnClose));
    // The labels' texts are compared exactly, spaces and accents included.
    QCOMPARE(splash.Label8()->text(), Contact);
    QCOMPARE(splash.Label1()->text(), QStringLiteral("Version 0.2.0.5"));
    QCOMPARE(splash.Label9()->text(), QStringLiteral("Mini environnement de développement"));
    // The description is read-only, frameless and skipped by the Tab key.
    QVERIFY(splash.Memo1()->isReadOnly());
    QCOMPARE(splash.Memo1()->frameShape(), QFrame::NoFrame);
    // TabFocus is a bit of the focus policy, so the test masks it rather than comparing whole
    // policies.
    QVERIFY(!(splash.Memo1()->focusPolicy() & Qt::TabFocus));
}

void TestSplash::descriptionNamesTheCompilerSite()
{
    Tsplash splash(Contact, Site);
    const QStringList lines = splash.Memo1()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QStringLiteral("Quillforge est un petit environnement de developpement autonome "));
    QCOMPARE(lines.at(3), QStringLiteral("Il utilise le compilateur Freepascal  : ") + Site + QLatin1Char(' '));
    QCOMPARE(lines.at(5), QStringLiteral("pouvez telecharger et utiliser gratuitement..."));
    QCOMPARE(lines.at(6), QString());
}

void TestSplash::pictureIsOpaqueAndFillsTheWindow()
{
    // At ratio 2.0 the picture must be 810×520, and each probe point scales with it.
    for (qreal ratio : {1.0, 2.0}) {
        const QImage picture = SplashPicture::render(ratio);
        QCOMPARE(picture.size(), QSize(qRound(405 * ratio), qRound(260 * ratio)));
        QVERIFY(!picture.hasAlphaChannel());
        // Not a blank placeholder: the header is dark, the text area white.
        QVERIFY(qGray(picture.pixel(QPoint(qRound(300 * ratio), qRound(40 * ratio)))) < 100);
        QCOMPARE(picture.pixelColor(QPoint(qRound(200 * ratio), qRound(180 * ratio))), QColor(Qt::white));
    }
}

void TestSplash::closingIsRefusedUntilTheTimerHasTicked()
{
    Tsplash splash(Contact, Site);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Before the tick, close() returns false and the window stays up.
    QVERIFY(!splash.mayClose());
    QVERIFY(!splash.close());
    QVERIFY(splash.isVisible());

    // Calls the tick handler directly instead of waiting two seconds.
    splash.Timer1Timer();
    QVERIFY(splash.mayClose());
    QVERIFY(!splash.Timer1()->isActive());
    QVERIFY(splash.close());
    QVERIFY(!splash.isVisible());
}

void TestSplash::timerTicksOnceAfterTwoSeconds()
{
    Tsplash splash(Contact, Site);
    // 2000 ms, already running straight after construction.
    QCOMPARE(splash.Timer1()->interval(), 2000);
    QVERIFY(splash.Timer1()->isActive());
    // Shortened so the test need not wait: the tick itself must stop the timer.
    splash.Timer1()->start(10);
    QSignalSpy ticks(splash.Timer1(), &QTimer::timeout);
    // Waits up to 5 s for the timeout. The timer being inactive afterwards shows that the tick
    // stops it.
    QVERIFY(ticks.wait(5000));
    QCOMPARE(ticks.size(), 1);
    QVERIFY(splash.mayClose());
    QVERIFY(!splash.Timer1()->isActive());
}

void TestSplash::clickDismissesAndShowsTheMainWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("picture") << "Image1";
    QTest::newRow("subtitle") << "Label9";
    QTest::newRow("version") << "Label1";
    QTest::newRow("description") << "Memo1";
}

void TestSplash::clickDismissesAndShowsTheMainWindow()
{
    QFETCH(QString, control);
    Tsplash splash(Contact, Site);
    splash.setMainWindow(m_main);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QVERIFY(!m_main->isVisible());

    QWidget* target = splash.findChild<QWidget*>(control);
    QVERIFY(target);
    // A plain text edit receives mouse clicks on its viewport, so the click goes there.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target))
        target = memo->viewport();
    click(target);

    QVERIFY(!splash.isVisible());
    QVERIFY(m_main->isVisible());
    // A click that dismisses the window opens no mail link.
    QVERIFY(m_mail.urls.isEmpty());
}

void TestSplash::clickOnRightButtonDoesNotDismiss()
{
    Tsplash splash(Contact, Site);
    splash.setMainWindow(m_main);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // A right click anywhere on the picture changes nothing.
    QTest::mouseClick(splash.Image1(), Qt::RightButton, {}, QPoint(100, 150));
    QVERIFY(splash.isVisible());
    QVERIFY(!m_main->isVisible());
}

void TestSplash::clickWithoutMainWindowOnlyHides()
{
    Tsplash splash(Contact, Site);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // With no main window set, a click just hides the splash.
    click(splash.Label1());
    QVERIFY(!splash.isVisible());
}

void TestSplash::aboutCommandHidesTheMainWindowAndAClickBringsItBack()
{
    Tsplash about(Contact, Site);
    about.setMainWindow(m_main);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));

    // Shows the window as About and hides the main window.
    about.APropos1Click();
    QVERIFY(about.isVisible());
    QVERIFY(!m_main->isVisible());

    click(about.Image1());
    QVERIFY(!about.isVisible());
    QVERIFY(m_main->isVisible());

    // Again: the window serves any number of times.
    about.APropos1Click();
    QVERIFY(about.isVisible());
    QVERIFY(!m_main->isVisible());
    click(about.Memo1()->viewport());
    QVERIFY(!about.isVisible());
    QVERIFY(m_main->isVisible());
}

void TestSplash::aboutWindowIsCentredOnceAndStaysThere()
{
    Tsplash about(Contact, Site);
    about.setMainWindow(m_main);
    about.APropos1Click();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Centre within one pixel of the primary screen's available area, allowing for rounding of an
    // odd difference.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(qAbs(about.geometry().center().x() - desktop.center().x()) <= 1);
    QVERIFY(qAbs(about.geometry().center().y() - desktop.center().y()) <= 1);

    const QPoint first = about.pos();
    click(about.Image1());
    about.APropos1Click();
    // Shown a second time, it keeps its first position instead of centring again.
    QCOMPARE(about.pos(), first);
}

void TestSplash::closingTheAboutWindowAfterTheTickShowsTheMainWindow_data()
{
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("close request of the window system (keyboard)") << true;
    QTest::newRow("close of the widget") << false;
}

void TestSplash::closingTheAboutWindowAfterTheTickShowsTheMainWindow()
{
    QFETCH(bool, fromWindowSystem);
    Tsplash about(Contact, Site);
    about.setMainWindow(m_main);
    m_main->show();
    about.APropos1Click();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QVERIFY(!m_main->isVisible());
    // Either asks the native window to close, as the window system would, or closes the widget;
    // each returns whether the close was accepted.
    const auto requestClose = [&] { return fromWindowSystem ? about.windowHandle()->close() : about.close(); };

    // Before the tick the close request is refused and nothing changes.
    QVERIFY(!requestClose());
    QVERIFY(about.isVisible());
    QVERIFY(!m_main->isVisible());

    // After the tick, either kind of close is accepted and the main window comes back.
    about.Timer1Timer();
    QVERIFY(requestClose());
    QVERIFY(!about.isVisible());
    QVERIFY(m_main->isVisible());
}

void TestSplash::closingTheStartupSplashLeavesTheMainWindowAlone()
{
    // The start-up code closes its splash before it shows the main window
    // itself; closing must not show it early.
    Tsplash splash(Contact, Site);
    splash.setMainWindow(m_main);
    splash.show();
    splash.Timer1Timer();
    QVERIFY(splash.close());
    // The main window stays hidden as it was, even though one was set.
    QVERIFY(!m_main->isVisible());
}

void TestSplash::contactColourFollowsThePointer()
{
    Tsplash splash(Contact, Site);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QLabel* contact = splash.Label8();
    QCOMPARE(textColor(contact), QColor(197, 68, 5));

    // Local, scene and global positions of the pointer as it enters the label.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), contact->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(contact, &enter);
    // The hover colour is orange (255, 128, 0); leaving restores the normal colour.
    QCOMPARE(textColor(contact), QColor(255, 128, 0));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(contact, &leave);
    QCOMPARE(textColor(contact), QColor(197, 68, 5));

    // Moving over the picture resets a colour left orange (the pointer can
    // leave faster than the label hears of it).
    QCoreApplication::sendEvent(contact, &enter);
    QCOMPARE(textColor(contact), QColor(255, 128, 0));
    // A plain move with no buttons pressed over the picture.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100), splash.Image1()->mapToGlobal(QPointF(100, 100)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(splash.Image1(), &move);
    QCOMPARE(textColor(contact), QColor(197, 68, 5));
}

void TestSplash::contactClickOpensTheMailLinkAndKeepsTheWindow()
{
    Tsplash about(Contact, Site);
    about.setMainWindow(m_main);
    about.APropos1Click();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // The click hands exactly one mailto URL to the desktop.
    click(about.Label8());
    QCOMPARE(m_mail.urls.size(), 1);
    const QUrl url = m_mail.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), Contact);
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("rapport sur quillforge"));
    // In string form the subject's spaces are left readable, not percent-encoded.
    QCOMPARE(url.toString(), QStringLiteral("mailto:auteur@example.org?subject=rapport sur quillforge"));
    // Unlike other clicks, one on the contact leaves the About window open and the main window
    // hidden.
    QVERIFY(about.isVisible());
    QVERIFY(!m_main->isVisible());
}

void TestSplash::mailLinkKeepsTheAddressAsRecipientOnly_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("plain address") << "contact@quillforge.org";
    // Characters that could start a query (?), join items (&), start a fragment (#) or look like
    // an escape (%) must all stay inside the recipient.
    QTest::newRow("question mark cannot start a query") << "a@b.org?cc=x@evil.org&body=hi";
    QTest::newRow("ampersand and hash stay in the address") << "a&b#c@d.org";
    QTest::newRow("percent is taken literally") << "a%3Fcc=x@d.org";
    QTest::newRow("empty address") << "";
}

void TestSplash::mailLinkKeepsTheAddressAsRecipientOnly()
{
    QFETCH(QString, address);
    // Built from the address alone; the query always holds just the fixed subject.
    const QUrl url = Tsplash::mailUrl(address);
    // Valid even for an empty address.
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
    const QUrlQuery query(url);
    // Exactly one query item, so no text from the address becomes a header of its own.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 1);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("rapport sur quillforge"));
    QVERIFY(!url.hasFragment());
    // What reaches the mail program parses back to the same recipient.
    const QUrl reparsed = QUrl::fromEncoded(url.toEncoded());
    QCOMPARE(reparsed.path(QUrl::FullyDecoded), address);
}

void TestSplash::settingsAreReadFromTheAproposSection_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("site");

    // A null QByteArray means no file is written at all; an empty non-null one would create an
    // empty file.
    QTest::newRow("no file gives the defaults")
        << QByteArray() << SplashSettings::DefaultContactAddress << SplashSettings::DefaultCompilerSiteAddress;
    QTest::newRow("both keys") << QByteArray(
        "[Apropos]\nContactAddress=moi@example.net\nCompilerSiteAddress=http://fpc.example/\n")
                               << "moi@example.net"
                               << "http://fpc.example/";
    // Section and key names ignore case, CRLF line ends are read, spaces around '=' and the quotes
    // are dropped. An absent key falls back to its default.
    QTest::newRow("names without regard to case, quotes removed")
        << QByteArray("[apropos]\r\ncontactaddress = \"moi@example.net\"\r\n") << "moi@example.net"
        << SplashSettings::DefaultCompilerSiteAddress;
    // Keys count only under [Apropos].
    QTest::newRow("keys of another section are ignored")
        << QByteArray("[Langue]\nContactAddress=x@y.z\n") << SplashSettings::DefaultContactAddress
        << SplashSettings::DefaultCompilerSiteAddress;
}

void TestSplash::settingsAreReadFromTheAproposSection()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, contact);
    QFETCH(QString, site);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("Quillforge.Ini"));
    // Tested with isNull, not isEmpty, so only the "no file" row skips writing.
    if (!content.isNull()) {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Opened over a path that may not exist, in which case both defaults are returned.
    const SettingsFile settingsFile(settings);
    QCOMPARE(SplashSettings::contactAddress(settingsFile), contact);
    QCOMPARE(SplashSettings::compilerSiteAddress(settingsFile), site);
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
