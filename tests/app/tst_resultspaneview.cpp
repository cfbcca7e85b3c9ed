// The results pane on its own: its pages in order, a page added after them,
// the message list read and selected through the interface the controllers
// use, and its expanded state.
#include "app/ResultsPaneView.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

class TestResultsPaneView : public QObject {
    Q_OBJECT

private slots:
    void pagesInOrderAndOneAddedAfter()
    {
        ResultsPaneView pane;
        QStringList names;
        for (int i = 0; i < pane.count(); ++i)
            names << pane.widget(i)->objectName();
        QCOMPARE(names, (QStringList{"tabcompiler", "Resource", "Tabcom"}));

        auto* extra = new QWidget;
        extra->setObjectName(QStringLiteral("extra"));
        pane.addPage(extra, QIcon());
        QCOMPARE(pane.indexOf(extra), 3);
        pane.selectTab(ResultsPane::Tab(3));
        QCOMPARE(pane.currentWidget(), extra);
        pane.selectTab(ResultsPane::Tab::Command);
        QCOMPARE(pane.currentWidget()->objectName(), QStringLiteral("Tabcom"));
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
        pane.HideResultsPane();
        pane.HideResultsPane();
        QVERIFY(!pane.isExpanded());
        QTest::mouseClick(pane.tabBar(), Qt::LeftButton, {}, pane.tabBar()->tabRect(1).center());
        QVERIFY(pane.isExpanded());
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(0).at(0).toBool(), false);
        QCOMPARE(changes.at(1).at(0).toBool(), true);
    }
};

QTEST_MAIN(TestResultsPaneView)
#include "tst_resultspaneview.moc"
