// Quitting as the running program does: the message loop runs, the user
// presses Ctrl+Q or closes the window, and the loop must end after one save
// question per modified document, writing what that path writes and nothing
// else.
#include "support/TestFiles.h"
#include "support/WindowFixture.h"

#include "platform/IniFile.h"
#include "platform/PageControl.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWindow>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {

// Exit code the tests give the loop when it did not end by itself.
constexpr int StillRunning = 7;

void writeSettings(WindowFixture& f, const QByteArray& bytes)
{
    QVERIFY(TestFiles::writeFile(f.settingsFile(), bytes));
}

// Runs the application's loop, doing `userAction` from inside it; the loop
// is ended with StillRunning when nothing else has ended it by `giveUpMs`.
int runLoop(const std::function<void()>& userAction, int giveUpMs = 1500)
{
    QTimer::singleShot(0, userAction);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    giveUp.start(giveUpMs);
    return QCoreApplication::exec();
}

// Slots 1 and 3 hold unsaved edits; an edit in the compiler options dialog
// is left unconfirmed (CheckBox2, key c2).
void prepare(WindowFixture& f)
{
    writeSettings(f, "[ParamCompil]\nc4=1\n");
    f.restart();
    const WindowProbe w = f.probe();
    w.selectSlot(1);
    f.type(QStringLiteral("one"));
    w.selectSlot(3);
    f.type(QStringLiteral("three"));
    w.selectSlot(0);
    w.action("Optionsdecompilation1")->trigger();
    auto* pages = w.window().findChild<PageControl*>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    pages->setCurrentWidget(w.window().findChild<QWidget*>(QStringLiteral("TabSynt")));
    auto* c2 = w.window().findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    QVERIFY(c2 && !c2->isChecked());
    QTest::mouseClick(c2, Qt::LeftButton);
    QVERIFY(c2->isChecked());
    QApplication::setActiveWindow(&w.window());
    f.prompts().takeAsked();
}

QString setting(WindowFixture& f, const char* section, const char* key)
{
    return IniFile(f.settingsFile())
        .readString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"));
}

} // namespace

class TestQuit : public QObject {
    Q_OBJECT

private slots:
    void quitAsksOnceAndEndsTheLoop_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Ctrl+Q leaves the compiler options alone") << false;
        QTest::newRow("close box reloads then writes the compiler options") << true;
    }

    void quitAsksOnceAndEndsTheLoop()
    {
        QFETCH(bool, closeBox);
        WindowFixture f;
        prepare(f);
        const WindowProbe w = f.probe();
        f.prompts().queueAnswer(Answer::No);
        f.prompts().queueAnswer(Answer::No);

        const int code = runLoop([&] {
            if (closeBox)
                w.window().windowHandle()->close();
            else
                QTest::keyClick(w.ActiveEditor(), Qt::Key_Q, Qt::ControlModifier);
        });

        QCOMPARE(code, 0);
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].text.endsWith(QStringLiteral(" Edit 1 ")));
        QVERIFY(asked[1].text.endsWith(QStringLiteral(" Edit 3 ")));
        QCOMPARE(f.prompts().pendingReplies(), 0);
        QCOMPARE(setting(f, "Langue", "LngEnCours"), QStringLiteral("fr.lang"));
        QCOMPARE(setting(f, "ParamCompil", "c4"), QStringLiteral("1"));
        // The unconfirmed edit never reaches the file; only the close box
        // writes the whole section back.
        QCOMPARE(setting(f, "ParamCompil", "c2"), closeBox ? QStringLiteral("0") : QStringLiteral("<missing>"));
        QCOMPARE(setting(f, "ParamCompil", "c1") != QStringLiteral("<missing>"), closeBox);
    }

    void cancelKeepsTheLoopRunning_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Ctrl+Q") << false;
        QTest::newRow("close box") << true;
    }

    void cancelKeepsTheLoopRunning()
    {
        QFETCH(bool, closeBox);
        WindowFixture f;
        prepare(f);
        const WindowProbe w = f.probe();
        f.prompts().queueAnswer(Answer::Cancel);

        const int code = runLoop(
            [&] {
                if (closeBox)
                    w.window().windowHandle()->close();
                else
                    QTest::keyClick(w.ActiveEditor(), Qt::Key_Q, Qt::ControlModifier);
            },
            500);

        QCOMPARE(code, StillRunning);
        QVERIFY(w.window().isVisible());
        const QList<ScriptedPrompts::Asked> asked = f.prompts().takeAsked();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].kind, Kind::Confirm);
        QVERIFY(w.editor(1)->isDocumentModified());
        QCOMPARE(setting(f, "Nombre", "total"), QStringLiteral("<missing>"));
    }
};

QTEST_MAIN(TestQuit)
#include "tst_quit.moc"
