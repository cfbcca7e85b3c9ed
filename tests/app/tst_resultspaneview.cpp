// The results pane on its own: its pages in order, an extra's page that
// shows from its first use, the message list read and selected through the
// interface the controllers use, and its expanded state with the states of
// the two commands that change it.
#include "app/ResultsPaneView.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

namespace {

// The object names of the pages whose tabs show, left to right.
QStringList shownPages(const ResultsPaneView& pane)
{
    QStringList names;
    for (int i = 0; i < pane.count(); ++i)
        if (pane.isTabVisible(i))
            names << pane.widget(i)->objectName();
    return names;
}

} // namespace

class TestResultsPaneView : public QObject {
    Q_OBJECT

private slots:
    void extraPageShowsFromItsFirstUse_data()
    {
        QTest::addColumn<bool>("byShowPage");
        QTest::newRow("shown by a feature: in front, pane expanded") << true;
        QTest::newRow("selected: in front, pane left as it was") << false;
    }

    void extraPageShowsFromItsFirstUse()
    {
        QFETCH(bool, byShowPage);
        ResultsPaneView pane;
        pane.HideResultsPane();
        const QStringList specified = {"tabcompiler", "Resource", "Tabcom"};
        QCOMPARE(shownPages(pane), specified);

        auto* debugPage = new QWidget;
        pane.addPage(ResultsPane::Tab::Debug, debugPage);
        // Held with its name (its caption's binding), but not shown yet.
        QCOMPARE(debugPage->objectName(), QStringLiteral("Debogage"));
        QCOMPARE(pane.indexOf(debugPage), 3);
        QCOMPARE(shownPages(pane), specified);
        QVERIFY(!pane.isPageShown(ResultsPane::Tab::Debug));
        QCOMPARE(pane.currentWidget()->objectName(), QStringLiteral("tabcompiler"));

        if (byShowPage)
            pane.showPage(ResultsPane::Tab::Debug);
        else
            pane.selectTab(ResultsPane::Tab::Debug);
        QCOMPARE(shownPages(pane), specified + QStringList{"Debogage"});
        QVERIFY(pane.isPageShown(ResultsPane::Tab::Debug));
        QCOMPARE(pane.currentWidget(), debugPage);
        QCOMPARE(pane.isExpanded(), byShowPage);

        // Once shown, it stays among the others.
        pane.selectTab(ResultsPane::Tab::Command);
        QCOMPARE(pane.currentWidget()->objectName(), QStringLiteral("Tabcom"));
        QCOMPARE(shownPages(pane), specified + QStringList{"Debogage"});
    }

    void selectingMessages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 2 << 2;
        QTest::newRow("minus one clears") << -1 << -1;
        QTest::newRow("past the end clears") << 3 << -1;
    }

    void selectingMessages()
    {
        QFETCH(int, index);
        QFETCH(int, selected);
        ResultsPaneView pane;
        pane.setCompilerOutput(QStringLiteral("a\nb\nc\n"), {"a", "b", "c"});
        QCOMPARE(pane.messageCount(), 3);
        QCOMPARE(pane.currentMessage(), -1);
        QCOMPARE(pane.selectedMessage(), QString());

        pane.selectMessage(1);
        pane.selectMessage(index);
        QCOMPARE(pane.currentMessage(), selected);
        QCOMPARE(pane.selectedMessage(), selected < 0 ? QString() : pane.messageText(selected));
        QCOMPARE(pane.messageText(7), QString());

        // A new output starts with nothing selected.
        pane.setCompilerOutput(QString(), {"x"});
        QCOMPARE(pane.currentMessage(), -1);
    }

    void expandsOnceOnAPressAndSaysSo()
    {
        ResultsPaneView pane;
        pane.resize(400, 127);
        pane.show();
        QSignalSpy changes(&pane, &ResultsPaneView::expandedChanged);
        QSignalSpy states(&pane, &ResultsPaneView::commandStatesChanged);
        pane.HideResultsPane();
        pane.HideResultsPane();
        QVERIFY(!pane.isExpanded());
        QTest::mouseClick(pane.tabBar(), Qt::LeftButton, {}, pane.tabBar()->tabRect(1).center());
        QVERIFY(pane.isExpanded());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
        QCOMPARE(changes.at(1).at(0).toBool(), true);
        // Show results applies while collapsed, Hide results while expanded.
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).at(0).value<CommandStates>(),
                 (CommandStates{{CommandId::ShowResults, true}, {CommandId::HideResults, false}}));
        QCOMPARE(states.at(1).at(0).value<CommandStates>(),
                 (CommandStates{{CommandId::ShowResults, false}, {CommandId::HideResults, true}}));
    }
};

QTEST_MAIN(TestResultsPaneView)
#include "tst_resultspaneview.moc"
