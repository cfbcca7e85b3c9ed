// The real dialogs of the prompts interface, driven from inside their own
// modal loop: the texts Qt's translations do not give follow the system's
// language too.
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestQtPrompts : public QObject {
    Q_OBJECT

private slots:
    void readOnlyBoxSpeaksTheSystemLanguage_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("French") << QLocale::French << QStringLiteral("Ouvrir en lecture seule");
        QTest::newRow("English") << QLocale::English << QStringLiteral("Open read-only");
        QTest::newRow("German") << QLocale::German << QStringLiteral("Schreibgeschützt öffnen");
        QTest::newRow("a language without its own text falls back to English")
            << QLocale::Finnish << QStringLiteral("Open read-only");
    }

    void readOnlyBoxSpeaksTheSystemLanguage()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QString, caption);
        QLocale::setDefault(QLocale(language));
        QTemporaryDir dir;
        QtPrompts prompts;
        Prompts::OpenDialogState state;
        state.folder = dir.path();
        state.filters = {QStringLiteral("Tous les fichiers *.* (*)")};
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("readOnlyBox")))
                shown = box->text();
            dialog->reject();
        });
        QVERIFY(!prompts.openFile(state));
        QLocale::setDefault(QLocale::system());
        QCOMPARE(shown, caption);
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
