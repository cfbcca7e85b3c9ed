// The compiler options dialog on its own, without the main window: its
// captions in both shipped languages, its page tabs by mouse, keyboard and
// screen reader. What it does with the settings file and the main window is
// tested in tests/window.
#include "compile/OptionsDialog.h"
#include "compile/Toolchain.h"
#include "i18n/ApplyLanguage.h"
#include "i18n/TextTable.h"
#include "platform/PageControl.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsFile.h"
#include "platform/TabRows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The dialog over a temporary program folder holding `language` (one of the
// shipped files; the French defaults when empty), shown.
class DialogFixture {
public:
    explicit DialogFixture(const QString& language = QString())
        : m_settings(m_dir.filePath(QStringLiteral("Quillforge.Ini")))
    {
        const QString programDir = m_dir.path() + u'/';
        if (!language.isEmpty())
            QFile::copy(QStringLiteral(QF_SOURCE_DIR "lang/") + language, programDir + language);
        ApplyLanguage(nullptr, {}, m_texts, programDir, language.isEmpty() ? QStringLiteral("fr.lang") : language);
        m_dialog = std::make_unique<TFmOptPath>(Toolchain::locate(programDir), m_settings, m_texts, m_prompts, nullptr);
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
    }

    TFmOptPath& dialog() const { return *m_dialog; }

    template <class T>
    T* control(const char* name) const
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }

private:
    QTemporaryDir m_dir;
    SettingsFile m_settings;
    TextTable m_texts;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TFmOptPath> m_dialog;
};

// The caption of a check box or radio button, wrapped at the width the
// style leaves it beside the indicator, fits in the control.
bool captionFits(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button);
    const QRect contents = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents
                                                                 : QStyle::SE_CheckBoxContents,
                                                           &option, button);
    const QRect needed = button->fontMetrics().boundingRect(QRect(contents.left(), 0, contents.width(), 10000),
                                                            Qt::TextWordWrap | Qt::TextShowMnemonic, button->text());
    return needed.height() <= button->height() && needed.width() <= contents.width();
}

} // namespace

class TestOptionsDialogAlone : public QObject {
    Q_OBJECT

private slots:
    void captionsAreNotCut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("French") << QStringLiteral("fr.lang");
        QTest::newRow("English") << QStringLiteral("en.lang");
    }

    void captionsAreNotCut()
    {
        QFETCH(QString, language);
        DialogFixture f(language);
        TFmOptPath& dialog = f.dialog();
        auto* pages = f.control<PageControl>("PageControl1");
        for (int tab = 0; tab < pages->count(); ++tab) {
            pages->setCurrentIndex(tab);
            QApplication::processEvents();
            const QList<QWidget*> widgets = pages->widget(tab)->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                const QString name = widget->objectName();
                // Inside its parent, which holds it whole.
                QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(name));
                if (auto* option = qobject_cast<QAbstractButton*>(widget))
                    QVERIFY2(captionFits(option), qPrintable(name));
                else if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap())
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(name));
                else if (qobject_cast<QLabel*>(widget))
                    QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(name));
                if (auto* box = qobject_cast<QGroupBox*>(widget))
                    QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) < box->width() - 16, qPrintable(name));
            }
        }
        for (const char* name : {"CBdefaultparam", "BtnOk", "BtnCancel"}) {
            auto* widget = f.control<QAbstractButton>(name);
            QVERIFY2(widget->width() >= widget->sizeHint().width(), name);
            QVERIFY2(dialog.rect().contains(widget->geometry()), name);
        }
        QVERIFY(dialog.rect().contains(QRect(pages->mapTo(&dialog, QPoint()), pages->size())));

        // The tabs take as many rows as their captions need.
        auto* tabs = f.control<QWidget>("PageControl1Tabs");
        QVERIFY(tabs->isVisible());
        QVERIFY(dialog.findChildren<QTabBar*>().isEmpty()); // no hidden one-row bar beside them
        QTRY_VERIFY2(tabs->height() >= tabs->heightForWidth(tabs->width()),
                     qPrintable(QStringLiteral("%1 < %2 at width %3")
                                    .arg(tabs->height())
                                    .arg(tabs->heightForWidth(tabs->width()))
                                    .arg(tabs->width())));
        QVERIFY(dialog.rect().contains(QRect(tabs->mapTo(&dialog, QPoint()), tabs->size())));
    }

    void keyboardReachesTheTabsAndSwitchesPages()
    {
        DialogFixture f;
        TFmOptPath& dialog = f.dialog();
        QApplication::setActiveWindow(&dialog);
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<TabRows>("PageControl1Tabs");
        // At opening the focus is on the first control of the first page.
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Edobject"));

        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
        };
        const Key keys[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_PageDown, Qt::ControlModifier, 2},
            {Qt::Key_Tab, Qt::ControlModifier, 3},
            {Qt::Key_Tab, Qt::ControlModifier, 0},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
            {Qt::Key_PageUp, Qt::ControlModifier, 2},
        };
        for (const Key& key : keys) {
            QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
            QCOMPARE(pages->currentIndex(), key.page);
            // The focus follows into the page shown.
            QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        }

        // The header takes the focus from the Tab key, and its arrows choose.
        tabs->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabs->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        QTest::keyClick(tabs, Qt::Key_Home);
        QCOMPARE(pages->currentIndex(), 0);
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(pages->currentIndex(), 1);
        QTest::keyClick(tabs, Qt::Key_End);
        QCOMPARE(pages->currentIndex(), 3);
        QTest::keyClick(tabs, Qt::Key_Left);
        QCOMPARE(pages->currentIndex(), 2);
        QTest::keyClick(tabs, Qt::Key_Tab);
        QVERIFY(pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    }

    void screenReadersSeeThePageTabs()
    {
        DialogFixture f;
        TFmOptPath& dialog = f.dialog();
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<TabRows>("PageControl1Tabs");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tabs);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 4);
        const QRect dialogArea(dialog.mapToGlobal(QPoint()), dialog.size());
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* tab = list->child(i);
            QVERIFY(tab);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            QCOMPARE(tab->parent(), list);
            QCOMPARE(list->indexOfChild(tab), i);
            QCOMPARE(tab->text(QAccessible::Name), QString(pages->tabText(i)).remove(QLatin1Char('&')));
            QVERIFY2(dialogArea.contains(tab->rect()), qPrintable(tab->text(QAccessible::Name)));
            QCOMPARE(tab->state().selected, i == pages->currentIndex());
        }
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Options du compilateur"));
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pages->currentIndex(), 2);
        QVERIFY(list->child(2)->state().selected);

        // The only list of page tabs in the dialog is this one.
        int tabLists = 0;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (node->role() == QAccessible::PageTabList)
                ++tabLists;
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface* child = node->child(i))
                    walk(child);
        };
        walk(QAccessible::queryAccessibleInterface(&dialog));
        QCOMPARE(tabLists, 1);
    }

    void everyTabCanBeClicked()
    {
        DialogFixture f;
        auto* pages = f.control<PageControl>("PageControl1");
        auto* tabs = f.control<QWidget>("PageControl1Tabs");
        QSet<int> reached;
        for (int y = 2; y < tabs->height(); y += 4) {
            for (int x = 2; x < tabs->width(); x += 8) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(x, y));
                reached.insert(pages->currentIndex());
            }
        }
        QCOMPARE(reached, (QSet<int>{0, 1, 2, 3}));
    }
};

QTEST_MAIN(TestOptionsDialogAlone)
#include "tst_optionsdialog.moc"
