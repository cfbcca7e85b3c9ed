// The replacement question under a window manager that frames its windows
// with a title bar (Xvfb and openbox, started by this program on a display of
// its own): asked about a line in the lower third of the window, the question
// sits with the bottom of its frame 4 pixels above the line from its very
// first showing, as it does at every later one. Skipped when Xvfb, openbox
// or xdotool is missing.
#include "SearchTestSupport.h"

#include "search/ConfirmReplaceDialog.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <memory>

namespace {

// The display and the window manager, for the life of the program.
struct FramedDisplay {
    QProcess server;
    QProcess windowManager;
    bool running = false;

    ~FramedDisplay()
    {
        for (QProcess* process : {&windowManager, &server}) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }

    // Starts both and points the program at them.
    bool start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || openbox.isEmpty() || xdotool.isEmpty())
            return false;
        // A display number of our own: the server says which one it took.
        QString display;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(xvfb,
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server.waitForStarted(5000))
            return false;
        while (!server.canReadLine() && server.waitForReadyRead(5000)) { }
        display = QString::fromLatin1(server.readLine()).trimmed();
        if (display.isEmpty())
            return false;
        qputenv("DISPLAY", ":" + display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        windowManager.setStandardOutputFile(QProcess::nullDevice());
        windowManager.setStandardErrorFile(QProcess::nullDevice());
        windowManager.start(openbox, {});
        if (!windowManager.waitForStarted(5000))
            return false;
        // A window shown before the window manager has taken the display
        // would stay unframed: wait until it says which desktop is current.
        for (int attempt = 0; attempt < 200; ++attempt) {
            QProcess ask;
            ask.setStandardOutputFile(QProcess::nullDevice());
            ask.setStandardErrorFile(QProcess::nullDevice());
            ask.start(xdotool, {QStringLiteral("get_desktop")});
            if (ask.waitForFinished(5000) && ask.exitCode() == 0)
                break;
            QThread::msleep(100);
        }
        running = true;
        return true;
    }
};

FramedDisplay* framedDisplay = nullptr;

// Notes where the dialog stood when it was first painted.
class FirstPaint : public QObject {
public:
    QRect client;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && client.isNull())
            client = static_cast<QWidget*>(watched)->geometry();
        return false;
    }
};

} // namespace

class tst_PromptFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!framedDisplay || !framedDisplay->running)
            QSKIP("Xvfb, openbox and xdotool are needed to see a framed window");
        QVERIFY(SearchTest::loadTexts(m_texts, QStringLiteral("fr.lang")));
    }

    void questionSitsAboveItsLineFromTheFirstShowing()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Quillforge IDE"));
        window.resize(900, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window manager has put its frame around the window.
        QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().top() < window.geometry().top(), 30000);

        const QRect client(window.mapToGlobal(QPoint()), window.size());
        const int lineTop = client.top() + client.height() * 5 / 6; // in the lower third
        const int lineBottom = lineTop + 14;
        const ScreenArea area = ScreenArea::fromRect(client);

        TConfirmReplaceDialog dialog(m_texts, &window);
        FirstPaint firstPaint;
        dialog.installEventFilter(&firstPaint);
        for (int showing = 1; showing <= 2; ++showing) {
            firstPaint.client = QRect();
            QVERIFY(dialog.PlacePrompt(area, client.left() + 100, lineTop, lineBottom, QStringLiteral("2"), nullptr));
            dialog.show();
            QTRY_VERIFY(!firstPaint.client.isNull());
            // Once the window manager has framed it, its frame's bottom is 4
            // pixels above the line ...
            QTRY_COMPARE(dialog.frameGeometry().bottom() + 1, lineTop - 4);
            // ... and at its first paint it already left the line free, title
            // bar and all (the frame it takes for its own, before it has one,
            // may have a border of another width).
            const int bottomBorder = dialog.frameGeometry().bottom() - dialog.geometry().bottom();
            const int firstBottom = firstPaint.client.bottom() + bottomBorder + 1;
            QVERIFY2(firstBottom <= lineTop - 4 && firstBottom > lineTop - 4 - 10,
                     qPrintable(QStringLiteral("first painted with its bottom at %1, the line's top at %2")
                                    .arg(firstBottom)
                                    .arg(lineTop)));
            QCOMPARE(firstPaint.client.left(), dialog.geometry().left());
            dialog.hide();
        }
    }

private:
    TextTable m_texts;
};

int main(int argc, char* argv[])
{
    // The display must be there before the application connects to it.
    auto display = std::make_unique<FramedDisplay>();
    if (display->start())
        framedDisplay = display.get();
    int result = 0;
    {
        QApplication application(argc, argv);
        tst_PromptFrame test;
        result = QTest::qExec(&test, argc, argv);
    }
    framedDisplay = nullptr;
    return result;
}

#include "tst_promptframe.moc"
