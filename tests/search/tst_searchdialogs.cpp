// The search, replace and confirmation dialogs on their own: controls,
// places and keyboard order, the texts of each showing in French and
// English with nothing cut, the accessors and history rules, the question's
// text and where PlacePrompt puts the dialog, and the answers the keyboard
// gives in a real modal run.
#include "SearchTestSupport.h"

#include "search/ConfirmReplaceDialog.h"
#include "search/TextReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

using namespace SearchTest;

namespace {

// The data rows hold the kind as an int because that is what the QTest columns store, and each
// test turns it back with Kind(kind).
enum class Kind { Search, Replace, Confirm };

// Returns any of the three dialogs as a QDialog so the table-driven tests can share one body. The
// return after the switch is reached only for a value outside the three enumerators.
std::unique_ptr<QDialog> makeDialog(Kind kind, const TextTable& texts)
{
    switch (kind) {
    case Kind::Search:
        return std::make_unique<TTextSearchDialog>(texts);
    case Kind::Replace:
        return std::make_unique<TTextReplaceDialog>(texts);
    case Kind::Confirm:
        return std::make_unique<TConfirmReplaceDialog>(texts);
    }
    return nullptr;
}

// The control that has the keyboard: a combo box for its line edit.
QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("(none)");
    // An editable combo box hands keyboard focus to its inner QLineEdit. Naming the parent combo
    // instead lets the expected tab orders use names such as cbSearchText.
    if (qobject_cast<QLineEdit*>(focus) && qobject_cast<QComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus->objectName();
}

// Check boxes, radio buttons and push buttons are all QAbstractButton, so the first branch covers
// them. Any other control gets an empty caption, which nothingIsCut takes as "nothing to measure".
QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return QString();
}

// Removes the mnemonic markers so the width is measured on the text actually drawn. A doubled
// ampersand is parked as \x01 so that it survives the removal. For example, "Fish && Chips"
// becomes "Fish \x01 Chips", then "Fish & Chips", while "A&rrière" becomes "Arrière".
QString shown(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// The width a caption takes at the control's font, with what the style puts
// before it.
int captionWidth(const QWidget* control)
{
    // The indicator sizes come from the control's own style, so the measurement matches the
    // platform's drawing. Push buttons get a flat 8 pixels on top of their text instead.
    const int text = control->fontMetrics().horizontalAdvance(shown(captionOf(control)));
    const QStyle* style = control->style();
    if (qobject_cast<const QCheckBox*>(control))
        return text + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
    if (qobject_cast<const QRadioButton*>(control))
        return text + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
    if (qobject_cast<const QPushButton*>(control))
        return text + 8;
    return text;
}

} // namespace

// Holds the two language tables that initTestCase loads once; every test builds its own dialog
// from one of them.
class tst_SearchDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QVERIFY failure here stops the whole run, so no later test runs against an unloaded
        // table.
        QVERIFY(loadTexts(m_french, QStringLiteral("fr.lang")));
        QVERIFY(loadTexts(m_english, QStringLiteral("en.lang")));
    }

    // With a font that fits the design, every control sits exactly where the
    // design puts it; the client size too.
    void controlsSitAsDesigned_data()
    {
        // An empty control name means the dialog itself: its size is checked, and the rect's
        // position is ignored.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");

        const int search = int(Kind::Search);
        const int replace = int(Kind::Replace);
        const int confirm = int(Kind::Confirm);
        // The client area is 326 by 181; the rows below give each control's geometry() in its
        // parent's coordinates, not in dialog coordinates.
        QTest::newRow("search: client area") << search << "" << QRect(0, 0, 326, 181);
        QTest::newRow("search: cbSearchText") << search << "cbSearchText" << QRect(96, 8, 228, 21);
        QTest::newRow("search: gbSearchOptions") << search << "gbSearchOptions" << QRect(8, 40, 154, 127);
        // The y values from 17 to 104 lie within the 127-pixel height of gbSearchOptions. The
        // steps are 22 except for the last, which is 21.
        QTest::newRow("search: cbSearchCaseSensitive") << search << "cbSearchCaseSensitive" << QRect(8, 17, 140, 17);
        QTest::newRow("search: cbSearchWholeWords") << search << "cbSearchWholeWords" << QRect(8, 39, 140, 17);
        QTest::newRow("search: cbRegularExpression") << search << "cbRegularExpression" << QRect(8, 61, 140, 17);
        QTest::newRow("search: cbSearchSelectedOnly") << search << "cbSearchSelectedOnly" << QRect(8, 83, 140, 17);
        QTest::newRow("search: cbSearchFromCursor") << search << "cbSearchFromCursor" << QRect(8, 104, 140, 17);
        QTest::newRow("search: rgSearchDirection") << search << "rgSearchDirection" << QRect(170, 40, 154, 65);
        QTest::newRow("search: btnOK") << search << "btnOK" << QRect(170, 149, 75, 23);
        QTest::newRow("search: btnCancel") << search << "btnCancel" << QRect(249, 149, 75, 23);
        // Compared with the search dialog, the replace dialog is 30 pixels taller and 5 wider.
        // Every control below the new replace field moves down by those 30 pixels, for example
        // from 40 to 70 and from 149 to 179.
        QTest::newRow("replace: client area") << replace << "" << QRect(0, 0, 331, 211);
        QTest::newRow("replace: cbReplaceText") << replace << "cbReplaceText" << QRect(96, 37, 228, 21);
        QTest::newRow("replace: gbSearchOptions moved down") << replace << "gbSearchOptions" << QRect(8, 70, 154, 127);
        QTest::newRow("replace: rgSearchDirection moved down")
            << replace << "rgSearchDirection" << QRect(170, 70, 154, 65);
        QTest::newRow("replace: btnOK moved down") << replace << "btnOK" << QRect(170, 179, 75, 23);
        QTest::newRow("replace: btnCancel moved down") << replace << "btnCancel" << QRect(249, 179, 75, 23);
        // The four buttons are 75 wide with 4-pixel gaps: 8, then 8+75+4=87, then 166, then 245,
        // so the last ends at 320 in a 327-wide client area.
        QTest::newRow("confirm: client area") << confirm << "" << QRect(0, 0, 327, 96);
        QTest::newRow("confirm: lblConfirmation") << confirm << "lblConfirmation" << QRect(60, 12, 261, 44);
        QTest::newRow("confirm: Image1") << confirm << "Image1" << QRect(16, 16, 32, 32);
        QTest::newRow("confirm: btnReplace") << confirm << "btnReplace" << QRect(8, 67, 75, 23);
        QTest::newRow("confirm: btnSkip") << confirm << "btnSkip" << QRect(87, 67, 75, 23);
        QTest::newRow("confirm: btnCancel") << confirm << "btnCancel" << QRect(166, 67, 75, 23);
        QTest::newRow("confirm: btnReplaceAll") << confirm << "btnReplaceAll" << QRect(245, 67, 75, 23);
    }

    // Each row builds a fresh dialog, so the geometries never depend on another row.
    void controlsSitAsDesigned()
    {
        QFETCH(int, kind);
        QFETCH(QString, control);
        QFETCH(QRect, rect);

        std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind), m_french);
        // A small font needs no more room than the design gives.
        QFont small = dialog->font();
        small.setPixelSize(8);
        dialog->setFont(small);
        // Geometry is read after show(), so any layout the dialog applies when it is shown has
        // already taken effect.
        dialog->show();
        if (control.isEmpty()) {
            QCOMPARE(dialog->size(), rect.size());
            // Equal minimum and maximum sizes mean the dialog cannot be resized away from the
            // designed size.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            return;
        }
        // findChild searches recursively, so controls nested inside the group boxes are found by
        // their names alone.
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), rect);
    }

    void labelsSitBesideTheirFields_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("buddy");

        // Label1 sits at the same place in both dialogs. Label2 at y 41 lines up with
        // cbReplaceText, whose row starts at y 37.
        QTest::newRow("search: Label1") << int(Kind::Search) << "Label1" << QPoint(8, 12) << "cbSearchText";
        QTest::newRow("replace: Label1") << int(Kind::Replace) << "Label1" << QPoint(8, 12) << "cbSearchText";
        QTest::newRow("replace: Label2") << int(Kind::Replace) << "Label2" << QPoint(8, 41) << "cbReplaceText";
    }

    void labelsSitBesideTheirFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, label);
        QFETCH(QPoint, position);
        QFETCH(QString, buddy);

        std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind), m_french);
        QFont small = dialog->font();
        small.setPixelSize(8);
        dialog->setFont(small);
        dialog->show();
        auto* widget = dialog->findChild<QLabel*>(label);
        QVERIFY(widget);
        QCOMPARE(widget->pos(), position);
        // The buddy link is what makes the label's mnemonic move the focus to the field.
        QVERIFY(widget->buddy());
        QCOMPARE(widget->buddy()->objectName(), buddy);
        // It ends before its field starts.
        QVERIFY(widget->geometry().right() < widget->buddy()->geometry().left());
    }

    // At the dialog font, in either language, no caption is cut and the
    // dialog keeps its proportions.
    void nothingIsCut_data()
    {
        // Builds six rows, one for each of the three dialogs in each of the two languages.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("english");
        for (bool english : {false, true}) {
            const char* language = english ? "English" : "French";
            QTest::addRow("search dialog, %s", language) << int(Kind::Search) << english;
            QTest::addRow("replace dialog, %s", language) << int(Kind::Replace) << english;
            QTest::addRow("confirmation dialog, %s", language) << int(Kind::Confirm) << english;
        }
    }

    void nothingIsCut()
    {
        QFETCH(int, kind);
        QFETCH(bool, english);

        // Unlike the geometry tests, the font is not shrunk here, so the captions are measured at
        // the font the dialog really uses.
        std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind), english ? m_english : m_french);
        dialog->show();
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>();
        for (const QWidget* control : controls) {
            const QString caption = captionOf(control);
            // The confirmation label wraps its text and is filled by PlacePrompt;
            // aLongSearchTextIsShortenedNotCut checks it on its own with word wrap.
            if (caption.isEmpty() || control->objectName() == QLatin1String("lblConfirmation"))
                continue;
            QVERIFY2(captionWidth(control) <= control->width(),
                     qPrintable(control->objectName() + QStringLiteral(": ") + caption));
            QVERIFY2(control->fontMetrics().height() <= control->height(), qPrintable(control->objectName()));
            // mapTo gives the parent's origin in dialog coordinates. Shifting the control's
            // geometry by that offset lets the whole control be checked against the dialog's rect.
            QVERIFY2(dialog->rect().contains(
                         control->geometry().translated(control->parentWidget()->mapTo(dialog.get(), QPoint()))),
                     qPrintable(control->objectName()));
        }
        // Only the search and replace dialogs have Label1, so for the confirmation dialog
        // findChild returns null and this check is skipped. It uses the caption's width, not the
        // label's, so text that spills out of its own box into the field is caught.
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Label1"))) {
            auto* field = dialog->findChild<QWidget*>(QStringLiteral("cbSearchText"));
            QVERIFY(label->x() + captionWidth(label) < field->x());
        }
    }

    void keyboardOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("order");

        // Tab order is not the visual order: cbSearchFromCursor comes before cbSearchSelectedOnly
        // even though it sits below it. A radio group is a single tab stop in Qt, entered at its
        // checked button, so only the forward button appears in the list.
        const QStringList afterFields{"cbSearchCaseSensitive",
                                      "cbSearchWholeWords",
                                      "cbSearchFromCursor",
                                      "cbSearchSelectedOnly",
                                      "cbRegularExpression",
                                      "rgSearchDirectionForward",
                                      "btnOK",
                                      "btnCancel"};
        QTest::newRow("search dialog") << int(Kind::Search) << (QStringList{"cbSearchText"} + afterFields);
        QTest::newRow("replace dialog") << int(Kind::Replace)
                                        << (QStringList{"cbSearchText", "cbReplaceText"} + afterFields);
        // In the confirmation dialog the focus starts on btnReplace, so the first entry is also
        // where the dialog opens.
        QTest::newRow("confirmation dialog")
            << int(Kind::Confirm) << QStringList{"btnReplace", "btnSkip", "btnCancel", "btnReplaceAll"};
    }

    void keyboardOrder()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, order);

        std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind), m_french);
        dialog->show();
        // Without an active window QApplication::focusWidget() is null, and the key clicks would
        // have no target.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QStringList visited{focusName()};
        // Sending as many Tabs as there are entries should visit every control and wrap back to
        // the first. For example, the confirmation dialog records Replace, Skip, Cancel,
        // ReplaceAll, then Replace again: five names for four Tabs.
        for (int i = 1; i <= order.size(); ++i) {
            // Each Tab goes to whichever widget holds the focus at that moment, as a user's key
            // press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusName();
        }
        // Round the dialog, then back to the first.
        QCOMPARE(visited, order + QStringList{order.first()});
    }

    void textsOfEachShowing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");

        const int search = int(Kind::Search);
        const int replace = int(Kind::Replace);
        const int confirm = int(Kind::Confirm);
        // The expected texts keep their & mnemonic markers because captionOf returns raw text. The
        // same table gives Label1 a different text in the search dialog than in the replace
        // dialog.
        QTest::newRow("fr search: Label1") << search << false << "Label1"
                                           << "&Rechercher";
        QTest::newRow("fr search: options") << search << false << "gbSearchOptions"
                                            << "Options";
        QTest::newRow("fr search: case") << search << false << "cbSearchCaseSensitive"
                                         << "&Différencier MAJ/min";
        QTest::newRow("fr search: regex") << search << false << "cbRegularExpression"
                                          << "E&xpressions régulières";
        QTest::newRow("fr search: from the caret") << search << false << "cbSearchFromCursor"
                                                   << "Depuis le &curseur";
        QTest::newRow("fr search: direction") << search << false << "rgSearchDirection"
                                              << "Direction";
        QTest::newRow("fr search: backward") << search << false << "rgSearchDirectionBackward"
                                             << "A&rrière";
        QTest::newRow("fr search: OK") << search << false << "btnOK"
                                       << "&OK";
        QTest::newRow("fr search: Cancel") << search << false << "btnCancel"
                                           << "A&nnuler";
        QTest::newRow("fr replace: Label1") << replace << false << "Label1"
                                            << "&Chercher";
        QTest::newRow("fr replace: Label2") << replace << false << "Label2"
                                            << "&Remplacer par";
        QTest::newRow("fr replace: whole words") << replace << false << "cbSearchWholeWords"
                                                 << "Mots &entiers";
        // An empty control name compares the window title instead of a caption.
        QTest::newRow("fr confirm: title") << confirm << false << ""
                                           << "Confirmer le remplacement";
        // In French, btnReplace reads "&OK" and btnReplaceAll reads "Oui pour &tous", which gives
        // the Alt+O and Alt+T keys used in keysAnswerTheQuestion.
        QTest::newRow("fr confirm: replace") << confirm << false << "btnReplace"
                                             << "&OK";
        QTest::newRow("fr confirm: skip") << confirm << false << "btnSkip"
                                          << "&Non";
        QTest::newRow("fr confirm: replace all") << confirm << false << "btnReplaceAll"
                                                 << "Oui pour &tous";
        QTest::newRow("en search: Label1") << search << true << "Label1"
                                           << "&Text to find";
        QTest::newRow("en search: selection") << search << true << "cbSearchSelectedOnly"
                                              << "&Selected text";
        QTest::newRow("en search: forward") << search << true << "rgSearchDirectionForward"
                                            << "&Forward";
        QTest::newRow("en replace: Label1") << replace << true << "Label1"
                                            << "Fi&nd";
        QTest::newRow("en replace: Label2") << replace << true << "Label2"
                                            << "&Replace with";
        QTest::newRow("en confirm: title") << confirm << true << ""
                                           << "Confirm replacement";
        QTest::newRow("en confirm: cancel") << confirm << true << "btnCancel"
                                            << "&Cancel";
        QTest::newRow("en confirm: replace all") << confirm << true << "btnReplaceAll"
                                                 << "Yes to &all";
    }

    void textsOfEachShowing()
    {
        QFETCH(int, kind);
        QFETCH(bool, english);
        QFETCH(QString, control);
        QFETCH(QString, text);

        std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind), english ? m_english : m_french);
        dialog->show();
        if (control.isEmpty()) {
            QCOMPARE(dialog->windowTitle(), text);
            return;
        }
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget);
        QCOMPARE(captionOf(widget), text);
    }

    // The direction is set before show(). The test checks afterwards that the backward button
    // carries its French caption and is still checked, so whatever show() does to the captions
    // must not reset the choice.
    void backwardsStaysChosenAfterTheTexts()
    {
        TTextSearchDialog dialog(m_french);
        dialog.setBackwards(true);
        dialog.show();
        auto* backward = dialog.findChild<QRadioButton*>(QStringLiteral("rgSearchDirectionBackward"));
        QCOMPARE(backward->text(), QStringLiteral("A&rrière"));
        QVERIFY(backward->isChecked());
        QVERIFY(dialog.Backwards());
        // Clearing and reading again checks the setter and getter pair in both directions.
        dialog.setBackwards(false);
        QVERIFY(!dialog.Backwards());
    }

    void accessorsReadWhatTheyWrite()
    {
        TTextReplaceDialog dialog(m_french);
        // A fresh replace dialog starts with every option off and the direction forward.
        QVERIFY(!dialog.CaseSensitive() && !dialog.WholeWords() && !dialog.FromCursor() && !dialog.SelectedOnly()
                && !dialog.RegularExpression() && !dialog.Backwards());
        dialog.setCaseSensitive(true);
        dialog.setWholeWords(true);
        dialog.setFromCursor(true);
        dialog.setSelectedOnly(true);
        QVERIFY(dialog.CaseSensitive() && dialog.WholeWords() && dialog.FromCursor() && dialog.SelectedOnly());
        // The setter must reach the visible check box itself, not just a stored flag.
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cbSearchFromCursor"))->isChecked());
        // Writing a history leaves the edit text alone.
        dialog.setSearchText(QStringLiteral("typed"));
        // Histories are passed as one string with CR LF between the entries.
        dialog.setSearchHistory(QStringLiteral("a\r\nb"));
        QCOMPARE(dialog.SearchText(), QStringLiteral("typed"));
        dialog.setReplaceText(QStringLiteral("other"));
        dialog.setReplaceHistory(QStringLiteral("c"));
        QCOMPARE(dialog.ReplaceText(), QStringLiteral("other"));
        QCOMPARE(dialog.ReplaceHistory(), QStringLiteral("c"));
    }

    void historyRules_data()
    {
        QTest::addColumn<bool>("replaceField");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("close"); // "ok", "cancel", "escape"
        QTest::addColumn<QString>("expected");

        // Ten entries, t1 to t10. A new text makes eleven, so t10, the oldest at the bottom, is
        // dropped and the list keeps ten.
        const QString ten = QStringLiteral("t1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\nt9\r\nt10");
        for (bool replaceField : {false, true}) {
            const char* field = replaceField ? "replacement" : "search";
            // Typing "Foo" removes the listed "foo", so duplicates are matched regardless of case,
            // and the typed spelling is the one kept, on top.
            QTest::addRow("%s: Foo over foo leaves one Foo on top", field) << replaceField << "bar\r\nfoo\r\nbaz"
                                                                           << "Foo"
                                                                           << "ok"
                                                                           << "Foo\r\nbar\r\nbaz";
            QTest::addRow("%s: ten entries, a new text drops the oldest", field)
                << replaceField << ten << "new"
                << "ok"
                << "new\r\nt1\r\nt2\r\nt3\r\nt4\r\nt5\r\nt6\r\nt7\r\nt8\r\nt9";
            QTest::addRow("%s: a listed text moves to the top", field) << replaceField << "a\r\nb\r\nc"
                                                                       << "c"
                                                                       << "ok"
                                                                       << "c\r\na\r\nb";
            // An empty text confirmed with OK leaves the history exactly as it was.
            QTest::addRow("%s: an empty text adds nothing", field) << replaceField << "a\r\nb"
                                                                   << ""
                                                                   << "ok"
                                                                   << "a\r\nb";
            QTest::addRow("%s: Cancel leaves the history", field) << replaceField << "a\r\nb"
                                                                  << "new"
                                                                  << "cancel"
                                                                  << "a\r\nb";
            QTest::addRow("%s: Escape leaves the history", field) << replaceField << "a\r\nb"
                                                                  << "new"
                                                                  << "escape"
                                                                  << "a\r\nb";
        }
        // With a trailing CR LF, splitting must not produce a final empty entry.
        QTest::newRow("a final line break adds no empty entry") << false << "a\r\nb\r\n"
                                                                << ""
                                                                << "cancel"
                                                                << "a\r\nb";
        // Bare LF and bare CR separate entries on input, but the history is always read back with
        // CR LF.
        QTest::newRow("LF and CR split entries too") << false << "a\nb\rc"
                                                     << ""
                                                     << "cancel"
                                                     << "a\r\nb\r\nc";
        QTest::newRow("an empty history reads empty") << false << ""
                                                      << ""
                                                      << "cancel"
                                                      << "";
    }

    void historyRules()
    {
        QFETCH(bool, replaceField);
        QFETCH(QString, history);
        QFETCH(QString, typed);
        QFETCH(QString, close);
        QFETCH(QString, expected);

        // Each field's other history gets a distinct marker, "s" or "r", so the last check can
        // prove that it was not touched.
        TTextReplaceDialog dialog(m_french);
        dialog.setSearchHistory(replaceField ? QStringLiteral("s") : history);
        dialog.setReplaceHistory(replaceField ? history : QStringLiteral("r"));
        dialog.show();
        auto* field = dialog.findChild<QComboBox*>(replaceField ? QStringLiteral("cbReplaceText")
                                                                : QStringLiteral("cbSearchText"));
        field->setFocus();
        // Clearing first means the typed text replaces whatever the field showed, such as a
        // history entry.
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), typed);
        // clickButton's result is compared with the QDialog codes: OK accepts and Cancel rejects.
        if (close == QLatin1String("ok"))
            QCOMPARE(clickButton(dialog, "btnOK"), int(QDialog::Accepted));
        else if (close == QLatin1String("cancel"))
            QCOMPARE(clickButton(dialog, "btnCancel"), int(QDialog::Rejected));
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(replaceField ? dialog.ReplaceHistory() : dialog.SearchHistory(), expected);
        // The other field's history is left alone unless its text was confirmed.
        QCOMPARE(replaceField ? dialog.SearchHistory() : dialog.ReplaceHistory(),
                 replaceField ? QStringLiteral("s") : QStringLiteral("r"));
    }

    void promptPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Since an empty expectation means refused, no row can expect an empty prompt.
        QTest::addColumn<QString>("expected"); // empty: refused

        QTest::newRow("the French default, quotes around the text") << "Remplacer cette occurence de \"%s\"?"
                                                                    << "resultdef"
                                                                    << "Remplacer cette occurence de \"resultdef\"?";
        QTest::newRow("a doubled percent sign is one") << "%s at 100%%"
                                                       << "x"
                                                       << "x at 100%";
        // The search text is substituted once and never scanned again, so its own percent signs
        // come out literally.
        QTest::newRow("the search text is never read as a pattern") << "[%s]"
                                                                    << "%s %d %1 %%"
                                                                    << "[%s %d %1 %%]";
        QTest::newRow("upper-case %S") << "<%S>"
                                       << "x"
                                       << "<x>";
        QTest::newRow("no conversion: the pattern as it stands") << "Replace?"
                                                                 << "x"
                                                                 << "Replace?";
        // "%0:s" names the first and only argument by index; it can be used more than once.
        QTest::newRow("the first argument named twice") << "%0:s = %0:s"
                                                        << "x"
                                                        << "x = x";
        // "-4" pads "abc" on the right to four characters, "4" pads it on the left, and ".2" keeps
        // two characters, giving "[abc | abc|ab]".
        QTest::newRow("width and precision") << "[%0:-4s|%0:4s|%0:.2s]"
                                             << "abc"
                                             << "[abc | abc|ab]";
        // Only one argument exists, so a second conversion, a second index, a numeric conversion,
        // a width taken from the arguments, or a trailing lone % all refuse the pattern.
        QTest::newRow("two conversions are refused") << "%s and %s"
                                                     << "x"
                                                     << "";
        QTest::newRow("the second argument is refused") << "%1:s"
                                                        << "x"
                                                        << "";
        QTest::newRow("a number conversion is refused") << "%s at %d"
                                                        << "x"
                                                        << "";
        QTest::newRow("a width taken from the arguments is refused") << "%*s"
                                                                     << "x"
                                                                     << "";
        QTest::newRow("a lone percent sign at the end is refused") << "%s 100%"
                                                                   << "x"
                                                                   << "";
    }

    void promptPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, expected);

        // formatPrompt is static and returns an empty optional for a refused pattern, with nothing
        // partly formatted.
        const std::optional<QString> prompt = TConfirmReplaceDialog::formatPrompt(pattern, text);
        if (expected.isEmpty()) {
            QVERIFY(!prompt);
        } else {
            QVERIFY(prompt);
            QCOMPARE(*prompt, expected);
        }
    }

    void questionShowsTheSearchTextWhole()
    {
        TConfirmReplaceDialog dialog(m_french);
        // The arguments are the screen area, the x of the match, the top and bottom of its line,
        // the search text, and an optional error string, left null here.
        QVERIFY(
            dialog.PlacePrompt(ScreenArea{0, 0, 1000, 800}, 10, 10, 23, QStringLiteral("\\$([0-9A-F]+)\\b"), nullptr));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblConfirmation"));
        // Backslashes, the dollar sign and the brackets of the search text appear verbatim inside
        // the quotes.
        QCOMPARE(label->text(), QStringLiteral("Remplacer cette occurence de \"\\$([0-9A-F]+)\\b\"?"));
    }

    void aLongSearchTextIsShortenedNotCut()
    {
        TConfirmReplaceDialog dialog(m_french);
        // 303 characters, far more than the label can show.
        const QString longText = QString(300, u'x') + QStringLiteral("END");
        QVERIFY(dialog.PlacePrompt(ScreenArea{0, 0, 1000, 800}, 10, 10, 23, longText, nullptr));
        dialog.show();
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblConfirmation"));
        QVERIFY(label->text().startsWith(QStringLiteral("Remplacer cette occurence de \"x")));
        QVERIFY(label->text().endsWith(QStringLiteral("END\"?")));
        // U+2026 is the ellipsis: the text is shortened in its middle, keeping both its start and
        // its END.
        QVERIFY(label->text().contains(QChar(0x2026)));
        // The text is laid out with word wrap, and the resulting box must fit inside the label's
        // contents rect.
        const QRect used = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
        QVERIFY(label->contentsRect().contains(used));
    }

    void badPromptPatternChangesNothing()
    {
        // A language file's pattern with two conversions.
        QString error;
        TextTable table;
        QTemporaryDir dir;
        QFile file(dir.path() + QStringLiteral("/xx.lang"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Writes a one-key language file whose AskRepText pattern has two conversions, which
        // formatPrompt refuses.
        file.write("[Dialog]\nAskRepText=%s et %s\n");
        file.close();
        ApplyLanguage(nullptr, {}, table, dir.path() + QLatin1Char('/'), QStringLiteral("xx.lang"));
        TConfirmReplaceDialog bad(table);
        // The position is saved before the call so the test can show that a refused prompt leaves
        // the dialog where it was.
        const QPoint before = bad.pos();
        // promptPattern() gives the raw pattern from the table, before any formatting.
        QCOMPARE(bad.promptPattern(), QStringLiteral("%s et %s"));
        QVERIFY(!bad.PlacePrompt(ScreenArea{0, 0, 1000, 800}, 500, 700, 713, QStringLiteral("x"), &error));
        // The error names the key and ends with " : " followed by the faulty pattern, so the bad
        // language entry can be found.
        QVERIFY(error.contains(QStringLiteral("AskRepText")));
        QVERIFY(error.endsWith(QStringLiteral(" : %s et %s")));
        // On refusal neither the label nor the position is changed.
        QVERIFY(bad.findChild<QLabel*>(QStringLiteral("lblConfirmation"))->text().isEmpty());
        QCOMPARE(bad.pos(), before);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("area"); // left, top, width, height
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("lineTop");
        QTest::addColumn<int>("lineBottom");
        QTest::addColumn<QPoint>("expected");

        // The dialog goes below the line when the line's bottom is at most top + MulDiv(height, 2,
        // 3), here 50 + 400 = 450; otherwise it goes above. Either way there is a 4-pixel gap.
        const QRect wide(100, 50, 900, 600); // two thirds of 600: 400, so the limit is 450
        // 213 is under 450, so y = 213 + 4 = 217.
        QTest::newRow("a line in the upper part: 4 pixels below it") << wide << 300 << 200 << 213 << QPoint(300, 217);
        // 453 is over 450, so y = 440 − 96 − 4 = 340.
        QTest::newRow("a line ending below two thirds: 4 pixels above it")
            << wide << 300 << 440 << 453 << QPoint(300, 440 - 96 - 4);
        // A bottom equal to the limit still counts as the upper part: y = 450 + 4 = 454.
        QTest::newRow("a line ending right at two thirds: below it") << wide << 300 << 437 << 450 << QPoint(300, 454);
        // The limit is 10 + 67 = 77, so a bottom of 77 goes below: y = 81.
        QTest::newRow("two thirds of 100 rounds up to 67") << QRect(0, 10, 900, 100) << 0 << 64 << 77 << QPoint(0, 81);
        // Going above can leave y negative (65 − 100 = −35): the vertical position is not kept
        // within the area.
        QTest::newRow("just past the rounded limit goes above")
            << QRect(0, 10, 900, 100) << 0 << 65 << 78 << QPoint(0, 65 - 96 - 4);
        // 202 / 3 is 67.33, which gives 67, so a bottom of 67 is still below the limit: y = 71.
        QTest::newRow("two thirds of 101 rounds down to 67") << QRect(0, 0, 900, 101) << 0 << 54 << 67 << QPoint(0, 71);
        // 900 + 327 passes the right edge at 1000, so x becomes 1000 − 327 = 673.
        QTest::newRow("near the right edge: kept within the area")
            << wide << 900 << 200 << 213 << QPoint(1000 - 327, 217);
        // 673 + 327 ends exactly at 1000, so x is left unchanged.
        QTest::newRow("right at the edge still fits") << wide << 673 << 200 << 213 << QPoint(673, 217);
        // (200 − 327) / 2 is −63.5, which truncates to −63, so x = 50 − 63 = −13 and the dialog
        // hangs out on both sides.
        QTest::newRow("an area narrower than the dialog: centred, truncated toward zero")
            << QRect(50, 0, 200, 600) << 120 << 10 << 23 << QPoint(50 - 63, 27);
        // Clamping x 300 to the right edge gives 367 − 327 = 40, the area's left edge.
        QTest::newRow("an area as wide as the dialog: at its left")
            << QRect(40, 0, 327, 600) << 300 << 10 << 23 << QPoint(40, 27);
    }

    void placement()
    {
        QFETCH(QRect, area);
        QFETCH(int, x);
        QFETCH(int, lineTop);
        QFETCH(int, lineBottom);
        QFETCH(QPoint, expected);

        // The arithmetic, for a dialog of the designed 327 by 96.
        QCOMPARE(TConfirmReplaceDialog::promptPosition(ScreenArea::fromRect(area), QSize(327, 96), x, lineTop,
                                                       lineBottom),
                 expected);
    }

    void placePromptMovesTheDialog()
    {
        TConfirmReplaceDialog dialog(m_french);
        const ScreenArea area{0, 0, 1200, 900};
        QVERIFY(dialog.PlacePrompt(area, 200, 100, 113, QStringLiteral("x"), nullptr));
        // PlacePrompt positions the window frame, so the expected point is computed from the frame
        // size rather than the client size.
        QCOMPARE(dialog.frameGeometry().topLeft(),
                 TConfirmReplaceDialog::promptPosition(area, dialog.frameGeometry().size(), 200, 100, 113));
        // The line's bottom is 113, plus the 4-pixel gap, gives 117.
        QCOMPARE(dialog.frameGeometry().top(), 117);
        QVERIFY(dialog.PlacePrompt(area, 200, 800, 813, QStringLiteral("x"), nullptr));
        // 813 is over 600, two thirds of 900, so the dialog goes above. QRect's bottom() is
        // inclusive, hence the +1 to land on 800 − 4.
        QCOMPARE(dialog.frameGeometry().bottom() + 1, 800 - 4);
    }

    void mulDivRounds_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("expected");
        // MulDiv(n, 2, 3) is checked to round to the nearest integer: 66.67 gives 67, 67.33 gives
        // 67, and −66.67 gives −67.
        QTest::newRow("200/3 rounds up") << 100 << 67;
        QTest::newRow("202/3 rounds down") << 101 << 67;
        QTest::newRow("2/3 rounds up to 1") << 1 << 1;
        QTest::newRow("4/3 rounds down to 1") << 2 << 1;
        QTest::newRow("negative heights round away from zero") << -100 << -67;
        QTest::newRow("zero") << 0 << 0;
    }

    void mulDivRounds()
    {
        QFETCH(int, number);
        QFETCH(int, expected);
        QCOMPARE(TConfirmReplaceDialog::MulDiv(number, 2, 3), expected);
    }

    // The question in a real modal run: the keys the user presses give the
    // answers.
    void keysAnswerTheQuestion_data()
    {
        // QKeyCombination carries a key together with its modifiers, so Alt+O fits in one entry.
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<int>("answer");

        // The dialog opens with the focus on btnReplace, so Return and keypad Enter press it.
        QTest::newRow("Enter replaces") << QList<QKeyCombination>{Qt::Key_Return}
                                        << int(TConfirmReplaceDialog::AnswerReplace);
        QTest::newRow("keypad Enter replaces")
            << QList<QKeyCombination>{Qt::Key_Enter} << int(TConfirmReplaceDialog::AnswerReplace);
        QTest::newRow("Escape cancels") << QList<QKeyCombination>{Qt::Key_Escape}
                                        << int(TConfirmReplaceDialog::AnswerCancel);
        // One Tab moves the focus to btnSkip, and Return then presses the focused button.
        QTest::newRow("Tab then Enter skips")
            << QList<QKeyCombination>{Qt::Key_Tab, Qt::Key_Return} << int(TConfirmReplaceDialog::AnswerSkip);
        // Three Tabs reach btnReplaceAll, and Space clicks the focused button.
        QTest::newRow("three Tabs then space replaces all")
            << QList<QKeyCombination>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}
            << int(TConfirmReplaceDialog::AnswerReplaceAll);
        // Alt+O and Alt+T are the French mnemonics of "&OK" and "Oui pour &tous".
        QTest::newRow("Alt+O replaces") << QList<QKeyCombination>{Qt::ALT | Qt::Key_O}
                                        << int(TConfirmReplaceDialog::AnswerReplace);
        QTest::newRow("Alt+T replaces all")
            << QList<QKeyCombination>{Qt::ALT | Qt::Key_T} << int(TConfirmReplaceDialog::AnswerReplaceAll);
    }

    void keysAnswerTheQuestion()
    {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(int, answer);

        // The French table is used because the mnemonic rows depend on its captions.
        TConfirmReplaceDialog dialog(m_french);
        QVERIFY(dialog.PlacePrompt(ScreenArea{0, 0, 1000, 800}, 10, 10, 23, QStringLiteral("x"), nullptr));
        // exec() blocks, so the keys are sent from a zero-delay timer that fires once the modal
        // loop is running.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            for (QKeyCombination combination : keys) {
                // If nothing has the focus, the keys go to the dialog itself.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, combination.key(),
                                combination.keyboardModifiers());
            }
            // A mnemonic clicks its button a moment later (an animated
            // click). A key that answered nothing leaves the dialog open:
            // close it so that the test fails on the answer, not by hanging.
            if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 1000))
                dialog.done(-1);
        });
        // exec() returns the code passed to done(), which is compared with the expected answer.
        QCOMPARE(dialog.exec(), answer);
    }

private:
    // Loaded once in initTestCase and reused by every test that needs French or English texts.
    TextTable m_french;
    TextTable m_english;
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is required because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(tst_SearchDialogs)
#include "tst_searchdialogs.moc"
