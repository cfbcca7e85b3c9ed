// The real dialogs of the prompts interface, driven from inside their own
// modal loop: the texts Qt's translations do not give follow the system's
// language too, a question's default answer is what Enter gives, and the
// open dialog's default suffix never hides a file named as typed.
#include "platform/QtPrompts.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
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

    void typedNameWithoutADot_data()
    {
        // The folder holds "notes", "notes.pas" and "draft.pas".
        QTest::addColumn<QString>("typed"); // "<dir>/" stands for the folder
        QTest::addColumn<QString>("opened");
        QTest::newRow("an existing name opens as it is") << "notes"
                                                         << "notes";
        QTest::newRow("an existing name typed with its folder opens as it is") << "<dir>/notes"
                                                                               << "notes";
        QTest::newRow("a missing name gets the default suffix") << "draft"
                                                                << "draft.pas";
    }

    void typedNameWithoutADot()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        for (const char* name : {"notes", "notes.pas", "draft.pas"})
            QVERIFY(TestFiles::writeFile(dir.filePath(QLatin1StringView(name)), "begin end.\n"));
        QtPrompts prompts;
        Prompts::OpenDialogState state;
        state.folder = dir.path();
        state.filters = {QStringLiteral("Tous les fichiers *.* (*)")};
        QString refusal;
        // The user types the name and presses Enter. A refusal ("File not
        // found") is a message box over the dialog: it is read, closed, and
        // the dialog cancelled.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            QTimer::singleShot(0, [&refusal] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    refusal = box->text();
                    box->reject();
                }
            });
            // The keys go to the name field, as when the user types.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            QTest::keyClicks(edit, QString(typed).replace(QStringLiteral("<dir>"), dir.path()));
            QTest::keyClick(edit, Qt::Key_Return);
            if (dialog->isVisible())
                dialog->reject();
        });
        const bool accepted = prompts.openFile(state);
        QVERIFY2(accepted, qPrintable(refusal));
        QCOMPARE(state.fileName, dir.filePath(opened));
    }
};

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
