// The real dialogs of the prompts interface, driven from inside their own
// modal loop: the texts Qt's translations do not give follow the system's
// language too, and a question's default answer is what Enter gives.
#include "platform/QtPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(Prompts::Answer)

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

    void enterGivesTheDefaultAnswer_data()
    {
        QTest::addColumn<Prompts::Answer>("defaultAnswer");
        QTest::newRow("yes") << Prompts::Answer::Yes;
        QTest::newRow("no") << Prompts::Answer::No;
    }

    void enterGivesTheDefaultAnswer()
    {
        QFETCH(Prompts::Answer, defaultAnswer);
        QtPrompts prompts;
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(prompts.confirm(QStringLiteral("Replace?"), defaultAnswer), defaultAnswer);
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
