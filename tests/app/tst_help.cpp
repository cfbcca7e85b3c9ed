// The help commands and the help viewer: where the documentation is found,
// where the viewer goes, that it returns to the contents page, how it follows
// links, and the messages for missing files.
#include "app/HelpCommands.h"
#include "app/HtmlForm.h"
#include "platform/ScriptedPrompts.h"
#include "support/TestFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Records the URLs handed to the desktop, so no test starts a real program.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL received, in order; init clears it before each test.
    QList<QUrl> urls;
public slots:
    // setUrlHandler names this slot as text, so it must stay a slot that takes a QUrl.
    void openUrl(const QUrl& url) { urls << url; }
};

using TestFiles::writeFile;

// The page is tall enough to scroll: the title appears as <title> and as a heading, then the
// links, 200 numbered paragraphs, and at the end an anchor "fin", which the "Bas" link targets.
QByteArray longPage(const QByteArray& title, const QByteArray& links)
{
    QByteArray html = "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" + links + "</p>";
    for (int i = 0; i < 200; ++i)
        html += "<p>Paragraphe " + QByteArray::number(i) + "</p>";
    html += "<p><a name=\"fin\">Fin</a></p></body></html>";
    return html;
}

// A small documentation tree: a contents page with a relative link, a link
// to an anchor lower on the page and a web link, and two pages that link to
// each other and back.
bool writeDocumentation(const QString& docDir)
{
    // Writing stops at the first file that fails; part2.html's "../fpctoc.html" leads back from
    // user/ to the contents page.
    return writeFile(docDir + "fpctoc.html",
                     longPage("Sommaire",
                              "<a href=\"user/user.html\">Guide</a> <a href=\"#fin\">Bas</a> "
                              "<a href=\"https://www.example.org/fpc\">Site</a>"))
        && writeFile(docDir + "user/user.html",
                     "<html><body><h1>Guide</h1><a href=\"part2.html\">Suite</a></body></html>")
        && writeFile(docDir + "user/part2.html",
                     "<html><body><h1>Partie 2</h1><a href=\"../fpctoc.html\">Retour</a></body></html>");
}

// Clicks the link whose text is `text` in the browser, as the user would.
bool clickLink(QTextBrowser* browser, const QString& text)
{
    // find returns a null cursor when the text is absent, which is reported as false.
    const QTextCursor found = browser->document()->find(text);
    if (found.isNull())
        return false;
    QTextCursor inside(browser->document());
    // One character into the found text, so the point clicked lies inside the link and not on its
    // edge.
    inside.setPosition(found.selectionStart() + 1);
    browser->ensureCursorVisible();
    browser->setTextCursor(inside);
    browser->ensureCursorVisible();
    // cursorRect is in viewport coordinates, which matches the widget the click is sent to; the
    // scrolling above keeps the point on screen.
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    return true;
}

QRect screenGeometry()
{
    // The whole screen, not its available area; the position test compares the frame's edges with
    // it.
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

// Each test works in a fresh program folder and installed root under m_root, with the desktop's
// URL handlers pointed at the recorder.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void viewerIsDesigned();
    void closingTheViewerOnlyHidesIt();

    void contentsPageIsFound_data();
    void contentsPageIsFound();
    void installedDocumentationIsFoundOnThisMachine();

    void viewerGoesToTheTopRightOfTheScreen_data();
    void viewerGoesToTheTopRightOfTheScreen();
    void commandReturnsToTheContentsPage_data();
    void commandReturnsToTheContentsPage();
    void relativeLinksAreFollowedInsideTheViewer();
    void webLinksGoToTheDesktopBrowser();
    void missingDocumentationIsReported_data();
    void missingDocumentationIsReported();

    void win32HelpOpensWithTheDesktopHandler();
    void missingWin32HelpIsReported();

private:
    // Ends with a slash, so file names are appended directly.
    QString docDir() const { return m_programDir + "doc/"; }
    // Emptied by init; tests add version folders under it.
    QString emptyInstalledRoot() const { return m_root.filePath("installed") + "/"; }

    // One temporary folder for all tests of this object; init rebuilds its subfolders each time.
    QTemporaryDir m_root;
    QString m_programDir;
    UrlRecorder m_desktop;
};

void TestHelp::init()
{
    QVERIFY(m_root.isValid());
    m_programDir = m_root.filePath("program") + "/";
    // Removed and made again so every test and data row starts with an empty program folder and an
    // empty installed root.
    QDir(m_programDir).removeRecursively();
    QDir(emptyInstalledRoot()).removeRecursively();
    QVERIFY(QDir().mkpath(m_programDir));
    QVERIFY(QDir().mkpath(emptyInstalledRoot()));
    m_desktop.urls.clear();
    // File, http, https and mailto URLs go to the recorder, and cleanup unregisters all four after
    // each test.
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_desktop, "openUrl");
}

void TestHelp::cleanup()
{
    for (const char* scheme : {"file", "http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestHelp::viewerIsDesigned()
{
    Thtmlform form;
    QCOMPARE(form.objectName(), QStringLiteral("htmlform"));
    QCOMPARE(form.windowTitle(), QString());
    // The design size; the position test relies on this width of 408.
    QCOMPARE(form.size(), QSize(408, 673));
    QTextBrowser* browser = form.findChild<QTextBrowser*>("WebBrowser1");
    QVERIFY(browser);
    QCOMPARE(form.WebBrowser1(), browser);

    // The browser fills the client area and follows its size.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // After the first showing the browser covers the form's whole client rectangle.
    QCOMPARE(browser->geometry(), form.rect());
    form.resize(600, 400);
    // Retried until the browser has followed the resize, which may be applied on a later event.
    QTRY_COMPARE(browser->geometry(), form.rect());
}

void TestHelp::closingTheViewerOnlyHidesIt()
{
    // The QPointer becomes null if the form is deleted, which the check after processEvents would
    // catch.
    QPointer<Thtmlform> form = new Thtmlform;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(form);
    // With this attribute off, closing the viewer does not count toward quitting the application.
    QVERIFY(!form->testAttribute(Qt::WA_QuitOnClose));
    // Deleted here because it has no parent.
    delete form;
}

void TestHelp::contentsPageIsFound_data()
{
    QTest::addColumn<QStringList>("installedVersions"); // "+" marks a version with a contents page
    QTest::addColumn<bool>("besideTheProgram");
    QTest::addColumn<QString>("expected"); // "program" or an installed version, empty for none
    QTest::addColumn<int>("pathsTried");

    // pathsTried counts the paths the lookup recorded, beginning with the program's
    // doc/fpctoc.html; when the page beside the program exists, nothing else is tried.
    QTest::newRow("beside the program wins over the installed one") << QStringList{"3.2.2+"} << true << "program" << 1;
    QTest::newRow("installed, single version") << QStringList{"3.2.2+"} << false << "3.2.2" << 2;
    // 3.10.0 wins although "3.2.2" sorts after "3.10.0" as text.
    QTest::newRow("installed, highest version by number, not by text")
        << QStringList{"3.0.4+", "3.10.0+", "3.2.2+"} << false << "3.10.0" << 2;
    // Three paths: the one beside the program first and the 3.2.2 page last, since the 3.3.1
    // folder holds no page.
    QTest::newRow("installed, a version folder without contents page is passed over")
        << QStringList{"3.0.4+", "3.2.2+", "3.3.1"} << false << "3.2.2" << 3;
    // Even with nothing to find, two paths are counted.
    QTest::newRow("installed root holds no version folder") << QStringList{} << false << "" << 2;
    QTest::newRow("no version folder has a contents page") << QStringList{"3.2.2"} << false << "" << 2;
}

void TestHelp::contentsPageIsFound()
{
    QFETCH(QStringList, installedVersions);
    QFETCH(bool, besideTheProgram);
    QFETCH(QString, expected);
    QFETCH(int, pathsTried);

    const QString installed = emptyInstalledRoot();
    // A trailing "+" is cut off and gives the folder a contents page; "3.3.1" with no "+" stays an
    // empty folder.
    for (QString version : installedVersions) {
        const bool withContents = version.endsWith('+');
        version.chop(withContents ? 1 : 0);
        QVERIFY(QDir().mkpath(installed + version));
        if (withContents)
            QVERIFY(writeFile(installed + version + "/fpctoc.html", "<html></html>"));
    }
    if (besideTheProgram)
        QVERIFY(writeFile(docDir() + "fpctoc.html", "<html></html>"));

    QStringList tried;
    // The third argument collects each path looked at, in order.
    const QString found = HelpCommands::documentationContents(m_programDir, installed, &tried);
    const QString wanted = expected.isEmpty() ? QString()
        : expected == "program"               ? docDir() + "fpctoc.html"
                                              : installed + expected + "/fpctoc.html";
    QCOMPARE(found, wanted);
    QCOMPARE(tried.size(), pathsTried);
    // The page beside the program is always tried first, even when it is the one found.
    QCOMPARE(tried.first(), docDir() + "fpctoc.html");
    // When a page is found, it is the last path tried, so the search stops at the first hit.
    if (!found.isEmpty())
        QCOMPARE(tried.last(), found);
}

void TestHelp::installedDocumentationIsFoundOnThisMachine()
{
    // Runs only where the real documentation package is present; elsewhere the test is skipped.
    if (!QDir(HelpCommands::InstalledDocumentationRoot).exists())
        QSKIP("the compiler's documentation package is not installed here");
    const QString found = HelpCommands::documentationContents(m_programDir);
    QVERIFY(found.startsWith(HelpCommands::InstalledDocumentationRoot));
    QVERIFY(found.endsWith("/fpctoc.html"));

    Thtmlform form;
    ScriptedPrompts prompts;
    // Called without an installed root, the command still opens the page found above and asks
    // nothing.
    HelpCommands::Aidefpc1Click(form, m_programDir, prompts);
    QVERIFY(prompts.asked().isEmpty());
    QVERIFY(form.isVisible());
    QCOMPARE(form.WebBrowser1()->source(), QUrl::fromLocalFile(found));
    QVERIFY(form.WebBrowser1()->toPlainText().contains("Free Pascal"));
}

void TestHelp::viewerGoesToTheTopRightOfTheScreen_data()
{
    QTest::addColumn<int>("userWidth");
    QTest::newRow("widened by the user") << 640;
    QTest::newRow("narrowed by the user") << 300;
}

void TestHelp::viewerGoesToTheTopRightOfTheScreen()
{
    QFETCH(int, userWidth);
    QVERIFY(writeDocumentation(docDir()));
    Thtmlform form;
    ScriptedPrompts prompts;
    const QRect screen = screenGeometry();

    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QVERIFY(form.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // frameGeometry includes the window frame, so the outer edge, not the client area, meets the
    // screen's edge.
    QCOMPARE(form.frameGeometry().right(), screen.right());
    QCOMPARE(form.frameGeometry().top(), screen.top() + 20);
    const int firstLeft = form.frameGeometry().left();

    // The user moves and resizes it; the command puts its right edge back on
    // the screen's edge and keeps the user's size.
    form.move(30, 200);
    // The width changes; the height of 500 stays for both rows.
    form.resize(userWidth, 500);
    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QCOMPARE(form.size(), QSize(userWidth, 500));
    QCOMPARE(form.frameGeometry().right(), screen.right());
    QCOMPARE(form.frameGeometry().top(), screen.top() + 20);
    // Widened to 640, the left edge lies 640 - 408 = 232 pixels left of its first position;
    // narrowed to 300, it lies 108 pixels to the right.
    QCOMPARE(form.frameGeometry().left(), firstLeft - (userWidth - 408));
    QVERIFY(prompts.asked().isEmpty());
}

void TestHelp::commandReturnsToTheContentsPage_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("hiddenBetween");
    QTest::newRow("after following a link to another page") << "Guide" << false;
    QTest::newRow("after following a link lower on the same page") << "Bas" << false;
    QTest::newRow("after the viewer was closed on another page") << "Guide" << true;
}

void TestHelp::commandReturnsToTheContentsPage()
{
    QFETCH(QString, link);
    QFETCH(bool, hiddenBetween);
    QVERIFY(writeDocumentation(docDir()));
    Thtmlform form;
    ScriptedPrompts prompts;
    QTextBrowser* browser = form.WebBrowser1();
    const QUrl contents = QUrl::fromLocalFile(docDir() + "fpctoc.html");

    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(browser->source(), contents);
    QCOMPARE(browser->documentTitle(), QStringLiteral("Sommaire"));

    QVERIFY(clickLink(browser, link));
    // "Bas" changes the source too, because the "#fin" fragment is part of the URL.
    QVERIFY(browser->source() != contents);
    // Closing only hides the form, so the same browser still holds the other page when the command
    // runs again.
    if (hiddenBetween)
        form.close();

    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QVERIFY(form.isVisible());
    QCOMPARE(browser->source(), contents);
    QCOMPARE(browser->documentTitle(), QStringLiteral("Sommaire"));
    // Shown from its top, even after the "Bas" anchor had scrolled the page down.
    QCOMPARE(browser->verticalScrollBar()->value(), 0);
    QVERIFY(prompts.asked().isEmpty());
}

void TestHelp::relativeLinksAreFollowedInsideTheViewer()
{
    QVERIFY(writeDocumentation(docDir()));
    Thtmlform form;
    ScriptedPrompts prompts;
    QTextBrowser* browser = form.WebBrowser1();
    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QVERIFY(clickLink(browser, "Guide"));
    QCOMPARE(browser->source(), QUrl::fromLocalFile(docDir() + "user/user.html"));
    // Relative to the page now shown, not to the contents page.
    QVERIFY(clickLink(browser, "Suite"));
    QCOMPARE(browser->source(), QUrl::fromLocalFile(docDir() + "user/part2.html"));
    QVERIFY(browser->toPlainText().contains("Partie 2"));
    // "../fpctoc.html" from user/ resolves back to the contents page in the doc folder.
    QVERIFY(clickLink(browser, "Retour"));
    QCOMPARE(browser->source(), QUrl::fromLocalFile(docDir() + "fpctoc.html"));
    // Local links never reach the desktop handler.
    QVERIFY(m_desktop.urls.isEmpty());
}

void TestHelp::webLinksGoToTheDesktopBrowser()
{
    QVERIFY(writeDocumentation(docDir()));
    Thtmlform form;
    ScriptedPrompts prompts;
    QTextBrowser* browser = form.WebBrowser1();
    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, emptyInstalledRoot());
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QVERIFY(clickLink(browser, "Site"));
    // The web link reaches only the recorder, and the viewer stays on the contents page.
    QCOMPARE(m_desktop.urls, QList<QUrl>{QUrl("https://www.example.org/fpc")});
    QCOMPARE(browser->source(), QUrl::fromLocalFile(docDir() + "fpctoc.html"));
}

void TestHelp::missingDocumentationIsReported_data()
{
    QTest::addColumn<bool>("withVersionFolder");
    QTest::newRow("no installed version folder") << false;
    QTest::newRow("installed version folder without contents page") << true;
}

void TestHelp::missingDocumentationIsReported()
{
    QFETCH(bool, withVersionFolder);
    const QString installed = emptyInstalledRoot();
    if (withVersionFolder)
        QVERIFY(QDir().mkpath(installed + "3.2.2"));
    Thtmlform form;
    ScriptedPrompts prompts;

    // The installed root is passed in, so only the folders made here are searched.
    HelpCommands::Aidefpc1Click(form, m_programDir, prompts, installed);

    // No page is found: the viewer stays hidden, and a single Inform prompt names the paths tried.
    QVERIFY(!form.isVisible());
    const QList<ScriptedPrompts::Asked> asked = prompts.asked();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, ScriptedPrompts::Kind::Inform);
    QVERIFY2(asked.first().text.contains(m_programDir + "doc/fpctoc.html"), qPrintable(asked.first().text));
    // A real version folder appears by its name; without one the message shows "<version>" in its
    // place.
    const QString installedTried = installed
        + (withVersionFolder ? QStringLiteral("3.2.2") : QStringLiteral("<version>")) + "/fpctoc.html";
    QVERIFY2(asked.first().text.contains(installedTried), qPrintable(asked.first().text));
    // Checks the message's own wording as well as the paths it names.
    QVERIFY(asked.first().text.contains(QStringLiteral("introuvable")));
}

void TestHelp::win32HelpOpensWithTheDesktopHandler()
{
    const QString help = docDir() + "win32.hlp";
    // Any content will do; the file only has to exist.
    QVERIFY(writeFile(help, "help"));
    ScriptedPrompts prompts;
    HelpCommands::aidewin321Click(m_programDir, prompts);
    // Handed to the desktop as a file URL, which the recorder catches.
    QCOMPARE(m_desktop.urls, QList<QUrl>{QUrl::fromLocalFile(help)});
    QVERIFY(prompts.asked().isEmpty());
}

void TestHelp::missingWin32HelpIsReported()
{
    ScriptedPrompts prompts;
    // With no win32.hlp in the doc folder, nothing goes to the desktop, and one Inform prompt
    // names the missing path.
    HelpCommands::aidewin321Click(m_programDir, prompts);
    QVERIFY(m_desktop.urls.isEmpty());
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().kind, ScriptedPrompts::Kind::Inform);
    QVERIFY(prompts.asked().first().text.contains(m_programDir + "doc/win32.hlp"));
}

// QTEST_MAIN creates the application object that the widget tests need.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
